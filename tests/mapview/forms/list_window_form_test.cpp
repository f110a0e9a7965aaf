// The map-view list window shown once offscreen: a label per view, the
// selected one bold and underlined; a key reaches the model, and closing
// the window only hides it.

#include "mapview/forms/list_window_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

#include "mapview/map_views.h"
#include "mapview/map_windows.h"
#include "support/small_world.h"

namespace veltrana::testing {
namespace {

class ListWindowFormTest : public SmallWorldTest {};

TEST_F(ListWindowFormTest, TheViewListShowsItsRowsAndPassesTheKeysOn) {
  MapViewListModel model(session());
  TMapViewTable& table = MapViewsOf(session()).Tables[static_cast<std::size_t>(MapViewDecidingPower(session()))];
  for (const char* name : {"North", "South"}) CreateMapView(session(), name);
  {
    TListWindowForm form(model);
    model.View = &form;
    model.Show();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.windowTitle(), "M V");
    ASSERT_EQ(form.RowLabels().size(), model.Rows.size());
    if (!model.Rows.empty()) {
      EXPECT_EQ(form.RowLabels()[0]->text(), "North");
      EXPECT_TRUE(form.RowLabels()[0]->font().bold());
      EXPECT_TRUE(form.RowLabels()[0]->font().underline());
      QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::ControlModifier);
      QApplication::sendEvent(&form, &down);
      EXPECT_EQ(table.GetItem(1)->MVName, "North");
      EXPECT_EQ(form.RowLabels()[1]->text(), "North");
    }
    form.close();
    EXPECT_FALSE(model.Visible);
    model.View = nullptr;
  }
  table.Clear();
}

}  // namespace
}  // namespace veltrana::testing
