#pragma once
// The tried naval move (578) as every computer applies it: the move is
// checked again against the activity limits shared by cooperating players
// and, when it still holds, carried out by a unit move record (340).

#include "recordlog/records_try_moves.h"

namespace veltrana {

class Session;

void ApplyTryNavalMove(Session& session, const TRL_TNM& record);

}  // namespace veltrana
