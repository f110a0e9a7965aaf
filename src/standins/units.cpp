#include "standins/units.h"

#include <string>

#include "game/session.h"
#include "units/unit.h"

namespace veltrana {}  // namespace veltrana
