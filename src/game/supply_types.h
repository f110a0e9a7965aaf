#pragma once
// The kinds and small records of the supply network: what a node, a link
// hex and a reachable port are. The tables that hold them are in
// supply_tables.h.

#include <cstdint>

#include "countries/sea_area_supply.h"
#include "tables/small_point.h"
#include "units/unit_type.h"

namespace veltrana {

// The kind of a node at either end of a link; also the kind of a source.
enum class TNodeTypes : std::uint8_t {
  nodCityPrimary,
  nodHQPrimaryTurn,
  nodHQPrimaryImpulse,
  nodCitySecondary,
  nodHQSecondary,
  nodCityTertiary,
  nodHQTertiary,
  nodPort,
  nodSeaArea,
  nodUnit,
};

// The rank of a supply source.
enum class TSupplyTypes : std::uint8_t { sptPrimary, sptSecondary, sptTertiary };

enum class TSupplyLinkTypes : std::uint8_t { sltBasic, sltRail, sltOverseas };

// What a connection joins.
enum class TConnectionTypes : std::uint8_t {
  ptUnitPrimary,
  ptUnitSecondary,
  ptUnitTertiary,
  ptSecondaryPrimary,
  ptTertiarySecondary,
  ptTertiaryTertiary,
};

// How a path may use other countries.
enum class TSupplyPathTypes : std::uint8_t { sptPure, sptCoop, sptAligned, sptMixed, sptMinor };

// Types that carry no supply path of their own: always in supply.
constexpr bool CarriesNoSupplyPathType(TUnitType t) {
  using enum TUnitType;
  return t == utPartisanHQ || t == utPartisan || t == utSupply || t == utSynthOil ||
         t == utFactory || t == utOilPoints || t == utBuildPoints;
}

struct TSupplyNode {
  TNodeTypes NodeType = TNodeTypes::nodUnit;
  std::int32_t Column = 0;
  std::int32_t Row = 0;
};

struct TLinkHex {
  std::int32_t Column = 0;
  std::int32_t Row = 0;
  // Basic-range hexes counted up to this hex; 0 on rail links.
  std::int32_t BasicPathHexCount = 0;
  // The hexside (0 to 5) through which the link leaves this hex, 6 on the
  // last hex.
  std::uint8_t HexSide = 6;
};

struct TReachablePort {
  // The port's index in the map's port list, -1 for an HQ's own coastal hex.
  std::int32_t Port_Index = -1;
  // The HQ's number for that own-hex entry, else -1.
  std::int32_t HQID = -1;
  std::uint8_t BPCost = 0;
  // Index in the sea path table, meaningful within one build only.
  std::int32_t PortPathIndex = -1;
  // The port's node in the search list.
  std::int32_t HSL_Index = -1;
};

// One hex of the per-hex supply table.
struct TSupplyHex {
  TSmallPoint Location{};
  std::uint16_t Distance = 0;
  bool SecondaryFound = false;
  bool SecondaryInHex = false;
  bool PrimaryFound = false;
  bool Overseas = false;
  bool Replaced = false;
  TSupplyHex* Previous = nullptr;
};

}  // namespace veltrana
