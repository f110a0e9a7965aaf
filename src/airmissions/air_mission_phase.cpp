/*
 * Runs an air mission as a chain of subphases that the phase members adapt through their own
 * overrides. Initialize resets the mission state and starts at the patrol; at each step WhoMustAct
 * gathers the units and powers that may act, and SetNext requests the following subphase, which
 * ChangeSubPhase later leaves and enters. Process drives the steps that run without a player's
 * Done, FinishMajorPower handles a Done, and Terminate closes the phase. The steps share
 * TAirMissionState: mission units, target hexes and interceptors found in one subphase are read in
 * later ones, so their order matters.
 */
#include "airmissions/air_mission_phase.h"

#include <algorithm>
#include <vector>

#include "airmissions/air_phase_cleanup.h"
#include "combat/air_to_air_step.h"
#include "combat/anti_air_combat.h"
#include "combat/naval_abort_queue.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "countries/minor_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/phase_control.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "units/air_unit_actions.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "game/digressions.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_state.h"
#include "standins/savegame.h"
#include "units/country_unit_list.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filters_types.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/surprise_hexes.h"
#include "ui/save_commands.h"

namespace veltrana {

namespace {

using enum TAirSubPhase;

TUnitStackTable* AirGrid(Session& session) {
  return session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
}

// The country ID doubles as the index into AllCountries, an equality the country loops below rely
// on as well when they test a set by index.
TGovernedArea* CountryOf(Session& session, TCountryID Id) {
  if (!session.countries || Id == kNoCountryID) return nullptr;
  return session.countries->AllCountries.GetItem(static_cast<int>(Id));
}

// The controlling major power of a country's home country, the
// Commonwealth taken as one.
TMajorCountry* HomeController(const TGovernedArea& Area) {
  // An area without a home country answers with its own controller. The result may be null, so
  // callers test it.
  const TMinorCountry* home = Area.HomeCountry();
  return home != nullptr ? home->ControllingMajorPower() : Area.ControllingMajorPower();
}

void ForEachUnit(Session& session, const std::function<void(TUnit&)>& Visit) {
  TUnitTable* units = session.gameUnits.get();
  for (std::int32_t i = 0; units != nullptr && i < units->Count(); ++i) {
    if (TUnit* U = units->GetItem(i)) Visit(*U);
  }
}

// The stacks filled through here hold the units a player may pick in the current subphase: the
// selectable mark goes on together with the membership, and an earlier kamikaze choice is dropped.
// ClearSelectableUnits is called when the subphase is left.
void Join(TUnitStack& Stack, TUnit& U) {
  U.SetKamikaze(false);
  U.SetSelectable(true);
  Stack.Add(&U);
}

}  // namespace

// --- The common procedures ------------------------------------------------------------------

bool IsAirMissionMaster(const Session& session) {
  return IsMasterComputer(session);
}

// Starts from the phasing side's powers in the game and strikes out those that are absent, have
// passed or, if asked, have no air missions left. The result replaces NeedToDecideMajorPowers,
// which AddAirMissionCountries and AddAirMissionAreas then read as their filter, so this has to
// run before them.
void FindAirMissionPowers(Session& session, bool NeedsAirMissionsLeft) {
  TKROVGame& game = *session.Game();
  TMajorCountrySet need = SidePowersInGame(game.FPhasingSide);
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<TMajorCountries>(mc);
    if (!InMajorSet(need, value)) continue;
    const TMajorCountry* power = session.countries->Major(value);
    if (power == nullptr || power->Action_Choice == TMPAction::aPass ||
        (NeedsAirMissionsLeft && power->CurrLimits().AirMissions == 0)) {
      need = static_cast<TMajorCountrySet>(need & ~MajorSetOf(value));
    }
  }
  game.NeedToDecideMajorPowers = need;
}

// Turns the powers left by FindAirMissionPowers into the two mission sets: major powers in
// MissionMPs, other countries in MissionCountries. Bits are only added, so the sets must have been
// cleared before, as Initialize does through ClearMission.
void AddAirMissionCountries(Session& session) {
  TKROVGame& game = *session.Game();
  TAirMissionState& st = AirMissions(session);
  const CountryState& cs = *session.countries;
  const TPhase phase = game.Phase();
  const bool online = OnlinePlay(session.GRL());
  const auto enabled = [&](const TMajorCountry& P) {
    // In online play a phase a power has disabled still counts as enabled.
    return online || !P.DisPhases.test(static_cast<std::size_t>(phase));
  };
  for (int i = 0; i < cs.AllCountries.Count(); ++i) {
    TGovernedArea* area = cs.AllCountries.GetItem(i);
    if (area == nullptr || !area->LegalCountry()) continue;
    if (session.setup.scenario == TScenarioType::scBarbarossa &&
        cs.Is(area, TMajorCountries::mcItaly)) {
      continue;
    }
    if (TMajorCountry* major = area->AsMajorCountry()) {
      if (InMajorSet(game.NeedToDecideMajorPowers, major->Value) && enabled(*major) &&
          major->AtWarWithAnyOne()) {
        st.MissionMPs |= MajorSetOf(major->Value);
        // China's missions bring the USSR's.
        if (major->Value == TMajorCountries::mcChina) {
          st.MissionMPs |= MajorSetOf(TMajorCountries::mcUSSR);
        }
      }
      // A major power is finished here whether or not it qualified, so it never falls through to
      // the test for minor countries and its ID isn't set in MissionCountries.
      continue;
    }
    const TSubCountry* sub = area->AsSubCountry();
    if (sub == nullptr) continue;
    const TMinorCountry* home = area->HomeCountry();
    TMajorCountry* controller = HomeController(*area);
    // The war that counts for a minor country is that of its home country. One that qualifies also
    // brings its controller into MissionMPs, even where the controller failed its own
    // AtWarWithAnyOne test above.
    if (home == nullptr || controller == nullptr || !home->AtWar()) continue;
    if (!InMajorSet(game.NeedToDecideMajorPowers, controller->Value) || !enabled(*controller)) {
      continue;
    }
    st.MissionCountries.set(area->ID);
    st.MissionMPs |= MajorSetOf(controller->Value);
  }
}

// The wider counterpart of AddAirMissionCountries: it asks neither for a war nor whether the phase
// is enabled. A minor country enters MissionCountries here without adding its controller to
// MissionMPs.
void AddAirMissionAreas(Session& session) {
  const TKROVGame& game = *session.Game();
  TAirMissionState& st = AirMissions(session);
  const CountryState& cs = *session.countries;
  for (int i = 0; i < cs.AllCountries.Count(); ++i) {
    TGovernedArea* area = cs.AllCountries.GetItem(i);
    if (area == nullptr || !area->LegalCountry()) continue;
    if (session.setup.scenario == TScenarioType::scBarbarossa &&
        cs.Is(area, TMajorCountries::mcItaly)) {
      continue;
    }
    if (const TMajorCountry* major = area->AsMajorCountry()) {
      if (InMajorSet(game.NeedToDecideMajorPowers, major->Value)) {
        st.MissionMPs |= MajorSetOf(major->Value);
      }
      continue;
    }
    if (area->AsSubCountry() == nullptr) continue;
    const TMajorCountry* controller = HomeController(*area);
    if (controller != nullptr && InMajorSet(game.NeedToDecideMajorPowers, controller->Value)) {
      st.MissionCountries.set(area->ID);
    }
  }
}

// Derives the enemies from the mission sets, so those must be complete first. An area is a target
// when one mission power is at war with it; both loops stop at the first war found. With empty
// mission sets nothing becomes a target.
void AddTargetCountries(Session& session) {
  TAirMissionState& st = AirMissions(session);
  const CountryState& cs = *session.countries;
  for (int i = 0; i < cs.AllCountries.Count(); ++i) {
    TGovernedArea* area = cs.AllCountries.GetItem(i);
    if (area == nullptr || area->AsSubCountry() == nullptr || !area->LegalCountry()) continue;
    bool target = false;
    for (int mc = 0; mc < kMajorCountryCount && !target; ++mc) {
      const auto value = static_cast<TMajorCountries>(mc);
      const TMajorCountry* power = InMajorSet(st.MissionMPs, value) ? cs.Major(value) : nullptr;
      target = power != nullptr && power->GetRelations(area->ID) == TRelations::crWar;
    }
    TMajorCountry* major = area->AsMajorCountry();
    if (!target && major != nullptr) {
      // At war with a country flying for a mission power.
      for (int j = 0; j < cs.AllCountries.Count() && !target; ++j) {
        const TGovernedArea* other = cs.AllCountries.GetItem(j);
        const TMinorCountry* home = other != nullptr ? other->HomeCountry() : nullptr;
        // The mission set is tested with the home country's ID, but the war with the ID of the
        // country itself, so a country counts here through its home even if its own ID isn't in
        // the set.
        target = other != nullptr && other->LegalCountry() && home != nullptr &&
                 st.MissionCountries.test(home->ID) &&
                 major->GetRelations(other->ID) == TRelations::crWar;
      }
    }
    if (!target) continue;
    if (major != nullptr) {
      st.TargetMPs |= MajorSetOf(major->Value);
    } else {
      st.TargetCountries.set(area->ID);
    }
  }
}

// Cuts the mission sets down to the owners of the units in the stack. With powers A and B in
// MissionMPs and a stack controlled by A and C, only A stays: C is not added. An empty stack
// empties both sets.
void PruneMissionPowers(Session& session, const TUnitStack& Stack) {
  TAirMissionState& st = AirMissions(session);
  TMajorCountrySet controllers = 0;
  TCountrySet countries;
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    const TUnit* U = Stack.GetItem(i);
    if (U == nullptr) continue;
    if (const TMajorCountry* power = U->ControllingMajorPower()) {
      controllers |= MajorSetOf(power->Value);
    }
    countries.set(U->Country());
  }
  st.MissionMPs = static_cast<TMajorCountrySet>(st.MissionMPs & controllers);
  st.MissionCountries &= countries;
}

// Only adds powers, so a caller that wants just this stack's owners zeroes NeedToDecideMajorPowers
// first; several stacks can then be summed up by calling it for each.
void AddStackOwnersToDeciders(Session& session, const TUnitStack& Stack) {
  TKROVGame& game = *session.Game();
  for (std::int32_t i = 0; i < Stack.Count(); ++i) {
    const TUnit* U = Stack.GetItem(i);
    const TMajorCountry* power = U != nullptr ? U->ControllingMajorPower() : nullptr;
    if (power == nullptr) continue;
    // Vichy France doesn't decide for itself: the power that controls it is asked instead, and
    // with no such power its units bring in nobody.
    if (power->Value == TMajorCountries::mcVichyFrance) {
      power = game.VichyFranceController;
      if (power == nullptr) continue;
    }
    game.NeedToDecideMajorPowers |= MajorSetOf(power->Value);
  }
}

void AddAirAttackHexesOfStack(Session& session, const TMapStack& Stack) {
  const TKROVGame* game = session.Game();
  if (game == nullptr || session.control.FreeingGame || !session.airAttackHexes) return;
  const TSmallPoint hex = Stack.Location();
  if (game->Phase() == TPhase::pPortAttack && session.avoidedCombatHexes &&
      session.avoidedCombatHexes->SearchHex(hex)) {
    return;
  }
  // A hex that needs both attacks is added twice, day directly before night.
  // MergeDayNightAirAttackHexes compares neighbours only and so depends on this order.
  if (Stack.NeedsAirAttack(false)) session.airAttackHexes->Add(TAirAttackTypes::aaDay, hex);
  if (OptionOn(session, TOptionalRule::NightMissions) && !NoNightMissions(session) &&
      Stack.NeedsAirAttack(true)) {
    session.airAttackHexes->Add(TAirAttackTypes::aaNight, hex);
  }
}

// Joins neighbouring entries of one hex into a single aaDayNight entry. A day, A night, B day
// becomes A day and night, B day: at index 0 the second entry is deleted, and index 1 then holds
// B, which has no neighbour left. Fewer than two entries need no merging.
void MergeDayNightAirAttackHexes(Session& session) {
  TAirAttackHexes* hexes = session.airAttackHexes.get();
  if (hexes == nullptr || !OptionOn(session, TOptionalRule::NightMissions) || hexes->Count() < 2) {
    return;
  }
  std::int32_t i = 0;
  while (i + 1 < hexes->Count()) {
    TAirAttackHex& first = hexes->GetItemData(i);
    const TAirAttackHex& next = hexes->GetItemData(i + 1);
    if (first.ALocation == next.ALocation) {
      first.AType = TAirAttackTypes::aaDayNight;
      hexes->Delete(i + 1);
    }
    ++i;
  }
}

// Appends to the list without clearing it. The subphase steps here call it only when the list is
// empty, since a second run over a filled list would add the same hexes again.
void BuildAirAttackHexes(Session& session) {
  if (TUnitStackTable* grid = AirGrid(session)) {
    std::vector<TMapStack*> stacks;
    NonEmptyStacksByColumn(*grid, stacks);
    for (const TMapStack* stack : stacks) AddAirAttackHexesOfStack(session, *stack);
  }
  MergeDayNightAirAttackHexes(session);
}

// Drops the hexes whose stack is gone or no longer needs its attack. It runs from the end because
// Delete moves the later entries down; going upwards, the entry after a deleted one would be
// passed over.
void PurgeAirAttackHexes(Session& session) {
  TAirAttackHexes* hexes = session.airAttackHexes.get();
  TUnitStackTable* grid = AirGrid(session);
  if (hexes == nullptr || grid == nullptr) return;
  for (std::int32_t i = hexes->Count() - 1; i >= 0; --i) {
    const TAirAttackHex& h = hexes->GetItemData(i);
    const TMapStack* stack = grid->GetItem(h.ALocation.x, h.ALocation.y);
    const bool night = h.AType == TAirAttackTypes::aaNight;
    if (stack == nullptr || !stack->NeedsAirAttack(night)) hexes->Delete(i);
  }
}

// --- The frame ------------------------------------------------------------------------------

TAirSubPhase TAirMissionPhase::Current() const {
  // Without a session or a game the answer is AspNone, for which the switches in this code take
  // their default branch.
  const TKROVGame* game = HasCurrentSession() ? CurrentSession().Game() : nullptr;
  return game != nullptr ? static_cast<TAirSubPhase>(game->FAirSubPhase) : AspNone;
}

std::uint8_t TAirMissionPhase::CurrentSubPhase(TMajorCountries /*MajPow*/) const {
  return static_cast<std::uint8_t>(Current());
}

// Answers whether a plane, or a ship for its carrier planes, gets as far as the target. The range
// is found by where the unit stands, halved for an interception, compared with the air distance
// and, for a plane on land, followed by the entry test. Yes and no are both cached; WhoMustAct and
// Initialize empty the cache, because an answer holds only while units and relations stay as they
// were. A unit off the map is refused before the cache is used.
bool TAirMissionPhase::CanReachTarget(Session& session, const TUnit& U, TSmallPoint Target,
                                      bool Intercepting) {
  if (!U.OnMap || !session.map) return false;
  TAirMissionState& st = AirMissions(session);
  // The key packs the ID from bit 32 up, x in bits 16 to 31, y in bits 1 to 8 and the interception
  // in bit 0. Unit 5 intercepting at (3, 4) has 196608 + 8 + 1 = 196617 in its low half. A y
  // beyond 8 bits would share a key with another hex, and without the last bit full and halved
  // range would be mixed up.
  const std::uint64_t key = (static_cast<std::uint64_t>(U.ID) << 32) |
                            (static_cast<std::uint64_t>(static_cast<std::uint16_t>(Target.x)) << 16) |
                            (static_cast<std::uint64_t>(static_cast<std::uint8_t>(Target.y)) << 1) |
                            (Intercepting ? 1u : 0u);
  if (auto found = st.ReachCache.find(key); found != st.ReachCache.end()) return found->second;
  std::int32_t range = 0;
  bool reaches = true;
  // From land the plane must also be let into the target's country; that
  // test builds a moving stack, so it is made only for a target within range.
  bool asksEntry = false;
  if (U.OnLand()) {
    const auto* plane = dynamic_cast<const TAirUnit*>(&U);
    // A carrier plane standing on land can't fly a mission; any other plane there uses its
    // extended range and has to pass the entry test as well.
    if (plane == nullptr || U.UnitType() == TUnitType::utCarrierAir) {
      reaches = false;
    } else {
      asksEntry = true;
      range = plane->ExtendedRange();
    }
  } else if (const auto* ship = dynamic_cast<const TNavalUnit*>(&U)) {
    range = ship->CarrierPlaneRange();
  } else if (const auto* plane = dynamic_cast<const TAirUnit*>(&U)) {
    if (U.UnitType() == TUnitType::utCarrierAir) {
      // Off land, a carrier plane needs a carrier of one of these three types under it. Its range
      // is still read below, but is not used once reaches is false.
      const TUnit* carrier = U.TransportedByWhom();
      reaches = carrier != nullptr && (carrier->UnitType() == TUnitType::utCarrier ||
                                        carrier->UnitType() == TUnitType::utLightCarrier ||
                                        carrier->UnitType() == TUnitType::utASWCarrier);
    }
    range = plane->ExtendedRange();
  } else {
    reaches = false;
  }
  if (reaches) {
    // Halving rounds up: a range of 7 intercepts at up to 4, a range of 6 at up to 3.
    if (Intercepting) range = (range + 1) / 2;
    std::int32_t asked = range;
    // The raised value goes only into the distance search. The comparison below keeps the real
    // range, so a unit with range 0 still reaches nothing farther than distance 0.
    if (Name() == TPhase::pPortAttack && asked == 0) asked = 1;
    const TGovernedArea* home = CountryOf(session, U.HomeCountryCommonwealth());
    auto* checking = const_cast<TSubCountry*>(home != nullptr ? home->AsSubCountry() : nullptr);
    const std::uint16_t distance =
        session.map->AirDistance(Name(), &U, U.Hex(), Target, checking,
                                 static_cast<std::uint16_t>(asked), false, true);
    reaches = range >= distance;
  }
  if (reaches && asksEntry) {
    TMovingStack alone(false);
    alone.PickUpPoint = GetUnitLocationFull(U);
    alone.Add(const_cast<TUnit*>(&U));
    reaches = alone.CanMoveMinorUnit(Target.x, Target.y);
    alone.Clear();
  }
  st.ReachCache.emplace(key, reaches);
  return reaches;
}

bool TAirMissionPhase::AnyUnitMayFly(Session& session) {
  return AnyUnitCanMove(session, AspFlyA, true);
}

// Asked once, by Initialize: with every phasing power passed or no unit able to fly, the phase
// ends before its first subphase.
bool TAirMissionPhase::EndsAtStart(Session& session) {
  return AllPhasingMPsPassed(session) || !AnyUnitMayFly(session);
}

void TAirMissionPhase::CleanUpSteps(Session& session) {
  UndoClearAll(session);
}

void TAirMissionPhase::AddMissionCountries(Session& session) {
  AddAirMissionCountries(session);
}

// The successor when a subphase is entered and nobody can act in it. It differs from NextAfterDone
// mainly at AspFlyA: if nobody can fly, the mission is over and goes straight to AspDone, whereas
// a finished flight goes on to the interceptions. The surprise step is visited by the port attack
// alone.
TAirSubPhase TAirMissionPhase::NextWhenNobodyActs(TAirSubPhase Entered) const {
  switch (Entered) {
    case AspCAP:
      return AspFlyA;
    case AspFlyA:
      return AspDone;
    case AspInterceptD:
      return AspInterceptA;
    case AspInterceptA:
      return Name() == TPhase::pPortAttack ? AspSurprise : AspAirAir;
    case AspSurprise:
      return AspAirAir;
    case AspAirAir:
      return AspAntiAirD;
    case AspAntiAirD:
    case AspAntiAirA:
      return AspAttack;
    case AspAttack:
      return AspReturnA;
    case AspReturnA:
      return AspReturnD;
    case AspReturnD:
      return AspDone;
    default:
      return AspNone;
  }
}

// The successor once the deciding powers have pressed Done. AspNone marks the subphases that a
// Done doesn't end, such as AspAirAir, and TerminateMajorPower ignores the Done there.
TAirSubPhase TAirMissionPhase::NextAfterDone(TAirSubPhase Now) const {
  switch (Now) {
    case AspCAP:
      return AspFlyA;
    case AspFlyA:
      return AspInterceptD;
    case AspInterceptD:
      return AspInterceptA;
    case AspInterceptA:
      return Name() == TPhase::pPortAttack ? AspSurprise : AspAirAir;
    case AspAntiAirD:
      return AspAttack;
    case AspAttack:
      return AspReturnA;
    case AspReturnA:
      return AspReturnD;
    case AspReturnD:
      return AspDone;
    default:
      return AspNone;
  }
}

// Only the master computer requests the change; the others turn on their idle check. If each
// computer requested it, one step could be asked for several times over.
void TAirMissionPhase::SetNext(Session& session, TAirSubPhase Next) {
  if (IsMasterComputer(session)) {
    session.Game()->SetPendingAirSubPhase(static_cast<std::uint8_t>(Next));
  } else {
    SetIdleCheckOn(session);
  }
}

// --- Who acts ----------------------------------------------------------------------------

bool TAirMissionPhase::WhoMustActCAP(Session& session) {
  // Narrows down step by step: mission powers, their enemies, candidate units, target hexes, units
  // that can attack one of them, and at last the units that may patrol. Each empty stage ends the
  // search with false. MissionUnits and TargetHexes stay filled for later subphases even when
  // nobody patrols; if the search stops before MissionUnits is filled, AspFlyA finds nobody either
  // and the mission ends.
  TKROVGame& game = *session.Game();
  TAirMissionState& st = AirMissions(session);
  const CountryState& cs = *session.countries;
  FindAirMissionPowers(session, NeedsAirMissionsLeft());
  AddMissionCountries(session);
  if (st.MissionMPs == 0 && st.MissionCountries.none()) return false;
  AddTargetCountries(session);
  if (st.TargetMPs == 0 && st.TargetCountries.none()) return false;
  // The candidates: the units of each mission power and of each mission
  // country's home country, each home country once.
  TUnitStack candidates;
  // Several mission countries can share one home country, and a mission power can be a home
  // itself. The set makes sure its unit list is read once.
  TCountrySet homesDone;
  const auto collect = [&](const TSubCountry& Country) {
    if (homesDone.test(Country.ID)) return;
    homesDone.set(Country.ID);
    const TCountryUnitList& list = Country.CUnits();
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      TUnit* U = list.GetItem(i);
      if (U != nullptr && MissionCandidate(session, *U)) candidates.Add(U);
    }
  };
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<TMajorCountries>(mc);
    if (!InMajorSet(st.MissionMPs, value)) continue;
    // China's units are taken from the two named Chinese countries, not from a list of the major
    // power.
    if (value == TMajorCountries::mcChina) {
      for (TNamedCountry nc : {TNamedCountry::ncNationalistChina, TNamedCountry::ncCommunistChina}) {
        if (const TMinorCountry* china = cs.NamedMinor(nc)) collect(*china);
      }
    } else if (const TMajorCountry* power = cs.Major(value)) {
      collect(*power);
      // The United Kingdom's own units are listed apart from the
      // Commonwealth's, whose home country it is.
      if (value == TMajorCountries::mcCommonwealth) {
        const TGovernedArea* uk = cs.Named(TNamedCountry::ncUnitedKingdom);
        if (const TSubCountry* part = uk != nullptr ? uk->AsSubCountry() : nullptr) collect(*part);
      }
    }
  }
  for (int i = 0; i < cs.AllCountries.Count(); ++i) {
    if (!st.MissionCountries.test(static_cast<std::size_t>(i))) continue;
    const TGovernedArea* area = cs.AllCountries.GetItem(i);
    const TMinorCountry* home = area != nullptr ? area->HomeCountry() : nullptr;
    if (home != nullptr) collect(*home);
  }
  if (candidates.Count() == 0) return false;
  st.TargetHexes.Clear();
  CollectTargetHexes(session, candidates);
  if (st.TargetHexes.Count() == 0) return false;
  for (std::int32_t i = 0; i < candidates.Count(); ++i) {
    TUnit* U = candidates.GetItem(i);
    if (st.MissionUnits.UnitInStack(U)) continue;
    // One attackable hex is enough for a unit to join the mission, so the search stops there; the
    // remaining hexes are examined from their own side below.
    for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
      if (HasTargetIn(session, *U, st.TargetHexes.GetItem(h))) {
        U->SetKamikaze(false);
        st.MissionUnits.Add(U);
        break;
      }
    }
  }
  candidates.Clear();
  if (st.MissionUnits.Count() == 0) return false;
  // Only the hexes some mission unit reaches and attacks stay.
  for (std::int32_t h = st.TargetHexes.Count() - 1; h >= 0; --h) {
    const TSmallPoint hex = st.TargetHexes.GetItem(h);
    bool kept = false;
    for (std::int32_t i = 0; i < st.MissionUnits.Count() && !kept; ++i) {
      kept = HasTargetIn(session, *st.MissionUnits.GetItem(i), hex);
    }
    if (!kept) st.TargetHexes.Delete(h);
  }
  if (st.TargetHexes.Count() == 0) return false;
  // Has to follow the trimming of the hexes, because the target powers are judged by the units in
  // the hexes that remain.
  KeepTargetPowers(session);
  game.NeedToDecideMajorPowers = 0;
  for (std::int32_t h = 0; h < st.TargetHexes.Count(); ++h) {
    game.NeedToDecideMajorPowers |= PatrolPowers(session, st.TargetHexes.GetItem(h));
  }
  // No power able to patrol over the target hexes means no patrol at all. The set may then be
  // zeroed again: unless the member keeps it, just the owners of the units found below decide.
  if (game.NeedToDecideMajorPowers == 0) return false;
  if (!KeepsPatrolPowers()) game.NeedToDecideMajorPowers = 0;
  ForEachUnit(session, [&](TUnit& U) {
    if (MayPatrol(session, U)) Join(st.CAPUnits, U);
  });
  if (st.CAPUnits.Count() == 0) return false;
  AddStackOwnersToDeciders(session, st.CAPUnits);
  return game.NeedToDecideMajorPowers != 0;
}

void TAirMissionPhase::KeepTargetPowers(Session& session) {
  TAirMissionState& st = AirMissions(session);
  // The target powers and countries with no target unit in a target hex go.
  TMajorCountrySet targetMPs = 0;
  TCountrySet targetCountries;
  TUnitStackTable* grid = AirGrid(session);
  for (std::int32_t h = 0; grid != nullptr && h < st.TargetHexes.Count(); ++h) {
    const TSmallPoint hex = st.TargetHexes.GetItem(h);
    const TMapStack* stack = grid->GetItem(hex.x, hex.y);
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      const TUnit* U = stack->GetItem(i);
      if (U == nullptr || !TargetUnit(session, *U)) continue;
      if (const TMajorCountry* power = U->ControllingMajorPower()) {
        targetMPs |= MajorSetOf(power->Value);
      }
      targetCountries.set(U->Country());
    }
  }
  // A member that doesn't filter keeps the wider sets that the war relations gave; what was
  // gathered above is then dropped.
  if (FiltersTargetPowers()) {
    st.TargetMPs = static_cast<TMajorCountrySet>(st.TargetMPs & targetMPs);
    st.TargetCountries &= targetCountries;
  }
}

// Prepares the flight with the units found for the patrol. A false return here ends the mission,
// since AspFlyA without actors leads to AspDone.
bool TAirMissionPhase::WhoMustActFlyA(Session& session) {
  TKROVGame& game = *session.Game();
  TAirMissionState& st = AirMissions(session);
  // The attack hexes are emptied because they depend on where the planes will fly; AspInterceptD
  // builds them anew from the map.
  if (session.airAttackHexes) session.airAttackHexes->Clear();
  game.NeedToDecideMajorPowers = 0;
  game.DecidedMajorPowers = 0;
  if (st.MissionUnits.Count() == 0) return false;
  for (std::int32_t i = st.MissionUnits.Count() - 1; i >= 0; --i) {
    const TUnit* U = st.MissionUnits.GetItem(i);
    const TMajorCountry* power = U != nullptr ? U->ControllingMajorPower() : nullptr;
    // A power may have passed since the units were gathered, so its units go now, from the end of
    // the list because of the deletions.
    if (power != nullptr && power->Action_Choice == TMPAction::aPass) st.MissionUnits.Delete(i);
  }
  if (st.MissionUnits.Count() == 0) return false;
  ForEachUnit(session, [&](TUnit& U) {
    if (MayEscort(session, U)) Join(st.EscortUnits, U);
  });
  // The pruning comes after the units of passed powers have gone, so those powers leave the
  // mission sets too. Escorts are not considered for it, but their owners still become deciders.
  PruneMissionPowers(session, st.MissionUnits);
  AddStackOwnersToDeciders(session, st.MissionUnits);
  AddStackOwnersToDeciders(session, st.EscortUnits);
  st.DefendingInterceptors.Clear();
  return game.NeedToDecideMajorPowers != 0;
}

// Works from what has flown, not from what could have. The attack hexes are built if there are
// none, those with a flying plane of the phasing side become MissionHexes, and the defender's
// planes within interception range of one of them are collected. Without any attack or mission hex
// nobody intercepts.
bool TAirMissionPhase::WhoMustActInterceptD(Session& session) {
  TKROVGame& game = *session.Game();
  TAirMissionState& st = AirMissions(session);
  game.NeedToDecideMajorPowers = 0;
  if (!KeepsMissionUnitsAtInterceptD()) st.MissionUnits.Clear();
  st.MissionHexes.Clear();
  if (!session.airAttackHexes || session.airAttackHexes->Count() == 0) BuildAirAttackHexes(session);
  if (!session.airAttackHexes || session.airAttackHexes->Count() == 0) return false;
  TUnitStackTable* grid = AirGrid(session);
  for (std::int32_t a = 0; grid != nullptr && a < session.airAttackHexes->Count(); ++a) {
    const TSmallPoint hex = session.airAttackHexes->GetItemData(a).ALocation;
    const TMapStack* stack = grid->GetItem(hex.x, hex.y);
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      TUnit* U = stack->GetItem(i);
      if (U == nullptr || !U->IsAirUnit() || !U->Flying() || U->Side() != game.FPhasingSide) {
        continue;
      }
      // Any flying plane of the phasing side makes the hex a mission hex, but only bombers join
      // MissionUnits. A hex with just escorts above it can therefore be intercepted as well.
      if (!st.MissionHexes.SearchHex(hex)) st.MissionHexes.AddHex(hex);
      if (U->Bomber() && !st.MissionUnits.UnitInStack(U)) {
        U->SetKamikaze(false);
        st.MissionUnits.Add(U);
      }
    }
  }
  if (st.MissionHexes.Count() == 0) return false;
  ForEachUnit(session, [&](TUnit& U) {
    if (!MayIntercept(session, U)) return;
    for (std::int32_t h = 0; h < st.MissionHexes.Count(); ++h) {
      const TSmallPoint hex = st.MissionHexes.GetItem(h);
      // The test for the hex comes first, which spares the distance search where it fails. One hex
      // in reach is enough, and the return ends the visit to this unit only, not the whole loop.
      if (MayInterceptOver(session, U, hex) && CanReachTarget(session, U, hex, true)) {
        Join(st.DefendingInterceptors, U);
        return;
      }
    }
  });
  AddStackOwnersToDeciders(session, st.DefendingInterceptors);
  return game.NeedToDecideMajorPowers != 0;
}

// Gives the attacker's escorts that stayed behind a chance to answer. It needs something to answer
// to: with neither patrols nor defending interceptors there is no opponent in the air.
bool TAirMissionPhase::WhoMustActInterceptA(Session& session) {
  TKROVGame& game = *session.Game();
  TAirMissionState& st = AirMissions(session);
  game.NeedToDecideMajorPowers = 0;
  if (st.CAPUnits.Count() == 0 && st.DefendingInterceptors.Count() == 0) return false;
  TUnitStackTable* grid = AirGrid(session);
  for (std::int32_t e = 0; grid != nullptr && e < st.EscortUnits.Count(); ++e) {
    TUnit* U = st.EscortUnits.GetItem(e);
    // An escort already in the air has had its flight, and so has a ship marked as flying a
    // mission; neither is offered again.
    if (U == nullptr || U->Flying()) continue;
    const auto* ship = dynamic_cast<const TNavalUnit*>(U);
    if (ship != nullptr && ship->IsFlyingMission()) continue;
    for (std::int32_t h = 0; h < st.MissionHexes.Count(); ++h) {
      const TSmallPoint hex = st.MissionHexes.GetItem(h);
      const TMapStack* stack = grid->GetItem(hex.x, hex.y);
      if (stack == nullptr) continue;
      const bool enemyFlies = stack->HasUnit(
          [U](const TUnit& O) { return O.IsAirUnit() && O.Flying() && U->EnemyUnit(O); });
      // Units of the other side pass this test automatically, so it asks only that every unit of
      // the escort's own side in the hex cooperates with it. One that doesn't bars the escort from
      // that hex.
      const bool allCooperate = stack->HasAllUnit(
          [U](const TUnit& O) { return O.Side() != U->Side() || O.Cooperates(*U); });
      if (enemyFlies && allCooperate && CanReachTarget(session, *U, hex, true)) {
        Join(st.AttackingInterceptors, *U);
      }
    }
  }
  AddStackOwnersToDeciders(session, st.AttackingInterceptors);
  return game.NeedToDecideMajorPowers != 0;
}

// Sets up the choice of anti-aircraft fire. AntiAirSelecting stays on while units are being chosen
// and is turned off by FinishMajorPower; ProcessAntiAir reads it to tell choosing from firing.
// With no attack hex left there is nothing to choose, so the flag goes off at once.
bool TAirMissionPhase::WhoMustActAntiAirD(Session& session) {
  TKROVGame& game = *session.Game();
  TAirMissionState& st = AirMissions(session);
  game.NeedToDecideMajorPowers = 0;
  AntiAirCombatFor(session).CurrAntiAirCombat = 0;
  if (!session.airAttackHexes || session.airAttackHexes->Count() == 0) BuildAirAttackHexes(session);
  if (!session.airAttackHexes || session.airAttackHexes->Count() == 0 ||
      !AnyAirAttackHexLeft(session)) {
    st.AntiAirSelecting = false;
    return false;
  }
  st.AntiAirSelecting = true;
  ForEachUnit(session, [&](TUnit& U) {
    const auto* land = dynamic_cast<const TLandUnit*>(&U);
    if (land != nullptr && U.Side() == game.FNonPhasingSide && land->CanAntiAirFire()) {
      Join(st.AntiAirUnits, U);
    }
  });
  AddStackOwnersToDeciders(session, st.AntiAirUnits);
  return game.NeedToDecideMajorPowers != 0;
}

// Sends the question to the rule of the current subphase, so FAirSubPhase must already be set. The
// range cache is emptied first because units may have moved since the last subphase.
bool TAirMissionPhase::WhoMustAct(Session& session) {
  TKROVGame& game = *session.Game();
  game.SkippedMajorPowers = 0;
  AirMissions(session).ReachCache.clear();
  // A member's answer takes precedence, including a plain false; only an empty optional leads on
  // to the common rules.
  if (const std::optional<bool> own = MemberWhoMustAct(session, Current())) return *own;
  switch (Current()) {
    case AspCAP:
      return WhoMustActCAP(session);
    case AspFlyA:
      return WhoMustActFlyA(session);
    case AspInterceptD:
      return WhoMustActInterceptD(session);
    case AspInterceptA:
      return WhoMustActInterceptA(session);
    case AspAirAir: {
      const TAirMissionState& st = AirMissions(session);
      // An air battle needs patrols or interceptors against the mission. If there are some, every
      // power in the game except Vichy France is made a decider, on both sides.
      if (st.CAPUnits.Count() == 0 && st.DefendingInterceptors.Count() == 0) {
        game.NeedToDecideMajorPowers = 0;
        return false;
      }
      game.NeedToDecideMajorPowers = static_cast<TMajorCountrySet>(
          (AlliedMajorPowersInGame() | AxisMajorPowersInGame()) &
          ~MajorSetOf(TMajorCountries::mcVichyFrance));
      return game.NeedToDecideMajorPowers != 0;
    }
    case AspAntiAirD:
      return WhoMustActAntiAirD(session);
    case AspAttack:
      // No decider is named here: the answer is just whether a hex is left to attack, and
      // EnterSubPhase lets all powers decide when there is.
      game.NeedToDecideMajorPowers = 0;
      if (!session.airAttackHexes || session.airAttackHexes->Count() == 0) {
        BuildAirAttackHexes(session);
      }
      return session.airAttackHexes && session.airAttackHexes->Count() > 0;
    case AspReturnA:
    case AspReturnD: {
      game.NeedToDecideMajorPowers = 0;
      // Old marks are removed before the grid marks the returning side, phasing for AspReturnA and
      // non-phasing for AspReturnD. The deciders are the owners of the units marked now, so a
      // leftover mark would bring in a power with nothing to return.
      ClearSelectableUnits(session);
      if (TUnitStackTable* grid = AirGrid(session)) {
        grid->ComputeSelectableSide(Current() == AspReturnA ? game.FPhasingSide
                                                            : game.FNonPhasingSide);
        TUnitStack selectable;
        grid->ProcessEachUnit([&selectable](TUnit& U) {
          if (U.Selectable()) selectable.Add(&U);
        });
        AddStackOwnersToDeciders(session, selectable);
        selectable.Clear();
      }
      return game.NeedToDecideMajorPowers != 0;
    }
    default:
      return game.NeedToDecideMajorPowers != 0;
  }
}

// --- The machine -----------------------------------------------------------------------------

void TAirMissionPhase::Initialize() {
  // Everything an earlier mission left behind is reset before the first question is asked, since
  // the gathering steps mostly add to existing sets and stacks. The two phase-end flags must be
  // off as well, or Terminate would skip its clean-up or stop at the wait for the abort queue.
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  TAirMissionState& st = AirMissions(session);
  st.ClearMission();
  ClearSelectableUnits(session);
  ClearAirTags(session);
  UnitStacks(session).ReturnToBaseStack.Clear();
  st.AntiAirSelecting = false;
  st.AntiAirDeciding = false;
  st.AirToAirPending = false;
  st.SetPending(FMission, false);
  st.SetProcessing(FMission, false);
  st.AirMissionResults.clear();
  st.HexResultsShown = true;
  st.PhaseEndCleanedUp = false;
  st.PhaseEndWaitsForAbortQueue = false;
  st.ReachCache.clear();
  // Set before WhoMustAct, which picks its rule by this value.
  game.FAirSubPhase = static_cast<std::uint8_t>(AspCAP);
  if (EndsAtStart(session)) {
    // Passing true says that nothing has happened; outside internet play Terminate then leaves out
    // the record and the clean-up.
    Terminate(true);
    return;
  }
  if (WhoMustAct(session)) {
    SetDeciderGroup(session, game.NeedToDecideMajorPowers);
    if (TUnitStackTable* grid = AirGrid(session)) {
      grid->ComputeSelectable(false, true, TSides::sdNone);
    }
    session.Shell().ShowPhase(true);
    EnableDoneConditionally(session);
  } else {
    SetNext(session, AspFlyA);
  }
}

// The common way into a subphase. If somebody must act, the deciding group is set before the
// selectable units are computed and the phase is shown; otherwise the successor is requested at
// once. The result tells which of the two happened.
bool TAirMissionPhase::StandardEntry(Session& session, TAirSubPhase Sub) {
  TKROVGame& game = *session.Game();
  if (WhoMustAct(session)) {
    SetDeciderGroup(session, game.NeedToDecideMajorPowers);
    if (TUnitStackTable* grid = AirGrid(session)) {
      grid->ComputeSelectable(false, true, TSides::sdNone);
    }
    session.Shell().ShowPhase(true);
    EnableDone(session, game.LocalDeciding);
    return true;
  }
  SetNext(session, NextWhenNobodyActs(Sub));
  return false;
}

// Closes the old subphase, then writes the new value, then enters. The order matters:
// LeaveSubPhase runs while Current() still gives the old subphase, and the entry calls WhoMustAct,
// which needs the new one.
void TAirMissionPhase::ChangeSubPhase(std::uint8_t SubPhase, TMajorCountries /*MajPow*/) {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  TAirMissionState& st = AirMissions(session);
  const TAirSubPhase old = Current();
  const auto Sub = static_cast<TAirSubPhase>(SubPhase);
  switch (old) {
    case AspFlyA:
    case AspInterceptD:
    case AspInterceptA:
    case AspReturnA:
    case AspReturnD:
      UndoClearAll(session);
      ClearSelectableUnits(session);
      break;
    case AspCAP:
    case AspAntiAirD:
      ClearSelectableUnits(session);
      break;
    default:
      break;
  }
  // The air battle ends with its subphase, so the next one starts from a fresh object.
  if (old == AspAirAir) session.airToAir.reset();
  if (old == AspAntiAirD || old == AspAntiAirA) CloseAirMissionAntiAir(session);
  if (old == AspAirAir || old == AspAttack) EnableSave(session, true);
  // Cleared for each change; entering AspAntiAirD turns it on again when there are deciders.
  st.AntiAirDeciding = false;
  LeaveSubPhase(session, old);
  game.FAirSubPhase = SubPhase;
  EnterSubPhase(session, Sub);
}

void TAirMissionPhase::EnterSubPhase(Session& session, TAirSubPhase Sub) {
  TKROVGame& game = *session.Game();
  TAirMissionState& st = AirMissions(session);
  // A member that handles the entry itself returns true and none of the common steps below run.
  if (EnterMemberSubPhase(session, Sub)) return;
  switch (Sub) {
    case AspAirAir:
      // The battle isn't started here. The flag stays set until Process takes it up, and clearing
      // it there makes the start happen once.
      st.AirToAirPending = WhoMustAct(session);
      if (st.AirToAirPending) {
        EnableDone(session, false);
        SetDeciderGroup(session, game.NeedToDecideMajorPowers);
        session.Shell().ShowPhase(true);
      } else {
        SetNext(session, NextWhenNobodyActs(Sub));
      }
      return;
    case AspAntiAirD:
      if (InternetPlay(session) && game.DigressionInProgress) {
        WaitForDigressionFlag(session, game.NotDigressing, "NotDigressing");
      }
      // The list may date from before the air battle, so hexes that no longer need an attack are
      // removed before anyone is asked to fire on planes over them.
      PurgeAirAttackHexes(session);
      ClearAirTags(session);
      StandardEntry(session, Sub);
      // Without deciders StandardEntry has already requested the next subphase, and the flag stays
      // off so that ProcessAntiAir does nothing in the meantime.
      if (game.NeedToDecideMajorPowers != 0) st.AntiAirDeciding = true;
      return;
    case AspAttack:
      PurgeAirAttackHexes(session);
      if (WhoMustAct(session)) {
        // Tells ProcessAttack that a step is due; it clears the flag when it takes the step.
        st.SetPending(FMission, true);
        AllMajorPowersDecide(session);
        EnableDone(session, false);
      } else {
        SetNext(session, AspReturnA);
      }
      return;
    case AspReturnA:
    case AspReturnD:
      // Has to come before the question who can still move, or the temporary planes would be
      // counted among the units that have to return.
      if (!OptionOn(session, TOptionalRule::CarrierPlanes)) RemoveMapTempCarrierPlanes(session);
      if (!AnyUnitCanMove(session, Sub, true)) {
        SetNext(session, NextWhenNobodyActs(Sub));
        return;
      }
      StandardEntry(session, Sub);
      // StandardEntry may just have enabled Done for the local decider; here it is switched off
      // again.
      EnableDone(session, false);
      return;
    case AspDone:
      Terminate(false);
      return;
    default:
      StandardEntry(session, Sub);
      return;
  }
}

void TAirMissionPhase::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  const TAirSubPhase now = Current();
  if (now == AspDone) {
    Terminate(false);
    return;
  }
  const TAirSubPhase next = NextAfterDone(now);
  // The subphases that end by their own processing ignore a Done.
  if (next == AspNone) return;
  FinishMajorPower(session, MajPow, next);
}

// Books one power's Done and sorts out who follows. Either the others are awaited, or all are done
// and the next subphase is requested, or no local power is left to decide, or the screen passes to
// the next local power. NeedToDecideMajorPowers is left alone; DecidedMajorPowers grows by the
// power that finished.
void TAirMissionPhase::FinishMajorPower(Session& session, TMajorCountries MajPow,
                                        TAirSubPhase Next) {
  TKROVGame& game = *session.Game();
  TAirMissionState& st = AirMissions(session);
  game.DecidedMajorPowers |= MajorSetOf(MajPow);
  const TNextDecider next = FindNextDecidingMajorPower(session, MajPow);
  ClearSelectableUnits(session);
  if (next.WaitForOthers) return;
  if (next.AllDone) {
    // The end of the choosing is not the end of the subphase. Next goes unused here: with
    // AntiAirSelecting off, ProcessAntiAir goes on to fire at the hexes, and a change now would
    // skip that combat.
    if ((Current() == AspAntiAirD || Current() == AspAntiAirA) && st.AntiAirSelecting) {
      st.AntiAirSelecting = false;
      if (TUnitStackTable* grid = AirGrid(session)) {
        grid->ProcessEachUnit([](TUnit& U) { U.SetSelectable(false); });
      }
      SetIdleCheckOn(session);
      return;
    }
    game.LocalDeciding = false;
    SetNext(session, Next);
    return;
  }
  if (next.NoLocalLeft) {
    game.LocalDeciding = false;
    EnableDone(session, false);
    SetIdleCheckOn(session);
    return;
  }
  ChangeLocalMajorPower(session, session.countries->Major(next.NextMP));
  // The air reorganisation's next local decider only takes over: its own
  // reorganising dialogs follow.
  if (Name() == TPhase::pAirReorganization && Current() == AspAttack) return;
  // The selectable units are computed after the change of the local power, so the marks suit the
  // player who is now deciding.
  if (TUnitStackTable* grid = AirGrid(session)) grid->ComputeSelectable(false, true, TSides::sdNone);
  session.Shell().ShowPhase(true);
  const TAirSubPhase now = Current();
  // AspReturnA and AspReturnD are left out, which matches their entry, where Done is switched off
  // too.
  const bool doneOn = now == AspCAP || now == AspFlyA || now == AspFlyD ||
                      now == AspInterceptD || now == AspInterceptA || now == AspAntiAirD ||
                      now == AspAntiAirA;
  if (Name() == TPhase::pAirTransport) {
    EnableDoneConditionally(session);
  } else {
    EnableDone(session, doneOn);
  }
  SetIdleCheckOn(session);
}

// Advances the subphases that don't wait for a player's Done alone. It may be called again and
// again, so the steps are guarded by flags that are consumed before the work starts.
void TAirMissionPhase::Process() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  TAirMissionState& st = AirMissions(session);
  switch (Current()) {
    case AspCAP:
      if (game.LocalDeciding) EnableDone(session, true);
      return;
    case AspAirAir:
      if (!st.AirToAirPending) return;
      // The pending flag is still set at this return, so the port attack's battle can start at a
      // later call, once a local power is deciding.
      if (Name() == TPhase::pPortAttack && !game.LocalDeciding) return;
      st.AirToAirPending = false;
      if (!session.airToAir && !StartAirToAirStep(session)) {
        // Nothing to fight after all: the step ends as the combat's end would.
        SetNext(session, AspAntiAirD);
        return;
      }
      EnableDone(session, false);
      return;
    case AspAntiAirD:
      ProcessAntiAir(session);
      return;
    case AspAttack:
      ProcessAttack(session);
      return;
    case AspDone:
      Terminate(false);
      return;
    default:
      return;
  }
}

// Works in two stages. While units are being chosen it just keeps the idle check going, in
// internet play only for the deciding computer. Once AntiAirSelecting is off, it clears
// AntiAirDeciding, so the first combat is started once, and steps to the first hex.
void TAirMissionPhase::ProcessAntiAir(Session& session) {
  TKROVGame& game = *session.Game();
  TAirMissionState& st = AirMissions(session);
  if (!st.AntiAirDeciding) return;
  if (st.AntiAirSelecting) {
    if (!InternetPlay(session) || game.LocalDeciding) SetIdleCheckOn(session);
    return;
  }
  st.AntiAirDeciding = false;
  // The bombing side's computer steps through the hexes and records their
  // fire; the others wait for its records (a port attack's go on stepping).
  if (InternetPlay(session)) {
    const TMajorCountry* local = game.LocalMajorPower();
    if (local == nullptr || local->Side() != game.FPhasingSide) {
      if (Name() == TPhase::pPortAttack) ResumeGameControl(session, false);
      return;
    }
  }
  if (!session.airAttackHexes || session.airAttackHexes->Count() == 0) {
    // Set directly and not through SetNext, so the request is also made when this computer isn't
    // the master.
    game.SetPendingAirSubPhase(static_cast<std::uint8_t>(AspAttack));
  } else {
    NextAntiAirCombat(session);
  }
}

// Takes one attack step for each time the pending flag is set. An empty list of hexes means the
// attacks are over and the planes return.
void TAirMissionPhase::ProcessAttack(Session& session) {
  TAirMissionState& st = AirMissions(session);
  if (!session.airAttackHexes || session.airAttackHexes->Count() == 0) {
    SetNext(session, AspReturnA);
    return;
  }
  // A step is still under way, so the idle check is turned off and nothing new is started until
  // the processing flag has been cleared.
  if (st.IsProcessing(FMission)) {
    SetIdleCheckOff(session);
    return;
  }
  st.SetProcessing(FMission, true);
  if (!st.Pending(FMission)) return;
  st.SetPending(FMission, false);
  AttackStep(session);
}

// Can be entered several times for one phase end. The clean-up runs once, a queue of aborting
// ships is worked off next, overstacking after that, and EndPhase is reached when nothing is left
// to wait for. A call that comes after the game has moved to another phase is ignored.
void TAirMissionPhase::Terminate(bool DidNothing) {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != Name()) return;
  TAirMissionState& st = AirMissions(session);
  // Run once: the ends of the abort and fix-overstacking digressions call
  // this again to finish the phase.
  if ((!DidNothing || InternetPlay(session)) && !st.PhaseEndCleanedUp) {
    st.PhaseEndCleanedUp = true;
    if (Name() != TPhase::pGroundSupport) RecordAirMissionPhaseEnd(session);
    ResetAirMissionFlags(session);
    // The paradrop's hexes outlive the phase end; the other phases drop theirs.
    if (Name() != TPhase::pParadrop && session.airAttackHexes) session.airAttackHexes->Clear();
    CleanUpSteps(session);
    game->AbortingUnits.AbortQueueCounter = 0;
    TGRLState& grl = session.GRL();
    // The number is raised before the damaged ships are processed, so it is already in force
    // during that call, and lowered again if the call reports false. The net change is then zero.
    ++grl.GRLTransNum;
    if (!ProcessDamagedNavalUnits(session)) --grl.GRLTransNum;
  }
  // While the flag is set a call ends here, so it has to be cleared before the call that is meant
  // to finish the phase.
  if (st.PhaseEndWaitsForAbortQueue) return;
  if (!game->AbortingUnits.NavalAbortQueue.empty()) {
    // The aborting ships move first; the end of their digression finishes
    // the phase.
    st.PhaseEndWaitsForAbortQueue = true;
    ProcessNavalAbortQueue(session, 2);
    return;
  }
  if (EndsThroughOverstacking()) {
    if (WaitForOverstacking(session)) return;
    EndPhase(session, Name(), true);
    return;
  }
  EndPhase(session, Name());
}

// --- The temporary carrier planes -----------------------------------------------------------

void RemoveMapTempCarrierPlanes(Session& session) {
  // The planes are collected first and removed afterwards, because moving a unit out of play while
  // the grid is being walked could disturb the walk.
  TUnitStackTable* grid = AirGrid(session);
  if (grid == nullptr) return;
  std::vector<TUnit*> planes;
  grid->ProcessEachUnit([&planes](TUnit& U) {
    if (U.IsTempCarrierPlane()) planes.push_back(&U);
  });
  for (TUnit* plane : planes) {
    // The carrier a plane flew from is preferred; one that never left is found through its present
    // transport. Both are read before the plane leaves play.
    TUnit* carrier = plane->WasAboardWhom();
    if (carrier == nullptr) carrier = plane->TransportedByWhom();
    if (carrier != nullptr) {
      // The carrier pays for the flight: it loses its transport type and becomes disrupted, and
      // its selectability is checked after both changes so that it reflects them. A plane without
      // a carrier is simply removed.
      carrier->SetTransType(TTransType::trtyNone);
      carrier->SetDisrupted(true);
      carrier->CheckSelectable();
    }
    // A unit stays in the game's table: leaving play is the removed pool.
    plane->MoveToRemovedPool();
  }
}

}  // namespace veltrana
