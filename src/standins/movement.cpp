/*
 * Notes the request and returns at once, without waiting for a dialog.
 */
#include "standins/movement.h"

namespace veltrana {

void ShowSupplySourcesDisplay(Session& session) {
  PassByRuleNotBuilt(session, "ShowSupplySourcesDisplay");
}
}  // namespace veltrana
