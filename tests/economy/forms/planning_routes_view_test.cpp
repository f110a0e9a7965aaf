// The planning view's map insert and route layout: the insert follows the
// dialog's centre (the capital at first, then the row chosen), the route
// layout lists the chosen resource's route in the route grid and draws it
// on the insert, "Animate route" steps along it on the platform timer; and
// a route cut and finished by hand through the grid and the insert is
// stored alike on two computers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <optional>

#include "economy/forms/planning_form_view.h"
#include "economy/planning_form.h"
#include "economy/planning_routes.h"
#include "economy/route_edit_world.h"
#include "mapview/forms/globe_widget.h"
#include "mapview/forms/map_area_widget.h"
#include "mapview/map_viewport.h"
#include "units/unit_location_text.h"
#include "ui/forms/map_insert.h"
#include "world/map.h"
#include "world/resource_plan.h"

namespace veltrana::testing {
namespace planning_routes_view_test {

using platform::TimerId;
using namespace route_edit_world;

// The resource produces at kOtherLand by Route.
void PlanOverseas(Session& s, const THexes& Route) {
  SetRoute(s, TValuesShown::vstCurrent, Route);
  TGameRes& r = Resource(s);
  r.FAction = TResourceAction::raProduction;
  r.FDestination = kOtherLand;
}

// The route search scripted: each call answers with the next leg.
struct ScriptedFinder {
  explicit ScriptedFinder(const Session& s) : session(&s) {}
  const Session* session;
  std::vector<std::optional<THexes>> legs;
  TRouteFinder Finder() {
    return [this](const TGameRes&, TSmallPoint, TSmallPoint, int, TRouteHexList& Leg) {
      if (legs.empty()) return false;
      const std::optional<THexes> next = legs.front();
      legs.erase(legs.begin());
      Leg.Clear();
      if (!next) return false;
      Fill(Leg, *next, *session);
      return true;
    };
  }
};

// The planning view of the session's dialog, shown, with Germany viewed in
// the route layout.
std::unique_ptr<PlanningFormView> ShowRouteLayout(Session& s, std::shared_ptr<TProductionPlanningForm>& model,
                                                  TRouteFinder Finder) {
  model = std::make_shared<TProductionPlanningForm>(s);
  model->FormShow();
  auto view = std::make_unique<PlanningFormView>(s, model, nullptr, std::move(Finder));
  view->show();
  QApplication::processEvents();
  return view;
}

void ChooseLayout(PlanningFormView& view, int Layout) {
  auto* layouts = view.findChild<QGroupBox*>("LayoutChoice");
  layouts->findChildren<QRadioButton*>()[Layout]->click();
  QApplication::processEvents();
}

void Press(QWidget* Widget, QPoint At, Qt::MouseButton Button) {
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(At), Widget->mapToGlobal(QPointF(At)), Button, Button,
                    Qt::NoModifier);
  QApplication::sendEvent(Widget, &press);
}

// A press on Row of the route grid.
void PressRouteRow(PlanningFormView& view, int Row, Qt::MouseButton Button) {
  auto* grid = view.findChild<QTableWidget*>("RouteGrid");
  Press(grid->viewport(), {4, grid->rowViewportPosition(Row) + 2}, Button);
}

// A press on Hex of the insert, which the player has brought into view.
void PressInsertHex(PlanningFormView& view, TSmallPoint Hex) {
  auto* insert = view.findChild<TMapInsert*>("DetailedMapArea");
  insert->CenterOnHex(Hex);
  const TRect r = insert->Viewport().HexRect(Hex.x, Hex.y);
  Press(&insert->MapArea(), {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}, Qt::LeftButton);
}

class PlanningRoutesView : public ImpulseTest {
 public:
  void SetUp() override {
    Build();
    AddRouteWorld(session());
  }
};

// The insert starts on the capital, follows the row chosen; in the route
// layout the grid lists the overseas route condensed and styled, the
// insert draws it, and the animation walks it 1,500 ms a step.
TEST_F(PlanningRoutesView, TheInsertFollowsTheDialogAndTheRouteLayoutAnimatesTheRoute) {
  Session& s = session();
  const TSmallPoint box = s.seaAreas->GetItem(kSeaArea)->AxisBoxZero();
  PlanOverseas(s, {kLand, kPort, box, kArrival, kOtherLand});
  TMajorCountry& germany = *s.countries->Major(MC::mcGermany);
  for (int mc = 0; mc < kMajorCountryCount; ++mc) s.countries->Major(static_cast<MC>(mc))->SetCapital(kOtherLand);
  std::shared_ptr<TProductionPlanningForm> model;
  ScriptedFinder finder(s);
  auto view = ShowRouteLayout(s, model, finder.Finder());
  auto* insert = view->findChild<TMapInsert*>("DetailedMapArea");
  ASSERT_NE(insert, nullptr);
  EXPECT_EQ(insert->CenterHex(), kOtherLand) << "the capital at the first show";
  EXPECT_TRUE(insert->Viewport().ShowsHex(kOtherLand.x, kOtherLand.y));
  view->findChild<QPushButton*>("GermanFlagBut")->click();
  QApplication::processEvents();
  ASSERT_EQ(model->ResProdMajorPower, &germany);
  ASSERT_EQ(model->RowCount(), 1);

  auto* list = view->findChild<QTableWidget*>("ResourceView");
  emit list->cellClicked(1, 1);
  EXPECT_EQ(insert->CenterHex(), kLand) << "the row's hex";
  EXPECT_TRUE(insert->Viewport().ShowsHex(kLand.x, kLand.y));
  EXPECT_TRUE(insert->Route().empty()) << "no route outside the route layout";
  auto* grid = view->findChild<QTableWidget*>("RouteGrid");
  EXPECT_FALSE(grid->isVisible());

  ChooseLayout(*view, 2);
  ASSERT_EQ(model->FormLayout, TFormLayout::flRoute);
  EXPECT_TRUE(grid->isVisible());
  EXPECT_EQ(insert->size(), QSize(688, 439));
  ASSERT_EQ(grid->rowCount(), 6);
  EXPECT_EQ(grid->item(0, 0)->text(), "Route");
  EXPECT_EQ(grid->item(2, 0)->text().toStdString(), HexOrSeaAreaName(kPort));
  const QTableWidgetItem* sea = grid->item(3, 0);
  EXPECT_EQ(sea->text().toStdString(), germany.Abbrev + " " + HexOrSeaAreaName(box));
  EXPECT_TRUE(sea->font().italic());
  EXPECT_EQ(sea->background().color(), QColor(0xA0, 0xFF, 0xA0)) << "a sea step, computed values";
  ASSERT_EQ(insert->Route().size(), 5u);
  EXPECT_FALSE(insert->Route()[2].Land);
  EXPECT_EQ(insert->Highlight(), -1);

  ScriptedTimers& timers = computer.timers();
  view->findChild<QCheckBox*>("CShowPath")->click();
  ASSERT_TRUE(timers.Enabled(TimerId::RouteAnimationTimer));
  ASSERT_TRUE(timers.Tick(TimerId::RouteAnimationTimer));
  EXPECT_EQ(insert->Highlight(), 1);
  EXPECT_EQ(insert->CenterHex(), kPort);
  EXPECT_EQ(grid->item(2, 0)->background().color(), QColor(Qt::yellow));
  EXPECT_EQ(view->findChild<QLabel*>("CurrentHexVal")->text().toStdString(), HexLocationText(kPort));
  EXPECT_EQ(timers.Interval(TimerId::RouteAnimationTimer), 1500);
  ChooseLayout(*view, 0);
  EXPECT_FALSE(view->findChild<QCheckBox*>("CShowPath")->isChecked()) << "a layout stops the animation";
  EXPECT_TRUE(insert->Route().empty());
  EXPECT_EQ(insert->size(), QSize(800, 244));
  ChooseLayout(*view, 2);
  EXPECT_TRUE(view->findChild<QLabel*>("CurrentHexVal")->text().isEmpty()) << "emptied by the layout";
  // "Switch Map" shows the globe in the insert's place, at 4 pixels per
  // hex, and back.
  auto* switchMaps = view->findChild<QPushButton*>("SwitchMapsBut");
  switchMaps->click();
  auto* globe = view->findChild<QWidget*>("GlobalMapCanvas");
  ASSERT_NE(globe, nullptr);
  EXPECT_TRUE(globe->isVisible());
  EXPECT_FALSE(insert->isVisible());
  globe->repaint();
  // With it shows "Convoys"; in the route layout a click on a sea area of
  // the globe lists the resources convoyed through it and says so.
  auto* convoys = view->findChild<QGroupBox*>("GlobalMapChoice");
  ASSERT_NE(convoys, nullptr);
  EXPECT_TRUE(convoys->isVisible());
  auto* canvas = static_cast<TGlobeWidget*>(globe);
  canvas->Model.FirstColumn = 0;
  canvas->Model.FirstRow = 0;
  const TPoint at = canvas->Model.HexToPixel(box.x, box.y);
  ASSERT_TRUE(canvas->OnMouseDown);
  canvas->OnMouseDown(at.x + 1, at.y + 1, 8);
  EXPECT_EQ(model->List.FilterIndex, TResFilter::rfConvoyMine);
  EXPECT_EQ(view->findChild<QLabel*>("CurrentHexVal")->text().toStdString(),
            "Resources belonging to " + germany.Name() + " convoyed thru " + s.seaAreas->GetItem(kSeaArea)->Name() +
                ".");
  EXPECT_EQ(model->RowCount(), 1) << "the resource crosses it";
  switchMaps->click();
  EXPECT_TRUE(insert->isVisible());
  EXPECT_FALSE(globe->isVisible());
  EXPECT_FALSE(convoys->isVisible());
}

// With "Center linked map" ticked the main map follows the insert, for a
// sea hex to its sea area's centre; the choice is remembered.
TEST_F(PlanningRoutesView, TheLinkedMapIsCentredWithTheInsert) {
  Session& s = session();
  s.seaAreas->GetItem(kSeaArea)->SetCenterHex({40, 61});
  std::shared_ptr<TProductionPlanningForm> model;
  ScriptedFinder finder(s);
  auto view = ShowRouteLayout(s, model, finder.Finder());
  view->findChild<QPushButton*>("GermanFlagBut")->click();
  auto* center = view->findChild<QCheckBox*>("Center");
  ASSERT_NE(center, nullptr);
  EXPECT_FALSE(center->isChecked());
  std::vector<std::string>& notices = computer.scripted.views().notices;
  notices.clear();
  center->click();
  EXPECT_TRUE(s.view.centerLinkedMap);
  EXPECT_EQ(notices, std::vector<std::string>{"CenterOnHex 54,21"}) << "the resource's hex";
  auto* insert = view->findChild<TMapInsert*>("DetailedMapArea");
  notices.clear();
  insert->CenterOnHex(kArea3Hex, true);
  EXPECT_EQ(notices, std::vector<std::string>{"CenterOnHex 40,61"});
}

// Anna, at her computer, makes the resource's override from its current
// decision, has the route cut at its departure port on the grid and finished by two clicks on sea area 3
// of the insert: the records the editor makes store it alike on both.
TEST(PlanningRoutesViewOnTwoComputers, ARouteMadeThroughTheViewIsStoredAlike) {
  TwoComputers net;
  THexes current;
  net.SameGame([&](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    AddRouteWorld(c.session);
    const TSmallPoint box = c.session.seaAreas->GetItem(kSeaArea)->AxisBoxZero();
    current = {kLand, kPort, box, kArrival, kOtherLand};
    PlanOverseas(c.session, current);
    return 0;
  });
  net.OnBoth([&](Computer& c) {
    if (&c != &net.a) return;
    Session& s = c.session;
    ScriptedFinder finder(s);
    finder.legs.push_back(THexes{kLand, kPort});
    finder.legs.push_back(THexes{kArrival, kOtherLand});
    std::shared_ptr<TProductionPlanningForm> model;
    auto view = ShowRouteLayout(s, model, finder.Finder());
    view->findChild<QPushButton*>("GermanFlagBut")->click();
    ChooseLayout(*view, 2);
    auto* shown = view->findChild<QPushButton*>("HS3");
    shown->click();
    shown->click();
    ASSERT_EQ(model->ValuesShown(), TValuesShown::vstOverride);
    QApplication::processEvents();
    // The override, empty, lists nothing: a right click on the header makes
    // it the current decision with the current route, and cuts nothing.
    auto* grid = view->findChild<QTableWidget*>("RouteGrid");
    ASSERT_EQ(grid->rowCount(), 1);
    PressRouteRow(*view, 0, Qt::RightButton);
    ASSERT_EQ(grid->rowCount(), 6);
    EXPECT_FALSE(view->Routes().Editor().RouteEditing());
    PressRouteRow(*view, 2, Qt::RightButton);
    EXPECT_EQ(Hexes(view->Routes().Editor().EditRoute()), THexes{kLand}) << "cut at the departure port";
    auto* prompt = view->findChild<QLabel*>("CurrentHexVal");
    EXPECT_EQ(prompt->text(), "Specify the first sea area.");
    EXPECT_TRUE(model->RecomputeEnabled);
    PressInsertHex(*view, kArea3Hex);
    EXPECT_EQ(prompt->text(), "Specify the next sea area or click a 2nd time on the last sea area in the route.");
    PressInsertHex(*view, kArea3Hex);
    EXPECT_EQ(prompt->text(), "Route completed!");
    EXPECT_TRUE(c.messages().Shown().empty());
  });
  net.Settle();
  net.OnBoth([&](Computer& c) {
    const TGameRes& r = Resource(c.session);
    EXPECT_EQ(Hexes(r.RouteOf(TValuesShown::vstOverride)), current);
    EXPECT_TRUE(r.OverrideActive);
    EXPECT_EQ(r.OverrideDestination, kOtherLand);
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace planning_routes_view_test
}  // namespace veltrana::testing
