/*
 * Returns the session's own set of inputs, which must already exist.
 */
#include "units/unit_filter_inputs.h"

#include "game/session.h"

namespace veltrana {

TUnitFilterInputs& UnitFilterInputs(Session& session) {
  return *session.filterInputs;
}

}  // namespace veltrana
