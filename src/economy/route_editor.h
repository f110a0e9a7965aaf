#pragma once
// The route editor of the production planning dialog's route layout: the
// selected resource's route listed step by step, cut back and extended by
// hand sea area by sea area, stored for the view shown by record 594 so that
// every computer's production computation follows it, and animated step by
// step. Standard C++ only: economy/planning_routes.h binds it to the
// dialog.

#include <functional>
#include <string>
#include <utility>

#include "tables/small_point.h"
#include "world/game_res.h"
#include "world/route_hex_list.h"

namespace veltrana {

class Session;
class TMajorCountry;

// The route search as the editor asks it: the resource's route from From to
// To, Mode 1 by land only, 3 by land or else overseas; its steps into Leg
// (From first). True when one was found.
using TRouteFinder = std::function<bool(const TGameRes& Res, TSmallPoint From, TSmallPoint To,
                                        int Mode, TRouteHexList& Leg)>;

// The choice of a destination for the view shown when it has none (or the
// resource's own hex), made and recorded by the planning dialog: for Action
// raProduction a factory, otherwise the saved-oil location. False when the
// player cancels.
using TViewDestinationChooser =
    std::function<bool(TGameRes& Res, TValuesShown View, TResourceAction Action)>;

// The editor's search: FindRoute with nothing booked and no assessment
// kept, into the departure leg list, copied into Leg.
TRouteFinder GameRouteFinder(Session& session);

// The effect of a finished route (or, empty, of cleared routes) for the view
// shown: record 594's, alike on every computer.
void StoreEditedRoute(TGameRes& Res, TValuesShown View, const TRouteHexList& Route);
// Record 594 with Route for the resource and the view, sent and applied.
void SendEditedRoute(Session& session, const TGameRes& Res, TValuesShown View,
                     const TRouteHexList& Route);
// The effect of record 594's other form: the default or override view takes
// a copy of the resource's current route and becomes active.
void TakeCurrentRoute(TGameRes& Res, TValuesShown View);
// That form, sent and applied.
void SendTakeCurrentRoute(Session& session, const TGameRes& Res, TValuesShown View);

class TRouteEditor {
 public:
  // The editor animates on the platform's route animation timer while it
  // lives.
  TRouteEditor(Session& session, TRouteFinder Finder, TViewDestinationChooser Chooser = {});
  ~TRouteEditor();
  TRouteEditor(const TRouteEditor&) = delete;
  TRouteEditor& operator=(const TRouteEditor&) = delete;

  // The resource selected (null: none), the view shown, the resource's
  // destination for that view and the power viewed. Editing stops.
  void Select(TGameRes* Res, TValuesShown View, TSmallPoint Destination, TMajorCountry* Viewed);

  // ShowSelectedRoute: the steps listed (an overseas route condensed).
  void ShowSelectedRoute();
  const TRouteHexList& DisplayedRoute() const { return FDisplayed; }
  // A click without the right button on Row of the route grid: a row that
  // shows a step writes the step's hex into CurrentHexVal and centres the
  // map insert on it.
  void LeftClick(int Row);
  // A right click on Row of the route grid (0 the header): a new route is
  // begun or the route cut back to before that row's step. Out of editing,
  // the default or override view shown is first made the current decision
  // (records 571, 572, 574) with a destination and the current route.
  void RightClick(int Row);
  // TestRouteHexViability: a hex chosen on a map insert while editing.
  void TestRouteHexViability(TSmallPoint Hex);
  // Editing goes on with the route of the view shown as it stands (a
  // default or override route that does not yet reach its destination);
  // the prompt asks for the next sea area as after a cut.
  void ContinueRoute();
  // ClearSelectedRoutes, for every computer (record 594 with no steps).
  void ClearSelectedRoutes();

  // "Animate route": on with a destination other than the resource's own
  // hex and a route, the animation starts at the second step listed and
  // the route animation timer runs (its first tick after the interval it
  // has). Off, the next tick stops the timer.
  void SetAnimate(bool On);
  bool Animate() const { return FAnimate; }
  // AnimationTimerTimer: the timer stops; the step at AnimationPlace is
  // shown in CurrentHexVal, selected in the grid and centred on the map,
  // and while steps are left the timer runs again, 800 ms for a route
  // without a departure port, 1,500 ms with one.
  void AnimationTimerTimer();
  int AnimationPlace() const { return FAnimationPlace; }
  // The grid's selected row (0: none chosen by the editor).
  int SelectedRow() const { return FSelectedRow; }
  // What the view does to centre its map insert on a step (the detailed
  // insert's drawer, and the main map when linked).
  std::function<void(TSmallPoint)> CentreOn;
  // The planning dialog's check that the player may change the resource
  // (with its own messages), run before each click in the route grid; a
  // refusal leaves everything as it was. Unbound, every click goes on.
  std::function<bool(TGameRes&)> CanChangeResource;

  bool RouteEditing() const { return FEditing; }
  const TRouteHexList& EditRoute() const { return FEdit; }
  // CurrentHexVal: the prompt or the animated step's hex.
  const std::string& CurrentHexVal() const { return FPrompt; }
  void ClearCurrentHexVal() { FPrompt.clear(); }
  // CurrentHexVal written by the dialog (the convoy filter of a sea area).
  void SetCurrentHexVal(std::string Text) { FPrompt = std::move(Text); }

 private:
  bool AtSea(TSmallPoint Hex, std::uint8_t& SeaArea) const;
  bool AtSea(const TRouteHex& Step, std::uint8_t& SeaArea) const;
  std::string SeaAreaName(std::uint8_t SeaArea) const;
  // The ports of SeaArea the viewed power may use, with First before them
  // when given.
  std::vector<TSmallPoint> PortCandidates(std::uint8_t SeaArea, const TSmallPoint* First) const;
  void AppendSeaStep(std::uint8_t SeaArea);
  // CurrentHexVal after a cut: the first or the next sea area.
  void PromptForNextStep();
  // Step one of a right click out of editing; false when the player
  // cancels the choice of a destination.
  bool PrepareView();
  void Refuse(const std::string& Text) const;

  Session& FSession;
  TRouteFinder FFinder;
  TViewDestinationChooser FChooser;
  TGameRes* FRes = nullptr;
  TValuesShown FView = TValuesShown::vstCurrent;
  TSmallPoint FDestination = kNoHex;
  TMajorCountry* FViewed = nullptr;
  TRouteHexList FEdit;
  TRouteHexList FDisplayed;
  bool FEditing = false;
  bool FAnimate = false;
  int FAnimationPlace = 0;
  int FSelectedRow = 0;
  std::string FPrompt;
};

// The nearest candidate to Target (equal distances keep the earlier one),
// taken out of Candidates.
TSmallPoint TakeNearestCandidate(std::vector<TSmallPoint>& Candidates, TSmallPoint Target);

}  // namespace veltrana
