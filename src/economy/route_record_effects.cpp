// Record 594: a resource's route made by hand in the production planning
// dialog (or cleared there), stored alike on every computer.

#include <string>

#include "countries/country_types.h"
#include "countries/major_country.h"
#include "countries/country_state.h"
#include "economy/route_editor.h"
#include "game/session.h"
#include "platform/trace.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_routes.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana {

namespace {

// The refusal only leaves a trace line. It returns void so that callers can write return
// Refuse(...) and leave in one statement.
void Refuse(Session& session, const std::string& why) {
  session.Trace().Line("[RtSt]: refused: " + why);
}

// Every check and the lookup of the resource come before the single store at the end, so a refused
// record changes nothing. Which carries the view number plus the kRouteTakesCurrent bit, which is
// masked off to get the view.
void ApplyRtSt(Session& session, const TRL_RtSt& record) {
  const bool takesCurrent = (record.Which & kRouteTakesCurrent) != 0;
  const std::uint8_t view = static_cast<std::uint8_t>(record.Which & ~kRouteTakesCurrent);
  // A record that takes the current route has to name view 1 or 2 and carry no steps. Without that
  // bit, view 0 is accepted too, and zero steps give an empty route, which clears.
  if (view > 2 || (takesCurrent && (view == 0 || record.StepCount != 0))) {
    return Refuse(session, "view " + std::to_string(record.Which));
  }
  if (record.Path.size() != record.StepCount || record.Steps.size() != record.StepCount) {
    return Refuse(session, "a step count unlike its steps");
  }
  TRouteHexList route;
  for (std::size_t i = 0; i < record.Path.size(); ++i) {
    const TSmallPoint hex = record.Path[i];
    // One byte holds both the land bit and the power; the power is range-checked here before it is
    // cast to the enum below.
    const std::uint8_t power = record.Steps[i] & static_cast<std::uint8_t>(~kRouteStepLand);
    if (!TMap::LegalHex(hex.x, hex.y) || power >= kMajorCountryCount) {
      return Refuse(session, "step " + std::to_string(i));
    }
    TRouteHex step;
    step.Column = hex.x;
    step.Row = hex.y;
    step.LandHex = (record.Steps[i] & kRouteStepLand) != 0;
    step.Convoy_MajorPower = static_cast<TMajorCountries>(power);
    // Four steps are numbered 1, 1, 2, 3: the starting hex shares number 1 with the step after it.
    step.RouteHexNum = i == 0 ? 1 : static_cast<std::int32_t>(i);
    route.Add(step);
  }
  // An owner number outside the major powers, or a session without countries, searches with a null
  // owner rather than failing.
  TGameRes* site = session.map == nullptr
                       ? nullptr
                       : session.map->FResourceList.SearchTCRR(
                             record.RType, record.FindCol, record.FindRow,
                             record.ROwner < kMajorCountryCount && session.countries
                                 ? session.countries->Major(static_cast<TMajorCountries>(record.ROwner))
                                 : nullptr,
                             record.ResIndex);
  if (site == nullptr) {
    return Refuse(session, "no resource at " + std::to_string(record.FindCol) + "," +
                               std::to_string(record.FindRow));
  }
  if (takesCurrent) return TakeCurrentRoute(*site, static_cast<TValuesShown>(view));
  StoreEditedRoute(*site, static_cast<TValuesShown>(view), route);
}

}  // namespace

void AttachRecordEffects_route(TGRLKindTable& table) { table.Attach<&ApplyRtSt>(); }

}  // namespace veltrana
