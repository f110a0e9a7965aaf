#pragma once
// The live state of keys and mouse buttons, read from the session's input.

#include <cstdint>

namespace veltrana {

enum class TShiftStateElement : std::uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle };

// A set of shift-state elements: bit n for the element of ordinal n
// (1 Shift, 2 Alt, 4 Ctrl, 8 left, 16 right, 32 middle button).
class TShiftState {
 public:
  constexpr TShiftState() = default;
  constexpr explicit TShiftState(std::uint8_t bits) : bits_(bits) {}

  constexpr bool Contains(TShiftStateElement element) const { return (bits_ & Bit(element)) != 0; }
  constexpr TShiftState& Include(TShiftStateElement element) {
    bits_ = static_cast<std::uint8_t>(bits_ | Bit(element));
    return *this;
  }
  constexpr std::uint8_t Bits() const { return bits_; }
  constexpr bool Empty() const { return bits_ == 0; }
  friend constexpr bool operator==(TShiftState a, TShiftState b) = default;

 private:
  static constexpr std::uint8_t Bit(TShiftStateElement element) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(element));
  }
  std::uint8_t bits_ = 0;
};

// True while the key (a platform::VirtualKey) or mouse button is held down.
bool KeyIsDown(int virtualKey);

// Shift, Alt, Ctrl and the left, right and middle mouse buttons as they are now.
TShiftState CurrentShiftState();

}  // namespace veltrana
