#pragma once
// A route along which resources or build points travel: hexes in travel order
// that may leave land at a departure port, cross sea areas and come ashore at
// an arrival port.

#include <cstdint>

#include "countries/country_types.h"
#include "tables/record_table.h"

namespace veltrana {

struct TRouteHex {
  std::int32_t Column = 0;
  std::int32_t Row = 0;
  bool LandHex = false;
  TMajorCountries Convoy_MajorPower = TMajorCountries::mcGermany;
  std::uint8_t Filler[2] = {};  // equal records have equal bytes
  std::int32_t RouteHexNum = 0;
};

// Whether a map hex lies in a sea area, and in which. Routes read this from
// the map, not from their LandHex flags.
class TSeaLocator {
 public:
  virtual ~TSeaLocator() = default;
  virtual bool AtSea(std::int32_t Column, std::int32_t Row, std::uint8_t& SeaAreaID) const = 0;
};

// Unsorted: the items stand in travel order. Compare (column, then row) serves
// searches only.
class TRouteHexList : public TRecordTable<TRouteHex> {
 public:
  TRouteHexList() { SetBlockSize(64); }
  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  // The hex just before the first hex at sea; -1 when there is none, also
  // when the route starts at sea.
  std::int32_t DeparturePort(const TSeaLocator& Map) const;
  // The first hex not at sea after a hex at sea; -1 when there is none.
  std::int32_t ArrivalPort(const TSeaLocator& Map) const;
  bool OverseasRoute(const TSeaLocator& Map) const { return DeparturePort(Map) >= 0; }
  // The route reaches its departure port over land.
  bool UsesDeparturePort(const TSeaLocator& Map) const { return DeparturePort(Map) > 0; }
  // The route goes on beyond its arrival port (or has none).
  bool UsesArrivalPort(const TSeaLocator& Map) const { return Count() != ArrivalPort(Map) + 1; }
  bool TraversesSeaArea(std::uint8_t SA, const TSeaLocator& Map) const;

  // Appends a copy of every item, in order; DuplicateRoute is not emptied.
  void CopyTo(TRouteHexList& DuplicateRoute) const;
};

}  // namespace veltrana
