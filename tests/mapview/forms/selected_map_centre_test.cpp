// The rules' request to centre the selected map reaches the selected map
// window alone, which moves only when the hex is out of its view.

#include <gtest/gtest.h>

#include "mapview/forms/map_area_widget.h"
#include "platform/view_notifications.h"
#include "qt/qt_view_notifications.h"
#include "support/session_fixture.h"

namespace veltrana {
namespace {

struct View {
  int column;
  int row;
  bool operator==(const View&) const = default;
};

View FirstHex(TMapAreaWidget& map) {
  return {map.Viewport().FirstColumn(), map.Viewport().FirstRow()};
}

TEST(SelectedMapCentre, OnlyTheSelectedWindowCentresAndOnlyOnAHexItDoesNotShow) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  TMapAreaWidget selected(computer.session);
  TMapAreaWidget other(computer.session);
  for (TMapAreaWidget* map : {&selected, &other}) {
    map->Viewport().SetClientSize(400, 300);
    map->Viewport().CenterOnHex(100, 50);
  }
  const View start = FirstHex(selected);
  ASSERT_TRUE(selected.Viewport().ShowsHex(100, 50));
  qt::QtViewNotifications views;
  platform::ViewNotifications& rules = views;

  rules.CenterSelectedMapOn(250, 120);  // no map window selected
  EXPECT_EQ(FirstHex(selected), start);

  views.SelectMap(&selected);
  struct Case {
    int column, row;
    bool moves;
  } cases[] = {
      {100, 50, false},   // shown already
      {0, 0, false},      // no hex
      {360, 50, false},   // off the map
      {100, 195, false},  // off the map
      {250, 120, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    const View before = FirstHex(selected);
    rules.CenterSelectedMapOn(c.column, c.row);
    EXPECT_EQ(FirstHex(selected) == before, !c.moves);
  }
  EXPECT_TRUE(selected.Viewport().ShowsHex(250, 120));
  TMapViewport centred;
  centred.SetClientSize(400, 300);
  centred.CenterOnHex(250, 120);
  EXPECT_EQ(FirstHex(selected), (View{centred.FirstColumn(), centred.FirstRow()}));
  EXPECT_EQ(FirstHex(other), start);

  // Selecting another window, or none, leaves the first where it is.
  views.SelectMap(&other);
  rules.CenterSelectedMapOn(10, 10);
  EXPECT_TRUE(other.Viewport().ShowsHex(10, 10));
  EXPECT_TRUE(selected.Viewport().ShowsHex(250, 120));
  views.SelectMap(nullptr);
  rules.CenterSelectedMapOn(250, 120);
  EXPECT_TRUE(other.Viewport().ShowsHex(10, 10));
}

TEST(SelectedMapCentre, AClosedWindowNoLongerFollows) {
  testing::Computer computer;
  SessionScope scope(computer.session);
  qt::QtViewNotifications views;
  {
    TMapAreaWidget map(computer.session);
    views.SelectMap(&map);
  }
  views.CenterSelectedMapOn(250, 120);  // must not reach the freed window
  SUCCEED();
}

}  // namespace
}  // namespace veltrana
