/*
 * Polls the session's input for held keys and mouse buttons and gathers six of them, one KeyIsDown
 * call each, into a set.
 */
#include "ui/key_state.h"

#include "game/session.h"

namespace veltrana {

bool KeyIsDown(int virtualKey) {
  return CurrentSession().Input().KeyIsDown(virtualKey);
}

TShiftState CurrentShiftState() {
  using platform::VirtualKey;
  const struct {
    VirtualKey key;
    TShiftStateElement element;
  } keys[] = {
      {platform::vkShift, TShiftStateElement::ssShift},
      {platform::vkMenu, TShiftStateElement::ssAlt},
      {platform::vkControl, TShiftStateElement::ssCtrl},
      {platform::vkLButton, TShiftStateElement::ssLeft},
      {platform::vkRButton, TShiftStateElement::ssRight},
      {platform::vkMButton, TShiftStateElement::ssMiddle},
  };
  TShiftState state;
  // With Shift and the left button held, the set ends as 1 + 8 = 9; with nothing held it stays
  // empty.
  for (const auto& k : keys) {
    if (KeyIsDown(k.key)) state.Include(k.element);
  }
  return state;
}

}  // namespace veltrana
