// The plain opening choice: each button gives its state of the opening, a
// restore only with a saved game chosen in the restore window, and the close
// box quits.

#include "qt/opening_choice.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "game/session.h"
#include "qt/when_open.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "ui/forms/restore_window_view.h"

namespace veltrana::qt {
namespace {

TEST(OpeningChoice, EachButtonGivesItsState) {
  {
    OpeningChoiceForm form(nullptr);
    form.NewGameButton()->click();
    EXPECT_EQ(form.Choice().state, 3);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  {
    OpeningChoiceForm form(nullptr);
    EXPECT_EQ(form.ForumButton()->text().remove('&'), QStringLiteral("Online Forum"));
    form.ForumButton()->click();
    EXPECT_EQ(form.Choice().state, 4);
  }
  {
    OpeningChoiceForm form(nullptr);
    form.QuitButton()->click();
    EXPECT_EQ(form.Choice().state, 5);
  }
  {
    OpeningChoiceForm form(nullptr);
    form.reject();  // the close box
    EXPECT_EQ(form.Choice().state, 5);
  }
}

// A restore needs a chosen game; a review chosen there travels with it.
TEST(OpeningChoice, ARestoreNeedsAChosenGame) {
  OpeningChoiceForm form(nullptr);
  std::optional<OpeningChoiceForm::SavedGameChoice> chosen;
  form.ChooseSavedGame = [&] { return chosen; };
  form.show();
  form.RestoreButton()->click();  // the window cancelled: the choice stays open
  EXPECT_TRUE(form.isVisible());
  chosen = OpeningChoiceForm::SavedGameChoice{"/games/Barbarossa.GAM", true};
  form.RestoreButton()->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.Choice().state, 2);
  EXPECT_EQ(form.Choice().restoreFileName, "/games/Barbarossa.GAM");
  EXPECT_TRUE(form.Choice().review);
}

// Opening a turn file needs a chosen file, which the choice carries.
TEST(OpeningChoice, OpeningATurnFileNeedsAChosenFile) {
  OpeningChoiceForm form(nullptr);
  std::string chosen;
  form.ChooseTurnFile = [&] { return chosen; };
  form.show();
  EXPECT_EQ(form.OpenTurnButton()->text(), "Open a Play-by-E-mail &Turn");
  form.OpenTurnButton()->click();  // none chosen: the choice stays open
  EXPECT_TRUE(form.isVisible());
  chosen = "/mail/PBEM 7 Anna 001.pbem";
  form.OpenTurnButton()->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.Choice().state, 6);
  EXPECT_EQ(form.Choice().turnFileName, "/mail/PBEM 7 Anna 001.pbem");
}

// Restore Game opens the "Restore a Saved Game" window; a cancel there keeps
// the opening choice open, a double-clicked game is the choice.
TEST(OpeningChoice, RestoreGameChoosesInTheRestoreWindow) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  testing::TempFolder folder;
  folder.AddFile("Scenarios/Lebensraum/Saved Games/Spring.GAM");
  computer.scripted.program().userFolder = folder.Str();
  computer.files().onDisk = true;
  OpeningChoiceForm form(&computer.session);
  form.show();
  int windows = 0;
  testing::WhenOpen<GameRestoreView>(GameRestoreView::kObjectName, [&](GameRestoreView& view) {
    ++windows;
    view.findChild<QPushButton*>("CloseBut")->click();
  });
  form.RestoreButton()->click();
  EXPECT_EQ(windows, 1);
  EXPECT_TRUE(form.isVisible());

  testing::WhenOpen<GameRestoreView>(GameRestoreView::kObjectName, [&](GameRestoreView& view) {
    ++windows;
    view.findChild<QRadioButton*>("JvRadioGroupFull2")->click();
    auto* files = view.findChild<QListWidget*>("OpenRestore");
    ASSERT_EQ(files->count(), 1);
    emit files->itemDoubleClicked(files->item(0));
  });
  form.RestoreButton()->click();
  EXPECT_EQ(windows, 2);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.Choice().state, 2);
  EXPECT_EQ(form.Choice().restoreFileName, folder.Str() + "/Scenarios/Lebensraum/Saved Games/Spring.GAM");
  EXPECT_FALSE(form.Choice().review);
}

}  // namespace
}  // namespace veltrana::qt
