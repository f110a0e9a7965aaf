#pragma once
// What the site and hex lists ask of the world map about a hex. The map
// answers them; tests answer them from small tables.

#include <cstdint>
#include <string>

#include "tables/small_point.h"
#include "world/hex_grid.h"

namespace veltrana {

class TGovernedArea;
class TMajorCountry;
class TGameResList;

// The distance between two hexes across the east-west wrap; 10000 when either
// is off the map.
inline std::uint16_t PlainHexDistance(TSmallPoint Hex1, TSmallPoint Hex2) {
  if (Hex1.x == -1 || Hex2.x == -1) return 10000;
  return HexDistance(Hex1, Hex2, kMapColumns, true);
}

class TMapQueries {
 public:
  virtual ~TMapQueries() = default;

  // The country of the hex; null for none (a sea hex).
  virtual TGovernedArea* GetHexCountry(TSmallPoint Hex) const = 0;
  // The home country of the hex's country; null for none.
  virtual TGovernedArea* GetHexHomeCountry(TSmallPoint Hex) const = 0;
  // The id of the hex's country, 255 for none.
  virtual std::uint8_t GetHexCountryID(TSmallPoint Hex) const = 0;
  // The major power controlling the hex; null for none.
  virtual TMajorCountry* GetHexControlMajorPower(TSmallPoint Hex) const = 0;
  // The country controlling the hex; null for none.
  virtual TGovernedArea* GetHexControl(TSmallPoint /*Hex*/) const { return nullptr; }
  // The hex's city or port name as the player reads it.
  virtual std::string GetCityPortNameProper(TSmallPoint Hex) const = 0;
  // The major power deciding on this computer.
  virtual TMajorCountry* LocalMajorPower() const = 0;
  // The map's list of resources, whose search key and switches the site
  // orders read; null while the map has none.
  virtual const TGameResList* ResourceList() const { return nullptr; }

  // The distance between two hexes; 10000 when either is off the map. The
  // map measures through sea areas; this plain form measures across the
  // east-west wrap only.
  virtual std::uint16_t HexDistance(TSmallPoint Hex1, TSmallPoint Hex2) const {
    return PlainHexDistance(Hex1, Hex2);
  }
};

}  // namespace veltrana
