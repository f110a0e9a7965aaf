// The map-area table: which windows a redraw reaches, centring the selected
// map, the combat hex mark and the moving stack's picture.

#include "mapview/map_area_table.h"

#include <gtest/gtest.h>

#include "mapview/map_windows.h"
#include "support/fake_map_windows.h"
#include "support/session_fixture.h"
#include "world/map.h"

namespace veltrana {
namespace {

using testing::FakeMapWindow;

// The host is attached before the table is created, and ANewMapWindowExecute then hands out its
// fake windows, which is why the tests may cast the result to FakeMapWindow. The host is a member
// of this class and goes before the base fixture does, so TearDown detaches it first.
class MapAreaTableTest : public testing::SessionTest {
 protected:
  void SetUp() override {
    testing::SessionTest::SetUp();
    AttachMapWindowHost(session(), &host);
    CreateMapAreaTable(session());
  }
  void TearDown() override { AttachMapWindowHost(session(), nullptr); }
  TMapAreaTable& table() { return *MapAreaTableOf(session()); }
  testing::FakeMapWindowHost host;
};

TEST_F(MapAreaTableTest, RedrawsReachOnlyTheDetailedMapsThatShowTheHex) {
  // Without a map no stack is drawn.
  EXPECT_FALSE(table().RedrawStack(10, 10));
  session().map = std::make_unique<TMap>();
  FakeMapWindow* seam = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
  seam->visible = true;
  // Columns run from 0 to 359 and join up, so 16 columns starting at 350 take in 350 to 359 and
  // then the first few from 0. Both 355 and 3 are therefore in view, while 100 is not.
  seam->Viewport().SetClientSize(1300, 600);  // 16 columns
  seam->Viewport().SetFirstColumnRow(350, 20);
  ASSERT_EQ(seam->Viewport().FirstColumn(), 350);
  ASSERT_LT(seam->Viewport().LastColumn(), 20);  // wraps across the seam
  // This window and the next two look at the same hexes as the first, but each fails one
  // condition: this one is never made visible, the second is minimised and the third is not a
  // detailed map.
  FakeMapWindow* hidden = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
  hidden->Viewport().SetFirstColumnRow(350, 20);
  FakeMapWindow* minimised = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
  minimised->visible = minimised->minimized = true;
  minimised->Viewport().SetFirstColumnRow(350, 20);
  FakeMapWindow* dialog = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
  dialog->visible = true;
  dialog->detailed = false;
  dialog->Viewport().SetFirstColumnRow(350, 20);

  // The answer says whether the hex is on the map, not whether a window showed it: column 100
  // gives true although nothing is invalidated for it.
  for (int column : {355, 3, 100}) EXPECT_TRUE(table().RedrawHex(column, 22));
  EXPECT_TRUE(table().RedrawStack(355, 22));
  EXPECT_EQ(seam->invalidated, (std::vector<TPoint>{{355, 22}, {3, 22}}));
  EXPECT_EQ(seam->stacksPainted, (std::vector<TPoint>{{355, 22}}));
  for (FakeMapWindow* w : {hidden, minimised, dialog}) {
    EXPECT_TRUE(w->invalidated.empty());
    EXPECT_TRUE(w->stacksPainted.empty());
  }
  // Off the map: false, and nothing reached.
  EXPECT_FALSE(table().RedrawHex(360, 22));
  // Rows end at 194, so 195 is the first one off the map.
  EXPECT_FALSE(table().RedrawHex(3, 195));
  EXPECT_FALSE(table().RedrawStack(-1, 0));
  EXPECT_EQ(seam->invalidated.size(), 2u);
  table().RedrawUnits();
  EXPECT_EQ(seam->unitsPainted, 1);
  EXPECT_EQ(hidden->unitsPainted + minimised->unitsPainted + dialog->unitsPainted, 0);
}

TEST_F(MapAreaTableTest, CentresOnlyTheSelectedMapOnAHexOfTheMap) {
  // None selected: nothing happens.
  table().CenterOnHex(100, 50);
  FakeMapWindow* first = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
  FakeMapWindow* second = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
  // A new window becomes the selected one, so the second is the one that must move.
  ASSERT_EQ(table().SelectedMapArea(), second);
  const int firstColumn = first->Viewport().FirstColumn();
  // Hex 0,0 is refused like the hexes off the map, while the far corner 359,194 is accepted.
  struct Case {
    int column, row;
    bool moves;
  } cases[] = {{0, 0, false}, {360, 10, false}, {10, -1, false}, {359, 194, true}, {100, 50, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    // Each case starts again from column 200, so a first column other than 200 means that this
    // case moved the view.
    second->Viewport().SetFirstColumnRow(200, 100);
    table().CenterOnHex(c.column, c.row);
    EXPECT_EQ(second->Viewport().FirstColumn() != 200, c.moves);
    if (c.moves) {
      EXPECT_TRUE(second->Viewport().ShowsHex(c.column, c.row));
    }
  }
  EXPECT_EQ(first->Viewport().FirstColumn(), firstColumn);
}

// Selecting a map window sets the display switches and the zoom from the
// view settings (until then they do nothing), once for each change.
TEST_F(MapAreaTableTest, SelectingAWindowSetsTheViewSwitchesFromTheSettings) {
  session().view.viewSettings.ShowRail = false;
  FakeMapWindow* first = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
  FakeMapWindow* second = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
  // Opening the windows has already selected them and updated the switches, so the checks below
  // compare with this count.
  const int before = shell().viewTogglesUpdated;
  ASSERT_GE(before, 1);
  EXPECT_FALSE(shell().viewToggles.ShowRail);
  // The second window is already selected, so this is no change.
  table().SetSelectedMapArea(second);
  EXPECT_EQ(shell().viewTogglesUpdated, before);
  table().SetSelectedMapArea(first);
  EXPECT_EQ(shell().viewTogglesUpdated, before + 1);
  // Clearing the selection leaves the switches as they were.
  table().SetSelectedMapArea(nullptr);
  EXPECT_EQ(shell().viewTogglesUpdated, before + 1);
}

TEST_F(MapAreaTableTest, TheCombatHexMarkMovesAndRedrawsBothHexes) {
  FakeMapWindow* w = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
  w->visible = true;
  w->Viewport().SetFirstColumnRow(0, 0);
  const TSmallPoint land{2, 2}, other{3, 3};
  table().SetCombatHex(land);
  EXPECT_EQ(table().CombatHex(), land);
  table().SetCombatHex(land);  // unchanged: nothing
  table().SetCombatHex(other);
  table().SetCombatHex({-1, -1});
  // A change redraws the old hex and then the new one. Setting 2,2 gives one entry, moving to 3,3
  // gives 2,2 and 3,3, and clearing with -1,-1 gives only the old 3,3.
  EXPECT_EQ(w->invalidated, (std::vector<TPoint>{{2, 2}, {2, 2}, {3, 3}, {3, 3}}));
}

}  // namespace
}  // namespace veltrana
