#pragma once
// Who makes a decision: the rules themselves, the player at this computer, a
// player over the Internet or by e-mail, or the computer opponent.

#include <cstdint>

namespace veltrana {

enum class TDeciderTypes : std::uint8_t {
  deKROV,
  deLocal,
  deInternet,
  dePBEM,
  deeKROV,
  deAIO,
  deAIA
};

// A set of decider kinds, bit n = kind n.
using TDeciderTypesSet = std::uint8_t;

}  // namespace veltrana
