#pragma once
// The two sides of the war.

#include <string_view>

#include "countries/country_types.h"

namespace veltrana {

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
