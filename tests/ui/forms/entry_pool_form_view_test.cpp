#include "ui/forms/entry_pool_form_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "countries/entry_pool_form.h"
#include "game/session.h"
#include "support/session_fixture.h"

namespace veltrana {
namespace entry_pool_form_view_test {

// The pools dialog seen by a computer that does not play the United States:
// counts under the lists, no move buttons, OK enabled and closing the model.
TEST(EntryPoolFormView, ShowsTheModelAndOKClosesIt) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  auto model = std::make_shared<TEntryPoolForm>(computer.session);
  model->Task.LegalMoves = EntryMoveBit(TEntryMoves::leDrawGE);
  model->Task.TotalMovesG = 2;
  model->FormShow(true);
  EntryPoolFormView view(model);
  view.show();
  EXPECT_EQ(view.windowTitle(), "US Entry Pools");
  for (QPushButton* button : view.findChildren<QPushButton*>()) {
    if (button->objectName() != "OKBut") {
      EXPECT_FALSE(button->isVisibleTo(&view));
    }
  }
  auto* ok = view.findChild<QPushButton*>("OKBut");
  ASSERT_NE(ok, nullptr);
  EXPECT_TRUE(ok->isEnabled());
  ok->click();
  EXPECT_TRUE(model->Closed());
  EXPECT_FALSE(view.isVisible());
}

}  // namespace entry_pool_form_view_test
}  // namespace veltrana
