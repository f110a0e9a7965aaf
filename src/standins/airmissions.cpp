#include "standins/airmissions.h"

#include <string>

#include "units/unit.h"

namespace veltrana {

}  // namespace veltrana
