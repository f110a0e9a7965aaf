// The counts, tests and sums that rules and displays ask of a stack.

#include <algorithm>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_filters_selection.h"
#include "units/unit_filters_state.h"
#include "units/unit_filters_types.h"
#include "units/unit_stack.h"
#include "units/unit_stack_phase.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

// These three go by the unit's type value, whereas other queries here test the C++ class with
// dynamic_cast. Check which of the two a query uses before reusing its condition.
bool LandType(const TUnit& u) {
  return IsLandType(u.UnitType());
}
bool AirType(const TUnit& u) {
  return IsAirType(u.UnitType());
}
bool NavalType(const TUnit& u) {
  return IsNavalType(u.UnitType());
}
bool FlyingUnit(const TUnit& u) {
  return AirType(u) && u.Flying();
}
// Supply units are land units but don't count as combat units, nor do units that are carried or
// still invading.
bool LandCombatUnit(const TUnit& u) {
  return LandType(u) && !u.AboardTransport() && !u.Invading() &&
         u.UnitType() != TUnitType::utSupply;
}
bool IsType(const TUnit& u, TUnitType t) {
  return u.UnitType() == t;
}
// The transport is asked for only when the unit is aboard one, and a missing transport means
// false. A carrier aircraft on any other kind of ship doesn't qualify.
bool AboardCarrier(const TUnit& u) {
  const TUnit* carrier = u.AboardTransport() ? u.TransportedByWhom() : nullptr;
  return IsType(u, TUnitType::utCarrierAir) && carrier != nullptr &&
         IsCarrierType(carrier->UnitType());
}

bool ControlledBy(const TUnit& u, TMajorCountries mc) {
  const TMajorCountry* major = u.ControllingMajorPower();
  return major != nullptr && major->Value == mc;
}

// The smallest (or largest) of a value over the units that pass; Empty when
// none does.
template <class Test, class Value>
std::uint8_t Smallest(const TUnitStack& S, Test test, Value value, std::uint8_t Empty) {
  // Starts at the top of the byte range, so the first passing unit always sets or equals it. The
  // separate flag tells a real 255 from no passing unit: values 5 and 3 give 3, none gives Empty.
  int smallest = 255;
  bool any = false;
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* u = S.GetItem(i);
    if (u == nullptr || !test(*u)) continue;
    any = true;
    smallest = std::min<int>(smallest, value(*u));
  }
  return any ? static_cast<std::uint8_t>(smallest) : Empty;
}

template <class Test, class Value>
std::uint8_t Largest(const TUnitStack& S, Test test, Value value) {
  // Needs no flag, because zero is both the starting value and the answer when nothing passes.
  int largest = 0;
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* u = S.GetItem(i);
    if (u != nullptr && test(*u)) largest = std::max<int>(largest, value(*u));
  }
  return static_cast<std::uint8_t>(largest);
}

// A unit can have a naval type without being a TNavalUnit object; it then answers with the general
// CurrMove.
std::uint8_t NavalCurrMove(const TUnit& u) {
  const auto* ship = dynamic_cast<const TNavalUnit*>(&u);
  return ship != nullptr ? ship->CurrMove() : u.CurrMove();
}

std::uint8_t AClassOf(const TUnit& u) {
  const auto* plane = dynamic_cast<const TAirUnit*>(&u);
  return plane != nullptr ? plane->AClass() : 0;
}

// Both the class and the convoy type are required, so other ships add zero to the sums.
std::uint8_t ConvoyPoints(const TUnit& u) {
  const auto* ship = dynamic_cast<const TNavalUnit*>(&u);
  return ship != nullptr && IsType(u, TUnitType::utConvoy) ? ship->Convoy() : 0;
}

// Compares addresses, so a different stack holding the same units is not the moving stack.
bool InTheMovingStack(const TUnitStack& S) {
  const TUnitStacks* stacks = CurrentSession().unitStacks.get();
  return stacks != nullptr && stacks->MovingStack && &S == stacks->MovingStack.get();
}

}  // namespace

// --- Counts ----------------------------------------------------------------------

std::int32_t TUnitStack::AirUnitsInStack(bool OnGroundOnly) const {
  const bool moving = InTheMovingStack(*this);
  return UnitCount([&](const TUnit& u) {
    if (!AirType(u)) return false;
    // In the moving stack carried aircraft count, except carrier aircraft aboard a carrier. In any
    // other stack whatever is aboard a transport is left out.
    if (moving ? AboardCarrier(u) : u.AboardTransport()) return false;
    return !OnGroundOnly || !u.Flying();
  });
}

std::int32_t TUnitStack::AirUnitStackingBonus() const {
  return UnitCount(ufilter::IsEngineerOrHQ);
}

std::int32_t TUnitStack::Bombers() const {
  return UnitCount(ufilter::IsBomberAir);
}

std::int32_t TUnitStack::CarrierAirUnits() const {
  return UnitCount(ufilter::IsCarrierAir);
}

// Carried divisions count only in the moving stack, where the cargo travels along with the rest.
std::int32_t TUnitStack::Divisions() const {
  const bool moving = InTheMovingStack(*this);
  return UnitCount([&](const TUnit& u) {
    const auto* land = dynamic_cast<const TLandUnit*>(&u);
    return land != nullptr && LandType(u) && land->IsDivision() && (moving || !u.AboardTransport());
  });
}

std::int32_t TUnitStack::Factories() const {
  return UnitCount(ufilter::IsFactory);
}

std::int32_t TUnitStack::InvadingLandUnits() const {
  return UnitCount(ufilter::IsInvading);
}

// The moving stack counts every land unit, carried or invading ones included. Elsewhere both
// groups are left out.
std::int32_t TUnitStack::LandUnitsInStack() const {
  if (InTheMovingStack(*this)) return UnitCount(LandType);
  return UnitCount(
      [](const TUnit& u) { return LandType(u) && !u.AboardTransport() && !u.Invading(); });
}

std::int32_t TUnitStack::LandCombatUnits() const {
  return UnitCount(LandCombatUnit);
}

std::int32_t TUnitStack::LandCombatUnitsSide(TSides Side) const {
  return UnitCount([Side](const TUnit& u) { return LandCombatUnit(u) && u.Side() == Side; });
}

std::int32_t TUnitStack::MilitiaUnitsInStack() const {
  return UnitCount(ufilter::IsMilitia);
}

std::int32_t TUnitStack::SelectableCount() const {
  return UnitCount(ufilter::IsSelectable);
}

std::int32_t TUnitStack::SnowCount() const {
  return UnitCount([](const TUnit& u) {
    const auto* land = dynamic_cast<const TLandUnit*>(&u);
    return land != nullptr && land->SnowUnit();
  });
}

std::int32_t TUnitStack::NavalUnits() const {
  const std::int32_t ships = UnitCount([](const TUnit& u) {
    return NavalType(u) && !u.AboardTransport() && !IsType(u, TUnitType::utConvoy);
  });
  // Convoy points are added up first and then halved, rounding up, so 3 points count as 2 units.
  // Rounding each convoy separately would differ: two convoys of 1 point count as 1 together, not
  // 2.
  return ships + (Convoy() + 1) / 2;
}

// --- Tests ----------------------------------------------------------------------

bool TUnitStack::HasAirUnit() const {
  return HasUnit(AirType);
}
bool TUnitStack::HasFlyingUnit() const {
  return HasUnit(FlyingUnit);
}
// Unlike LandUnitsInStack, this makes no exception for the moving stack. Its carried land units
// are counted there but not seen here.
bool TUnitStack::HasLandUnit() const {
  return HasUnit(
      [](const TUnit& u) { return LandType(u) && !u.AboardTransport() && !u.Invading(); });
}
bool TUnitStack::HasLandCombatUnit() const {
  return HasUnit(LandCombatUnit);
}
bool TUnitStack::HasLandCombatUnitSide(TSides Side) const {
  return HasUnit([Side](const TUnit& u) { return LandCombatUnit(u) && u.Side() == Side; });
}
// Goes by the controlling power and excludes France alone; units controlled by Vichy France still
// qualify.
bool TUnitStack::HasLandCombatUnitSideNotFrance(TSides Side) const {
  return HasUnit([Side](const TUnit& u) {
    return LandCombatUnit(u) && u.Side() == Side && !ControlledBy(u, TMajorCountries::mcFrance);
  });
}
bool TUnitStack::HasNavalUnit() const {
  return HasUnit([](const TUnit& u) { return NavalType(u) && !u.AboardTransport(); });
}
bool TUnitStack::HasSpecialUnitSide(TSides Side) const {
  return HasUnit([Side](const TUnit& u) {
    return dynamic_cast<const TSpecialUnit*>(&u) != nullptr && u.Side() == Side;
  });
}
bool TUnitStack::HasUnitSide(TSides Side) const {
  return HasUnit([Side](const TUnit& u) { return u.Side() == Side; });
}
// Two separate searches, because the aircraft and the ship are different units. The ship must not
// itself be cargo.
bool TUnitStack::HasAirAndNaval() const {
  return HasUnit(ufilter::IsAirNotCarried) &&
         HasUnit([](const TUnit& u) { return NavalType(u) && !u.AboardTransport(); });
}
bool TUnitStack::HasSurfaceAndConvoy() const {
  return HasUnit(ufilter::IsShipTypeNotConvoy) &&
         HasUnit([](const TUnit& u) { return IsType(u, TUnitType::utConvoy); });
}
bool TUnitStack::HasSurfaceAndSubs() const {
  return HasUnit(ufilter::IsSurfaceNavalType) &&
         HasUnit([](const TUnit& u) { return IsType(u, TUnitType::utSubmarine); });
}
bool TUnitStack::SubGroup() const {
  return HasAllUnit(ufilter::IsSubmarine);
}
// Compares the powers behind the two countries, so ships of two minors under the same power are
// not foreign to each other. If neither country has a controlling power, both sides are null and
// the ship is not foreign. Carried ships are tested too.
bool TUnitStack::ForeignNavalUnits(TCountryID Country) const {
  if (!HasCountries()) return false;
  const TGovernedArea* area = Countries().AllCountries.GetItem(Country);
  const TMajorCountry* theirs = area != nullptr ? area->ControllingMajorPower() : nullptr;
  return HasUnit([theirs](const TUnit& u) {
    const TGovernedArea* own = u.CountryObject();
    return NavalType(u) && (own != nullptr ? own->ControllingMajorPower() : nullptr) != theirs;
  });
}
bool TUnitStack::AnySelectableInStack() const {
  return HasUnit(ufilter::IsSelectable);
}
TUnit* TUnitStack::BuildPointsUnit() const {
  return FindUnit(ufilter::IsBuildPoints);
}
TUnit* TUnitStack::OilPointsUnit() const {
  return FindUnit(ufilter::IsOilPoints);
}

// --- Aggregates --------------------------------------------------------------------

std::uint8_t TUnitStack::AirNormalRange() const {
  const TAirSubPhase sp = GameAirSubPhase();
  return Smallest(
      *this, [](const TUnit& u) { return !u.AboardTransport(); },
      [sp](const TUnit& u) { return u.AirNormalRange(sp); }, 0);
}

std::uint8_t TUnitStack::AirRangeOfStack() const {
  const TAirSubPhase sp = GameAirSubPhase();
  return Smallest(
      *this, [](const TUnit& u) { return (AirType(u) || NavalType(u)) && !u.AboardTransport(); },
      [sp](const TUnit& u) { return u.AirRange(sp, false); }, 0);
}

// The slowest unit able to move by land sets the pace: 4 and 3 left give 3. Units that can't move
// by land are ignored rather than counted as zero.
std::uint8_t TUnitStack::CurrLandMovement() const {
  return Smallest(
      *this, [](const TUnit& u) { return u.CanLandMove(); },
      [](const TUnit& u) { return u.CurrMove(); }, 0);
}

// Follows the same rule as CurrLandMovement but reads Move in place of CurrMove.
std::uint8_t TUnitStack::LandMovement() const {
  return Smallest(
      *this, [](const TUnit& u) { return u.CanLandMove(); },
      [](const TUnit& u) { return u.Move(); }, 0);
}

// Takes the largest value because the ship that has used most limits the group: 1, 3 and 2 used
// give 3.
std::uint8_t TUnitStack::MPUsedSoFar() const {
  return Largest(*this, NavalType, [](const TUnit& u) { return u.MPUsed(); });
}

std::uint8_t TUnitStack::RangeUsedSoFar() const {
  return Largest(*this, NavalType, [](const TUnit& u) { return u.RangeUsed(); });
}

std::uint8_t TUnitStack::NavalMovement() const {
  return Smallest(*this, NavalType, NavalCurrMove, 0);
}

std::uint8_t TUnitStack::NavalSeaAreaMovement() const {
  const bool setup = GamePhase() == TPhase::pSetup;
  return Smallest(
      *this, NavalType,
      [setup](const TUnit& u) {
        const int move = NavalCurrMove(u);
        const TUnitType t = u.UnitType();
        const bool exempt =
            t == TUnitType::utASWEscort || t == TUnitType::utASWCarrier || t == TUnitType::utConvoy;
        // During set-up ships other than the exempt types lose one point, never going below zero.
        // The deduction is made per ship before the minimum is taken: a ship with 5 and a convoy
        // with 3 give 4 and 3, hence 3, while deducting from the minimum would give 2.
        return setup && !exempt ? std::max(move - 1, 0) : move;
      },
      0);
}

std::uint8_t TUnitStack::NavalSeaAreaRange() const {
  return Smallest(
      *this, NavalType,
      [](const TUnit& u) {
        const auto* ship = dynamic_cast<const TNavalUnit*>(&u);
        // A unit of naval type that is not a TNavalUnit counts as range zero and so holds the
        // whole stack at zero.
        return ship != nullptr ? ship->CurrRange() : 0;
      },
      0);
}

// One escort, ASW carrier or convoy restricts the whole stack to section 0. Otherwise the slowest
// ship decides, capped at 4: a movement of 6 gives 4 and a movement of 3 gives 3. A stack without
// ships also gets 0.
TSectionRange TUnitStack::MaxSection() const {
  if (HasUnit([](const TUnit& u) {
        const TUnitType t = u.UnitType();
        return t == TUnitType::utASWEscort || t == TUnitType::utASWCarrier ||
               t == TUnitType::utConvoy;
      })) {
    return 0;
  }
  return std::min<TSectionRange>(NavalMovement(), 4);
}

std::uint8_t TUnitStack::LargestAirClass() const {
  return Largest(
      *this, [](const TUnit& u) { return IsType(u, TUnitType::utCarrierAir); }, AClassOf);
}

// Zero stands for no carrier aircraft found yet and is also the answer when there are none.
// Classes 4 and 2 give 2.
std::uint8_t TUnitStack::SmallestAirClass() const {
  std::uint8_t smallest = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u == nullptr || !IsType(*u, TUnitType::utCarrierAir)) continue;
    const std::uint8_t c = AClassOf(*u);
    if (smallest == 0 || c < smallest) smallest = c;
  }
  return smallest;
}

// Adds the points of carried and uncarried convoys alike. NavalUnits relies on this sum for its
// rounding.
std::int32_t TUnitStack::Convoy() const {
  std::int32_t points = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (const TUnit* u = GetItem(i)) points += ConvoyPoints(*u);
  }
  return points;
}

std::int32_t TUnitStack::ConvoyMajorCountry(TMajorCountries M) const {
  std::int32_t points = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u != nullptr && ControlledBy(*u, M)) points += ConvoyPoints(*u);
  }
  return points;
}

std::int32_t TUnitStack::BuildPoints() const {
  if (!OptionOn(TOptionalRule::SavingResources) || Count() == 0) return 0;
  std::int32_t points = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    // The cast of a null pointer gives null, so empty entries are skipped here without a test of
    // their own.
    if (dynamic_cast<const TBuildPoints*>(u) != nullptr) points += u->Points();
  }
  return points;
}

std::int32_t TUnitStack::OilPoints(bool ForMajorPower) const {
  if (!OptionOn(TOptionalRule::SavingResources)) return 0;
  const TKROVGame* game = CurrentSession().Game();
  const TMajorCountry* local = game != nullptr ? game->FLocalMajorPower : nullptr;
  std::int32_t points = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (dynamic_cast<const TOilPoints*>(u) == nullptr) continue;
    // Powers are compared by address. Without a game the local power is null, and then only units
    // with no controlling power pass.
    if (ForMajorPower && u->ControllingMajorPower() != local) continue;
    points += u->Points();
  }
  return points;
}

// Summed as a double so that a fractional contribution from a unit would not be cut off.
double TUnitStack::UnitSetupCount() const {
  double count = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (const TUnit* u = GetItem(i)) count += u->SetupCount();
  }
  return count;
}

// --- Other queries -----------------------------------------------------------------------

bool TUnitStack::AnySelectableCurrentMP(bool ExcludeSentryUnits) const {
  const TKROVGame* game = CurrentSession().Game();
  if (game == nullptr) return false;
  const TMajorCountry* local = game->FLocalMajorPower;
  return HasUnit([&](const TUnit& u) {
    if (!u.Selectable() || (ExcludeSentryUnits && u.Sentry())) return false;
    const TMajorCountry* major = u.ControllingMajorPower();
    // Must come before the comparison with the local power; otherwise a unit without a power would
    // match when there is no local power either.
    if (major == nullptr) return false;
    if (major == local) return true;
    // The local player may also select Vichy units while controlling Vichy France. The null test
    // keeps a missing local power from matching a missing controller.
    return major->Value == TMajorCountries::mcVichyFrance && local != nullptr &&
           local == game->VichyFranceController;
  });
}

TCountrySet TUnitStack::HomeCountrySet() const {
  TCountrySet set;
  const bool barbarossa = CurrentSession().setup.scenario == TScenarioType::scBarbarossa;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u == nullptr) continue;
    TCountryID id = u->HomeCountry();
    // In this scenario every unit under Italian control is entered as Italy, whatever its home
    // country. MajorPowersInStack can credit the same units to Germany, so the two results need
    // not agree.
    if (barbarossa && ControlledBy(*u, TMajorCountries::mcItaly)) {
      id = Countries().Major(TMajorCountries::mcItaly)->ID;
    }
    if (id != kNoCountryID) set.set(id);
  }
  return set;
}

// Every TLandUnit counts towards the total, carried or not, and units of other classes affect
// neither number.
bool TUnitStack::SnowStack(bool CheckHalfOrMore) const {
  std::int32_t land = 0;
  std::int32_t snow = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const auto* u = dynamic_cast<const TLandUnit*>(GetItem(i));
    if (u == nullptr) continue;
    ++land;
    if (u->SnowUnit()) ++snow;
  }
  // With this option a single snow unit is enough, unless the caller insists on the half.
  if (!CheckHalfOrMore && OptionOn(TOptionalRule::TwoD10LandCRT)) return snow >= 1;
  // Half is rounded up: 3 land units need 2 snow units, and 4 also need 2. Requiring at least one
  // keeps a stack without land units from passing as 0 out of 0.
  return snow >= 1 && snow >= (land + 1) / 2;
}

}  // namespace veltrana
