#pragma once
// Hands finished record lines to the other computers of an online game.

#include <string_view>

namespace veltrana::platform {

class Transport {
 public:
  virtual ~Transport() = default;
  // Sends one record line (without a line break) to every other computer.
  virtual void SendGRL(std::string_view line) = 0;
};

}  // namespace veltrana::platform
