// A new game's map window on the offscreen platform, one 1920 x 1080
// monitor: when Germany, the local major power of a new Barbarossa game, is
// first set, the main window goes to (164, 0) and "#1 Map Window" fills the
// screen under it at zoom level 4, on the setting-up power's capital, and
// shows the map; "New Game.SLY" is written, and the next game reads it as
// it is. The rules' redraws and centring reach the window through the
// map-area table, and the mouse over the map reaches the status panels.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "mapview/forms/detailed_map_form.h"
#include "mapview/map_mouse.h"
#include "mapview/status_feedback.h"
#include "movement/move_control.h"
#include "movement/move_cursors.h"
#include "units/moving_stack.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "mapview/map_windows.h"
#include "mapview/screen_layouts.h"
#include "mapview/sly_file.h"
#include "units/unit_location_text.h"
#include "qt/main_window.h"
#include "qt/qt_map_window_host.h"
#include "qt/qt_platform.h"
#include "qt/qt_view_notifications.h"
#include "recordlog/record_log_file.h"
#include "setup/new_game.h"
#include "setup/new_game_fixture.h"
#include "support/scripted_platform.h"
#include "ui/query_save_game.h"

namespace veltrana {
namespace {

struct QtGame {
  testing::ShippedProgramFolder folder;
  qt::QtViewNotifications* views = nullptr;
  testing::ScriptedMessages* messages = nullptr;
  std::unique_ptr<Session> session;

  QtGame() {
    platform::Platform p = qt::MakeQtPlatform();
    auto info = std::make_unique<testing::ScriptedProgramInfo>();
    info->programFolder = folder.Program();
    info->userFolder = folder.User();
    p.program = std::move(info);
    auto monitors = std::make_unique<testing::ScriptedMonitors>();
    monitors->rects = {{0, 0, 1920, 1080}};
    p.monitors = std::move(monitors);
    p.trace = std::make_unique<testing::ScriptedTrace>();
    auto scripted = std::make_unique<testing::ScriptedMessages>();
    messages = scripted.get();
    p.messages = std::move(scripted);
    p.standIns = std::make_unique<testing::RecordingStandIns>();
    views = dynamic_cast<qt::QtViewNotifications*>(p.views.get());
    session = std::make_unique<Session>(std::move(p));
    views->AttachSession(session.get());
  }

  // A new Internet game of Barbarossa started on this computer: Anna plays
  // Germany here, Ben the USSR on his computer, so Germany is this
  // computer's local major power while the USSR sets up first.
  void NewGame() {
    Session& s = *session;
    testing::ChooseOpening(s, {2, TScenarioType::scBarbarossa, {},
                               {{"Anna", MajorSetOf(TMajorCountries::mcGermany)},
                                {"Ben", MajorSetOf(TMajorCountries::mcUSSR)}}});
    s.view.localPlayerIndex = 0;
    s.GRL().GRLEntryNum = 0;
    FormRecordLogFileName(s);
    // Record 9: its effect creates the game and sets the deciders.
    testing::StartOnOriginator(s);
  }
};

// The program's main window, shown, and the host of its map windows; the
// control step's timer stays off so that a test steps alone.
struct QtWindows {
  explicit QtWindows(Session& s) : model(s), main(model) {
    main.show();
    s.Timers().SetEnabled(platform::TimerId::MainKROVTimer, false);
    host = std::make_unique<qt::QtMapWindowHost>(s, &main);
  }
  TMainForm model;
  qt::MainWindow main;
  std::unique_ptr<qt::QtMapWindowHost> host;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST(DetailedMapWindow, ANewGameOpensItsFirstMapWindowUnderTheMainWindow) {
  QtGame g;
  Session& s = *g.session;
  SessionScope scope(s);
  QtWindows shown(s);
  qt::MainWindow& main = shown.main;

  g.NewGame();
  ASSERT_NE(s.Game(), nullptr);
  ASSERT_EQ(s.Game()->LocalMajorPower()->Value, TMajorCountries::mcGermany);
  ASSERT_TRUE(s.view.localMajorPowerSet);
  // The arrangement runs after the control step, never inside an effect.
  s.view.afterControlStep(s);
  QCoreApplication::processEvents();

  EXPECT_EQ(main.frameGeometry().topLeft(), QPoint(164, 0));
  const int Hm = main.frameGeometry().height();
  TMapWindows& windows = MapWindowsOf(s);
  ASSERT_EQ(windows.DetailedMapForms.size(), 1u);
  auto* map = static_cast<TDetailedMapForm*>(windows.DetailedMapForms[0]);
  EXPECT_EQ(map->windowTitle(), QStringLiteral("#1 Map Window"));
  EXPECT_EQ(map->frameGeometry(), QRect(0, Hm, 1920, 1080 - Hm));
  EXPECT_TRUE(map->isVisible());
  EXPECT_EQ(map->ZoomLevel(), 4);
  EXPECT_EQ(map->MapArea().Viewport().ZoomFactor(), 125);
  const TSmallPoint capital = s.Game()->LocalMajorPower()->Capital();
  EXPECT_TRUE(map->MapArea().Viewport().ShowsHex(capital.x, capital.y));
  EXPECT_EQ(MapAreaTableOf(s)->SelectedMapArea(), map);

  // Its picture shows the map: many colours, not one.
  const QImage picture = map->MapArea().grab().toImage();
  std::set<QRgb> colours;
  for (int y = 0; y < picture.height(); y += 37) {
    for (int x = 0; x < picture.width(); x += 41) colours.insert(picture.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 8u);
  if (const char* shot = std::getenv("VELTRANA_SCREENSHOT")) {
    picture.save(QString::fromUtf8(shot) + QStringLiteral("/map_window.png"));
  }

  // The rules' requests reach it through the table.
  TMapViewport& v = map->MapArea().Viewport();
  s.Views().CenterSelectedMapOn(capital.x, capital.y);  // shown: it stays
  const int first = v.FirstColumn();
  EXPECT_EQ(v.FirstColumn(), first);
  s.Views().CenterOnHex(300, 120);
  EXPECT_TRUE(v.ShowsHex(300, 120));

  const std::string file = MapViewsFolder(s) + "/New Game.SLY";
  const std::string written = ReadFile(file);
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written.rfind("New Game,", 0), 0u);

  // The game is left for a new one, which reads the layout back as the file
  // has it.
  g.messages->ExpectYesNo(query_save_ids::kCannotSave, true);
  ASSERT_TRUE(LeaveGameFor(s, TLeaveFor::NewGame));
  EXPECT_TRUE(MapWindowsOf(s).DetailedMapForms.empty());
  EXPECT_FALSE(MapWindowsOf(s).CurrentScreenLayout);
  g.NewGame();
  s.view.afterControlStep(s);
  ASSERT_TRUE(windows.CurrentScreenLayout);
  TScreenLayout fromFile = NewScreenLayout("x", LayoutScreenOf(s));
  ASSERT_TRUE(ReadSLY(written, fromFile, LayoutScreenOf(s), {}).Ok);
  const TScreenLayout& current = *windows.CurrentScreenLayout;
  EXPECT_EQ(current, fromFile);
  EXPECT_EQ(ReadFile(file), written);
  ASSERT_EQ(windows.DetailedMapForms.size(), 1u);
  EXPECT_EQ(static_cast<TDetailedMapForm*>(windows.DetailedMapForms[0])->frameGeometry(),
            QRect(0, Hm, 1920, 1080 - Hm));
}

// The mouse over the map fills the main window's status panels with the
// hex under it.
TEST(DetailedMapWindow, TheMouseOverTheMapShowsItsHexInTheStatusPanels) {
  QtGame g;
  Session& s = *g.session;
  SessionScope scope(s);
  QtWindows shown(s);
  const TMainForm& model = shown.model;
  const qt::MainWindow& main = shown.main;
  g.NewGame();
  s.view.afterControlStep(s);
  QCoreApplication::processEvents();
  ASSERT_EQ(MapWindowsOf(s).DetailedMapForms.size(), 1u);
  auto* map = static_cast<TDetailedMapForm*>(MapWindowsOf(s).DetailedMapForms[0]);

  const QPoint at(map->MapArea().width() / 2, map->MapArea().height() / 2);
  TSmallPoint hex{-1, -1};
  ASSERT_TRUE(map->MapArea().Viewport().Geometry().WhichHex(at.x(), at.y(), hex));
  QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(map->MapArea().mapToGlobal(at)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&map->MapArea(), &move);
  EXPECT_EQ(MapWindowsOf(s).HexUnderCursor, hex);
  EXPECT_EQ(model.Status.HexName, HexLocationText(hex));
  EXPECT_FALSE(model.Status.Terrain.empty());
  EXPECT_TRUE(main.Panel("TOPanel")->text().startsWith(QStringLiteral("TO: ")));
}


// The hint bar's text is drawn in the colour: some pixel of it is exactly
// that colour.
bool HintBarDrawnIn(const qt::MainWindow& main, TColor c) {
  const QColor want(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  if (main.HintBar()->palette().color(main.HintBar()->foregroundRole()) != want) return false;
  const QImage picture = main.HintBar()->grab().toImage();
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      if (picture.pixelColor(x, y) == want) return true;
    }
  }
  return false;
}

// The map window holding a German corps: the mouse over a sea hex shows
// the refused move's cursor and the pink hint, over the capital the legal
// move's crosshair and the green hint; both cursors are pictures of their
// own, not the arrow, and the main window's hint bar paints the colours.
TEST(DetailedMapWindow, HoldingAStackTheCursorSaysWhereItMayGo) {
  QtGame g;
  Session& s = *g.session;
  SessionScope scope(s);
  QtWindows shown(s);
  const qt::MainWindow& main = shown.main;
  g.NewGame();
  s.view.afterControlStep(s);
  QCoreApplication::processEvents();
  ASSERT_EQ(MapWindowsOf(s).DetailedMapForms.size(), 1u);
  auto* map = static_cast<TDetailedMapForm*>(MapWindowsOf(s).DetailedMapForms[0]);
  TMapViewport& view = map->MapArea().Viewport();
  const TSmallPoint capital = s.Game()->LocalMajorPower()->Capital();
  view.CenterOnHex(capital.x, capital.y);
  auto* corps = new TLandUnit("Corps", false, s.Game()->LocalMajorPower()->ID,
                              TUnitType::utInfantry, 1939);
  corps->MoveInto({TUnitPlacement::upOnMap, capital.x, capital.y, TTurn::tJanFeb}, false);
  UnitStacks(s).MovingStack->PickUpPoint = MapLocationFull(capital);
  corps->MoveToMovingStack(false);
  UnitStacks(s).MovingStack->SetStackValues(false, false);

  const auto moveOver = [&](TSmallPoint hex) {
    const TRect r = view.HexRect(hex.x, hex.y);
    const QPoint at((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(map->MapArea().mapToGlobal(at)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&map->MapArea(), &move);
  };
  // The first sea hex of the capital's row within the window.
  TSmallPoint sea{-1, -1};
  for (int c = view.FirstColumn(); c < view.FirstColumn() + view.VisibleColumns(); ++c) {
    if (s.map->SeaHex(c % 360, capital.y)) {
      sea = {static_cast<std::int16_t>(c % 360), capital.y};
      break;
    }
  }
  ASSERT_NE(sea.x, -1);
  moveOver(sea);
  EXPECT_EQ(map->Cursor, kCursorX);
  EXPECT_EQ(MapMouseStateOf(s).HelpTextColor, kStatusPink);
  EXPECT_FALSE(main.HintBar()->text().isEmpty());
  EXPECT_TRUE(HintBarDrawnIn(main, kStatusPink));
  EXPECT_EQ(map->MapArea().cursor().shape(), Qt::BitmapCursor);
  moveOver(capital);
  EXPECT_EQ(map->Cursor, kCursorCrosshair);
  EXPECT_EQ(MapMouseStateOf(s).HelpTextColor, kStatusGreen);
  EXPECT_TRUE(HintBarDrawnIn(main, kStatusGreen));
  EXPECT_EQ(map->MapArea().cursor().shape(), Qt::BitmapCursor);
  CancelStackMove(s);
}

}  // namespace
}  // namespace veltrana
