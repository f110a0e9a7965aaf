// Screen layouts on this computer's windows: applying a layout opens and
// closes detailed map windows to match it and always puts the main window
// at the top; acquiring reads a view across the seam; the first local major
// power arranges the windows from "New Game.SLY", which the next game reads
// back; a damaged file keeps the layout in force. None of it is a record.

#include "mapview/screen_layouts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "combat/land_combat_dialog.h"
#include "game/land_combat_phase.h"
#include "game/central_control.h"
#include "mapview/global_map_window.h"
#include "mapview/layout_lists.h"
#include "mapview/map_windows.h"
#include "mapview/sly_file.h"
#include "recordlog/grl_state.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "support/fake_map_windows.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"
#include "ui/form_placement.h"

namespace veltrana {
namespace {

using testing::FakeMapWindow;

class ScreenLayouts : public testing::GameTest {
 protected:
  void SetUp() override {
    Build(1, TScenarioType::scBarbarossa);
    program().userFolder = folder.Str();
    files().onDisk = true;
    computer.scripted.monitors().rects = {{0, 0, 1920, 1080}};
    ComputeDesktopBounds(session());
    AttachMapWindowHost(session(), &host);
  }
  void TearDown() override {
    EndGameScreenLayout(session());
    AttachMapWindowHost(session(), nullptr);
  }
  TMapWindows& windows() { return MapWindowsOf(session()); }
  std::string NewGameFile() { return MapViewsFolder(session()) + "/New Game.SLY"; }
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  testing::TempFolder folder;
  testing::FakeMapWindowHost host;
};

TScreenLayout WithMaps(int Count) {
  TScreenLayout L = NewScreenLayout("Three", {0, 0, 1920, 1080, 130});
  L.MainFor.ForPos.Left = 300;
  L.MainFor.ForPos.Top = 77;
  for (int i = 0; i < Count; ++i) {
    TDetailedMap D = DefaultDetailedMap({0, 0, 1920, 1080, 130}, {static_cast<std::int16_t>(40 + i), 30});
    D.ForSize = {600, 400};
    L.SLDetailedMaps.push_back(D);
  }
  L.SLDetailedMapCount = Count;
  return L;
}

TEST_F(ScreenLayouts, ApplyingOpensAndClosesMapWindowsAndPutsTheMainWindowAtTheTop) {
  for (int i = 0; i < 5; ++i) ANewMapWindowExecute(session());
  ApplyScreenlayout(session(), WithMaps(3));
  EXPECT_EQ(windows().DetailedMapForms.size(), 3u);
  EXPECT_EQ(host.freed, 2);
  EXPECT_EQ(host.main.Left, 300);
  EXPECT_EQ(host.main.Top, 0);
  EXPECT_TRUE(host.mainShown);
  TruncateDetailedMaps(session(), 1);
  ApplyScreenlayout(session(), WithMaps(3));
  ASSERT_EQ(windows().DetailedMapForms.size(), 3u);
  for (IMapWindow* W : windows().DetailedMapForms) {
    auto* fake = static_cast<FakeMapWindow*>(W);
    EXPECT_TRUE(fake->visible);
    EXPECT_EQ(fake->bounds.Width, 600);
    EXPECT_EQ(fake->margin, 10);
  }
  EXPECT_EQ(MapAreaTableOf(session())->SelectedMapArea(), windows().DetailedMapForms.back());
  EXPECT_NE(GlobalMapOf(session()), nullptr);
}

// The global map's record: applying places, zooms and shows the window (a
// second apply keeps it shown), acquiring gives the record back, a layout
// without the window hides it; showing the window takes the current
// layout's place.
TEST_F(ScreenLayouts, TheGlobalMapTakesItsRecordAndGivesItBack) {
  TScreenLayout L = WithMaps(1);
  L.GlobalMapFor.ForPos = {true, true, 700, 500};
  L.GlobalMapFor.ForSize = {600, 400};
  L.GlobalMapFor.DoubleSize = false;
  ApplyScreenlayout(session(), L);
  TGlobalMapWindow* globe = GlobalMapOf(session());
  ASSERT_NE(globe, nullptr);
  EXPECT_TRUE(globe->Visible);
  EXPECT_EQ((TFormRect{globe->Left, globe->Top, globe->Width, globe->Height}), (TFormRect{700, 500, 600, 400}));
  EXPECT_FALSE(globe->DoubleSize());
  EXPECT_EQ(globe->GlobeDisplay->PixelsPerHex, 2);
  ApplyScreenlayout(session(), L);
  EXPECT_TRUE(globe->Visible);
  EXPECT_EQ(CreateScreenLayout(session(), "Back").GlobalMapFor, L.GlobalMapFor);

  L.GlobalMapFor.ForPos.Exists = false;
  ApplyScreenlayout(session(), L);
  EXPECT_FALSE(globe->Visible);
  EXPECT_FALSE(CreateScreenLayout(session(), "Back").GlobalMapFor.ForPos.Visible);

  TScreenLayout current = WithMaps(1);
  current.GlobalMapFor.ForPos = {true, false, 100, 150};
  current.GlobalMapFor.ForSize = {500, 300};
  current.GlobalMapFor.DoubleSize = true;
  windows().CurrentScreenLayout = current;
  ToggleGlobalMap(session());
  EXPECT_TRUE(globe->Visible);
  EXPECT_EQ((TFormRect{globe->Left, globe->Top, globe->Width, globe->Height}), (TFormRect{100, 150, 500, 300}));
  EXPECT_EQ(globe->GlobeDisplay->PixelsPerHex, 4);
}

// A view is acquired by its middle column: across the seam it wraps, and a
// view one column wide is centred on that column, never on the far side
// of the world.
TEST_F(ScreenLayouts, AViewIsAcquiredByItsMiddleColumn) {
  FakeMapWindow* W = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
  W->visible = true;
  const struct {
    const char* name;
    int width;
    int first;
    int centre;
  } cases[] = {
      {"16 columns across the seam, 350 to 4 or 5", 1300, 350, 357},
      {"one column", 1, 100, 100},
      {"one column at the seam", 1, 359, 359},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    W->Viewport().SetClientSize(c.width, 300);
    W->Viewport().SetFirstColumnRow(c.first, 40);
    if (c.width == 1) {
      ASSERT_EQ(W->Viewport().LastColumn(), W->Viewport().FirstColumn());
    }
    TScreenLayout L = CreateScreenLayout(session(), "Seam");
    ASSERT_EQ(L.SLDetailedMapCount, 1);
    EXPECT_EQ(L.SLDetailedMaps[0].DMMapSettings.MSCenterHex.x, c.centre);
    EXPECT_EQ(L.SLDetailedMaps[0].DMMapSettings.MSZoom, 4);
  }
}

TEST_F(ScreenLayouts, TheFirstLocalMajorPowerArrangesTheWindowsAndTheNextGameReadsTheFile) {
  game().BypassPhase(TPhase::pSetup);
  const std::int32_t entry = session().GRL().GRLEntryNum;
  session().view.localMajorPowerSet = true;
  session().view.afterControlStep(session());
  ASSERT_TRUE(windows().CurrentScreenLayout);
  ASSERT_EQ(windows().DetailedMapForms.size(), 1u);
  auto* map = static_cast<FakeMapWindow*>(windows().DetailedMapForms[0]);
  EXPECT_EQ(map->Caption(), "#1 Map Window");
  EXPECT_EQ(map->bounds, (TFormRect{0, 130, 1920, 1080 - 130}));
  EXPECT_TRUE(map->visible);
  const TSmallPoint capital = game().LocalMajorPower()->Capital();
  EXPECT_TRUE(map->Viewport().ShowsHex(capital.x, capital.y));
  EXPECT_EQ(host.main.Left, 164);
  // The global map shows as the layout's record says (not toggled off
  // after it).
  ASSERT_TRUE(windows().CurrentScreenLayout->GlobalMapFor.ForPos.Visible);
  ASSERT_NE(GlobalMapOf(session()), nullptr);
  EXPECT_TRUE(GlobalMapOf(session())->Visible);
  EXPECT_EQ(session().GRL().GRLEntryNum, entry);  // no record
  const std::string written = Read(NewGameFile());
  ASSERT_FALSE(written.empty());

  // The next game reads the file as it is.
  EndGameScreenLayout(session());
  EXPECT_TRUE(host.windows.empty());
  session().view.localMajorPowerSet = true;
  session().view.afterControlStep(session());
  ASSERT_TRUE(windows().CurrentScreenLayout);
  TScreenLayout fromFile = NewScreenLayout("x", LayoutScreenOf(session()));
  ASSERT_TRUE(ReadSLY(written, fromFile, LayoutScreenOf(session()), {}).Ok);
  EXPECT_EQ(*windows().CurrentScreenLayout, fromFile);
  EXPECT_EQ(Read(NewGameFile()), written);
  EXPECT_EQ(windows().DetailedMapForms.size(), 1u);
  ASSERT_NE(GlobalMapOf(session()), nullptr);
  EXPECT_TRUE(GlobalMapOf(session())->Visible);
}

// A layout made before anything worked the desktop out (a restored game's,
// say) asks the platform for the monitors: the screen is judged by its real
// size, and no box says a monitor of width 0 is too small.
TEST_F(ScreenLayouts, TheNewGameLayoutWorksTheDesktopOutFromTheMonitors) {
  session().view.DesktopBounds = {};
  messages().ClearShown();
  game().BypassPhase(TPhase::pSetup);
  session().view.localMajorPowerSet = true;
  session().view.afterControlStep(session());
  for (const auto& shown : messages().Shown()) ADD_FAILURE() << shown.text;
  EXPECT_EQ(session().view.DesktopBounds, (SessionView::DesktopRect{0, 0, 1920, 1080}));
  ASSERT_EQ(windows().DetailedMapForms.size(), 1u);
  EXPECT_EQ(static_cast<FakeMapWindow*>(windows().DetailedMapForms[0])->bounds,
            (TFormRect{0, 130, 1920, 1080 - 130}));
}

// The first power's tray shows before there is a map to move: the first
// map window opens on the group the tray shows (with Center checked), not
// on the capital.
TEST_F(ScreenLayouts, TheFirstMapWindowOpensOnTheGroupTheTrayShows) {
  const TSmallPoint capital = game().LocalMajorPower()->Capital();
  const TSmallPoint far{static_cast<std::int16_t>((capital.x + 180) % kMapColumns), 150};
  for (const bool centre : {true, false}) {
    SCOPED_TRACE(centre ? "Center checked" : "Center unchecked");
    TSetupGroups& groups = SetupGroups(session());
    TSetupLocation loc;
    loc.LType = TSetupLocationType::lSpecificHex;
    loc.SpecificColumn = far.x;
    loc.SpecificRow = far.y;
    groups.SetupStackTable.push_back(std::make_unique<TSetupStack>(loc, 1));
    groups.SetupForm = std::make_unique<TSetupForm>(session());
    TSetupForm& tray = *groups.SetupForm;
    tray.Groups = {"Far"};
    tray.GroupsItemIndex = 0;
    tray.Visible = true;
    tray.CCenterChecked = centre;

    session().view.localMajorPowerSet = true;
    session().view.afterControlStep(session());
    ASSERT_EQ(windows().DetailedMapForms.size(), 1u);
    IMapWindow& map = *windows().DetailedMapForms[0];
    EXPECT_EQ(map.Viewport().ShowsHex(far.x, far.y), centre);
    EXPECT_EQ(map.Viewport().ShowsHex(capital.x, capital.y), !centre);

    groups.SetupForm.reset();
    groups.SetupStackTable.clear();
    EndGameScreenLayout(session());
  }
}

TEST_F(ScreenLayouts, SavingAndLoadingKeepTheFileAndADamagedFileKeepsTheLayout) {
  ANewMapWindowExecute(session())->SetVisible(true);
  TScreenLayout L = CreateScreenLayout(session(), "Mine");
  // Places the reading keeps as they are (it pulls back any place less than
  // 300 pixels from the desktop's right or bottom edge).
  L.SetupFor.ForPos.Top = 700;
  L.ScreenLayoutsFor.ForPos.Left = 1500;
  for (TMapViewList& list : L.MapViewsFor) list.ForPos = {true, true, 1500, 700};
  // The layout list window exists (loading the file makes it): the file
  // lists the layout's own name either way.
  CreateLayoutList(session());
  ASSERT_TRUE(SaveToSLY(session(), L, "Mine"));
  const std::string path = MapViewsFolder(session()) + "/Mine.SLY";
  const std::string first = Read(path);
  LoadFromSLY(session(), path);
  ASSERT_TRUE(windows().CurrentScreenLayout);
  EXPECT_EQ(windows().CurrentScreenLayout->SLName, "Mine");
  TScreenLayout again = *windows().CurrentScreenLayout;
  ASSERT_TRUE(SaveToSLY(session(), again, path));
  EXPECT_EQ(Read(path), first);

  // A damaged file: said with its line, and the layout in force stays.
  const TScreenLayout before = *windows().CurrentScreenLayout;
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << first.substr(0, first.find("\r\n") + 2) << "x,0\r\n";
  }
  messages().ClearShown();
  LoadFromSLY(session(), path);
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text, "The screen layout file " + path + " is damaged (line 2).");
  ASSERT_TRUE(windows().CurrentScreenLayout);
  EXPECT_EQ(*windows().CurrentScreenLayout, before);
  // A file without a detailed map says so and gets the default one.
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << first.substr(0, first.rfind("\r\n1\r\n")) << "\r\n0\r\n";
  }
  messages().ClearShown();
  LoadFromSLY(session(), path);
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text, "[LoadFromSLY]:  Detailed map left = 0.");
}

// The land combat window opens where the current layout keeps it, pulled
// inside its monitor (else the form-placement rule places it); a layout acquired
// while the window exists keeps its place, and one applied in the phase
// moves it there.
TEST_F(ScreenLayouts, TheLandCombatWindowTakesItsPlaceFromTheLayoutAndGivesItBack) {
  const std::optional<TFormRect> byRule;
  EXPECT_EQ(LandCombatFormPlace(session(), 600, 500), byRule) << "no layout";
  windows().CurrentScreenLayout = NewScreenLayout("x", LayoutScreenOf(session()));
  const struct {
    TFormPostion stored;
    std::optional<TFormRect> place;
  } cases[] = {
      {{false, true, 164, 130}, byRule},
      {{true, false, 164, 130}, TFormRect{164, 130, 600, 500}},
      {{true, true, 5000, -40}, TFormRect{1920 - 600, 0, 600, 500}},
      {{true, true, -3000, 900}, TFormRect{0, 1080 - 500, 600, 500}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.stored.Left) + "," + std::to_string(k.stored.Top));
    windows().CurrentScreenLayout->LandCombatResolutionFor.ForPos = k.stored;
    EXPECT_EQ(LandCombatFormPlace(session(), 600, 500), k.place);
  }

  // Acquired: only once the window stands somewhere.
  game().BypassPhase(TPhase::pLandCombatResolution);
  LandCombatDialogModel& dialog = LandCombatPhase(session())->EnsureDialog(session());
  EXPECT_FALSE(CreateScreenLayout(session(), "Mine").LandCombatResolutionFor.ForPos.Exists);
  dialog.WindowPlace = TFormRect{300, 200, 600, 500};
  TScreenLayout L = CreateScreenLayout(session(), "Mine");
  EXPECT_EQ(L.LandCombatResolutionFor.ForPos, (TFormPostion{true, true, 300, 200}));
  ASSERT_TRUE(SaveToSLY(session(), L, "Mine"));
  const std::string path = MapViewsFolder(session()) + "/Mine.SLY";
  std::istringstream lines(Read(path));
  std::string line;
  for (int n = 0; n < 18; ++n) std::getline(lines, line);
  EXPECT_EQ(line, "-1,-1,300,200\r");

  // Applied in the phase, the layout moves the window (pulled inside).
  dialog.WindowPlace = TFormRect{10, 10, 600, 500};
  L.LandCombatResolutionFor.ForPos = {true, true, 1700, 150};
  ApplyScreenlayout(session(), L);
  EXPECT_EQ(dialog.PlaceGiven, (TFormRect{1920 - 600, 150, 600, 500}));
  dialog.PlaceGiven.reset();
  game().BypassPhase(TPhase::pLandCombatDeclaration);
  ApplyScreenlayout(session(), L);
  EXPECT_FALSE(dialog.PlaceGiven) << "outside its phase";
  LandCombatPhase(session())->FreeDialog();
  EXPECT_FALSE(CreateScreenLayout(session(), "Mine").LandCombatResolutionFor.ForPos.Exists);
}

}  // namespace
}  // namespace veltrana
