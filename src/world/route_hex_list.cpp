/*
 * Finds where a route leaves land and comes ashore by walking its hexes in travel order and asking
 * the map about each one; the answers are positions in the route, not hexes.
 */
#include "world/route_hex_list.h"

namespace veltrana {

namespace {

bool HexAtSea(const TRouteHex& hex, const TSeaLocator& map) {
  std::uint8_t seaArea;
  return map.AtSea(hex.Column, hex.Row, seaArea);
}

}  // namespace

std::int32_t TRouteHexList::Compare(const std::byte* Item1, const std::byte* Item2) const {
  const TRouteHex& a = ItemOf(Item1);
  const TRouteHex& b = ItemOf(Item2);
  if (a.Column != b.Column) return a.Column < b.Column ? -1 : 1;
  if (a.Row != b.Row) return a.Row < b.Row ? -1 : 1;
  return 0;
}

std::int32_t TRouteHexList::DeparturePort(const TSeaLocator& Map) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (HexAtSea(GetItemData(i), Map)) return i - 1;
  }
  return -1;
}

// afterSea holds the map's answer for the hex before. On a route of land, land, sea, sea, land,
// DeparturePort answers 1 and this answers 4.
std::int32_t TRouteHexList::ArrivalPort(const TSeaLocator& Map) const {
  bool afterSea = false;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const bool atSea = HexAtSea(GetItemData(i), Map);
    if (afterSea && !atSea) return i;
    afterSea = atSea;
  }
  return -1;
}

bool TRouteHexList::TraversesSeaArea(std::uint8_t SA, const TSeaLocator& Map) const {
  // A route that starts at sea has no departure port, so the answer is false even when it crosses
  // SA.
  if (Empty() || !OverseasRoute(Map)) return false;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TRouteHex& hex = GetItemData(i);
    std::uint8_t seaArea;
    if (Map.AtSea(hex.Column, hex.Row, seaArea) && seaArea == SA) return true;
  }
  return false;
}

void TRouteHexList::CopyTo(TRouteHexList& DuplicateRoute) const {
  // A long route is copied whole: a partial or missing copy would lose the
  // resource's way to its destination.
  for (std::int32_t i = 0; i < Count(); ++i) DuplicateRoute.Add(GetItem(i));
}

}  // namespace veltrana
