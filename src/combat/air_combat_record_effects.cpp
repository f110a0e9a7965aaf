// The effects of the port attack search and of the air-to-air combat
// (records 124 to 154 and the abort 212); the records no action writes any
// more change nothing.

#include <optional>
#include <string>
#include <string_view>

#include "combat/air_port_search.h"
#include "combat/air_to_air_decisions.h"
#include "combat/air_to_air_rolls.h"
#include "combat/air_to_air_step.h"
#include "combat/anti_air_combat.h"
#include "game/central_control.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/phase_types.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_air_combat.h"
#include "recordlog/records_naval_combat.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_record_effects.h"
#include "units/unit_stacks.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

namespace {

// One empty body serves every kind that has no effect; the record type is a parameter only so that
// each kind can be attached on its own.
template <class R>
void AirCombatChangesNothing(Session&, const R&) {}

// Naval combat keeps its step in NCSubPhase and an air mission in FAirSubPhase, so the phase has
// to be looked at first to know which of the two applies.
bool InAirToAirSubphase(const Session& session) {
  const TKROVGame& game = *session.Game();
  const TPhase phase = game.Phase();
  if (phase == TPhase::pNavalCombatA || phase == TPhase::pNavalCombatD) {
    return game.NCSubPhase() == static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspAirAir);
  }
  return IsAirMissionPhase(phase) &&
         game.FAirSubPhase == static_cast<std::uint8_t>(TAirSubPhase::AspAirAir);
}

// The anti-aircraft steps of an air mission or of a naval combat.
bool InAntiAirSubphase(const Session& session) {
  const TKROVGame& game = *session.Game();
  const TPhase phase = game.Phase();
  if (phase == TPhase::pNavalCombatA || phase == TPhase::pNavalCombatD) {
    const auto sub = static_cast<TNavalCombatSubPhase>(game.NCSubPhase());
    return sub == TNavalCombatSubPhase::NCspAntiAirD || sub == TNavalCombatSubPhase::NCspAntiAirA;
  }
  // FAirSubPhase counts only while an air mission phase is running, so a matching number in
  // another phase is not enough.
  const auto sub = static_cast<TAirSubPhase>(game.FAirSubPhase);
  return IsAirMissionPhase(phase) &&
         (sub == TAirSubPhase::AspAntiAirD || sub == TAirSubPhase::AspAntiAirA);
}

// Refusing means a trace line and nothing more: no exception is thrown, and the calling handler
// returns with the game unchanged.
void RefuseOutsideAirCombat(Session& session, std::string_view Code) {
  session.Trace().Line("[UseGRL]: refused " + std::string(Code) +
                       " outside an air-to-air or anti-aircraft step");
}

// The same record kind serves both sorts of combat, and the current step decides which one takes
// it. Anti-aircraft fire gets the whole record, air-to-air combat only the index.
void ApplyACSu(Session& session, const TRL_ACSu& record) {
  if (InAntiAirSubphase(session)) return SurpriseQueryAA(session, record);
  if (!InAirToAirSubphase(session)) return RefuseOutsideAirCombat(session, "ACSu");
  SurpriseQueryA2A(session, record.CombatIndex);
}

void ApplyACSD(Session& session, const TRL_ACSD& record) {
  // An index of -1 stands for no single combat: it closes the surprise decision as a whole. It is
  // handled before the step tests and so is accepted in any step. The flag is set before control
  // resumes, so that whatever runs next already finds the decision made.
  if (record.CombatIndex == -1) {
    session.control.SurpriseDecided = true;
    ResumeGameControl(session, false);
    return;
  }
  if (InAntiAirSubphase(session)) return SurpriseDecisionAA(session, record);
  if (!InAirToAirSubphase(session)) return RefuseOutsideAirCombat(session, "ACSD");
  SurpriseDecision(session, record.CombatIndex);
}

void ApplyACRd(Session& session, const TRL_ACRd& record) {
  SetCombatRound(session, record.CombatIndex, record.CombatRound);
}

// The side a record names; a number of no side is refused (a trace line)
// and the record changes nothing.
std::optional<TSides> SideOf(Session& session, std::uint8_t Side) {
  // The raw byte is compared before the cast, so the handlers below never receive a TSides above
  // sdAllied.
  if (Side > static_cast<std::uint8_t>(TSides::sdAllied)) {
    RefuseA2ALine(session, "an air-to-air record names no side");
    return std::nullopt;
  }
  return static_cast<TSides>(Side);
}

void ApplyACDn(Session& session, const TRL_ACDn& record) {
  // An empty result means that SideOf has already written its trace line, so this handler and the
  // others built like it simply do nothing.
  if (const auto side = SideOf(session, record.Side)) CombatDoneForSide(session, *side);
}

void ApplyACMC(Session& session, const TRL_ACMC&) { CheckForMoreCombats(session); }

void ApplyACAu(Session& session, const TRL_ACAu& record) {
  if (const auto side = SideOf(session, record.Side)) ClearBombers(session, *side);
}

void ApplyACUD(Session& session, const TRL_ACUD&) { UnitDispositionMade(session); }

void ApplyACPA(Session& session, const TRL_ACPA&) { PrepareToArrange(session); }
void ApplyArRy(Session& session, const TRL_ArRy& record) {
  if (const auto side = SideOf(session, record.Side)) SideReady(session, *side);
}
// Differs from ApplyACBP only in the last argument to ArrangeUnit, true here and false there, so a
// change to one usually belongs in both.
void ApplyACFP(Session& session, const TRL_ACFP& record) {
  if (const auto side = SideOf(session, record.Side)) {
    ArrangeUnit(session, *side, record.UNum, record.Position, true);
  }
}
void ApplyACBP(Session& session, const TRL_ACBP& record) {
  if (const auto side = SideOf(session, record.Side)) {
    ArrangeUnit(session, *side, record.UNum, record.Position, false);
  }
}
void ApplyArDn(Session& session, const TRL_ArDn& record) {
  if (const auto side = SideOf(session, record.Side)) AllSent(session, *side);
}
void ApplyACDi(Session& session, const TRL_ACDi& record) { ApplyRollRequest(session, record); }

// A template because the Axis and the Allied roll come as two record types with the same field
// names. PilotKilled is turned round on the way, as TA2ARoll stores survival instead.
template <class R>
TA2ARoll RollOf(const R& record) {
  TA2ARoll roll;
  roll.FirstRoll = record.DefenderFires;
  roll.RollerLeader = record.FiringMajPow;
  roll.OpponentLeader = record.TargetMajPow;
  roll.Total = record.Roll;
  roll.Result = {record.Result1, record.Result2};
  roll.PilotSurvives = !record.PilotKilled;
  roll.Displayed = record.State;
  return roll;
}
// The record kind itself tells the side, Axis here and Allied for TRL_ACRi, so there is no side
// number to check.
void ApplyACRx(Session& session, const TRL_ACRx& record) {
  AirCombatResult(session, TSides::sdAxis, RollOf(record));
}
void ApplyACRi(Session& session, const TRL_ACRi& record) {
  AirCombatResult(session, TSides::sdAllied, RollOf(record));
}
// Nothing is read from the record; its arrival alone triggers the effect, for TRL_ACAC and
// TRL_ACDC alike.
template <class R>
void ApplyCleared(Session& session, const R&) {
  ClearedThroughA2A(session);
}
// Used for TRL_ACAX and TRL_ACDX, which share these fields. The unit number alone says who is hit,
// so both kinds can take the same path.
template <class R>
void ApplyDestroyed(Session& session, const R& record) {
  DestroyedInA2ACombat(session, record.UNum, record.Fighter, record.PilotKilled);
}
template <class R>
void ApplyAborted(Session& session, const R& record) {
  AbortOneAirUnit(session, record.UNum, record.Fighter);
}
void ApplyACXX(Session& session, const TRL_ACXX& record) { NoCarrierToLandOn(session, record.UNum); }
void ApplyPLiv(Session& session, const TRL_PLiv& record) { PilotLives(session, record.UNum); }
void ApplyACIU(Session& session, const TRL_ACIU& record) { IdentifiedAffectedUnit(session, record); }
// Shares AirCombatSideDecided with ApplyACSt; the final true or false is what separates the two
// decisions.
void ApplyACAb(Session& session, const TRL_ACAb& record) {
  if (const auto side = SideOf(session, record.Side)) {
    AirCombatSideDecided(session, *side, record.By, true);
  }
}
void ApplyACSt(Session& session, const TRL_ACSt& record) {
  if (const auto side = SideOf(session, record.Side)) {
    AirCombatSideDecided(session, *side, record.By, false);
  }
}

// A unit aborted by a naval or an air-to-air combat result.
void ApplyNCCA(Session& session, const TRL_NCCA& record) {
  TUnit* U = RecordedUnit(session, record.UNum, "NCCA");
  // With no unit found for the number, the record ends here before anything has changed.
  if (U == nullptr) return;
  const TKROVGame& game = *session.Game();
  U->SetUSNavalCombat(false);
  // Only the air-to-air step of an air mission sends the unit to the return-to-base stack; in a
  // naval combat it stays where it is. The stack is searched first so that a unit already in it is
  // not moved a second time.
  if (IsAirMissionPhase(game.Phase()) &&
      game.FAirSubPhase == static_cast<std::uint8_t>(TAirSubPhase::AspAirAir) &&
      !UnitStacks(session).ReturnToBaseStack.UnitInStack(U)) {
    U->MoveToReturnToBaseStack(true);
  }
  U->SetAborting(true);
  // In a port attack the abort shows as disruption, which also reaches whatever the unit
  // transports. Elsewhere the forced abort is set for a naval unit and explicitly cleared for any
  // other.
  if (game.Phase() == TPhase::pPortAttack) {
    U->SetDisrupted(true);
    // Transport links count from 1 up to and including the total, and an empty link is skipped.
    for (int link = 1; link <= U->TransportingTotal(); ++link) {
      if (TUnit* cargo = U->GetTransLink(link)) cargo->SetDisrupted(true);
    }
  } else {
    U->SetForcedAbort(U->IsNavalUnit());
  }
  // Only ships carry a naval combat result. It is wiped unless the record asks to keep it, so that
  // an aborted ship does not hold on to old damage.
  if (auto* ship = dynamic_cast<TNavalUnit*>(U); ship != nullptr && !record.KeepResult) {
    ship->SetNavalCombatResult(TNavalUnitDamage::nudNone);
  }
}

}  // namespace

// This is where a record kind meets its effect, so a new handler needs an entry here as well.
// Attach is given nothing but the function, which is why each template has to be named with its
// record type. ApplyPoSR and ApplyPoSP are defined with the port search.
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
  table.Attach<&ApplyACPA>();
  table.Attach<&ApplyArRy>();
  table.Attach<&ApplyACFP>();
  table.Attach<&ApplyACBP>();
  table.Attach<&ApplyArDn>();
  table.Attach<&ApplyACDi>();
  table.Attach<&ApplyACRx>();
  table.Attach<&ApplyACRi>();
  table.Attach<&ApplyCleared<TRL_ACAC>>();
  table.Attach<&ApplyCleared<TRL_ACDC>>();
  table.Attach<&ApplyDestroyed<TRL_ACAX>>();
  table.Attach<&ApplyDestroyed<TRL_ACDX>>();
  table.Attach<&ApplyACXX>();
  table.Attach<&ApplyAborted<TRL_ACAA>>();
  table.Attach<&ApplyAborted<TRL_ACDA>>();
  table.Attach<&ApplyPLiv>();
  table.Attach<&ApplyACIU>();
  table.Attach<&ApplyACAb>();
  table.Attach<&ApplyACSt>();
  table.Attach<&ApplyNCCA>();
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
