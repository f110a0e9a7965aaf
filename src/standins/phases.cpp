/*
 * Throws ERuleNotBuilt, so the caller gets no split points unit.
 */
#include "standins/phases.h"

#include <string>

namespace veltrana {

void PendingOverstackedPointsSplit(std::string_view Asker) {
  RefuseRuleNotBuilt("the split of overstacked oil and build points", Asker);
}

}  // namespace veltrana
