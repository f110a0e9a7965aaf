#include "ui/forms/us_entry_options_form_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include "countries/us_entry_action_form.h"
#include "countries/us_entry_options_form.h"
#include "game/session.h"
#include "support/game_fixture.h"
#include "ui/forms/us_entry_action_form_view.h"

namespace veltrana {
namespace us_entry_options_form_view_test {

// The options dialog seen by Anna, who does not command the United States:
// the grid of 33 options, no Choose button, no totals; OK - Done closes it
// and lets go of the model.
TEST(USEntryOptionsFormView, ShowsTheGridToAnotherPlayerAndOKClosesIt) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  testing::BuildTwoPlayerGame(computer, 0);
  TUSEntryOptionsForm& model = EnsureUSEntryOptionsForm(computer.session);
  {
    USEntryOptionsFormView view(computer.session.view.usEntryOptionsForm);
    view.show();
    EXPECT_EQ(view.windowTitle(), "US Entry Options");
    auto* grid = view.findChild<QTableWidget*>("EntryOptionsList");
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->rowCount(), 33);
    EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), "Description");
    EXPECT_EQ(grid->item(0, 2)->text(), "Chinese build aircraft");
    EXPECT_EQ(grid->item(32, 2)->text(), "Unrestricted naval warfare");
    EXPECT_FALSE(view.findChild<QPushButton*>("ChooseBut")->isVisibleTo(&view));
    EXPECT_FALSE(view.findChild<QLabel*>("GIEntry")->isVisibleTo(&view));
    view.findChild<QPushButton*>("OKBut")->click();
    EXPECT_TRUE(model.Closed());
    EXPECT_FALSE(view.isVisible());
  }
  EXPECT_EQ(USEntryOptionsForm(computer.session), nullptr);
}

// The actions dialog: a row for each action and group, OK closes it.
TEST(USEntryActionFormView, ShowsEveryActionAndOKClosesIt) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  testing::BuildTwoPlayerGame(computer, 0);
  auto model = std::make_shared<TUSEntryActionForm>(computer.session);
  model->FormShow();
  USEntryActionFormView view(model);
  view.show();
  EXPECT_EQ(view.windowTitle(), "US Entry Actions");
  auto* grid = view.findChild<QTableWidget*>("EntryActionsList");
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rowCount(), static_cast<int>(model->Rows.size()));
  EXPECT_EQ(grid->item(0, 2)->text(), "Japan occupies French Indo-China.");
  view.findChild<QPushButton*>("OKBut")->click();
  EXPECT_TRUE(model->Closed());
  EXPECT_FALSE(view.isVisible());
}

}  // namespace us_entry_options_form_view_test
}  // namespace veltrana
