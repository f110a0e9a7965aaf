#include "game/dialog_manager.h"

#include <map>
#include <string>

#include "airmissions/air_attack_form.h"
#include "combat/air_to_air_dialog.h"
#include "combat/land_combat_dialog.h"
#include "combat/naval_combat_form.h"
#include "combat/naval_type_choice.h"
#include "combat/us_naval_combat_form.h"
#include "combat/surprise_step.h"
#include "countries/captured_form.h"
#include "countries/declare_war_forms.h"
#include "countries/entry_pool_form.h"
#include "airmissions/carrier_landing.h"
#include "airmissions/plane_roles.h"
#include "countries/major_country.h"
#include "countries/neutrality_pact_form.h"
#include "countries/new_owner_form.h"
#include "countries/partisans_form.h"
#include "countries/us_entry_action_form.h"
#include "countries/vichy_form.h"
#include "countries/victory_form.h"
#include "economy/break_down_form.h"
#include "economy/destroy_factory_form.h"
#include "game/lend_lease_air_form.h"
#include "economy/lending_form.h"
#include "economy/pools_form.h"
#include "economy/planning_form.h"
#include "economy/production_form.h"
#include "economy/reform_form.h"
#include "economy/reserves_form.h"
#include "economy/save_build_form.h"
#include "economy/save_oil_form.h"
#include "economy/sb_losses_form.h"
#include "economy/scrap_form.h"
#include "economy/search_and_seizure.h"
#include "economy/use_oil_form.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "phases/action_form.h"
#include "phases/air_reserves_form.h"
#include "net/forum_form.h"
#include "standins/online.h"
#include "standins/rule_not_built.h"
#include "movement/supply_sources_form.h"
#include "panels/cvp_classes_form.h"
#include "panels/distance_form.h"
#include "panels/relations_form.h"
#include "panels/unit_filter_files.h"
#include "panels/unit_filter_form.h"
#include "game/questions.h"
#include "ui/reorganize_form.h"
#include "game/small_choice_forms.h"
#include "units/unit_game_moment.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

namespace dialog_manager_ids {
constexpr std::string_view kRestartNeeded = "dialogs.restart_needed";
constexpr std::string_view kNoCapturedFacilities = "dialogs.no_captured_facilities";
}  // namespace dialog_manager_ids

// A dialog that ends a decision sets the hold counter back to 0 and clears
// the control step's waiting flags: the step may go on at once.
void ClearHoldFlags(Session& session) {
  if (TKROVGame* game = session.Game()) game->ModelessFormActive = 0;
  session.control.IdleCheckPending = false;
  session.control.ControlStepBusy = false;
}

TGameDialog EndsDecision(bool closesOnAbort) {
  TGameDialog d;
  d.OnClosing = [](Session& session, int) { ClearHoldFlags(session); };
  d.ClosesOnAbort = closesOnAbort;
  d.ReturnsAtOnce = true;
  return d;
}

// The declaration dialogs: made as they open; closing one, for whatever
// reason, ends the power's part of the subphase.
TGameDialog DeclarationDone(bool Majors) {
  TGameDialog d;
  d.BeforeShowing = [Majors](Session& session) -> std::optional<int> {
    if (Majors) {
      session.view.dowMajorsForm = std::make_shared<TDOWMajorsForm>(session);
    } else {
      session.view.dowMinorsForm = std::make_shared<TDOWMinorsForm>(session);
    }
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) {
    session.view.dowMajorsForm.reset();
    session.view.dowMinorsForm.reset();
    if (session.Game() != nullptr) MajorPowerDone(session);
  };
  d.ClosesOnAbort = true;
  return d;
}

TGameDialog ResultNotTaken() {
  TGameDialog d;
  d.ResultIgnored = true;
  return d;
}

// A dialog no work of this program builds: it says so and shows nothing.
TGameDialog NotBuilt(int number) {
  TGameDialog d;
  d.BeforeShowing = [number](Session& session) -> std::optional<int> {
    PassByRuleNotBuilt(session, "GameDialog", {std::to_string(number)});
    return 0;
  };
  return d;
}

// The online forum, shown modally: made as it opens, and gone (logged out)
// when it closes; whatever game it agreed is then handed over.
TGameDialog OnlineForum() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    auto form = std::make_shared<net::TNetPlayForumForm>(session);
    form->FormShow();
    session.view.forumForm = std::move(form);
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) {
    session.view.forumForm.reset();
    ForumHandOver(session);
  };
  d.ResultIgnored = true;
  d.ClosesOnAbort = true;
  return d;
}

TGameDialog InteractiveTutorial() {
  TGameDialog d = NotBuilt(0);
  const auto notBuilt = d.BeforeShowing;
  d.BeforeShowing = [notBuilt](Session& session) -> std::optional<int> {
    if (session.control.GameStartCount >= 3) {
      ShowInformativeMessage(
          session, dialog_manager_ids::kRestartNeeded,
          "You need to exit KROV and restart the program to restore or start a new game.");
      return 0;
    }
    return notBuilt(session);
  };
  return d;
}

TGameDialog AirReserves() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    PrepareAirReservesForm(session);
    session.view.airReservesForm->FormShow();
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) {
    FreeAirReservesForm(session);
    TKROVGame* game = session.Game();
    if (game == nullptr || session.control.ClosingGame) return;
    if (game->Phase() == TPhase::pReinforcement && game->LocalDeciding) {
      game->ModelessFormActive = 0;
      session.control.IdleCheckPending = false;
      if (game->FLocalMajorPower != nullptr) {
        game->SetPendingReinforceSubPhase(static_cast<std::uint8_t>(TReinforceSubPhase::RspPlaceUnits),
                                          game->FLocalMajorPower->Value);
      }
    }
  };
  d.ReturnsAtOnce = true;
  return d;
}

TGameDialog ActionChoice() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    if (!PrepareActionForm(session)) return 0;
    return std::nullopt;
  };
  return d;
}

TGameDialog DeclarationAlignment() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    TKROVGame* game = session.Game();
    const TMajorCountry* power = game != nullptr ? game->FLocalMajorPower : nullptr;
    if (power == nullptr) return 0;
    if (game->AlignUsed[static_cast<std::size_t>(power->Value)]) return 0;
    auto form = std::make_shared<TDOWAlignForm>(session);
    if (form->AlignList.Names.empty()) {
      // Nothing to align: not shown, and the power is done.
      form->FormDestroy();
      return form->ModResult;
    }
    session.view.dowAlignForm = form;
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) {
    if (auto form = session.view.dowAlignForm) {
      session.view.dowAlignForm.reset();
      form->FormDestroy();
    }
  };
  d.ClosesOnAbort = true;
  return d;
}

TGameDialog AddMinorUnits() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    session.view.addMinorUnitsForm = std::make_shared<TAddMinorUnitsForm>(session);
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) { session.view.addMinorUnitsForm.reset(); };
  d.ClosesOnAbort = true;
  return d;
}

TGameDialog AntiAirPlot() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    if (session.view.antiAirDialogOpen) return 0;
    return std::nullopt;
  };
  return d;
}

// The air attack results: made for the first air attack hex before it
// shows; its acknowledgement takes the model's closing steps.
TGameDialog AirAttackResults() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    auto form = std::make_shared<TAirAttackForm>(session);
    form->FormShow();
    session.view.airAttackForm = std::move(form);
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) {
    std::shared_ptr<TAirAttackForm> form = std::move(session.view.airAttackForm);
    if (form == nullptr) return;
    form->FormClose();
    form->Close();
  };
  d.ResultIgnored = true;
  d.ClosesOnAbort = true;
  return d;
}

// The lending dialog: made and listed as it opens, shown only where the
// local power has something to do; its close (also unshown) ends the
// power's part in the lending phase.
TGameDialog Lending() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    if (session.view.lendingForm != nullptr) return 0;
    auto form = std::make_shared<TLendingForm>(session);
    session.view.lendingForm = form;
    form->ListCurrentTrades();
    if (!form->WorthShowing()) {
      FreeLendingForm(session);
      return 0;
    }
    form->FormShow();
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) { FreeLendingForm(session); };
  d.ClosesOnAbort = true;
  return d;
}

// The reorganise dialog of the game's reorganising unit; its closing
// organises what was paid for.
TGameDialog ReorganizeUnits() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    TKROVGame* game = session.Game();
    if (game == nullptr) return 0;
    // A restore names the unit by its number before the unit is set.
    if (game->CurrReorgUnit == nullptr && session.view.reorganizationUnit >= 0 && session.gameUnits &&
        session.view.reorganizationUnit < session.gameUnits->Count()) {
      game->CurrReorgUnit = session.gameUnits->GetItem(session.view.reorganizationUnit);
    }
    if (game->CurrReorgUnit == nullptr) return session.view.reorganizationUnit >= 0 ? std::nullopt : std::optional<int>(0);
    EnableDone(session, false);
    // A restored game's window comes back with the old values it kept.
    const std::shared_ptr<TReorganizeForm>& restored = session.view.reorganizeForm;
    if (restored == nullptr || restored->Closed() ||
        &restored->ReorganizingUnit() != game->CurrReorgUnit) {
      session.view.reorganizeForm = std::make_shared<TReorganizeForm>(session, *game->CurrReorgUnit);
    }
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) {
    std::shared_ptr<TReorganizeForm> form = std::move(session.view.reorganizeForm);
    if (form == nullptr) return;
    form->Finish();
    form->Close();
  };
  d.ClosesOnAbort = true;
  return d;
}

TGameDialog CapturedFacilities() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    auto form = std::make_shared<TCapturedForm>(session);
    if (form->SelectedLocationCount() != 0) {
      session.view.capturedForm = std::move(form);
      return std::nullopt;
    }
    ShowInformativeMessage(session, dialog_manager_ids::kNoCapturedFacilities,
                           "There are no captured facilities.");
    return 0;
  };
  d.OnClosing = [](Session& session, int) { session.view.capturedForm.reset(); };
  d.ClosesOnAbort = true;
  return d;
}

// Made by its caller in choose-a-hex mode, else here in save mode. With no
// hex to offer it goes unshown, answering 2; it is freed on closing either
// way, reporting the power done with its build points.
TGameDialog SaveBuildPoints() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    std::shared_ptr<TSaveBuildForm>& form = session.view.saveBuildForm;
    if (!form || form->Closed()) form = std::make_shared<TSaveBuildForm>(session);
    if (!form->NothingToOffer()) {
      form->FormShow();
      return std::nullopt;
    }
    form->Destroy();
    form.reset();
    return mrCancel;
  };
  d.OnClosing = [](Session& session, int) {
    if (session.view.saveBuildForm) session.view.saveBuildForm->Destroy();
    session.view.saveBuildForm.reset();
  };
  d.ClosesOnAbort = true;
  return d;
}

// Made by the production phase before it opens (OpenProductionDialog);
// "Done Production" has reported the power done, so the dialog goes.
TGameDialog Production() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    if (session.view.productionForm && !session.view.productionForm->Closed()) return std::nullopt;
    session.Trace().Line("[GameDialog]: 37 without a production dialog");
    return -1;
  };
  d.OnClosing = [](Session& session, int) { session.view.productionForm.reset(); };
  return d;
}

// "Expend Oil Points": made afresh as it opens, with what the opener tells
// the player; its close (also by an abort) writes the ledger, expends and
// ends the power's part of the phase.
TGameDialog UseOil() {
  TGameDialog d = EndsDecision(true);
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    FreeUseOilForm(session);
    std::shared_ptr<TUseOilForm>* slot = UseOilFormSlot(session);
    if (slot == nullptr) return 0;
    auto form = std::make_shared<TUseOilForm>(session);
    *slot = form;
    form->InitializeTables();
    const TKROVGame* game = session.Game();
    const std::string name =
        game != nullptr && game->LocalMajorPower() != nullptr ? game->LocalMajorPower()->Name() : "";
    std::string text;
    if (form->NoDisorganizedUnits) {
      text = use_oil_form_texts::kNoDisorganized;
    } else if (form->NoUseableOil) {
      form->CoopOil = true;
      form->CoopMPIncluded = true;
      form->InitializeTables();
      text = form->NoUseableOil ? use_oil_form_texts::kNoOilAtAll : use_oil_form_texts::kCoopOnly;
    }
    if (!text.empty()) {
      text.replace(text.find("%s"), 2, name);
      ShowSimpleMessage(session, use_oil_form_ids::kOpening, text);
    }
    form->FormShow();
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) {
    FreeUseOilForm(session);
    if (session.Game() == nullptr) return;
    ClearHoldFlags(session);
    SetIdleCheckOn(session);
  };
  return d;
}

// Made as it opens (its default owner's 84s at once); it goes when closed.
TGameDialog NewOwners() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    session.view.newOwnerForm = std::make_shared<TNewOwnerForm>(session);
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) { session.view.newOwnerForm.reset(); };
  d.ClosesOnAbort = true;
  return d;
}

// The Vichy groups' rolls: filled from the game as the dialog opens.
TGameDialog VichyControl() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    session.view.vichyForm = std::make_shared<TVichyForm>(session);
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) { session.view.vichyForm.reset(); };
  d.ClosesOnAbort = true;
  return d;
}

TGameDialog VictoryTotals() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    PrepareVictoryForm(session);
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) { session.view.victoryForm.reset(); };
  d.ClosesOnAbort = true;
  return d;
}

// The strategic bombing losses: built from the current values as it opens.
TGameDialog SBLosses() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    PrepareSBLossesForm(session);
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) { session.view.sbLossesForm.reset(); };
  d.ClosesOnAbort = true;
  d.ResultIgnored = true;
  return d;
}

// The pact dialog: made (or taken as a restore left it) and shown; when it
// closes it goes, which ends the deciding power's part where it decides.
TGameDialog NeutralityPacts() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    if (TKROVGame* game = session.Game()) game->PactDialogFinished = false;
    EnsureNeutralityPactForm(session)->FormShow();
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) {
    if (auto form = session.view.pactForm) {
      form->Close();
      form->FormDestroy();
    }
    session.view.pactForm.reset();
  };
  d.ClosesOnAbort = true;
  return d;
}

// The partisans dialog of the main window: the survey runs as it opens.
TGameDialog Partisans() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    session.view.partisansForm = std::make_shared<TPartisansForm>(session);
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) { session.view.partisansForm.reset(); };
  d.ClosesOnAbort = true;
  d.ResultIgnored = true;
  return d;
}

// The surprise spending: its purchases go out as record 191 once it closed.
TGameDialog SpendSurprise() {
  TGameDialog d = EndsDecision(true);
  d.OnClosing = [](Session& session, int) {
    ClearHoldFlags(session);
    SendSurpriseSpending(session);
  };
  return d;
}

// The naval combat's question: its answer goes out as its record once it
// closed.
TGameDialog NavalCombatChoice() {
  TGameDialog d = EndsDecision(false);
  d.OnClosing = [](Session& session, int) {
    ClearHoldFlags(session);
    NavalCombatChoiceClosed(session);
  };
  d.ResultIgnored = true;
  return d;
}

// The naval combat selection: an initiation becomes record 8, else the
// local power is done.
TGameDialog NavalCombatSelection() {
  TGameDialog d = EndsDecision(true);
  d.OnClosing = [](Session& session, int) {
    ClearHoldFlags(session);
    NavalCombatSelectionClosed(session);
  };
  return d;
}

// The US naval units: records 181 and 182 once it closed.
TGameDialog USNavalCombat() {
  TGameDialog d = EndsDecision(true);
  d.OnClosing = [](Session& session, int) {
    ClearHoldFlags(session);
    USNavalCombatClosed(session);
  };
  return d;
}

// The pools dialog: made with the wishes its opener left, freed as it
// closes.
TGameDialog Pools() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    auto form = std::make_shared<TPoolForm>(session);
    session.view.poolForm = form;
    if (session.view.poolRequest) form->ApplyRequest(*session.view.poolRequest);
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) {
    if (session.view.poolForm) session.view.poolForm->FormDestroy();
    session.view.poolForm.reset();
  };
  d.ClosesOnAbort = true;
  return d;
}

// The reserves dialog: the call-out is made by its OK.
TGameDialog Reserves() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    session.view.reservesForm = std::make_shared<TReservesForm>(session);
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) {
    if (session.view.reservesForm) session.view.reservesForm->FormDestroy();
    session.view.reservesForm.reset();
  };
  d.ClosesOnAbort = true;
  return d;
}

// The scrap dialog: made as it opens; when nothing may be scrapped it is
// not shown, but its closing steps run all the same, as they do whenever
// it goes.
// The search-and-seizure list: closing it, by either button, is the local
// power's Done.
TGameDialog SearchAndSeizure() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    auto form = std::make_shared<TSearchAndSeizureForm>(session);
    session.view.searchAndSeizureForm = form;
    form->FormShow();
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) {
    session.view.searchAndSeizureForm.reset();
    const TKROVGame* game = session.Game();
    if (game != nullptr && game->Phase() == TPhase::pSearchAndSeizure && !session.control.ClosingGame) {
      MajorPowerDone(session);
    }
  };
  d.ResultIgnored = true;
  return d;
}

// The relations window: its grids follow the records 107 carried out while
// it is open.
TGameDialog Relations() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    auto form = std::make_shared<TRelationsForm>(session);
    session.view.relationsForm = form;
    session.view.minorAddedToForcePool = [form](Session&) {
      form->InitData();
      form->SelectCell(form->Grids[form->Tab].CurrentRow, form->Grids[form->Tab].CurrentColumn);
    };
    form->FormShow();
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) {
    session.view.minorAddedToForcePool = nullptr;
    session.view.relationsForm.reset();
  };
  d.ClosesOnAbort = true;
  d.ResultIgnored = true;
  return d;
}

TGameDialog DistanceCalculator() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    session.view.distanceForm = std::make_shared<TDistanceForm>(session);
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) { session.view.distanceForm.reset(); };
  d.ClosesOnAbort = true;
  d.ResultIgnored = true;
  return d;
}

TGameDialog SupplySources() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    auto form = std::make_shared<TSupplySourcesForm>(session);
    session.view.supplySourcesForm = form;
    form->FormShow();
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) { session.view.supplySourcesForm.reset(); };
  d.ClosesOnAbort = true;
  d.ResultIgnored = true;
  return d;
}

TGameDialog ScrapUnits() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    auto form = std::make_shared<TScrapForm>(session);
    if (!form->Cancelled()) {
      session.view.scrapForm = std::move(form);
      return std::nullopt;
    }
    form->FormDestroy();
    return 0;
  };
  d.OnClosing = [](Session& session, int) {
    std::shared_ptr<TScrapForm> form = std::move(session.view.scrapForm);
    if (form == nullptr) return;
    form->Close();
    form->FormDestroy();
  };
  d.ResultIgnored = true;
  d.ClosesOnAbort = true;
  return d;
}

// The production planning dialog: made as it opens (an open one is only
// shown again by its view); its going runs the last computation and, in a
// planning phase closed with result 1, the power's Done.
TGameDialog ProductionPlanning() {
  TGameDialog d;
  d.BeforeShowing = [](Session& session) -> std::optional<int> {
    if (session.view.planningForm != nullptr) return 0;
    auto form = std::make_shared<TProductionPlanningForm>(session);
    session.view.planningForm = form;
    form->FormShow();
    return std::nullopt;
  };
  d.OnClosing = [](Session& session, int) {
    std::shared_ptr<TProductionPlanningForm> form = std::move(session.view.planningForm);
    if (form == nullptr) return;
    form->Close();
    form->Destroy();
  };
  d.ClosesOnAbort = true;
  return d;
}

// One line per dialog.
std::map<int, TGameDialog> MakeGameDialogTable() {
  std::map<int, TGameDialog> t;
  t[0] = InteractiveTutorial();
  t[1] = {};
  t[2] = OnlineForum();
  t[3] = ScrapUnits();
  t[4] = {};
  t[5] = ResultNotTaken();
  t[6] = AirReserves();
  t[7] = Lending();
  t[8] = {};
  t[9] = {};
  t[10] = {};
  t[11] = DeclarationDone(true);
  t[12] = DeclarationDone(false);
  t[13] = DeclarationAlignment();
  t[14] = Reserves();
  t[15] = AddMinorUnits();
  t[16] = ActionChoice();
  t[17] = {};
  t[18] = NeutralityPacts();
  t[19] = CapturedFacilities();
  t[20] = {};
  t[21] = AntiAirPlot();
  t[22] = {};
  t[23] = AirAttackResults();
  t[24] = SBLosses();
  t[25] = EndsDecision(false);
  t[26] = ResultNotTaken();  // the model holds the answer
  t[27] = SpendSurprise();
  t[28] = NavalCombatChoice();
  t[29] = NavalCombatSelection();
  t[30] = USNavalCombat();
  t[31] = ResultNotTaken();
  t[32] = ResultNotTaken();
  t[33] = NewOwners();
  t[34] = {};
  t[35] = ReorganizeUnits();
  t[36] = UseOil();
  t[37] = Production();
  t[38] = SaveBuildPoints();
  t[39] = VichyControl();
  t[40] = VictoryTotals();
  t[41] = NotBuilt(41);
  t[42] = NotBuilt(42);
  t[43] = Pools();
  t[45] = Relations();
  t[46] = ProductionPlanning();
  t[47] = DistanceCalculator();
  t[48] = {};
  t[AirToAirDialogModel::kDialogNumber] = {};
  t[TEntryPoolForm::kDialogNumber] = {};
  t[TLendLeaseAirForm::kDialogNumber] = {};
  t[TUSEntryActionForm::kDialogNumber] = {};
  t[TPartisansForm::kDialogNumber] = Partisans();
  t[TDestroyFactoryForm::kDialogNumber] = {};
  t[TSearchAndSeizureForm::kDialogNumber] = SearchAndSeizure();
  t[TSupplySourcesForm::kDialogNumber] = SupplySources();
  t[TSaveOilForm::kDialogNumber] = {};
  t[TBreakDownForm::kDialogNumber] = {};
  t[TReformForm::kDialogNumber] = {};
  t[TPlaneRoleForm::kDialogNumber] = {};
  t[TChooseCarrierForm::kDialogNumber] = {};
  t[TPickSeaAreaForm::kDialogNumber] = {};
  t[TSetControllingMPForm::kDialogNumber] = {};
  t[TSplitForm::kDialogNumber] = {};
  t[TCVPClassesForm::kDialogNumber] = {};
  t[TUnitFilterDialog::kDialogNumber] = {};
  t[TSaveFilterForm::kDialogNumber] = {};
  t[TLoadFilterForm::kDialogNumber] = {};
  // The pact dialog's own small dialogs show from its buttons, not here.
  return t;
}

// Lets go of the hold counter once, however the call ends.
class HoldRelease {
 public:
  explicit HoldRelease(Session& session) : session_(session) {
    if (TKROVGame* game = session_.Game()) ++game->ModelessFormActive;
  }
  HoldRelease(const HoldRelease&) = delete;
  HoldRelease& operator=(const HoldRelease&) = delete;
  ~HoldRelease() {
    TKROVGame* game = session_.Game();
    if (game != nullptr && game->ModelessFormActive > 0) --game->ModelessFormActive;
  }

 private:
  Session& session_;
};

}  // namespace

const TGameDialog* FindGameDialog(int Number) {
  static const std::map<int, TGameDialog> table = MakeGameDialogTable();
  const auto found = table.find(Number);
  return found == table.end() ? nullptr : &found->second;
}

int ShowGameDialogModal(Session& session, int Number) {
  const std::int32_t closedBefore = session.control.GamesClosed;
  const int result = session.Shell().ShowGameDialog(Number);
  if (session.control.ClosingGame || session.control.GamesClosed != closedBefore) {
    throw EGameDialogAborted();
  }
  return result;
}

int OpenGameDialog(Session& session, int Number) {
  const TGameDialog* dialog = FindGameDialog(Number);
  if (dialog == nullptr) return 0;
  int result = 0;
  {
    HoldRelease hold(session);
    if (dialog->BeforeShowing) {
      if (const std::optional<int> unshown = dialog->BeforeShowing(session)) return *unshown;
    }
    try {
      result = ShowGameDialogModal(session, Number);
    } catch (...) {
      if (dialog->ClosesOnAbort && dialog->OnClosing) dialog->OnClosing(session, -1);
      throw;
    }
    if (dialog->OnClosing) dialog->OnClosing(session, result);
    if (dialog->ReturnsAtOnce) return dialog->ResultIgnored ? 0 : result;
  }
  TKROVGame* game = session.Game();
  if (game != nullptr && game->PhaseChanging) SetIdleCheckOn(session);
  return dialog->ResultIgnored ? 0 : result;
}

std::optional<int> PhaseDialogNumber(Session& session, TPhase Phase) {
  switch (Phase) {
    case TPhase::pLending: return 7;
    case TPhase::pInitiative: return 8;
    case TPhase::pWeather: return 10;
    case TPhase::pChooseAction: return 16;
    case TPhase::pLandCombatResolution: return LandCombatDialogModel::kDialogNumber;
    case TPhase::pPartisan: return 34;
    case TPhase::pUSEntry: return 5;
    case TPhase::pVictory: return 40;
    case TPhase::pDeclareWar:
      switch (DOWSubPhaseNow(session)) {
        case TDOWSubPhase::DspDOWMajor: return 11;
        case TDOWSubPhase::DspDOWMinor: return 12;
        case TDOWSubPhase::DspNeutralityPacts: return 18;
        case TDOWSubPhase::DspReserves: return 14;
        case TDOWSubPhase::DspAlignMinor: return 13;
        default: return std::nullopt;
      }
    default: return std::nullopt;
  }
}

void OpenPhaseDialog(Session& session, TPhase Phase) {
  if (const std::optional<int> number = PhaseDialogNumber(session, Phase)) {
    OpenGameDialog(session, *number);
  }
}

void CloseAllGameDialogs(Session& session) {
  struct Closing {
    bool& flag;
    ~Closing() { flag = false; }
  } closing{session.control.ClosingGame};
  session.control.ClosingGame = true;
  ++session.control.GamesClosed;
  session.Shell().CloseGameDialogs();
}

}  // namespace veltrana
