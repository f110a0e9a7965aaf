// The effects of the naval combat records: submarine commitment (180), the
// search (183), the sections taking part (189), surprise (190), the type
// decision (193, 194), a side's acknowledgement (196), the air roles done
// (198), the fire results (201 to 204) and the targets of the losses
// (205 to 209), a voluntary abort (214) and the
// dropping of a combat (590). A line that comes while no combat can take it
// is refused with a trace line and changes nothing. The records no action
// writes any more are read and change nothing.

#include <string>

#include <algorithm>
#include <vector>

#include "airmissions/plane_roles.h"
#include "airmissions/port_attack.h"
#include "combat/naval_combat_results.h"
#include "combat/naval_combat_step.h"
#include "combat/naval_type_choice.h"
#include "combat/surprise_step.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "combat/us_naval_combat_form.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_naval_combat.h"
#include "recordlog/records_try_moves.h"
#include "game/questions.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_record_effects.h"
#include "units/unit_type.h"
#include "world/sea_area.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {

// One template serves each record type that is read but has no effect; neither parameter is named
// because neither is used.
template <class R>
void NavalRecordChangesNothing(Session&, const R&) {}

// Writes the trace line and nothing more: the handler has to return by itself afterwards.
void NCRecRefuse(Session& session, std::string_view Code, std::string_view Why) {
  session.Trace().Line("[UseGRL]: refused " + std::string(Code) + ": " + std::string(Why));
}

// The port attack phase is not in this test, so handlers that also serve port attacks branch off
// before they ask for a current combat.
bool NCRecInNavalCombat(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr &&
         (game->Phase() == TPhase::pNavalCombatA || game->Phase() == TPhase::pNavalCombatD ||
          game->DigressionInProgress);
}

// Null means that the refusal has already been traced, so a caller just returns. A combat coming
// back also proves that the session has a game.
TNavalCombatHex* NCRecCurrentOrRefuse(Session& session, std::string_view Code) {
  TNavalCombatHex* combat = NCRecInNavalCombat(session) ? CurrNavalCombat(session) : nullptr;
  if (combat == nullptr) NCRecRefuse(session, Code, "no current naval combat");
  return combat;
}

// 0 is the Axis and 1 the Allied side. The check has to come before the cast to TSides, because
// the side is then used to pick array entries and flags.
bool NCRecValidSide(std::uint8_t Side) { return Side <= 1; }

// Stores one side's answer on committing its submarines, tells the players who did not give it,
// and moves the step on once both sides have answered. In a port attack the same record goes to
// that step's own handler, before any of the checks here.
void ApplyNCSY(Session& session, const TRL_NCSY& record) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  if (game->Phase() == TPhase::pPortAttack) {
    ApplyPortAttackSubmarines(session, record);
    return;
  }
  if (!NCRecValidSide(record.Side) || record.MajPow >= kMajorCountryCount) {
    NCRecRefuse(session, "NCSY", "no such side or major power");
    return;
  }
  TNavalCombatHexList& list = NavalCombats(session);
  // The answer may arrive before a combat has been made current (-1); the first in the list is
  // then taken. With an empty list the line below refuses the record.
  if (game->CurrNavalCombatID == -1 && list.Count() > 0) game->CurrNavalCombatID = 0;
  TNavalCombatHex* combat = NCRecCurrentOrRefuse(session, "NCSY");
  if (combat == nullptr) return;
  const auto side = static_cast<TSides>(record.Side);
  combat->SubsAsked[SideIndex(side)] = true;
  combat->SubsCommitted[SideIndex(side)] = record.CommitSubs;
  const auto mc = static_cast<TMajorCountries>(record.MajPow);
  TMajorCountry* power = session.countries->Major(mc);
  const TMajorCountry* local = game->LocalMajorPower();
  // The message is for the others: it is left out where the deciding power belongs to the local
  // player. A local power without a player counts as not ours, so the message is shown.
  const bool ours = local != nullptr && local->Player != nullptr &&
                    InMajorSet(local->Player->FCountrySet, mc);
  if (power != nullptr && !ours) {
    const std::string area = combat->NCHSeaArea ? combat->NCHSeaArea->GetName() : std::string();
    ShowSimpleMessage(session, "naval_combat",
                      power->GetName() +
                          (record.CommitSubs ? " decided to commit his side's submarines in "
                                             : " decided to NOT commit his side's submarines in ") +
                          area + ".");
  }
  // Removes only this power from those still to decide and leaves the others waiting.
  game->NeedToDecideMajorPowers &= static_cast<TMajorCountrySet>(~MajorSetOf(mc));
  // These flags record that a side has answered, not what it answered, so a refusal to commit
  // completes the pair just as a commitment does.
  TNavalCombatSteps& steps = NavalCombatSteps(session);
  (side == TSides::sdAxis ? steps.AxisSubsDecided : steps.AlliedSubsDecided) = true;
  // The last answer lets every computer's step move on to the search.
  if (steps.AxisSubsDecided && steps.AlliedSubsDecided &&
      game->FNCSubPhase == static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspCommitSubs)) {
    // Set only during the commitment subphase: a pair completed at another time is remembered but
    // does not push the step on.
    game->NavalCombatStepReady = true;
  }
}

// The rolls come from the record and are not made here, so each computer that applies it searches
// with the same dice. The rolls are checked; the modifiers are passed on as received.
void ApplyNCSR(Session& session, const TRL_NCSR& record) {
  if (NCRecCurrentOrRefuse(session, "NCSR") == nullptr) return;
  if (record.InitRoll < 1 || record.InitRoll > 10 || record.NonInitRoll < 1 ||
      record.NonInitRoll > 10) {
    NCRecRefuse(session, "NCSR", "a search roll outside 1 to 10");
    return;
  }
  ApplyNavalCombatSearch(session, record.InitRoll, record.InitModifier, record.NonInitRoll,
                         record.NonInitModifier);
}

void ApplyNCPB(Session& session, const TRL_NCPB& record) {
  if (NCRecCurrentOrRefuse(session, "NCPB") == nullptr) return;
  // Five sections, 0 to 4, take five bits, so 31 (16 + 8 + 4 + 2 + 1) is the full set: 24 would be
  // sections 4 and 3, and 32 is refused.
  if (!NCRecValidSide(record.Side) || record.IncludedTypes > 31) {
    NCRecRefuse(session, "NCPB", "no such side or section set");
    return;
  }
  ApplyNavalCombatIncludeTypes(session, static_cast<TSides>(record.Side), record.IncludedTypes);
  // Control is resumed only after the sections have been applied, so that the game goes on with
  // the new set.
  if (InternetPlay(session)) ResumeGameControl(session, false);
}

// Copies the surprise result into the current surprise hex, then lets the winner's step decide
// whether the combat may go on. The winner and the points are taken from the record and not
// calculated again.
void ApplyNCSP(Session& session, const TRL_NCSP& record) {
  TKROVGame* game = session.Game();
  if (NCRecCurrentOrRefuse(session, "NCSP") == nullptr) return;
  if (record.MajPow >= kMajorCountryCount) {
    NCRecRefuse(session, "NCSP", "no such major power");
    return;
  }
  if (TSurpriseHex* hex = game->CurrSurpriseHex) {
    hex->WinningMajorPower = static_cast<TMajorCountries>(record.MajPow);
    // Axis 12 and Allied 9 give a winning roll of 12 and a losing roll of 9. On a tie the Allied
    // number goes in first, which makes no difference as both are equal.
    const bool axisHigher = record.AxisSurprise > record.AlliedSurprise;
    hex->WinningRoll = axisHigher ? record.AxisSurprise : record.AlliedSurprise;
    hex->LosingRoll = axisHigher ? record.AlliedSurprise : record.AxisSurprise;
    hex->SurprisePointsAvail = record.SurprisePoints;
  }
  // The winner may spend the points; the surprise step, or the spending's
  // record, moves on to the choice of the combat type.
  if (ProcessSurpriseWinner(session, false)) game->NavalCombatStepReady = true;
}

// Records the point reached in the decision on the combat type. What follows depends on the
// subphase: during the choice itself the step is marked ready, otherwise the choice still has to
// be scheduled.
void ApplyNCTD(Session& session, const TRL_NCTD& record) {
  TNavalCombatHex* combat = NCRecCurrentOrRefuse(session, "NCTD");
  if (combat == nullptr) return;
  if (record.DecisionPoint < 1 || record.DecisionPoint > 4) {
    NCRecRefuse(session, "NCTD", "a decision point outside 1 to 4");
    return;
  }
  combat->CombatTypeDecisionPoint = record.DecisionPoint;
  // The dereference needs no null check, because a current combat was found above and that is
  // impossible without a game.
  TKROVGame& game = *session.Game();
  const bool choosing = game.FNCSubPhase ==
                        static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspChooseType);
  if (!choosing) {
    // Only the master computer schedules the subphase; the others keep the decision point and
    // return.
    if (IsMasterComputer(session)) {
      game.SetPendingNCSubPhase(static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspChooseType));
    }
    return;
  }
  game.NavalCombatStepReady = true;
  SetIdleCheckOn(session);
}

void ApplyNCTy(Session& session, const TRL_NCTy& record) {
  TNavalCombatHex* combat = NCRecCurrentOrRefuse(session, "NCTy");
  if (combat == nullptr) return;
  if (record.CombatType < 1 || record.CombatType > 3) {
    NCRecRefuse(session, "NCTy", "no such combat type");
    return;
  }
  // The type has to be stored before ApplyNavalCombatTypeChoice, which receives only the session
  // and no type.
  combat->CombatType = static_cast<TNavalCombatType>(record.CombatType);
  NavalCombatSteps(session).NavalCombatTypeChosen = true;
  ApplyNavalCombatTypeChoice(session);
}

void ApplyNCDn(Session& session, const TRL_NCDn& record) {
  // The same record closes the results of a port attack. This test comes first because a port
  // attack may have no current naval combat, and the check further down would then refuse the
  // record.
  if (SurpriseInPortAttack(session)) {
    if (!NCRecValidSide(record.Side)) {
      NCRecRefuse(session, "NCDn", "no such side");
      return;
    }
    PortAttackResultsClosedBy(session, static_cast<TSides>(record.Side));
    return;
  }
  if (NCRecCurrentOrRefuse(session, "NCDn") == nullptr) return;
  if (!NCRecValidSide(record.Side)) {
    NCRecRefuse(session, "NCDn", "no such side");
    return;
  }
  NavalCombatSideAcknowledged(session, static_cast<TSides>(record.Side));
}

// Marks one side's air roles as done and starts the air combat when nobody is left to wait for.
void ApplyNCFD(Session& session, const TRL_NCFD& record) {
  if (NCRecCurrentOrRefuse(session, "NCFD") == nullptr) return;
  if (!NCRecValidSide(record.Side)) {
    NCRecRefuse(session, "NCFD", "no such side");
    return;
  }
  TNavalCombatSteps& steps = NavalCombatSteps(session);
  (record.Side == 0 ? steps.AxisAirRolesDone : steps.AlliedAirRolesDone) = true;
  SideAssignedAirRoles(session, static_cast<TSides>(record.Side));
  // In internet play each side sends its own record, so the first one only sets its flag and the
  // second starts the combat. Otherwise a single record is enough to start it.
  if (InternetPlay(session) && !(steps.AxisAirRolesDone && steps.AlliedAirRolesDone)) return;
  StartNavalAirCombat(session);
}

// One body serves the four fire result records, since they carry the same three results and a
// side. They stay separate instantiations because the port attack branch looks at R::Kind.
template <class R>
void NCRecApplyFireResults(Session& session, const R& record) {
  const TNavalCombatResult res{record.Result1, record.Result2, record.Result3, 0, 0};
  const TKROVGame* game = session.Game();
  if (game != nullptr && game->Phase() == TPhase::pPortAttack) {
    // A port attack's losses are assigned in the window its own step
    // opened: its result record only refreshes it.
    if (R::Kind == 201 && NCRecValidSide(record.Side)) {
      OpenNavalCombatResults(session, res, static_cast<TSides>(record.Side), true, {});
    }
    // Other result records are dropped here without a trace line, so that they do not reach the
    // naval combat check below.
    return;
  }
  if (NCRecCurrentOrRefuse(session, "naval fire results") == nullptr) return;
  if (!NCRecValidSide(record.Side)) {
    NCRecRefuse(session, "naval fire results", "no such side");
    return;
  }
  OpenNavalCombatResults(session, res, static_cast<TSides>(record.Side), false, {});
}

// The open results window and the unit of a target record, when the line
// is one a correct peer could send: the unit is one of the window's ships.
TUnit* NCRecResultsUnit(Session& session, std::uint16_t UNum, std::string_view Code,
                        NavalCombatResultsModel*& Model) {
  // Model is set before the first refusal and may be null or closed, so a caller may use it only
  // if a unit is returned.
  Model = NavalCombatResults(session);
  if (Model == nullptr || Model->Closed()) {
    NCRecRefuse(session, Code, "no naval combat results are being assigned");
    return nullptr;
  }
  TUnit* U = RecordedUnit(session, UNum, std::string(Code));
  if (U == nullptr) return nullptr;
  // A unit that exists is not enough: it must be among the ships the window offers, or the choice
  // would be applied to a ship outside this result.
  const std::vector<TUnit*>& targets = Model->Targets();
  if (std::find(targets.begin(), targets.end(), U) == targets.end()) {
    NCRecRefuse(session, Code, "the unit is not a target of the results");
    return nullptr;
  }
  return U;
}

// The record type brings the unit and Kind says which result it stands for, so the three target
// records share one set of checks.
template <class R, TNavalResultKind Kind>
void ApplyTargetChosen(Session& session, const R& record) {
  NavalCombatResultsModel* model = nullptr;
  TUnit* U = NCRecResultsUnit(session, record.UNum, "naval target", model);
  if (U == nullptr) return;
  // A convoy's second point is taken as a Damage while the result is
  // still a Destroy: any result the ship may take now will do.
  if (!model->Eligible(*U, TNavalResultKind::nrDestroy) &&
      !model->Eligible(*U, TNavalResultKind::nrDamage) &&
      !model->Eligible(*U, TNavalResultKind::nrAbort)) {
    NCRecRefuse(session, "naval target", "the unit cannot take this result");
    return;
  }
  // Kind is passed on unchanged even if the ship was eligible for another result only: an nrDamage
  // record for a ship that can take just nrDestroy at this moment still arrives as nrDamage.
  model->UnitChosen(Kind, *U);
}

// Passes on a die that was already rolled for one target; it is not rolled again, so each computer
// applies the same number.
void ApplyNCUR(Session& session, const TRL_NCUR& record) {
  NavalCombatResultsModel* model = nullptr;
  TUnit* U = NCRecResultsUnit(session, record.UNum, "NCUR", model);
  if (U == nullptr) return;
  if (record.Roll < 1 || record.Roll > 10) {
    NCRecRefuse(session, "NCUR", "a die outside 1 to 10");
    return;
  }
  model->RollMade(*U, record.Roll);
}

void ApplyNCAD(Session& session, const TRL_NCAD& record) {
  NavalCombatResultsModel* model = nullptr;
  TUnit* U = NCRecResultsUnit(session, record.UNum, "NCAD", model);
  if (U == nullptr) return;
  // The damage values are checked against nudDestroy as the highest, before the bytes are cast to
  // the enum.
  constexpr auto kLast = static_cast<std::uint8_t>(TNavalUnitDamage::nudDestroy);
  if (record.Attempted > kLast || record.Effected > kLast) {
    NCRecRefuse(session, "NCAD", "no such damage");
    return;
  }
  // Attempted and effected damage are handed over separately because a ship may suffer less than
  // the result called for.
  model->UpdateCumulative(*U, static_cast<TNavalUnitDamage>(record.Attempted),
                          static_cast<TNavalUnitDamage>(record.Effected), record.IncreaseTarget);
}

// A convoy's points change (the part a split leaves it).
void ApplyCnPt(Session& session, const TRL_CnPt& record) {
  // dynamic_cast turns null into null, so an unknown unit and one that is not naval both end at
  // the next test.
  auto* convoy = dynamic_cast<TNavalUnit*>(RecordedUnit(session, record.UNum, "CnPt"));
  if (convoy == nullptr) return;
  // Zero is refused because a convoy without points would stay on the map with nothing left to
  // lose.
  if (convoy->UnitType() != TUnitType::utConvoy || record.Convoy == 0) {
    NCRecRefuse(session, "CnPt", "not a convoy, or no points left");
    return;
  }
  convoy->SetConvoy(record.Convoy);
}

// Takes a unit out of the combat by its owner's choice, hence ForcedAbort false. From then on
// UnitIncluded refuses the unit because it is aborting, unless it belongs to the moving stack.
void ApplyNCUA(Session& session, const TRL_NCUA& record) {
  TUnit* U = RecordedUnit(session, record.UNum, "NCUA");
  if (U == nullptr) return;
  U->SetAborting(true);
  U->SetAbortedThisCombat(true);
  U->SetForcedAbort(false);
  // Only naval units hold a combat result; clearing it leaves the ship with no damage pending from
  // the fight it has left.
  if (auto* ship = dynamic_cast<TNavalUnit*>(U)) {
    ship->SetNavalCombatResult(TNavalUnitDamage::nudNone);
  }
}

// Asks for a game but not for a current combat, because combats are also dropped while the sea
// area is still being chosen and none is current yet.
void ApplyNCDe(Session& session, const TRL_NCDe& record) {
  if (session.Game() == nullptr) return;
  DeleteNavalCombat(session, record.NavalCombatIndex, record.Initiate);
}

}  // namespace

// Ties each record type to its effect, which is named as a template argument. A new record of the
// naval combat needs a line here as well as its handler.
void AttachRecordEffects_naval_combat(TGRLKindTable& table) {
  table.Attach<&ApplyNCSY>();
  table.Attach<&ApplyNCSR>();
  table.Attach<&ApplyNCPB>();
  table.Attach<&ApplyNCSP>();
  table.Attach<&ApplySurprisePoints>();
  table.Attach<&ApplyNCTD>();
  table.Attach<&ApplyNCTy>();
  table.Attach<&ApplyNCDn>();
  table.Attach<&ApplyNCFD>();
  // The four fire results need one instantiation each, because the handler reads the kind from the
  // record type.
  table.Attach<&NCRecApplyFireResults<TRL_NCAi>>();
  table.Attach<&NCRecApplyFireResults<TRL_NCbS>>();
  table.Attach<&NCRecApplyFireResults<TRL_NCbA>>();
  table.Attach<&NCRecApplyFireResults<TRL_NCrf>>();
  // The record type and the result kind must stay paired as they are here: nothing in the handler
  // compares them, so a swapped pair would compile and apply the wrong result.
  table.Attach<&ApplyTargetChosen<TRL_NCXS, TNavalResultKind::nrDestroy>>();
  table.Attach<&ApplyTargetChosen<TRL_NCDS, TNavalResultKind::nrDamage>>();
  table.Attach<&ApplyTargetChosen<TRL_NCAS, TNavalResultKind::nrAbort>>();
  table.Attach<&ApplyNCUR>();
  table.Attach<&ApplyNCAD>();
  table.Attach<&ApplyNavalCombatAbortDecision>();
  table.Attach<&ApplyCnPt>();
  table.Attach<&ApplyNCUA>();
  table.Attach<&ApplyNCDe>();
  table.Attach<&ApplyUSNavalCombatUnit>();
  table.Attach<&ApplyUSNavalCombatDone>();
  // Read from a record log, never built: they change nothing.
  table.Attach<&NavalRecordChangesNothing<TRL_UJTF>>();
  table.Attach<&NavalRecordChangesNothing<TRL_ULTF>>();
  table.Attach<&NavalRecordChangesNothing<TRL_TFMv>>();
  table.Attach<&NavalRecordChangesNothing<TRL_TFM2>>();
  table.Attach<&NavalRecordChangesNothing<TRL_UNDM>>();
  table.Attach<&NavalRecordChangesNothing<TRL_NEmb>>();
  table.Attach<&NavalRecordChangesNothing<TRL_NIMv>>();
  table.Attach<&NavalRecordChangesNothing<TRL_NCIn>>();
  table.Attach<&NavalRecordChangesNothing<TRL_NCNv>>();
  table.Attach<&NavalRecordChangesNothing<TRL_NCFa>>();
  table.Attach<&NavalRecordChangesNothing<TRL_NCSu>>();
  table.Attach<&NavalRecordChangesNothing<TRL_NC0S>>();
  table.Attach<&NavalRecordChangesNothing<TRL_NC1S>>();
  table.Attach<&NavalRecordChangesNothing<TRL_NC2S>>();
  table.Attach<&NavalRecordChangesNothing<TRL_NCIU>>();
  table.Attach<&NavalRecordChangesNothing<TRL_NCAT>>();
  table.Attach<&NavalRecordChangesNothing<TRL_NCAR>>();
  table.Attach<&NavalRecordChangesNothing<TRL_NCXX>>();
  table.Attach<&NavalRecordChangesNothing<TRL_NCDP>>();
  table.Attach<&NavalRecordChangesNothing<TRL_SHUX>>();
}

}  // namespace veltrana
