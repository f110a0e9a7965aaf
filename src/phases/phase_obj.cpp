/*
 * Ends a phase in two steps and makes the object of each phase. Terminate first leaves the phase
 * and then names the successor, and the second step runs only when the first finds the game still
 * in this phase. CreatePhaseObject turns a phase id into a new object that the caller owns. The id
 * ties the two together: the object keeps it in FName, LeavePhase compares it with the game's
 * phase, and SuccessorPhase starts from it.
 */
#include "game/phase_obj.h"

#include "airmissions/air_mission_phase.h"

#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "phases/action_choice.h"
#include "economy/break_down_phases.h"
#include "economy/lending_phase.h"
#include "economy/production_phase.h"
#include "phases/surrender_conquest_phases.h"
#include "game/declare_war_phase.h"
#include "phases/end_of_action.h"
#include "phases/end_of_turn_phases.h"
#include "phases/entry_phase.h"
#include "phases/factory_destruction_phase.h"
#include "phases/initiative_phase.h"
#include "phases/impulse_phase_objects.h"
#include "phases/partisan_phase.h"
#include "phases/phase_sequence.h"
#include "game/political_end_phases.h"
#include "game/weather_phase.h"
#include "phases/reinforcement_phase.h"
#include "game/us_entry_phase.h"
#include "game/vichy_phase.h"
#include "phases/victory_phase.h"

namespace veltrana {

void TPhaseObj::TerminateMajorPower(TMajorCountries MajPow) {
  // The phase object holds no session of its own, so the current one is looked up at the call.
  TerminateMajorPowerDefault(CurrentSession(), *this, MajPow);
}

void TPhaseObj::Terminate(bool /*DidNothing*/) {
  Session& session = CurrentSession();
  // A second Terminate after the game has moved on gets false from LeavePhase, so it cannot make a
  // successor pending a second time.
  if (LeavePhase(session)) SetSuccessorPending(session);
}

bool TPhaseObj::LeavePhase(Session& session) const {
  TKROVGame* game = session.Game();
  // An object whose phase is already over must not stop the deciding or switch off Done in the
  // phase that came after it.
  if (game == nullptr || game->Phase() != FName) return false;
  game->LocalDeciding = false;
  EnableDone(session, false);
  return true;
}

void TPhaseObj::SetSuccessorPending(Session& session) const {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  if (!IsMasterComputer(session)) {
    // The master computer's record 12 brings the next phase.
    SetIdleCheckOn(session);
    return;
  }
  const TPhase next = SuccessorPhase(session, FName);
  // SuccessorPhase answers pNone for pEndOfAction, for example; the pending phase is then left as
  // it is, not overwritten with pNone.
  if (next != TPhase::pNone) game->SetPendingPhase(next);
}

std::unique_ptr<TPhaseObj> CreatePhaseObject(TPhase phase) {
  switch (phase) {
    case TPhase::pSetup:
    case TPhase::pQuit:
    case TPhase::pNone:
      // The caller has to test the result before using it.
      return nullptr;
    case TPhase::pEndOfAction:
      return std::make_unique<TPhaseEndOfAction>();
    case TPhase::pLending:
      return std::make_unique<TPhaseLending>();
    case TPhase::pInitiative:
      return std::make_unique<TPhaseInitiative>();
    case TPhase::pWeather:
      return std::make_unique<TPhaseWeather>();
    case TPhase::pDeclareWar:
      return std::make_unique<TPhaseDOW>();
    case TPhase::pChooseAction:
      return std::make_unique<TPhaseChooseAction>();
    case TPhase::pReinforcement:
      return std::make_unique<TPhaseReinforce>();
    case TPhase::pUSEntry:
      return std::make_unique<TPhaseUSEntry>();
    case TPhase::pPartisan:
      return std::make_unique<TPhasePartisans>();
    case TPhase::pEntry:
      return std::make_unique<TPhaseEntry>();
    case TPhase::pVictory:
      return std::make_unique<TPhaseVictory>();
    case TPhase::pConquest:
      return std::make_unique<TPhaseConquest>();
    case TPhase::pSurrender:
      return std::make_unique<TPhaseSurrender>();
    case TPhase::pFactoryDestruction:
      return std::make_unique<TPhaseFactoryDestruction>();
    case TPhase::pBreakDown:
      return std::make_unique<TPhaseBreakDown>();
    case TPhase::pReform:
      return std::make_unique<TPhaseReform>();
    case TPhase::pProduction:
      return std::make_unique<TPhaseProduction>();
    case TPhase::pVichy:
      return std::make_unique<TPhaseVichy>();
    case TPhase::pProdPlanningPrelim:
    case TPhase::pProdPlanningFinal:
      // One class serves both planning phases. The id passed in becomes FName, and without it
      // LeavePhase and SuccessorPhase could not tell the preliminary phase from the final one.
      return std::make_unique<TPhaseProdPlanning>(phase);
    case TPhase::pStayAtSeaA:
    case TPhase::pStayAtSeaD:
      return std::make_unique<TPhaseStayAtSea>(phase);
    case TPhase::pUseOil:
      return std::make_unique<TPhaseUseOil>();
    case TPhase::pFinalReorganization:
      return std::make_unique<TPhaseFinalReorganization>();
    case TPhase::pSearchAndSeizure:
      return std::make_unique<TPhaseSearchAndSeizure>();
    case TPhase::pScrapDestroyed:
      return std::make_unique<TPhaseScrapDestroyedUnits>();
    case TPhase::pNavalRepair:
      return std::make_unique<TPhaseNavalRepair>();
    case TPhase::pIntelligence:
    case TPhase::pUkraine:
      return std::make_unique<TPhaseNoWork>(phase);
    case TPhase::pMinorSupport:
      return std::make_unique<TPhaseMinorSupport>();
    case TPhase::pMutualPeace:
      return std::make_unique<TPhasePeace>();
    case TPhase::pLiberation:
      return std::make_unique<TPhaseLiberation>();
    case TPhase::pGameEnd:
      return std::make_unique<TPhaseGameEnd>();
    default:
      // Every phase without a case above comes here. A new TPhase value therefore goes to the
      // impulse factory unless IsAirMissionPhase accepts it or it gets its own case.
      if (IsAirMissionPhase(phase)) return CreateAirMissionPhaseObject(phase);
      return CreateImpulsePhaseObject(phase);
  }
}

}  // namespace veltrana
