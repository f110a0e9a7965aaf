#pragma once
// The world of the route editing tests, on the stack world of an impulse
// game: sea area 3 (rows 58 to 63) with two German ports on its coast, and
// a German resource at kLand.

#include <vector>

#include "phases/impulse_fixture.h"
#include "world/map.h"
#include "world/resource_plan.h"
#include "world/route_hex_list.h"

namespace veltrana::testing::route_edit_world {

using THexes = std::vector<TSmallPoint>;

inline constexpr TSmallPoint kPort{44, 57};
inline constexpr TSmallPoint kArrival{50, 57};
inline constexpr TSmallPoint kArea3Hex{45, 60};

inline void AddRouteWorld(Session& s) {
  TMap& map = *s.map;
  for (TSmallPoint port : {kPort, kArrival}) {
    map.SetTerrain(port.x, port.y, TTerrainTypes::teClear);
    map.SetHexCountryID(port.x, port.y, fixture::Germany);
    map.SetHexControlID(port.x, port.y, fixture::Germany);
    CoastalPort(s, port, kSeaArea);
  }
  s.seaAreas->GetItem(kSeaArea)->LegalSeaArea = true;
  map.FResourceList.AddResource(TSiteClass::GameRes, kLand.x, kLand.y, s.countries->Major(MC::mcGermany), 1,
                                false);
}

inline TGameRes& Resource(Session& s) {
  return *s.map->FResourceList.SearchTCRR(false, TSiteClass::GameRes, kLand.x, kLand.y, nullptr, -1);
}

inline void Fill(TRouteHexList& Route, const THexes& Hexes, const Session& s) {
  Route.Clear();
  for (TSmallPoint hex : Hexes) {
    TRouteHex step;
    step.Column = hex.x;
    step.Row = hex.y;
    step.LandHex = !s.map->SeaHex(hex.x, hex.y);
    Route.Add(step);
  }
}

// The resource's route of View becomes Hexes.
inline void SetRoute(Session& s, TValuesShown View, const THexes& Hexes) {
  TRouteHexList route;
  Fill(route, Hexes, s);
  TGameRes& r = Resource(s);
  r.RoutePtrOf(View).Clear();
  r.WriteRoute(View, route);
}

inline THexes Hexes(const TRouteHexList& Route) {
  THexes hexes;
  for (std::int32_t i = 0; i < Route.Count(); ++i) {
    hexes.push_back({static_cast<std::int16_t>(Route.GetItem(i).Column),
                     static_cast<std::int16_t>(Route.GetItem(i).Row)});
  }
  return hexes;
}

}  // namespace veltrana::testing::route_edit_world
