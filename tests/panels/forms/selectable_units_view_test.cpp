// The selectable-units window on the offscreen platform: two units to
// unload, one counter a row, the window 194 high; a press on a counter
// selects its row and leaves the moving stack free; the window goes when the
// list is cleared. Its picture
// is saved into the folder VELTRANA_UNIT_PANEL_SHOTS names, when set.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <cstdlib>
#include <string>

#include "../../units/stack_fixture.h"
#include "game/krov_game.h"
#include "units/moving_stack.h"
#include "panels/forms/selectable_units_view.h"
#include "panels/game_stack_viewer.h"
#include "panels/selectable_units.h"
#include "units/unit_stacks.h"

namespace veltrana {
namespace selectable_units_view_test {

using namespace testing;

class SelectableUnitsViewTest : public StackTest {
 protected:
  TUnitPanels& panels() { return UnitPanelsOf(session()); }
};

TEST_F(SelectableUnitsViewTest, ACounterARowAndAPressPicksItsUnitUp) {
  SetPhase(TPhase::pUnloadLandUnits);
  GermanyActsForThePhasingAxis();
  TLandUnit* first = Infantry();
  TLandUnit* second = Infantry();
  for (TUnit* u : {static_cast<TUnit*>(first), static_cast<TUnit*>(second)}) {
    Place(*u, kLand);
    UnitStacks(session()).SelectableUnits.Add(u);
  }
  QPointer<SelectableUnitsView> view;
  panels().SelectableUnitsFormCreated = [&](TSelectableUnitsForm& form) {
    view = new SelectableUnitsView(session(), form);
  };
  ShowSelectableUnits(session());
  ASSERT_FALSE(view.isNull());
  EXPECT_TRUE(view->isVisible());
  EXPECT_EQ(view->windowTitle(), QStringLiteral("Selectable"));
  EXPECT_EQ(view->height(), 194);
  EXPECT_EQ(view->List()->height(), 2 * TSelectableUnitsForm::kRowHeight);
  if (const char* folder = std::getenv("VELTRANA_UNIT_PANEL_SHOTS")) {
    view->grab().save(QString::fromStdString(std::string(folder) + "/selectable_units.png"));
  }

  // The second row's counter, pressed with the left button.
  const QPoint at(20, TSelectableUnitsForm::kRowHeight + 20);
  QMouseEvent press(QEvent::MouseButtonPress, at, view->List()->mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view->List(), &press);
  const TMovingStack* moving = UnitStacks(session()).MovingStack.get();
  ASSERT_NE(moving, nullptr);
  EXPECT_EQ(view->Model()->ItemIndex, 1);
  EXPECT_FALSE(view->Model()->ProcessingClick);
  EXPECT_FALSE(moving->Updating()) << "the press left the moving stack free";

  ClearSelectableUnits(session());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(view.isNull());
  panels().SelectableUnitsFormCreated = nullptr;
}

}  // namespace selectable_units_view_test
}  // namespace veltrana
