/*
 * Turns an impulse phase into a newly made phase object that the caller owns. The eight phases
 * named in the switch get their object here, and any other value goes on to CreateImpulseMember,
 * whose result is returned as it stands. A null can therefore come only from that fallback, never
 * from the named cases.
 */
#include "phases/impulse_phase_objects.h"

#include "game/land_combat_phase.h"
#include "phases/impulse_members.h"
#include "phases/movement_phases.h"
#include "phases/naval_combat_phases.h"
#include "phases/return_to_base_phases.h"

namespace veltrana {

std::unique_ptr<TPhaseObj> CreateImpulsePhaseObject(TPhase phase) {
  switch (phase) {
    case TPhase::pNavalMovement:
      return std::make_unique<TPhaseNavalMovement>();
    case TPhase::pLandCombatResolution:
      return std::make_unique<TPhaseLandCombatResolution>();
    case TPhase::pRailMovement:
      return std::make_unique<TPhaseRailMovement>();
    case TPhase::pLandMovement:
      return std::make_unique<TPhaseLandMovement>();
    case TPhase::pNavalCombatA:
      return std::make_unique<TPhaseNavalCombatA>();
    case TPhase::pNavalCombatD:
      return std::make_unique<TPhaseNavalCombatD>();
    case TPhase::pReturnToBaseA:
      return std::make_unique<TPhaseReturnToBaseA>();
    case TPhase::pReturnToBaseD:
      return std::make_unique<TPhaseReturnToBaseD>();
    default:
      return CreateImpulseMember(phase);
  }
}

}  // namespace veltrana
