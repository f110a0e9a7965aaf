// What a stack answers about enemies, cooperation and surprise, and the
// queries that walk its units through the rules of the unit relations,
// eligibility, movement costs and air distance.

#include <algorithm>
#include <set>
#include <stdexcept>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/map_stack.h"
#include "units/unit_stack.h"
#include "units/unit_stack_phase.h"
#include "world/map.h"

namespace veltrana {

namespace {

// The type is tested first, so a unit that is not of an air type counts as not in flight whatever
// Flying() answers.
bool InFlight(const TUnit& u) {
  return IsAirType(u.UnitType()) && u.Flying();
}

// Leaders, the special counters and the air transports stand apart from the
// cooperation rules.
bool CooperationExempt(const TUnit& u) {
  const TUnitType t = u.UnitType();
  // Both ranges rest on the order of TUnitType, so a type added to or moved within either span
  // changes which units are exempt.
  return t == TUnitType::utLeader || InRange(t, TUnitType::utAirTransport, TUnitType::utFort) ||
         InRange(t, TUnitType::utOffensive, TUnitType::utNone);
}

}  // namespace

// One exempt unit settles the pair as no failure before Cooperates is asked. Otherwise the
// question is put to First about Second, so the order of the arguments decides whose rule is read.
bool FailsToCooperate(const TUnit& First, const TUnit& Second) {
  if (CooperationExempt(First) || CooperationExempt(Second)) return false;
  return !First.Cooperates(Second);
}

// --- Counts and tests through the unit rules ----------------------------------------

std::int32_t TUnitStack::LandCombatUnitsCanShatter() const {
  return UnitCount([](const TUnit& u) {
    return IsLandType(u.UnitType()) && !u.AboardTransport() && !u.Invading() &&
           u.UnitType() != TUnitType::utSupply && u.CanShatter();
  });
}

bool TUnitStack::EnemyUnit(const TUnit& U) const {
  return HasUnit([&U](const TUnit& x) { return U.EnemyUnit(x); });
}

bool TUnitStack::EnemyNavalCombatUnitStack(const TUnit& U) const {
  return HasUnit([&U](const TUnit& x) { return U.EnemyNavalCombatUnit(x); });
}

bool TUnitStack::AnyCanMoveInPhase() const {
  // The air subphase is read once and captured by value, so the whole walk tests its units against
  // the same phase.
  const TAirSubPhase sp = GameAirSubPhase();
  return HasUnit([sp](const TUnit& u) { return u.CanMoveInPhase(sp); });
}

bool TUnitStack::EnemyHex(std::int32_t X, std::int32_t Y) const {
  return HasUnit([X, Y](const TUnit& u) { return u.EnemyHex(X, Y); });
}

// --- Cooperation ----------------------------------------------------------------------------

bool TUnitStack::CooperatesFlying(const TUnitStack& S) const {
  // The filter looks for one same-side pair that fails to cooperate, and the negation turns
  // finding none into a yes. Units of opposing sides therefore never spoil cooperation here.
  return !OtherStackFilter(S, [](const TUnit& u, const TUnit& x) {
    return InFlight(x) && x.Side() == u.Side() && FailsToCooperate(x, u);
  });
}

bool TUnitStack::CooperatesNotFlying(const TUnitStack& S) const {
  return !OtherStackFilter(S, [](const TUnit& u, const TUnit& x) {
    return !InFlight(x) && x.Side() == u.Side() && FailsToCooperate(x, u);
  });
}

bool TUnitStack::Cooperates(const TUnitStack& S) const {
  // A unit is either in flight or not, so the two tests split the same-side pairs between them
  // without overlap, and one failing pair in either makes the answer false.
  return CooperatesFlying(S) && CooperatesNotFlying(S);
}

bool TUnitStack::CooperatesFlyingWithUnit(const TUnit& U) const {
  return NotHasUnit([&U](const TUnit& x) { return InFlight(x) && FailsToCooperate(x, U); });
}

bool TUnitStack::CooperatesNotFlyingWithUnit(const TUnit& U) const {
  return NotHasUnit([&U](const TUnit& x) {
    return x.Side() == U.Side() && !InFlight(x) && FailsToCooperate(x, U);
  });
}

bool TUnitStack::CooperatesWithUnit(const TUnit& U) const {
  return NotHasUnit(
      [&U](const TUnit& x) { return x.Side() == U.Side() && FailsToCooperate(x, U); });
}

bool TUnitStack::CooperatesWithCountry(TCountryID CID, bool IgnoreInvading) const {
  return HasAllUnit([CID, IgnoreInvading](const TUnit& u) {
    // Units in flight pass whatever their country, and invading ones pass only on request. The
    // rest must each cooperate with CID.
    if (InFlight(u) || (IgnoreInvading && u.Invading())) return true;
    return u.CooperatesWithCountry(CID);
  });
}

bool TUnitStack::EnemyLandStack(const TUnitStack& S) const {
  return OtherStackFilter(S, [](const TUnit& u, const TUnit& x) {
    // The comparison relies on TUnitType listing the types meant here before utSupply; supply
    // itself and all that follows it never make the stack an enemy land stack. Bombarding units
    // are left out too.
    return x.UnitType() < TUnitType::utSupply && !InFlight(x) && !x.Bombarding() && u.EnemyUnit(x);
  });
}

bool TUnitStack::OtherSideLandStack(const TUnitStack& S) const {
  return OtherStackFilter(S, [](const TUnit& u, const TUnit& x) {
    // Only the sides are compared, not the relations between the units, so this can differ from
    // EnemyLandStack for the same two stacks.
    return IsLandType(x.UnitType()) && x.Side() != u.Side();
  });
}

// --- Movement through the movement costs ----------------------------------------------------

namespace {

std::uint8_t SmallestCurrMove(const TUnitStack& S, bool Motorized) {
  // The start value doubles as the answer when no unit matches, so callers get 255 for a stack
  // without such units, not 0. With motorised units at 4 and 3 and a leg unit at 2, the motorised
  // answer is 3 and the leg answer 2.
  int smallest = 255;
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* u = S.GetItem(i);
    if (u == nullptr || !u->CanLandMove() || u->MotorizedMovement() != Motorized) continue;
    smallest = std::min<int>(smallest, u->CurrMove());
  }
  return static_cast<std::uint8_t>(smallest);
}

}  // namespace

std::uint8_t TUnitStack::CurrLegMovement() const {
  return SmallestCurrMove(*this, false);
}

std::uint8_t TUnitStack::CurrMotorizedMovement() const {
  return SmallestCurrMove(*this, true);
}

std::uint8_t TUnitStack::MotorizedMovementStack() const {
  int smallest = 255;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u == nullptr || !u->CanLandMove() || !u->MotorizedMovement()) continue;
    // Move() is read here where CurrMotorizedMovement reads CurrMove(); the two answers part
    // whenever those values differ. 255 again means that no unit qualified.
    smallest = std::min<int>(smallest, u->Move());
  }
  return static_cast<std::uint8_t>(smallest);
}

// --- Hexes, surprise, air distance and sentry ----------------------------------------------

bool TUnitStack::EnemyHexAll(std::int32_t X, std::int32_t Y) const {
  const TMap* map = CurrentSession().map.get();
  // A missing map, missing countries, an illegal hex or a hex nobody controls all answer false,
  // before any unit is looked at.
  if (map == nullptr || !HasCountries() || !TMap::LegalHex(X, Y)) return false;
  const TGovernedArea* controller = map->GetHexControl(X, Y);
  if (controller == nullptr) return false;
  // A major power holding the hex is asked about each unit's home country, and a unit without one
  // makes the answer false.
  if (const TMajorCountry* major = controller->AsMajorCountry()) {
    return HasAllUnit([major](const TUnit& u) {
      return u.HomeCountry() != kNoCountryID &&
             major->GetRelations(u.HomeCountry()) == TRelations::crWar;
    });
  }
  // A controller that is not a major power has no relations asked of it. The question is turned
  // round: the major power controlling each unit must be at war with the controller.
  return HasAllUnit([controller](const TUnit& u) {
    const TMajorCountry* major = u.ControllingMajorPower();
    return major != nullptr && major->GetRelations(controller->ID) == TRelations::crWar;
  });
}

// Units of S on StackSide are paired with the units of this stack on another side. Each pair must
// show surprise: two units against three give six pairs, and a single failing one makes the answer
// false. An empty filter lets every unit through.
bool TUnitStack::SurprisedStack(const TUnitStack& S, TSides StackSide,
                                const TUnitFilter& UFilterSelf,
                                const TUnitFilter& UFilterStack) const {
  bool paired = false;
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* s = S.GetItem(i);
    if (s == nullptr || s->Side() != StackSide || (UFilterStack && !UFilterStack(*s))) continue;
    for (std::int32_t k = 0; k < Count(); ++k) {
      const TUnit* x = GetItem(k);
      if (x == nullptr || x->Side() == s->Side() || (UFilterSelf && !UFilterSelf(*x))) continue;
      paired = true;
      if (!s->Surprised_By(*x)) return false;
    }
  }
  // Without a single pair the units can't tell, so the hex's own surprise flag decides, which only
  // a map stack has. Any other kind of stack then answers false.
  if (paired) return true;
  const auto* map = dynamic_cast<const TMapStack*>(&S);
  return map != nullptr && map->UnitsSurpriseHex();
}

// The distance is measured once for each country that has air units in the stack, and the longest
// result is returned. A stack without air units gives 0.
std::int32_t TUnitStack::AirDistanceFromTo(TSmallPoint Hex1, TSmallPoint Hex2,
                                           std::int32_t MaxDistance) const {
  const TMap* map = CurrentSession().map.get();
  std::set<TCountryID> checked;
  std::int32_t longest = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u == nullptr || !IsAirType(u->UnitType())) continue;
    const TCountryID country = u->HomeCountryCommonwealth();
    if (!checked.insert(country).second) continue;
    // The check stands inside the loop so that a stack without air units gets its 0 even when
    // there is no map.
    if (map == nullptr) throw std::logic_error("The air distance needs the map");
    // Clamping comes before narrowing: 70000 becomes 65535, where the cast alone would wrap it to
    // 4464, and a negative limit becomes 0.
    const std::uint16_t limit = static_cast<std::uint16_t>(std::clamp(MaxDistance, 0, 65535));
    longest = std::max<std::int32_t>(longest, map->AirDistance(Hex1, Hex2, limit, country));
  }
  return longest;
}

std::int32_t TUnitStack::AirDistanceFromTo(const TUnitLocationFull& Loc1, TSmallPoint Hex2,
                                           std::int32_t MaxDistance) const {
  return AirDistanceFromTo(
      TSmallPoint{static_cast<std::int16_t>(Loc1.Column), static_cast<std::int16_t>(Loc1.Row)},
      Hex2, MaxDistance);
}

void TUnitStack::ApplySentryMode(TSentryMode SM) {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (TUnit* u = GetItem(i)) u->ApplySentryMode(SM);
  }
}

}  // namespace veltrana
