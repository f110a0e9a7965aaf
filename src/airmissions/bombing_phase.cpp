/*
 * Supplies the rules bombing phases share: who reaches, escorts and intercepts, and how the attack
 * on a hex begins. RollTheFirstHex merges the attack hexes before reading the first entry, fills
 * the mission state's TargetStack and passes it to RollBombing, then hands entry and roll back to
 * the derived phase. CleanUpSteps empties the intercepted hexes that the roll's modification
 * reads, so it has to run after the attack.
 */
#include "airmissions/bombing_phase.h"

#include <memory>

#include "airmissions/mission_helpers.h"
#include "game/air_mission_state.h"
#include "game/session.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "world/hex_list.h"

namespace veltrana::bombing {

using mission_helpers::EscortsAMission;
using mission_helpers::NonPhasingSide;
using mission_helpers::NoIntercept;
using mission_helpers::PatrolKind;
using mission_helpers::StackAt;

bool TBombingMissionPhase::Reaches(Session& session, const TUnit& U, TSmallPoint Hex) {
  return CanReachTarget(session, U, Hex, U.UnitType() == TUnitType::utFighter);
}

bool TBombingMissionPhase::MayEscort(Session& session, const TUnit& U) {
  // The escort's own reach is asked with false even for a fighter, while the mission unit is
  // measured through Reaches, which passes true for one.
  return EscortsAMission(
      session, U,
      [&](const TUnit& E, TSmallPoint hex) { return CanReachTarget(session, E, hex, false); },
      [&](const TUnit& M, TSmallPoint hex) { return Reaches(session, M, hex); });
}

bool TBombingMissionPhase::MayIntercept(Session& session, const TUnit& U) {
  return U.Side() == NonPhasingSide(session) && PatrolKind(U) && !NoIntercept(U);
}

void TBombingMissionPhase::CleanUpSteps(Session& session) {
  TAirMissionPhase::CleanUpSteps(session);
  if (session.interceptedBombingHexes) session.interceptedBombingHexes->Clear();
}

std::optional<TBombingMissionPhase::TFirstHexRoll> TBombingMissionPhase::RollTheFirstHex(
    Session& session, const std::string& Label) {
  TAirMissionState& st = AirMissions(session);
  MergeDayNightAirAttackHexes(session);
  st.AirMissionResults.clear();
  // The old results are already cleared here, so computers that leave without rolling drop them
  // too.
  if (!IsAirMissionMaster(session) || !session.airAttackHexes ||
      session.airAttackHexes->Count() == 0) {
    return std::nullopt;
  }
  const TAirAttackHex entry = session.airAttackHexes->GetItemData(0);
  st.TargetStack = std::make_unique<TUnitStack>();
  // A hex without a map stack leaves TargetStack empty; the strength is then 0 and no die is
  // rolled.
  if (const TMapStack* S = StackAt(session, entry.ALocation)) {
    for (std::int32_t i = 0; i < S->Count(); ++i) st.TargetStack->Add(S->GetItem(i));
  }
  return TFirstHexRoll{entry, RollBombing(session, Label, entry, *st.TargetStack)};
}

}  // namespace veltrana::bombing
