#pragma once
// The effects of the air missions' records, on every computer: the carrier
// planes flying on (42, 44), the mission marks (217 to 219), the bombing
// rolls and their ends (227, 241, 249 to 251), the ground strike (260,
// 261), air transport and paradrop (284, 285, 297, 299), ground support
// (313). Each adds its lines to the hex's
// results and hands the phase on through the mission's switches.

#include "recordlog/records_air_missions.h"
#include "recordlog/records_bombing.h"
#include "recordlog/records_factory_supply.h"
#include "recordlog/records_units.h"

namespace veltrana {

class Session;

void ApplyFlyOnCarrier(Session& session, const TRL_FyOn& record);
void ApplyFlyOnDone(Session& session, const TRL_FyDo& record);
void ApplyNightMission(Session& session, const TRL_Nght& record);
void ApplyExtendedRange(Session& session, const TRL_Extd& record);
void ApplyForcedExtendedRange(Session& session, const TRL_ExtF& record);
void ApplyStrategicBombingRoll(Session& session, const TRL_SBRo& record);
void ApplyStrategicBombingDone(Session& session, const TRL_SBDo& record);
void ApplyCarpetBombingRoll(Session& session, const TRL_CBRo& record);
void ApplyCarpetBombingUnitDestroyed(Session& session, const TRL_CBUX& record);
void ApplyCarpetBombingDone(Session& session, const TRL_CBDo& record);
void ApplyGroundStrikeRoll(Session& session, const TRL_riRo& record);
void ApplyGroundStrikeDone(Session& session, const TRL_riDo& record);
void ApplyAirTransportDebark(Session& session, const TRL_ADeb& record);
void ApplyAirTransportDone(Session& session, const TRL_ATDo& record);
void ApplyUnitParadrops(Session& session, const TRL_PdUL& record);
void ApplyParadropDone(Session& session, const TRL_PdDo& record);
void ApplyGroundSupportDone(Session& session, const TRL_upDo& record);

}  // namespace veltrana
