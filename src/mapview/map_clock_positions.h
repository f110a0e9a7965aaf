/*
 * Answers the questions of TClockPositionMap from a TMap at the moment they are asked, keeping no
 * copy of anything. It holds a reference only, so the map must outlive it; the painter makes one
 * on the stack for each use.
 */
#pragma once
// What the marker positions of a hex ask of the world map.

#include "world/map.h"
#include "world/map_label.h"

namespace veltrana {

class TMapClockPositions : public TClockPositionMap {
 public:
  explicit TMapClockPositions(const TMap& Map) : FMap(Map) {}

  const TMapLabel* CityPortLabel(std::int32_t Column, std::int32_t Row) const override {
    const std::int32_t index = FMap.GetCityPortLabel(Column, Row);
    // An index out of range has to be ruled out before GetDeleted and GetItem use it; a deleted
    // label counts as none.
    if (index < 0 || index >= FMap.Labels.Count() || FMap.Labels.GetDeleted(index)) return nullptr;
    return FMap.Labels.GetItem(index);
  }
  bool HasCity(std::int32_t Column, std::int32_t Row) const override {
    return FMap.GetCity(Column, Row) != TCityTypes::cyNone;
  }
  bool HasPort(std::int32_t Column, std::int32_t Row) const override {
    return FMap.GetPort(Column, Row) != TPortTypes::ptNone;
  }
  bool WaterHexside(std::int32_t Column, std::int32_t Row, int Hexside) const override {
    using enum THexsideTerrainTypes;
    const auto side = static_cast<THexsideRange>(Hexside);
    const THexsideTerrainSet s = FMap.GetHexsideTerrainSet(Column, Row, side);
    // A coast or lake on the hexside itself is enough. Otherwise the neighbour's terrain decides,
    // and a side at the map's edge has no water.
    if (InSet(s, hsCoast) || InSet(s, hsLake)) return true;
    TSmallPoint n;
    if (!TMap::AdjacentHexLegal(Column, Row, side, n)) return false;
    const TTerrainTypes t = FMap.GetTerrain(n.x, n.y);
    return t == TTerrainTypes::teSea || t == TTerrainTypes::teLake;
  }
  bool RoadHexside(std::int32_t Column, std::int32_t Row, int Hexside) const override {
    using enum THexsideTerrainTypes;
    const THexsideTerrainSet s =
        FMap.GetHexsideTerrainSet(Column, Row, static_cast<THexsideRange>(Hexside));
    // Rail counts as a road here.
    return InSet(s, hsRail) || InSet(s, hsRoad) || InSet(s, hsBurmaRoad);
  }

 private:
  const TMap& FMap;
};

}  // namespace veltrana
