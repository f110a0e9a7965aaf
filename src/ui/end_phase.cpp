/*
 * Decides whether the local player may end the current part of a phase, asks the questions that
 * come before that, and switches the local major power when a flag is clicked. DoneMayBeEnabled
 * only reads game, session and view state, so EnableDoneConditionally has to run again after a
 * change that affects the answer. ADoneCountryExecute does not consult that answer: it branches on
 * digression and phase, and its paths that end something meet in EndPart. FlagClick first passes a
 * row of refusals, then changes the power and refreshes either a dialog or the selectable units
 * and the Done state.
 */
#include "ui/end_phase.h"

#include <string>
#include <vector>

#include "combat/anti_air_combat.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/air_mission_state.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/phase_control.h"
#include "game/player.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "game/phase_obj.h"
#include "recordlog/grl_state.h"
#include "setup/setup_phase.h"
#include "game/setup_tray.h"
#include "standins/ui.h"
#include "game/dialog_manager.h"
#include "ui/main_form.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_filters_allegiance.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

namespace {

using enum TPhase;
using MC = TMajorCountries;

// The land combat resolution's subphase in which the hexes change hands.
constexpr std::uint8_t kLCRspHexControl = 7;

bool InAirSub(const TKROVGame& game, std::initializer_list<TAirSubPhase> subs) {
  for (TAirSubPhase s : subs) {
    if (game.FAirSubPhase == static_cast<std::uint8_t>(s)) return true;
  }
  return false;
}

bool NavalAirSupportSub(const TKROVGame& game) {
  return game.FNCSubPhase ==
             static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspNavalAirSupportA) ||
         game.FNCSubPhase == static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspNavalAirSupportD);
}

bool NavalCombatPhase(TPhase p) {
  return p == pNavalCombatA || p == pNavalCombatD;
}

// CurrentDigression counts only while DigressionInProgress is set, so a value remaining there
// afterwards matches nothing.
bool Digressing(const TKROVGame& game, TDigression kind) {
  return game.DigressionInProgress && game.CurrentDigression == static_cast<std::uint8_t>(kind);
}

// The sub-phase is asked for Germany whichever power is local. A phase without an object gives 0,
// which callers cannot tell from a real sub-phase 0.
std::uint8_t EndPhaseSubPhaseOf(const TKROVGame& game, TPhase phase) {
  const TPhaseObj* object = game.PhaseObject(phase);
  return object == nullptr ? 0 : object->CurrentSubPhase(MC::mcGermany);
}

bool DOWIn(const TKROVGame& game, std::initializer_list<TDOWSubPhase> subs) {
  // Sub-phase numbers have a meaning only within their own phase, so the phase is tested before
  // the number is compared.
  if (game.FPhase != pDeclareWar) return false;
  const std::uint8_t sub = EndPhaseSubPhaseOf(game, pDeclareWar);
  for (TDOWSubPhase s : subs) {
    if (sub == static_cast<std::uint8_t>(s)) return true;
  }
  return false;
}

bool SetupFormVisible(const Session& session) {
  // The cast is needed because SetupFormOf takes a non-const session; the form is only read here.
  const TSetupForm* form = SetupFormOf(const_cast<Session&>(session));
  return form != nullptr && form->Visible;
}

// The map holds no selectable unit of the local major power, and nothing
// is moving.
bool NoSelectableUnitLeft(const Session& session) {
  if (!MovingStackEmpty(session)) return false;
  const TUnitStacks* stacks = session.unitStacks.get();
  // Without a stack table there is nothing to select, which counts as none left and lets the
  // player go on.
  return stacks == nullptr || !stacks->UnitStackTable ||
         !stacks->UnitStackTable->AnySelectCurrentMP(false);
}

// Every selectable unit of the stack has moved.
bool SelectableUnitsMoved(const TUnitStack& stack) {
  for (std::int32_t i = 0; i < stack.Count(); ++i) {
    const TUnit* u = stack.GetItem(i);
    // UndoData is the mark of a unit that has moved, so one selectable unit without it is enough
    // to say no. An empty stack, or one with no selectable units, gives true.
    if (u != nullptr && u->Selectable() && u->UndoData == nullptr) return false;
  }
  return true;
}

// The relocation digression: a unit waiting to relocate that has not moved
// yet belongs to the local major power. In the Vichy phase's French moves
// the French units count for the Vichy controller.
bool LocalUnitToRelocate(const Session& session, const TKROVGame& game) {
  const TMajorCountry* local = game.LocalMajorPower();
  const TUnitStacks* stacks = session.unitStacks.get();
  if (local == nullptr || stacks == nullptr) return false;
  const bool frenchForController =
      game.FPhase == pVichy && (game.VichySubPhase == TVichySubPhase::vspMoveFrenchLandAirAxis ||
                                game.VichySubPhase == TVichySubPhase::vspMoveFrenchLandAirAllied ||
                                game.VichySubPhase == TVichySubPhase::vspMoveFrenchNavalAllied);
  const TUnitStack& relocate = stacks->RelocateStack;
  for (std::int32_t i = 0; i < relocate.Count(); ++i) {
    const TUnit* u = relocate.GetItem(i);
    // A unit with UndoData has already been relocated and no longer holds up the phase.
    if (u == nullptr || u->UndoData != nullptr) continue;
    const TMajorCountry* owner = u->ControllingMajorPower();
    if (frenchForController && owner != nullptr &&
        (owner->Value == MC::mcFrance || owner->Value == MC::mcVichyFrance)) {
      // Ownership passes to the controller for this comparison only. If there is no controller,
      // owner becomes null and cannot equal local, which was checked above.
      owner = game.VichyFranceController;
    }
    if (owner == local) return true;
  }
  return false;
}

bool AbortingListHasSelectable(const Session& session, const TKROVGame& game) {
  const TUnitTable* units = session.gameUnits.get();
  if (units == nullptr) return false;
  // The lists of both sides are walked, as the test depends on Selectable and not on the side.
  // They hold ids, and an id the unit table does not resolve is skipped.
  for (const auto* list :
       {&game.AbortingUnits.AxisAbortingShips, &game.AbortingUnits.AlliedAbortingShips}) {
    for (std::uint16_t id : *list) {
      const TUnit* u = units->GetItem(id);
      if (u != nullptr && u->Selectable()) return true;
    }
  }
  return false;
}

bool LocalIsVichyController(const TKROVGame& game) {
  // The null test matters: with no local power and no controller, the two null pointers would
  // otherwise compare equal.
  return game.LocalMajorPower() != nullptr &&
         game.LocalMajorPower() == game.VichyFranceController;
}

// DoneMayBeEnabled refuses End Phase in these phases unless a digression is running, so a new
// phase that closes through its own dialog has to be added here.
bool PhaseEndsThroughItsDialog(TPhase p) {
  switch (p) {
    case pLending:
    case pInitiative:
    case pWeather:
    case pChooseAction:
    case pIgnoreNotional:
    case pEntry:
    case pUSEntry:
    case pProdPlanningPrelim:
    case pUseOil:
    case pProdPlanningFinal:
    case pSearchAndSeizure:
    case pScrapDestroyed:
    case pNavalRepair:
    case pProduction:
    case pIntelligence:
    case pConquest:
    case pVictory:
      return true;
    default:
      return false;
  }
}

// The Done with the tidying of the set-up flag: DoneCommand records it.
void EndPart(Session& session) {
  DoneCommand(session);
}

// These are the parts of the game in which End Phase goes through the checks of EndSetup: the
// set-up itself, partisans, the Vichy set-up, and minors set up during the declaration of war.
bool SetupPhase(const TKROVGame& game) {
  return game.FPhase == pSetup || game.FPhase == pPartisan ||
         (game.FPhase == pVichy && game.VichySubPhase == TVichySubPhase::vspSetup) ||
         DOWIn(game, {TDOWSubPhase::DspSetupAttackedMinor, TDOWSubPhase::DspSetupAlignedMinor});
}

std::string CountryName(const Session& session, MC mc) {
  const TMajorCountry* m = session.countries ? session.countries->Major(mc) : nullptr;
  return m == nullptr ? std::string() : m->Name();
}

// "  Remember that ..." of the partisans still to set up after this power.
std::string PartisanReminder(const Session& session, MC setter) {
  if (!OptionOn(session, TOptionalRule::Partisans)) return {};
  const TScenarioType sc = session.setup.scenario;
  using enum TScenarioType;
  auto one = [&](MC who) {
    return "  Remember that " + CountryName(session, who) + " still has partisans to set up.";
  };
  // This case comes first because two powers follow Germany in this scenario. The lines below name
  // a single power: after Germany in scDarkness it is the USSR, and after Japan it is China.
  if (setter == MC::mcGermany && sc == scDeclineAndFall) {
    return "  Remember that both " + CountryName(session, MC::mcFrance) + " and " +
           CountryName(session, MC::mcUSSR) + " still have partisans to set up.";
  }
  if (setter == MC::mcGermany && (sc == scBruteForce || sc == scDarkness)) return one(MC::mcUSSR);
  if (setter == MC::mcJapan && (sc == scDarkness || sc == scDeclineAndFall)) return one(MC::mcChina);
  return {};
}

void EndSetup(Session& session, TKROVGame& game) {
  // Units left in the tray stop the command outright, before any question is asked. A missing form
  // counts as an empty tray.
  if (TSetupForm* form = SetupFormOf(session); form != nullptr && !form->Groups.empty()) {
    session.Messages().Show(platform::MessageKind::Error, end_phase_ids::kTrayNotEmpty,
                            "There are still units in the setup tray. You must place all units "
                            "on the map before ending the phase.");
    return;
  }
  bool continueAnyway = false;
  // An unfinished set-up ends the command unless CheckSetupDone also sets continueAnyway.
  if (!CheckSetupDone(session, continueAnyway) && !continueAnyway) return;
  // Only the main set-up asks whether the named country is done; the partisan, Vichy and minor
  // set-ups end at once after the checks above.
  if (game.FPhase != pSetup) {
    EndPart(session);
    return;
  }
  const TMajorCountry* setter = CurrSetupCountry(session, game);
  if (setter == nullptr) return;
  if (!session.Messages().AskYesNo(end_phase_ids::kDoneSettingUp,
                                   DoneSettingUpQuestion(session, *setter))) {
    return;
  }
  // The units stop being selectable only after the player has said yes, so a no leaves the set-up
  // as it was.
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    session.unitStacks->UnitStackTable->NoneSelectable();
  }
  EndPart(session);
}

// Communist China has units that may still move and none that have moved.
bool CommunistChinaMayStillMove(const Session& session) {
  const TUnitStacks* stacks = session.unitStacks.get();
  if (stacks == nullptr || !stacks->UnitStackTable) return false;
  bool mayMove = false;
  bool moved = false;
  // The scan gathers both facts before deciding, since one moved unit anywhere outweighs any
  // number that may still move: the player has then clearly not forgotten them.
  stacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
    if (!ufilter::IsCommunistChinese(u)) return;
    if (u.UndoData != nullptr) moved = true;
    if (u.Selectable()) mayMove = true;
  });
  return mayMove && !moved;
}

}  // namespace

std::string DoneSettingUpQuestion(const Session& session, const TMajorCountry& Setter) {
  const std::string name =
      Setter.Value == MC::mcChina
          ? (session.setup.SettingUpCommunistChina ? "Communist China" : "Nationalist China")
          : Setter.Name();
  return "Done setting up " + name + "?" + PartisanReminder(session, Setter.Value);
}

bool MovingStackEmpty(const Session& session) {
  const TUnitStacks* stacks = session.unitStacks.get();
  const TMovingStack* moving = stacks == nullptr ? nullptr : stacks->MovingStack.get();
  return moving == nullptr || moving->Count() == 0;
}

std::string WaitingNote(const Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr || session.control.ReviewingGame) return {};
  const TPhase phase = game->FPhase;
  const bool returning = phase == TPhase::pReturnToBaseA || phase == TPhase::pReturnToBaseD ||
                         Digressing(*game, TDigression::digReturnToBase);
  const TUnitStacks* stacks = session.unitStacks.get();
  // The note explains a disabled End Phase, so it is made only while the button is off and this
  // computer decides. With one unit left it reads "1 unit is", with three "3 units are".
  if (returning && game->LocalDeciding && !session.view.doneEnabled && stacks != nullptr &&
      stacks->UnitStackTable) {
    const std::int32_t left = stacks->UnitStackTable->TotalSelectable();
    if (left > 0) {
      return "End Phase waits: " + std::to_string(left) +
             (left == 1 ? " unit is" : " units are") +
             " still at sea. Bring each back to a port or base it can reach (click it, then "
             "the base); Next (the strip's arrow) finds them.";
    }
  }
  if (!session.view.passedPhaseNote.empty() &&
      session.view.passedPhaseNoteImpulse == game->Date().Position() * 100 + game->Impulse()) {
    return session.view.passedPhaseNote;
  }
  return {};
}

// The order of the rules matters: a digression such as relocation has to be answered before the
// phase it interrupts. A rule moved up or down can therefore change the answer in states that
// match more than one.
bool DoneMayBeEnabled(const Session& session) {
  const TKROVGame* gameP = session.Game();
  if (gameP == nullptr || session.control.ReviewingGame) return false;
  const TKROVGame& game = *gameP;
  const TPhase phase = game.FPhase;
  const bool deciding = game.LocalDeciding;
  const bool air = IsAirMissionPhase(phase);
  const bool navalCombat = NavalCombatPhase(phase);
  // 1
  if (Digressing(game, TDigression::digRelocate)) {
    return deciding && !LocalUnitToRelocate(session, game);
  }
  const TUnitStacks* stacks = session.unitStacks.get();
  // 2
  if (phase == pVichy && (game.VichySubPhase == TVichySubPhase::vspMoveFrenchNavalAxis ||
                          game.VichySubPhase == TVichySubPhase::vspMoveFrenchNavalAllied)) {
    // The Vichy controller is asked here instead of LocalDeciding, and a missing stack collection
    // means no.
    return LocalIsVichyController(game) && stacks != nullptr &&
           SelectableUnitsMoved(stacks->RebaseStack);
  }
  // 3
  if (phase == pVichy && game.VichySubPhase == TVichySubPhase::vspSetup) {
    const TMajorCountry* local = game.LocalMajorPower();
    const TMajorCountry* controller = game.VichyFranceController;
    // Players are compared, not powers, so someone who plays several powers may end this set-up
    // with any of them as the local one.
    return local != nullptr && controller != nullptr && local->Player == controller->Player &&
           !SetupFormVisible(session);
  }
  // 4
  if (phase == pVichy && game.VichySubPhase == TVichySubPhase::vspMoveFrenchAtSea) {
    return LocalIsVichyController(game) && stacks != nullptr &&
           SelectableUnitsMoved(stacks->ReturnToBaseStack);
  }
  // 5
  const bool nasRunning = navalCombat && NavalAirSupportSub(game);
  if ((air && InAirSub(game, {TAirSubPhase::AspReturnA, TAirSubPhase::AspReturnD})) ||
      nasRunning || Digressing(game, TDigression::digReturnToBase) ||
      Digressing(game, TDigression::digOverrun) || phase == pReturnToBaseA ||
      phase == pReturnToBaseD) {
    // Running naval air support may be ended with units still selectable; the other cases in this
    // rule wait until none is left and the moving stack is empty.
    return deciding && (NoSelectableUnitLeft(session) || nasRunning);
  }
  // 6
  if (air && InAirSub(game, {TAirSubPhase::AspDone})) return true;
  // 7
  if (Digressing(game, TDigression::digNavalCombatAbort)) {
    return deciding && MovingStackEmpty(session) && !AbortingListHasSelectable(session, game);
  }
  // 8
  if (!game.DigressionInProgress && PhaseEndsThroughItsDialog(phase)) return false;
  // 9
  if (phase == pDeclareWar && session.view.declarationDialogVisible) return false;
  // 10
  if (Digressing(game, TDigression::digNavalInterception) && !NavalAirSupportSub(game)) {
    return false;
  }
  // Air support was already answered by rule 5, so what remains of naval combat is refused here.
  if (navalCombat) return false;
  // Sub-phases 0 to 6 are refused; from 7 on, the later rules decide.
  if (phase == pLandCombatResolution && EndPhaseSubPhaseOf(game, phase) < kLCRspHexControl) return false;
  if (SetupFormVisible(session)) return false;
  // 11
  if (air && phase != pAirTransport &&
      InAirSub(game, {TAirSubPhase::AspSurprise, TAirSubPhase::AspAirAir, TAirSubPhase::AspAttack})) {
    return false;
  }
  if (phase == pAirTransport &&
      InAirSub(game, {TAirSubPhase::AspSurprise, TAirSubPhase::AspAirAir})) {
    return false;
  }
  // 12: also while the fire goes from hex to hex once the anti-aircraft
  // units are chosen (a surprise winner deciding there ends nothing).
  if (air && InAirSub(game, {TAirSubPhase::AspAntiAirD, TAirSubPhase::AspAntiAirA}) &&
      (session.view.antiAirDialogOpen || (session.antiAirCombat != nullptr && !AntiAirSelecting(session)))) {
    return false;
  }
  // 13
  return deciding;
}

void EnableDoneConditionally(Session& session) {
  EnableDone(session, DoneMayBeEnabled(session));
}

void ADoneCountryExecute(Session& session) {
  if (GameBusy(session)) return;
  TKROVGame& game = *session.Game();
  // Digressions come first, so one that interrupts a set-up ends without the tray and set-up
  // checks further down.
  if (game.DigressionInProgress) {
    switch (static_cast<TDigression>(game.CurrentDigression)) {
      case TDigression::digFixOverstacking:
        // Fixing overstacking is never ended by this command: no Done is made, and the idle check
        // is switched off only when this computer is not the one deciding.
        if (!game.LocalDeciding) SetIdleCheckOff(session);
        return;
      case TDigression::digCollapseVichy:
        return;
      default:
        EndPart(session);
        return;
    }
  }
  const TMajorCountry* local = game.LocalMajorPower();
  if (game.FPhase == pLandMovement && InMajorSet(session.setup.legalMajorCountries, MC::mcChina) &&
      local != nullptr && local->Value == MC::mcUSSR && session.setup.SettingUpCommunistChina) {
    // The question comes up only when Communist Chinese units may move and none has; otherwise the
    // test stops early and the phase ends without asking.
    if (CommunistChinaMayStillMove(session) &&
        !session.Messages().AskYesNo(end_phase_ids::kCommunistChineseToo,
                                     "Done moving Communist Chinese units too?")) {
      return;
    }
    EndPart(session);
    return;
  }
  if (SetupPhase(game)) {
    EndSetup(session, game);
    return;
  }
  if (game.FPhase != pNone) EndPart(session);
}

TFlagButtons FixFlags(const Session& session) {
  TFlagButtons flags;
  const TKROVGame* game = session.Game();
  if (game == nullptr || session.control.FreeingGame || !session.countries) return flags;
  const TMajorCountrySet localGroup = game->LocalDeciderMPGroup();
  // An empty local group means that none of the powers now deciding belongs to this computer.
  flags.Waiting = session.GRL().GameMode == 2 && localGroup == 0;
  const TMajorCountry* local = game->LocalMajorPower();
  const bool vichyInGame = InMajorSet(session.setup.legalMajorCountries, MC::mcVichyFrance);
  for (int i = 0; i < 9; ++i) {
    // The loop index serves as both button position and major power value, and FlagClick relies on
    // the same match, so the two have to change together.
    const auto mc = static_cast<MC>(i);
    TFlagButton& b = flags.Buttons[static_cast<std::size_t>(i)];
    // A power outside this game keeps the default button, which is not visible.
    if (!InMajorSet(session.setup.legalMajorCountries, mc)) continue;
    const TMajorCountry* power = session.countries->Major(mc);
    if (power == nullptr) continue;
    b.Visible = true;
    bool mine = false;
    TFlagForm form;
    // Among the deciders, a flag is mine when its player is local. Among the others it is mine
    // when it shares the player of the current local power, so with no local power none of those
    // is mine.
    if (InMajorSet(game->DeciderMPGroup(), mc)) {
      mine = power->Player != nullptr && power->Player->Local();
      form = mine ? TFlagForm::ffEnabledFlag : TFlagForm::ffNotMineFlag;
    } else {
      mine = local != nullptr && power->Player == local->Player;
      form = mine ? TFlagForm::ffDisabledFlag : TFlagForm::ffDisNotMineFlag;
    }
    // With Vichy France in the game as a power of its own, the France button shows the Free French
    // flag.
    const bool freeFrance = mc == MC::mcFrance && vichyInGame;
    b.Picture = {freeFrance ? TFlagOwner::foFreeFrance : TFlagOwner::foMajorPower, mc, form};
    if (!mine) {
      b.X = 6;
      b.Y = 4;
    }
  }
  return flags;
}

void FlagClick(Session& session, int Index) {
  if (GameBusy(session) || !session.countries || Index < 0 || Index >= 9) return;
  TKROVGame& game = *session.Game();
  const auto mc = static_cast<MC>(Index);
  TMajorCountry* power = session.countries->Major(mc);
  const TMajorCountry* local = game.LocalMajorPower();
  // A click on the current power or on one that is not deciding is ignored without a message; the
  // refusals below are for clicks that deserve a reason.
  if (power == nullptr || power == local || !InMajorSet(game.DeciderMPGroup(), mc)) return;
  auto refuse = [&session](const char* id, const char* text) {
    session.Messages().Show(platform::MessageKind::Information, id, text);
  };
  const TPhase phase = game.FPhase;
  // The side is tested before the phase, so a click on the other side gets this answer even in
  // phases where no change is possible.
  if (local != nullptr && power->Side() != local->Side()) {
    refuse(end_phase_ids::kOtherSide, "You may not change to a major power on the other side.");
    return;
  }
  if (phase == pPartisan || phase == pReinforcement || phase == pProduction || phase == pUseOil ||
      DOWIn(game, {TDOWSubPhase::DspReserves, TDOWSubPhase::DspSetupAttackedMinor,
                   TDOWSubPhase::DspSetupAlignedMinor})) {
    refuse(end_phase_ids::kNotNow, "You may not change the current major power at this time.");
    return;
  }
  if (phase == pLending || phase == pProdPlanningPrelim || phase == pProdPlanningFinal ||
      DOWIn(game, {TDOWSubPhase::DspDOWMajor, TDOWSubPhase::DspDOWMinor,
                   TDOWSubPhase::DspAlignMinor})) {
    refuse(end_phase_ids::kUseSkip,
           "To change the current major power at this time use the Skip Major Power button.");
    return;
  }
  // The units in the moving stack have to be dealt with before the power changes under them.
  if (!MovingStackEmpty(session)) {
    refuse(end_phase_ids::kMovingStack,
           "You may not change major powers while there are units in the moving stack.");
    return;
  }
  // All refusals lie above this line, so a refused click leaves the local power unchanged.
  ChangeLocalMajorPower(session, power);
  // In the pact sub-phase and in pChooseAction the player works in a dialog, so it is opened for
  // the new power and the refresh of the map's units below is skipped.
  if (DOWIn(game, {TDOWSubPhase::DspNeutralityPacts})) {
    OpenGameDialog(session, 18);
    session.Shell().ShowPhase(true);
    return;
  }
  if (phase == pChooseAction) {
    OpenPhaseDialog(session, pChooseAction);
    return;
  }
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    // Selectability is worked out before the Done state, because DoneMayBeEnabled may look for
    // units that can still be selected.
    session.unitStacks->UnitStackTable->ComputeSelectableSide(power->Side());
  }
  EnableDoneConditionally(session);
  session.Shell().ShowPhase(true);
}

}  // namespace veltrana
