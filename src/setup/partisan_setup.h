#pragma once
// Where new partisans can be set up: the first hexes of their home country,
// row by row, that can take them. A query: the trial units are scratch
// units outside the unit table, and nothing is recorded.

#include <cstdint>
#include <vector>

#include "countries/country_types.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;

// The hexes found for Count (1 or 2) partisans of the country (Communist
// China's in China), at most two, in the order found, and how many
// partisans they take (0 to Count): a hex that takes both counts twice.
struct TPartisanRoom {
  std::vector<TSmallPoint> Hexes;
  int Found = 0;
};
TPartisanRoom PartisanSetupRoom(Session& session, int Count, TCountryID Country, std::uint8_t Move);

// How many of Count partisans of the country can be placed now.
int CreatePartisans(Session& session, int Count, TCountryID Country, std::uint8_t Move);

}  // namespace veltrana
