// The move kept aside while a US entry action places its chits is saved with
// the game: its units, place and flags come back from a restore, a game with
// nothing kept aside restores with nothing kept aside, and the restored game
// saves as the first one did.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/krov_game.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "savegame/game_restore.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "support/restore_text.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace moving_stack_sections_test {

TEST(MovingStackSections, AMoveKeptAsideForAUSEntryActionComesBackFromARestore) {
  for (const bool keptAside : {true, false}) {
    SCOPED_TRACE(keptAside ? "a move kept aside" : "nothing kept aside");
    ShippedProgramFolder shipped;
    Computer first;
    Computer second;
    TempFolder folder;
    {
      SessionScope scope(first.session);
      NewSoloGame(first, shipped, TScenarioType::scGlobalWar);
    }
    std::int32_t firstID = -1, secondID = -1;
    std::string text;
    {
      SessionScope scope(first.session);
      Session& s = first.session;
      ASSERT_NE(s.unitStacks, nullptr);
      if (keptAside) {
        auto held = std::make_unique<TMovingStack>(true);
        for (std::int32_t i = 0; i < s.gameUnits->Count() && held->Count() < 2; ++i) {
          TUnit* U = s.gameUnits->GetItem(i);
          if (U != nullptr && U->IsLandUnit()) held->Add(U);
        }
        ASSERT_EQ(held->Count(), 2);
        firstID = held->GetItem(0)->ID;
        secondID = held->GetItem(1)->ID;
        held->Column = 60;
        held->Row = 40;
        held->LoadedInPort = true;
        s.unitStacks->SavedMovingStack = std::move(held);
      } else {
        s.unitStacks->SavedMovingStack.reset();
      }
      text = SavedGameText(s, false, "|Sunday, Jan 1, 2024 1:00 pm|");
    }

    ASSERT_TRUE(RestoreSavedText(second, shipped, folder, "Held.GAM", text));
    SessionScope back(second.session);
    const TMovingStack* restored = second.session.unitStacks->SavedMovingStack.get();
    if (keptAside) {
      ASSERT_NE(restored, nullptr);
      ASSERT_EQ(restored->Count(), 2);
      EXPECT_EQ(restored->GetItem(0)->ID, firstID);
      EXPECT_EQ(restored->GetItem(1)->ID, secondID);
      EXPECT_EQ(restored->Column, 60);
      EXPECT_EQ(restored->Row, 40);
      EXPECT_TRUE(restored->LoadedInPort);
    } else {
      EXPECT_EQ(restored, nullptr);
    }
    EXPECT_EQ(SharedSavedGameText(second.session), [&] {
      SessionScope again(first.session);
      return SharedSavedGameText(first.session);
    }());
  }
}

}  // namespace moving_stack_sections_test
}  // namespace veltrana::testing
