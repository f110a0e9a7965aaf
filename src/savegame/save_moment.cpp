/*
 * Decides whether the game can be saved at this moment. SaveMomentOf copies the relevant state of
 * the session, its open forms and the game into a TSaveMoment, and CanSaveAt judges that copy
 * without touching the session. CanSave joins the two, and the automatic saves ask it unless told
 * to override.
 */
#include "savegame/save_moment.h"

#include "game/krov_game.h"
#include "game/session.h"
#include "game/phase_obj.h"
#include "setup/setup_phase.h"

namespace veltrana {

TSaveMoment SaveMomentOf(const Session& session) {
  TSaveMoment m;
  const TKROVGame* game = session.Game();
  m.GameStateSettled = session.control.GameStateSettled;
  m.GameLoaded = game != nullptr;
  m.ClosingGame = session.control.FreeingGame;
  m.RestoringGame = session.control.RestoringGame;
  m.StackMoving = session.control.StackMoving;
  m.PickHQFormExists = session.view.pickHQForm != nullptr;
  m.NavalCombatResultsFormExists = session.view.navalCombatResults != nullptr;
  m.OnlineGame = session.GRL().OnlineGame;
  m.SpendSurpriseFormVisible = session.view.spendSurpriseForm != nullptr;
  m.LendLeaseAirFormExists = session.view.lendLeaseAirFormOpen;
  m.ScrapFormExists = session.view.scrapFormOpen;
  // Everything below reads the game. Without one, GameLoaded is false and Phase stays pNone, and
  // CanSaveAt refuses at its first test.
  if (game == nullptr) return m;
  m.DigressionInProgress = game->DigressionInProgress;
  m.Phase = game->FPhase;
  m.AirSubPhase = static_cast<TAirSubPhase>(game->FAirSubPhase);
  m.NavalCombatSubPhase = static_cast<TNavalCombatSubPhase>(game->FNCSubPhase);
  if (m.Phase == TPhase::pLandCombatResolution) {
    const TPhaseObj* phase = game->PhaseObject(TPhase::pLandCombatResolution);
    const TMajorCountry* local = game->FLocalMajorPower;
    if (phase != nullptr) {
      // The subphase is kept per major power. With no local power Germany's is read, as
      // AutoSaveFileName does; with no phase object the field keeps its zero default.
      m.LandCombatSubPhase = static_cast<TLandCombatResSubPhase>(
          phase->CurrentSubPhase(local != nullptr ? local->Value : TMajorCountries::mcGermany));
    }
  }
  if (m.Phase == TPhase::pSetup) m.SettingUpPartisans = IsSetupPartisansSubPhase(session);
  return m;
}

// Each test can only refuse, so their order does not change the answer.
bool CanSaveAt(const TSaveMoment& m) {
  // 1. A game settled in hand.
  if (!m.GameStateSettled || !m.GameLoaded || m.ClosingGame || m.RestoringGame) return false;
  // 2. Nothing half done.
  if (m.StackMoving || m.PickHQFormExists || m.DigressionInProgress) return false;
  // 3. The phases a saved game cannot stand in.
  switch (m.Phase) {
    case TPhase::pInitiative:
    case TPhase::pEndOfAction:
    case TPhase::pEntry:
    case TPhase::pFinalReorganization:
    case TPhase::pConquest:
    case TPhase::pMinorSupport:
    case TPhase::pMutualPeace:
    case TPhase::pVichy:
    case TPhase::pLiberation:
    case TPhase::pSurrender:
    case TPhase::pVictory:
    case TPhase::pQuit:
    case TPhase::pNone:
      return false;
    // A phase not listed above goes on to the tests below and may be saved in if they pass, so a
    // new phase that cannot be saved must be added to the list.
    default:
      break;
  }
  // 4. Land combat retreats and advances; naval combat results.
  if (m.Phase == TPhase::pLandCombatResolution &&
      (m.LandCombatSubPhase == TLandCombatResSubPhase::LCRspRetreats ||
       m.LandCombatSubPhase == TLandCombatResSubPhase::LCRspAdvanceAfterCombat)) {
    return false;
  }
  // Refuses in whatever phase the form is open, unlike the set-up forms in step 7, which count
  // during pSetup alone.
  if (m.NavalCombatResultsFormExists) return false;
  // 5. Surprise being spent online.
  if (m.OnlineGame && m.SpendSurpriseFormVisible) return false;
  // 6. Air-to-air combat and the attacks of an air mission; naval air-to-air.
  if (IsAirMissionPhase(m.Phase) &&
      (m.AirSubPhase == TAirSubPhase::AspAirAir || m.AirSubPhase == TAirSubPhase::AspAttack)) {
    return false;
  }
  if ((m.Phase == TPhase::pNavalCombatA || m.Phase == TPhase::pNavalCombatD) &&
      m.NavalCombatSubPhase == TNavalCombatSubPhase::NCspAirAir) {
    return false;
  }
  // 7. The scrap dialog, the partisans and the lend-lease air units of the
  // set-up.
  if (m.Phase == TPhase::pSetup &&
      (m.ScrapFormExists || m.SettingUpPartisans || m.LendLeaseAirFormExists)) {
    return false;
  }
  // For example, an open scrap form refuses in pSetup, but in pProduction the same flag is ignored
  // and this line is reached if nothing else refuses.
  return true;
}

}  // namespace veltrana
