// The default layout of a new game for the monitors at hand: one monitor of
// three sizes, two, three and four monitors, and a scenario's map-view
// names.

#include "mapview/default_screen_layout.h"

#include <gtest/gtest.h>

#include "ui/form_placement.h"

namespace veltrana {
namespace {

using platform::MonitorRect;

// Runs the builder the way the tests need it. A single monitor goes in as MonitorArea with the
// monitor list left empty, and two or more go in as the list. Each MonitorRect holds edges, not
// sizes, so {1920, 0, 3840, 1040} is 1920 wide. The base layout is made for a fixed 1920 x 1080
// desktop, whatever monitors are passed.
TDefaultLayoutResult Build(std::vector<MonitorRect> Monitors, int Hm = 130, int M = 10) {
  TDefaultLayoutInputs in;
  in.MainHeight = Hm;
  in.Margin = M;
  if (Monitors.size() == 1) {
    in.MonitorArea = Monitors[0];
    Monitors.clear();
  }
  in.Monitors = Monitors;
  // Bit n stands for the power at index n of MapViewsFor: 0x101 sets bits 0 and 8, so entries 0
  // and 8 exist in the results and entry 1 does not.
  in.LegalPowers = 0x101;  // Germany and the USSR
  return BuildNewGameScreenLayout(NewScreenLayout("x", {0, 0, 1920, 1080, Hm}), in);
}

// A position alone, with the equality that EXPECT_EQ needs; being an aggregate, it can be written
// as {164, 0} in the case table.
struct Place {
  int left, top;
  bool operator==(const Place&) const = default;
};
Place At(const TFormPostion& P) {
  return {P.Left, P.Top};
}
// Position and size of the first detailed map as one rectangle, so that one comparison covers all
// four values. A layout without a detailed map makes at(0) throw instead of reading past the end.
TFormRect MapBounds(const TScreenLayout& L) {
  const TDetailedMap& d = L.SLDetailedMaps.at(0);
  return {d.ForPos.Left, d.ForPos.Top, d.ForSize.Width, d.ForSize.Height};
}
TFormRect GlobeBounds(const TScreenLayout& L) {
  return {L.GlobalMapFor.ForPos.Left, L.GlobalMapFor.ForPos.Top, L.GlobalMapFor.ForSize.Width,
          L.GlobalMapFor.ForSize.Height};
}

// The expected numbers follow from the monitor edges. With one 1920 x 1040 monitor the map starts
// below the main window's 130 and is 1040 - 130 = 910 high, and the globe ends at 1012 + 688 =
// 1700, where the screen layouts window begins. On two monitors the map fills the second, and the
// globe sits in the first one's lower right corner: 392 + 1528 = 1920 and 151 + 889 = 1040.
TEST(DefaultScreenLayout, PlacesTheWindowsByTheMonitors) {
  struct Case {
    const char* name;
    std::vector<MonitorRect> monitors;
    Place main;
    TFormRect map;
    TFormRect globe;
    bool doubleSize;
  } cases[] = {
      {"one 1920x1040", {{0, 0, 1920, 1040}}, {164, 0}, {0, 130, 1920, 910}, {1012, 0, 688, 400},
       true},
      {"one 1280x984", {{0, 0, 1280, 984}}, {164, 0}, {0, 130, 1240, 854}, {680, 584, 600, 400},
       false},
      {"one 1000x700 built for 1024x768", {{0, 0, 1000, 700}}, {0, 0}, {0, 130, 1004, 638},
       {424, 368, 600, 400}, false},
      {"two 1920x1040", {{0, 0, 1920, 1040}, {1920, 0, 3840, 1040}}, {220, 0},
       {1920, 0, 1920, 1040}, {392, 151, 1528, 889}, true},
      {"three 2560, 1920, 1280",
       {{0, 0, 2560, 1400}, {2560, 0, 4480, 1040}, {4480, 0, 5760, 984}},
       {4480, 0},
       {0, 0, 2560, 1400},
       {2952, 640, 1528, 400},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TDefaultLayoutResult r = Build(c.monitors);
    // Must be fatal, because the next line dereferences the optional layout.
    ASSERT_TRUE(r.Layout);
    const TScreenLayout& L = *r.Layout;
    EXPECT_EQ(At(L.MainFor.ForPos), c.main);
    EXPECT_EQ(MapBounds(L), c.map);
    EXPECT_EQ(GlobeBounds(L), c.globe);
    EXPECT_EQ(L.GlobalMapFor.DoubleSize, c.doubleSize);
  }
  // The rest of the one-monitor 1920 x 1040 case, and its values of every case.
  const TScreenLayout L = *Build({{0, 0, 1920, 1040}}).Layout;
  EXPECT_EQ(At(L.UnitPanelFor.ForPos), (Place{0, 593}));
  // 825 is 1040 - 215, measured from the monitor given. The base layout's 1080 would put the tray
  // at 865, so this also shows that the builder moves it.
  EXPECT_EQ(At(L.SetupFor.ForPos), (Place{0, 825}));
  EXPECT_EQ(L.SetupFor.ForSize, (TFormSize{1920, 215}));
  EXPECT_EQ(At(L.NRDFor.ForPos), (Place{164, 130}));
  EXPECT_EQ(At(L.LandCombatResolutionFor.ForPos), (Place{164, 130}));
  EXPECT_EQ(At(L.InterActiveTutFor.ForPos), (Place{1395, 701}));
  // 1700 is 1920 - 220; the 1280 wide monitor below gives 1060 by the same sum.
  EXPECT_EQ(At(L.ScreenLayoutsFor.ForPos), (Place{1700, 0}));
  EXPECT_EQ(At(L.MapViewsFor[0].ForPos), (Place{1700, 60}));
  // The map's bounds are filled in although it starts hidden, so the bounds checked above don't
  // depend on visibility.
  EXPECT_FALSE(L.SLDetailedMaps[0].ForPos.Visible);
  EXPECT_EQ(L.NRDFor.CheckBoxes, (std::array<bool, 4>{true, false, false, false}));
  EXPECT_EQ(L.ChatFor.ForSize, (TFormSize{980, 418}));
  EXPECT_FALSE(L.MapViewsFor[1].ForPos.Exists);  // Italy is not in the game
  EXPECT_EQ(L.MapViewsFor[1].CurrentMVLCount, 0);
  for (const TNRS& n : L.NRSFor) EXPECT_FALSE(n.ForPos.Exists);
  // The smaller monitor's other places, and the two-monitor one's.
  const TScreenLayout S = *Build({{0, 0, 1280, 984}}).Layout;
  EXPECT_EQ(At(S.NRDFor.ForPos), (Place{0, 130}));
  EXPECT_EQ(At(S.ScreenLayoutsFor.ForPos), (Place{1060, 0}));
  const TScreenLayout T = *Build({{0, 0, 1920, 1040}, {1920, 0, 3840, 1040}}).Layout;
  EXPECT_EQ(At(T.UnitPanelFor.ForPos), (Place{1430, 0}));
  // 3315 is 1920 + 1395: the same spot on the second monitor as on a single one.
  EXPECT_EQ(At(T.InterActiveTutFor.ForPos), (Place{3315, 701}));
}

// A new layout's set-up tray lies along the desktop's bottom edge and
// across it, wherever the desktop's top and left edges are.
TEST(DefaultScreenLayout, TheSetupTrayLiesAlongTheDesktopsBottomEdge) {
  // The screen is left, top, width, height and main window height. The tray's top is desktop top +
  // height - 215, as in -200 + 2160 - 215 = 1745, so a negative origin has to be added in and not
  // taken as 0.
  const struct {
    const char* name;
    TLayoutScreen screen;
    TFormRect tray;
  } cases[] = {
      {"from 0, 0", {0, 0, 1920, 1040, 130}, {0, 825, 1920, 215}},
      {"top above the primary monitor", {0, -200, 3840, 2160, 130}, {0, 1745, 3840, 215}},
      {"left of the primary monitor", {-1920, 0, 3840, 1080, 130}, {-1920, 865, 3840, 215}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TScreenLayout L = NewScreenLayout("x", c.screen);
    const TFormRect tray{L.SetupFor.ForPos.Left, L.SetupFor.ForPos.Top, L.SetupFor.ForSize.Width,
                         L.SetupFor.ForSize.Height};
    EXPECT_EQ(tray, c.tray);
    EXPECT_LE(tray.Top + tray.Height, c.screen.DesktopTop + c.screen.DesktopHeight);
  }
}

// A single monitor that is too small still gets a layout along with one message for each short
// dimension. When two or more are all too small there is one message and no layout, so callers
// must test Layout before using it.
TEST(DefaultScreenLayout, SaysWhatIsTooSmall) {
  const TDefaultLayoutResult one = Build({{0, 0, 1000, 700}});
  ASSERT_EQ(one.Messages.size(), 2u);
  EXPECT_EQ(one.Messages[0].Text, "Monitor is not wide enough (1000).  1024 is the minimum.");
  EXPECT_EQ(one.Messages[1].Text, "Monitor is not tall enough (700).  768 is the minimum.");
  EXPECT_TRUE(one.Layout);
  const TDefaultLayoutResult two = Build({{0, 0, 800, 600}, {800, 0, 1600, 600}});
  EXPECT_FALSE(two.Layout);
  ASSERT_EQ(two.Messages.size(), 1u);
  EXPECT_EQ(two.Messages[0].Text, "Both monitors are too small.  1024 by 768 is the minimum.");
  const TDefaultLayoutResult three =
      Build({{0, 0, 800, 600}, {800, 0, 1600, 600}, {1600, 0, 2400, 600}});
  EXPECT_FALSE(three.Layout);
  EXPECT_EQ(three.Messages.at(0).Text, "All monitors are too small.  1024 by 768 is the minimum.");
  // A screen of unknown size is not judged: it takes the smallest layout.
  const TDefaultLayoutResult unknown = Build({{0, 0, 0, 0}});
  EXPECT_TRUE(unknown.Messages.empty());
  ASSERT_TRUE(unknown.Layout);
  EXPECT_EQ(MapBounds(*unknown.Layout), MapBounds(*Build({{0, 0, 1024, 768}}).Layout));
}

TEST(DefaultScreenLayout, GivesFourMonitorsTheirRoles) {
  // Four equal tall monitors: map 4, list 3, globe 2, main 1.
  std::vector<MonitorRect> four;
  // The right edge of monitor i is the left edge of monitor i + 1, so the four lie side by side
  // without a gap.
  for (int i = 0; i < 4; ++i) four.push_back({i * 1920, 0, (i + 1) * 1920, 1040});
  const TScreenLayout L = *Build(four).Layout;
  EXPECT_EQ(At(L.MainFor.ForPos), (Place{0, 0}));
  EXPECT_EQ(MapBounds(L).Left, 3 * 1920);
  // The list's window ends at the right edge of monitor 3, 220 wide against the map on monitor 4.
  EXPECT_EQ(At(L.ScreenLayoutsFor.ForPos), (Place{3 * 1920 - 220, 0}));
  EXPECT_EQ(At(L.NRDFor.ForPos), (Place{2 * 1920, 0}));
  EXPECT_EQ(GlobeBounds(L), (TFormRect{1920, 0, 1528, 889}));
  // Two monitors where only the right one is tall: it takes the main window
  // even when the left one is larger.
  const TScreenLayout T = *Build({{0, 0, 2560, 800}, {2560, 0, 4480, 1040}}).Layout;
  // Larger here is by area: 2560 x 800 is 2,048,000 against 1,996,800 for 1920 x 1040. The left
  // one passes the 768 minimum, yet its height still costs it the main window.
  EXPECT_EQ(At(T.MainFor.ForPos), (Place{2560 + 220, 0}));
  EXPECT_EQ(MapBounds(T).Left, 0);
}

TEST(DefaultScreenLayout, ListsTheScenariosMapViews) {
  const TScreenLayout L = *Build({{0, 0, 1920, 1040}}).Layout;
  // Index 8 is the USSR, the same number as its bit in LegalPowers.
  const TMapViewList& ussr = L.MapViewsFor[8];
  EXPECT_TRUE(ussr.ForPos.Exists);
  EXPECT_TRUE(ussr.ForPos.Visible);
  // Fatal, so that the entries read below are not looked up in a list that came out shorter.
  ASSERT_EQ(ussr.CurrentMVLCount, 25);
  EXPECT_EQ(ussr.CurrentMVL.front(), "Baltic Sea");
  EXPECT_EQ(ussr.CurrentMVL[19], "Sevastapol");
  EXPECT_EQ(ussr.CurrentMVL.back(), "Vilna");
  EXPECT_EQ(L.MapViewsFor[0].CurrentMVLCount, 25);
  // Asked directly, since the names depend on both scenario and power, and Build leaves the
  // scenario at its default.
  EXPECT_EQ(DefaultMapViewNames(TScenarioType::scDayOfInfamy, TMajorCountries::mcItaly),
            (std::vector<std::string>{"North Manchuria", "Sian", "Vladivostok"}));
  EXPECT_EQ(DefaultMapViewNames(TScenarioType::scGlobalWar, TMajorCountries::mcCommonwealth).size(),
            11u);
}

}  // namespace
}  // namespace veltrana
