#pragma once
// The route layout of the production planning dialog: the route editor
// bound to the dialog. It follows the resource selected, the view shown and
// the power viewed, takes the clicks on the route grid and on the detailed
// map insert, runs "Animate route", and says what the route grid and the
// insert draw. Every change of a resource goes through the editor's records
// (571 to 574, 594), so every computer plans alike; what is shown stays on
// this computer. Standard C++ only: the dialog's Qt view binds it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/planning_form.h"
#include "economy/route_editor.h"

namespace veltrana {

class Session;

// One cell of the route grid. Background is 0xRRGGBB.
struct TRouteGridCell {
  std::string Text;
  TCellColour Colour = TCellColour::Black;
  bool Bold = false;
  bool Italic = false;
  std::uint32_t Background = 0xFFFFFF;
  friend bool operator==(const TRouteGridCell&, const TRouteGridCell&) = default;
};

// A step as the map insert draws it.
struct TRouteInsertStep {
  TSmallPoint Hex = kNoHex;
  bool Land = true;
};

class TPlanningRoutes {
 public:
  // The editor searches with Finder (GameRouteFinder in the program) and
  // animates on the platform's route animation timer while this lives.
  TPlanningRoutes(Session& session, TProductionPlanningForm& Form, TRouteFinder Finder);
  TPlanningRoutes(const TPlanningRoutes&) = delete;
  TPlanningRoutes& operator=(const TPlanningRoutes&) = delete;

  TRouteEditor& Editor() { return FEditor; }
  const TRouteEditor& Editor() const { return FEditor; }

  // After each change of the dialog: another resource, view or power viewed
  // is given to the editor (editing stops); a default or override view whose
  // route does not yet reach its destination goes on being edited.
  void Follow();
  // A row of the resource list was clicked: editing ends; in the route
  // layout the route is shown, and animated when "Animate route" is on.
  void RowSelected();
  // The power viewed or the list was made again: editing ends though the
  // same resource may be selected.
  void ListRebuilt();
  // A layout was chosen: the animation stops and the prompt is emptied.
  void LayoutChosen();
  // A press on Row of the route grid (0 the header), with the right button
  // or another.
  void RouteGridMouseDown(int Row, bool Right);
  // DetailedMapAreaMouseUp: a hex of the detailed insert, taken only in the
  // route layout while a route is being edited.
  void InsertClicked(TSmallPoint Hex);
  // A hex of the global insert, taken only in the route layout: while a
  // route is being edited, as on the detailed insert; otherwise a sea area
  // chooses the convoy filter of the dialog's "Convoys" choice and the
  // prompt says which resources are listed. Answers whether a filter was
  // chosen (the view centres the insert on the hex then).
  bool GlobeClicked(TSmallPoint Hex);
  // "Animate route".
  void CShowPathClick(bool Checked);

  // RouteGrid: its rows (the header and one per step listed) and cells.
  int RouteRowCount() const { return FEditor.DisplayedRoute().Count() + 1; }
  TRouteGridCell RouteCell(int Row) const;
  // The grid's selected row (0 none).
  int SelectedRow() const { return FSelectedRow; }
  // What the detailed insert draws over the map in the route layout: the
  // steps listed, and the index of the one highlighted (-1 none).
  std::vector<TRouteInsertStep> InsertSteps() const;
  int InsertHighlight() const { return FSelectedRow - 1; }

  // The view centres the insert on a hex (the main map too when linked).
  std::function<void(TSmallPoint)> CentreOn;
  // Something the view draws changed.
  std::function<void()> Changed;

 private:
  bool RouteLayout() const { return FForm.FormLayout == TFormLayout::flRoute; }
  // Gives the editor the dialog's selection, anew.
  void Reselect();
  void Notify() const {
    if (Changed) Changed();
  }

  Session& FSession;
  TProductionPlanningForm& FForm;
  TRouteEditor FEditor;
  // What the editor was last given.
  TGameRes* FRes = nullptr;
  TValuesShown FView = TValuesShown::vstCurrent;
  TMajorCountry* FViewed = nullptr;
  TSmallPoint FDestination = kNoHex;
  int FSelectedRow = 0;
  bool FCentred = false;
};

}  // namespace veltrana
