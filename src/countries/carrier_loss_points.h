#pragma once
// Victory points for a carrier lost in the Guadalcanal scenario.

namespace veltrana {

class Session;
class TUnit;

// In scGuadalcanal a destroyed carrier, light carrier or ASW carrier gives
// the leader of the other side 4 victory points, and the other of the United
// States and the Commonwealth 4 more when that leader is one of them.
void AddCarrierLossVictoryPoints(const Session& session, const TUnit& U);

}  // namespace veltrana
