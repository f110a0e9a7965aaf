#pragma once
// Port attack: the phase object, the owner's answer about its submarines in
// an attacked major port, and the effects of the submarine answer (180) and
// of the naval results of an attacked port (192). The losses' window of an
// attacked port hands its closing back here: the next hex follows.

#include <memory>

#include "game/phase_obj.h"
#include "recordlog/records_naval_combat.h"
#include "tables/sides.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMajorCountry;

std::unique_ptr<TPhaseObj> CreatePortAttackPhase();

// Record 180 in a port attack: the attacked port's submarines are decided.
void ApplyPortAttackSubmarines(Session& session, const TRL_NCSY& record);
// Record 192: the first attacked port's air attack is looked up on the
// naval table and its losses' window opens (or, with nothing to attack,
// the next hex follows).
void ShowPortAttackCombatResults(Session& session, const TRL_NCRe& record);
// The losses' window of an attacked port closed on this computer: the hex
// is done, and the next one may start (where the sides play on computers
// of their own, once record 196 of every side says it closed its window).
void PortAttackResultsClosed(Session& session);
// Record 196 in a port attack: Side closed the losses' window of the port.
void PortAttackResultsClosedBy(Session& session, TSides Side);

}  // namespace veltrana
