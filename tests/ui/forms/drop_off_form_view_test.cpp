#include "ui/forms/drop_off_form_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "support/session_fixture.h"
#include "ui/drop_off_form.h"
#include "world/map.h"

namespace veltrana {
namespace {

// The window over a stack arriving in a land hex (the model's choices are
// tested with the naval move): its texts, the load button shown but idle,
// and Cancel closing it.
TEST(DropOffFormView, ShowsTheModelAndCancelCloses) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  computer.session.map = std::make_unique<TMap>();
  const TSmallPoint port{54, 21};
  computer.session.map->SetTerrain(port.x, port.y, TTerrainTypes::teClear);
  TMovingStack moving(true);
  moving.NavalMoveLocation = port;
  TDropOffForm model(computer.session, moving, MapLocationFull(port));
  DropOffFormView view(model);

  EXPECT_EQ(view.windowTitle(), "Drop Off/Load Units from/on a Naval Transport");
  EXPECT_EQ(view.findChild<QLabel*>("PromptLab")->text(), "Select units to drop off.");
  EXPECT_EQ(view.findChild<QListWidget*>("DropOffUnitStack")->count(), 0);
  EXPECT_EQ(view.findChild<QLabel*>("DropOffCountLab")->text(), "0 units being dropped off.");
  auto* load = view.findChild<QPushButton*>("LoadButton");
  EXPECT_EQ(load->text(), "Load Unit");
  EXPECT_TRUE(load->isVisibleTo(&view)) << "the place is a land hex";
  EXPECT_FALSE(load->isEnabled());

  QTimer::singleShot(0, &view, [&view] { view.findChild<QPushButton*>("CancelBut")->click(); });
  view.Execute();
  EXPECT_TRUE(model.Closed);
}

}  // namespace
}  // namespace veltrana
