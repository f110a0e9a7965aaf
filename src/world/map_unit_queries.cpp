// The map's answers to the unit rules that are more than a hex reading.

#include <stdexcept>

#include "world/map.h"

namespace veltrana {

bool TMap::GetFortHexside(TSmallPoint AHex, TSmallPoint DHex) const {
  using enum THexsideTerrainTypes;
  if (!AdjacentHexes(AHex.x, AHex.y, DHex.x, DHex.y)) return false;
  TSmallPoint s;
  THexside side = 0;
  ConnectingHexside(AHex, DHex, s, side);
  const THexsideTerrainSet set = GetHexsideTerrainSet(s.x, s.y, side);
  // Hexsides 0 and 1 lie on the west half of the hex that stores them and on
  // the east half of its neighbour; hexside 2 the other way round.
  const bool storedByAttacker = s.x == WrapColumn(AHex.x) && s.y == AHex.y;
  const bool east = storedByAttacker ? side <= 1 : side == 2;
  if (east) return InSet(set, hsFortR) || InSet(set, hsTempFortR);
  return InSet(set, hsFortL) || InSet(set, hsTempFortL);
}

bool TMap::SurprisedHex(TSmallPoint, const TUnit*) const {
  throw std::logic_error("Surprise in a hex needs the map stacks and the land combats.");
}

std::uint16_t TMap::AirDistance(TSmallPoint, TSmallPoint, std::uint16_t, std::uint8_t) const {
  throw std::logic_error("The air distance search is not built.");
}

TSmallPoint TMap::FindCityInCountry(const std::string& Name, std::uint8_t Country) const {
  const std::vector<TSmallPoint> matches = CityMatches(Name, Country, false);
  return matches.empty() ? kNoHex : matches.front();
}

}  // namespace veltrana
