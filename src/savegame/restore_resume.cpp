#include "savegame/restore_resume.h"

#include "game/land_combat.h"
#include "combat/land_combat_dialog.h"
#include "game/land_combat_phase.h"
#include "economy/production_phase.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "mapview/map_windows.h"
#include "mapview/screen_layouts.h"
#include "phases/partisan_phase.h"
#include "game/phase_obj.h"
#include "phases/reinforcement_phase.h"
#include "game/weather_phase.h"
#include "platform/files.h"
#include "recordlog/grl_state.h"
#include "savegame/saved_game_versions.h"
#include "game/dialog_manager.h"
#include "game/file_name_checks.h"
#include "game/questions.h"
#include "ui/save_commands.h"
#include "units/stack_grid.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

namespace {

constexpr std::uint8_t kInternetPlayMode = 2;

bool Between(TPhase P, TPhase First, TPhase Last) {
  return static_cast<int>(P) >= static_cast<int>(First) &&
         static_cast<int>(P) <= static_cast<int>(Last);
}

void ComputeSelectableUnits(Session& session) {
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    session.unitStacks->UnitStackTable->ComputeSelectable(false, true, TSides::sdNone);
  }
}

// Initialize of the phase's object with Initialized cleared before and set
// after.
void InitializeAfresh(TPhaseObj& object) {
  object.Initialized = false;
  object.Initialize();
  object.Initialized = true;
}

// The game was saved inside the phase: what the phase had open or waited
// for comes back.
void ResumePhase(Session& session, TKROVGame& game, TPhaseObj* object) {
  using enum TPhase;
  const TPhase P = game.FPhase;
  switch (P) {
    case pLending:
      OpenPhaseDialog(session, P);
      return;
    case pReinforcement:
      if (auto* reinforce = dynamic_cast<TPhaseReinforce*>(object)) reinforce->ResumeRestored();
      return;
    case pWeather:
      OpenWeatherReport(session);
      return;
    case pDeclareWar:
      if (DOWSubPhaseNow(session) == TDOWSubPhase::DspAlignMinor && IsMasterComputer(session)) {
        game.SetPendingDOWSubPhase(static_cast<std::uint8_t>(TDOWSubPhase::DspAlignMinor));
      }
      return;
    case pNavalCombatD:
      if (object != nullptr) object->Initialize();
      return;
    case pLandCombatDeclaration:
    case pReturnToBaseA:
    case pReturnToBaseD:
      // The powers still to decide take the decision again; a phase that
      // keeps none there goes on with the deciders saved.
      if (game.NeedToDecideMajorPowers != 0) {
        SetDeciderGroup(session, game.NeedToDecideMajorPowers, nullptr);
      }
      ComputeSelectableUnits(session);
      EnableDoneConditionally(session);
      return;
    case pLandCombatResolution: {
      if (!session.landCombats || session.landCombats->Count() == 0 || object == nullptr) return;
      const auto sub = static_cast<TLandCombatResSubPhase>(object->CurrentSubPhase(TMajorCountries::mcGermany));
      if (sub != TLandCombatResSubPhase::LCRspHexControl && sub != TLandCombatResSubPhase::LCRspRetreats &&
          sub != TLandCombatResSubPhase::LCRspAdvanceAfterCombat) {
        if (auto* resolution = dynamic_cast<TPhaseLandCombatResolution*>(object)) resolution->ResumeRestored(session);
        OpenGameDialog(session, LandCombatDialogModel::kDialogNumber);
      }
      return;
    }
    case pPartisan:
      if (auto* partisans = dynamic_cast<TPhasePartisans*>(object)) {
        partisans->PartisanPhaseTerminated = false;
      }
      return;
    case pScrapDestroyed:
      if (object != nullptr) object->Initialize();
      return;
    case pProduction:
      // Older releases saved some production values wrongly in this phase.
      if (SavedBefore(session, TSavedBefore::SavedBefore_1_2_0_Build6)) {
        session.Messages().Show(
            platform::MessageKind::Warning, "savegame.older_build_points",
            "WARNING:  This saved game was created using a version of the program earlier than "
            "01.02.00.06.  Because it was saved during the Production  phase, it may have "
            "incorrect build point values.");
      }
      if (SavedBefore(session, TSavedBefore::SavedBefore_1_4_5_Build3)) {
        session.Messages().Show(
            platform::MessageKind::Warning, "savegame.older_saved_oil",
            "WARNING:  This saved game was created using a version of the program earlier than "
            "01.04.05.03.  Because it was saved during the Production  phase, it may have "
            "incorrect saved oil point values.");
      }
      // The entry work was done before the save (its pools settled, its
      // saved build points spent): the phase goes on from its deciders.
      if (auto* production = dynamic_cast<TPhaseProduction*>(object)) {
        production->InitializingProd = true;
        production->InitializedProd = true;
      }
      return;
    case pConquest:
      // Saved inside the phase, its step was made: the master's search runs
      // within the phase's start, and the others take its lines from the
      // master. Made again, the step would conquer anew and draw
      // the entry actions twice. The rebase stack is not kept in a saved
      // game, so the phase ends at its next step.
      if (object == nullptr) return;
      object->Initialized = true;
      EnableDone(session, true);
      return;
    case pLiberation:
    case pSurrender:
      if (object == nullptr) return;
      if (object->Initialized) {
        EnableDone(session, true);
      } else {
        object->Initialize();
        object->Initialized = true;
      }
      return;
    case pVichy:
      if (object != nullptr && game.VichySubPhase < TVichySubPhase::vspMoveNonFrenchLandAir) {
        InitializeAfresh(*object);
      }
      return;
    default:
      if (IsAirMissionPhase(P) &&
          static_cast<TAirSubPhase>(game.FAirSubPhase) == TAirSubPhase::AspDone) {
        EnableDone(session, true);
      }
      return;
  }
}

// The game was saved while the phase was being entered: it starts.
void StartPhase(Session& session, TKROVGame& game, TPhaseObj* object) {
  using enum TPhase;
  const TPhase P = game.FPhase;
  if (!Between(P, pLending, pGameEnd) || P == pFactoryDestruction) return;
  // As at a change of phase, Done waits for the phase's start to offer it:
  // offered by the restore before it, a player's Done would end the step
  // the phase had not yet set up (the declarations' subphase before the
  // one it asks for).
  EnableDone(session, false);
  switch (P) {
    // The weather's start rolls the die (on the master) or, where the
    // roll of the impulse before holds, opens its report: opening the
    // report alone would leave the impulse with no roll.
    case pConquest:
      if (object != nullptr) object->Initialized = false;
      if (object != nullptr) object->Initialize();
      return;
    case pVichy:
    case pLiberation:
    case pSurrender:
      if (object != nullptr) InitializeAfresh(*object);
      return;
    case pProduction:
      if (auto* production = dynamic_cast<TPhaseProduction*>(object)) {
        production->InitializingProd = false;
        production->InitializedProd = false;
        production->Initialize();
      }
      return;
    case pVictory:
      OpenPhaseDialog(session, P);
      EnableDone(session, true);
      return;
    default:
      if (object != nullptr) object->Initialize();
      return;
  }
}

}  // namespace

std::string RestoredScreenLayoutFile(Session& session, const std::string& LayoutName) {
  const std::string folder = MapViewsFolder(session);
  const std::string file = folder + "/" + LayoutName + ".SLY";
  // Checked quietly, where the program writes its layouts: the informative
  // message below says what a missing layout means, and a new user has none
  // yet.
  if (FileNameOpensQuietly(session.Files(), file)) {
    UseScreenLayoutFile(session, file);
    LoadDefaultScreenLayout(session);
    return file;
  }
  ShowInformativeMessage(session, "savegame.layout_not_found",
                         "Since the SLY file stored within the saved game file was not found, the "
                         "program will use New Game.SLY, and if that file is not found, the "
                         "program will create it.");
  LoadDefaultScreenLayout(session);
  // The default layout may have come from "First.SLY": the message promised
  // "New Game.SLY", which the display reads next, so it is made when missing.
  const std::string newGame = folder + "/New Game.SLY";
  if (!session.Files().Exists(platform::NativePath(newGame))) {
    BuildNewGameScreenLayout(session);
    if (TMapWindows* windows = session.view.mapWindows.get();
        windows != nullptr && windows->CurrentScreenLayout) {
      SaveToSLY(session, *windows->CurrentScreenLayout, newGame);
    }
  }
  return newGame;
}

void ShowRestoredGame(Session& session, const std::string& LayoutFile) {
  LoadFromSLY(session, LayoutFile);
  const TKROVGame* game = session.Game();
  if (game != nullptr && game->FPhase != TPhase::pSetup) session.Shell().HideSetupCommands();
}

void ResumeRestoredControl(Session& session) {
  const bool internet = session.GRL().GameMode == kInternetPlayMode;
  platform::Timers& timers = session.Timers();
  timers.SetEnabled(platform::TimerId::GameDataControlTimer, internet);
  timers.SetEnabled(platform::TimerId::GameDataTimer, internet);
  session.Shell().EnableToolBar(true);
  if (internet) ResumeGameControl(session, true);
}

void ResumeRestoredPhase(Session& session, bool PhaseChanging) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  // The game could be saved where it was saved: the save commands are as
  // the moment allows, before the phase resumed opens what holds them back
  // (a phase started again enables them itself once it is entered).
  EnableSave(session, true);
  TPhaseObj* object = game->PhaseObject(game->FPhase);
  // Online each computer wrote its automatic save at its own point of the
  // save record: the master before a phase's start, the others when the
  // record came, after their own. The deciding groups the files hold may
  // differ, and with them the player each computer named to decide. Nobody
  // is named until the deciders are next named, alike on every computer:
  // by the phase's start or a record (SetDeciders), or by the phase
  // resumed; a resumed phase that names none goes on with the first
  // power's player of the group in force, which every computer holds alike.
  const bool online = OnlinePlay(session.GRL()) && game->FPhase != TPhase::pSetup;
  if (online) game->SetDeciderP(nullptr);
  if (PhaseChanging) {
    StartPhase(session, *game, object);
    return;
  }
  ResumePhase(session, *game, object);
  if (online && session.Game() == game && game->DeciderP() == nullptr) {
    game->SetDeciderP(FirstMajorCountrysPlayer(session, game->DeciderMPGroup()));
  }
}

}  // namespace veltrana
