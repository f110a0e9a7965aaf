#pragma once
// The route editor of the production planning dialog's route layout: the
// selected resource's route listed step by step, cut back and extended by
// hand sea area by sea area, stored for the view shown by record 594 so that
// every computer's production computation follows it, and animated step by
// step. Standard C++ only: the dialog's view binds it.

#include <functional>
#include <string>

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

// The editor's search: FindRoute with nothing booked and no assessment
// kept, into the departure leg list, copied into Leg.
TRouteFinder GameRouteFinder(Session& session);

// The effect of a finished route (or, empty, of cleared routes) for the view
// shown: record 594's, alike on every computer.
void StoreEditedRoute(TGameRes& Res, TValuesShown View, const TRouteHexList& Route);
// Record 594 with Route for the resource and the view, sent and applied.
void SendEditedRoute(Session& session, const TGameRes& Res, TValuesShown View,
                     const TRouteHexList& Route);

class TRouteEditor {
 public:
  TRouteEditor(Session& session, TRouteFinder Finder);

  // The resource selected (null: none), the view shown, the resource's
  // destination for that view and the power viewed. Editing stops.
  void Select(TGameRes* Res, TValuesShown View, TSmallPoint Destination, TMajorCountry* Viewed);

  // ShowSelectedRoute: the steps listed (an overseas route condensed).
  void ShowSelectedRoute();
  const TRouteHexList& DisplayedRoute() const { return FDisplayed; }
  // A right click on Row of the route grid (0 the header): a new route is
  // begun or the route cut back to before that row's step.
  void RightClick(int Row);
  // TestRouteHexViability: a hex chosen on a map insert while editing.
  void TestRouteHexViability(TSmallPoint Hex);
  // ClearSelectedRoutes, for every computer (record 594 with no steps).
  void ClearSelectedRoutes();

  // Animation: on with a destination other than the resource's own hex and
  // a route; each tick shows the next step and answers the milliseconds
  // until the next (800, or 1,500 for a route with a departure port; 0:
  // stopped).
  void SetAnimate(bool On);
  int AnimationTick();
  int AnimationPlace() const { return FAnimationPlace; }

  bool RouteEditing() const { return FEditing; }
  const TRouteHexList& EditRoute() const { return FEdit; }
  // CurrentHexVal: the prompt or the animated step's hex.
  const std::string& CurrentHexVal() const { return FPrompt; }

 private:
  bool AtSea(TSmallPoint Hex, std::uint8_t& SeaArea) const;
  bool AtSea(const TRouteHex& Step, std::uint8_t& SeaArea) const;
  std::string SeaAreaName(std::uint8_t SeaArea) const;
  // The ports of SeaArea the viewed power may use, with First before them
  // when given.
  std::vector<TSmallPoint> PortCandidates(std::uint8_t SeaArea, const TSmallPoint* First) const;
  void AppendSeaStep(std::uint8_t SeaArea);
  void Refuse(const std::string& Text) const;

  Session& FSession;
  TRouteFinder FFinder;
  TGameRes* FRes = nullptr;
  TValuesShown FView = TValuesShown::vstCurrent;
  TSmallPoint FDestination = kNoHex;
  TMajorCountry* FViewed = nullptr;
  TRouteHexList FEdit;
  TRouteHexList FDisplayed;
  bool FEditing = false;
  bool FAnimate = false;
  int FAnimationPlace = 0;
  std::string FPrompt;
};

// The nearest candidate to Target (equal distances keep the earlier one),
// taken out of Candidates.
TSmallPoint TakeNearestCandidate(std::vector<TSmallPoint>& Candidates, TSmallPoint Target);

}  // namespace veltrana
