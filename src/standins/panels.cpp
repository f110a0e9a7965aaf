/*
 * Only notes the request; the list itself is left unchanged.
 */
#include "standins/panels.h"

namespace veltrana {

void ClearSelectableUnits(Session& session) {
  PassByRuleNotBuilt(session, "ClearSelectableUnits");
}

}  // namespace veltrana
