#pragma once
// What production and trade ask of a major power: the multiple that turns
// its resources into build points, how much it may lend to another major
// power in a turn, and whether it keeps too few convoys at sea to carry the
// Japan-United States trade agreement.

#include <cstdint>
#include <string>

#include "world/sea_area.h"

namespace veltrana {

class TMajorCountry;

// The multiple counts in eighths: the steps are quarters, and the United
// States' value is halved in scDayOfInfamy. 8 is a multiple of 1.
using TProductionEighths = std::int32_t;
TProductionEighths ProductionMultiple(const TMajorCountry& P);

// "No limit" of a lending limit.
inline constexpr std::int32_t kUnlimitedLending = 2147483647;
// The build points (resources) Lender may lend to M in a turn: 0, 1, 5 or
// no limit.
std::int32_t BuildPointLendingLimit(const TMajorCountry& Lender, const TMajorCountry& M);
std::int32_t ResourceLendingLimit(const TMajorCountry& Lender, const TMajorCountry& M);

// The sea areas where P keeps fewer convoys than the Japan-United States
// trade carries; empty for any power other than those two.
TSeaAreaSet DefaultingOnTradeSet(const TMajorCountry& P);
// The violation message, empty while P does not default.
std::string DefaultingOnTradeString(const TMajorCountry& P);

}  // namespace veltrana
