/*
 * Lets a player build, cut and clear a resource's overseas route one sea area at a time, and steps
 * through the displayed route on a timer. A right click on a row starts an edit or cuts the route
 * there. Each map click at sea then goes to TestRouteHexViability, which adds a land leg, a sea
 * area or the closing arrival leg. The steps gather in FEdit and reach the resource through a
 * record once the route is complete. FDisplayed is a shortened copy of the route, and row numbers
 * refer to it. StoreEditedRoute and TakeCurrentRoute write into the resource itself, while their
 * Send counterparts make the records.
 */
#include "economy/route_editor.h"

#include <utility>

#include "countries/major_country.h"
#include "countries/trace_passages.h"
#include "economy/resource_actions.h"
#include "economy/resource_routes.h"
#include "game/session.h"
#include "platform/timers.h"
#include "units/unit_location_text.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_routes.h"
#include "game/questions.h"
#include "world/map.h"
#include "world/map_queries.h"
#include "world/map_sea_locator.h"
#include "world/resource_plan.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// AnimationTimerTimer takes the longer wait when the displayed route has a departure port, and the
// shorter one otherwise.
constexpr int kLandRouteStepMs = 800;
constexpr int kOverseasRouteStepMs = 1500;

const char* const kFirstSeaArea = "Specify the first sea area.";
const char* const kNextSeaArea =
    "Specify the next sea area or click a 2nd time on the last sea area in the route.";

TSmallPoint RouteHexOf(const TRouteHex& Step) {
  return {static_cast<std::int16_t>(Step.Column), static_cast<std::int16_t>(Step.Row)};
}

TRouteHex LandStep(TSmallPoint Hex, TMajorCountries Convoy, std::int32_t Num) {
  TRouteHex step;
  step.Column = Hex.x;
  step.Row = Hex.y;
  step.LandHex = true;
  step.Convoy_MajorPower = Convoy;
  step.RouteHexNum = Num;
  return step;
}

}  // namespace

// The finder holds the session by reference, so the session must outlive it. Mode is passed on to
// FindRoute: the editor uses 1 for a land leg to a port and 3 where an overseas way will also do.
TRouteFinder GameRouteFinder(Session& session) {
  return [&session](const TGameRes& Res, TSmallPoint From, TSmallPoint To, int Mode,
                    TRouteHexList& Leg) {
    // Written to the leg list only: the resource itself is not changed.
    auto& res = const_cast<TGameRes&>(Res);
    // The three false arguments are UseAssessments, BookShipping and UseCapacities: a trial search
    // while editing must not book convoys or port shipments.
    const bool found = FindRoute(session, &res, From, To, false, false, false,
                                 static_cast<std::uint8_t>(Mode), TRouteTarget::rtDeparture);
    // CopyTo adds to what the list holds, so Leg is emptied first; after a failed search it stays
    // empty. The departure leg is shared by searches with this target, so the steps are copied out
    // before the next one clears it.
    Leg.Clear();
    if (found) ResourceRoutes(session).DepartureLeg().CopyTo(Leg);
    return found;
  };
}

// The current route is replaced whichever view was edited, then the view's own list. A route with
// steps also makes that view the one active choice: an override of 5 steps leaves 5 steps in both
// the current and the override route, with OverrideActive set and the other two flags off.
void StoreEditedRoute(TGameRes& Res, TValuesShown View, const TRouteHexList& Route) {
  // The list is cleared before Route is read, so Route must not be one of the resource's own lists
  // being refilled.
  const auto refill = [&](TValuesShown V) {
    Res.RoutePtrOf(V).Clear();
    Res.WriteRoute(V, Route);
  };
  refill(TValuesShown::vstCurrent);
  // Cleared routes: the view's own too, its active flags as they were.
  if (Route.Count() == 0) {
    if (View != TValuesShown::vstCurrent) refill(View);
    return;
  }
  switch (View) {
    case TValuesShown::vstDefault:
      refill(TValuesShown::vstDefault);
      Res.DefaultActive = true;
      Res.OverrideActive = false;
      Res.MostRecentActive = false;
      break;
    case TValuesShown::vstOverride:
      refill(TValuesShown::vstOverride);
      Res.OverrideActive = true;
      Res.DefaultActive = false;
      Res.MostRecentActive = false;
      break;
    // Reached by vstCurrent as well as vstMostRecent: an edit of the current route is remembered
    // as the most recent choice.
    default:
      refill(TValuesShown::vstMostRecent);
      Res.MostRecentActive = true;
      Res.OverrideActive = false;
      Res.DefaultActive = false;
      break;
  }
}

// Res is read for its keys alone; the change travels in the record. An empty Route is valid and
// gives a record with no steps, which is how ClearSelectedRoutes asks for clearing.
void SendEditedRoute(Session& session, const TGameRes& Res, TValuesShown View,
                     const TRouteHexList& Route) {
  TRL_RtSt record;
  FillResourceKeys(Res, record.RType, record.FindCol, record.FindRow, record.ROwner,
                   record.ResIndex);
  record.Which = static_cast<std::uint8_t>(View);
  for (std::int32_t i = 0; i < Route.Count() && i < kGRLMaxRouteSteps; ++i) {
    const TRouteHex& step = Route.GetItem(i);
    record.Path.push_back(RouteHexOf(step));
    // The convoy's power and the land mark share one byte, so the kRouteStepLand bit must stay
    // outside the range of the TMajorCountries values. Path and Steps run in parallel, one entry
    // each per step.
    record.Steps.push_back(static_cast<std::uint8_t>(static_cast<std::uint8_t>(step.Convoy_MajorPower) |
                                                     (step.LandHex ? kRouteStepLand : 0)));
  }
  // Counted from Path, not from Route, so it agrees with the steps written when the loop stops at
  // kGRLMaxRouteSteps.
  record.StepCount = static_cast<std::uint16_t>(record.Path.size());
  MakeGRLRecord(session, std::move(record), TGRLTransaction::New, true);
}

// Other views are turned away, so the list cleared here is not the current route that is then
// copied. Unlike StoreEditedRoute, this sets the view's own flag and leaves the other flags as
// they were.
void TakeCurrentRoute(TGameRes& Res, TValuesShown View) {
  if (View != TValuesShown::vstDefault && View != TValuesShown::vstOverride) return;
  TRouteHexList& route = Res.RoutePtrOf(View);
  route.Clear();
  Res.WriteRoute(View, Res.Route());
  if (View == TValuesShown::vstDefault) {
    Res.DefaultActive = true;
  } else {
    Res.OverrideActive = true;
  }
}

void SendTakeCurrentRoute(Session& session, const TGameRes& Res, TValuesShown View) {
  TRL_RtSt record;
  FillResourceKeys(Res, record.RType, record.FindCol, record.FindRow, record.ROwner,
                   record.ResIndex);
  // The steps are not sent: the added bit marks that the view takes the resource's current route.
  record.Which = static_cast<std::uint8_t>(static_cast<std::uint8_t>(View) | kRouteTakesCurrent);
  MakeGRLRecord(session, std::move(record), TGRLTransaction::New, true);
}

// Candidates must not be empty. The chosen hex is removed, so repeated calls go outwards from
// Target and a loop over them ends. On equal distances the earlier entry wins: distances 4, 2, 2
// give the second entry.
TSmallPoint TakeNearestCandidate(std::vector<TSmallPoint>& Candidates, TSmallPoint Target) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < Candidates.size(); ++i) {
    if (PlainHexDistance(Candidates[i], Target) < PlainHexDistance(Candidates[best], Target)) best = i;
  }
  const TSmallPoint chosen = Candidates[best];
  Candidates.erase(Candidates.begin() + static_cast<std::ptrdiff_t>(best));
  return chosen;
}

TRouteEditor::TRouteEditor(Session& session, TRouteFinder Finder, TViewDestinationChooser Chooser)
    : FSession(session), FFinder(std::move(Finder)), FChooser(std::move(Chooser)) {
  FSession.Timers().SetCallback(platform::TimerId::RouteAnimationTimer,
                                [this] { AnimationTimerTimer(); });
}

// The callback holds this editor's address, so it must be detached before the editor is gone, or a
// later tick would call into a dead object.
TRouteEditor::~TRouteEditor() {
  platform::Timers& timers = FSession.Timers();
  timers.SetEnabled(platform::TimerId::RouteAnimationTimer, false);
  timers.SetCallback(platform::TimerId::RouteAnimationTimer, nullptr);
}

// Abandons an edit in progress: with FEditing off the display comes from the resource again, and
// the next right click refills FEdit. Viewed may be null, but then no sea step can be added.
void TRouteEditor::Select(TGameRes* Res, TValuesShown View, TSmallPoint Destination,
                          TMajorCountry* Viewed) {
  FRes = Res;
  FView = View;
  FDestination = Destination;
  FViewed = Viewed;
  FEditing = false;
  ShowSelectedRoute();
}

// SeaArea is an output. It is left untouched when there is no map or the hex is off it, so use it
// only after a true result.
bool TRouteEditor::AtSea(TSmallPoint Hex, std::uint8_t& SeaArea) const {
  return FSession.map != nullptr && TMap::LegalHex(Hex.x, Hex.y) &&
         TMapSeaLocator(*FSession.map).AtSea(Hex.x, Hex.y, SeaArea);
}

bool TRouteEditor::AtSea(const TRouteHex& Step, std::uint8_t& SeaArea) const {
  return AtSea(RouteHexOf(Step), SeaArea);
}

std::string TRouteEditor::SeaAreaName(std::uint8_t SeaArea) const {
  const TSeaAreaTable* areas = FSession.seaAreas.get();
  return areas != nullptr && SeaArea < areas->Count() ? areas->GetItem(SeaArea)->Name() : std::string();
}

void TRouteEditor::Refuse(const std::string& Text) const {
  ShowInformativeMessage(FSession, "route.edit", Text);
}

// A land route is shown whole. An overseas route is shortened to its first hex, the steps from
// departure port to arrival port, and its last hex. With 10 steps and ports at 3 and 7, the rows
// are steps 0, 3, 4, 5, 6, 7 and 9. A route still being built has no arrival port yet and is shown
// to its end.
void TRouteEditor::ShowSelectedRoute() {
  FDisplayed.Clear();
  if (FRes == nullptr) return;
  const TRouteHexList& route = FEditing ? FEdit : FRes->RouteOf(FView);
  if (route.Count() == 0 || FSession.map == nullptr) return;
  const TMapSeaLocator sea(*FSession.map);
  const std::int32_t departure = route.DeparturePort(sea);
  if (departure < 0) {
    route.CopyTo(FDisplayed);
    return;
  }
  const std::int32_t arrival = route.ArrivalPort(sea);
  const std::int32_t last = route.Count() - 1;
  const std::int32_t to = arrival >= 0 ? arrival : last;
  if (departure != 0) FDisplayed.Add(route.GetItem(0));
  for (std::int32_t i = departure; i <= to; ++i) FDisplayed.Add(route.GetItem(i));
  // Skipped when the arrival port is itself the last hex, which would otherwise appear twice; the
  // departure test above does the same for the first.
  if (to != last) FDisplayed.Add(route.GetItem(last));
}

// Gives a default or override view its own action, destination and route before it is edited;
// other views need nothing. False means that no destination was settled, and RightClick then stops
// without starting the edit.
bool TRouteEditor::PrepareView() {
  if (FView != TValuesShown::vstDefault && FView != TValuesShown::vstOverride) return true;
  TGameRes& r = *FRes;
  const bool isDefault = FView == TValuesShown::vstDefault;
  const std::uint8_t which = isDefault ? 1 : 2;
  // These read the resource at each call, not once, so the checks further down see whatever the
  // records sent in between have changed.
  const auto active = [&] { return isDefault ? r.DefaultActive : r.OverrideActive; };
  const auto action = [&] { return isDefault ? r.FDefaultAction : r.OverrideAction; };
  const auto destination = [&] { return isDefault ? r.FDefaultDestination : r.OverrideDestination; };
  if (!active()) {
    // The view starts as a copy of the current decision.
    if (r.Curr_Action() == TResourceAction::raSave) {
      SendResourceAction(FSession, r, TResourceAction::raSave, which);
      if (r.FDestination != kNoHex) SendResourceDestination(FSession, r, r.FDestination, which);
    } else {
      // Any current action other than raSave is sent as raProduction, aimed at the current factory
      // or, with none, at the current destination.
      SendResourceAction(FSession, r, TResourceAction::raProduction, which);
      if (r.FCurrentFactory != nullptr) {
        SendResourceFactory(FSession, r, r.FCurrentFactory, which);
      } else {
        SendResourceDestination(FSession, r, r.FDestination, which);
      }
    }
  } else if (action() == TResourceAction::raProduction && r.FCurrentFactory != nullptr) {
    SendResourceDestination(FSession, r, r.FCurrentFactory->Location, which);
  }
  // No hex, or the resource's own hex, gives a route nowhere to go, so a destination must be found
  // now.
  if (destination() == kNoHex || destination() == r.Location) {
    const TSiteClass kind = r.ClassKind();
    const bool oilKind = kind == TSiteClass::OilResource || kind == TSiteClass::SynthOilResource ||
                         kind == TSiteClass::OilPointResource;
    // A default view that is neither production nor oil takes the current destination without
    // asking. All the other cases go to the chooser, and a missing or declined chooser ends the
    // preparation.
    if (isDefault && action() != TResourceAction::raProduction && !oilKind) {
      SendResourceDestination(FSession, r, r.FindDestinationHex(TValuesShown::vstCurrent), which);
    } else if (!FChooser || !FChooser(r, FView, action())) {
      return false;
    }
  }
  // Starts the player from the current route when the view is inactive or has no steps; a route
  // already stored in an active view is kept.
  if ((!active() || r.RouteOf(FView).Count() == 0) && r.Route().Count() > 0) {
    SendTakeCurrentRoute(FSession, r, FView);
  }
  // Read last, since the sends and the chooser above may have changed it.
  FDestination = r.FindDestinationHex(FView);
  return true;
}

// Rows count from 1 over FDisplayed, so row 3 is item 2; row 0 and rows past the end are ignored.
// With no CanChangeResource set, the click is allowed.
void TRouteEditor::LeftClick(int Row) {
  if (FRes == nullptr) return;
  if (CanChangeResource && !CanChangeResource(*FRes)) return;
  if (Row <= 0 || Row > FDisplayed.Count()) return;
  const TSmallPoint hex = RouteHexOf(FDisplayed.GetItem(Row - 1));
  FPrompt = HexLocationText(hex);
  if (CentreOn) CentreOn(hex);
}

// The first click copies the view's route into FEdit; later clicks work on FEdit as it stands. An
// empty route is started from the resource's hex, and one with steps is cut at the clicked row.
void TRouteEditor::RightClick(int Row) {
  if (FRes == nullptr || FSession.map == nullptr) return;
  if (CanChangeResource && !CanChangeResource(*FRes)) return;
  const TMapSeaLocator sea(*FSession.map);
  if (!FEditing) {
    if (!PrepareView()) return;
    FEdit.Clear();
    FRes->RouteOf(FView).CopyTo(FEdit);
  }
  const TSmallPoint home = FRes->Location;
  if (FEdit.Count() == 0) {
    TRouteHexList leg;
    // The search is a test: its leg is thrown away, and the player picks the sea areas. It must
    // succeed, and must go overseas, before an edit may start.
    if (!FFinder || !FFinder(*FRes, home, FDestination, 3, leg)) {
      Refuse("No route is possible from " + HexLocationText(home) + " to " +
             HexLocationText(FDestination) + ".");
      return;
    }
    if (!leg.OverseasRoute(sea)) {
      Refuse("A land route exists from " + HexLocationText(home) + " to " +
             HexLocationText(FDestination) + ".  There is no need for an overseas route.");
      return;
    }
    // The new route holds the resource's hex alone: the first sea area
    // continues it from there.
    const TMajorCountries convoy = FViewed != nullptr ? FViewed->Value : TMajorCountries::mcGermany;
    FEdit.Add(LandStep(home, convoy, 1));
    FPrompt = kFirstSeaArea;
  } else {
    const std::int32_t n = FEdit.Count();
    if (Row == 1) {
      Refuse("You cannot delete the resource's location.");
      return;
    }
    if (Row == n) {
      Refuse("You cannot delete just the arrival port and/or the destination.");
      return;
    }
    if (!FEdit.OverseasRoute(sea)) {
      Refuse("You cannot modify an all rail/land route.");
      return;
    }
    ShowSelectedRoute();
    if (Row <= 0 || Row > FDisplayed.Count()) return;
    const TRouteHex clicked = FDisplayed.GetItem(Row - 1);
    // Rows leave out the inner hexes of land legs, so the clicked step is found in FEdit by its
    // hex, searching from the end. The clicked step goes too: in the 10-step example with ports at
    // 3 and 7, row 4 is step 5, so steps 0 to 4 remain.
    std::int32_t cut = -1;
    for (std::int32_t i = FEdit.Count() - 1; i >= 0 && cut < 0; --i) {
      const TRouteHex& step = FEdit.GetItem(i);
      if (step.Column == clicked.Column && step.Row == clicked.Row) cut = i;
    }
    if (cut < 0) return;
    while (FEdit.Count() > cut) FEdit.Delete(FEdit.Count() - 1);
    PromptForNextStep();
  }
  // Set once the start or cut has succeeded. After a refusal on the first click it stays off, and
  // the next click copies the resource's route afresh.
  FEditing = true;
  ShowSelectedRoute();
}

void TRouteEditor::PromptForNextStep() {
  std::uint8_t area = 0;
  if (FEdit.Count() <= 1) {
    FPrompt = kFirstSeaArea;
  } else if (FEdit.Count() == 2) {
    // Two steps may be two land hexes, with the first sea area still to come, or a land hex and a
    // sea area.
    FPrompt = AtSea(FEdit.GetItem(1), area) ? kNextSeaArea : kFirstSeaArea;
  } else {
    FPrompt = kNextSeaArea;
  }
}

// Takes up the route stored in the view, dropping any unsent steps in FEdit. It sends nothing, and
// an empty route leaves editing off.
void TRouteEditor::ContinueRoute() {
  if (FRes == nullptr) return;
  FEdit.Clear();
  FRes->RouteOf(FView).CopyTo(FEdit);
  FEditing = FEdit.Count() > 0;
  if (FEditing) PromptForNextStep();
  ShowSelectedRoute();
}

// First, when given, is put ahead of the ports if it borders the sea area, without the side and
// movement checks made for them. The list is empty when there is no viewed power or no such area.
std::vector<TSmallPoint> TRouteEditor::PortCandidates(std::uint8_t SeaArea,
                                                      const TSmallPoint* First) const {
  std::vector<TSmallPoint> candidates;
  TSeaAreaTable* areas = FSession.seaAreas.get();
  if (areas == nullptr || SeaArea >= areas->Count() || FViewed == nullptr) return candidates;
  TSeaArea& area = *areas->GetItem(SeaArea);
  if (First != nullptr && area.AdjacentHexes().SearchHex(*First)) candidates.push_back(*First);
  TAdjacentPortTable& ports = area.AdjacentPorts();
  for (std::int32_t i = 0; i < ports.Count(); ++i) {
    const TSmallPoint port = ports.GetItem(i);
    const TMajorCountry* holder = FSession.map->GetHexControlMajorCountry(port.x, port.y);
    // A port that no major power controls passes this test; one held by the other side is dropped.
    if (holder != nullptr && holder->Side() != FViewed->Side()) continue;
    if (!CanMoveBetweenPortSeaArea(FSession, *FViewed, port, SeaArea)) continue;
    candidates.push_back(port);
  }
  return candidates;
}

// Needs a valid sea area and a viewed power, which TestRouteHexViability has checked. The step
// stores a hex of the area, not its id, and the next click reads the id back through AtSea. Any
// side but the Allied uses the Axis box.
void TRouteEditor::AppendSeaStep(std::uint8_t SeaArea) {
  const TSeaArea& area = *FSession.seaAreas->GetItem(SeaArea);
  TRouteHex step;
  const TSmallPoint box = area.BoxZero(FViewed->Side() == TSides::sdAllied ? TSides::sdAllied : TSides::sdAxis);
  step.Column = box.x;
  step.Row = box.y;
  step.LandHex = false;
  step.Convoy_MajorPower = FViewed->Value;
  step.RouteHexNum = FEdit.Count();
  FEdit.Add(step);
  FPrompt = kNextSeaArea;
  ShowSelectedRoute();
}

// Handles a map click during an edit, by where the route now ends: on land, a leg to a port and
// the sea area are added; in the same area, the route is closed; in another area, that area is
// added if it can be reached. A refusal leaves FEdit as it was, so the player can click elsewhere.
void TRouteEditor::TestRouteHexViability(TSmallPoint Hex) {
  std::uint8_t S = 0;
  if (!FEditing || FRes == nullptr || FViewed == nullptr || FEdit.Count() == 0 || !AtSea(Hex, S)) return;
  const TRouteHex P = FEdit.GetItem(FEdit.Count() - 1);
  std::uint8_t L = 0;
  if (!AtSea(P, L)) {
    // The route still ends on land: a land leg to a port of S.
    const TSmallPoint from = RouteHexOf(P);
    // The hex the route ends on is offered too. If it borders the area it is at distance 0 and is
    // tried first.
    std::vector<TSmallPoint> candidates = PortCandidates(S, &from);
    while (!candidates.empty()) {
      const TSmallPoint port = TakeNearestCandidate(candidates, from);
      TRouteHexList leg;
      if (!FFinder || !FFinder(*FRes, from, port, 1, leg) || leg.Count() == 0) continue;
      // The leg begins with P: the steps before P stay.
      FEdit.Delete(FEdit.Count() - 1);
      leg.CopyTo(FEdit);
      AppendSeaStep(S);
      return;
    }
    Refuse("No rail route exists from " + HexLocationText(from) + " to a port on " + SeaAreaName(S) + ".");
    return;
  }
  if (S == L) {
    // A second click on the last sea area: the arrival leg ends the route.
    std::vector<TSmallPoint> candidates = PortCandidates(L, nullptr);
    // Ports are tried by plain distance to the destination, and the first with a route is taken,
    // so the result is not always the shortest way.
    while (!candidates.empty()) {
      const TSmallPoint port = TakeNearestCandidate(candidates, FDestination);
      TRouteHexList leg;
      if (!FFinder || !FFinder(*FRes, port, FDestination, 3, leg)) continue;
      leg.CopyTo(FEdit);
      // Until this send the new steps exist in FEdit alone. Clearing it and FEditing afterwards
      // turns the display back to the resource's own route.
      SendEditedRoute(FSession, *FRes, FView, FEdit);
      FEdit.Clear();
      FEditing = false;
      FPrompt = "Route completed!";
      ShowSelectedRoute();
      return;
    }
    Refuse("No accessible port on the sea area " + SeaAreaName(L) + " has a valid rail link to " +
           HexLocationText(FDestination) + ".");
    return;
  }
  const TSeaArea& last = *FSession.seaAreas->GetItem(L);
  // Tested before movement, so the player learns whether the areas do not touch or the power may
  // not pass between them.
  if (!last.GetAdjacent(S)) {
    Refuse(SeaAreaName(S) + " is not adjacent to " + SeaAreaName(L) + ".");
    return;
  }
  if (CanMoveBetweenSeaAreas(FSession, *FViewed, S, L, false)) {
    AppendSeaStep(S);
    return;
  }
  Refuse(FViewed->Name() + " cannot move between " + SeaAreaName(S) + " and " + SeaAreaName(L) + ".");
}

// Works for a local player's power alone. StoreEditedRoute treats the empty route as a clearing
// and leaves the active flags unchanged.
void TRouteEditor::ClearSelectedRoutes() {
  if (FRes == nullptr || FViewed == nullptr || !FViewed->Local()) return;
  SendEditedRoute(FSession, *FRes, FView, TRouteHexList{});
}

// Turning it off stops no timer here; the next tick finds FAnimate false and does not start again.
// Place 1 is the second displayed row, so the walk skips the resource's hex.
void TRouteEditor::SetAnimate(bool On) {
  FAnimate = On;
  if (!On || FRes == nullptr) return;
  if (FRes->FDestination == kNoHex || FRes->FDestination == FRes->Location || FRes->Route().Count() == 0) {
    return;
  }
  // StartAnimation.
  FAnimationPlace = 1;
  FSession.Timers().SetEnabled(platform::TimerId::RouteAnimationTimer, true);
}

// Each tick switches the timer off and starts it again while rows remain. With 3 rows, the first
// tick shows item 1 and selects row 2, the second shows item 2 and selects row 3, and the timer
// stays off.
void TRouteEditor::AnimationTimerTimer() {
  platform::Timers& timers = FSession.Timers();
  timers.SetEnabled(platform::TimerId::RouteAnimationTimer, false);
  if (!FAnimate || FAnimationPlace <= 0 || FAnimationPlace >= FDisplayed.Count()) return;
  const TSmallPoint hex = RouteHexOf(FDisplayed.GetItem(FAnimationPlace));
  FPrompt = HexLocationText(hex);
  ++FAnimationPlace;
  FSelectedRow = FAnimationPlace;
  if (CentreOn) CentreOn(hex);
  if (FAnimationPlace >= FDisplayed.Count() || FSession.map == nullptr) return;
  timers.SetInterval(platform::TimerId::RouteAnimationTimer,
                     FDisplayed.DeparturePort(TMapSeaLocator(*FSession.map)) >= 0
                         ? kOverseasRouteStepMs
                         : kLandRouteStepMs);
  timers.SetEnabled(platform::TimerId::RouteAnimationTimer, true);
}

}  // namespace veltrana
