#include "units/unit_map.h"

#include "units/unit_table.h"

namespace veltrana {

const TUnitMapQueries& UnitMap() {
  static const TNeutralUnitMap kNeutral;
  const TUnitTable* table = GameUnits();
  const TUnitMapQueries* map = table ? table->Map : nullptr;
  return map ? *map : kNeutral;
}

}  // namespace veltrana
