#pragma once
// The vocabulary of the world map's hexes: terrain, cities, ports, hexside
// terrain, and the packed hex record that saved games and records carry.

#include <array>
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
inline constexpr int kTerrainTypeCount = 12;

enum class TCityTypes : std::uint8_t { cyNone, cyCity, cyMinorCapital, cyMajorCapital };
enum class TPortTypes : std::uint8_t { ptNone, ptMinor, ptMajor };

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

// Bit n for the element of ordinal n; bits 3-7 match bits 3-7 of the stored
// hexside byte.
using THexsideTerrainSet = std::uint16_t;

constexpr THexsideTerrainSet HexsideBit(THexsideTerrainTypes t) {
  return static_cast<THexsideTerrainSet>(1u << static_cast<unsigned>(t));
}
constexpr bool InSet(THexsideTerrainSet set, THexsideTerrainTypes t) {
  return (set & HexsideBit(t)) != 0;
}

// The stored hexside byte: bits 0-2 the kind, bits 3-7 rail and forts, with
// the road and the Burma Road as two patterns of those flag bits.
constexpr THexsideTerrainSet DecodeHexsideByte(std::uint8_t b) {
  THexsideTerrainSet set;
  if ((b & 0x58) == 0x58) {
    set = static_cast<THexsideTerrainSet>((b & 0xA0) | HexsideBit(THexsideTerrainTypes::hsRoad));
  } else if ((b & 0x50) == 0x50) {
    set =
        static_cast<THexsideTerrainSet>((b & 0xA8) | HexsideBit(THexsideTerrainTypes::hsBurmaRoad));
  } else {
    set = static_cast<THexsideTerrainSet>(b & 0xF8);
  }
  using enum THexsideTerrainTypes;
  switch (b & 7) {
    case 1:
      set |= HexsideBit(hsAlpine);
      break;
    case 2:
      set |= HexsideBit(hsCoast);
      break;
    case 3:
      set |= HexsideBit(hsLake);
      break;
    case 4:
      set |= HexsideBit(hsRiver);
      break;
    case 5:
      set |= HexsideBit(hsCanal);
      break;
    case 6:
      set |= HexsideBit(hsCoast) | HexsideBit(hsStraits);
      break;
    case 7:
      set |= HexsideBit(hsLake) | HexsideBit(hsStraits);
      break;
    default:
      break;
  }
  return set;
}

// A hexside holds one kind at most; the codes are added, so a road or Burma
// Road must come without rail and permanent forts (the map's callers never
// combine them).
constexpr std::uint8_t EncodeHexsideSet(THexsideTerrainSet set) {
  using enum THexsideTerrainTypes;
  unsigned b = set & 0xF8;
  if (InSet(set, hsRoad)) {
    b += 0x58;
  } else if (InSet(set, hsBurmaRoad)) {
    b += 0x50;
  }
  if (InSet(set, hsAlpine)) {
    b += 1;
  } else if (InSet(set, hsRiver)) {
    b += 4;
  } else if (InSet(set, hsCanal)) {
    b += 5;
  } else if (InSet(set, hsStraits)) {
    if (InSet(set, hsCoast)) {
      b += 6;
    } else if (InSet(set, hsLake)) {
      b += 7;
    }
  } else if (InSet(set, hsCoast)) {
    b += 2;
  } else if (InSet(set, hsLake)) {
    b += 3;
  }
  return static_cast<std::uint8_t>(b & 0xFF);
}

// Hexsides 0, 1 and 2 of a hex, one byte each.
using THexsideData = std::array<std::uint8_t, 3>;

// One hex. In memory the words are aligned; PackHexData gives the 13-byte
// little-endian layout (Data0, Data1, Data2, Data3, the three hexside bytes)
// that saved games and records carry.
struct THexData {
  std::uint16_t Data0 = 0;  // weather zone, river/lake flag, country or sea area, terrain
  std::uint32_t Data1 = 0;  // objective, city, port, coastal and river/lake pictures
  std::uint16_t Data2 = 0;  // label index, factory hex, captured, iced in
  std::uint16_t Data3 = 0;  // land region
  THexsideData HSData{};

  friend bool operator==(const THexData&, const THexData&) = default;
};
using PHexData = THexData*;

inline constexpr int kPackedHexDataSize = 13;
using TPackedHexData = std::array<std::uint8_t, kPackedHexDataSize>;
TPackedHexData PackHexData(const THexData& Hex);
THexData UnpackHexData(const TPackedHexData& Bytes);

// Fields of the hex record: mask and shift of each.
namespace hexbits {
inline constexpr std::uint16_t kWeatherZone = 0x0007;  // Data0
inline constexpr std::uint16_t kRiverLakeHex = 0x0008;
inline constexpr std::uint16_t kCountry = 0x0FF0;
inline constexpr std::uint16_t kSeaArea = 0x07F0;
inline constexpr std::uint16_t kSeaBox = 0x0800;
inline constexpr std::uint16_t kTerrain = 0xF000;
inline constexpr std::uint32_t kObjective = 0x00000001;  // Data1
inline constexpr std::uint32_t kCity = 0x00000006;
inline constexpr std::uint32_t kPort = 0x00000018;
inline constexpr std::uint32_t kCoastalPage = 0x000001E0;
inline constexpr std::uint32_t kCoastalColumn = 0x00003E00;
inline constexpr std::uint32_t kCoastalRow = 0x0007C000;
inline constexpr std::uint32_t kBitmapIndex = 0xFFF80000;
inline constexpr std::uint32_t kPictureFields = 0xFFFFFFE0;  // bits 5-31
inline constexpr std::uint16_t kLabel = 0x1FFF;              // Data2
inline constexpr std::uint16_t kFactoryHex = 0x2000;
inline constexpr std::uint16_t kCaptured = 0x4000;
inline constexpr std::uint16_t kIcedIn = 0x8000;
inline constexpr std::uint16_t kLandRegion = 0x01FF;  // Data3
inline constexpr std::uint16_t kNoLabel = 8191;
}  // namespace hexbits

}  // namespace veltrana
