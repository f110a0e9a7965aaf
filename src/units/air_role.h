#pragma once
// What an aircraft flies as in its mission.

#include <cstdint>

namespace veltrana {

enum class TAirRole : std::uint8_t { rUndecided, rBomber, rFighter };

}  // namespace veltrana
