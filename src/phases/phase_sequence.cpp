/*
 * Works out which phase follows another. The switch holds the places where the order branches,
 * loops or stops, and the other phases take the next TPhase value. The branches depend on the
 * optional rules, the scenario, the last turn and whether the phasing powers have passed. The
 * answer is only returned: making it pending is left to the caller.
 */
#include "phases/phase_sequence.h"

#include "game/krov_game.h"
#include "game/options.h"
#include "game/phase_control.h"
#include "game/session.h"

namespace veltrana {

namespace {
bool SequenceRuleOn(const Session& session, TOptionalRule rule) {
  // The rule's enum value is the index, so optionalRules must keep the order of TOptionalRule.
  return session.setup.optionalRules[static_cast<std::size_t>(rule)];
}

// The game is over: until the victory rules decide it, when the last turn
// of the game has been played.
bool GameOver(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->LastTurn();
}
}  // namespace

TPhase SuccessorPhase(Session& session, TPhase Phase) {
  using enum TPhase;
  switch (Phase) {
    case pChooseAction:
      // When all have passed, pPortAttack and the phases after it are left out and the action ends
      // at once.
      return AllPhasingMPsPassed(session) ? pEndOfAction : pPortAttack;
    case pStrategicBombardment:
      return SequenceRuleOn(session, TOptionalRule::CarpetBombing) ? pCarpetBombing : pGroundStrike;
    case pIgnoreNotional:
      return SequenceRuleOn(session, TOptionalRule::EmergencyHQSupply) ? pEmergencyHQSupply
                                                                       : pShoreBombardmentD;
    case pTRSSupply:
      return pEndOfAction;
    case pEndOfAction:
      return pNone;
    case pScrapDestroyed:
      return session.setup.scenario == TScenarioType::scGuadalcanal ? pNavalRepair : pProduction;
    case pSurrender: {
      const TKROVGame* game = session.Game();
      // Without a game this is false and the optional rule alone decides. On the last turn factory
      // destruction is left out even with the rule on.
      const bool lastTurn = game != nullptr && game->LastTurn();
      return lastTurn || !SequenceRuleOn(session, TOptionalRule::FactoryConstruction)
                 ? pVictory
                 : pFactoryDestruction;
    }
    case pVictory:
      // The chain closes into a loop here: unless the last turn has been played, play goes back to
      // pReinforcement.
      return GameOver(session) ? pGameEnd : pReinforcement;
    case pGameEnd:
    case pQuit:
    case pNone:
      return pNone;
    default:
      // The rest of the chain goes on in playing order.
      return static_cast<TPhase>(static_cast<int>(Phase) + 1);
  }
}

bool PhaseObjectEndsMajorPower(TPhase p) {
  using enum TPhase;
  switch (p) {
    case pLending:
    case pInitiative:
    case pWeather:
    case pDeclareWar:
    case pChooseAction:
    case pPortAttack:
    case pNavalAir:
    case pNavalMovement:
    case pStrategicBombardment:
    case pCarpetBombing:
    case pGroundStrike:
    case pRailMovement:
    case pLandMovement:
    case pAirTransport:
    case pUnloadLandUnits:
    case pInvasion:
    case pParadrop:
    case pLandCombatDeclaration:
    case pIgnoreNotional:
    case pEmergencyHQSupply:
    case pShoreBombardmentD:
    case pShoreBombardmentA:
    case pHQSupportD:
    case pHQSupportA:
    case pGroundSupport:
    case pAirRebase:
    case pAirReorganization:
    case pHQReorganization:
    case pTRSSupply:
    case pPartisan:
    case pEntry:
    case pProdPlanningPrelim:
    case pStayAtSeaA:
    case pStayAtSeaD:
    case pReturnToBaseA:
    case pReturnToBaseD:
    case pUseOil:
    case pBreakDown:
    case pProdPlanningFinal:
    case pSearchAndSeizure:
    case pScrapDestroyed:
    case pNavalRepair:
    case pReform:
    case pFactoryDestruction:
    case pProduction:
      return true;
    // Phases not listed, such as pVictory, pConquest and pSurrender, answer false, and so does a
    // new phase until it is added.
    default:
      return false;
  }
}

}  // namespace veltrana
