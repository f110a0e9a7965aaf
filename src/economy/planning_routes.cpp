/*
 * Binds the route editor to the production planning dialog and turns the editor's state into grid
 * cells and map steps. Reselect hands the dialog's resource, view and power to the editor and
 * remembers them, and Follow compares the dialog with that memory to decide whether the editor
 * must start again. Clicks go to the editor first; its step count and editing state are then
 * compared with those before the click to see what changed. Drawing reads the editor's displayed
 * route together with FSelectedRow, and Notify tells the view to draw again.
 */
#include "economy/planning_routes.h"

#include <utility>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "economy/resource_actions.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kYellow = 0xFFFF00;
constexpr std::uint32_t kEditedSea = 0xFFA0A0;    // light red
constexpr std::uint32_t kOverrideSea = 0xA0D0FF;  // light blue
constexpr std::uint32_t kOtherSea = 0xA0FFA0;     // light green

// Narrows a step to the 16-bit form of a map hex, so that it can be compared with a destination.
TSmallPoint HexOf(const TRouteHex& Step) {
  return {static_cast<std::int16_t>(Step.Column), static_cast<std::int16_t>(Step.Row)};
}

}  // namespace

// The editor gets callbacks that capture this object, so it must not move while the editor lives;
// copying is deleted for the class. FForm is declared before FEditor and is bound by the time the
// editor is built.
TPlanningRoutes::TPlanningRoutes(Session& session, TProductionPlanningForm& Form, TRouteFinder Finder)
    : FSession(session),
      FForm(Form),
      FEditor(session, std::move(Finder),
              [this](TGameRes& Res, TValuesShown View, TResourceAction Action) {
                // Production leaves the choice to the factory dialog and returns its answer. Other
                // actions ask for an oil location, and the destination record is sent only when
                // one was chosen.
                TSmallPoint hex = kNoHex;
                if (Action == TResourceAction::raProduction) return FForm.ChooseFactoryDestination(hex);
                if (!FForm.ChooseSavedOilLocation(Res, hex)) return false;
                SendResourceDestination(FSession, Res, hex, static_cast<std::uint8_t>(View));
                return true;
              }) {
  FEditor.CanChangeResource = [this](TGameRes&) {
    if (FForm.CanChangeResource()) return true;
    // The radio choice waiting for its timer is let go.
    FForm.ProcessingRadioTimer = false;
    return false;
  };
  // A step centred: by a click on the grid (the clicked row) or by the
  // animation (the row of the step animated).
  FEditor.CentreOn = [this](TSmallPoint Hex) {
    // FCentred tells RouteGridMouseDown that this callback ran during its LeftClick.
    FSelectedRow = FEditor.SelectedRow();
    FCentred = true;
    if (CentreOn) CentreOn(Hex);
    Notify();
  };
}

// Stores what the editor is given, so that Follow can tell a new selection from an unchanged one.
// The highlighted row is dropped because it belonged to the former route.
void TPlanningRoutes::Reselect() {
  FRes = FForm.CurrResource();
  FView = FForm.ValuesShown();
  FViewed = FForm.ResProdMajorPower;
  FDestination = FRes != nullptr ? FRes->FindDestinationHex(FView) : kNoHex;
  FSelectedRow = 0;
  FEditor.Select(FRes, FView, FDestination, FViewed);
}

void TPlanningRoutes::Follow() {
  TGameRes* res = FForm.CurrResource();
  const TValuesShown view = FForm.ValuesShown();
  const bool same = res == FRes && view == FView && FForm.ResProdMajorPower == FViewed;
  const TSmallPoint destination = res != nullptr ? res->FindDestinationHex(view) : kNoHex;
  // A moved destination alone starts the editor again only when no route is being edited, since
  // Reselect would end the editing.
  if (same && (FEditor.RouteEditing() || destination == FDestination)) return;
  Reselect();
  if (!same && res != nullptr && view != TValuesShown::vstCurrent) {
    const bool active = view == TValuesShown::vstDefault ? res->DefaultActive : res->OverrideActive;
    const TRouteHexList& route = res->RouteOf(view);
    // The route is unfinished when its last step is not the destination: ending at 10,4 with a
    // destination of 12,4, it goes on being edited. An empty route is not taken up here.
    if (active && route.Count() > 0 && HexOf(route.GetItem(route.Count() - 1)) != destination) {
      FEditor.ContinueRoute();
    }
  }
  // Animate is given again after Reselect, because the route to be animated has changed.
  if (!same && RouteLayout() && FEditor.Animate()) FEditor.SetAnimate(true);
  Notify();
}

// Unlike Follow, this selects anew even when the same resource is clicked, so a click on the
// current row also ends editing.
void TPlanningRoutes::RowSelected() {
  Reselect();
  if (RouteLayout() && FEditor.Animate()) FEditor.SetAnimate(true);
  Notify();
}

void TPlanningRoutes::ListRebuilt() {
  Reselect();
  Notify();
}

void TPlanningRoutes::LayoutChosen() {
  FEditor.SetAnimate(false);
  FEditor.ClearCurrentHexVal();
  Notify();
}

void TPlanningRoutes::RouteGridMouseDown(int Row, bool Right) {
  if (FForm.CurrResource() == nullptr) return;
  if (!Right) {
    // Cleared before the click so that only a centring caused by this very click moves the
    // selected row.
    FCentred = false;
    FEditor.LeftClick(Row);
    if (FCentred) FSelectedRow = Row;
    Notify();
    return;
  }
  // Both values must be read before RightClick, which may start the editing or change the route.
  const std::int32_t steps = FEditor.EditRoute().Count();
  const bool editing = FEditor.RouteEditing();
  FEditor.RightClick(Row);
  // Counts as a change when editing has just begun or the number of steps differs, as from 5 to 3.
  // The view is then centred on the last step left.
  if (FEditor.RouteEditing() && (!editing || FEditor.EditRoute().Count() != steps)) {
    FSelectedRow = 0;
    FForm.EnableRecompute();
    const TRouteHexList& edit = FEditor.EditRoute();
    if (CentreOn && edit.Count() > 0) CentreOn(HexOf(edit.GetItem(edit.Count() - 1)));
  }
  Notify();
}

void TPlanningRoutes::InsertClicked(TSmallPoint Hex) {
  if (!RouteLayout() || !FEditor.RouteEditing()) return;
  const std::int32_t steps = FEditor.EditRoute().Count();
  FEditor.TestRouteHexViability(Hex);
  // Either the hex completed the route, which ends the editing, or it changed the number of steps.
  // A hex that did neither leaves the recompute button alone.
  if (!FEditor.RouteEditing() || FEditor.EditRoute().Count() != steps) {
    FForm.EnableRecompute();
    // A finished route is the resource's: the destination may have moved.
    if (!FEditor.RouteEditing() && FRes != nullptr) FDestination = FRes->FindDestinationHex(FView);
  }
  Notify();
}

// The answer is false while a route is edited, even if the hex was taken as a step, since no
// filter was chosen.
bool TPlanningRoutes::GlobeClicked(TSmallPoint Hex) {
  if (!RouteLayout()) return false;
  if (FEditor.RouteEditing()) {
    InsertClicked(Hex);
    return false;
  }
  TMap* map = FSession.map.get();
  // The legality test has to come before SeaHex, which is given the same coordinates.
  if (map == nullptr || !TMap::LegalHex(Hex.x, Hex.y) || !map->SeaHex(Hex.x, Hex.y)) return false;
  const std::uint8_t area = map->GetHexSeaArea(Hex.x, Hex.y);
  if (!FForm.ConvoyFilterClick(area)) return false;
  const TSeaAreaTable* areas = FSession.seaAreas.get();
  // An area beyond the table gives an empty name instead of a read past its end.
  const std::string name = areas != nullptr && area < areas->Count() ? areas->GetItem(area)->Name() : std::string();
  switch (FForm.GlobalMapChoice) {
    case 1:
      FEditor.SetCurrentHexVal("Resources belonging to active Axis powers convoyed thru " + name + ".");
      break;
    case 2:
      FEditor.SetCurrentHexVal("Resources belonging to active Allied powers convoyed thru " + name + ".");
      break;
    default: {
      const std::string power = FForm.ResProdMajorPower != nullptr ? FForm.ResProdMajorPower->Name() : std::string();
      FEditor.SetCurrentHexVal("Resources belonging to " + power + " convoyed thru " + name + ".");
      break;
    }
  }
  Notify();
  return true;
}

void TPlanningRoutes::CShowPathClick(bool Checked) {
  FEditor.SetAnimate(Checked && FForm.CurrResource() != nullptr);
  Notify();
}

// Row 0 is the header and row n shows step n - 1. Rows outside the list come back as a blank
// default cell.
TRouteGridCell TPlanningRoutes::RouteCell(int Row) const {
  TRouteGridCell cell;
  if (Row == 0) {
    cell.Text = "Route";
    cell.Bold = true;
    return cell;
  }
  const TRouteHexList& shown = FEditor.DisplayedRoute();
  if (Row < 1 || Row > shown.Count()) return cell;
  const TRouteHex& step = shown.GetItem(Row - 1);
  const TSmallPoint hex = HexOf(step);
  const bool sea = FSession.map != nullptr && FSession.map->SeaHex(hex.x, hex.y);
  cell.Text = HexOrSeaAreaName(hex);
  if (sea && FSession.countries) {
    if (const TMajorCountry* convoy = FSession.countries->Major(step.Convoy_MajorPower)) {
      cell.Text = convoy->Abbrev + " " + cell.Text;
    }
  }
  const bool editing = FEditor.RouteEditing();
  const TCellColour viewColour = FView == TValuesShown::vstDefault    ? TCellColour::Green
                                 : FView == TValuesShown::vstOverride ? TCellColour::Blue
                                                                       : TCellColour::Black;
  cell.Italic = sea;
  // During editing the land steps are red and the sea steps black, all bold; otherwise the colour
  // tells the view shown.
  if (editing) {
    cell.Colour = sea ? TCellColour::Black : TCellColour::Red;
    cell.Bold = true;
  } else {
    cell.Colour = viewColour;
  }
  cell.Background = !sea                                  ? kWhite
                    : editing                             ? kEditedSea
                    : FView == TValuesShown::vstOverride ? kOverrideSea
                                                          : kOtherSea;
  // Set last so that the highlight wins over the land and sea backgrounds.
  if (Row == FSelectedRow) cell.Background = kYellow;
  return cell;
}

// Step i here is grid row i + 1, which is why InsertHighlight is the selected row less one.
// Without a map each step counts as land.
std::vector<TRouteInsertStep> TPlanningRoutes::InsertSteps() const {
  std::vector<TRouteInsertStep> steps;
  const TRouteHexList& shown = FEditor.DisplayedRoute();
  for (std::int32_t i = 0; i < shown.Count(); ++i) {
    const TSmallPoint hex = HexOf(shown.GetItem(i));
    steps.push_back({hex, FSession.map == nullptr || !FSession.map->SeaHex(hex.x, hex.y)});
  }
  return steps;
}

}  // namespace veltrana
