/*
 * Throws before returning, with the record names worked into the rule's text.
 */
#include "standins/records.h"

#include <string>

namespace veltrana {

void PendingRecordEffects(std::string_view Asker, std::string_view Records) {
  RefuseRuleNotBuilt("the effects of the records " + std::string(Records), Asker);
}

}  // namespace veltrana
