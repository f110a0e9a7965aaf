#pragma once
// Applying the unit move record (340). Placement's share of it: every listed
// unit goes to the top of the destination. The movement rules add their
// per-phase marks (movement points, range, undo, Vichy entry) to it.

#include "recordlog/records_unit_move.h"

namespace veltrana {

class Session;

void ApplyUMov(Session& session, const TRL_UMov& record);
void ApplyUnitMove(Session& session, const TRL_UMov& record);

}  // namespace veltrana
