// The unit selection view shown once offscreen: the dialog's texts and
// rows, a click and OK reaching the form, Cancel hidden without a Cancel.

#include "ui/forms/unit_dialog_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "game/session.h"
#include "game/unit_dialog.h"
#include "units/stack_fixture.h"

namespace veltrana {
namespace unit_dialog_view_test {

class UnitDialogViewTest : public testing::StackTest {};

TEST_F(UnitDialogViewTest, TheViewShowsTheCandidatesAndGivesTheChoice) {
  std::vector<TUnit*> units{Infantry(), Infantry()};
  // The session's stack holds the candidates going in and only the chosen unit coming out, as the
  // last check shows.
  session().view.DialogUnitStack = units;
  TUnitDialog dialog(session());
  dialog.Caption = "Choose Carrier";
  dialog.Prompt = "Choose carrier on which to land:";
  dialog.NoCancel = true;
  QString prompt;
  int rows = 0;
  bool cancelShown = true;
  // The script runs inside dialog.Execute and opens the real view on the form it is given. The
  // texts and counts are copied to locals because the view is gone when the script returns.
  messages().unitDialogScript = [&](TUnitDlg& form) {
    UnitDialogView view(form);
    QTimer::singleShot(0, [&] {
      prompt = view.findChild<QLabel*>("Prompt")->text();
      auto* list = view.findChild<QListWidget*>("StackViewerUDial");
      rows = list->count();
      cancelShown = view.findChild<QPushButton*>("CancelBut")->isVisibleTo(&view);
      static_cast<QDialog&>(view).reject();
      EXPECT_FALSE(form.Closed) << "no Cancel: the close box does nothing";
      // Rows count from 0, so this picks the second infantry, units[1]. Choosing the first would
      // not show that the click mattered.
      form.StackViewerClick(1);
      view.findChild<QPushButton*>("OKBut")->click();
    });
    view.Execute();
  };
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(prompt, "Choose carrier on which to land:");
  EXPECT_EQ(rows, 2);
  EXPECT_FALSE(cancelShown);
  EXPECT_EQ(dialog.Selected, units[1]);
  EXPECT_EQ(session().view.DialogUnitStack, (std::vector<TUnit*>{units[1]}));
}

}  // namespace unit_dialog_view_test
}  // namespace veltrana
