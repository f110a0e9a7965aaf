// The screen-layout and map-view list windows and the View menu's six
// commands: the rows and sizes, the keys and menus that reorder, rename and
// remove, the current layout's file written after each change (and only
// then), the files kept on disk, the folders of the powers, and the old
// files kept whole when a write fails. None of it is a record.

#include "mapview/layout_lists.h"

#include <gtest/gtest.h>

#include "game/krov_game.h"
#include "mapview/map_views.h"
#include "mapview/map_windows.h"
#include "mapview/screen_layouts.h"
#include "mapview/sly_file.h"
#include "platform/files.h"
#include "recordlog/grl_state.h"
#include "support/fake_map_windows.h"
#include "support/game_fixture.h"
#include "ui/form_placement.h"

namespace veltrana {
namespace {

using testing::FakeMapWindow;

class LayoutLists : public testing::GameTest {
 protected:
  void SetUp() override {
    Build(1, TScenarioType::scBarbarossa);
    game().BypassPhase(TPhase::pLandMovement);
    program().userFolder = "/user";
    computer.scripted.monitors().rects = {{0, 0, 1920, 1080}};
    ComputeDesktopBounds(session());
    AttachMapWindowHost(session(), &host);
    files().written = [this](const std::string& path) { writes.push_back(path); };
    entry = session().GRL().GRLEntryNum;
  }
  void TearDown() override {
    EXPECT_EQ(session().GRL().GRLEntryNum, entry) << "no record";
    files().written = nullptr;
    EndGameScreenLayout(session());
    AttachMapWindowHost(session(), nullptr);
  }
  TMapWindows& windows() { return MapWindowsOf(session()); }
  std::string Folder() { return MapViewsFolder(session()); }
  TMapViewTable& Table() {
    return MapViewsOf(session()).Tables[static_cast<std::size_t>(MapViewDecidingPower(session()))];
  }
  std::vector<std::string> ViewNames() {
    std::vector<std::string> names;
    for (int i = 0; i < Table().Count(); ++i) names.push_back(Table().GetItem(i)->MVName);
    return names;
  }
  std::vector<std::string> Captions(const TListWindowModel& list) {
    std::vector<std::string> captions;
    for (const TListRow& row : list.Rows) captions.push_back(row.Caption);
    return captions;
  }
  // A current layout "Mine" and the names listed after it.
  void UseLayouts(const std::vector<std::string>& Others) {
    windows().CurrentScreenLayout = CreateScreenLayout(session(), "Mine");
    windows().ScreenLayoutNames = std::vector<std::string>{"Mine"};
    for (const std::string& name : Others) windows().ScreenLayoutNames->push_back(name);
  }
  MapViewListModel& ViewList(const std::vector<std::string>& Names) {
    for (const std::string& name : Names) CreateMapView(session(), name);
    MapViewListModel& list = CreateMapViewList(session());
    list.Show();
    return list;
  }
  bool Exists(const std::string& path) { return files().Exists(platform::NativePath(path)); }
  std::string Bytes(const std::string& path) { return files().Read(platform::NativePath(path)).value_or(""); }
  testing::FakeMapWindowHost host;
  std::vector<std::string> writes;
  std::int32_t entry = 0;
};

TEST_F(LayoutLists, AnEmptyViewListIsSmallAndALeftClickDoesNothing) {
  FakeMapWindow* map = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
  const std::string caption = map->Caption();
  MapViewListModel& list = ViewList({});
  EXPECT_TRUE(list.Rows.empty());
  EXPECT_EQ(list.Width, 220);
  EXPECT_EQ(list.Height, 60);
  list.MouseDown(-1, true, 10, 10);
  EXPECT_EQ(map->Caption(), caption);
  EXPECT_TRUE(shell().popupMenus.empty());
  EXPECT_TRUE(writes.empty());
}

// A left click shows the view in the map window in use; the list never
// grows wider than 256 pixels, the layout list has no such bound.
TEST_F(LayoutLists, AClickShowsTheViewAndTheViewListStaysNarrow) {
  IMapWindow* map = ANewMapWindowExecute(session());
  const std::string longName(60, 'W');
  MapViewListModel& list = ViewList({"Kiev", longName});
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"Kiev", longName}));
  EXPECT_TRUE(list.Rows[0].Bold && list.Rows[0].Underlined);
  EXPECT_EQ(list.Width, 256);
  EXPECT_EQ(list.Height, 2 * list.RowHeight + 50);
  Table().Find("Kiev")->MVMapSettings.MSCenterHex = {80, 45};
  list.MouseDown(0, true, 10, 10);
  EXPECT_EQ(map->Caption(), "Kiev");
  EXPECT_TRUE(map->Viewport().ShowsHex(80, 45));

  UseLayouts({longName});
  LayoutListModel& layouts = CreateLayoutList(session());
  layouts.Show();
  EXPECT_GT(layouts.Width, 256);
}

// Up on the first row and Down on the last change nothing and write no
// file; Ctrl+Down takes the second of five to the end, the file written.
TEST_F(LayoutLists, TheArrowKeysReorderTheViewsAndWriteTheLayoutOnlyWhenTheyMoveOne) {
  UseLayouts({});
  MapViewListModel& list = ViewList({"A", "B", "C", "D", "E"});
  writes.clear();
  list.KeyDown(TListKey::Up, false);
  list.SelectedPosition = 4;
  list.KeyDown(TListKey::Down, false);
  list.KeyDown(TListKey::Down, true);
  EXPECT_EQ(ViewNames(), (std::vector<std::string>{"A", "B", "C", "D", "E"}));
  EXPECT_TRUE(writes.empty());

  list.MouseDown(1, false, 0, 0);  // the menu closes unchosen
  EXPECT_EQ(list.SelectedView, "B");
  list.KeyDown(TListKey::Down, true);
  EXPECT_EQ(ViewNames(), (std::vector<std::string>{"A", "C", "D", "E", "B"}));
  EXPECT_EQ(list.SelectedPosition, 4);
  EXPECT_EQ(list.SelectedView, "B");
  EXPECT_FALSE(list.MouseEnterEnabled);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0], platform::NativePath(Folder() + "/Mine.SLY"));
  TScreenLayout read = NewScreenLayout("x", LayoutScreenOf(session()));
  ASSERT_TRUE(ReadSLY(Bytes(Folder() + "/Mine.SLY"), read, LayoutScreenOf(session()), {}).Ok);
  EXPECT_EQ(read.MapViewsFor[static_cast<std::size_t>(MapViewDecidingPower(session()))].CurrentMVL, ViewNames());

  list.KeyDown(TListKey::Up, true);
  EXPECT_EQ(ViewNames(), (std::vector<std::string>{"B", "A", "C", "D", "E"}));
}

// The current layout is row 0, bold; a left click on it opens its menu
// (no load), and its menu has no Delete. "10th" on the second row of four
// moves it last; "1st" on row 1 writes nothing.
TEST_F(LayoutLists, TheCurrentLayoutStaysFirstAndTheOthersChangePlace) {
  UseLayouts({"A", "B", "C"});
  LayoutListModel& list = CreateLayoutList(session());
  list.Show();
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"Mine", "A", "B", "C"}));
  EXPECT_TRUE(list.Rows[0].Bold);
  EXPECT_FALSE(list.Rows[1].Bold);
  list.MouseDown(0, true, 5, 5);
  ASSERT_EQ(shell().popupMenus.size(), 1u);
  for (const auto& item : shell().popupMenus.back()) EXPECT_NE(item.Name, "TeItem17");
  EXPECT_EQ(windows().CurrentScreenLayout->SLName, "Mine");

  writes.clear();
  shell().popupMenuChoices = {"SLPop10"};
  list.MouseDown(1, false, 5, 5);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"Mine", "B", "C", "A"}));
  EXPECT_EQ(writes.size(), 1u);
  writes.clear();
  shell().popupMenuChoices = {"SLPop1"};
  list.MouseDown(1, false, 5, 5);
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"Mine", "B", "C", "A"}));
  EXPECT_TRUE(writes.empty());
}

// Deleting takes the name off the list, never the current one, and keeps
// the file on disk; a layout chosen by a left click is loaded.
TEST_F(LayoutLists, DeletingKeepsTheFileAndALeftClickLoadsTheLayout) {
  UseLayouts({});
  ASSERT_TRUE(SaveToSLY(session(), *windows().CurrentScreenLayout, Folder() + "/Other.SLY"));
  UseLayouts({"Other", "Gone"});
  ASSERT_TRUE(SaveToSLY(session(), *windows().CurrentScreenLayout, Folder() + "/Gone.SLY"));
  UseLayouts({"Other", "Gone"});
  LayoutListModel& list = CreateLayoutList(session());
  list.Show();
  shell().popupMenuChoices = {"TeItem17"};
  list.MouseDown(2, false, 5, 5);
  EXPECT_EQ(*windows().ScreenLayoutNames, (std::vector<std::string>{"Mine", "Other"}));
  EXPECT_TRUE(Exists(Folder() + "/Gone.SLY"));

  list.MouseDown(1, true, 5, 5);
  EXPECT_FALSE(list.BusyUpdating);
  EXPECT_EQ(windows().CurrentScreenLayout->SLName, "Other");
  ASSERT_FALSE(list.Rows.empty());
  EXPECT_EQ(list.Rows.front().Caption, "Other");

  // With one name left, Delete does nothing.
  windows().ScreenLayoutNames = std::vector<std::string>{"Other"};
  list.OtherSL = "Other";
  list.Command("TeItem17");
  EXPECT_EQ(*windows().ScreenLayoutNames, (std::vector<std::string>{"Other"}));
}

// Saving the current layout twice under one name lists it once, by its
// name (not its path); a file damaged is refused whole with its line.
TEST_F(LayoutLists, SavingTheLayoutTwiceListsItsNameOnce) {
  shell().fileChoices = {Folder() + "/Evening", Folder() + "/Evening.SLY"};
  ASaveScreenLayoutExecute(session());
  ASSERT_TRUE(windows().CurrentScreenLayout);
  EXPECT_EQ(windows().CurrentScreenLayout->SLName, "Evening");
  ASaveScreenLayoutExecute(session());
  EXPECT_EQ(*windows().ScreenLayoutNames, (std::vector<std::string>{"Evening"}));
  EXPECT_TRUE(Exists(Folder() + "/Evening.SLY"));
  EXPECT_EQ(shell().fileRequests.back().title, "Save Current Screen Layout");
  ASSERT_NE(LayoutListOf(session()), nullptr);
  EXPECT_TRUE(LayoutListOf(session())->Visible);

  // Retrieving a file gone after it was chosen does nothing.
  shell().fileChoices = {Folder() + "/Gone.SLY"};
  ARestoreScreenLayoutExecute(session());
  EXPECT_EQ(windows().CurrentScreenLayout->SLName, "Evening");
  EXPECT_EQ(shell().fileRequests.back().title, "Restore Saved Screen Layout");
}

// A view saved lands in the deciding power's folder ("Ge" for Germany) and
// is listed; Retrieve
// opens the same folder and applies the view read; renaming writes the new
// file before the old one goes, deleting keeps the file.
TEST_F(LayoutLists, AViewIsSavedInItsPowersFolderRetrievedRenamedAndDeleted) {
  IMapWindow* map = ANewMapWindowExecute(session());
  map->Viewport().CenterOnHex(100, 60);
  const std::string ge = Folder() + "/" +
                         kMajorPowerShortNames[static_cast<std::size_t>(MapViewDecidingPower(session()))];
  shell().fileChoices = {ge + "/Berlin"};
  ASaveMapViewExecute(session());
  EXPECT_EQ(shell().fileRequests.back().folder, ge);
  EXPECT_TRUE(Exists(ge + "/Berlin.MVW"));
  ASSERT_NE(MapViewListOf(session()), nullptr);
  MapViewListModel& list = *MapViewListOf(session());
  EXPECT_EQ(Captions(list), (std::vector<std::string>{"Berlin"}));

  map->Viewport().CenterOnHex(10, 10);
  shell().fileChoices = {ge + "/Berlin.MVW"};
  ARestoreMapViewExecute(session());
  EXPECT_EQ(shell().fileRequests.back().folder, ge);
  EXPECT_TRUE(map->Viewport().ShowsHex(100, 60));
  EXPECT_EQ(Table().Count(), 1);

  shell().fileChoices = {ge + "/Paris"};
  shell().popupMenuChoices = {"MVPopRename"};
  list.MouseDown(0, false, 0, 0);
  EXPECT_EQ(shell().fileRequests.back().title, "Rename Map View Berlin");
  EXPECT_EQ(ViewNames(), (std::vector<std::string>{"Paris"}));
  EXPECT_TRUE(Exists(ge + "/Paris.MVW"));
  EXPECT_FALSE(Exists(ge + "/Berlin.MVW"));
  TMapView read;
  ASSERT_TRUE(ReadMapViewLine(Bytes(ge + "/Paris.MVW"), read));
  EXPECT_EQ(read.MVName, "Paris");

  shell().popupMenuChoices = {"MVPopDelete"};
  list.MouseDown(0, false, 0, 0);
  EXPECT_EQ(Table().Count(), 0);
  EXPECT_TRUE(list.Rows.empty());
  EXPECT_TRUE(Exists(ge + "/Paris.MVW"));
}

// A damaged view file retrieved leaves the table as it was.
TEST_F(LayoutLists, ADamagedViewFileRetrievedChangesNothing) {
  const std::string ge = MapViewsPowerFolder(session(), MapViewDecidingPower(session()));
  std::string error;
  ASSERT_TRUE(files().Replace(platform::NativePath(ge + "/Kiev.MVW"), "Kiev,8\r\n", error));
  shell().fileChoices = {ge + "/Kiev.MVW"};
  messages().ClearShown();
  ARestoreMapViewExecute(session());
  EXPECT_EQ(Table().Count(), 0);
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_NE(messages().Shown().back().text.find("Kiev.MVW is damaged (line 1)"), std::string::npos);
}

// When the store cannot write, the old files stay whole and the message
// names them: a renamed view keeps its name and file, a layout its file.
TEST_F(LayoutLists, AFailedWriteKeepsTheOldFilesAndNamesThem) {
  UseLayouts({});
  ANewMapWindowExecute(session());
  const std::string ge = MapViewsPowerFolder(session(), MapViewDecidingPower(session()));
  shell().fileChoices = {ge + "/Berlin"};
  ASaveMapViewExecute(session());
  ASSERT_TRUE(SaveToSLY(session(), *windows().CurrentScreenLayout, Folder() + "/Mine.SLY"));
  const std::string view = Bytes(ge + "/Berlin.MVW");
  const std::string layout = Bytes(Folder() + "/Mine.SLY");
  ASSERT_FALSE(view.empty());
  ASSERT_FALSE(layout.empty());

  files().capacity = 0;
  messages().ClearShown();
  shell().fileChoices = {ge + "/Paris"};
  shell().popupMenuChoices = {"MVPopRename"};
  MapViewListModel& list = *MapViewListOf(session());
  list.MouseDown(0, false, 0, 0);
  EXPECT_EQ(ViewNames(), (std::vector<std::string>{"Berlin"}));
  EXPECT_EQ(Bytes(ge + "/Berlin.MVW"), view);
  EXPECT_FALSE(Exists(ge + "/Paris.MVW"));
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_NE(messages().Shown().back().text.find("Paris.MVW"), std::string::npos);

  messages().ClearShown();
  shell().fileChoices = {Folder() + "/Renamed"};
  LayoutListModel& layouts = CreateLayoutList(session());
  layouts.Show();
  layouts.Command("SLPopRename");
  EXPECT_EQ(Bytes(Folder() + "/Mine.SLY"), layout);
  EXPECT_FALSE(Exists(Folder() + "/Renamed.SLY"));
  EXPECT_EQ(windows().CurrentScreenLayout->SLName, "Mine");
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_NE(messages().Shown().back().text.find("Mine.SLY"), std::string::npos);
}

}  // namespace
}  // namespace veltrana
