// The planning dialog's route layout as the view sees it: the route grid's
// cells by the view shown and by editing, an unfinished default or
// override route that goes on being edited when its view is shown, and a
// click the permission check refuses.

#include <gtest/gtest.h>

#include <algorithm>

#include "economy/planning_form.h"
#include "economy/planning_routes.h"
#include "economy/route_edit_world.h"
#include "game/krov_game.h"
#include "units/unit_location_text.h"

namespace veltrana::testing {
namespace planning_routes_test {

using namespace route_edit_world;

class PlanningRoutes : public ImpulseTest {
 public:
  void SetUp() override {
    Build();
    AddRouteWorld(session());
    box = session().seaAreas->GetItem(kSeaArea)->AxisBoxZero();
    TGameRes& r = Resource(session());
    SetRoute(session(), TValuesShown::vstCurrent, {kLand, kPort, box, kArrival, kOtherLand});
    r.FAction = TResourceAction::raProduction;
    r.FDestination = kOtherLand;
    form = std::make_unique<TProductionPlanningForm>(session());
    form->FormShow();
    form->FlagClick(0);
    routes = std::make_unique<TPlanningRoutes>(session(), *form, [](const TGameRes&, TSmallPoint, TSmallPoint,
                                                                    int, TRouteHexList&) { return false; });
    routes->Follow();
  }
  // The default view of the resource: active, producing at kOtherLand, by
  // Route.
  void PlanDefault(const THexes& Route) {
    TGameRes& r = Resource(session());
    SetRoute(session(), TValuesShown::vstDefault, Route);
    r.DefaultActive = true;
    r.FDefaultAction = TResourceAction::raProduction;
    r.FDefaultDestination = kOtherLand;
  }
  void Show(TValuesShown View) {
    form->SetValuesShown(View);
    routes->Follow();
  }
  TSmallPoint box;
  std::unique_ptr<TProductionPlanningForm> form;
  std::unique_ptr<TPlanningRoutes> routes;
};

// Land steps in the view's colour on white, sea steps italic on the view's
// light colour; while editing, land red and bold, sea black, bold, on light
// red. The sea step names its convoying power first.
TEST_F(PlanningRoutes, TheRouteGridDrawsEachStepByTheViewAndByEditing) {
  struct Case {
    const char* what;
    TValuesShown view;
    bool editing;
    TRouteGridCell land;
    TRouteGridCell sea;
  };
  const std::string port = HexOrSeaAreaName(kPort);
  const std::string sea = session().countries->Major(MC::mcGermany)->Abbrev + " " + HexOrSeaAreaName(box);
  const Case cases[] = {
      {"computed", TValuesShown::vstCurrent, false, {port, TCellColour::Black, false, false, 0xFFFFFF},
       {sea, TCellColour::Black, false, true, 0xA0FFA0}},
      {"defaults", TValuesShown::vstDefault, false, {port, TCellColour::Green, false, false, 0xFFFFFF},
       {sea, TCellColour::Green, false, true, 0xA0FFA0}},
      {"override", TValuesShown::vstOverride, false, {port, TCellColour::Blue, false, false, 0xFFFFFF},
       {sea, TCellColour::Blue, false, true, 0xA0D0FF}},
      {"editing", TValuesShown::vstCurrent, true, {port, TCellColour::Red, true, false, 0xFFFFFF},
       {sea, TCellColour::Black, true, true, 0xFFA0A0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGameRes& r = Resource(session());
    TRouteHexList current;
    Fill(current, {kLand, kPort, box, kArrival, kOtherLand}, session());
    for (TValuesShown v : {TValuesShown::vstDefault, TValuesShown::vstOverride}) {
      r.RoutePtrOf(v).Clear();
      r.WriteRoute(v, current);
    }
    r.FDefaultDestination = r.OverrideDestination = kOtherLand;
    Show(c.view);
    if (c.editing) routes->Editor().ContinueRoute();
    ASSERT_EQ(routes->RouteRowCount(), 6);
    EXPECT_EQ(routes->RouteCell(0), (TRouteGridCell{"Route", TCellColour::Black, true, false, 0xFFFFFF}));
    EXPECT_EQ(routes->RouteCell(2), c.land);
    EXPECT_EQ(routes->RouteCell(3), c.sea);
  }
}

// DEFAULTS shown with a default route that stops short of its destination
// takes up its editing where it stopped; a finished one is only listed, and
// COMPUTED ends the editing.
TEST_F(PlanningRoutes, AnUnfinishedRouteOfTheViewShownGoesOnBeingEdited) {
  PlanDefault({kLand, kPort});
  Show(TValuesShown::vstDefault);
  EXPECT_TRUE(routes->Editor().RouteEditing());
  EXPECT_EQ(Hexes(routes->Editor().EditRoute()), (THexes{kLand, kPort}));
  EXPECT_EQ(routes->Editor().CurrentHexVal(), "Specify the first sea area.");
  Show(TValuesShown::vstCurrent);
  EXPECT_FALSE(routes->Editor().RouteEditing());

  PlanDefault({kLand, kPort, box, kArrival, kOtherLand});
  Show(TValuesShown::vstDefault);
  EXPECT_FALSE(routes->Editor().RouteEditing()) << "the route reaches its destination";
  EXPECT_EQ(routes->RouteRowCount(), 6);
}

// In the route layout a sea area clicked on the globe insert lists the
// resources convoyed through it by the "Convoys" choice and says which; a
// land hex, another layout or "1 Route" chooses no filter.
TEST_F(PlanningRoutes, ASeaAreaClickedOnTheGlobeChoosesTheConvoyFilter) {
  const std::string area = session().seaAreas->GetItem(kSeaArea)->Name();
  EXPECT_FALSE(routes->GlobeClicked(box)) << "not the route layout";
  form->FormLayout = TFormLayout::flRoute;
  EXPECT_FALSE(routes->GlobeClicked(kLand)) << "a land hex";
  const TSite* resource = &Resource(session());
  struct Case {
    int choice;
    TResFilter filter;
    std::string text;
    bool listed;
  };
  const Case cases[] = {
      {0, TResFilter::rfConvoyMine,
       "Resources belonging to " + session().countries->Major(MC::mcGermany)->Name() + " convoyed thru " + area + ".",
       true},
      {1, TResFilter::rfConvoyAxis, "Resources belonging to active Axis powers convoyed thru " + area + ".", true},
      {2, TResFilter::rfConvoyAllied, "Resources belonging to active Allied powers convoyed thru " + area + ".",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    form->GlobalMapChoice = c.choice;
    form->List.FilterChoice = 0;
    ASSERT_TRUE(routes->GlobeClicked(box));
    EXPECT_EQ(form->List.FilterIndex, c.filter);
    EXPECT_EQ(form->List.TraversedSeaArea, kSeaArea);
    EXPECT_EQ(form->List.FilterChoice, -1) << "the Filter choice cleared";
    EXPECT_EQ(routes->Editor().CurrentHexVal(), c.text);
    const auto& listed = form->List.CurrentResources;
    EXPECT_EQ(std::find(listed.begin(), listed.end(), resource) != listed.end(), c.listed);
  }
  form->GlobalMapChoice = 3;
  EXPECT_FALSE(routes->GlobeClicked(box)) << "1 Route";
  EXPECT_EQ(form->GlobeConvoyCountry(), -1);
  form->GlobalMapChoice = 0;
  EXPECT_EQ(form->GlobeConvoyCountry(), 0) << "the viewed power, Germany";
}

// Where the player may not change the resource, a click on the grid tells
// why, lets a waiting radio choice go and edits nothing.
TEST_F(PlanningRoutes, AClickThePermissionCheckRefusesChangesNothing) {
  session().Game()->BypassPhase(TPhase::pProduction);
  form->ProcessingRadioTimer = true;
  routes->RouteGridMouseDown(2, true);
  EXPECT_FALSE(form->ProcessingRadioTimer);
  EXPECT_FALSE(routes->Editor().RouteEditing());
  EXPECT_FALSE(form->RecomputeEnabled);
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text, "Making changes during this phase is not permitted.");
}

}  // namespace planning_routes_test
}  // namespace veltrana::testing
