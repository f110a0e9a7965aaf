// The list of broken-down units in a saved game: written by the computer
// whose set-up made it (never in what two computers compare), read back
// record for record, and saved again alike; a damaged record is refused.

#include <gtest/gtest.h>

#include <string>

#include "game/krov_game.h"
#include "game/session.h"
#include "savegame/restore_game.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/temp_folder.h"
#include "support/restore_text.h"
#include "units/broken_down_units.h"

namespace veltrana::testing {
namespace broken_down_units_section_test {

constexpr const char* kStamp = "|Sunday, Jan 1, 2024 1:00 pm|";

class BrokenDownUnitsSection : public ::testing::Test {
 protected:
  // A solitaire Barbarossa on the shipped data whose set-up broke down a
  // German infantry corps into a motorized pair and reformed a Soviet one.
  std::string SaveOriginal() {
    SessionScope scope(original.session);
    NewSoloGame(original, shipped, TScenarioType::scBarbarossa);
    EXPECT_NE(original.session.Game(), nullptr);
    if (original.session.Game() == nullptr) return {};
    auto list = std::make_unique<TBrokenDownUnits>();
    list->Add(2, TUnitType::utInfantry, true, true);
    list->Reform(17, TUnitType::utArmor);
    original.session.brokenDownUnits = std::move(list);
    shared = SharedSavedGameText(original.session);
    return SavedGameText(original.session, false, kStamp);
  }
  bool Restore(const std::string& text) {
    return RestoreSavedText(restored, shipped, folder, "BrokenDown.GAM", text, TRestoreBy::Command);
  }
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer original;
  Computer restored;
  std::string shared;
};

TEST_F(BrokenDownUnitsSection, TheListComesBackAndIsSavedAgainAlike) {
  const std::string text = SaveOriginal();
  EXPECT_NE(text.find("\n2\r\n2,0,-1,0,-1\r\n17,"), std::string::npos);
  EXPECT_NE(shared.find("\n-1,BDUnits\r\n"), std::string::npos)
      << "what the computers compare leaves it out";
  ASSERT_TRUE(Restore(text));
  SessionScope scope(restored.session);
  const TBrokenDownUnits* list = restored.session.brokenDownUnits.get();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Count(), 2);
  const TBrokenDownUnitRecord first = list->GetItemData(0);
  EXPECT_EQ(first.Country, 2);
  EXPECT_EQ(first.UnitType, TUnitType::utInfantry);
  EXPECT_TRUE(first.German);
  EXPECT_FALSE(first.Reformed);
  EXPECT_TRUE(first.Motorized);
  const TBrokenDownUnitRecord second = list->GetItemData(1);
  EXPECT_EQ(second.Country, 17);
  EXPECT_EQ(second.UnitType, TUnitType::utArmor);
  EXPECT_TRUE(second.Reformed);
  // Saved again, the section reads as it did.
  const std::size_t at = text.find("\n2\r\n2,0,-1,0,-1\r\n17,");
  const std::string section = text.substr(at, text.find("\r\n", at + 17) + 2 - at);
  EXPECT_NE(SavedGameText(restored.session, false, kStamp).find(section), std::string::npos)
      << section;
}

TEST_F(BrokenDownUnitsSection, AnUnknownUnitTypeIsRefused) {
  std::string text = SaveOriginal();
  const std::size_t at = text.find("\n2\r\n2,0,-1,0,-1\r\n");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 17, "\n2\r\n2,250,-1,0,-1\r\n");
  EXPECT_FALSE(Restore(text));
  ASSERT_FALSE(restored.messages().Shown().empty());
  EXPECT_NE(restored.messages().Shown().back().text.find("broken-down unit's type"),
            std::string::npos)
      << restored.messages().Shown().back().text;
  EXPECT_EQ(restored.session.brokenDownUnits, nullptr);
}

}  // namespace broken_down_units_section_test
}  // namespace veltrana::testing
