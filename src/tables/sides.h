#pragma once
// The two sides of the war.

#include <cstddef>
#include <string_view>

#include "countries/country_types.h"

namespace veltrana {

// The index of a side in arrays by side: sdAxis 0, sdAllied 1.
constexpr std::size_t SideIndex(TSides side) {
  return side == TSides::sdAllied ? 1 : 0;
}

constexpr TSides OppositeSide(TSides side) {
  switch (side) {
    case TSides::sdAxis:
      return TSides::sdAllied;
    case TSides::sdAllied:
      return TSides::sdAxis;
    case TSides::sdNone:
      break;
  }
  return TSides::sdNone;
}

// "Axis", "Allied" or "None".
constexpr std::string_view SideName(TSides side) {
  switch (side) {
    case TSides::sdAxis:
      return "Axis";
    case TSides::sdAllied:
      return "Allied";
    case TSides::sdNone:
      break;
  }
  return "None";
}

}  // namespace veltrana
