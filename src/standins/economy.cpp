/*
 * Stops the calling operation by throwing ERuleNotBuilt, whose text names Asker.
 */
#include "standins/economy.h"

#include <string>

#include "economy/production_phase.h"

namespace veltrana {

void PendingSearchAndSeizureList(std::string_view Asker) {
  RefuseRuleNotBuilt("the search and seizure list", Asker);
}

}  // namespace veltrana
