/*
 * Runs the sub-phases that settle France's fate: whether a Vichy government is formed, where the
 * units go, which are destroyed, who controls them, and at last the conquest of France. Process
 * starts VichyStep for the current sub-phase. A finished step calls NextVichySubPhase, where the
 * master sets the next sub-phase pending and the other computers turn on their idle check.
 * ChangeSubPhase then enters the new sub-phase. StepBusy, kept with the answers and done flags in
 * the session's control state, stops Process from restarting a step that still waits for an answer
 * or a digression.
 */
#include "game/vichy_phase.h"

#include <string>

#include "countries/conquest_play.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/vichy_france.h"
#include "countries/vichy_installation.h"
#include "countries/vichy_unit_steps.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "game/supply_recompute.h"
#include "game/digressions.h"
#include "game/setup_tray.h"
#include "game/message_pump.h"
#include "game/questions.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/named_places.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
using enum TVichySubPhase;

TVichyPhaseState& Waits(Session& session) { return session.control.vichy; }

// In other scenarios Process ends the phase before it looks at any sub-phase.
bool VichyScenario(const Session& session) {
  return session.setup.scenario == TScenarioType::scFascistTide ||
         session.setup.scenario == TScenarioType::scGlobalWar;
}

// Paris holds a land unit in supply whose controlling major power is M.
bool HoldsParis(Session& session, const TMajorCountry& M) {
  // A missing map, place table or stack, or an illegal hex, counts as Paris not held, so the power
  // is not asked.
  const TMap* map = session.map.get();
  if (map == nullptr || map->NamedPlaces == nullptr) return false;
  const TSmallPoint paris = map->NamedPlaces->Of("Paris");
  if (!TMap::LegalHex(paris.x, paris.y)) return false;
  const TMapStack* stack = TMap::MapStack(paris.x, paris.y);
  if (stack == nullptr) return false;
  for (std::int32_t i = 0; i < stack->Count(); ++i) {
    const TUnit* U = stack->GetItem(i);
    // One such unit is enough. The test compares the controlling power itself, so a unit
    // controlled by an ally of M does not count for M.
    if (U->IsLandUnit() && U->ControllingMajorPower() == &M && !U->OutOfSupply()) return true;
  }
  return false;
}

// Flag stays a reference so that the wait can see it change; a parameter by value would keep the
// state it had at the call.
void Wait(Session& session, const bool& Flag, std::string_view Name) {
  WaitUntilSet(session, Flag, Name);
}

}  // namespace

// Asks Germany, Italy and Japan in that order and returns the first that says yes. The result is
// null when all decline, when none may be asked, or when the United States is at war with Germany.
// A power that is skipped takes no place in FormationAnswers: if Germany does not hold Paris but
// Italy does, Italy's answer is entry 0. The computers must therefore judge the skips alike, or
// they would read each other's answers wrongly.
TMajorCountry* AskVichyFormation(Session& session) {
  CountryState& cs = *session.countries;
  TKROVGame& game = *session.Game();
  const TMajorCountry* us = cs.Major(MC::mcUnitedStates);
  const TMajorCountry* germany = cs.Major(MC::mcGermany);
  if (us != nullptr && germany != nullptr && us->GetRelations(germany->ID) == TRelations::crWar) {
    return nullptr;
  }
  TVichyPhaseState& v = Waits(session);
  std::size_t asked = 0;
  for (MC mc : {MC::mcGermany, MC::mcItaly, MC::mcJapan}) {
    TMajorCountry* M = cs.Major(mc);
    if (M == nullptr || !InMajorSet(session.setup.legalMajorCountries, mc) || M->Player == nullptr ||
        !HoldsParis(session, *M)) {
      continue;
    }
    game.ForceDeciderMP = true;
    SetDeciderMajorPower(session, M);
    // The question appears on the asked player's computer, and only while its entry is still
    // absent, so an answer already in the list is not asked for again.
    if (M->Local() && v.FormationAnswers.size() <= asked) {
      const bool yes = AskNoYes(session, "vichy.establish",
                                "Establish a Vichy government in France (" + M->Name() + ")?");
      SetIdleCheckOn(session);
      RecordWaitForVichy(session, yes);
    }
    // The wait has to come before the read below, since entry number asked exists only once the
    // list is longer than asked.
    WaitForVichyAnswers(session, v.FormationAnswers, asked, "the Vichy formation answer");
    if (v.FormationAnswers[asked++]) return M;
  }
  return nullptr;
}

void NextVichySubPhase(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != TPhase::pVichy) return;
  if (!IsMasterComputer(session)) {
    SetIdleCheckOn(session);
    return;
  }
  // This is the last sub-phase, so there is no successor to set and the phase itself ends.
  if (game->VichySubPhase == vspConquerFrance) {
    if (TPhaseObj* object = game->PhaseObject(TPhase::pVichy)) object->Terminate(false);
    return;
  }
  // The successor is simply the next enumerator, so the order of TVichySubPhase is the order of
  // play, except where a step sets its own target. Inserting or moving an enumerator changes the
  // sequence.
  game->SetPendingVichySubPhase(static_cast<std::uint8_t>(game->VichySubPhase) + 1);
}

// Takes up the phase after a digression. The sub-phase in progress decides which flag reports the
// return: land and air moves, naval moves and units at sea each have their own. vspControl leaves
// early without moving on, because France still has to be asked for its new home; that question is
// left out while a game is being restored.
void ReturnToVichyPhase(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  TGameControl& c = session.control;
  TVichyPhaseState& v = Waits(session);
  const TVichySubPhase sub = game->VichySubPhase;
  switch (sub) {
    case vspMoveNonFrenchLandAir:
    case vspMoveFrenchLandAirAxis:
    case vspMoveFrenchLandAirAllied:
      c.DigressionReturned = true;
      break;
    case vspMoveNonFrenchNaval:
    case vspMoveFrenchNavalAxis:
    case vspMoveFrenchNavalAllied:
      c.HexControlDigressionReturned = true;
      break;
    case vspMoveFrenchAtSea:
      v.AtSeaReturned = true;
      break;
    case vspControl:
      if (!c.RestoringGame) AskFranceNewHome(session);
      return;
    case vspMoveFrenchVichyOffMap:
    case vspUnitControl:
      MarkVichySubPhaseDone(session, sub);
      break;
    default:
      break;
  }
  // The range test leans on the order of the enumerators: a sub-phase placed between these two
  // would move on here as well.
  const bool movesOn = (sub >= vspMoveNonFrenchLandAir && sub <= vspMoveFrenchNavalAllied) ||
                       sub == vspMoveFrenchVichyOffMap || sub == vspUnitControl ||
                       sub == vspConquerFrance;
  if (movesOn) NextVichySubPhase(session);
}

bool IsVichySetup(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->Phase() == TPhase::pVichy && game->VichySubPhase == vspSetup;
}

void TPhaseVichy::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  TVichyPhaseState& v = Waits(session);
  ProcessedTerminateOnce = false;
  v.ProductionDone = false;
  v.FreeFranceDone = false;
  v.UnitControlDone = false;
  game.VichySetupDone = false;
  v.StepBusy = false;
  // Both lists must be emptied, because AskVichyFormation takes an entry that is present as an
  // answer already given.
  v.FormationAnswers.clear();
  v.DestroyAnswers.clear();
  v.DestroyEnded = false;
  Initialized = true;
  if (VichyFranceEverCreated(session)) return;
  game.BypassSide(TSides::sdNone);
  game.VichySubPhase = vspBegin;
  // The master alone moves the game from vspBegin to vspControl; until that change arrives,
  // Process only keeps the idle check on.
  if (IsMasterComputer(session)) {
    game.SetPendingVichySubPhase(static_cast<std::uint8_t>(vspControl));
  } else {
    SetIdleCheckOn(session);
  }
}

void TPhaseVichy::Process() {
  if (!Initialized || ProcessedTerminateOnce) return;
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  if (!VichyScenario(session)) {
    Terminate(false);
    return;
  }
  // A step still waiting holds StepBusy, so a further call leaves it alone.
  if (Waits(session).StepBusy) return;
  if (game.VichySubPhase != vspBegin) {
    game.PhaseChanging = false;
    // Setup is left out because ChangeSubPhase runs its step on entry. Here the master merely
    // moves on once VichySetupDone is set.
    if (game.VichySubPhase != vspSetup) {
      VichyStep();
    } else if (game.VichySetupDone && IsMasterComputer(session)) {
      NextVichySubPhase(session);
    }
    return;
  }
  SetIdleCheckOn(session);
}

// The flag is set before LeavePhase, so a repeated or nested call does nothing. The successor is
// set pending only when LeavePhase agrees.
void TPhaseVichy::Terminate(bool /*DidNothing*/) {
  if (ProcessedTerminateOnce) return;
  ProcessedTerminateOnce = true;
  Session& session = CurrentSession();
  if (LeavePhase(session)) SetSuccessorPending(session);
}

// All powers share the game's one sub-phase, so the power asked about makes no difference.
std::uint8_t TPhaseVichy::CurrentSubPhase(TMajorCountries /*MajPow*/) const {
  const TKROVGame* game = CurrentSession().Game();
  return game != nullptr ? static_cast<std::uint8_t>(game->VichySubPhase) : 0;
}

void TPhaseVichy::ChangeSubPhase(std::uint8_t SubPhase, TMajorCountries /*MajPow*/) {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  // Numbers beyond the last sub-phase are ignored, before the cast could make a meaningless
  // enumerator of them.
  if (SubPhase > static_cast<std::uint8_t>(vspConquerFrance)) return;
  const auto next = static_cast<TVichySubPhase>(SubPhase);
  // Leaving setup drops the group indices and the tray; entering setup again from setup keeps
  // them.
  if (game.VichySubPhase == vspSetup && next != vspSetup) {
    if (session.gameUnits) session.gameUnits->ClearSetupGroupIndices();
    FreeSetupTray(session);
  }
  game.VichySubPhase = next;
  session.Shell().ShowPhase(true);
  // Each entry starts the destruction afresh, with no answers left from an earlier one.
  if (next == vspDestroyFrench) {
    game.VichyCountry = MC::mcVichyFrance;
    Waits(session).DestroyAnswers.clear();
    Waits(session).DestroyEnded = false;
  }
  // Setup judges by the tray's count whether anything is to be placed, so leftovers would be
  // counted there too.
  if (next == vspProduction && session.unitStacks && session.unitStacks->SetupTrayStack) {
    session.unitStacks->SetupTrayStack->Clear();
  }
  if (next == vspSetup) VichyStep();
  // VichyStep returns with StepBusy set when it shows the tray. Unless it is cleared here, Process
  // would stop before its test of VichySetupDone.
  Waits(session).StepBusy = false;
}

void TPhaseVichy::Digest(TStateDigest& digest) const {
  digest.AddBool(ProcessedTerminateOnce);
}

// Carries out the current sub-phase. StepBusy is set first; steps that complete at once clear it
// before moving on, while those that depend on an answer or a digression leave it set until
// ChangeSubPhase clears it.
void TPhaseVichy::VichyStep() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  TVichyPhaseState& v = Waits(session);
  v.StepBusy = true;
  // Without a controller of Vichy France the later sub-phases have nobody to act for them, so the
  // phase ends.
  if (game.VichySubPhase != vspControl && game.VichyFranceController == nullptr) {
    Terminate(true);
    return;
  }
  switch (game.VichySubPhase) {
    case vspControl: {
      if (VichyFranceEverCreated(session) || game.VichyFranceController != nullptr) {
        NextVichySubPhase(session);
        return;
      }
      TMajorCountry* installer = AskVichyFormation(session);
      if (installer == nullptr) {
        Terminate(true);
        return;
      }
      // Only the installer's computer carries out the installation; all computers then wait for
      // VichyCreated before going on.
      if (game.LocalMajorPower() == installer) InstallVichyFrance(session, *installer);
      Wait(session, game.VichyCreated, "VichyCreated");
      // France's answer (467) moves the phase on; the step stays busy until
      // then. With units to rebase, France is asked when their digression
      // ends.
      if (!v.OverrunAfterInstall) AskFranceNewHome(session);
      return;
    }
    case vspMoveNonFrenchLandAir:
    case vspMoveNonFrenchNaval:
    case vspMoveFrenchAtSea:
    case vspMoveFrenchLandAirAxis:
    case vspMoveFrenchNavalAxis:
    case vspMoveFrenchLandAirAllied:
    case vspMoveFrenchNavalAllied:
      // The digression's return moves the phase on; the step stays busy
      // until then.
      if (!MoveVichyUnits(session)) NextVichySubPhase(session);
      return;
    case vspDestroyFrench:
      // Reaching mcUSSR ends the walk through the powers, and the master jumps to a named
      // sub-phase instead of taking the next enumerator.
      if (game.VichyCountry == MC::mcUSSR) {
        if (IsMasterComputer(session)) {
          game.SetPendingVichySubPhase(static_cast<std::uint8_t>(vspMoveFrenchLandAirAllied));
        } else {
          SetIdleCheckOn(session);
        }
        return;
      }
      // ChangeSubPhase put mcVichyFrance here, so the first pass works on the enumerator that
      // follows it.
      game.VichyCountry = static_cast<MC>(static_cast<int>(game.VichyCountry) + 1);
      DestroyFrenchUnits(session);
      v.StepBusy = false;
      NextVichySubPhase(session);
      return;
    case vspProduction:
      if (!v.ProductionDone) VichyProductionStep(session);
      v.StepBusy = false;
      NextVichySubPhase(session);
      return;
    case vspSetup: {
      const TMajorCountry* local = game.LocalMajorPower();
      // Only the controller's computer places the units. With units in the tray it shows them and
      // returns; with an empty tray there is nothing to wait for, and the record is made at once.
      if (local == game.VichyFranceController && !game.VichySetupDone) {
        const TUnitStacks* stacks = session.unitStacks.get();
        if (stacks != nullptr && stacks->SetupTrayStack && stacks->SetupTrayStack->Count() > 0) {
          game.ForceDeciderMP = true;
          SetDeciderMajorPower(session, game.VichyFranceController);
          ShowSetupTray(session);
          if (session.map && session.map->NamedPlaces) {
            const TSmallPoint vichy = session.map->NamedPlaces->Of("Vichy");
            if (TMap::LegalHex(vichy.x, vichy.y)) session.Views().CenterOnHex(vichy.x, vichy.y);
          }
          return;
        }
        RecordWaitForVichy(session, true);
      }
      v.StepBusy = false;
      return;
    }
    case vspMoveFrenchVichyOffMap:
      // The controller's computer moves the units and records it, while every computer waits for
      // the flag. Once set, the flag makes a repeated step skip the move.
      if (!v.FreeFranceDone) {
        if (game.LocalMajorPower() == game.VichyFranceController) {
          MoveFrenchUnitsToFreeFrance(session);
          RecordWaitForVichy(session, true);
        }
        Wait(session, v.FreeFranceDone, "the move to the Free France force pool");
      }
      v.StepBusy = false;
      NextVichySubPhase(session);
      return;
    case vspUnitControl:
      if (!v.UnitControlDone) {
        if (game.LocalMajorPower() == game.VichyFranceController) {
          VichyUnitControl(session);
          RecordWaitForVichy(session, true);
        }
        Wait(session, v.UnitControlDone, "the change of unit control");
        // Control of units has just changed, so all supply is marked as changed before it is
        // worked out again.
        SetAllSupplyChanged(session);
        DetermineSupply(session);
      }
      v.StepBusy = false;
      NextVichySubPhase(session);
      return;
    case vspConquerFrance:
      // The conquest comes before the supply, so that supply is worked out for the new ownership.
      ConquerFrance(session);
      DetermineSupply(session);
      v.StepBusy = false;
      NextVichySubPhase(session);
      return;
    default:
      NextVichySubPhase(session);
      return;
  }
}

}  // namespace veltrana
