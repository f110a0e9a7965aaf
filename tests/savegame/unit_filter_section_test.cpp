// The game's own unit filter settings in a saved game: a new game makes
// them cleared; set ones are read back member for member and saved again
// alike; a damaged line is refused and the game loses nothing.

#include <gtest/gtest.h>

#include <string>

#include "game/session.h"
#include "savegame/restore_game.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/restore_text.h"
#include "support/temp_folder.h"
#include "units/unit_filter_data.h"

namespace veltrana::testing {
namespace unit_filter_section_test {

// Saves a new Barbarossa game as text, restores it on a second computer and checks the unit filter
// settings both in memory and as exact lines of the file. The fixture makes the saved text,
// optionally setting some filters first, and each test restores that text whole or with its filter
// lines edited. Comparing against literal lines as well as round-tripping catches a format change
// that writer and reader make together.
constexpr const char* kStamp = "|Sunday, Jan 1, 2024 1:00 pm|";
// Each filter line lists its set members in rising order and ends with -1, so cost members 2 and 5
// give 2,5,-1. The last line holds one number per saved check box: 1 checked, 2 unchecked, 3
// grayed. The leading newline makes a match start at the beginning of a line.
constexpr const char* kSection =
    "\n0,GameFilterData\r\n2,5,-1,CostFilter\r\n1,-1,SizeFilter\r\n0,64,-1,TypeFilter\r\n"
    "1,14,-1,YearFilter\r\n3,9,-1,ControlFilter\r\n1,3,3,3,2,3,3,3,3,3,1\r\n";

class UnitFilterSection : public ::testing::Test {
 protected:
  // Returns empty text when the new game has no filter settings, so the callers' search for the
  // section then fails. EXPECT stands here because a gtest ASSERT cannot be used in a function
  // that returns a value.
  std::string SaveOriginal(bool Set) {
    SessionScope scope(original.session);
    NewSoloGame(original, shipped, TScenarioType::scBarbarossa);
    EXPECT_NE(original.session.gameFilterData, nullptr);
    if (original.session.gameFilterData == nullptr) return {};
    if (Set) {
      TUnitFilterData& f = *original.session.gameFilterData;
      f.CostFilter.set(2).set(5);
      f.SizeFilter.set(1);
      f.TypeFilter.set(0).set(64);
      f.YearFilter.set(1).set(14);
      f.ControlFilter.set(3).set(kNoControllerClass);
      f.SetFlag(TUnitFilterFlag::OnMap, TCheckBoxState::cbChecked);
      f.SetFlag(TUnitFilterFlag::Disrupted, TCheckBoxState::cbUnchecked);
      f.SetFlag(TUnitFilterFlag::Note, TCheckBoxState::cbChecked);
      // Not carried by saved games.
      f.SetFlag(TUnitFilterFlag::Removed, TCheckBoxState::cbChecked);
    }
    return SavedGameText(original.session, false, kStamp);
  }
  bool Restore(const std::string& text) {
    return RestoreSavedText(restored, shipped, folder, "Filter.GAM", text, TRestoreBy::Command);
  }
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer original;
  Computer restored;
};

TEST_F(UnitFilterSection, SetSettingsComeBackAndAreSavedAgainAlike) {
  const std::string text = SaveOriginal(true);
  ASSERT_NE(text.find(kSection), std::string::npos);
  ASSERT_TRUE(Restore(text));
  SessionScope scope(restored.session);
  ASSERT_NE(restored.session.gameFilterData, nullptr);
  TUnitFilterData expected = *original.session.gameFilterData;
  // Removed was checked in the original but is not in the file, so it comes back grayed while
  // every other member must match.
  expected.SetFlag(TUnitFilterFlag::Removed, TCheckBoxState::cbGrayed);
  EXPECT_EQ(*restored.session.gameFilterData, expected);
  EXPECT_NE(SavedGameText(restored.session, false, kStamp).find(kSection), std::string::npos);
}

TEST_F(UnitFilterSection, ANewGamesClearedSettingsAndAnAbsentOneRoundTrip) {
  std::string text = SaveOriginal(false);
  const std::string cleared =
      "\n0,GameFilterData\r\n-1,CostFilter\r\n-1,SizeFilter\r\n-1,TypeFilter\r\n-1,YearFilter\r\n"
      "-1,ControlFilter\r\n3,3,3,3,3,3,3,3,3,3,3\r\n";
  const std::size_t at = text.find(cleared);
  ASSERT_NE(at, std::string::npos);
  ASSERT_TRUE(Restore(text));
  ASSERT_NE(restored.session.gameFilterData, nullptr);
  // The value -1 in place of 0 means no settings at all, so the member lines go too and the
  // restored pointer is null.
  EXPECT_TRUE(restored.session.gameFilterData->Empty());
  // A game saved before it had settings of its own.
  text.replace(at, cleared.size(), "\n-1,GameFilterData\r\n");
  Computer older;
  ASSERT_TRUE(RestoreSavedText(older, shipped, folder, "Older.GAM", text, TRestoreBy::Command));
  SessionScope scope(older.session);
  EXPECT_EQ(older.session.gameFilterData, nullptr);
  EXPECT_NE(SavedGameText(older.session, false, kStamp).find("\n-1,GameFilterData\r\n"), std::string::npos);
}

TEST_F(UnitFilterSection, DamagedLinesAreRefused) {
  const std::string text = SaveOriginal(true);
  const std::size_t at = text.find(kSection);
  ASSERT_NE(at, std::string::npos);
  struct Case {
    const char* what;
    std::string from, to;
  };
  for (const Case& c : {Case{"a unit type out of range", "0,64,-1,TypeFilter", "0,99,-1,TypeFilter"},
                        Case{"a check box state out of range", "1,3,3,3,2,", "1,4,3,3,2,"},
                        Case{"a set without its end", "3,9,-1,ControlFilter", "3,9"}}) {
    SCOPED_TRACE(c.what);
    std::string damaged = text;
    // Searching from the section's start keeps the edit from hitting a like run of numbers earlier
    // in the file.
    const std::size_t line = damaged.find(c.from, at);
    ASSERT_NE(line, std::string::npos);
    damaged.replace(line, c.from.size(), c.to);
    // A fresh computer for each case means a message shown can only come from that case's refusal.
    Computer target;
    EXPECT_FALSE(RestoreSavedText(target, shipped, folder, "Damaged.GAM", damaged, TRestoreBy::Command));
    EXPECT_FALSE(target.messages().Shown().empty());
  }
}

}  // namespace unit_filter_section_test
}  // namespace veltrana::testing
