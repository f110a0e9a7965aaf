// The route editor: its refusals with their texts, a route made by hand
// from its start to "Route completed!" and stored on both computers by
// record 594, a cut at the departure port, and the animation's steps.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "economy/resource_routes.h"
#include "economy/route_editor.h"
#include "movement/unit_location_text.h"
#include "phases/impulse_fixture.h"
#include "recordlog/records_routes.h"
#include "recordlog/grl_builder.h"
#include "support/small_world.h"
#include "world/resource_plan.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace route_editor_test {

// Sea area 3 (rows 58 to 63) with two German ports on its coast; sea area 1
// a hex far off, adjacent to nothing. A German resource at kLand goes to
// kOtherLand.
constexpr TSmallPoint kPort{44, 57};
constexpr TSmallPoint kArrival{50, 57};
constexpr TSmallPoint kArea3Hex{45, 60};
constexpr TSmallPoint kArea1Hex{200, 10};

void AddRouteWorld(Session& s) {
  TMap& map = *s.map;
  for (TSmallPoint port : {kPort, kArrival}) {
    map.SetTerrain(port.x, port.y, TTerrainTypes::teClear);
    map.SetHexCountryID(port.x, port.y, fixture::Germany);
    map.SetHexControlID(port.x, port.y, fixture::Germany);
    CoastalPort(s, port, kSeaArea);
  }
  s.seaAreas->GetItem(kSeaArea)->LegalSeaArea = true;
  map.SetHexSeaArea(kArea1Hex.x, kArea1Hex.y, 1);
  map.FResourceList.AddResource(TSiteClass::GameRes, kLand.x, kLand.y,
                                s.countries->Major(MC::mcGermany), 1, false);
}

TRouteHex Step(TSmallPoint Hex, bool Land) {
  TRouteHex step;
  step.Column = Hex.x;
  step.Row = Hex.y;
  step.LandHex = Land;
  return step;
}

using THexes = std::vector<TSmallPoint>;

void Fill(TRouteHexList& Route, const THexes& Hexes, const Session& s) {
  Route.Clear();
  for (TSmallPoint hex : Hexes) Route.Add(Step(hex, !s.map->SeaHex(hex.x, hex.y)));
}

// The resource's route of the view shown becomes Hexes.
void SetRoute(TGameRes& Res, const THexes& Hexes, const Session& s) {
  TRouteHexList route;
  Fill(route, Hexes, s);
  Res.RoutePtrOf(TValuesShown::vstCurrent).Clear();
  Res.WriteRoute(TValuesShown::vstCurrent, route);
}

std::vector<TSmallPoint> Hexes(const TRouteHexList& Route) {
  std::vector<TSmallPoint> hexes;
  for (std::int32_t i = 0; i < Route.Count(); ++i) {
    hexes.push_back({static_cast<std::int16_t>(Route.GetItem(i).Column),
                     static_cast<std::int16_t>(Route.GetItem(i).Row)});
  }
  return hexes;
}

// The route search scripted: each call answers with the next leg (none:
// not found), and the calls are kept.
struct ScriptedFinder {
  explicit ScriptedFinder(const Session& s) : session(&s) {}
  const Session* session;
  std::vector<std::optional<THexes>> legs;
  std::vector<std::string> calls;
  TRouteFinder Finder() {
    return [this](const TGameRes&, TSmallPoint From, TSmallPoint To, int Mode, TRouteHexList& Leg) {
      calls.push_back(HexLocationText(From) + ">" + HexLocationText(To) + " mode " + std::to_string(Mode));
      if (legs.empty()) return false;
      const std::optional<THexes> next = legs.front();
      legs.erase(legs.begin());
      if (!next) return false;
      Fill(Leg, *next, *session);
      return true;
    };
  }
};

class RouteEditor : public ImpulseTest {
 public:
  void SetUp() override {
    Build();
    AddRouteWorld(session());
    res = session().map->FResourceList.SearchTCRR(false, TSiteClass::GameRes, kLand.x, kLand.y, nullptr, -1);
    ASSERT_NE(res, nullptr);
  }
  std::unique_ptr<TRouteEditor> Editor() {
    auto editor = std::make_unique<TRouteEditor>(session(), finder.Finder());
    editor->Select(res, TValuesShown::vstCurrent, kOtherLand, major(MC::mcGermany));
    return editor;
  }
  using ImpulseTest::session;
  std::vector<std::string> Told() {
    std::vector<std::string> texts;
    for (const ShownMessage& m : computer.messages().Shown()) texts.push_back(m.text);
    return texts;
  }
  TGameRes* res = nullptr;
  ScriptedFinder finder{session()};
};

// Each refusal tells why and leaves the route being edited as it was.
TEST_F(RouteEditor, EachRefusalTellsWhyAndChangesNothing) {
  const std::string from = HexLocationText(kLand);
  const std::string to = HexLocationText(kOtherLand);
  struct Case {
    const char* what;
    std::function<void(RouteEditor&, TRouteEditor&)> act;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"no route at all", [](RouteEditor&, TRouteEditor& e) { e.RightClick(1); },
       "No route is possible from " + from + " to " + to + "."},
      {"a land route", [](RouteEditor& t, TRouteEditor& e) {
         t.finder.legs.push_back(THexes{kLand, kOtherLand});
         e.RightClick(1);
       }, "A land route exists from " + from + " to " + to + ".  There is no need for an overseas route."},
      {"the resource's own row", [](RouteEditor& t, TRouteEditor& e) {
         SetRoute(*t.res, {kLand, kPort, kArea3Hex, kArrival, kOtherLand}, t.session());
         e.RightClick(1);
       }, "You cannot delete the resource's location."},
      {"the last row", [](RouteEditor& t, TRouteEditor& e) {
         SetRoute(*t.res, {kLand, kPort, kArea3Hex, kArrival, kOtherLand}, t.session());
         e.RightClick(5);
       }, "You cannot delete just the arrival port and/or the destination."},
      {"an all-land route", [](RouteEditor& t, TRouteEditor& e) {
         SetRoute(*t.res, {kLand, kPort, kOtherLand}, t.session());
         e.RightClick(2);
       }, "You cannot modify an all rail/land route."},
      {"no land leg to a port", [](RouteEditor& t, TRouteEditor& e) {
         t.finder.legs.push_back(THexes{kLand, kPort, kArea3Hex, kArrival, kOtherLand});
         e.RightClick(1);
         e.TestRouteHexViability(kArea3Hex);
       }, "No rail route exists from " + from + " to a port on Sea 3."},
      {"no port on to the destination", [](RouteEditor& t, TRouteEditor& e) {
         SetRoute(*t.res, {kLand, kPort, kArea3Hex, kArrival, kOtherLand}, t.session());
         e.RightClick(4);  // the arrival port and the destination go
         e.TestRouteHexViability(kArea3Hex);
       }, "No accessible port on the sea area Sea 3 has a valid rail link to " + to + "."},
      {"a sea area not adjacent", [](RouteEditor& t, TRouteEditor& e) {
         SetRoute(*t.res, {kLand, kPort, kArea3Hex, kArrival, kOtherLand}, t.session());
         e.RightClick(4);
         e.TestRouteHexViability(kArea1Hex);
       }, "Sea 1 is not adjacent to Sea 3."},
  };
  for (const Case& c : cases) {
    res->RoutePtrOf(TValuesShown::vstCurrent).Clear();
    finder.legs.clear();
    computer.messages().ClearShown();
    const std::unique_ptr<TRouteEditor> e = Editor();
    c.act(*this, *e);
    EXPECT_EQ(Told(), std::vector<std::string>{c.text}) << c.what;
    EXPECT_EQ(Count("594"), 0) << c.what;
  }
}

// Bound to the game's own route search, the editor finds the railway from
// the resource to its destination and needs no overseas route; with the
// railway gone there is no route at all.
TEST_F(RouteEditor, TheGamesRouteSearchAnswersTheEditor) {
  session().setup.gameAreaCountries.set();
  TMap& map = *session().map;
  THexsideRange towards = 0;
  while (towards < 6 && TMap::AdjacentHex(kLand.x, kLand.y, towards) != kOtherLand) ++towards;
  ASSERT_LT(towards, 6);
  const std::string from = HexLocationText(kLand);
  const std::string to = HexLocationText(kOtherLand);
  struct Case {
    THexsideTerrainSet side;
    std::string text;
  };
  for (const Case& c :
       {Case{HexsideBit(THexsideTerrainTypes::hsRail),
             "A land route exists from " + from + " to " + to + ".  There is no need for an overseas route."},
        Case{THexsideTerrainSet{}, "No route is possible from " + from + " to " + to + "."}}) {
    map.SetHexsideTerrainSet(kLand.x, kLand.y, towards, c.side);
    ResetResourceRouteHexGrid(session());
    computer.messages().ClearShown();
    TRouteEditor e(session(), GameRouteFinder(session()));
    e.Select(res, TValuesShown::vstCurrent, kOtherLand, major(MC::mcGermany));
    e.RightClick(1);
    EXPECT_EQ(Told(), std::vector<std::string>{c.text});
    EXPECT_FALSE(e.RouteEditing());
  }
}

// A cut at the departure port drops it and all after it; with the
// resource's hex left the first sea area is asked for. A header row or a
// row past the steps cuts nothing.
TEST_F(RouteEditor, ACutAtTheDeparturePortLeavesTheResourceAlone) {
  SetRoute(*res, {kLand, kPort, kArea3Hex, kArrival, kOtherLand}, session());
  const std::unique_ptr<TRouteEditor> editor = Editor();
  TRouteEditor& e = *editor;
  ASSERT_EQ(e.DisplayedRoute().Count(), 5);
  e.RightClick(0);
  EXPECT_EQ(e.EditRoute().Count(), 5) << "the header";
  e.RightClick(2);
  EXPECT_EQ(Hexes(e.EditRoute()), std::vector<TSmallPoint>{kLand});
  EXPECT_EQ(e.CurrentHexVal(), "Specify the first sea area.");
  EXPECT_TRUE(e.RouteEditing());
  EXPECT_EQ(res->Route().Count(), 5) << "the resource's route is untouched while editing";
}

// Overseas routes step every 1,500 ms, land routes every 800; the last
// step stops the animation.
TEST_F(RouteEditor, TheAnimationStepsByTheRoutesKind) {
  struct Case {
    std::vector<TSmallPoint> route;
    int interval;
  };
  for (const Case& c : {Case{{kLand, kPort, kArea3Hex, kArrival, kOtherLand}, 1500},
                        Case{{kLand, kPort, kOtherLand}, 800}}) {
    SetRoute(*res, c.route, session());
    res->FDestination = kOtherLand;
    const std::unique_ptr<TRouteEditor> editor = Editor();
    TRouteEditor& e = *editor;
    e.SetAnimate(true);
    std::vector<int> intervals;
    for (int i = 0; i < 10; ++i) {
      const int next = e.AnimationTick();
      intervals.push_back(next);
      if (next == 0) break;
    }
    std::vector<int> expected(static_cast<std::size_t>(e.DisplayedRoute().Count() - 2), c.interval);
    expected.push_back(0);
    EXPECT_EQ(intervals, expected);
    EXPECT_EQ(e.CurrentHexVal(), HexLocationText(kOtherLand));
  }
}

// Anna edits the German resource's route at her computer: a new route
// begins at the resource alone, the first sea area brings the land leg to
// the nearest port, a second click on it the arrival leg; "Route
// completed!" and record 594 store it on both computers alike.
TEST(RouteEditorOnTwoComputers, AFinishedRouteIsStoredAlikeOnBothComputers) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    AddRouteWorld(c.session);
    return 0;
  });
  const auto resource = [](Computer& c) {
    return c.session.map->FResourceList.SearchTCRR(false, TSiteClass::GameRes, kLand.x, kLand.y, nullptr, -1);
  };
  ScriptedFinder finder(net.a.session);
  net.OnBoth([&](Computer& c) {
    if (&c != &net.a) return;
    Session& s = c.session;
    finder.legs.push_back(THexes{kLand, kPort, kArea3Hex, kArrival, kOtherLand});
    finder.legs.push_back(THexes{kLand, kPort});
    // The port nearer to the destination (or the earlier one) is tried first.
    finder.legs.push_back(THexes{kArrival, kOtherLand});
    TRouteEditor e(s, finder.Finder());
    e.Select(resource(c), TValuesShown::vstCurrent, kOtherLand, s.countries->Major(MC::mcGermany));
    e.RightClick(1);
    EXPECT_EQ(Hexes(e.EditRoute()), std::vector<TSmallPoint>{kLand}) << "the resource's hex alone";
    EXPECT_EQ(e.CurrentHexVal(), "Specify the first sea area.");
    e.TestRouteHexViability(kArea3Hex);
    EXPECT_EQ(e.CurrentHexVal(),
              "Specify the next sea area or click a 2nd time on the last sea area in the route.");
    e.TestRouteHexViability(kArea3Hex);
    EXPECT_EQ(e.CurrentHexVal(), "Route completed!");
    EXPECT_FALSE(e.RouteEditing());
    EXPECT_EQ(finder.calls, (std::vector<std::string>{
                              HexLocationText(kLand) + ">" + HexLocationText(kOtherLand) + " mode 3",
                              HexLocationText(kLand) + ">" + HexLocationText(kPort) + " mode 1",
                              HexLocationText(kPort) + ">" + HexLocationText(kOtherLand) + " mode 3"}));
  });
  net.Settle();
  const TSmallPoint box = net.a.session.seaAreas->GetItem(kSeaArea)->AxisBoxZero();
  net.OnBoth([&](Computer& c) {
    const TGameRes& r = *resource(c);
    const std::vector<TSmallPoint> route{kLand, kPort, box, kArrival, kOtherLand};
    EXPECT_EQ(Hexes(r.Route()), route);
    EXPECT_EQ(Hexes(r.RouteOf(TValuesShown::vstMostRecent)), route);
    EXPECT_TRUE(r.MostRecentActive);
    EXPECT_FALSE(r.DefaultActive);
    EXPECT_FALSE(r.OverrideActive);
    EXPECT_FALSE(r.Route().GetItem(2).LandHex);
    EXPECT_EQ(r.Route().GetItem(2).Convoy_MajorPower, MC::mcGermany);
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// A route record naming no resource, or a view the dialog has not, is
// refused with a logged line and changes nothing.
TEST_F(RouteEditor, ARouteRecordForNoResourceOrNoViewChangesNothing) {
  TRL_RtSt record;
  FillResourceKeys(*res, record.RType, record.FindCol, record.FindRow, record.ROwner, record.ResIndex);
  record.StepCount = 2;
  record.Path = {kLand, kOtherLand};
  record.Steps = {kRouteStepLand, kRouteStepLand};
  TRL_RtSt elsewhere = record;
  elsewhere.FindCol = kOtherLand.x;
  TRL_RtSt noView = record;
  noView.Which = 3;
  for (const TRL_RtSt& r : {elsewhere, noView}) MakeGRLRecord(session(), r, TGRLTransaction::New, true);
  EXPECT_EQ(res->Route().Count(), 0);
  EXPECT_EQ(Count("594"), 2);
}

}  // namespace route_editor_test
}  // namespace veltrana::testing
