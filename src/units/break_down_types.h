#pragma once
// The types whose corps break down into divisions and reform from them.

#include "units/unit_type.h"

namespace veltrana {

bool BreaksDown(TUnitType t);

}  // namespace veltrana
