// Who controls a stack, and which major powers have units in it.

#include <array>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/unit_stack.h"
#include "units/unit_stack_phase.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Null while the session has no game, so each helper below tests the result before reading it.
const TKROVGame* Game() {
  return CurrentSession().Game();
}

bool Digressing() {
  const TKROVGame* game = Game();
  return game != nullptr && game->DigressionInProgress;
}

bool AtNavalCombatPhase(TPhase p) {
  return p == TPhase::pNavalCombatA || p == TPhase::pNavalCombatD;
}

// The phase is tested before the subphase is read, so a value left in FNCSubPhase counts for
// nothing outside the two naval combat phases.
bool NavalAirSupportSubphase() {
  const TKROVGame* game = Game();
  if (game == nullptr || !AtNavalCombatPhase(game->Phase())) return false;
  const auto sp = static_cast<TNavalCombatSubPhase>(game->FNCSubPhase);
  return sp == TNavalCombatSubPhase::NCspNavalAirSupportA ||
         sp == TNavalCombatSubPhase::NCspNavalAirSupportD;
}

// CurrentDigression counts only while DigressionInProgress is set; on its own it proves nothing
// about the present state.
bool NavalInterceptionDigression() {
  const TKROVGame* game = Game();
  return game != nullptr && game->DigressionInProgress &&
         game->CurrentDigression == static_cast<std::uint8_t>(TDigression::digNavalInterception);
}

// The air-mission phases of the control test; Vichy ends the list for air
// units only.
bool ControlAirPhase(TPhase p, bool WithVichy) {
  using enum TPhase;
  switch (p) {
    case pPortAttack:
    case pNavalAir:
    case pStrategicBombardment:
    case pCarpetBombing:
    case pGroundStrike:
    case pAirTransport:
    case pParadrop:
    case pGroundSupport:
    case pAirReorganization:
      return true;
    case pVichy:
      return WithVichy;
    default:
      return false;
  }
}

// Whether the unit counts for control in this phase.
bool PassesPhaseGate(const TUnit& u, bool CheckFlying) {
  using enum TPhase;
  // The phase comes from the unit's own session, while the digression and subphase helpers read
  // the current session. The answer is coherent only when both are the same session.
  const TPhase p = GamePhase(u.GameSession());
  // In these phases units of every type pass and CheckFlying is ignored. A naval interception has
  // to be accepted here, because the land test below rejects units during a digression.
  if (p == pNavalMovement || p == pRailMovement || p == pConquest || p == pLiberation ||
      AtNavalCombatPhase(p) || NavalInterceptionDigression()) {
    return true;
  }
  if (u.IsLandUnit()) {
    return !Digressing() && (p == pLandMovement || p == pUnloadLandUnits || p == pInvasion ||
                             p == pLandCombatDeclaration || p == pIgnoreNotional ||
                             p == pLandCombatResolution || p == pVichy);
  }
  if (u.IsAirUnit()) {
    // A carried aircraft passes only when it is at sea. The flying state must equal CheckFlying,
    // so false selects the aircraft on the ground rather than all aircraft.
    return (u.AtSea || !u.AboardTransport()) &&
           (ControlAirPhase(p, true) || NavalAirSupportSubphase()) && u.Flying() == CheckFlying;
  }
  // Ships share the air-mission phases but not pVichy, hence the false.
  if (u.IsNavalUnit()) return ControlAirPhase(p, false) || NavalAirSupportSubphase();
  return false;
}

bool ActionAdmits(const TMajorCountry& major, const TUnit& u) {
  switch (major.Action_Choice) {
    case TMPAction::aLand:
      return u.IsLandUnit();
    case TMPAction::aAir:
      return u.IsAirUnit();
    // A naval action admits land and air units as well as ships, just as a combined one does. A
    // choice not listed here admits nothing.
    case TMPAction::aNaval:
    case TMPAction::aCombined:
      return true;
    default:
      return false;
  }
}

TCountryID MajorCountryID(TMajorCountries mc) {
  const TMajorCountry* major = Countries().Major(mc);
  return major != nullptr ? major->ID : kNoCountryID;
}

// A lower rank wins a tie. An area that is null or not itself a major power gets 99, which is
// meant to lose against the ranks from the table.
int Rank(const TGovernedArea* area) {
  const TMajorCountry* major = area != nullptr ? area->AsMajorCountry() : nullptr;
  return major != nullptr ? TRankedMajorCountryTable::TieRank(major->Value) : 99;
}

}  // namespace

// Gives each unit that survives the tests one vote for a country and returns the country with the
// most votes. If no unit voted, a map stack on land falls back to whoever controls its hex. Both
// public wrappers below come through here, so a change to the order of the tests reaches them as
// well.
TCountryID TUnitStack::ControllingCountryFilter(bool CheckFlying, bool IncludeInvading,
                                                bool LiberatingFrance, const TUnitFilter& Filter,
                                                TSides CSide, bool CheckAction, bool EnemyOnly,
                                                bool FetchMajorCountry,
                                                TMajorCountrySet PossibleMPs) const {
  constexpr TCountryID kNone = kNoCountryID;
  // An empty stack leaves here, before the hex fallback, so it reports no country even on a
  // controlled hex.
  if (Count() == 0 || !HasCountries()) return kNone;
  const bool navalEnemies = EnemyOnly && NavalStackMovingPossible(CurrentSession());
  const CountryState& countries = Countries();
  // One counter per country id from 0 to 254, which is why the vote and the later scan both check
  // their bounds.
  std::array<std::int32_t, 255> counters{};
  TSides side = CSide;
  const TPhase phase = GamePhase();
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u == nullptr) continue;
    if (EnemyOnly && !(navalEnemies ? EnemyNavalCombatUnitStack(*u) : EnemyUnit(*u))) continue;
    const TGovernedArea* own = u->CountryObject();
    const TMajorCountry* major = own != nullptr ? own->ControllingMajorPower() : nullptr;
    if (major == nullptr || major->CompletelyConquered) continue;
    // The id must also resolve to an existing country, since it may be credited with the vote
    // further down.
    if (u->ControllingMajorCountry() == kNone ||
        countries.AllCountries.GetItem(u->ControllingMajorCountry()) == nullptr) {
      continue;
    }
    if (LiberatingFrance && phase == TPhase::pLiberation &&
        u->Country() == MajorCountryID(TMajorCountries::mcVichyFrance)) {
      continue;
    }
    // An empty set means no restriction, not that every power is refused.
    if (PossibleMPs != 0) {
      const TMajorCountry* controller = u->ControllingMajorPower();
      if (controller == nullptr || !InMajorSet(PossibleMPs, controller->Value)) continue;
    }
    if (u->Invading() && !IncludeInvading) continue;
    // Cargo counts only while units are unloading or invading; in other phases a carried unit has
    // no say.
    if (phase != TPhase::pUnloadLandUnits && phase != TPhase::pInvasion && u->AboardTransport()) {
      continue;
    }
    if (Filter && !Filter(*u)) continue;
    if (!PassesPhaseGate(*u, CheckFlying)) continue;
    // When the caller names no side, the first unit to get this far fixes it for the rest of the
    // loop. The action test comes later, so a unit that it rejects can still have set the side.
    if (side == TSides::sdNone) side = u->Side();
    if (u->Side() != side) continue;
    const TMajorCountry* controller = u->ControllingMajorPower();
    if (CheckAction && (controller == nullptr || !ActionAdmits(*controller, *u))) continue;

    // Partisans and territorials vote for the country controlling them, Communist Chinese units
    // for the USSR, and others for the home country that HomeCountryCommonwealth gives.
    TCountryID credited;
    if (u->UnitType() == TUnitType::utPartisan || u->UnitType() == TUnitType::utTerritorial) {
      credited = u->ControllingMajorCountry();
    } else if (countries.Is(own, TNamedCountry::ncCommunistChina)) {
      credited = MajorCountryID(TMajorCountries::mcUSSR);
    } else {
      credited = u->HomeCountryCommonwealth();
    }
    // Votes are moved to the major power before they are counted, which can change the winner. Two
    // minors of one power with 2 units each then make 4 and beat another power's 3; counted
    // separately, the 3 would win.
    if (FetchMajorCountry && credited != kNone) {
      const TGovernedArea* area = countries.AllCountries.GetItem(credited);
      const TMajorCountry* power = area != nullptr ? area->ControllingMajorPower() : nullptr;
      credited = power != nullptr ? power->ID : kNone;
    }
    // This also keeps out an id that has no counter, such as a credit that came out as no country,
    // if its value lies beyond the array.
    if (credited < counters.size()) ++counters[credited];
  }
  TCountryID best = kNone;
  std::int32_t most = 0;
  for (std::int32_t id = 0; id < countries.AllCountries.Count() && id < 255; ++id) {
    const std::int32_t n = counters[static_cast<std::size_t>(id)];
    // The strict comparison keeps the lower id on equal counts. Only when major powers are wanted
    // does a tie go to the better rank: with 2 votes each for ids 5 and 9, id 9 wins only if its
    // rank is lower.
    if (n > most) {
      most = n;
      best = static_cast<TCountryID>(id);
    } else if (FetchMajorCountry && most > 0 && n == most &&
               Rank(countries.AllCountries.GetItem(id)) <
                   Rank(countries.AllCountries.GetItem(best))) {
      best = static_cast<TCountryID>(id);
    }
  }
  // The exact type test is what makes the downcast valid, and the hex is checked for legality
  // before the map is asked about it.
  if (most == 0 && IsExactlyMapStack()) {
    const auto* map = static_cast<const TMapStack*>(this);
    const TMap* world = CurrentSession().map.get();
    if (map->OnLand() && world != nullptr && TMap::LegalHex(map->Column, map->Row)) {
      best = world->HexControlID(map->Column, map->Row);
    }
  }
  // The hex controller has not been through the conversion in the loop, so the result is turned
  // into a major power here. An area without one yields no country.
  if (FetchMajorCountry && best != kNone) {
    const TGovernedArea* area = countries.AllCountries.GetItem(best);
    const TMajorCountry* power = area != nullptr ? area->ControllingMajorPower() : nullptr;
    best = power != nullptr ? power->ID : kNone;
  }
  return best;
}

// Runs the vote with no unit filter, no set of allowed powers and no exclusion of Vichy units
// during liberation.
TCountryID TUnitStack::Controlling_Country(bool CheckFlying, bool IncludeInvading, TSides CSide,
                                           bool CheckAction, bool EnemyOnly,
                                           bool FetchMajorCountry) const {
  return ControllingCountryFilter(CheckFlying, IncludeInvading, false, nullptr, CSide, CheckAction,
                                  EnemyOnly, FetchMajorCountry, 0);
}

// Always asks for the vote by major power, so ties are settled by rank. Possibles limits which
// controllers may vote, and zero leaves them unrestricted.
TCountryID TUnitStack::StackControllingMP(bool CheckFlying, bool IncludeInvading,
                                          bool LiberatingFrance, TSides CSide, bool CheckAction,
                                          bool EnemyOnly, TMajorCountrySet Possibles) const {
  const TCountryID id =
      ControllingCountryFilter(CheckFlying, IncludeInvading, LiberatingFrance, nullptr, CSide,
                               CheckAction, EnemyOnly, true, Possibles);
  if (id == kNoCountryID || !HasCountries()) return kNoCountryID;
  const TGovernedArea* area = Countries().AllCountries.GetItem(id);
  const TMajorCountry* power = area != nullptr ? area->ControllingMajorPower() : nullptr;
  return power != nullptr ? power->ID : kNoCountryID;
}

namespace {

// True in two separate inclusive runs of Vichy subphases, with those between them left out. The
// comparison is numeric, so reordering or inserting enumerators changes what it covers.
bool VichyMoveSubphase(const TKROVGame& game) {
  if (game.Phase() != TPhase::pVichy) return false;
  const int sp = static_cast<int>(game.VichySubPhase);
  const auto in = [sp](TVichySubPhase low, TVichySubPhase high) {
    return sp >= static_cast<int>(low) && sp <= static_cast<int>(high);
  };
  return in(TVichySubPhase::vspMoveFrenchAtSea, TVichySubPhase::vspMoveFrenchNavalAxis) ||
         in(TVichySubPhase::vspMoveFrenchLandAirAllied, TVichySubPhase::vspMoveFrenchVichyOffMap);
}

bool FrenchPower(const TMajorCountry* m) {
  return m != nullptr &&
         (m->Value == TMajorCountries::mcFrance || m->Value == TMajorCountries::mcVichyFrance);
}

bool VichyPower(const TMajorCountry* m) {
  return m != nullptr && m->Value == TMajorCountries::mcVichyFrance;
}

}  // namespace

// Builds a bit set of the powers credited with the stack's units, where a power whose Value is 3
// adds 1 << 3, or 8. Credit may pass from Italy to Germany or from the French to the controller of
// Vichy France before the side is tested.
TMajorCountrySet TUnitStack::MajorPowersInStack(bool BarbException, TSides MSide,
                                                bool NavalOnly) const {
  TMajorCountrySet set = 0;
  const TKROVGame* game = Game();
  const bool barbarossa = CurrentSession().setup.scenario == TScenarioType::scBarbarossa;
  const TPhase phase = GamePhase();
  // In these phases Vichy France appears under its own bit unless a digression is running. The
  // range test depends on the order of TPhase.
  const bool vichyKept = phase == TPhase::pSetup || phase == TPhase::pScrapDestroyed ||
                         (phase >= TPhase::pInvasion && phase <= TPhase::pLandCombatResolution);
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u == nullptr) continue;
    const TMajorCountry* credited = u->ControllingMajorPower();
    if (BarbException && barbarossa && credited != nullptr &&
        credited->Value == TMajorCountries::mcItaly) {
      credited = Countries().Major(TMajorCountries::mcGermany);
    } else if (game != nullptr && VichyMoveSubphase(*game) && FrenchPower(credited)) {
      credited = game->VichyFranceController;
    }
    // Runs after the first substitution and covers the phases where only Vichy, not France, is
    // replaced. The controller may be null, in which case the unit adds nothing.
    if (VichyPower(credited) && game != nullptr && (Digressing() || !vichyKept)) {
      credited = game->VichyFranceController;
    }
    if (credited == nullptr || InMajorSet(set, credited->Value)) continue;
    // The side tested is that of the credited power, after any substitution, not that of the unit.
    if (MSide != TSides::sdNone && credited->Side() != MSide) continue;
    if (NavalOnly && (!u->IsNavalUnit() || u->AboardTransport())) continue;
    set = static_cast<TMajorCountrySet>(set | (1u << static_cast<unsigned>(credited->Value)));
  }
  return set;
}

// Counts only ships that are not carried, with no side test and no Italian substitution. Outside
// the Vichy movement subphases Vichy France keeps its own bit, even where MajorPowersInStack would
// replace it.
TMajorCountrySet TUnitStack::MajorPowersInStackPure() const {
  TMajorCountrySet set = 0;
  const TKROVGame* game = Game();
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u == nullptr || !u->IsNavalUnit() || u->AboardTransport()) continue;
    const TMajorCountry* credited = u->ControllingMajorPower();
    if (game != nullptr && VichyMoveSubphase(*game) && FrenchPower(credited)) {
      credited = game->VichyFranceController;
    }
    if (credited == nullptr) continue;
    set = static_cast<TMajorCountrySet>(set | (1u << static_cast<unsigned>(credited->Value)));
  }
  return set;
}

namespace {

// One aircraft in the air, with what the pairing of the stack's aircraft
// asks of it: its side and home country are looked up once for the stack,
// not once for every pair.
struct TFlyingUnitFacts {
  const TUnit* Unit;
  TSides Side;
  TCountryID Home;
};

}  // namespace

// First gathers the flying aircraft, then counts per side the bombers and the fighters that have
// someone to fight, and finally compares the two sides.
bool TUnitStack::NeedsAirCombat(bool UseNight) const {
  // Most stacks hold a handful of units: their facts stay on the stack.
  constexpr std::size_t kInlineFliers = 32;
  std::array<TFlyingUnitFacts, kInlineFliers> inlineFliers{};
  std::vector<TFlyingUnitFacts> manyFliers;
  TFlyingUnitFacts* fliers = inlineFliers.data();
  // The choice rests on all units, not just the fliers, so the buffer can't overflow: 33 units
  // with 2 in the air already use the vector.
  if (static_cast<std::size_t>(Count()) > kInlineFliers) {
    manyFliers.resize(static_cast<std::size_t>(Count()));
    fliers = manyFliers.data();
  }
  std::size_t flying = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u == nullptr || !u->IsAirUnit() || !u->Flying()) continue;
    fliers[flying++] = {u, u->Side(), u->HomeCountry()};
  }
  // Indexed by the side's numeric value, so the Axis and Allied enumerators must be 0 and 1. Units
  // without a side are dropped before the index is formed.
  std::array<int, 2> bombers{};
  std::array<int, 2> fighters{};
  for (std::size_t i = 0; i < flying; ++i) {
    const TFlyingUnitFacts& f = fliers[i];
    const TUnit* u = f.Unit;
    const auto* plane = dynamic_cast<const TAirUnit*>(u);
    // Aircraft skipped here get no count of their own but stay in the list, so a fighter can still
    // meet them in the inner loop.
    if (u->AtSea || (plane != nullptr && plane->NoIntercept()) || u->NightMission() != UseNight) {
      continue;
    }
    const TSides side = f.Side;
    if (side == TSides::sdNone) continue;
    const auto s = static_cast<std::size_t>(side);
    if (u->Bomber()) {
      ++bombers[s];
      continue;
    }
    // A fighter fights when an enemy aircraft that did not surprise it is
    // in the air.
    const TGovernedArea* homeArea = HasCountries() && f.Home != kNoCountryID
                                        ? Countries().AllCountries.GetItem(f.Home)
                                        : nullptr;
    // Surprise is looked up only for fighters whose home is a minor country. For others home is
    // null and the first enemy aircraft is enough.
    const TMinorCountry* home = homeArea != nullptr ? homeArea->AsMinorCountry() : nullptr;
    bool meets = false;
    for (std::size_t j = 0; j < flying && !meets; ++j) {
      const TFlyingUnitFacts& x = fliers[j];
      if (x.Side == side || x.Side == TSides::sdNone) continue;
      meets = home == nullptr || x.Home == kNoCountryID || !home->SurprisedBy.test(x.Home);
    }
    if (meets) ++fighters[s];
  }
  const auto axis = static_cast<std::size_t>(TSides::sdAxis);
  const auto allied = static_cast<std::size_t>(TSides::sdAllied);
  // Bombers alone never cause a fight. One Allied fighter against two Axis bombers gives true,
  // while bombers on both sides with no counted fighter give false.
  return (fighters[allied] > 0 && (fighters[axis] > 0 || bombers[axis] > 0)) ||
         (fighters[axis] > 0 && bombers[allied] > 0);
}

void TUnitStack::ClearBombardment() {
  // Taken first: the moves may free this very stack.
  std::vector<TUnit*> bombarding;
  // The units are collected from the last index down and are moved in that same order.
  for (std::int32_t i = Count() - 1; i >= 0; --i) {
    TUnit* u = GetItem(i);
    if (u != nullptr && u->IsLandUnit() && u->Bombarding()) bombarding.push_back(u);
  }
  Session& session = CurrentSession();
  // Works only from the local list and session, because this stack may be gone after the first
  // move. Don't read a member of the stack inside or after this loop.
  for (TUnit* u : bombarding) {
    if (u->Doubled()) RecordDoubleAttackFactors(session, *u, false);
    u->ChangeDisOrgStatus(true, false);
    u->MoveToLocationTop({TUnitPlacement::upOnMap, u->FromColumn(), u->FromRow(), TTurn::tJanFeb});
  }
}

}  // namespace veltrana
