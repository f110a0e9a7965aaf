// The route editor: its refusals with their texts, a route made by hand
// from its start to "Route completed!" and stored on both computers by
// record 594, a cut at the departure port, and the animation's steps.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "economy/resource_actions.h"
#include "economy/resource_routes.h"
#include "economy/route_editor.h"
#include "units/unit_location_text.h"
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

// On the route animation timer: the first tick comes after the timer's
// interval as it stands (1,000 ms at first); each tick shows, selects and
// centres the next step listed and runs the timer again, 1,500 ms apart for
// an overseas route and 800 for a land one, until the last step stops it.
// "Animate route" unchecked, the next tick only stops the timer.
TEST_F(RouteEditor, TheAnimationStepsOnTheTimerByTheRoutesKind) {
  using platform::TimerId;
  struct Case {
    std::vector<TSmallPoint> route;
    int interval;
  };
  for (const Case& c : {Case{{kLand, kPort, kArea3Hex, kArrival, kOtherLand}, 1500},
                        Case{{kLand, kPort, kOtherLand}, 800}}) {
    SetRoute(*res, c.route, session());
    res->FDestination = kOtherLand;
    ScriptedTimers& timers = computer.timers();
    timers.SetInterval(TimerId::RouteAnimationTimer, 1000);
    const std::unique_ptr<TRouteEditor> editor = Editor();
    TRouteEditor& e = *editor;
    std::vector<TSmallPoint> centred;
    e.CentreOn = [&](TSmallPoint hex) { centred.push_back(hex); };
    EXPECT_FALSE(timers.Enabled(TimerId::RouteAnimationTimer));
    e.SetAnimate(true);
    EXPECT_TRUE(timers.Enabled(TimerId::RouteAnimationTimer));
    EXPECT_EQ(timers.Interval(TimerId::RouteAnimationTimer), 1000) << "the first tick";
    std::vector<int> intervals;
    std::vector<std::string> shown;
    std::vector<int> rows;
    for (int i = 0; i < 10 && timers.Tick(TimerId::RouteAnimationTimer); ++i) {
      shown.push_back(e.CurrentHexVal());
      rows.push_back(e.SelectedRow());
      intervals.push_back(timers.Enabled(TimerId::RouteAnimationTimer)
                              ? timers.Interval(TimerId::RouteAnimationTimer)
                              : 0);
    }
    const std::vector<TSmallPoint> listed = Hexes(e.DisplayedRoute());
    const std::vector<TSmallPoint> stepped(listed.begin() + 1, listed.end());
    EXPECT_EQ(centred, stepped);
    std::vector<std::string> texts;
    std::vector<int> expectedRows;
    for (std::size_t i = 0; i < stepped.size(); ++i) {
      texts.push_back(HexLocationText(stepped[i]));
      expectedRows.push_back(static_cast<int>(i) + 2);
    }
    EXPECT_EQ(shown, texts);
    EXPECT_EQ(rows, expectedRows);
    std::vector<int> expected(stepped.size() - 1, c.interval);
    expected.push_back(0);
    EXPECT_EQ(intervals, expected);

    e.SetAnimate(true);
    e.SetAnimate(false);
    ASSERT_TRUE(timers.Tick(TimerId::RouteAnimationTimer));
    EXPECT_FALSE(timers.Enabled(TimerId::RouteAnimationTimer));
    EXPECT_EQ(e.AnimationPlace(), 1) << "unchecked: no step shown";
  }
}

// A right click on the default or override view first makes that view the
// current decision by records (action, destination) and, while its own
// route is empty, gives it a copy of the current route: the editing then
// works on that copy. The current view needs none of it.
TEST_F(RouteEditor, TheViewShownIsFirstMadeTheCurrentDecision) {
  const THexes route{kLand, kPort, kArea3Hex, kArrival, kOtherLand};
  struct Case {
    TValuesShown view;
    int records;  // 571, 572 and 594 each
  };
  for (const Case& c : {Case{TValuesShown::vstOverride, 1}, Case{TValuesShown::vstDefault, 1},
                        Case{TValuesShown::vstCurrent, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.view));
    SetRoute(*res, route, session());
    res->FAction = TResourceAction::raProduction;
    res->FDestination = kOtherLand;
    res->DefaultActive = res->OverrideActive = false;
    res->RoutePtrOf(TValuesShown::vstDefault).Clear();
    res->RoutePtrOf(TValuesShown::vstOverride).Clear();
    const int before571 = Count("571"), before572 = Count("572"), before594 = Count("594");
    TRouteEditor e(session(), finder.Finder());
    e.Select(res, c.view, kOtherLand, major(MC::mcGermany));
    e.RightClick(2);
    EXPECT_EQ(Count("571") - before571, c.records);
    EXPECT_EQ(Count("572") - before572, c.records);
    EXPECT_EQ(Count("594") - before594, c.records);
    EXPECT_EQ(Hexes(e.EditRoute()), THexes{kLand}) << "cut at the departure port of the copy";
    EXPECT_TRUE(e.RouteEditing());
    EXPECT_EQ(Hexes(res->Route()), route) << "the current route stays";
    if (c.view == TValuesShown::vstCurrent) continue;
    EXPECT_EQ(Hexes(res->RouteOf(c.view)), route);
    EXPECT_EQ(res->FindAction(c.view), TResourceAction::raProduction);
    EXPECT_EQ(res->FindDestinationHex(c.view), kOtherLand);
    EXPECT_TRUE(c.view == TValuesShown::vstDefault ? res->DefaultActive : res->OverrideActive);
    EXPECT_FALSE(c.view == TValuesShown::vstDefault ? res->OverrideActive : res->DefaultActive)
        << "the other view is left as it was";
  }
}

// A click on a step's row shows its hex and centres the map on it; the
// header shows nothing. When the dialog refuses the change of the
// resource, neither click does anything.
TEST_F(RouteEditor, AClickOnAStepShowsItUnlessTheResourceMayNotChange) {
  SetRoute(*res, {kLand, kPort, kArea3Hex, kArrival, kOtherLand}, session());
  const std::unique_ptr<TRouteEditor> editor = Editor();
  TRouteEditor& e = *editor;
  std::vector<TSmallPoint> centred;
  e.CentreOn = [&](TSmallPoint hex) { centred.push_back(hex); };
  e.LeftClick(0);
  e.LeftClick(3);
  EXPECT_EQ(e.CurrentHexVal(), HexLocationText(kArea3Hex));
  EXPECT_EQ(centred, THexes{kArea3Hex});
  bool allowed = false;
  e.CanChangeResource = [&](TGameRes&) { return allowed; };
  e.LeftClick(2);
  e.RightClick(2);
  EXPECT_EQ(centred, THexes{kArea3Hex});
  EXPECT_FALSE(e.RouteEditing());
  EXPECT_EQ(e.EditRoute().Count(), 0);
  allowed = true;
  e.RightClick(2);
  EXPECT_EQ(Hexes(e.EditRoute()), THexes{kLand});
}

// A view without a destination asks the planning dialog for one (a factory
// for production): cancelled, or with no one to ask, the click ends there;
// chosen, the editing goes on to the destination chosen.
TEST_F(RouteEditor, AViewWithoutADestinationAsksForOne) {
  SetRoute(*res, {kLand, kPort, kArea3Hex, kArrival, kOtherLand}, session());
  res->FAction = TResourceAction::raProduction;
  res->FDestination = kNoHex;
  std::vector<TResourceAction> asked;
  struct Case {
    const char* what;
    bool chooser;
    bool choose;
    bool editing;
  };
  for (const Case& c : {Case{"no one to ask", false, false, false}, Case{"cancelled", true, false, false},
                        Case{"chosen", true, true, true}}) {
    SCOPED_TRACE(c.what);
    res->OverrideActive = false;
    res->OverrideDestination = kNoHex;
    asked.clear();
    TViewDestinationChooser chooser;
    if (c.chooser) {
      chooser = [&](TGameRes& r, TValuesShown view, TResourceAction action) {
        asked.push_back(action);
        if (c.choose) SendResourceDestination(session(), r, kOtherLand, static_cast<std::uint8_t>(view));
        return c.choose;
      };
    }
    TRouteEditor e(session(), finder.Finder(), chooser);
    e.Select(res, TValuesShown::vstOverride, kNoHex, major(MC::mcGermany));
    e.RightClick(2);
    EXPECT_EQ(asked, c.chooser ? std::vector<TResourceAction>{TResourceAction::raProduction}
                               : std::vector<TResourceAction>{});
    EXPECT_EQ(e.RouteEditing(), c.editing);
    EXPECT_EQ(res->RouteOf(TValuesShown::vstOverride).Count(), c.editing ? 5 : 0);
  }
}

// A received take-the-current-route line for the current view, or one
// carrying steps, is refused and changes nothing.
TEST_F(RouteEditor, ATakeTheCurrentRouteLineForTheCurrentViewIsRefused) {
  SetRoute(*res, {kLand, kPort, kArea3Hex, kArrival, kOtherLand}, session());
  TRL_RtSt record;
  FillResourceKeys(*res, record.RType, record.FindCol, record.FindRow, record.ROwner, record.ResIndex);
  TRL_RtSt current = record;
  current.Which = kRouteTakesCurrent;
  TRL_RtSt withSteps = record;
  withSteps.Which = 2 | kRouteTakesCurrent;
  withSteps.StepCount = 1;
  withSteps.Path = {kLand};
  withSteps.Steps = {kRouteStepLand};
  for (const TRL_RtSt& r : {current, withSteps}) MakeGRLRecord(session(), r, TGRLTransaction::New, true);
  EXPECT_EQ(res->RouteOf(TValuesShown::vstOverride).Count(), 0);
  EXPECT_FALSE(res->OverrideActive);
  EXPECT_EQ(res->Route().Count(), 5);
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

// Anna edits the override view of the resource at her computer: the view is
// made the current decision (571, 572), takes the current route (594), and
// the route finished by hand is stored as the override, active, on both
// computers alike.
TEST(RouteEditorOnTwoComputers, AnOverrideRouteMadeByHandIsStoredAlike) {
  TwoComputers net;
  const THexes current{kLand, kPort, kArea3Hex, kArrival, kOtherLand};
  const auto resource = [](Computer& c) {
    return c.session.map->FResourceList.SearchTCRR(false, TSiteClass::GameRes, kLand.x, kLand.y, nullptr, -1);
  };
  net.SameGame([&](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    AddRouteWorld(c.session);
    TGameRes& r = *resource(c);
    SetRoute(r, current, c.session);
    r.FAction = TResourceAction::raProduction;
    r.FDestination = kOtherLand;
    return 0;
  });
  ScriptedFinder finder(net.a.session);
  net.OnBoth([&](Computer& c) {
    if (&c != &net.a) return;
    Session& s = c.session;
    finder.legs.push_back(THexes{kLand, kPort});
    finder.legs.push_back(THexes{kArrival, kOtherLand});
    TRouteEditor e(s, finder.Finder());
    e.Select(resource(c), TValuesShown::vstOverride, kOtherLand, s.countries->Major(MC::mcGermany));
    e.RightClick(2);
    e.TestRouteHexViability(kArea3Hex);
    e.TestRouteHexViability(kArea3Hex);
    EXPECT_EQ(e.CurrentHexVal(), "Route completed!");
  });
  net.Settle();
  const TSmallPoint box = net.a.session.seaAreas->GetItem(kSeaArea)->AxisBoxZero();
  net.OnBoth([&](Computer& c) {
    const TGameRes& r = *resource(c);
    const THexes route{kLand, kPort, box, kArrival, kOtherLand};
    EXPECT_EQ(Hexes(r.RouteOf(TValuesShown::vstOverride)), route);
    EXPECT_EQ(Hexes(r.Route()), route);
    EXPECT_TRUE(r.OverrideActive);
    EXPECT_EQ(r.OverrideAction, TResourceAction::raProduction);
    EXPECT_EQ(r.OverrideDestination, kOtherLand);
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
