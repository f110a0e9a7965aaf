#pragma once
// What has changed since the last supply recompute. Changes only raise these
// flags (and mark the paths they spoil); the recompute reads them to run only
// the steps they make necessary, and clears them at its end.

#include <array>
#include <cstdint>

#include "countries/country_types.h"

namespace veltrana {

// A flag per side, indexed by sdAxis and sdAllied.
struct TSideFlags {
  std::array<bool, 2> v{};
  bool& operator[](TSides Side) { return v[Side == TSides::sdAxis ? 0 : 1]; }
  bool operator[](TSides Side) const { return v[Side == TSides::sdAxis ? 0 : 1]; }
  bool Either() const { return v[0] || v[1]; }
  void Set(bool Value) { v = {Value, Value}; }
};

struct TSupplyFlags {
  bool SupplyInitialized = false;
  bool SupplyDetermined = false;
  bool UnitPathsValid = false;
  TSideFlags SideSupplyValid;
  bool SupplyAllChanged = false;
  bool SupplyWeatherChanged = false;
  TSideFlags LandNetChanged;
  TSideFlags SeaNetChanged;
  TSideFlags LandPathsLost;
  TSideFlags SeaAreasLost;
  TSideFlags LandPathsGained;
  TSideFlags SeaAreasGained;
  TSideFlags CitySourceGained;
  TSideFlags CitySourceLost;
  TSideFlags CapitalRegained;
  TSideFlags CapitalLost;
  TSideFlags UnitSourceGranted;
  TSideFlags UnitSourceWithdrawn;
  TSideFlags HQEntered;
  TSideFlags HQPathLost;
  std::int32_t SupplyUndoUnit = -1;
  bool SupplyDone = false;

  // Sets Flag of Side and clears that side's SideSupplyValid, as every
  // per-side note does.
  void Note(TSideFlags TSupplyFlags::*Flag, TSides Side) {
    (this->*Flag)[Side] = true;
    SideSupplyValid[Side] = false;
  }

  void SetAllSupplyChanged();
  void ClearSupplyChanged();

  bool SupplyUpToDate() const;
  bool CitySourcesChangedFor(TSides Side) const;
  bool HQSourcesChangedFor(TSides Side) const;
  bool SupplySourcesChangedFor(TSides Side) const {
    return CitySourcesChangedFor(Side) || HQSourcesChangedFor(Side);
  }
  bool AxisCitySourcesChanged() const { return CitySourcesChangedFor(TSides::sdAxis); }
  bool AlliedCitySourcesChanged() const { return CitySourcesChangedFor(TSides::sdAllied); }
  bool AxisHQSourcesChanged() const { return HQSourcesChangedFor(TSides::sdAxis); }
  bool AlliedHQSourcesChanged() const { return HQSourcesChangedFor(TSides::sdAllied); }
  bool AxisSupplySourcesChanged() const { return SupplySourcesChangedFor(TSides::sdAxis); }
  bool AlliedSupplySourcesChanged() const { return SupplySourcesChangedFor(TSides::sdAllied); }
  bool SupplySourcesChanged() const {
    return AxisSupplySourcesChanged() || AlliedSupplySourcesChanged();
  }
  bool CitySourcesChanged() const { return AxisCitySourcesChanged() || AlliedCitySourcesChanged(); }
  bool LandNetworkChanged() const {
    return SupplyAllChanged || SupplyWeatherChanged || LandNetChanged.Either();
  }
  bool SupplyNetworkChanged() const {
    return SupplyAllChanged || SupplyWeatherChanged || SeaNetChanged.Either();
  }
  bool SupplyPathsChangedFor(TSides Side) const {
    return LandPathsLost[Side] || SeaAreasLost[Side];
  }
  bool AxisSupplyPathsChanged() const { return SupplyPathsChangedFor(TSides::sdAxis); }
  bool AlliedSupplyPathsChanged() const { return SupplyPathsChangedFor(TSides::sdAllied); }
  bool SupplyPathsChanged() const { return AxisSupplyPathsChanged() || AlliedSupplyPathsChanged(); }
  bool SeaSupplyLinksChangedFor(TSides Side) const {
    return LandPathsGained[Side] || SeaAreasGained[Side];
  }
  bool AxisSeaSupplyLinksChanged() const { return SeaSupplyLinksChangedFor(TSides::sdAxis); }
  bool AlliedSeaSupplyLinksChanged() const { return SeaSupplyLinksChangedFor(TSides::sdAllied); }
  bool SeaSupplyLinksChanged() const {
    return AxisSeaSupplyLinksChanged() || AlliedSeaSupplyLinksChanged();
  }
  // The network steps of the recompute run under this condition.
  bool NetworkCondition() const {
    return SupplySourcesChanged() || SupplyNetworkChanged() || SupplyPathsChanged() ||
           SeaSupplyLinksChanged();
  }
};

}  // namespace veltrana
