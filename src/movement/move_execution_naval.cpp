// The naval steps of a move, the combat declarations made by moving a stack
// and the moves of the naval digressions.

#include "movement/move_execution_steps.h"
#include "standins/movement.h"

namespace veltrana {

bool NavalMoveStep(TMoveExecution& /*X*/) {
  PendingNavalMoveSteps("the naval move");
}
bool UnloadStep(TMoveExecution& /*X*/) {
  PendingNavalMoveSteps("the unloading or invasion move");
}
bool LandAttackStep(TMoveExecution& /*X*/) {
  PendingNavalMoveSteps("the land attack declaration");
}
bool ShoreBombardmentStep(TMoveExecution& /*X*/) {
  PendingNavalMoveSteps("the shore bombardment declaration");
}
bool HQSupportStep(TMoveExecution& /*X*/) {
  PendingNavalMoveSteps("the HQ support declaration");
}
bool RetreatStep(TMoveExecution& /*X*/) {
  PendingNavalMoveSteps("the retreat move");
}
bool ParadropLandUnitsStep(TMoveExecution& /*X*/) {
  PendingNavalMoveSteps("the paradrop of land units");
}
bool InterceptionMoveStep(TMoveExecution& /*X*/) {
  PendingNavalMoveSteps("the move during a naval interception");
}
void RecordUndoSaves(TMoveExecution& /*X*/) {
  PendingNavalMoveSteps("the undo-save records of a declaration");
}

}  // namespace veltrana
