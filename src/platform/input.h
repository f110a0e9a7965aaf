#pragma once
// The live state of keys and mouse buttons.

namespace veltrana::platform {

// Virtual key codes as the key-state query knows them.
enum VirtualKey : int {
  vkLButton = 0x01,
  vkRButton = 0x02,
  vkMButton = 0x04,
  vkShift = 0x10,
  vkControl = 0x11,
  vkMenu = 0x12,  // Alt
};

class Input {
 public:
  virtual ~Input() = default;
  // True while the key (or mouse button) is held down.
  virtual bool KeyIsDown(int virtualKey) const = 0;
};

}  // namespace veltrana::platform
