// A restored game's stacks hold their units in the order the saved game
// held them: a sorted stack puts a unit before those that sort alike, so
// units read one after the other would stand reversed, and the restored
// game would no longer be the game it was saved from (nor the game the
// other computer, which did not restore, still holds).

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/krov_game.h"
#include "game/session.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/restore_text.h"
#include "support/shared_game_text.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace restored_stack_order_test {

constexpr const char* kSavedAt = "|Sunday, Jan 1, 2024 1:00 pm|";

std::vector<std::int32_t> IDsOf(const TUnitStack& stack) {
  std::vector<std::int32_t> ids;
  for (std::int32_t i = 0; i < stack.Count(); ++i) ids.push_back(stack.GetItem(i)->ID);
  return ids;
}

// Three cruisers of one country and year, which the destroyed stack sorts
// alike, destroyed one after the other: the stack holds them last first.
TEST(RestoredStackOrder, TheDestroyedStackKeepsUnitsThatSortAlikeInTheirOrder) {
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer original;
  Computer restored;
  std::vector<std::int32_t> order;
  std::string text;
  {
    SessionScope scope(original.session);
    NewSoloGame(original, shipped, TScenarioType::scBarbarossa);
    Session& s = original.session;
    const std::uint8_t germany = s.countries->Major(TMajorCountries::mcGermany)->ID;
    TUnitStack& destroyed = *UnitStacks(s).DestroyedStack;
    ASSERT_NE(destroyed.SortType(), TUnitSortTypes::usNone);
    std::vector<std::int32_t> added;
    for (int i = 0; i < 3; ++i) {
      auto* ship = new TNavalUnit("Ship", germany, TUnitType::utCruiser, 1940);
      destroyed.Add(ship);
      added.push_back(ship->ID);
    }
    order = IDsOf(destroyed);
    ASSERT_EQ(order, (std::vector<std::int32_t>{added[2], added[1], added[0]}));
    text = SavedGameText(s, false, kSavedAt);
  }
  ASSERT_TRUE(RestoreSavedText(restored, shipped, folder, "Destroyed.GAM", text));
  {
    SessionScope scope(restored.session);
    EXPECT_EQ(IDsOf(*UnitStacks(restored.session).DestroyedStack), order);
  }
  const std::string saved = SharedTextOf(original);
  const std::string again = SharedTextOf(restored);
  EXPECT_TRUE(saved == again) << FirstDifference(saved, again, "saved", "restored");
}

}  // namespace restored_stack_order_test
}  // namespace veltrana::testing
