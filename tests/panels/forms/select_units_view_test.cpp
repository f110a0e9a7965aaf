#include "panels/forms/select_units_view.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "game/session.h"
#include "support/session_fixture.h"
#include "panels/select_units_form.h"

namespace select_units_view_test {

using namespace veltrana;

// The window with nothing offered (the model's choices are tested on the
// model): its title and boxes, no section group, OK disabled, and Cancel
// closing it with nothing picked.
TEST(SelectUnitsView, ShowsTheModelAndCancelCloses) {
  veltrana::testing::Computer computer;
  SessionScope scope(computer.session);
  TSelectUnitsForm model(computer.session, {});
  SelectUnitsView view(model);

  EXPECT_EQ(view.windowTitle(), "Select Units");
  EXPECT_EQ(view.findChild<QCheckBox*>("CSubmarines")->text(), "Submarines");
  EXPECT_EQ(view.findChild<QCheckBox*>("CMP6")->text(), "6+ Movement points");
  EXPECT_EQ(view.findChild<QCheckBox*>("CRa1")->text(), "Range 1");
  EXPECT_FALSE(view.findChild<QGroupBox*>("SectionFilter")->isVisibleTo(&view));
  EXPECT_EQ(view.findChild<QListWidget*>("StackViewerSelU")->count(), 0);
  EXPECT_FALSE(view.findChild<QPushButton*>("OK")->isEnabled());

  QTimer::singleShot(0, &view, [&view] { view.findChild<QPushButton*>("Cancel")->click(); });
  view.Execute();
  EXPECT_TRUE(model.Closed);
  EXPECT_TRUE(model.Picked.empty());
}

}  // namespace select_units_view_test
