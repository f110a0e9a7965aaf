#pragma once
// Effects of the ground strike records on every computer.

namespace veltrana {

class Session;
struct TRL_riRo;

// One die against one target: a success disorganizes a target that is not
// yet disorganized. The line goes to the mission's results.
void ApplyGroundStrikeRoll(Session& session, const TRL_riRo& record);

}  // namespace veltrana
