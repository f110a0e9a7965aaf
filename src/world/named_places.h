#pragma once
// The places of the map that the rules name: 157 cities and ports found by
// name when the map is loaded, six fixed hex lists, the ports from which each
// major power draws supply overseas, and the additional Chinese cities of the
// optional rule.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "countries/country_types.h"
#include "tables/small_point.h"
#include "world/hex_list.h"
#include "world/site.h"

namespace veltrana {

class TMap;

struct TNamedPlaces {
  static constexpr std::size_t kCount = 157;
  // The names in the order they are looked up.
  static const std::array<std::string_view, kCount> kNames;

  TNamedPlaces();
  ~TNamedPlaces();

  // The hex of the place; no hex (column and row -1) for a name that is not
  // one of the places or was not found.
  TSmallPoint Of(std::string_view Name) const;

  std::array<TSmallPoint, kCount> Hexes;

  THexList ResourceRouteGateHexes;
  THexList ResourceRouteBarredHexes;
  THexList KielCanalHexes;
  THexList PanamaCanalHexes;
  THexList SuezCanalHexes;
  THexList FascistTideSiberiaHexes;

  // Per major power: its supply ports by location, and the same ports in the
  // order in which sea supply tries them.
  std::array<std::unique_ptr<TSiteList>, kMajorCountryCount> MajorPowerSupplyPorts;
  std::array<std::unique_ptr<TSiteList>, kMajorCountryCount> MajorPowerSupplyPortsInOrder;
};

// Several hexes of one name: the one whose country name comes first
// (byte-wise), so that every computer takes the same.
struct TNamedPlaceAmbiguity {
  std::string Name;
  std::vector<TSmallPoint> Hexes;  // every match; the first is the one taken
};

// Looks every place up in the city and port lists of the map (Birmingham in
// the United Kingdom, Tripoli in Libya). A name without a hex stays no hex
// and is listed in Missing; a name with several is resolved by country and
// listed in Ambiguous.
void InitNamedPlaces(TMap& Map, TNamedPlaces& Places, std::vector<std::string>& Missing,
                     std::vector<TNamedPlaceAmbiguity>& Ambiguous);

// Fills the nine powers' two supply-port lists from the named places.
void FillSupplyPorts(TNamedPlaces& Places);

// The sixteen additional Chinese cities and six ports, in the order changed.
extern const std::array<std::string_view, 16> kAdditionalChineseCities;
extern const std::array<std::string_view, 6> kAdditionalChinesePorts;

// With the optional rule: the hexes become cities and minor ports with
// labels of size 10; without it they lose them and their labels shrink to 8.
// The city, port and shipping lists stay as the terrain file made them.
void ApplyAdditionalChineseCities(TMap& Map, const TNamedPlaces& Places);
void RemoveAdditionalChineseCities(TMap& Map, const TNamedPlaces& Places);

}  // namespace veltrana
