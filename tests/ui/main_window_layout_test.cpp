// The main window's strip: the factories-and-resources text of a hex, the
// status panels the mouse fills as it moves over a map window, the zoom
// slider, the display switches and the autoscroll settings.
// The world: the stack world (two German land hexes, kLand and kOtherLand,
// sea area 3 in rows 58 to 63) with one detailed map window selected.

#include "ui/main_window_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../units/stack_fixture.h"
#include "game/krov_game.h"
#include "mapview/map_mouse.h"
#include "mapview/map_windows.h"
#include "support/fake_map_windows.h"
#include "support/temp_folder.h"
#include "mapview/map_area_table.h"
#include "ui/action_table.h"
#include "ui/main_form.h"
#include "units/special_unit.h"
#include "world/game_res.h"

namespace veltrana::testing {
namespace main_window_layout_test {

using MC = TMajorCountries;

// Plays a game session against fake map windows: a test changes the map, the view settings or the
// form, calls one entry point, and reads the outcome from the form's fields or from the fake
// window. Form, host and window hang on one session, so a command given to the form shows in the
// window and in the session's view settings alike. SetUp works in a fixed order: the form is
// created, the area table made, the host attached, and then the first detailed window is asked
// for. TearDown drops the windows while the host is still attached.
class MainWindowStrip : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    program().userFolder = folder.Str();
    for (TSmallPoint hex : {kLand, kOtherLand}) {
      session().map->SetHexControlID(hex.x, hex.y, fixture::Germany);
    }
    // MapMouseMove fills no panel while the local major power is null, so the mouse tests depend
    // on this line.
    session().Game()->FLocalMajorPower = major(MC::mcGermany);
    form.FormCreate();
    host.mainForm = &form;
    CreateMapAreaTable(session());
    AttachMapWindowHost(session(), &host);
    // The cast is unchecked. It holds because the host attached one line earlier is the fake one,
    // whose windows are FakeMapWindow objects.
    window = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
    window->visible = true;
  }
  void TearDown() override {
    TruncateDetailedMaps(session(), 0);
    AttachMapWindowHost(session(), nullptr);
    FreeMapAreaTable(session());
  }
  TMap& map() { return *session().map; }
  // Oil wells of the hex, each an oil resource of the hex's controller.
  void Wells(TSmallPoint hex, int wells) {
    map().FPermResourceList.Add(TSiteClass::GameRes, hex.x, hex.y, nullptr);
    map().FPermResourceList.SetOilWells(hex.x, hex.y, static_cast<std::uint8_t>(wells));
    // Numbers run from 1, not 0: Wells(h, 3) makes wells 1, 2 and 3, and Oil(h, 2) finds the
    // middle one. The owner is fixed as Germany rather than read from the map, so the hex should
    // be under German control beforehand.
    for (int i = 1; i <= wells; ++i) {
      map().FResourceList.AddResource(TSiteClass::OilResource, hex.x, hex.y, major(MC::mcGermany),
                                      i, false);
    }
  }
  // Ask for a well that Wells has already made. The search result is dereferenced whether or not
  // the expectation holds.
  TOilResource& Oil(TSmallPoint hex, int index) {
    TGameRes* res = nullptr;
    EXPECT_TRUE(map().FResourceList.Search(TSiteClass::OilResource, hex.x, hex.y,
                                           major(MC::mcGermany), index, res));
    return static_cast<TOilResource&>(*res);
  }
  std::string FactRes(TSmallPoint hex) { return StatusFactRes(session(), hex.x, hex.y); }

  TempFolder folder;
  TMainForm form{session()};
  // The host keeps a plain pointer to the form. Members are destroyed in reverse order, so the
  // host is gone before the form it points to.
  FakeMapWindowHost host;
  FakeMapWindow* window = nullptr;
};

// Parts are joined with a slash, and a part with nothing to say leaves neither a caption nor a
// stray slash.
TEST_F(MainWindowStrip, TheFactoriesAndResourcesTextJoinsItsPartsInTheirOrder) {
  using Make = std::function<void(TSmallPoint)>;
  const struct Case {
    const char* what;
    Make make;
    const char* text;
  } cases[] = {
      {"nothing", [](TSmallPoint) {}, ""},
      {"one plain factory",
       [this](TSmallPoint h) { map().FFactoryList.FactoryAdd(h.x, h.y, false); }, "Fact: 1"},
      {"a damaged factory of two",
       [this](TSmallPoint h) {
         map().FFactoryList.Add(TSiteClass::FactoryHex, h.x, h.y, major(MC::mcGermany));
         map().FFactoryList.SetFactoryType(h.x, h.y, TFactoryTypes::ftRR);
         // Index 0 marks the first of the hex's two factories. The leading count still includes
         // the damaged one, hence 2(1D) and not 1(1D).
         map().FFactoryList.SetFactoryDamaged(h.x, h.y, 0, true);
       },
       "Fact: 2(1D)"},
      {"two mines and a major port",
       [this](TSmallPoint h) {
         map().FPermResourceList.Add(TSiteClass::GameRes, h.x, h.y, nullptr);
         map().FPermResourceList.SetMines(h.x, h.y, 2);
         map().SetPort(h.x, h.y, TPortTypes::ptMajor);
       },
       "Res: 2/Major port"},
      {"three wells, one damaged and one lost",
       [this](TSmallPoint h) {
         Wells(h, 3);
         // Well 1 counts under D, well 2 under L, and well 3 is untouched. The total stays 3,
         // which gives 3(1D/1L).
         Oil(h, 1).Damaged = true;
         Oil(h, 2).ProductionLost = true;
       },
       "Oil: 3(1D/1L)"},
      {"a well whose production is lost",
       [this](TSmallPoint h) {
         Wells(h, 1);
         // With no damaged well the D part drops out together with its slash, so the brackets hold
         // 1L alone.
         Oil(h, 1).ProductionLost = true;
       },
       "Oil: 1(1L)"},
      {"an iced-in minor port",
       [this](TSmallPoint h) {
         map().SetPort(h.x, h.y, TPortTypes::ptMinor);
         map().SetIcedIn(h.x, h.y, true);
       },
       "Minor port (iced-in)"},
      {"a synthetic oil plant before the factory",
       [this](TSmallPoint h) {
         (new TSpecialUnit(fixture::Germany, 1941, TUnitType::utSynthOil))->MoveInto(At(h), false);
         map().FFactoryList.FactoryAdd(h.x, h.y, false);
       },
       "Synth: 1/Fact: 1"},
  };
  // Each case on a German hex of its own.
  std::int16_t column = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The column moves on by one for each case, from 100 to 107 for the eight cases, so factories,
    // wells and ports of an earlier case can't leak into a later text.
    const TSmallPoint hex{column++, 30};
    map().SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    map().SetHexCountryID(hex.x, hex.y, fixture::Germany);
    // Control is set before make runs, because Wells and the factory cases register Germany as the
    // owner.
    map().SetHexControlID(hex.x, hex.y, fixture::Germany);
    c.make(hex);
    EXPECT_EQ(FactRes(hex), c.text);
  }
  EXPECT_EQ(StatusFactRes(session(), -1, 10), "");
  EXPECT_EQ(StatusFactRes(session(), 10, 195), "");
}

TEST_F(MainWindowStrip, TheMouseOverAHexFillsTheStatusPanels) {
  map().FFactoryList.FactoryAdd(kLand.x, kLand.y, false);
  MapMouseMove(session(), kLand, false, {});
  EXPECT_EQ(MapWindowsOf(session()).HexUnderCursor, kLand);
  // A reference, not a copy: the checks after the second mouse move read the new contents through
  // it.
  const TStatusPanels& s = form.Status;
  EXPECT_EQ(s.FactRes, "Fact: 1");
  EXPECT_EQ(s.Terrain, "Clear");
  EXPECT_EQ(s.Control, "Germany");
  // rfind with position 0 can match at the very start alone, so this is a starts-with test. The
  // area's name after the prefix is left open.
  EXPECT_EQ(s.TheaterOfOperations.rfind("TO: ", 0), 0u);
  EXPECT_EQ(s.AreaOfOperations.rfind("AO: ", 0), 0u);
  EXPECT_EQ(s.LandRegion.rfind("LR: ", 0), 0u);
  // The second colour of the pair swaps between land and sea. Here it is white for the area of
  // operations and black for the land region; over kSea it is black for the first and white for
  // the second.
  EXPECT_EQ(s.AreaOfOperationsColours, (TPanelColours{{0x80, 0x40, 0x00}, {255, 255, 255}}));
  EXPECT_EQ(s.LandRegionColours, (TPanelColours{{0xF0, 0xD0, 0x40}, {0, 0, 0}}));

  // Over the sea the panels name the sea area group and the sea area.
  MapMouseMove(session(), kSea, false, {});
  // The text of kLand has to be overwritten with an empty one, or "Fact: 1" would linger over the
  // sea.
  EXPECT_EQ(s.FactRes, "");
  EXPECT_EQ(s.Control, "None");
  EXPECT_EQ(s.Terrain, "Sea");
  EXPECT_EQ(s.AreaOfOperations.rfind("SAG: ", 0), 0u);
  EXPECT_EQ(s.LandRegion, "SA: Sea 3");
  EXPECT_EQ(s.AreaOfOperationsColours, (TPanelColours{{0xC0, 0xDC, 0xC0}, {0, 0, 0}}));
  EXPECT_EQ(s.LandRegionColours, (TPanelColours{{0x00, 0x00, 0x80}, {255, 255, 255}}));
}

// The panels showed a hex of the game left: as the game goes they are
// empty again (their captions, no colours), and the view is told.
TEST_F(MainWindowStrip, TheStatusPanelsStartEmptyAfterTheGameIsLeft) {
  MapMouseMove(session(), kLand, false, {});
  ASSERT_EQ(form.Status.TheaterOfOperations.rfind("TO: ", 0), 0u);
  int told = 0;
  form.Changed = [&] { ++told; };
  ASSERT_TRUE(session().view.gameFreed);
  session().view.gameFreed(session());
  const TStatusPanels& s = form.Status;
  // A default-made set of panels is the yardstick for the captions, so this test needs no change
  // when a default caption does.
  const TStatusPanels empty;
  EXPECT_EQ(s.TheaterOfOperations, empty.TheaterOfOperations);
  EXPECT_EQ(s.AreaOfOperations, empty.AreaOfOperations);
  EXPECT_EQ(s.LandRegion, empty.LandRegion);
  EXPECT_EQ(s.Terrain, "");
  EXPECT_EQ(s.HexName, "");
  EXPECT_FALSE(s.AreaOfOperationsColours);
  EXPECT_FALSE(s.LandRegionColours);
  EXPECT_GE(told, 1);
  // The callback holds a reference to the local counter, so it is taken off before the counter
  // goes out of scope; the form lives on into TearDown.
  form.Changed = nullptr;
}

TEST_F(MainWindowStrip, TheMouseShowsNothingWhenThereIsNoOneToShowItTo) {
  const struct Case {
    const char* what;
    std::function<void()> make;
    std::function<void()> undo;
    TSmallPoint hex;
  } cases[] = {
      {"no local major power", [this] { session().Game()->FLocalMajorPower = nullptr; },
       [this] { session().Game()->FLocalMajorPower = major(MC::mcGermany); }, kLand},
      {"the game being freed", [this] { session().control.FreeingGame = true; },
       [this] { session().control.FreeingGame = false; }, kLand},
      {"off the map", [] {}, [] {}, {360, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    form.Status = {};
    // Both the panels and the cursor hex start from known empty values, so finding them unchanged
    // afterwards proves that the move was ignored.
    MapWindowsOf(session()).HexUnderCursor = {-1, -1};
    c.make();
    MapMouseMove(session(), c.hex, false, {});
    // Undone straight after the move, since the next case and the moves below the loop need a
    // session that works normally.
    c.undo();
    EXPECT_EQ(form.Status.Terrain, "");
    EXPECT_EQ(MapWindowsOf(session()).HexUnderCursor, (TSmallPoint{-1, -1}));
  }
  // Between the hexes' drawings the hint bar is emptied and the panels stay.
  MapMouseMove(session(), kLand, false, {});
  form.SetHelpText("Germany may move.");
  // The hex passed is kSea, yet the cursor hex and the terrain stay those of kLand: with the flag
  // true the hex is not taken over.
  MapMouseMove(session(), kSea, true, {});
  EXPECT_EQ(form.HelpText, "");
  EXPECT_EQ(form.Status.Terrain, "Clear");
  EXPECT_EQ(MapWindowsOf(session()).HexUnderCursor, kLand);
}

TEST_F(MainWindowStrip, TheZoomSliderZoomsTheSelectedMapOnceTheViewIsSet) {
  // Until the game's view switches are set the slider does nothing.
  EXPECT_FALSE(SetZoomLevel(session(), form, 6));
  EXPECT_EQ(window->zoom, 4);
  form.ViewTogglesSet = true;
  // The level shown already (zoom index 4) changes nothing.
  EXPECT_FALSE(SetZoomLevel(session(), form, 5));
  // The slider's level is one above the zoom index. Level 7 gives index 6 in the window and in the
  // view settings, while the form keeps the 7; level 5 above was index 4, the one already shown.
  EXPECT_TRUE(SetZoomLevel(session(), form, 7));
  EXPECT_EQ(window->zoom, 6);
  EXPECT_EQ(session().view.viewSettings.ZoomLevel, 6);
  EXPECT_EQ(form.ZoomLevel, 7);
}

TEST_F(MainWindowStrip, EachDisplaySwitchFlipsItsSettingOnTheSelectedMap) {
  const struct Case {
    const char* action;
    // One member pointer serves twice, for the session's view settings and for the form's
    // ViewToggles. The second points into the window's own display.
    bool TViewSettings::*setting;
    bool TMapDisplay::*shown;
  } cases[] = {
      {"AShowRail", &TViewSettings::ShowRail, &TMapDisplay::ShowRailLines},
      {"AShowText", &TViewSettings::ShowText, &TMapDisplay::ShowText},
      {"AShowWeather", &TViewSettings::ShowWeather, &TMapDisplay::ShowWeather},
      {"AShowWeatherZones", &TViewSettings::ShowWeatherZones, &TMapDisplay::ShowWeatherZone},
      {"AShowControl", &TViewSettings::ShowControl, &TMapDisplay::ShowHexControl},
      {"AShowUnits", &TViewSettings::ShowUnits, &TMapDisplay::ShowUnits},
  };
  TViewSettings& v = session().view.viewSettings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    const bool before = v.*c.setting;
    form.ViewTogglesSet = false;
    // True here means that the name is a display switch, not that something flipped: the setting
    // is still unchanged. "ANewGame" below is no such switch and gives false.
    EXPECT_TRUE(ToggleDisplaySwitch(session(), form, c.action));
    EXPECT_EQ(v.*c.setting, before) << "before the game's view is set";
    form.ViewTogglesSet = true;
    const int redraws = window->invalidatedWhole;
    EXPECT_TRUE(ToggleDisplaySwitch(session(), form, c.action));
    EXPECT_EQ(v.*c.setting, !before);
    EXPECT_EQ(window->display.*c.shown, !before);
    EXPECT_EQ(form.ViewToggles.*c.setting, !before);
    // One flip costs exactly one redraw of the whole window.
    EXPECT_EQ(window->invalidatedWhole, redraws + 1);
  }
  EXPECT_FALSE(ToggleDisplaySwitch(session(), form, "ANewGame"));
}

TEST_F(MainWindowStrip, NewDetailedMapOpensTheNextWindowShownAndSelected) {
  TActionTable table;
  EXPECT_TRUE(ExecuteCommand(session(), form, table, "ANewMapWindow"));
  const TMapWindows& windows = MapWindowsOf(session());
  // SetUp has opened the first window, so the command's own window is the second, at index 1 and
  // with #2 in its caption.
  ASSERT_EQ(windows.DetailedMapForms.size(), 2u);
  IMapWindow* second = windows.DetailedMapForms[1];
  EXPECT_EQ(second->Caption(), "#2 Map Window");
  EXPECT_TRUE(second->Visible());
  EXPECT_EQ(windows.MapAreaTable->SelectedMapArea(), second);
  EXPECT_FALSE(standIns().Called("CommandNotBuilt"));
}

TEST_F(MainWindowStrip, TheUnitResolutionSwitchesBetweenMediumAndHigh) {
  form.ViewTogglesSet = true;
  TViewSettings& v = session().view.viewSettings;
  const struct {
    TUnitResolution from, to;
  } cases[] = {{TUnitResolution::urHigh, TUnitResolution::urMedium},
               {TUnitResolution::urMedium, TUnitResolution::urHigh},
               {TUnitResolution::urLow, TUnitResolution::urHigh}};
  for (const auto& c : cases) {
    // Set behind the window's back, so the check on the window's display shows that the command
    // passes the new value on.
    v.UnitResolution = c.from;
    EXPECT_TRUE(ToggleDisplaySwitch(session(), form, "UnitResolution"));
    EXPECT_EQ(v.UnitResolution, c.to);
    EXPECT_EQ(window->display.UnitResolution, c.to);
  }
}

TEST_F(MainWindowStrip, TheAutoscrollSpeedSetsTheIntervalAndTheBorder) {
  // The interval falls by 30 for each step of speed: 271 - 30 * 5 = 121, and 271 - 30 * 9 = 1.
  // Speed 255 would go far below zero and is held at 1. The border is 0 at speed 1 and 10 at the
  // other speeds listed.
  const struct {
    std::uint8_t speed;
    std::uint16_t interval;
    int border;
  } cases[] = {{0, 271, 10}, {1, 241, 0}, {5, 121, 10}, {9, 1, 10}, {255, 1, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.speed));
    form.SetAutoscrollSpeed(c.speed);
    EXPECT_EQ(form.AutoscrollInterval, c.interval);
    EXPECT_EQ(form.AutoscrollCurrSize(), c.border);
    EXPECT_EQ(AutoscrollCurrSize(session()), c.border);
  }
  // Only a change from or to 0 lays the map windows' borders out again.
  form.SetAutoscrollSpeed(5);
  // No border size in the table is -1, so the value acts as a marker: still -1 after going from 5
  // to 3 means no new layout, while 3 to 0 replaces it with 10.
  window->margin = -1;
  form.SetAutoscrollSpeed(3);
  EXPECT_EQ(window->margin, -1);
  form.SetAutoscrollSpeed(0);
  EXPECT_EQ(window->margin, 10);
  window->margin = -1;
  form.SetAutoscrollSpeed(1);
  EXPECT_EQ(window->margin, 0);
}

}  // namespace main_window_layout_test
}  // namespace veltrana::testing
