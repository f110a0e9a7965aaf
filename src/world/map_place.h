#pragma once
// A hex read as a place of the game's distances: at sea, a whole sea area
// counts as one place.

#include <cstdint>

#include "world/map.h"

namespace veltrana {

struct TMapPlace {
  TSmallPoint Hex;
  bool AtSea = false;
  std::uint8_t SeaAreaID = 0;
};

inline TMapPlace MapPlace(const TMap& Map, TSmallPoint Hex) {
  TMapPlace p{Hex};
  p.AtSea = TMap::LegalHex(Hex.x, Hex.y) && Map.SeaHex(Hex.x, Hex.y);
  if (p.AtSea) p.SeaAreaID = Map.GetHexSeaArea(Hex.x, Hex.y);
  return p;
}

// Null for an id the map's sea areas do not hold.
inline TSeaArea* MapSeaArea(const TMap& Map, std::uint8_t ID) {
  TSeaAreaTable* areas = Map.SeaAreas();
  return areas != nullptr && ID < areas->Count() ? areas->GetItem(ID) : nullptr;
}

}  // namespace veltrana
