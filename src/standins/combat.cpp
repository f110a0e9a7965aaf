#include "standins/combat.h"

#include <string>

namespace veltrana {

}  // namespace veltrana
