/*
 * Decides which units of a sea area's stack take part in a naval combat there, and works out the
 * ship counts, the attack and ASW factors, the side's leader and the surprise points from them.
 * Most of this rests on UnitIncluded, which weighs the included sections, the committed
 * submarines, the moving stack and the presence of an enemy; Present adds a limit for the return
 * to base phases. BuildCombatCountries has to run, through Reset or ComputeFactors, before
 * SideLeader or SurprisePointsCalc, since both match units against CombatCountries. The list at
 * the end keeps the combats in order of sea area ID, and the game's current combat is a position
 * in that list.
 */
#include "game/naval_combat_hex.h"

#include <algorithm>
#include <cmath>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "phases/naval_interception.h"
#include "tables/numbers.h"
#include "units/air_role.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "units/unit_type.h"
#include "combat/naval_combat_step.h"
#include "world/sea_area.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {

// UnitStacks takes a mutable Session, hence the const_cast. The stack is handed on as const, so
// the queries here can only read it; they treat null as no stack moving.
const TUnitStack* NCHexMovingStackOf(const Session& session) {
  return UnitStacks(const_cast<Session&>(session)).CurrentMovingStack();
}

bool NCHexInMovingStack(const Session& session, const TUnit& U) {
  const TUnitStack* moving = NCHexMovingStackOf(session);
  return moving != nullptr && moving->UnitInStack(&U);
}

// Without an area the weather counts as fit for flying, so a combat with no sea area refuses no
// aircraft on this ground.
bool NCHexStormyWeather(const TSeaArea* area) {
  if (area == nullptr) return false;
  const TWeatherTypes w = area->SeaAreaWeather();
  return w == TWeatherTypes::wStorm || w == TWeatherTypes::wBlizzard;
}

bool NCHexAboardCarrier(const TUnit& U) {
  const TUnit* t = U.TransportedByWhom();
  return t != nullptr && IsCarrierType(t->UnitType());
}

// Not aboard a transport, or aboard a carrier.
bool NCHexFreeOrOnCarrier(const TUnit& U) { return !U.AboardTransport() || NCHexAboardCarrier(U); }

// The lookup goes through AllCountries because the id may belong to a country that is not a major
// power; the result is then the major power that controls it.
TMajorCountry* NCHexMajorOfID(const Session& session, TCountryID id) {
  if (id == kNoCountryID || !session.countries) return nullptr;
  const TGovernedArea* area = session.countries->AllCountries.GetItem(id);
  return area != nullptr ? area->ControllingMajorPower() : nullptr;
}

// A negative total has to stop at 0 before the cast: -1 cast to 16 unsigned bits would read as
// 65535.
std::uint16_t NCHexRounded(double value) {
  return static_cast<std::uint16_t>(std::max(0, RoundHalfUp(value)));
}

}  // namespace

// The commitment and the roll belong to the side opposing the moving stack, not to the side that
// moves. If that opponent is neither Axis nor Allied, both arguments are dropped and the members
// keep their defaults.
TNavalCombatHex::TNavalCombatHex(Session& session, TSeaArea* NCSeaArea, bool ISubsCommitted,
                                 std::uint8_t IRoll)
    : NCHSeaArea(NCSeaArea) {
  const TSides opponent = MovingStackOpponentSide(session);
  if (opponent == TSides::sdAxis || opponent == TSides::sdAllied) {
    const std::size_t s = SideIndex(opponent);
    SubsAsked[s] = true;
    SubsCommitted[s] = ISubsCommitted;
    SearchRoll[s] = IRoll;
  }
}

// Null without a sea area; the unit queries check for it and then answer as for an empty stack.
TUnitStack* TNavalCombatHex::NCHStack() const {
  return NCHSeaArea != nullptr ? NCHSeaArea->SeaStack() : nullptr;
}

std::uint32_t TNavalCombatHex::Location() const {
  return NCHSeaArea != nullptr ? NCHSeaArea->AxisBoxZero().Packed() : kNoHex.Packed();
}

// Matters only in the two return to base phases: there a unit counts if it stays at sea or belongs
// to the moving stack. In other phases, or without a game, each unit is present. UnitIncluded does
// not ask this, so a caller that needs the limit has to add it.
bool TNavalCombatHex::Present(const Session& session, const TUnit& U) {
  const TKROVGame* game = session.Game();
  if (game == nullptr) return true;
  const TPhase p = game->Phase();
  if (p != TPhase::pReturnToBaseA && p != TPhase::pReturnToBaseD) return true;
  return U.StayingAtSea() || NCHexInMovingStack(session, U);
}

// The common test for taking part. Each check can only refuse, and a unit that passes them still
// needs an enemy to fight at the end. CheckSection false admits units from any section, and
// CheckCommit false admits submarines whose side has not committed them.
bool TNavalCombatHex::UnitIncluded(const Session& session, TSides ISide, const TUnit& U,
                                   bool CheckSection, bool CheckCommit) const {
  if (session.navalCombatSteps && session.navalCombatSteps->NavalCombatClosed) return false;
  if (U.Side() != ISide) return false;
  const TUnitStack* moving = NCHexMovingStackOf(session);
  const bool inMoving = moving != nullptr && moving->UnitInStack(&U);
  if (CheckSection) {
    // Bit n of the mask stands for section n. A mask of 24 (binary 11000) includes sections 4 and
    // 3: for section 3, 24 >> 3 is 3 and its low bit is 1; for section 2, 24 >> 2 is 6 and its low
    // bit is 0.
    const bool inSection = ((IncludedSections[SideIndex(ISide)] >> U.Section()) & 1U) != 0;
    // In round 1 the moving stack fights whatever section it is in; from round 2 on its units need
    // an included section like the others.
    if (!inSection && !(inMoving && CombatRound == 1)) return false;
  }
  const TUnit* carrier = U.TransportedByWhom();
  // A transported unit shares its transport's fate: once the transport aborts, the cargo is out as
  // well. The moving stack is exempt from these tests, so its units are still included while they
  // return to base or abort.
  const bool free = !U.ReturningToBase() && !U.Aborting() &&
                    (!U.AboardTransport() || (carrier != nullptr && !carrier->Aborting()));
  if (!free && !inMoving) return false;
  if (CheckCommit && U.UnitType() == TUnitType::utSubmarine && !SubsCommitted[SideIndex(ISide)]) {
    return false;
  }
  // Storm and blizzard keep out aircraft that fly on their own; those aboard a transport are not
  // refused here.
  if (U.IsAirUnit() && !U.AboardTransport() && NCHexStormyWeather(NCHSeaArea)) return false;
  const TUnitStack* stack = NCHStack();
  // The enemy may be in the sea area's stack or still in the moving stack, so both are asked.
  // USNavalCombat lets a unit in without either.
  return (stack != nullptr && stack->EnemyNavalCombatUnitStack(U)) || U.USNavalCombat() ||
         (moving != nullptr && moving->EnemyNavalCombatUnitStack(U));
}

bool TNavalCombatHex::ShipIncluded(const Session& session, TSides ISide, const TUnit& U,
                                   bool CheckSection, bool CheckCommit) const {
  return U.IsNavalUnit() && UnitIncluded(session, ISide, U, CheckSection, CheckCommit);
}

bool TNavalCombatHex::AnyShips(const Session& session, TSides SSide) const {
  const TUnitStack* stack = NCHStack();
  if (stack == nullptr) return false;
  return stack->HasUnit([&](const TUnit& u) {
    return Present(session, u) && ShipIncluded(session, SSide, u, true, true);
  });
}

// The strict test applies only when both flags are set. Otherwise a submarine counts if it is not
// aborting and has an enemy in the area or in the moving stack, which lets a side be found to have
// submarines before it has committed them.
bool TNavalCombatHex::AnySubs(const Session& session, TSides SSide, bool CheckSection,
                              bool CheckCommit) const {
  const TUnitStack* stack = NCHStack();
  if (stack == nullptr) return false;
  const TUnitStack* moving = NCHexMovingStackOf(session);
  return stack->HasUnit([&](const TUnit& u) {
    if (!Present(session, u) || u.UnitType() != TUnitType::utSubmarine || u.Side() != SSide) {
      return false;
    }
    if (CheckSection && CheckCommit) return ShipIncluded(session, SSide, u, true, true);
    return !u.Aborting() && (stack->EnemyNavalCombatUnitStack(u) ||
                             (moving != nullptr && moving->EnemyNavalCombatUnitStack(u)));
  });
}

// An aircraft whose role is still undecided does not count, so ActivateBombers has to hand out the
// roles before this is asked.
bool TNavalCombatHex::AnyBombers(const Session& session, TSides BSide) const {
  const TUnitStack* stack = NCHStack();
  if (stack == nullptr) return false;
  return stack->HasUnit([&](const TUnit& u) {
    return Present(session, u) && u.IsAirUnit() && NCHexFreeOrOnCarrier(u) &&
           UnitIncluded(session, BSide, u, true, true) && u.Role() == TAirRole::rBomber &&
           u.CurrAirSea() > 0 && !u.Aborting();
  });
}

// A temporary carrier plane counts even where UnitIncluded refuses it, but it must still be
// flying, not be a bomber and not be aborting.
bool TNavalCombatHex::AnyFighters(const Session& session, TSides BSide) const {
  const TUnitStack* stack = NCHStack();
  if (stack == nullptr) return false;
  return stack->HasUnit([&](const TUnit& u) {
    return Present(session, u) && u.IsAirUnit() && NCHexFreeOrOnCarrier(u) &&
           (UnitIncluded(session, BSide, u, true, true) || u.IsTempCarrierPlane()) &&
           u.Flying() && !u.Bomber() && !u.Aborting();
  });
}

// Borrows the session's list of air attack hexes as working space: it builds a day attack on this
// location, reads the anti-aircraft total and clears the list again. Entries already in the list
// are lost, so call this only when none are needed.
bool TNavalCombatHex::AnyAAFiringUnits(Session& session) const {
  TAirAttackHexes* hexes = session.airAttackHexes.get();
  if (hexes == nullptr) return false;
  hexes->Clear();
  const TSmallPoint at = TSmallPoint::FromPacked(Location());
  // The total is copied out before the second Clear, because the entry that Add returns may not
  // outlive it.
  const double total = hexes->Add(TAirAttackTypes::aaDay, at)->AAFactorsTotal;
  hexes->Clear();
  return total > 0;
}

// The sections and commitments come from the current combat if there is one, while the units come
// from this combat's own area. Sections are ignored, so a unit in a section left out still counts,
// but uncommitted submarines do not. An area without a stack gives true.
bool TNavalCombatHex::NoCommittedUnits(const Session& session, TSides CSide) const {
  const TNavalCombatHex* current = CurrNavalCombat(session);
  const TNavalCombatHex& judge = current != nullptr ? *current : *this;
  const TUnitStack* stack = NCHStack();
  if (stack == nullptr) return true;
  return !stack->HasUnit(
      [&](const TUnit& u) { return judge.UnitIncluded(session, CSide, u, false, true); });
}

// Answers for air and submarine combat only; other types fall to the default and get false. As in
// NoCommittedUnits, the current combat judges the units of this area.
bool TNavalCombatHex::LegalCombatType(const Session& session, TSides ISide,
                                      TNavalCombatType CType) const {
  const TNavalCombatHex* current = CurrNavalCombat(session);
  const TNavalCombatHex& judge = current != nullptr ? *current : *this;
  const TUnitStack* stack = NCHStack();
  if (stack == nullptr) return false;
  switch (CType) {
    case TNavalCombatType::ncAir:
      if (NCHexStormyWeather(NCHSeaArea)) return false;
      return stack->HasUnit([&](const TUnit& u) {
        if (u.Side() != ISide || !Present(session, u) || !NCHexFreeOrOnCarrier(u)) return false;
        const auto* ship = dynamic_cast<const TNavalUnit*>(&u);
        // A carrier with a plane of its own makes air combat possible as well as an aircraft in
        // flight, so both forms are accepted.
        const bool flier = (u.IsAirUnit() && u.Flying()) ||
                           (ship != nullptr && ship->HasCarrierPlane());
        return flier &&
               (judge.UnitIncluded(session, ISide, u, true, true) || u.IsTempCarrierPlane());
      });
    case TNavalCombatType::ncSub: {
      const TSides enemy = OppositeSide(ISide);
      const auto has = [&](TSides side, TUnitType type) {
        return stack->HasUnit([&](const TUnit& u) {
          return u.UnitType() == type && u.Side() == side && Present(session, u) &&
                 judge.UnitIncluded(session, side, u, true, true);
        });
      };
      // Submarines need a convoy to attack: with included enemy escorts but no included enemy
      // convoy the type is not legal.
      return has(ISide, TUnitType::utSubmarine) && has(enemy, TUnitType::utConvoy);
    }
    default:
      return false;
  }
}

// Makes the included aircraft of both sides active and gives a role to those still undecided; a
// role already chosen is left alone. AnyBombers and AnyFighters depend on the outcome.
void TNavalCombatHex::ActivateBombers(Session& session) {
  TUnitStack* stack = NCHStack();
  if (stack == nullptr) return;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    TUnit* u = stack->GetItem(i);
    if (u == nullptr || !u->IsAirUnit() || !Present(session, *u)) continue;
    const bool included = UnitIncluded(session, TSides::sdAxis, *u, true, true) ||
                          UnitIncluded(session, TSides::sdAllied, *u, true, true);
    if (!included) continue;
    // Read before the unloading below, which may end the aircraft's link to its carrier.
    TUnit* carrier = u->AboardTransport() ? u->TransportedByWhom() : nullptr;
    if (carrier != nullptr && IsCarrierType(carrier->UnitType()) && !carrier->Aborting()) {
      if (auto* plane = dynamic_cast<TAirUnit*>(u); plane != nullptr && plane->OnCarrier()) {
        carrier->UnloadUnit(*u);
      }
      u->SetActiveUnit(true);
      if (u->Role() == TAirRole::rUndecided) {
        // A carrier aircraft without an air-to-sea factor can still fly as a fighter: factor 0
        // gives rFighter, factor 3 gives rBomber.
        u->SetRole(u->CurrAirSea() <= 0 ? TAirRole::rFighter : TAirRole::rBomber);
      }
    } else if (!u->AboardTransport()) {
      const TUnitType t = u->UnitType();
      const bool type = t == TUnitType::utNavalAir || t == TUnitType::utLandAir ||
                        t == TUnitType::utAirTransport || t == TUnitType::utVWeapon;
      // Aircraft not aboard a transport are activated only as bombers. With an air-to-sea factor
      // of 0 they stay as they were, and an undecided role stays undecided.
      if (type && u->CurrAirSea() > 0 && !u->Aborting()) {
        u->SetActiveUnit(true);
        if (u->Role() == TAirRole::rUndecided) u->SetRole(TAirRole::rBomber);
      }
    }
  }
}

// Collects the home countries of the units that have an enemy in this stack. The set is rebuilt
// from nothing on each call and stays empty when there is no stack.
void TNavalCombatHex::BuildCombatCountries(const Session& session) {
  CombatCountries.reset();
  const TUnitStack* stack = NCHStack();
  if (stack == nullptr) return;
  std::array<bool, 2> found{};
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* u = stack->GetItem(i);
    if (u == nullptr || !Present(session, *u)) continue;
    const TCountryID home = u->HomeCountry();
    // A country already in the set is skipped before the enemy test, which would otherwise search
    // the stack again for each of its units.
    if (home == kNoCountryID || CombatCountries.test(home)) continue;
    if (!stack->EnemyNavalCombatUnitStack(*u)) continue;
    CombatCountries.set(home);
    if (u->Side() == TSides::sdAxis || u->Side() == TSides::sdAllied) {
      found[SideIndex(u->Side())] = true;
    }
  }
  // Equal flags mean that both sides were found or neither, and there is nothing to complete. With
  // one side only, the pass below adds the home countries of units hostile to a country in the
  // set. It tests the set as it grows, so an added country with a higher number is visited too.
  if (found[0] == found[1] || !session.countries) return;
  const TCountryTable& all = session.countries->AllCountries;
  for (std::int32_t c = 0; c < all.Count() && c < 256; ++c) {
    if (!CombatCountries.test(static_cast<std::size_t>(c))) continue;
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      const TUnit* u = stack->GetItem(i);
      if (u == nullptr || !u->EnemyCountry(static_cast<TCountryID>(c))) continue;
      const TCountryID home = u->HomeCountry();
      if (home != kNoCountryID) CombatCountries.set(home);
    }
  }
}

// Adds up each side's strength for the current CombatType. Only Ships is written for each type:
// the surface factors are left alone in air combat, and the ASW values change only in submarine
// combat. CombatType must therefore be set before the call.
void TNavalCombatHex::ComputeFactors(const Session& session) {
  const TUnitStack* stack = NCHStack();
  const bool sub = CombatType == TNavalCombatType::ncSub;
  const bool surface = CombatType == TNavalCombatType::ncSurface;
  for (TSides side : {TSides::sdAxis, TSides::sdAllied}) {
    const std::size_t s = SideIndex(side);
    double ships = 0;
    double attack = 0;
    double asw = 0;
    std::uint16_t subs = 0;
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      const TUnit* u = stack->GetItem(i);
      if (u == nullptr || !Present(session, *u)) continue;
      const TUnitType t = u->UnitType();
      if (ShipIncluded(session, side, *u, true, true)) {
        const auto* ship = dynamic_cast<const TNavalUnit*>(u);
        const bool target = !sub || t == TUnitType::utASWEscort ||
                            t == TUnitType::utASWCarrier || t == TUnitType::utConvoy;
        // A convoy counts half its points and other targets count 1. The sum is rounded once at
        // the end, so two convoys of 3 points give 1.5 + 1.5 = 3 ships. In submarine combat only
        // escorts, ASW carriers and convoys count.
        if (target) ships += t == TUnitType::utConvoy && ship ? ship->Convoy() / 2.0 : 1.0;
        if (ship != nullptr && (!sub || t == TUnitType::utSubmarine)) {
          double a = ship->CurrAttack();
          // A submarine fights surface ships with one factor less, but not below zero: 3 becomes
          // 2, and 0.5 becomes 0.
          if (surface && t == TUnitType::utSubmarine) a = std::max(0.0, a - 1);
          attack += a;
        }
      }
      // Asks UnitIncluded instead of ShipIncluded so that aircraft can add their ASW factor too.
      if (sub && UnitIncluded(session, side, *u, true, true)) {
        asw += u->CurrASW();
        if (t == TUnitType::utSubmarine) ++subs;
      }
    }
    Ships[s] = NCHexRounded(ships);
    if (sub || surface) SurfaceFactors[s] = NCHexRounded(attack);
    if (sub) {
      ASWFactors[s] = NCHexRounded(asw);
      ASWShips[s] = subs;
    }
  }
  BuildCombatCountries(session);
  FactorsComputed = true;
}

// Finds the deciding major power in two stages: first by asking the stack who controls the units
// from the combat's countries, then by taking the side's first major power, in enum order, that
// controls one of those countries. Null when neither stage finds one.
TMajorCountry* TNavalCombatHex::SideLeader(const Session& session, TSides SideIn,
                                           bool ActionType) const {
  const TUnitStack* stack = NCHStack();
  if (stack != nullptr) {
    const TUnitFilter inCombat = [this](const TUnit& u) {
      const TCountryID home = u.HomeCountry();
      return home != kNoCountryID && CombatCountries.test(home);
    };
    // The first pass is the narrower one; the second drops the enemyOnly limit and runs only if
    // the first named no major power.
    for (bool enemyOnly : {true, false}) {
      const TCountryID id = stack->ControllingCountryFilter(true, false, false, inCombat, SideIn,
                                                            ActionType, enemyOnly, true, 0);
      if (TMajorCountry* m = NCHexMajorOfID(session, id)) return m;
    }
  }
  const TKROVGame* game = session.Game();
  if (game == nullptr || !session.countries) return nullptr;
  // The action choice matters only for the phasing side, with ActionType set, outside an
  // interception and outside pNavalCombatD. In that one case the power must have chosen a naval,
  // air or combined action to lead.
  const bool always = NavalInterceptionInProgress(session) ||
                      game->Phase() == TPhase::pNavalCombatD || SideIn != game->FPhasingSide ||
                      !ActionType;
  const TCountryTable& all = session.countries->AllCountries;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    TMajorCountry* m = session.countries->Major(static_cast<TMajorCountries>(mc));
    if (m == nullptr || m->Side() != SideIn) continue;
    bool controls = false;
    for (std::int32_t c = 0; c < all.Count() && c < 256 && !controls; ++c) {
      const TGovernedArea* area = all.GetItem(c);
      controls = CombatCountries.test(static_cast<std::size_t>(c)) && area != nullptr &&
                 area->ControllingMajorPower() == m;
    }
    if (!controls) continue;
    const TMPAction a = m->Action_Choice;
    if (always || a == TMPAction::aNaval || a == TMPAction::aAir || a == TMPAction::aCombined) {
      return m;
    }
  }
  return nullptr;
}

// A side's number is the opponent's search roll plus the search number of the side's own section,
// so a high number favours side S. It is 0 when each counted unit of S is surprised by each
// counted enemy, and also when either side has no counted unit.
std::int32_t TNavalCombatHex::SideSurpriseNumber(const Session& session, TSides S) const {
  const TUnitStack* stack = NCHStack();
  if (stack == nullptr) return SearchRoll[SideIndex(OppositeSide(S))];
  const TSides enemy = OppositeSide(S);
  const auto counts = [&](const TUnit& u, TSides side) {
    return UnitIncluded(session, side, u, false, true) && !u.Aborting() && !u.AboardTransport();
  };
  const auto surprisedBy = [&](const TUnit& u, const TUnit& e) {
    const TMajorCountry* um = u.ControllingMajorPower();
    const TMajorCountry* em = e.ControllingMajorPower();
    // The two countries count as at war if either controlling power says so. A pair not at war is
    // no surprise, and one such pair is enough to rule out the 0.
    const bool war = (em != nullptr && em->GetRelations(u.Country()) == TRelations::crWar) ||
                     (um != nullptr && um->GetRelations(e.Country()) == TRelations::crWar);
    return war && u.Surprised_By(e);
  };
  bool allSurprised = true;
  for (std::int32_t i = 0; i < stack->Count() && allSurprised; ++i) {
    const TUnit* u = stack->GetItem(i);
    if (u == nullptr || !counts(*u, S)) continue;
    for (std::int32_t k = 0; k < stack->Count() && allSurprised; ++k) {
      const TUnit* e = stack->GetItem(k);
      if (e != nullptr && counts(*e, enemy) && !surprisedBy(*u, *e)) allSurprised = false;
    }
  }
  if (allSurprised) return 0;
  const TUnitStack* moving = NCHexMovingStackOf(session);
  const TUnit* first = moving != nullptr && moving->Count() > 0 ? moving->GetItem(0) : nullptr;
  // Searches from section 4 down and stops at the first one that holds a unit of this side. The
  // moving stack's first unit makes its section count even if that section is not included.
  for (int section = 4; section >= 0; --section) {
    bool reference = first != nullptr && first->Side() == S && first->Section() == section;
    if (!reference && ((IncludedSections[SideIndex(S)] >> section) & 1U) != 0) {
      reference = stack->HasUnit([&](const TUnit& u) {
        return u.Side() == S && u.Section() == section && Present(session, u) &&
               (UnitIncluded(session, S, u, true, true) || u.IsTempCarrierPlane());
      });
    }
    if (reference && NCHSeaArea != nullptr) {
      // With a search number of 4 and an opposing roll of 7 the result is 11. Committed submarines
      // can change the search number, so the commitment is passed along.
      return NCHSeaArea->SearchNumberSection(S, static_cast<TSectionRange>(section),
                                             SubsCommitted[SideIndex(S)]) +
             SearchRoll[SideIndex(enemy)];
    }
  }
  return SearchRoll[SideIndex(enemy)];
}

// The higher number wins and the difference is the points: Axis 12 against Allied 9 gives the Axis
// 3 points. A tie names the Allied side as winner, with 0 points.
std::uint8_t TNavalCombatHex::SurprisePointsCalc(const Session& session,
                                                 TMajorCountry*& WinningCountry,
                                                 std::int32_t& SurpriseAx,
                                                 std::int32_t& SurpriseAl) const {
  SurpriseAx = SideSurpriseNumber(session, TSides::sdAxis);
  SurpriseAl = SideSurpriseNumber(session, TSides::sdAllied);
  const TSides winner = SurpriseAx > SurpriseAl ? TSides::sdAxis : TSides::sdAllied;
  WinningCountry = nullptr;
  if (const TUnitStack* stack = NCHStack()) {
    const TUnitFilter inCombat = [this](const TUnit& u) {
      const TCountryID home = u.HomeCountry();
      return home != kNoCountryID && CombatCountries.test(home);
    };
    WinningCountry = NCHexMajorOfID(
        session,
        stack->ControllingCountryFilter(true, false, false, inCombat, winner, false, true, true, 0));
  }
  // No major power controls the winner's units here: its side's leader
  // wins, and without one nobody wins any points.
  if (WinningCountry == nullptr) WinningCountry = SideLeader(session, winner, false);
  if (WinningCountry == nullptr) return 0;
  const std::int32_t points = winner == TSides::sdAxis ? SurpriseAx - SurpriseAl
                                                       : SurpriseAl - SurpriseAx;
  return static_cast<std::uint8_t>(std::clamp(points, 0, 255));
}

// Prepares the combat for a new choice or a new fight. SubsCommitted, SearchRoll, IncludedSections
// and CombatType are not touched here and keep their values until they are set again.
void TNavalCombatHex::Reset(const Session& session) {
  FactorsComputed = false;
  SubsAsked = {};
  AFound = false;
  DFound = false;
  AlreadyAborting = false;
  BuildCombatCountries(session);
  Ships = {};
  SurfaceFactors = {};
  ASWFactors = {};
  ASWShips = {};
  CombatRound = 1;
}

// Keeps one combat per sea area, sorted by ID, and returns its position. With areas 3 and 7
// listed, adding 5 returns 1 and moves 7 to position 2. Adding 7 again returns the existing
// position and destroys the combat passed in, so use the index afterwards and not an old pointer.
// Combat must not be null.
std::int32_t TNavalCombatHexList::Add(std::unique_ptr<TNavalCombatHex> Combat) {
  const std::uint8_t id = Combat->NCHSeaArea != nullptr ? Combat->NCHSeaArea->ID : 0;
  auto at = std::lower_bound(items_.begin(), items_.end(), id, [](const auto& item, std::uint8_t v) {
    return (item->NCHSeaArea != nullptr ? item->NCHSeaArea->ID : 0) < v;
  });
  if (at != items_.end() && (*at)->NCHSeaArea != nullptr && (*at)->NCHSeaArea->ID == id) {
    return static_cast<std::int32_t>(at - items_.begin());
  }
  at = items_.insert(at, std::move(Combat));
  return static_cast<std::int32_t>(at - items_.begin());
}

// Areas are compared by ID, not by pointer. On failure Index becomes -1 but CR is left as it was,
// so the caller has to test the result before using it.
bool TNavalCombatHexList::Search(const TSeaArea* SA, std::int32_t& Index,
                                 TNavalCombatHex*& CR) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (SA != nullptr && items_[i]->NCHSeaArea != nullptr && items_[i]->NCHSeaArea->ID == SA->ID) {
      Index = static_cast<std::int32_t>(i);
      CR = items_[i].get();
      return true;
    }
  }
  Index = -1;
  return false;
}

// An index out of range is ignored. Erasing destroys the combat, so pointers to it become invalid,
// and later combats move down by one position.
void TNavalCombatHexList::Delete(std::int32_t Index) {
  if (Index < 0 || Index >= Count()) return;
  items_.erase(items_.begin() + Index);
}

// CurrNavalCombatID is a position in the list, not a sea area ID: an Add or Delete before that
// position changes which combat it refers to.
TNavalCombatHex* CurrNavalCombat(const Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr || !session.navalCombats) return nullptr;
  return session.navalCombats->GetItem(game->CurrNavalCombatID);
}

// Returns the sea area's ID, unlike the position that CurrNavalCombatID holds; -1 means no current
// combat or one without an area.
std::int32_t CurrNavalCombatSeaArea(const Session& session) {
  const TNavalCombatHex* combat = CurrNavalCombat(session);
  return combat != nullptr && combat->NCHSeaArea != nullptr ? combat->NCHSeaArea->ID : -1;
}

}  // namespace veltrana
