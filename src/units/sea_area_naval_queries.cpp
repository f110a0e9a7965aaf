// What the naval rules ask of the units at sea in one sea area: can a naval
// combat start here, the best search number of a side, the sea area's
// modifier to a search roll, and whether a side is surprised here.

#include <algorithm>
#include <cstdint>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/us_entry_options.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/unit_locations.h"
#include "units/naval_unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_naval.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TUnitType;

// Answers the naval rules' questions about one sea area by walking the stack that SeaStack finds
// in the current session and, for the searches, the moving stack too. CanHaveNavalCombat looks for
// a pair of opposing units that may fight, and turns to RefuteCombatPossible for Axis powers that
// its other conditions do not admit. The two search numbers share the helpers for carriers and
// enemies, while the roll modifier and the surprise test work on their own. Without a stack the
// answers are no combat, a search number of -1 and surprise.
bool StormOrBlizzard(TWeatherTypes Weather) {
  return Weather == TWeatherTypes::wStorm || Weather == TWeatherTypes::wBlizzard;
}

// The action chosen this impulse lets the unit take part in a naval combat.
bool ActionAllows(const TMajorCountry* Power, const TUnit& U) {
  if (Power == nullptr) return false;
  const TMPAction a = Power->Action_Choice;
  // An air action admits aircraft only, so under it a power's ships fail here while its planes
  // pass.
  return a == TMPAction::aNaval || a == TMPAction::aCombined ||
         (a == TMPAction::aAir && U.IsAirUnit());
}

// The stack or the global moving stack holds an enemy in naval combat of U.
bool EnemyHereOrMoving(const TUnitStack& Stack, const Session& session, const TUnit& U) {
  if (Stack.EnemyNavalCombatUnitStack(U)) return true;
  const TUnitStacks* stacks = session.unitStacks.get();
  return stacks != nullptr && stacks->MovingStack != nullptr &&
         stacks->MovingStack->EnemyNavalCombatUnitStack(U);
}

const TMovingStack* CurrentMoving(const Session& session) {
  return session.unitStacks != nullptr ? session.unitStacks->CurrentMovingStack() : nullptr;
}

// A carrier plane searches only while its carrier stays.
bool CarrierStays(const TUnit& U) {
  if (U.UnitType() != utCarrierAir) return true;
  const TUnit* carrier = U.TransportedByWhom();
  // A plane that no unit transports counts as staying; only an aborting carrier takes its plane
  // out of the search.
  return carrier == nullptr || !carrier->Aborting();
}

}  // namespace

// Tries units of the starting side as the one that opens the fight, then the units of the same
// stack as its target, and returns true at the first pair that EnemyNavalCombatUnit accepts.
bool TSeaArea::CanHaveNavalCombat() const {
  if (!HasCurrentSession()) return false;
  Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  const TUnitStack* stack = SeaStack();
  if (game == nullptr || stack == nullptr || !session.countries) return false;
  const TPhase phase = game->Phase();
  if (phase == TPhase::pNavalCombatD && !game->SeaAreaNavalCombats.test(ID)) return false;
  // A set bit at ID + 100 rules the area out in both phases. The bound keeps the index within 255:
  // area 155 tests bit 255, area 156 skips the test.
  if (ID + 100 <= 255 && game->SeaAreaNavalCombats.test(ID + 100u)) return false;
  if (phase != TPhase::pNavalCombatA && phase != TPhase::pNavalCombatD) return false;
  const bool attacking = phase == TPhase::pNavalCombatA;
  const TSides starting = attacking ? game->FPhasingSide : game->FNonPhasingSide;
  const bool stormy = StormOrBlizzard(SeaAreaWeather());
  const CountryState& cs = *session.countries;
  const TMajorCountry* unitedStates = cs.Major(TMajorCountries::mcUnitedStates);
  const TUSEntryOptions* us = session.usEntryOptions.get();
  const bool unrestricted = us != nullptr && us->OptionChosen(TUSEntryOption::useUnrestricted);

  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* u = stack->GetItem(i);
    if (u == nullptr) continue;
    const TUnitType type = u->UnitType();
    // These types cannot open a combat, but the target loop below has no such test, so they are
    // still put to EnemyNavalCombatUnit as targets. A disrupted unit opens one only with
    // Interception set.
    if (type == utConvoy || type == utASWEscort || type == utASWCarrier || u->AboardTransport() ||
        (u->Disrupted() && !u->Interception())) {
      continue;
    }
    if (stormy && u->IsAirUnit()) continue;
    if (attacking && !ActionAllows(u->ControllingMajorPower(), *u)) continue;
    if (u->Side() != starting) continue;
    const TMajorCountry* m = UnitMajorCountry(*u);
    if (m == nullptr) continue;
    // War with anyone is enough. Without it, the United States needs the unrestricted option, and
    // an Axis power needs either that option while it is active or a yes from
    // RefuteCombatPossible.
    const bool mayFight =
        m->AtWarWithAnyOne() || (m == unitedStates && unrestricted) ||
        (m->Side() == TSides::sdAxis && us != nullptr &&
         ((unrestricted && m->Active()) || RefuteCombatPossible(*m)));
    if (!mayFight) continue;
    // The controlling power's action was checked above; the power from UnitMajorCountry must allow
    // the unit as well.
    if (attacking && !ActionAllows(m, *u)) continue;
    for (std::int32_t k = 0; k < stack->Count(); ++k) {
      const TUnit* v = stack->GetItem(k);
      if (v == nullptr || v->AboardTransport() || (stormy && v->IsAirUnit())) continue;
      if (attacking ? v->Side() == game->FPhasingSide : v->Side() == game->FNonPhasingSide) {
        continue;
      }
      if (u->EnemyNavalCombatUnit(*v)) return true;
    }
  }
  return false;
}

// True when a convoy that the filter ties to the United States is here, AxisMP is not at war with
// the United States, and AxisMP is at war with a power that has a trade agreement with it.
bool TSeaArea::RefuteCombatPossible(const TMajorCountry& AxisMP) const {
  if (!HasCurrentSession()) return false;
  Session& session = CurrentSession();
  const TUnitStack* stack = SeaStack();
  if (stack == nullptr || !session.countries) return false;
  const CountryState& cs = *session.countries;
  const TMajorCountry* unitedStates = cs.Major(TMajorCountries::mcUnitedStates);
  if (unitedStates == nullptr) return false;
  // The filter takes only the unit, so the country goes into the session's shared inputs before
  // the loop. It is not put back afterwards.
  UnitFilterInputs(session).FilterCountry = unitedStates->ID;
  bool convoy = false;
  for (std::int32_t i = 0; i < stack->Count() && !convoy; ++i) {
    const TUnit* u = stack->GetItem(i);
    convoy = u != nullptr && ufilter::IsConvoyFromSourceCountry(*u);
  }
  if (!convoy || AxisMP.GetRelations(unitedStates->ID) == TRelations::crWar) return false;
  if (session.tradeAgreements == nullptr) return false;
  for (TMajorCountries mc :
       {TMajorCountries::mcChina, TMajorCountries::mcCommonwealth, TMajorCountries::mcFrance,
        TMajorCountries::mcUnitedStates, TMajorCountries::mcUSSR}) {
    const TMajorCountry* partner = cs.Major(mc);
    if (partner != nullptr && AxisMP.GetRelations(partner->ID) == TRelations::crWar &&
        session.tradeAgreements->FindTA(unitedStates, partner) >= 0) {
      return true;
    }
  }
  return false;
}

// Gives the highest Search_Number among the side's units that have an enemy here or in the moving
// stack, or -1 when no unit qualifies.
std::int32_t TSeaArea::SearchNumber(TSides InterceptingSide, bool CommitSubs) const {
  if (!HasCurrentSession()) return -1;
  const Session& session = CurrentSession();
  const TUnitStack* stack = SeaStack();
  if (stack == nullptr) return -1;
  const TKROVGame* game = session.Game();
  const bool returning = game != nullptr && (game->Phase() == TPhase::pReturnToBaseA ||
                                             game->Phase() == TPhase::pReturnToBaseD);
  const TMovingStack* moving = CurrentMoving(session);
  std::int32_t best = -1;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* u = stack->GetItem(i);
    if (u == nullptr) continue;
    // In the return to base phases, a unit that is not staying at sea counts only as part of the
    // current moving stack. With no moving stack this test drops nobody.
    if (returning && !u->StayingAtSea() && moving != nullptr && !moving->UnitInStack(u)) continue;
    if (u->Side() != InterceptingSide || u->Aborting()) continue;
    if (u->UnitType() == utSubmarine && !CommitSubs) continue;
    if (!CarrierStays(*u) || !EnemyHereOrMoving(*stack, session, *u)) continue;
    best = std::max<std::int32_t>(best, u->Search_Number());
  }
  return best;
}

std::int16_t TSeaArea::SearchNumberSection(TSides SSide, TSectionRange SSection,
                                           bool CommitSubs) const {
  if (!HasCurrentSession()) return -1;
  const Session& session = CurrentSession();
  const TUnitStack* stack = SeaStack();
  if (stack == nullptr) return -1;
  const TMovingStack* moving = CurrentMoving(session);
  std::int16_t best = -1;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* u = stack->GetItem(i);
    if (u == nullptr) continue;
    // Unlike SearchNumber, this goes by the unit's own ReturningToBase state and not by the game
    // phase.
    if (u->ReturningToBase() && moving != nullptr && !moving->UnitInStack(u)) continue;
    if (u->Side() != SSide || u->Section() != SSection) continue;
    if (u->UnitType() == utSubmarine && !CommitSubs) continue;
    if (u->Aborting() || !CarrierStays(*u) || !EnemyHereOrMoving(*stack, session, *u)) continue;
    best = std::max(best, u->Search_Number());
  }
  return best;
}

std::int16_t TSeaArea::SASearchRollModifier(TSides SSide, const TUnitStack* MovStck,
                                            bool ConvoysAffectMod) const {
  if (!HasCurrentSession()) return 0;
  const Session& session = CurrentSession();
  const TUnitStack* stack = SeaStack();
  const TWeatherTypes weather = SeaAreaWeather();
  std::int32_t modifier = 0;
  if (ConvoysAffectMod && stack != nullptr &&
      (weather == TWeatherTypes::wFine || weather == TWeatherTypes::wRain ||
       weather == TWeatherTypes::wSnow)) {
    // The convoy points add up as a 16-bit count.
    std::uint16_t points = 0;
    // The convoys counted are those in the sea area; the moving stack, when given, only decides
    // whether they face an enemy.
    const TUnitStack& against = MovStck != nullptr ? *MovStck : *stack;
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      const auto* convoy = dynamic_cast<const TNavalUnit*>(stack->GetItem(i));
      if (convoy == nullptr || convoy->UnitType() != utConvoy || convoy->Side() == SSide ||
          convoy->AbortedThisCombat() || convoy->ReturningToBase() ||
          !against.EnemyNavalCombatUnitStack(*convoy)) {
        continue;
      }
      points = static_cast<std::uint16_t>(points + convoy->Convoy());
    }
    // Every ten points or part of ten lower the roll by 1: 0 points give 0, 1 to 10 give 1, and 23
    // give (23 + 9) / 10 = 3.
    modifier -= (points + 9) / 10;
  }
  if (NavalInterceptionDigression(session) && OptionOn(session, TOptionalRule::Seawrack) &&
      MovStck != nullptr && MovStck->Count() > 0) {
    bool raiders = true;
    for (std::int32_t i = 0; i < MovStck->Count() && raiders; ++i) {
      const TUnit* u = MovStck->GetItem(i);
      raiders = u != nullptr && u->UnitType() == utAuxiliaryCruiser;
    }
    // One unit of another type in the moving stack is enough to lose this 2.
    if (raiders) modifier += 2;
  }
  // Adds to the parts above: 23 convoy points in rain, without the raiders' 2, give -3 + 1 = -2.
  if (weather != TWeatherTypes::wFine) modifier += 1;
  return static_cast<std::int16_t>(modifier);
}

// One unit of the side that is neither neutral towards an opposing unit's country nor surprised by
// that unit settles the answer as false. A side with no units here, or only units aboard
// transports, therefore counts as surprised.
bool TSeaArea::SideSurprised(TSides SurprisedSide) const {
  const TUnitStack* stack = SeaStack();
  if (stack == nullptr) return true;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* u = stack->GetItem(i);
    if (u == nullptr || u->Side() != SurprisedSide || u->AboardTransport()) continue;
    for (std::int32_t k = 0; k < stack->Count(); ++k) {
      const TUnit* v = stack->GetItem(k);
      if (v == nullptr || v->Side() == SurprisedSide) continue;
      if (!u->Unit_Neutral_Country(v->Country()) && !u->Surprised_By(*v)) return false;
    }
  }
  return true;
}

}  // namespace veltrana
