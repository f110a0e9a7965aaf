#pragma once
// Record 575: a liberating major power returns a territory to its owner, or
// keeps it.

namespace veltrana {

class Session;
struct TRL_RtHx;

// A territory Vichy France held that was France's at the start goes back to
// France, whose ally it becomes; a major power's territory kept marks the
// keeper in its DidNotReturnTerritory.
void ApplyReturnTerritory(Session& session, const TRL_RtHx& record);

}  // namespace veltrana
