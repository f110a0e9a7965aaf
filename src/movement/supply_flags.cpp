/*
 * Keeps the record of which supply inputs changed and which results still hold.
 * SetAllSupplyChanged and ClearSupplyChanged are exact opposites, switching the change flags and
 * the validity flags in step, and the queries combine them to tell whether work is pending.
 */
#include "game/supply_flags.h"

namespace veltrana {

namespace {
// Every per-side flag that a note or another writer may raise.
constexpr TSideFlags TSupplyFlags::*kSideFlags[] = {
    &TSupplyFlags::LandNetChanged,    &TSupplyFlags::SeaNetChanged,
    &TSupplyFlags::LandPathsLost,     &TSupplyFlags::SeaAreasLost,
    &TSupplyFlags::LandPathsGained,   &TSupplyFlags::SeaAreasGained,
    &TSupplyFlags::CitySourceGained,  &TSupplyFlags::CitySourceLost,
    &TSupplyFlags::CapitalRegained,   &TSupplyFlags::CapitalLost,
    &TSupplyFlags::UnitSourceGranted, &TSupplyFlags::UnitSourceWithdrawn,
    &TSupplyFlags::HQEntered,         &TSupplyFlags::HQPathLost,
};
}  // namespace

void TSupplyFlags::SetAllSupplyChanged() {
  SupplyAllChanged = true;
  SupplyWeatherChanged = true;
  for (auto flag : kSideFlags) (this->*flag).Set(true);
  UnitPathsValid = false;
  SideSupplyValid.Set(false);
}

void TSupplyFlags::ClearSupplyChanged() {
  UnitPathsValid = true;
  SideSupplyValid.Set(true);
  SupplyAllChanged = false;
  SupplyWeatherChanged = false;
  for (auto flag : kSideFlags) (this->*flag).Set(false);
}

// Reads only the validity flags and the two global change flags. A per-side flag raised alone
// leaves this true.
bool TSupplyFlags::SupplyUpToDate() const {
  return SideSupplyValid[TSides::sdAxis] && SideSupplyValid[TSides::sdAllied] && UnitPathsValid &&
         !SupplyWeatherChanged && !SupplyAllChanged;
}

bool TSupplyFlags::CitySourcesChangedFor(TSides Side) const {
  return SupplyAllChanged || UnitSourceGranted[Side] || UnitSourceWithdrawn[Side] ||
         CitySourceGained[Side] || CitySourceLost[Side];
}

// Weather counts here but not in CitySourcesChangedFor, so a change of weather alone reports HQ
// sources changed and city sources unchanged.
bool TSupplyFlags::HQSourcesChangedFor(TSides Side) const {
  return SupplyAllChanged || SupplyWeatherChanged || HQEntered[Side] || HQPathLost[Side] ||
         CapitalRegained[Side] || CapitalLost[Side];
}

}  // namespace veltrana
