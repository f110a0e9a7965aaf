// The effects of the port attack search and of the air-to-air combat's
// choice, rounds and end (records 124 to 131, 137 and 152); the records no
// action writes any more change nothing.

#include <stdexcept>

#include "combat/air_port_search.h"
#include "combat/air_to_air_step.h"
#include "game/central_control.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "phases/phase_types.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_air_combat.h"
#include "standins/airmissions.h"
#include "standins/combat.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

namespace {

template <class R>
void AirCombatChangesNothing(Session&, const R&) {}

bool InAirToAirSubphase(const Session& session) {
  const TKROVGame& game = *session.Game();
  const TPhase phase = game.Phase();
  if (phase == TPhase::pNavalCombatA || phase == TPhase::pNavalCombatD) {
    return game.NCSubPhase() == static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspAirAir);
  }
  return IsAirMissionPhase(phase) &&
         game.FAirSubPhase == static_cast<std::uint8_t>(TAirSubPhase::AspAirAir);
}

void ApplyACSu(Session& session, const TRL_ACSu& record) {
  if (!InAirToAirSubphase(session)) PendingAntiAirCombat("TAntiAirCombatForm.SurpriseQueryAA");
  SurpriseQueryA2A(session, record.CombatIndex);
}

void ApplyACSD(Session& session, const TRL_ACSD& record) {
  if (record.CombatIndex == -1) {
    session.control.SurpriseDecided = true;
    ResumeGameControl(session, false);
    return;
  }
  if (!InAirToAirSubphase(session)) PendingAntiAirCombat("TAntiAirCombatForm.SurpriseDecision");
  SurpriseDecision(session, record.CombatIndex);
}

void ApplyACRd(Session& session, const TRL_ACRd& record) {
  SetCombatRound(session, record.CombatIndex, record.CombatRound);
}

TSides SideOf(std::uint8_t Side) {
  if (Side > static_cast<std::uint8_t>(TSides::sdAllied)) {
    throw std::invalid_argument("an air-to-air record names no side");
  }
  return static_cast<TSides>(Side);
}

void ApplyACDn(Session& session, const TRL_ACDn& record) {
  CombatDoneForSide(session, SideOf(record.Side));
}

void ApplyACMC(Session& session, const TRL_ACMC&) { CheckForMoreCombats(session); }

void ApplyACAu(Session& session, const TRL_ACAu& record) {
  ClearBombers(session, SideOf(record.Side));
}

void ApplyACUD(Session& session, const TRL_ACUD&) { UnitDispositionMade(session); }

}  // namespace

void AttachRecordEffects_air_combat(TGRLKindTable& table) {
  table.Attach<&ApplyPoSR>();
  table.Attach<&ApplyPoSP>();
  table.Attach<&ApplyACSu>();
  table.Attach<&ApplyACSD>();
  table.Attach<&ApplyACRd>();
  table.Attach<&ApplyACDn>();
  table.Attach<&ApplyACMC>();
  table.Attach<&ApplyACAu>();
  table.Attach<&ApplyACUD>();
  table.Attach<&AirCombatChangesNothing<TRL_CAPP>>();
  table.Attach<&AirCombatChangesNothing<TRL_WSPo>>();
  table.Attach<&AirCombatChangesNothing<TRL_UAPo>>();
  table.Attach<&AirCombatChangesNothing<TRL_UAIP>>();
  table.Attach<&AirCombatChangesNothing<TRL_PoSE>>();
  table.Attach<&AirCombatChangesNothing<TRL_ACBo>>();
  table.Attach<&AirCombatChangesNothing<TRL_PoAT>>();
  table.Attach<&AirCombatChangesNothing<TRL_PoTL>>();
  table.Attach<&AirCombatChangesNothing<TRL_PoNR>>();
  table.Attach<&AirCombatChangesNothing<TRL_PoDs>>();
  table.Attach<&AirCombatChangesNothing<TRL_AURB>>();
  table.Attach<&AirCombatChangesNothing<TRL_WSNv>>();
  table.Attach<&AirCombatChangesNothing<TRL_UANv>>();
}

}  // namespace veltrana
