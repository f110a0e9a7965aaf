// The plain opening choice: each button gives its state of the opening, a
// restore only with a file chosen, and the close box quits.

#include "qt/opening_choice.h"

#include <gtest/gtest.h>

#include <QPushButton>

namespace veltrana::qt {
namespace {

TEST(OpeningChoice, EachButtonGivesItsState) {
  {
    OpeningChoiceForm form(QString{});
    form.NewGameButton()->click();
    EXPECT_EQ(form.Choice().state, 3);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
  {
    OpeningChoiceForm form(QString{});
    form.QuitButton()->click();
    EXPECT_EQ(form.Choice().state, 5);
  }
  {
    OpeningChoiceForm form(QString{});
    form.reject();  // the close box
    EXPECT_EQ(form.Choice().state, 5);
  }
}

TEST(OpeningChoice, ARestoreNeedsAChosenFile) {
  OpeningChoiceForm form(QString{});
  QString chosen;
  form.ChooseSavedGame = [&] { return chosen; };
  form.show();
  form.RestoreButton()->click();  // the file dialog cancelled: the choice stays open
  EXPECT_TRUE(form.isVisible());
  chosen = QStringLiteral("/games/Barbarossa.GAM");
  form.RestoreButton()->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.Choice().state, 2);
  EXPECT_EQ(form.Choice().restoreFileName, "/games/Barbarossa.GAM");
}

}  // namespace
}  // namespace veltrana::qt
