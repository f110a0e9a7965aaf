#pragma once
// The inputs of the unit filters. A filter is a plain predicate of one unit;
// what else it compares the unit with (a reference unit, a country, a hex, a
// sea area ...) the caller sets here just before the search. They belong to
// the session but are neither saved nor hashed: each search sets what its
// filter reads, and the values stay until the next one sets them again.

#include <cstdint>
#include <string>

#include "countries/country_types.h"
#include "game/phase_types.h"
#include "tables/small_point.h"
#include "units/force_pool.h"
#include "units/unit_type.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TUnit;
class TMajorCountry;
class TMovingStack;
class TRouteHexList;

struct TUnitFilterInputs {
  // The reference unit.
  const TUnit* FilterUnit = nullptr;
  TCountryID FilterCountry = 0;
  TSides FilterSide = TSides::sdAxis;
  TSmallPoint FilterHex{};
  std::uint8_t FilterSeaArea = 0;
  // A sea-box section, 0 to 4.
  std::uint8_t FilterSection = 0;
  TForcePool FilterForcePool{};
  TPhase FilterPhase{};
  TAirSubPhase FilterAirSubPhase{};
  // The range still available to reach a carrier's section.
  std::int32_t FilterRange = 0;
  // The largest air class admitted.
  std::uint8_t FilterAirClass = 0;
  std::uint8_t FilterBaseCost = 0;
  TCountryID FilterExceptCountry = 0;
  std::string FilterName;
  // The route of a resource; may be null.
  const TRouteHexList* FilterRoute = nullptr;
  // A set of sections of the current naval combat, bit n for section n.
  std::uint8_t FilterCombatSections = 0;
  // The naval movement and range values admitted, bit n for value n.
  std::uint16_t FilterMoveSet = 0;
  std::uint16_t FilterRangeSet = 0;
  std::uint8_t FilterSetupAirType = 0;
  // The Small flag required, in the low byte.
  std::uint16_t FilterSmall = 0;
  TUnitType FilterUnitType{};
  std::uint8_t FilterVichyGroup = 0;
  TMajorCountry* FilterMajorPower = nullptr;
  TMajorCountry* FilterOtherMajorPower = nullptr;
  // The task force being intercepted.
  const TMovingStack* FilterStack = nullptr;

  // What the unit windows show, as their views set it: the Units-in-Hex
  // window's section (-1 for "All"), whether it checks sides and which of
  // its "Allied" and "Axis" boxes are checked, and the naval combat window's
  // section (-1 for "All").
  std::int8_t UnitsInHexSection = -1;
  bool UnitsInHexSideCheck = false;
  bool UnitsInHexAllied = true;
  bool UnitsInHexAxis = true;
  std::int8_t NavalCombatSection = -1;
};

TUnitFilterInputs& UnitFilterInputs(Session& session);

}  // namespace veltrana
