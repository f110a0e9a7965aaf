// The game's distance between two hexes, in which a whole sea area is one
// place: ships and supply count the sea areas they cross, not the hexes.

#include <algorithm>

#include "world/map.h"
#include "world/map_place.h"

namespace veltrana {

namespace {

// The answer for a missing hex, and also what remains when a sea area is not found or has no edge
// hexes to measure from.
constexpr std::uint16_t kUnreachable = 10000;

}  // namespace

std::uint16_t TMap::HexDistance(TSmallPoint Hex1, TSmallPoint Hex2) const {
  if (Hex1.x == -1 || Hex2.x == -1) return kUnreachable;
  const TMapPlace a = MapPlace(*this, Hex1);
  const TMapPlace b = MapPlace(*this, Hex2);
  if (Hex1 == Hex2) return 0;
  if (a.AtSea && b.AtSea && a.SeaAreaID == b.SeaAreaID) return 0;
  if (!a.AtSea && !b.AtSea) return veltrana::HexDistance(Hex1, Hex2, kMapColumns, true);

  const auto seaArea = [this](std::uint8_t ID) { return MapSeaArea(*this, ID); };
  const TSeaArea* first = seaArea(a.SeaAreaID);
  if (a.AtSea && b.AtSea && first != nullptr && first->GetAdjacent(b.SeaAreaID)) return 1;
  // At least one hex is at sea from here on. The swap makes s a sea place, so the loop below only
  // has to tell whether t is land or sea.
  const TMapPlace& s = a.AtSea ? a : b;
  const TMapPlace& t = a.AtSea ? b : a;
  const TSeaArea* from = seaArea(s.SeaAreaID);
  const TSeaArea* to = t.AtSea ? seaArea(t.SeaAreaID) : nullptr;
  std::uint16_t result = kUnreachable;
  // The nearest edge hex decides: with edge hexes 4 and 2 away from a land hex, the result is 2.
  // Between two sea areas that are not adjacent, each pair of edge hexes is tried.
  for (std::int32_t i = 0; from != nullptr && i < from->EdgeHexes().Count(); ++i) {
    const TSmallPoint edge = from->EdgeHexes().GetItem(i);
    if (!t.AtSea) {
      result = std::min(result, veltrana::HexDistance(edge, t.Hex, kMapColumns, true));
      continue;
    }
    for (std::int32_t j = 0; to != nullptr && j < to->EdgeHexes().Count(); ++j) {
      result = std::min(result,
                        veltrana::HexDistance(edge, to->EdgeHexes().GetItem(j), kMapColumns, true));
    }
  }
  return result;
}

}  // namespace veltrana
