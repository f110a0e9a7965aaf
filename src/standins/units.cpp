#include "standins/units.h"

#include <string>

#include "game/session.h"
#include "units/unit.h"

namespace veltrana {

void PendingRepairCargo(std::string_view Asker) {
  RefuseRuleNotBuilt("the unloading of a damaged ship's cargo", Asker);
}

}  // namespace veltrana
