/*
 * Presses and releases scripted keys one at a time and checks that the shift state is read from
 * the live keys. Each key must give exactly its own bit, and two keys held together must combine
 * theirs.
 */
#include "ui/key_state.h"

#include <gtest/gtest.h>

#include "support/session_fixture.h"

namespace veltrana {
namespace {

using E = TShiftStateElement;

class KeyState : public testing::SessionTest {};

TEST_F(KeyState, ShiftStateFollowsTheLiveKeysInItsBitOrder) {
  EXPECT_TRUE(CurrentShiftState().Empty());
  const struct {
    int key;
    E element;
    std::uint8_t bit;
  } keys[] = {{platform::vkShift, E::ssShift, 1},    {platform::vkMenu, E::ssAlt, 2},
              {platform::vkControl, E::ssCtrl, 4},   {platform::vkLButton, E::ssLeft, 8},
              {platform::vkRButton, E::ssRight, 16}, {platform::vkMButton, E::ssMiddle, 32}};
  for (const auto& k : keys) {
    input().Press(k.key);
    EXPECT_TRUE(KeyIsDown(k.key));
    // Compares the whole state, so a bit left over from the key released in the round before would
    // fail here too.
    EXPECT_EQ(CurrentShiftState(), TShiftState(k.bit)) << k.key;
    EXPECT_TRUE(CurrentShiftState().Contains(k.element));
    input().Release(k.key);
    EXPECT_FALSE(KeyIsDown(k.key));
  }
  input().Press(platform::vkControl);
  input().Press(platform::vkLButton);
  EXPECT_EQ(CurrentShiftState().Bits(), 4 | 8);
  EXPECT_FALSE(CurrentShiftState().Contains(E::ssShift));
}

}  // namespace
}  // namespace veltrana
