#include "setup/setup_units.h"

#include "units/unit.h"

namespace veltrana {

void TSetupUnit::SetBasics(const TUnit& U) {
  UnitType = U.UnitType();
  SetupGroupIndex = U.SetupGroupIndex();
  Location = U.GetUnitLocation();
}

}  // namespace veltrana
