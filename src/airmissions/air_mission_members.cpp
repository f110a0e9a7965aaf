// The eight air-mission phases on the frame, each with its own member.

#include "airmissions/air_mission_phase.h"
#include "airmissions/bombing_members.h"
#include "airmissions/port_attack.h"
#include "airmissions/strike_and_carry_members.h"

namespace veltrana {

// Passes on the unique_ptr of the matching factory function, so the caller owns the phase object.
// A phase without a case gives nullptr, so a caller that may pass such a phase has to test the
// result. A new air phase needs its own case here.
std::unique_ptr<TPhaseObj> CreateAirMissionPhaseObject(TPhase phase) {
  switch (phase) {
    case TPhase::pGroundStrike:
      return CreateGroundStrikePhase();
    case TPhase::pParadrop:
      return CreateParadropPhase();
    case TPhase::pAirTransport:
      return CreateAirTransportPhase();
    case TPhase::pAirReorganization:
      return CreateAirReorganizationPhase();
    case TPhase::pStrategicBombardment:
      return CreateStrategicBombingPhase();
    case TPhase::pCarpetBombing:
      return CreateCarpetBombingPhase();
    case TPhase::pGroundSupport:
      return CreateGroundSupportPhase();
    case TPhase::pPortAttack:
      return CreatePortAttackPhase();
    default:
      return nullptr;
  }
}

}  // namespace veltrana
