#pragma once
// The common start of the phases of an impulse (pPortAttack to pTRSSupply):
// the phasing side acts, and its major powers that can act in the phase
// decide; with none, the phase ends at once.

#include <functional>

namespace veltrana {

class Session;
class TMajorCountry;
class TPhaseObj;

// CanAct: the phase's own test of a major power that has not passed and is
// not completely conquered (its activity limit, a unit that may act).
// True when some major power decides; false when the phase has ended.
bool StartImpulsePhase(Session& session, TPhaseObj& Phase,
                       const std::function<bool(const TMajorCountry&)>& CanAct);

}  // namespace veltrana
