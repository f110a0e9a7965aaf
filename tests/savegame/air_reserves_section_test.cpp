// The air reserves window in a saved game: written with its two counters
// while it is open on the computer that saves (never in what two computers
// compare), read back, and shown again with those counters once the game
// is restored; a group out of range is refused.

#include <gtest/gtest.h>

#include <string>

#include "game/krov_game.h"
#include "game/session.h"
#include "phases/air_reserves_form.h"
#include "savegame/restore_game.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/temp_folder.h"
#include "support/restore_text.h"

namespace veltrana::testing {
namespace air_reserves_section_test {

std::string SavedWith(Session& s, std::uint16_t pilots, std::uint16_t group) {
  auto form = std::make_shared<TAirReservesForm>(s);
  form->ARPilots = pilots;
  form->ARGroup = group;
  s.view.airReservesForm = form;
  return SavedGameText(s, false, "|Sunday, Jan 1, 2024 1:00 pm|");
}

// A solitaire Barbarossa on the shipped data, saved with the window open.
class AirReservesSection : public ::testing::Test {
 protected:
  std::string SaveOriginal() {
    SessionScope scope(original.session);
    NewSoloGame(original, shipped, TScenarioType::scBarbarossa);
    EXPECT_NE(original.session.Game(), nullptr);
    if (original.session.Game() == nullptr) return {};
    original.session.Game()->BypassPhase(TPhase::pReinforcement);
    return SavedWith(original.session, 3, 1);
  }
  bool Restore(const std::string& text) {
    return RestoreSavedText(restored, shipped, folder, "Reserves.GAM", text, TRestoreBy::Command);
  }
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer original;
  Computer restored;
};

TEST_F(AirReservesSection, AnOpenWindowIsSavedAndShownAgainAfterTheRestore) {
  const std::string text = SaveOriginal();
  {
    SessionScope scope(original.session);
    EXPECT_NE(text.find("\n0,AirResForm\r\n3,1\r\n"), std::string::npos);
    EXPECT_NE(SharedSavedGameText(original.session).find("\n-1,AirResForm\r\n"), std::string::npos)
        << "what the computers compare leaves it out";
  }
  std::uint16_t pilotsShown = 0;
  std::uint16_t groupShown = 0;
  std::string savedWhileShown;
  restored.shell().dialogFakes[TAirReservesForm::kDialogNumber] = [&] {
    const TAirReservesForm& form = *restored.session.view.airReservesForm;
    pilotsShown = form.ARPilots;
    groupShown = form.ARGroup;
    savedWhileShown = SavedGameText(restored.session, false, "|Sunday, Jan 1, 2024 1:00 pm|");
    return 1;
  };
  ASSERT_TRUE(Restore(text));
  EXPECT_EQ(restored.shell().gameDialogs, (std::vector<int>{TAirReservesForm::kDialogNumber}));
  EXPECT_EQ(pilotsShown, 3) << "the saved counters, not the power's pilots";
  EXPECT_EQ(groupShown, 1);
  EXPECT_NE(savedWhileShown.find("\n0,AirResForm\r\n3,1\r\n"), std::string::npos)
      << "saved again alike while it shows";
  EXPECT_EQ(restored.session.view.airReservesForm, nullptr) << "closed with the dialog";
}

TEST_F(AirReservesSection, AGroupOutOfRangeIsRefused) {
  std::string text = SaveOriginal();
  const std::size_t at = text.find("\n0,AirResForm\r\n3,1\r\n");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 20, "\n0,AirResForm\r\n3,70000\r\n");
  EXPECT_FALSE(Restore(text));
  EXPECT_TRUE(restored.shell().gameDialogs.empty());
  ASSERT_FALSE(restored.messages().Shown().empty());
  EXPECT_NE(restored.messages().Shown().back().text.find("air reserves group"), std::string::npos)
      << restored.messages().Shown().back().text;
}

}  // namespace air_reserves_section_test
}  // namespace veltrana::testing
