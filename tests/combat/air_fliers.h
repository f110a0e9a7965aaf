#pragma once
// A flying aircraft of a country in a hex, with an air-to-air factor, as the
// air-to-air tests place them.

#include "units/air_unit.h"
#include "units/unit_location.h"

namespace veltrana::testing {

inline TAirUnit* AirFlier(TUnitType Type, TCountryID Country, TSmallPoint At, std::uint8_t AirAir) {
  auto* plane = new TAirUnit("Plane", 1941, Type, Country);
  plane->SetRange(4);
  plane->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
  plane->SetAirAir(AirAir);
  plane->SetActiveUnit(true);
  plane->SetOutOfSupply(false);
  return plane;
}

}  // namespace veltrana::testing
