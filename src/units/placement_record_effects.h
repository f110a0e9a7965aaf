#pragma once
// The effects of the records of placement, pools and waiting stacks, and of
// the organisation and unloading records that placement builds.

#include <string_view>

#include "recordlog/records_air_missions.h"
#include "recordlog/records_units.h"

namespace veltrana {

class Session;
class TUnit;
class TNavalUnit;

void ApplyUPlc(Session& session, const TRL_UPlc& record);
void ApplySupp(Session& session, const TRL_Supp& record);
void ApplyUAAd(Session& session, const TRL_UAAd& record);
void ApplyOrSt(Session& session, const TRL_OrSt& record);
void ApplyUDes(Session& session, const TRL_UDes& record);
void ApplyUDel(Session& session, const TRL_UDel& record);
void ApplyURel(Session& session, const TRL_URel& record);
void ApplyURbs(Session& session, const TRL_URbs& record);
void ApplyURet(Session& session, const TRL_URet& record);
void ApplyURTB(Session& session, const TRL_URTB& record);
void ApplyUScp(Session& session, const TRL_UScp& record);
void ApplyHRei(Session& session, const TRL_HRei& record);
void ApplyUnloadFromTransport(Session& session, const TRL_DBar& record);

// The effect of record 38 for the removed pool, and of record 62.
void ApplyMoveToRemovedPool(TUnit& U);
// The effect of record 87: the unit is deleted. Its minor country no longer
// counts it, nor its foreign troop commitment, and it leaves its hex; the
// record that puts it among the removed follows.
void ApplyDeleteUnit(TUnit& U);
// Without separate carrier planes a carrier that aborts loses its temporary
// plane for good: the carrier is disorganised and carries nothing, the
// plane leaves play. Alike on every computer.
void LoseTemporaryCarrierPlane(TNavalUnit& Carrier);
void ApplyScrapUnit(TUnit& U);

namespace placement_ids {
inline constexpr std::string_view kDestroyed = "units.destroyed";
inline constexpr std::string_view kOverrunRebase = "units.overrun_rebase";
}  // namespace placement_ids

}  // namespace veltrana
