#pragma once
// The terrain of a hex and the features of a hexside.

#include <cstdint>

namespace veltrana {

enum class TTerrainTypes : std::uint8_t {
  teSea,
  teLake,
  teClear,
  teForest,
  teJungle,
  teMountain,
  teSwamp,
  teDesert,
  teDesertMountain,
  teTundra,
  teIce,
  teQattaraDepression,
};

enum class THexsideTerrainTypes : std::uint8_t {
  hsRiver,
  hsCoast,
  hsStraits,
  hsRail,
  hsFortL,
  hsTempFortL,
  hsFortR,
  hsTempFortR,
  hsAlpine,
  hsLake,
  hsCanal,
  hsRoad,
  hsBurmaRoad,
};

// Bit n for the feature of ordinal n.
using THexsideTerrainSet = std::uint16_t;

constexpr THexsideTerrainSet HexsideBit(THexsideTerrainTypes t) {
  return static_cast<THexsideTerrainSet>(1u << static_cast<unsigned>(t));
}
constexpr bool HexsideHas(THexsideTerrainSet s, THexsideTerrainTypes t) {
  return (s & HexsideBit(t)) != 0;
}

}  // namespace veltrana
