#pragma once
// The map telling a route where the sea is: a sea hex lies in its sea area.

#include "world/map.h"
#include "world/route_hex_list.h"

namespace veltrana {

class TMapSeaLocator : public TSeaLocator {
 public:
  explicit TMapSeaLocator(const TMap& Map) : FMap(Map) {}
  bool AtSea(std::int32_t Column, std::int32_t Row, std::uint8_t& SeaAreaID) const override {
    if (!FMap.SeaHex(Column, Row)) return false;
    SeaAreaID = FMap.GetHexSeaArea(Column, Row);
    return true;
  }

 private:
  const TMap& FMap;
};

}  // namespace veltrana
