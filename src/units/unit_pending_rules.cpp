#include "units/unit_pending_rules.h"

#include <stdexcept>
#include <string>

namespace veltrana {

namespace {

[[noreturn]] void Pending(std::string_view Asker, std::string_view Rule) {
  throw std::logic_error(std::string(Asker) + " needs " + std::string(Rule) +
                         ", which is not built yet");
}

}  // namespace

void PendingUnitRelations(std::string_view Asker) {
  Pending(Asker,
          "the unit relations (friendly and enemy hexes and units, cooperation, zones of "
          "control)");
}

void PendingLandCombats(std::string_view Asker) {
  Pending(Asker, "the land combats");
}

void PendingCommonLoadingTest(std::string_view Asker) {
  Pending(Asker, "the common loading test of the transport links");
}

void PendingCounterDrawing(std::string_view Asker) {
  Pending(Asker, "the drawing of counters");
}

void PendingMovementCosts(std::string_view Asker) {
  Pending(Asker, "the movement costs");
}

void PendingCorpsChoice(std::string_view Asker) {
  Pending(Asker, "the country's choice of a corps to reform (PickReformUnit)");
}

void PendingMovingStackValues(std::string_view Asker) {
  Pending(Asker, "the movement values of a moving stack");
}


}  // namespace veltrana
