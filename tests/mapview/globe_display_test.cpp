// The global map: the world's pictures, the globe's view of them, the
// overlay's labels, the window's size, zoom, frame and convoy button, and
// the legend.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "countries/major_country.h"
#include "economy/planning_form.h"
#include "mapview/global_map_window.h"
#include "mapview/globe_display.h"
#include "mapview/globe_pictures.h"
#include "mapview/map_windows.h"
#include "support/fake_map_windows.h"
#include "support/small_world.h"

namespace veltrana::testing {
namespace {

// Checks the global map from the pixels up: how hexes are coloured into the world pictures, how a
// globe display turns pixels into hexes and scrolls over them, and how a window wraps that display
// with zoom, frame, convoy menu and legend. The pictures belong to the session and displays only
// look at them, so most tests change the map, send a notice or rebuild, and then read pixels back.
// At full zoom a hex is 4 by 4 pixels and odd rows sit 2 pixels to the right, which explains
// nearly all of the coordinates. Columns wrap at 360, rows do not.
constexpr TColor kGlobeClearTest = 0x46CFC8;
constexpr TColor kGlobeSeaTest = 0x8D8438;

class GlobeTest : public SmallWorldTest {
 protected:
  // Goes through CreateGlobePictures on every call, and TerrainPixel comes here too. A repeated
  // call must therefore leave an earlier reference usable: the first test goes on reading G after
  // calling TerrainPixel.
  TGlobePictures& Pictures() { return CreateGlobePictures(session()); }
  TColor TerrainPixel(int X, int Y) { return Pictures().Maps[gmTerrain].Pixel(X, Y); }
};

TEST_F(GlobeTest, PicturesColourHexesWithTheirBordersAndTheWrap) {
  // The row's shift puts this hex at x = 359 * 4 + 2 = 1438 to 1441. The picture is 1440 wide, so
  // the last two pixel columns reappear at x = 0 and 1.
  Land(359, 1, 1);  // column 359 of an odd row spills over the right edge
  Land(10, 10, 1);  // a coast all round: no border pixel
  Land(20, 20, 1);
  // The border takes one pixel column on each side of the shared edge: x = 83, the last of hex 20,
  // and x = 84, the first of hex 21.
  Land(21, 20, 2);  // another country east of it: a border on their side
  TGlobePictures& G = Pictures();
  struct Case {
    const char* what;
    int x, y;
    TColor colour;
  } cases[] = {
      {"359,1 at the right edge", 359 * 4 + 2, 4, kGlobeClearTest},
      {"359,1 at the right edge, last pixel", 1439, 7, kGlobeClearTest},
      {"359,1 repeated at x = 0", 0, 4, kGlobeClearTest},
      {"359,1 repeated at x = 1", 1, 7, kGlobeClearTest},
      {"0,1 right of the spill is sea", 2, 4, kGlobeSeaTest},
      {"coast hex top-left", 40, 40, kGlobeClearTest},
      {"coast hex west side", 40, 41, kGlobeClearTest},
      {"coast hex bottom-right", 43, 43, kGlobeClearTest},
      {"border hex east side", 20 * 4 + 3, 81, kGlobeBorder},
      {"border hex middle", 20 * 4 + 1, 81, kGlobeClearTest},
      {"neighbour's west side", 21 * 4, 81, kGlobeBorder},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(G.Maps[gmTerrain].Pixel(c.x, c.y), c.colour) << c.what;
  }
  // Every picture follows a hex change, whether or not any display exists.
  map().SetTerrain(10, 10, TTerrainTypes::teForest);
  // Setting the terrain on the map is followed by this notice, which recolours the hex. Pixel (41,
  // 41) is inside hex (10, 10), since 10 * 4 + 1 = 41.
  ChangeTerrain(session(), G, 10, 10);
  EXPECT_EQ(TerrainPixel(41, 41), kGlobeTerrainColors[3]);
  EXPECT_EQ(G.Maps[gmUnits].Pixel(41, 41), kGlobeWhite);
  EXPECT_EQ(G.Maps[gmUnits].Pixel(0, 0), kGlobeSeaUnits);
}

TEST_F(GlobeTest, IncrementalChangesEqualAFreshRebuild) {
  TGlobePictures& G = Pictures();
  Land(100, 50, 1);
  Land(101, 50, 2);
  // The pictures were made before the two hexes became land, so these two notices have to bring
  // every picture up to date, including the border between the countries.
  GlobeChangeDisplayedCountry(session(), 1);
  GlobeChangeDisplayedCountry(session(), 2);
  // A separate set filled from the same session. Comparing whole pictures also catches a stray
  // pixel that a notice changed outside its own hexes.
  TGlobePictures fresh;
  RebuildTerrainMap(session(), fresh);
  for (int i = 0; i < kGlobeMapCount; ++i) EXPECT_TRUE(G.Maps[i] == fresh.Maps[i]) << "picture " << i;
}

TEST_F(GlobeTest, TheGlobeNamesHexesPaintsWrapsAndScrolls) {
  TGlobeDisplay globe(session(), Pictures());
  globe.VisibleColumns = 100;
  globe.VisibleRows = 100;
  // The left edge of an odd row at 4 pixels per hex is column 359's spill.
  EXPECT_EQ(globe.WhichHex(0, 5), (TSmallPoint{359, 1}));
  // y = 5 is in row 1, which starts at x = 2. Pixels 0 and 1 therefore still belong to the hex
  // before column 0, and x = 2 is the first one of column 0.
  EXPECT_EQ(globe.WhichHex(1, 5), (TSmallPoint{359, 1}));
  EXPECT_EQ(globe.WhichHex(2, 5), (TSmallPoint{0, 1}));
  EXPECT_EQ(globe.WhichHex(0, 0), (TSmallPoint{0, 0}));
  // y = 780 would be row 195. Rows do not wrap, so the answer is kNoHex.
  EXPECT_EQ(globe.WhichHex(0, 195 * 4), kNoHex);
  // FirstColumn 300, 100 columns: 300..359, then 0..39.
  globe.FirstColumn = 300;
  // The 60 columns from 300 to 359 fill 240 pixels and are read from x = 300 * 4 = 1200. The
  // remaining 160 pixels are columns 0 to 39, read from x = 0.
  const std::vector<TGlobeCopy> copies = globe.PaintRect({0, 0, 400, 40});
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_EQ(copies[0], (TGlobeCopy{{0, 0, 240, 40}, 1200, 0}));
  EXPECT_EQ(copies[1], (TGlobeCopy{{240, 0, 400, 40}, 0, 0}));
  EXPECT_EQ(globe.WhichHex(240, 0), (TSmallPoint{0, 0}));
  // The joystick: a thumb at 190 scrolls 10 columns east, at 170 west;
  // the wrap keeps the column in 0..359.
  globe.FirstColumn = 355;
  // The distance from 180 is the step: 355 + 10 = 365, which wraps to 5. The thumb at 170 then
  // gives 5 - 10 = -5, which wraps back to 355.
  globe.HScroll(TScrollCode::ThumbPosition, 190, 400);
  EXPECT_EQ(globe.FirstColumn, 5);
  globe.HScroll(TScrollCode::ThumbPosition, 170, 400);
  EXPECT_EQ(globe.FirstColumn, 355);
  // A line step is 5 columns, and VScroll below moves by 5 rows in the same way.
  globe.HScroll(TScrollCode::LineBack, 0, 400);
  EXPECT_EQ(globe.FirstColumn, 350);
  // A vertical thumb at 40 puts row 40 on top; the bar's maximum holds.
  globe.VScroll(TScrollCode::ThumbPosition, 40, 400, 95);
  EXPECT_EQ(globe.FirstRow, 40);
  globe.VScroll(TScrollCode::ThumbPosition, 150, 400, 95);
  EXPECT_EQ(globe.FirstRow, 95);
  globe.VScroll(TScrollCode::LineBack, 0, 400, 95);
  EXPECT_EQ(globe.FirstRow, 90);
  // Centring wraps too.
  globe.CenterGlobalMapOnHex({10, 20});
  EXPECT_EQ(globe.FirstColumn, 321);  // 10 - 99 div 2, wrapped
  // Centring row 20 among 100 visible rows would need a negative first row, so the view stops at 0
  // instead of wrapping as the columns do.
  EXPECT_EQ(globe.FirstRow, 0);
}

TEST_F(GlobeTest, ViewpointNoneShowsHexChangesWithoutTheOverlay) {
  TGlobeDisplay globe(session(), Pictures());
  ASSERT_EQ(globe.ConvoyCountry(), kViewpointNone);
  // Cleared by hand so that the check below shows what the terrain change did, not what
  // construction left behind.
  globe.NeedsConvoyUpdate = false;
  Land(30, 30, 1);
  ChangeTerrain(session(), globe.Pictures, 30, 30);
  EXPECT_EQ(globe.CurrentMap().Pixel(121, 121), kGlobeClearTest);
  EXPECT_FALSE(globe.NeedsConvoyUpdate);
  globe.SetConvoyCountry(kViewpointActiveAllied);
  // Cleared again after the new viewpoint is set, so a true flag can only come from the
  // ChangeTerrain call that follows.
  globe.NeedsConvoyUpdate = false;
  ChangeTerrain(session(), globe.Pictures, 30, 30);
  EXPECT_TRUE(globe.NeedsConvoyUpdate);
  // A picture not shown changes nothing of the display.
  globe.NeedsConvoyUpdate = false;
  // The display is showing the terrain picture, so recolouring a weather hex must not ask for a
  // new overlay.
  GlobeWeatherMapHexColor(session(), 30, 30);
  EXPECT_FALSE(globe.NeedsConvoyUpdate);
}

TEST(GlobeOverlayLabel, FiguresMakeTheSeaAreaLabels) {
  struct Case {
    TSeaAreaFigures f;
    bool unused;
    const char* label;
  } cases[] = {
      {{250, 0, 0, 0, 0}, false, ""},
      {{0, 3, 0, 0, 0}, false, "-/3"},
      {{4, 0, 0, 0, 0}, false, "4"},
      {{4, 2, 1, 0, 0}, false, "4/2/1"},
      {{0, 2, 0, 1, 0}, false, "-/2/-/1"},
      {{0, 0, 0, 0, 0}, false, ""},
      {{9, 9, 9, 9, 3}, true, "3U"},
      {{9, 9, 9, 9, 200}, true, ""},
      {{9, 9, 9, 9, 0}, true, ""},
  };
  // In the normal form a zero before a later figure becomes a dash and trailing zeros are dropped,
  // so {0, 2, 0, 1} gives "-/2/-/1". In the unused form only the fifth figure counts. A count of 0
  // gives no label, and neither do the large values 250 and 200 in their rows.
  for (const Case& c : cases) EXPECT_EQ(SeaAreaLabel(c.f, c.unused), c.label) << c.label;
}

TEST_F(GlobeTest, ProductionColoursFollowTheViewpoint) {
  TMajorCountry* germany = major(TMajorCountries::mcGermany);
  TMajorCountry* france = major(TMajorCountries::mcFrance);
  germany->SetSide(TSides::sdAxis);
  france->SetSide(TSides::sdAllied);
  Land(50, 50, germany->ID);
  Land(52, 50, germany->ID);
  Land(54, 50, france->ID);
  for (int c : {50, 52}) map().SetHexControlID(c, 50, germany->ID);
  map().SetHexControlID(54, 50, france->ID);
  map().FResourceList.AddResource(TSiteClass::OilPointResource, 52, 50, germany, -1, false);
  TGlobePictures& G = Pictures();
  // The viewpoint is written straight into the pictures, so nothing is recoloured until the
  // rebuild. ProductionCountry then holds the viewpoint that the production picture was coloured
  // for.
  G.ConvoyCountry = kViewpointActiveAxis;
  RebuildTerrainMap(session(), G);
  // Reads one pixel in from the hex's top left corner, away from the side columns where a border
  // could be drawn.
  const auto at = [&](int c) { return G.Maps[gmProduction].Pixel(c * 4 + 1, 50 * 4 + 1); };
  EXPECT_EQ(at(50), kGlobeWhite);
  EXPECT_EQ(at(52), kGlobeOil);
  EXPECT_EQ(at(54), kGlobeGrey);  // Allied, seen by the Axis
  EXPECT_EQ(G.ProductionCountry, kViewpointActiveAxis);
  G.ConvoyCountry = kViewpointActiveAllied;
  RebuildTerrainMap(session(), G);
  EXPECT_EQ(at(52), kGlobeGrey);  // an Axis oil hex does not count for the Allies
  EXPECT_EQ(at(54), kGlobeWhite);
}

// A bulk change of the factories and resources (a production computation)
// reaches the production picture through RefreshProductionMap: coloured
// anew, it equals a fresh rebuild.
TEST_F(GlobeTest, TheProductionPictureIsColouredAnewOnRefresh) {
  TMajorCountry* germany = major(TMajorCountries::mcGermany);
  germany->SetSide(TSides::sdAxis);
  Land(52, 50, germany->ID);
  map().SetHexControlID(52, 50, germany->ID);
  TGlobePictures& G = Pictures();
  RebuildTerrainMap(session(), G);
  const auto at = [&] { return G.Maps[gmProduction].Pixel(52 * 4 + 1, 50 * 4 + 1); };
  EXPECT_EQ(at(), kGlobeWhite);
  // Adding the resource changes only the map's data. The picture stays white until the refresh
  // below.
  map().FResourceList.AddResource(TSiteClass::OilPointResource, 52, 50, germany, -1, false);
  EXPECT_EQ(at(), kGlobeWhite) << "no notice yet";
  GlobeRefreshProductionMap(session());
  EXPECT_EQ(at(), kGlobeOil);
  TGlobePictures fresh;
  RebuildTerrainMap(session(), fresh);
  EXPECT_TRUE(G.Maps[gmProduction] == fresh.Maps[gmProduction]);
}

class GlobalMapWindowTest : public GlobeTest {
 protected:
  // Each test calls this once and keeps the reference, because every call goes through
  // CreateGlobalMap.
  TGlobalMapWindow& Window() { return CreateGlobalMap(session()); }
};

TEST_F(GlobalMapWindowTest, ZoomShrinksTheWindowAndIsRefusedWhilePlanning) {
  TGlobalMapWindow& w = Window();
  const int A = w.Margin();
  // An oversized request is cut to the whole world: 360 columns of 4 pixels are 1440, plus both
  // margins and 68. Zoomed out, the same sum is 360 * 2 + 68 = 788.
  w.Resize(5000, 5000);
  EXPECT_EQ(w.Width, 2 * A + 1440 + 68);
  w.ZoomClick();
  EXPECT_EQ(w.GlobeDisplay->PixelsPerHex, 2);
  EXPECT_EQ(w.Width, 2 * A + 788);
  EXPECT_EQ(w.Height, TGlobalMapWindow::kToolbarHeight + 2 * A + 447);
  EXPECT_EQ(w.GlobeDisplay->VisibleColumns, 360);

  int placeholder = 0;
  // The window only needs to find a planning form that is not null. This pointer leads to a plain
  // int, so nothing may use it as a form, and the empty deleter keeps the shared pointer from
  // freeing a stack variable.
  session().view.planningForm = std::shared_ptr<TProductionPlanningForm>(
      reinterpret_cast<TProductionPlanningForm*>(&placeholder), [](TProductionPlanningForm*) {});
  messages().ClearShown();
  EXPECT_FALSE(w.ZoomClick());
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown().back().text,
            "While the Production Planning form is in use, both global maps must be zoomed in "
            "(double size).");
  EXPECT_EQ(w.GlobeDisplay->PixelsPerHex, 2);
  // The session outlives the local placeholder, so the pointer is dropped before the test body
  // ends.
  session().view.planningForm.reset();
}

TEST_F(GlobalMapWindowTest, TheFrameOfALinkedWindowAcrossColumnZeroIsDrawnAtBothEdges) {
  TGlobalMapWindow& w = Window();
  FakeMapWindow linked;
  linked.Viewport().SetFirstColumnRow(355, 10);
  const int columns = linked.Viewport().VisibleColumns();
  const int rows = linked.Viewport().VisibleRows();
  // Columns 355 to 359 are only five, so the linked view must show more than that to cross column
  // 0.
  ASSERT_GT(columns, 5);
  w.SetLinkedMapArea(&linked);
  const std::vector<TRect> rects = w.FrameRects();
  ASSERT_EQ(rects.size(), 2u);
  // The first frame runs on past the right edge and the second is the same frame moved 1440 pixels
  // left, its left side held at -4. With 20 visible columns, for example, the right sides would be
  // 375 * 4 + 1 = 1501 and 61.
  EXPECT_EQ(rects[0], (TRect{355 * 4 - 1, 40 - 1, (355 + columns) * 4 + 1, (10 + rows) * 4 + 1}));
  EXPECT_EQ(rects[1], (TRect{-4, 39, (355 + columns) * 4 + 1 - 1440, (10 + rows) * 4 + 1}));
  // Seen from the other side: the globe starts at column 2.
  w.GlobeDisplay->FirstColumn = 357;
  // With the globe starting at 357, column 355 lies two columns before it. It is therefore drawn
  // at 355 - 357 + 360 = 358 columns from the left.
  const std::vector<TRect> left = w.FrameRects();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].Left, 358 * 4 - 1);
  // A click on the globe moves the linked window there.
  w.GlobeDisplay->FirstColumn = 0;
  // The pixel is inside hex (100, 50). The linked view is centred there, so its first column is
  // half its width to the west, taken modulo 360.
  w.GlobeMouseDown(100 * 4 + 1, 50 * 4 + 1, 8);
  EXPECT_EQ(linked.Viewport().FirstColumn(), (100 - columns / 2 + 360) % 360);
  // The linked window is a local that ends with this test, so the global map must let go of it
  // first.
  w.SetLinkedMapArea(nullptr);
}

TEST_F(GlobalMapWindowTest, TheConvoyButtonFollowsTheViewpoint) {
  TGlobalMapWindow& w = Window();
  EXPECT_TRUE(w.ConvoyButton.SoloPicture);
  w.ConvoyMenuClick(10);
  // Both side captions are padded with spaces to 15 characters, and the comparison includes the
  // padding. A single power gives its index and no caption, while the sides and None give -1.
  EXPECT_EQ(w.ConvoyButton, (TConvoyButton{false, false, -1, "Allied Convoys "}));
  w.ConvoyMenuClick(9);
  EXPECT_EQ(w.ConvoyButton.Caption, "Axis Convoys   ");
  w.ConvoyMenuClick(0);
  EXPECT_EQ(w.ConvoyButton, (TConvoyButton{true, false, 0, ""}));
  w.ConvoyMenuClick(11);
  EXPECT_EQ(w.GlobeDisplay->ConvoyCountry(), kViewpointNone);
  EXPECT_EQ(w.ConvoyButton, (TConvoyButton{false, true, -1, ""}));
}

TEST_F(GlobalMapWindowTest, TheConvoyMenuShowsThePowersInTheGameAndFrancesName) {
  using MC = TMajorCountries;
  TGlobalMapWindow& w = Window();
  for (const TConvoyMenuItem& item : w.ConvoyMenu) EXPECT_TRUE(item.Visible) << "no game set up yet";
  // An empty set means that no game is set up, and then every item shows. With a set given, only
  // its powers remain, while items 9 to 11 (Axis, Allied and None) stay visible.
  session().setup.legalMajorCountries = MajorSetOf(MC::mcGermany, MC::mcFrance, MC::mcUSSR);
  w.UpdateConvoyMenu();
  std::vector<int> shown;
  for (std::size_t tag = 0; tag < w.ConvoyMenu.size(); ++tag) {
    if (w.ConvoyMenu[tag].Visible) shown.push_back(static_cast<int>(tag));
  }
  EXPECT_EQ(shown, (std::vector<int>{0, 6, 8, 9, 10, 11}));
  EXPECT_EQ(w.ConvoyMenu[6].Caption, "&" + major(MC::mcFrance)->Name());
  EXPECT_EQ(w.ConvoyMenu[11].Caption, "&None");
  session().setup.legalMajorCountries = 0;
}

// The auto-scroll margin: below the toolbar and off the globe, the cursor
// within 40 pixels of an edge scrolls the globe a line that way.
TEST_F(GlobalMapWindowTest, TheAutoScrollMarginScrollsTheGlobeTowardTheNearEdge) {
  TGlobalMapWindow& w = Window();
  TGlobeDisplay& g = *w.GlobeDisplay;
  constexpr int kWidth = 900;
  constexpr int kHeight = 600;
  const TRect globe{10, 42, 880, 580};
  struct Case {
    int x, y, columnShift, rowShift;
  };
  const Case cases[] = {
      {5, 300, -5, 0},    // left margin
      {895, 300, 5, 0},   // right margin
      {400, 35, 0, -5},   // top margin, below the toolbar
      {400, 595, 0, 5},   // bottom margin
      {5, 35, -5, -5},    // a corner scrolls both ways
      {400, 20, 0, 0},    // on the toolbar
      {400, 300, 0, 0},   // on the globe
      {-1, 300, 0, 0},    // outside the window
  };
  for (const Case& c : cases) {
    // Every case starts from the same place. Column 0 makes a step to the left wrap to 355, and
    // row 50 leaves room to move 5 rows either way without meeting a limit.
    g.FirstColumn = 0;
    g.FirstRow = 50;
    const bool moved = w.AutoScrollTick(c.x, c.y, kWidth, kHeight, globe);
    EXPECT_EQ(moved, c.columnShift != 0 || c.rowShift != 0) << c.x << "," << c.y;
    EXPECT_EQ(g.FirstColumn, (c.columnShift + 360) % 360) << c.x << "," << c.y;
    EXPECT_EQ(g.FirstRow, 50 + c.rowShift) << c.x << "," << c.y;
  }
}

TEST_F(GlobalMapWindowTest, TheLegendListsTheShownPicture) {
  EXPECT_TRUE(GlobeLegendItems(session()).empty());
  TGlobalMapWindow& w = Window();
  EXPECT_EQ(GlobeLegendItems(session()).size(), 12u);
  // Asks for a picture's legend by number, whichever picture is shown. GlobeLegendItems instead
  // follows the window, and is empty until one exists.
  const std::vector<TGlobeLegendItem> land = GlobeLegendItemsOf(session(), 5);
  ASSERT_EQ(land.size(), 11u);
  EXPECT_EQ(land[0].Text, major(TMajorCountries::mcGermany)->Name());
  EXPECT_EQ(land[9].Text, "Land");
  EXPECT_EQ(land[10].Text, "Sea Area");
  w.ShowPicture(gmWeather);
  for (const TGlobeLegendItem& item : GlobeLegendItems(session())) EXPECT_EQ(item.Colours.size(), 2u);
  EXPECT_EQ(GlobeLegendItemsOf(session(), 2)[9].Text, "Uncontrolled");
}

}  // namespace
}  // namespace veltrana::testing
