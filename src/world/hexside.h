#pragma once

#include <cstdint>

namespace veltrana {

// A hexside 0..5: west, north-west, north-east, east, south-east, south-west.
using THexsideRange = std::uint8_t;

}  // namespace veltrana
