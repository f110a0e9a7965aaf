// Tracing supply through sea areas and across straits past enemy ships.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/options.h"
#include "game/session.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Both ends count as inside, so the result rests on the order in which TUnitType declares its
// values: moving an enumerator changes what the callers below match.
bool InTypes(TUnitType T, TUnitType First, TUnitType Last) {
  return T >= First && T <= Last;
}

// An aircraft that lies in the sea area's stack without flying, or flies without being at sea,
// does not count.
bool AircraftAtSea(const TUnit& U) {
  return InTypes(U.UnitType(), TUnitType::utFighter, TUnitType::utAirTransport) && U.Flying() &&
         U.AtSea;
}

// A warship, or an aircraft flying at sea.
bool WarshipOrAircraftAtSea(const TUnit& U) {
  return InTypes(U.UnitType(), TUnitType::utCarrier, TUnitType::utASWCarrier) || AircraftAtSea(U);
}

bool Transport(const TUnit& U) {
  return InTypes(U.UnitType(), TUnitType::utAmphibious, TUnitType::utConvoy);
}

// The pointers are borrowed from the session's stack, so the list is good only while those units
// stay alive. A missing stack table, a missing stack and an empty stack all give an empty list,
// which the callers read as a sea area with nobody in it.
std::vector<const TUnit*> SeaAreaUnits(std::uint8_t SAID) {
  std::vector<const TUnit*> units;
  const Session& session = CurrentSession();
  const TUnitStack* stack = session.unitStacks
                                ? session.unitStacks->SeaAreaStack(static_cast<std::int32_t>(SAID))
                                : nullptr;
  for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i)
    if (const TUnit* u = stack->GetItem(i)) units.push_back(u);
  return units;
}

const TMajorCountry* MajorOf(TCountryID ID) {
  const TGovernedArea* area = Countries().AllCountries.GetItem(ID);
  return area != nullptr ? area->AsMajorCountry() : nullptr;
}

}  // namespace

// The option turns the question round. Without it the area is open unless an enemy ship stands
// there unopposed, so an empty area can be traced. With it the area is closed unless a suitable
// transport is found, so an empty area cannot.
bool TSubCountry::CanTraceThroughSeaArea(std::uint8_t SAID,
                                         const TAllowConvoyTraceFunc& ConvoyTrace) const {
  const std::vector<const TUnit*> units = SeaAreaUnits(SAID);
  const auto enemyShip = [this](const TUnit& U) {
    return WarshipOrAircraftAtSea(U) && IsEnemyUnit(U);
  };
  if (!OptionOn(TOptionalRule::LimitedOverseasSupply)) {
    // Blocked by an enemy ship that nothing in the area opposes.
    for (const TUnit* ship : units) {
      if (!enemyShip(*ship)) continue;
      bool opposed = false;
      for (const TUnit* other : units) {
        // This range runs on to utConvoy, wider than the warship test, so a lone convoy hostile to
        // the ship is enough to oppose it.
        const bool naval = InTypes(other->UnitType(), TUnitType::utCarrier, TUnitType::utConvoy);
        if ((naval || AircraftAtSea(*other)) && other->EnemyUnit(*ship)) {
          opposed = true;
          break;
        }
      }
      // Each enemy ship needs its own opponent. With two enemy warships and one unit hostile to
      // the first alone, the second is unopposed and closes the area.
      if (!opposed) return false;
    }
    return true;
  }
  if (units.empty()) return false;
  // A major power traces for itself, another country through its controlling power. If that is
  // null, no transport below qualifies and the answer is false.
  const TMajorCountry* m = AsMajorCountry() != nullptr ? AsMajorCountry() : ControllingMajorPower();
  for (const TUnit* transport : units) {
    if (!Transport(*transport)) continue;
    const TMajorCountry* owner = MajorOf(transport->ControllingMajorCountry());
    if (owner == nullptr || m == nullptr) continue;
    // The tracing power's own transports need no further test. Those of another power on its side
    // need the consent of ConvoyTrace, when one is given, and an owner at war with a major power.
    const bool carries =
        owner == m || (owner->Side() == m->Side() && (!ConvoyTrace || ConvoyTrace(owner->Value)) &&
                       owner->AtWarWithMajorPower());
    if (!carries) continue;
    bool anyEnemy = false;
    for (const TUnit* ship : units) {
      if (!enemyShip(*ship)) continue;
      anyEnemy = true;
      // One enemy ship that is hostile to this transport settles it. If enemy ships are present
      // but none is hostile to it, this transport does not help and the next one is tried.
      if (ship->EnemyUnit(*transport)) return true;
    }
    if (!anyEnemy) return true;
  }
  return false;
}

bool TSubCountry::CanTraceAcrossStraits(TSmallPoint Hex, TSmallPoint AHex) const {
  Session& session = CurrentSession();
  if (!OptionOn(TOptionalRule::LimitedSupplyAcrossStraits) || !session.map) return true;
  // The areas beside either hex are joined, so a single open one among them is enough for the
  // crossing.
  TSeaAreaSet areas = session.map->GetAdjacentSeaAreas(Hex.x, Hex.y) |
                      session.map->GetAdjacentSeaAreas(AHex.x, AHex.y);
  for (std::size_t id = 0; id < areas.size(); ++id) {
    if (!areas.test(id)) continue;
    const auto said = static_cast<std::uint8_t>(id);
    const std::vector<const TUnit*> units = SeaAreaUnits(said);
    // This must come before CanTraceThroughSeaArea, which under limited overseas supply refuses an
    // empty area for want of a transport.
    if (units.empty()) return true;
    bool enemy = false;
    for (const TUnit* u : units) {
      if (WarshipOrAircraftAtSea(*u) && IsEnemyUnit(*u)) {
        enemy = true;
        break;
      }
    }
    // The enemy test comes first for the same reason: an area holding friendly warships but no
    // transport would be refused by the trace, yet it leaves the straits open.
    if (!enemy || CanTraceThroughSeaArea(said)) return true;
  }
  // Reached when each adjacent sea area is blocked, and also when neither hex has one.
  return false;
}

}  // namespace veltrana
