// Whether a moving stack may join the units of a hex: cooperation, then the
// land, railway-gun, flying-boat, air, naval, oil-point and build-point
// limits, in that order; the first limit exceeded is the answer.
//
// The check runs for every hex of the map in the set-up and relocation
// searches, so it walks the hex's units once, counting what the limits need,
// and makes nothing: the units of one side are picked by a test, not copied.

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/options.h"
#include "game/session.h"
#include "units/move_results.h"
#include "units/moving_stack.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_game_moment.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TMoveResult;

// Used to pass over units in the cooperation tests; a grounded air unit is still tested like a
// land unit.
bool FlyingAir(const TUnit& U) {
  return IsAirType(U.UnitType()) && U.Flying();
}

bool FlyingBoat(const TUnit& U) {
  const auto* air = dynamic_cast<const TAirUnit*>(&U);
  return air != nullptr && air->FlyingBoat();
}

// What the limits count of the hex's units (of one side, or all).
struct THexCount {
  // The land and invading counts never share a unit: CanStack picks one or the other by
  // CheckInvading.
  std::int32_t Land = 0;      // not aboard a transport, not invading
  std::int32_t Invading = 0;  // invading land units
  std::int32_t Divisions = 0;
  std::int32_t GroundedFlyingBoats = 0;
  std::int32_t GroundedAir = 0;  // not flying, not aboard, no flying boat
  bool Carrier = false;
  std::int32_t Ships = 0;  // not aboard a transport, no convoy
  std::int32_t Convoy = 0;
  std::int32_t OilPoints = 0;
  std::int32_t BuildPoints = 0;
};

// Side sdNone counts the units of both sides. The caller passes SavingResources from the option of
// that name; without it the hex's oil and build points stay 0.
THexCount CountHex(const TMapStack& Hex, TSides Side, bool SavingResources) {
  THexCount n;
  for (std::int32_t i = 0; i < Hex.Count(); ++i) {
    const TUnit* u = Hex.GetItem(i);
    if (u == nullptr || (Side != TSides::sdNone && u->Side() != Side)) continue;
    const TUnitType t = u->UnitType();
    const bool aboard = u->AboardTransport();
    if (IsLandType(t)) {
      if (u->Invading()) ++n.Invading;
      if (!aboard && !u->Invading()) ++n.Land;
      const auto* land = dynamic_cast<const TLandUnit*>(u);
      // Tested apart from Land and Invading, so an invading division is counted here too.
      if (!aboard && land != nullptr && land->IsDivision()) ++n.Divisions;
    } else if (IsAirType(t)) {
      const bool flying = u->Flying();
      if (FlyingBoat(*u)) {
        if (!flying) ++n.GroundedFlyingBoats;
      } else if (!flying && !aboard) {
        ++n.GroundedAir;
      }
    } else if (IsNavalType(t)) {
      if (IsCarrierType(t)) n.Carrier = true;
      if (t == TUnitType::utConvoy) {
        // Adds the unit's convoy points, not one per unit, since CanStack turns points into places
        // two at a time.
        if (const auto* convoy = dynamic_cast<const TNavalUnit*>(u)) n.Convoy += convoy->Convoy();
      } else if (!aboard) {
        ++n.Ships;
      }
    } else if (SavingResources) {
      if (dynamic_cast<const TOilPoints*>(u) != nullptr) n.OilPoints += u->Points();
      if (dynamic_cast<const TBuildPoints*>(u) != nullptr) n.BuildPoints += u->Points();
    }
  }
  return n;
}

// Unlike CountHex this takes flying boats of either side, in flight or not, for the terrain test
// in CanStack.
std::int32_t AnyFlyingBoats(const TMapStack& Hex) {
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < Hex.Count(); ++i) {
    const TUnit* u = Hex.GetItem(i);
    if (u != nullptr && FlyingBoat(*u)) ++n;
  }
  return n;
}

bool Counted(const TUnit& U, TSides Side) {
  return Side == TSides::sdNone || U.Side() == Side;
}

}  // namespace

// Compares each pair of the same side. Only x is passed over when flying; a flying unit still
// comes up as u, so a grounded unit that fails to cooperate with it makes the answer false. An
// empty stack cooperates.
bool TMovingStack::CooperatesWithItself() const {
  for (std::int32_t j = 0; j < Count(); ++j) {
    const TUnit* x = GetItem(j);
    if (x == nullptr || FlyingAir(*x)) continue;
    for (std::int32_t i = 0; i < Count(); ++i) {
      const TUnit* u = GetItem(i);
      if (u != nullptr && x->Side() == u->Side() && FailsToCooperate(*x, *u)) return false;
    }
  }
  return true;
}

// Every non-flying unit of the stack cooperates with the units of the hex
// (of its own side).
bool TMovingStack::CooperatesInHex(const TMapStack& MStack, TSides Side) const {
  for (std::int32_t j = 0; j < Count(); ++j) {
    const TUnit* x = GetItem(j);
    if (x == nullptr || FlyingAir(*x)) continue;
    for (std::int32_t i = 0; i < MStack.Count(); ++i) {
      const TUnit* u = MStack.GetItem(i);
      // Units of the other side never refuse the stack here, even when Side is sdNone and they are
      // counted.
      if (u != nullptr && Counted(*u, Side) && x->Side() == u->Side() &&
          FailsToCooperate(*x, *u)) {
        return false;
      }
    }
  }
  return true;
}

// Gathers the answers that depend on the stack alone, so that a search over many hexes can take
// them once and hand them to the longer CanStack. They must be taken again when the stack's units
// change.
TMovingStack::TOwnStacking TMovingStack::OwnStacking() const {
  TOwnStacking own;
  own.Cooperates = CooperatesWithItself();
  own.RailwayGun = HasUnit([](const TUnit& u) { return u.UnitType() == TUnitType::utRailwayGun; });
  own.CarrierPlane = HasUnit([](const TUnit& u) { return u.UnitType() == TUnitType::utCarrierAir; });
  own.AirStackingBonus = AirUnitStackingBonus();
  return own;
}

// Soviet units may enter Eastern Poland before they occupy it, whoever
// holds it, while Poland stands and is not their ally.
bool TMovingStack::SovietEntryIntoEasternPoland(const TMapStack& MStack) const {
  // The first unit speaks for the whole stack; an empty stack gets no exception.
  const TUnit* first = Count() > 0 ? GetItem(0) : nullptr;
  if (first == nullptr) return false;
  const Session& session = CurrentSession();
  const CountryState& cs = *session.countries;
  const TGovernedArea* home = first->CountryObject();
  if (!cs.Is(home, TMajorCountries::mcUSSR) && !cs.Is(home, TNamedCountry::ncSiberia)) {
    return false;
  }
  if (!cs.Is(session.map->GetHexCountry(MStack.Column, MStack.Row), TNamedCountry::ncEasternPoland) ||
      cs.EasternPolandTaken) {
    return false;
  }
  const TGovernedArea* poland = cs.Named(TNamedCountry::ncPoland);
  if (poland == nullptr || poland->Conquered()) return false;
  const TMajorCountry* ussr = cs.Major(TMajorCountries::mcUSSR);
  return ussr == nullptr || ussr->GetRelations(poland->ID) != TRelations::crAligned;
}

// For a single hex: takes the stack's own answers afresh and passes them on.
TMoveResult TMovingStack::CanStack(const TMapStack& MStack, bool CheckInvading,
                                   const TUnit* IgnoreUnit, bool IgnoreAirStackingBonus,
                                   bool IgnoreSelfAirStackingBonus, TSides CheckingSide) const {
  return CanStack(OwnStacking(), MStack, CheckInvading, IgnoreUnit, IgnoreAirStackingBonus,
                  IgnoreSelfAirStackingBonus, CheckingSide);
}

TMoveResult TMovingStack::CanStack(const TOwnStacking& Own, const TMapStack& MStack,
                                   bool CheckInvading, const TUnit* IgnoreUnit,
                                   bool IgnoreAirStackingBonus, bool IgnoreSelfAirStackingBonus,
                                   TSides CheckingSide) const {
  const Session& session = CurrentSession();
  const TMap& map = *session.map;
  const std::int32_t c = MStack.Column;
  const std::int32_t r = MStack.Row;
  // A stack with no hex (column -1) or at sea meets none of the limits below.
  if (c == -1 || map.SeaHex(c, r)) return mvOK;
  if (map.GetTerrain(c, r) == TTerrainTypes::teQattaraDepression) return mvQattara;

  // The Polish exception excuses both failures, within the stack and with the hex's units.
  if ((!Own.Cooperates || !CooperatesInHex(MStack, CheckingSide)) &&
      !SovietEntryIntoEasternPoland(MStack)) {
    return mvStackingNoCoop;
  }
  if (Own.RailwayGun && !map.AnyHexsideTerrain(c, r, THexsideTerrainTypes::hsRail)) {
    return mvStackingRailwayGun;
  }

  const THexCount hex =
      CountHex(MStack, CheckingSide, OptionOn(session, TOptionalRule::SavingResources));
  // With FScratch set the hex is tested even when the stack brings no land unit, so a hex already
  // over the limit fails.
  if (TotalLandUnits > 0 || FScratch) {
    const std::int32_t units = (CheckInvading ? hex.Invading : hex.Land) + TotalLandUnits;
    const bool divisions = hex.Divisions + TotalDivisions > 0;
    // Three units need a division among them, four never fit: two in the hex and one arriving pass
    // if any of the three is a division, and a fourth is refused regardless.
    if (units > 3 || (units == 3 && !divisions)) return mvStackingLand;
    if (TotalLandUnits > 0 && map.GetWeatherTerrain(c, r) == TTerrainTypes::teLake) {
      return mvStackingLand;
    }
  }
  // An invasion is held to cooperation, the railway gun and the land limit only.
  if (CheckInvading) return mvOK;

  std::int32_t limit = map.AirStackingLimits(c, r, IgnoreAirStackingBonus);
  if (!IgnoreSelfAirStackingBonus) limit += Own.AirStackingBonus;
  // The ignored unit, if its type lies in this range, lowers the air limit by one. The range
  // follows the order of TUnitType.
  if (IgnoreUnit != nullptr && InRange(IgnoreUnit->UnitType(), TUnitType::utEngineer,
                                       TUnitType::utPartisanHQ)) {
    --limit;
  }
  if (hex.GroundedFlyingBoats + TotalFlyingBoats > 1) return mvStackingFlyingBoat;
  // A flying boat already in the hex also brings this test on, whatever its side. Weather terrain
  // is asked, so the answer can change with the weather.
  if (AnyFlyingBoats(MStack) + TotalFlyingBoats > 0 && !map.WeatherCoastalHex(c, r) &&
      map.GetWeatherTerrain(c, r) != TTerrainTypes::teLake) {
    return mvStackingFlyingBoat;
  }
  // Without FScratch, a stack whose air units are all flying boats, or that has none, passes even
  // in an overfull hex. Otherwise flying boats are left out: limit 2, three arriving with one
  // flying boat among them and one grounded make 3 and fail.
  const bool airLegal =
      (!FScratch && TotalFlyingBoats >= TotalAirUnits) ||
      limit >= TotalAirUnits + hex.GroundedAir - TotalFlyingBoats;
  if (!airLegal) {
    if (CheckingStackingBeforeCarrierLoad || !hex.Carrier || !Own.CarrierPlane) {
      return mvStackingAir;
    }
    // Carrier planes that can land on a carrier of the hex take no room.
    const TPhase phase = PhaseNow(session);
    const TAirSubPhase sub = AirSubPhaseNow(session);
    std::int32_t loading = 0;
    for (std::int32_t j = 0; j < Count(); ++j) {
      const TUnit* u = GetItem(j);
      if (u == nullptr) continue;
      for (std::int32_t i = 0; i < MStack.Count(); ++i) {
        const TUnit* carrier = MStack.GetItem(i);
        if (carrier != nullptr && Counted(*carrier, CheckingSide) &&
            IsCarrierType(carrier->UnitType()) && u->CanLoadOnto(phase, sub, carrier)) {
          ++loading;
          // A plane counts once, however many carriers could take it.
          break;
        }
      }
    }
    // With limit 1, two arriving planes and one grounded make 3; if both can land on a carrier, 1
    // is left and they pass.
    if (TotalAirUnits + hex.GroundedAir - loading > limit) return mvStackingAir;
  }

  if (TotalNavalUnits > 0 || FScratch) {
    // TotalNavalUnits is taken to hold the stack's convoy points already, two to a unit rounded
    // up. That share comes out and the points are pooled with the hex's before rounding, so odd
    // points pair up: one point in the hex and one arriving take one place, not two.
    const std::int32_t ships = hex.Ships + TotalNavalUnits - (TotalConvoy + 1) / 2;
    const std::int32_t convoys = (hex.Convoy + TotalConvoy + 1) / 2;
    if (ships + convoys > map.NavalStackingLimits(c, r)) return mvStackingNaval;
  }

  // The same allowance applies to oil and build points separately; they are not added together.
  const std::int32_t allowed = map.PossiblePointsInHex(c, r);
  if (hex.OilPoints + TotalOilPoints > allowed) return mvStackingOil;
  if (hex.BuildPoints + TotalBuildPoints > allowed) return mvStackingBuildPoints;
  return mvOK;
}

}  // namespace veltrana
