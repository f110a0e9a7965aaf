/*
 * Carries out on the Qt main window what the game asks of its shell: status texts, switches, file
 * choice, menus and numbered game dialogs. Two pointers lead to that window: window_ gives access
 * to its model and session, mainWindow_ serves plain widget work and is the parent of most
 * dialogs. The constructor takes only the widget, so requests that need the model take effect
 * after Attach. Most state changes pass through Change, which edits the model and then refreshes
 * the window. Game dialogs are registered by number in the constructor, opened by ShowGameDialog
 * and closed together by CloseGameDialogs, which share the map gameDialogs_.
 */
#include "qt/qt_shell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QFileDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "net/forms/forum_view.h"
#include "airmissions/carrier_landing.h"
#include "airmissions/forms/carrier_views.h"
#include "airmissions/plane_roles.h"
#include "airmissions/air_attack_form.h"
#include "airmissions/forms/air_attack_view.h"
#include "combat/air_to_air_dialog.h"
#include "combat/anti_air_combat.h"
#include "economy/break_down_form.h"
#include "economy/destroy_factory_form.h"
#include "economy/lending_form.h"
#include "economy/new_trade_form.h"
#include "economy/forms/break_down_views.h"
#include "economy/forms/scrap_form_view.h"
#include "economy/scrap_form.h"
#include "economy/forms/search_and_seizure_view.h"
#include "economy/search_and_seizure.h"
#include "movement/forms/supply_sources_view.h"
#include "movement/supply_sources_form.h"
#include "panels/distance_form.h"
#include "panels/forms/info_windows_views.h"
#include "panels/relations_form.h"
#include "economy/reform_form.h"
#include "economy/forms/destroy_factory_form_view.h"
#include "economy/forms/lending_views.h"
#include "economy/forms/use_oil_form_view.h"
#include "economy/forms/lend_lease_air_form_view.h"
#include "economy/forms/pools_views.h"
#include "economy/pools_form.h"
#include "economy/reserves_form.h"
#include "game/lend_lease_air_form.h"
#include "combat/anti_air_plot.h"
#include "ai/forms/laio_test_form_view.h"
#include "ai/laio_test_form.h"
#include "combat/forms/naval_combat_results_view.h"
#include "combat/naval_combat_results.h"
#include "combat/forms/naval_combat_selection_view.h"
#include "combat/forms/naval_decision_views.h"
#include "combat/forms/naval_type_choice_view.h"
#include "combat/commit_subs_form.h"
#include "combat/naval_combat_form.h"
#include "combat/naval_replacements_form.h"
#include "combat/us_naval_combat_form.h"
#include "combat/naval_type_choice.h"
#include "combat/forms/spend_surprise_view.h"
#include "combat/spend_surprise_form.h"
#include "combat/land_combat_dialog.h"
#include "countries/declare_war_forms.h"
#include "countries/entry_pool_form.h"
#include "countries/neutrality_pact_form.h"
#include "countries/partisans_form.h"
#include "countries/us_entry_action_form.h"
#include "countries/us_entry_options_form.h"
#include "countries/captured_form.h"
#include "countries/vichy_form.h"
#include "countries/new_owner_form.h"
#include "countries/victory_form.h"
#include "economy/forms/planning_form_view.h"
#include "economy/forms/production_form_view.h"
#include "economy/forms/save_points_views.h"
#include "economy/forms/sb_losses_form_view.h"
#include "economy/planning_form.h"
#include "economy/production_form.h"
#include "economy/save_build_form.h"
#include "economy/save_oil_form.h"
#include "economy/sb_losses_form.h"
#include "economy/use_oil_form.h"
#include "game/session.h"
#include "phases/air_reserves_form.h"
#include "phases/forms/pilot_and_chit_views.h"
#include "phases/forms/turn_start_views.h"
#include "phases/pick_hq_form.h"
#include "qt/main_window.h"
#include "qt/opening_choice.h"
#include "setup/forms/start_form_view.h"
#include "setup/start_form_model.h"
#include "ui/forms/note_dialog_view.h"
#include "panels/forms/cvp_classes_view.h"
#include "panels/cvp_classes_form.h"
#include "panels/forms/unit_filter_file_views.h"
#include "panels/unit_filter_files.h"
#include "panels/forms/unit_filter_view.h"
#include "panels/unit_filter_form.h"
#include "ui/forms/reorganize_form_view.h"
#include "ui/forms/small_choice_views.h"
#include "ui/forms/restore_window_view.h"
#include "ui/reorganize_form.h"
#include "game/small_choice_forms.h"
#include "ui/forms/air_to_air_form_view.h"
#include "ui/forms/declare_war_views.h"
#include "ui/forms/anti_air_views.h"
#include "ui/forms/entry_pool_form_view.h"
#include "ui/forms/land_combat_form_view.h"
#include "ui/forms/neutrality_pact_views.h"
#include "ui/forms/partisans_form_view.h"
#include "ui/forms/us_entry_action_form_view.h"
#include "ui/forms/us_entry_options_form_view.h"
#include "ui/forms/unit_menu_view.h"
#include "ui/forms/captured_form_view.h"
#include "ui/forms/vichy_form_view.h"
#include "ui/forms/new_owner_form_view.h"
#include "ui/forms/victory_form_view.h"
#include "game/questions.h"

namespace veltrana::qt {

// Sets both pointers to the same window, replacing the widget given to the constructor. From here
// on the calls that need the model or the session work; before, they return without effect or with
// a value for "not done".
void QtShell::Attach(MainWindow* window) {
  window_ = window;
  mainWindow_ = window;
}

void QtShell::HideMainWindow() {
  if (mainWindow_) mainWindow_->hide();
}

// Shows the window only when it is hidden, and switches Done on even when there is no window,
// because EnableDone records the state by itself.
void QtShell::ShowMainFormEnableDone() {
  if (mainWindow_ && !mainWindow_->isVisible()) mainWindow_->show();
  EnableDone(true);
}

void QtShell::EnableDone(bool enabled) {
  // The state is kept before the window is checked, so it is recorded even while no window is
  // attached. The model is told directly, not through Change, so no Refresh follows from here.
  doneEnabled_ = enabled;
  if (window_ != nullptr) window_->Model().EnableDone(enabled);
}

// Returns early when the flag already has the wanted value, since setting window flags would hide
// and show the window again for nothing.
void QtShell::SetMainWindowOnTop(bool onTop) {
  if (!mainWindow_ || mainWindow_->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop) {
    return;
  }
  // Must be read before the flag changes, because afterwards the window counts as hidden in either
  // case. A window that was hidden before stays hidden.
  const bool visible = mainWindow_->isVisible();
  mainWindow_->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
  // Changing the flags hides a window.
  if (visible) mainWindow_->show();
}

void QtShell::ShowPhase(bool centerOnNext) {
  if (window_ != nullptr) window_->ShowPhase(centerOnNext);
}

void QtShell::FixFlags() {
  if (window_ != nullptr) window_->FixFlags();
}

// The one path for edits of the main form's model: the edit runs first and Refresh then shows its
// result. Without an attached window the edit is dropped, not kept for later, so a caller must
// repeat it after Attach. The function is called before Change returns, which is why callers may
// capture their arguments by reference.
void QtShell::Change(const std::function<void(TMainForm&)>& change) {
  if (window_ == nullptr) return;
  change(window_->Model());
  window_->Refresh();
}

void QtShell::ShowImpulse(const std::string& text) {
  Change([&](TMainForm& m) { m.StatusImpulse = text; });
}

void QtShell::ShowTurn(const std::string& text) {
  Change([&](TMainForm& m) { m.StatusTurn = text; });
}

void QtShell::SetGameSaved(bool saved) {
  Change([&](TMainForm& m) { m.GameSaved = saved; });
}

void QtShell::ShowActivities() {
  if (window_ != nullptr) window_->ShowActivities();
}

void QtShell::EnableActivities(bool enabled) {
  Change([&](TMainForm& m) { m.ActivitiesEnabled = enabled; });
}

void QtShell::RemoveGameShortcuts() {
  Change([](TMainForm& m) { m.GameShortcuts = false; });
}

void QtShell::ShowChatButton(bool visible) {
  Change([&](TMainForm& m) { m.ChatVisible = visible; });
}

void QtShell::UpdateViewToggles(const TViewSettings& settings) {
  Change([&](TMainForm& m) {
    m.ViewToggles = settings;
    m.ViewTogglesSet = true;
    // The model's zoom level is one higher than that of the settings: a setting of 0 becomes 1,
    // and 3 becomes 4.
    m.ZoomLevel = settings.ZoomLevel + 1;
    m.ChangeTitleChecked = false;
  });
}

void QtShell::ShowStatus(bool visible) {
  Change([&](TMainForm& m) { m.StatusVisible = visible; });
}

void QtShell::EnableToolBar(bool everyControl) {
  Change([&](TMainForm& m) { m.ToolBarEveryControl = everyControl; });
}

void QtShell::OfferSetupFiles(bool offered) {
  Change([&](TMainForm& m) { m.SetupFilesOffered = offered; });
}

// Asks for one file, to open or to save, and waits for the answer. The result is the chosen path,
// or nullopt when the user cancels, so a caller can tell a cancel from a choice.
std::optional<std::string> QtShell::ChooseFile(const FileDialogRequest& request) {
  // "Saved Game Files|*.GAM|Any file|*.*" becomes "Saved Game Files (*.GAM);;Any file (*.*)".
  const QStringList parts = QString::fromStdString(request.filter).split(QLatin1Char('|'));
  QStringList filters;
  // Parts are taken in pairs of name and masks. The test on i + 1 leaves out a last name without
  // masks: "A|*.a|B" has three parts and gives one filter, "A (*.a)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString masks = parts[i + 1];
    // Qt separates the masks within one filter by spaces, the request by semicolons: "*.a;*.b"
    // becomes "*.a *.b".
    masks.replace(QLatin1Char(';'), QLatin1Char(' '));
    filters << parts[i] + QStringLiteral(" (") + masks + QLatin1Char(')');
  }
  QFileDialog dialog(mainWindow_, QString::fromStdString(request.title),
                     QString::fromStdString(request.folder));
  dialog.setNameFilters(filters);
  // Qt adds this extension to a name typed without one.
  dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Saving must accept a name that does not exist yet, while opening insists on an existing file.
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // The name field shows the name asked for, a mask such as "*.SET" too.
  if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

// The caption goes both to the model and to the window's title. The title is set through
// mainWindow_, so it also changes when only the constructor's widget is known.
void QtShell::SetMainCaption(const std::string& caption) {
  Change([&](TMainForm& m) { m.Caption = caption; });
  if (mainWindow_) mainWindow_->setWindowTitle(QString::fromStdString(caption));
}

void QtShell::ShowHelpText(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Help"), QString::fromStdString(text),
                  QMessageBox::Ok, mainWindow_);
  box.exec();
}

// The view works on the caller's form and the result of exec is dropped, so whatever the caller is
// to learn must be left in the form.
void QtShell::ShowRestoreGameWindow(TGameRestoreForm& form) {
  GameRestoreView view(form, mainWindow_);
  view.exec();
}

// Both switches change within one call of Change, so the window is refreshed once and not between
// the two.
void QtShell::HideSetupCommands() {
  Change([](TMainForm& m) {
    m.SetupFilesOffered = false;
    m.SetupCommandsVisible = false;
  });
}

namespace {

// A view that stays open beside the game: the caller goes on at once.
template <class Show>
QtShell::DialogView Beside(Show show) {
  return [show](Session& session, QWidget* owner, QPointer<QDialog>& shown) {
    shown = show(session, owner, shown.data());
    return 0;
  };
}

// Lets one function serve several dialog numbers: the number is bound at registration, while the
// other arguments come with each showing.
QDialog* TurnStartView(int number, Session& session, QWidget* owner, QDialog* shown) {
  return ShowTurnStartDialog(session, number, owner, shown);
}

}  // namespace

// Ties each dialog number to the function that shows it; ShowGameDialog answers -1 for a number
// without a view. Views wrapped in Beside stay open next to the game and answer 0. The others are
// called directly: they receive the map's entry themselves, and their own return value goes back
// to the caller.
QtShell::QtShell(QWidget* mainWindow) : mainWindow_(mainWindow) {
  RegisterDialogView(AirToAirDialogModel::kDialogNumber, Beside(ShowAirToAirDialog));
  // This function takes no earlier dialog, so the lambda drops that argument to fit what Beside
  // calls.
  RegisterDialogView(TEntryPoolForm::kDialogNumber,
                     Beside([](Session& s, QWidget* o, QDialog*) { return ShowEntryPoolDialog(s, o); }));
  RegisterDialogView(LandCombatDialogModel::kDialogNumber, Beside(ShowLandCombatDialog));
  for (const int number : kTurnStartDialogNumbers) {
    // The number is captured by value, because the view is called long after the loop variable is
    // gone.
    RegisterDialogView(number, Beside([number](Session& s, QWidget* o, QDialog* d) {
                         return TurnStartView(number, s, o, d);
                       }));
  }
  RegisterDialogView(TAirReservesForm::kDialogNumber, ShowAirReservesDialog);
  RegisterDialogView(2, net::ShowForumDialog);
  RegisterDialogView(TPickHQForm::kDialogNumber, ShowPickHQDialog);
  RegisterDialogView(AntiAirCombatModel::kDialogNumber, Beside(ShowAntiAirCombatDialog));
  // Nothing is recorded for this dialog: the null result leaves its entry empty, so
  // CloseGameDialogs passes over it.
  RegisterDialogView(AntiAirPlotModel::kDialogNumber,
                     Beside([](Session& s, QWidget* o, QDialog*) -> QDialog* {
                       ShowAntiAirPlotDialog(s, o);
                       return nullptr;
                     }));
  RegisterDialogView(TUSEntryOptionsForm::kDialogNumber, Beside(ShowUSEntryOptionsDialog));
  RegisterDialogView(TUSEntryActionForm::kDialogNumber, Beside(ShowUSEntryActionDialog));
  RegisterDialogView(TLendLeaseAirForm::kDialogNumber,
                     Beside([](Session& s, QWidget* o, QDialog*) { return ShowLendLeaseAirFormDialog(s, o); }));
  RegisterDialogView(TVictoryForm::kDialogNumber, ShowVictoryDialog);
  RegisterDialogView(TSBLossesForm::kDialogNumber, ShowSBLossesDialog);
  RegisterDialogView(TProductionForm::kDialogNumber, ShowProductionDialog);
  RegisterDialogView(TSaveBuildForm::kDialogNumber, ShowSaveBuildDialog);
  RegisterDialogView(TSaveOilForm::kDialogNumber, ShowSaveOilFormDialog);
  RegisterDialogView(TProductionPlanningForm::kDialogNumber, ShowPlanningDialog);
  RegisterDialogView(TNewOwnerForm::kDialogNumber, ShowNewOwnerDialog);
  RegisterDialogView(TCapturedForm::kDialogNumber, ShowCapturedDialog);
  RegisterDialogView(TVichyForm::kDialogNumber, ShowVichyDialog);
  RegisterDialogView(TNeutralityPactForm::kDialogNumber, ShowNeutralityPactDialog);
  RegisterDialogView(TPactODForm::kDialogNumber, ShowPactODDialog);
  RegisterDialogView(TPactMarkersForm::kDialogNumber, ShowPactMarkersDialog);
  RegisterDialogView(TPactMarkerMoveForm::kDialogNumber, ShowPactMarkerMoveDialog);
  RegisterDialogView(TPartisansForm::kDialogNumber, ShowPartisansDialog);
  RegisterDialogView(TDestroyFactoryForm::kDialogNumber, ShowDestroyFactoryDialog);
  RegisterDialogView(TLendingForm::kDialogNumber, ShowLendingDialog);
  RegisterDialogView(TNewTradeForm::kDialogNumber, ShowNewTradeDialog);
  RegisterDialogView(TBreakDownForm::kDialogNumber, ShowBreakDownDialog);
  RegisterDialogView(TReformForm::kDialogNumber, ShowReformDialog);
  RegisterDialogView(TPoolForm::kDialogNumber, ShowPoolsDialog);
  RegisterDialogView(TReservesForm::kDialogNumber, ShowReservesDialog);
  RegisterDialogView(TScrapForm::kDialogNumber, ShowScrapDialog);
  RegisterDialogView(TSearchAndSeizureForm::kDialogNumber, ShowSearchAndSeizureDialog);
  RegisterDialogView(TSupplySourcesForm::kDialogNumber, ShowSupplySourcesDialog);
  RegisterDialogView(TRelationsForm::kDialogNumber, ShowRelationsDialog);
  RegisterDialogView(TDistanceForm::kDialogNumber, ShowDistanceDialog);
  RegisterDialogView(TUseOilForm::kDialogNumber, ShowUseOilDialog);
  RegisterDialogView(TAirAttackForm::kDialogNumber, ShowAirAttackDialog);
  RegisterDialogView(TSpendSurpriseForm::kDialogNumber, ShowSpendSurpriseDialog);
  RegisterDialogView(NavalCombatResultsModel::kDialogNumber, Beside(ShowNavalCombatResultsDialog));
  RegisterDialogView(TNavalCombatIncludeTypeForm::kDialogNumber, ShowNavalTypeChoiceDialog);
  RegisterDialogView(TNavalCombatForm::kDialogNumber, ShowNavalCombatSelectionDialog);
  RegisterDialogView(TCommitSubsForm::kDialogNumber, ShowCommitSubsDialog);
  RegisterDialogView(TUSNavalCombatForm::kDialogNumber, ShowUSNavalCombatDialog);
  RegisterDialogView(TReplacementsForm::kDialogNumber, ShowReplacementsDialog);
  RegisterDialogView(TReorganizeForm::kDialogNumber, ShowReorganizeDialog);
  RegisterDialogView(TPlaneRoleForm::kDialogNumber, ShowPlaneRoleDialog);
  RegisterDialogView(TChooseCarrierForm::kDialogNumber, ShowChooseCarrierDialog);
  RegisterDialogView(TPickSeaAreaForm::kDialogNumber, ShowPickSeaAreaDialog);
  RegisterDialogView(TSetControllingMPForm::kDialogNumber, ShowSetControllingMPDialog);
  RegisterDialogView(TSplitForm::kDialogNumber, ShowSplitConvoyDialog);
  RegisterDialogView(TCVPClassesForm::kDialogNumber, ShowCVPClassesDialog);
  RegisterDialogView(TUnitFilterDialog::kDialogNumber, ShowUnitFilterDialog);
  RegisterDialogView(TSaveFilterForm::kDialogNumber, ShowSaveFilterDialog);
  RegisterDialogView(TLoadFilterForm::kDialogNumber, ShowLoadFilterDialog);
  RegisterDialogView(TDOWMajorsForm::kDialogNumber, ShowDOWMajorsDialog);
  RegisterDialogView(TDOWMinorsForm::kDialogNumber, ShowDOWMinorsDialog);
  RegisterDialogView(TDOWAlignForm::kDialogNumber, ShowDOWAlignDialog);
  RegisterDialogView(TAddMinorUnitsForm::kDialogNumber, ShowAddMinorUnitsDialog);
  RegisterDialogView(TTestLAIOScriptsForm::kDialogNumber, Beside(ShowLAIOScriptsDialog));
}

std::string QtShell::ShowPopupMenu(const std::vector<platform::PopupMenuItem>& items, int screenX,
                                   int screenY) {
  return forms::ExecPopupMenu(items, screenX, screenY, mainWindow_);
}

void QtShell::ShowNoteDialog(TNoteDialog& dialog) {
  ExecNoteDialog(dialog, mainWindow_);
}

// Opens the view registered for the number and returns the view's answer. The result is -1 when no
// window is attached, as there is then no session, or when the number has no view.
int QtShell::ShowGameDialog(int number) {
  if (window_ == nullptr) return -1;
  const auto view = views_.find(number);
  if (view == views_.end()) return -1;
  Session& session = window_->Model().session();
  // The index creates a null entry at the first showing of a number. The view holds a reference to
  // it, which stays valid when a dialog opened in the meantime adds an entry of its own, since
  // inserting into a std::map moves no other element.
  return view->second(session, mainWindow_, gameDialogs_[number]);
}

void QtShell::CloseGameDialogs() {
  // A copy: closing a dialog may end the showing that holds the map's entry.
  const std::map<int, QPointer<QDialog>> open = gameDialogs_;
  // The pointer is tested just before each use, because rejecting one dialog may destroy another
  // that is still ahead in the copy; its QPointer is then null. Rejecting also ends the wait of a
  // dialog run with exec, as a cancel.
  for (const auto& [number, dialog] : open) {
    if (dialog) dialog->reject();
  }
}

// Works without an attached window too; the form then gets a null session. The choice is read
// after exec returns, while the form still exists.
platform::Shell::OpeningChoice QtShell::ShowOpeningScreen() {
  OpeningChoiceForm form(window_ != nullptr ? &window_->Model().session() : nullptr);
  form.exec();
  return form.Choice();
}

// The answer comes from the model, not from how the dialog was closed: true only when a new game
// was requested. The model is declared before the view so that it outlives it.
bool QtShell::ShowStartForm() {
  if (window_ == nullptr) return false;
  TStartFormModel model(window_->Model().session());
  StartFormView view(model, mainWindow_);
  view.exec();
  return model.NewGameRequested;
}

// Only asks the window to close: its close event may refuse, and the caller is not told.
void QtShell::CloseMainWindow() {
  if (mainWindow_) mainWindow_->close();
}

void QtShell::Beep() {
  QApplication::beep();
}

// Holds the caller until the form is closed, so the next player's turn on screen starts only after
// the switch. How it was closed makes no difference.
void QtShell::ShowSwitchPlayer(const std::string& buttonText) {
  SwitchPlayerForm form(QString::fromStdString(buttonText), mainWindow_);
  form.exec();
}

SwitchPlayerForm::SwitchPlayerForm(const QString& buttonText, QWidget* owner)
    : QDialog(owner), switch_(new QPushButton(buttonText, this)) {
  setObjectName(QString::fromLatin1(kObjectName));
  setWindowTitle(QStringLiteral("Switch to the Other Player"));
  // This replaces the whole set of flags, so what is not named, such as a close button, is not
  // requested. It is done before the form is first shown, so nothing gets hidden by the change.
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowStaysOnTopHint);
  switch_->setObjectName(QStringLiteral("Switch"));
  connect(switch_, &QPushButton::clicked, this, &QDialog::accept);
  // Covers the whole main window, so the other player's view stays hidden.
  if (owner != nullptr) {
    setGeometry(owner->geometry());
  } else {
    resize(896, 600);
  }
  // Needed here as well as in resizeEvent: a widget that is not yet visible gets its resize event
  // only shortly before it is shown.
  PlaceButton();
  switch_->setFocus();
}

// Keeps the button centred and within the form whenever the size changes. The new size already
// applies when PlaceButton reads it.
void SwitchPlayerForm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  PlaceButton();
}

// A key the focused button does not use itself arrives here and closes the form as accepted. The
// base class is not called, so Escape accepts too instead of rejecting.
void SwitchPlayerForm::keyPressEvent(QKeyEvent* /*event*/) {
  accept();
}

// Sizes the button to its text and centres it. The order matters: the position is worked out from
// the button's new size.
void SwitchPlayerForm::PlaceButton() {
  const int textWidth = QFontMetrics(font()).horizontalAdvance(switch_->text());
  // Text plus 30 pixels, at least 200, but at most the form's width less 30; the upper limit is
  // applied last and wins. In a form 896 wide, a text of 100 gives 130, raised to 200, and the
  // button starts at (896 - 200) / 2 = 348. In a form 180 wide the button gets 150.
  const int buttonWidth = std::min(std::max(textWidth + 30, 200), width() - 30);
  switch_->resize(buttonWidth, switch_->sizeHint().height());
  switch_->move((width() - switch_->width()) / 2, (height() - switch_->height()) / 2);
}

}  // namespace veltrana::qt

namespace veltrana::qt {

// True means that the system accepted the request to open the address, not that the page was
// loaded.
bool QtShell::OpenUrl(const std::string& url) {
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

bool QtShell::OpenFolder(const std::string& folder) {
  // fromLocalFile builds a proper file address from the path. Parsed as a plain URL, a "#" in a
  // folder name would begin a fragment and a drive letter would pass for a scheme.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder)));
}

}  // namespace veltrana::qt
