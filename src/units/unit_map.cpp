/*
 * Gives the unit rules the session's loaded map, seen through its query interface, and throws
 * without one.
 */
#include "units/unit_map.h"

#include <stdexcept>

#include "game/session.h"
#include "world/map.h"

namespace veltrana {

const TUnitMapQueries& UnitMap() {
  const TMap* map = CurrentSession().map.get();
  if (map == nullptr) throw std::logic_error("The unit rules read the map before it was loaded.");
  return *map;
}

}  // namespace veltrana
