#pragma once
// The keyboard commands of the map: the selected detailed map window is the
// main window's keyboard handler. Keys scroll the selected map, zoom, put a
// held stack back (Esc) or destroy it (Backspace), switch the local major
// power (1 to 9, X, Z) and toggle a stack's selectability. What they change
// in the game goes through the rules' own records; the view is this
// computer's alone.

#include <cstdint>

namespace veltrana {

class Session;

enum class TMapKey : std::uint8_t {
  PageUp,
  PageDown,
  End,
  Home,
  Left,
  Right,
  Up,
  Down,
  Insert,
  Delete,
  Control,
  Alt,
  Other,
};

struct TKeyShift {
  bool Ctrl = false;
  bool Alt = false;
  bool Shift = false;
};

// True when the key was consumed.
bool MapKeyDown(Session& S, TMapKey Key, TKeyShift Shift);
void MapKeyUp(Session& S, TMapKey Key, TKeyShift Shift);
bool MapKeyPress(Session& S, char Key);

namespace map_key_ids {
inline constexpr const char* kNoChangeNow = "map.no_major_power_change";
}

}  // namespace veltrana
