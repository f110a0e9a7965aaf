#pragma once
// The two sides of the war.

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

}  // namespace veltrana
