/*
 * Holds what the main window shows and turns timer ticks and window events into work on the
 * session. The constructor ties five timers to their handlers, FormCreate then fills the fields
 * and reads the stored options, and FormShow places the window and starts the idle check, after
 * which the main timer's ticks run CentralControl. Two more timers deal with received game data,
 * and two blink the end-of-phase and chat buttons. A handler that alters what is shown writes the
 * fields first and calls Notify afterwards, so that a view can redraw from the fields.
 */
#include "ui/main_form.h"

#include <algorithm>

#include "game/central_control.h"
#include "game/game_control.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "platform/files.h"
#include "recordlog/grl_state.h"
#include "mapview/map_window.h"
#include "net/net_play.h"
#include "mapview/map_windows.h"
#include "ui/form_placement.h"
#include "ui/main_window_layout.h"
#include "ui/interface_settings.h"
#include "ui/query_save_game.h"
#include "game/questions.h"
#include "ui/unit_cycling.h"
#include "units/reserved_unit_names.h"
#include "ui/end_phase.h"

namespace veltrana {

namespace {

using platform::TimerId;

constexpr const char* kTutorialMessage =
    "To terminate an Interactive Tutorial use that form's Terminate Button.";

// The panels' widths as designed for a screen of 96 pixels per inch.
constexpr int kStatusTurnWidth = 84;
constexpr int kStatusImpulseWidth = 66;
constexpr int kStatusPhaseWidth = 256;

}  // namespace

std::vector<std::string> MakeReservedNames() {
  return {kReservedUnitNames.begin(), kReservedUnitNames.end()};
}

TMainForm::TMainForm(Session& session) : session_(session) {
  platform::Timers& timers = session_.Timers();
  timers.SetCallback(TimerId::MainKROVTimer, [this] { MainKROVTimerTimer(); });
  timers.SetCallback(TimerId::GameDataControlTimer, [this] { GameDataControlTimerTimer(); });
  timers.SetCallback(TimerId::GameDataTimer, [this] { GameDataTimerTimer(); });
  timers.SetCallback(TimerId::KROVGoTimer, [this] { KROVGoTimerTimer(); });
  timers.SetCallback(TimerId::MailBlinkTimer, [this] { MailBlinkTimerTimer(); });
}

// MailChanged and the timer callbacks capture this, so they must be cleared before the object
// goes; a later tick or chat text would otherwise call into freed memory.
TMainForm::~TMainForm() {
  if (session_.netPlay != nullptr) session_.netPlay->MailChanged = nullptr;
  platform::Timers& timers = session_.Timers();
  for (int i = 0; i < platform::kTimerCount; ++i) {
    timers.SetEnabled(static_cast<TimerId>(i), false);
    timers.SetCallback(static_cast<TimerId>(i), nullptr);
  }
}

const std::vector<TToolGlyph>& TMainForm::ToolGlyphs() {
  static const std::vector<TToolGlyph> glyphs{
      {"BShowRail", "ShowRaillines"},
      {"BShowText", "ShowLabels"},
      {"BShowWeather", "ShowWeatherOverlays"},
      {"BShowWeatherZones", "ShowWeatherZones"},
      {"BShowControl", "ShowHexControl"},
      {"BShowUnits", "ShowUnits"},
      {"BUnitResolution", "SwitchUnitResolution"},
      {"MailEmpty", "EmptyMailBox"},
      {"MailFull", "FullMailBox"},
      {"GoOn", "OnButton"},
      {"GoOff", "OffButton"},
  };
  return glyphs;
}

// "OnButton" gives the program folder plus "\BitMaps\Icon Bitmaps\OnButton.BMP", which then goes
// through NativePath. ProgramFolder is empty until FormCreate has run.
std::string TMainForm::GameBitmapFileName(const std::string& name) const {
  return platform::NativePath(ProgramFolder + "\\BitMaps\\Icon Bitmaps\\" + name + ".BMP");
}

void TMainForm::GlyphMissing(const std::string& fileName) {
  session_.Trace().Line("[LoadGameBitmap]: Can't open " + fileName + ".");
}

void TMainForm::FormCreate() {
  TGameControl& c = session_.control;
  platform::Timers& timers = session_.Timers();
  timers.SetEnabled(TimerId::GameDataControlTimer, false);
  Bounds.Left = kLeft;
  ComputeDesktopBounds(session_);
  ProgramFolder = session_.Program().ProgramFolder();
  Caption = kCaption;
  c.ProgramClosing = false;
  session_.Shell().SelectTheme(0);
  // The flag buttons, one per major power in their order, 42 pixels apart.
  for (int i = 0; i < 9; ++i) FlagButtonLefts[static_cast<std::size_t>(i)] = i * kFlagWidth;
  SetMail(false);
  timers.SetEnabled(TimerId::MailBlinkTimer, false);
  // A chat text arriving while the chat window is hidden blinks the chat
  // button until the window shows.
  net::NetPlayOf(session_).MailChanged = [this](bool mail) {
    SetMail(mail);
    // The blink may have stopped in its hidden half, so the button is made visible again. SetMail
    // notified the view before ChatVisible changed, hence the second Notify.
    if (!mail) {
      MailBlinkIsOn = false;
      ChatVisible = true;
      Notify();
    }
  };
  const int ppi = session_.Monitors().PixelsPerInch();
  // Multiplying before dividing keeps the integer arithmetic exact to the last step: at 120 pixels
  // per inch 84 becomes 10080 / 96 = 105, whereas 120 / 96 first would give 1 and no scaling.
  StatusTurnWidth = kStatusTurnWidth * ppi / 96;
  StatusImpulseWidth = kStatusImpulseWidth * ppi / 96;
  StatusPhaseWidth = kStatusPhaseWidth * ppi / 96;
  // The default has to stand before the options are read, and the interval is worked out after
  // them, so that a stored speed counts. If 255 remains, the interval is 271 - 30 * 9 = 1.
  session_.view.options.AutoscrollSpeed = 255;
  ReadInterfaceOptions(session_);
  AutoscrollInterval = AutoscrollIntervalFor(session_.view.options.AutoscrollSpeed);
  MainFormMaximumHeight = 200;
  ReservedNames = MakeReservedNames();
  c.OpeningState = 0;
  c.TutorialActive = false;
  // EnableDone reads the Blink option, so it comes after ReadInterfaceOptions.
  EnableDone(false);
  Notify();
}

void TMainForm::FormShow() {
  MonitorCount = static_cast<int>(session_.Monitors().Rects().size());
  Bounds.Width = kWidth;
  Bounds.Height = MainFormMaximumHeight;
  // Only the layout's left and top are taken; the size stays kWidth by MainFormMaximumHeight,
  // which is 0 until FormCreate sets it.
  if (LayoutMainWindowRect) {
    Bounds.Left = LayoutMainWindowRect->Left;
    Bounds.Top = LayoutMainWindowRect->Top;
  } else {
    Bounds.Left = kLeft;
    Bounds.Top = 0;
  }
  // Forms that open below the main window read where it stands.
  session_.view.mainWindowPlace = {Bounds.Left, Bounds.Top, Bounds.Width, Bounds.Height};
  Notify();
  SetIdleCheckOn(session_);
}

// With the greatest height at 200, a request for 700 by 300 becomes 896 by 200.
void TMainForm::FormResize(int& width, int& height) const {
  width = std::max(width, kWidth);
  height = std::min(height, MainFormMaximumHeight);
}

bool TMainForm::FormCloseQuery() {
  TGameControl& c = session_.control;
  bool canClose = true;
  if (session_.Game() != nullptr) {
    if (c.TutorialActive) {
      ShowErrorMessage(session_, main_form_ids::kTutorialRunning, kTutorialMessage);
      canClose = false;
    } else if (!c.FreeingGame) {
      // While a set-up loads, the && stops before QuerySaveGame, so closing is refused without a
      // question. A game already being freed skips this branch and closes unasked.
      canClose = !LoadingSetup && QuerySaveGame(session_, false);
    }
  }
  if (canClose) {
    c.ProgramClosing = true;
    SetIdleCheckOff(session_);
  }
  return canClose;
}

void TMainForm::ACloseExecute() {
  TGameControl& c = session_.control;
  SetIdleCheckOff(session_);
  if (session_.Game() != nullptr) {
    if (c.TutorialActive) {
      ShowErrorMessage(session_, main_form_ids::kTutorialRunning, kTutorialMessage);
      return;
    }
    if (LoadingSetup || !QuerySaveGame(session_, false)) return;
  }
  GoToOpeningState(session_, 0);
}

void TMainForm::FormDestroy() {
  session_.control.FreeingGame = true;
  WriteInterfaceOptions(session_);
  for (int i = 0; i < platform::kTimerCount; ++i) {
    session_.Timers().SetEnabled(static_cast<TimerId>(i), false);
  }
}

// The null test is part of the result, so a caller that gets false may use session.Game() without
// testing it again.
bool GameBusy(const Session& session) {
  const TGameControl& c = session.control;
  return c.FreeingGame || c.CreatingNewGame || c.RestoringGame || c.ProgramClosing ||
         session.Game() == nullptr;
}

bool TMainForm::AInterfaceSettingsExecute() const {
  return !GameBusy(session_);
}

void TMainForm::MainKROVTimerTimer() {
  // The timers fire during the modal loops of the step itself; a step never
  // runs inside another.
  if (session_.control.ControlStepBusy) {
    // The tick is noted in IdleCheckPending and the timer stopped, so it does not keep firing
    // throughout a long modal loop.
    session_.control.IdleCheckPending = true;
    SetIdleCheck(false);
    return;
  }
  CentralControl(session_);
}

void TMainForm::GameDataControlTimerTimer() {
  // The two Last fields are indices, compared with size - 1: with three records and an index of 1,
  // 1 < 2 means one is waiting. The cast to a signed type makes an empty list give -1 instead of a
  // huge unsigned number. Returning early below loses nothing, as the next tick compares again.
  const TGRLState& grl = session_.GRL();
  if (session_.control.ControlStepBusy) return;
  // A step applies one received record: while any waits to be dispatched
  // or applied, the next step runs. (Lines that came at once, as a turn
  // file's do, are dispatched in one step and would otherwise wait for a
  // step that nothing else starts, as on a computer with no game yet.)
  if (grl.LastGRLDispatched < static_cast<std::int32_t>(grl.MessageGRLsReceived.size()) - 1 ||
      (grl.NetPlayActive && grl.LastGRLApplied < static_cast<std::int32_t>(grl.DecisionGRLs.size()) - 1)) {
    CentralControl(session_);
  }
}

void TMainForm::GameDataTimerTimer() {
  // A game under review takes none.
  net::ReceiveGamePackets(session_);
}

void TMainForm::KROVGoTimerTimer() {
  if (DoneEnabled && session_.view.options.Blink) {
    // The picture shows the new state: GoIsOn going from true to false selects "GoOff".
    const bool wasOn = GoIsOn;
    GoIsOn = !GoIsOn;
    DoneGlyph = wasOn ? "GoOff" : "GoOn";
  } else {
    DoneGlyph = "GoOn";
  }
  Notify();
}

void TMainForm::MailBlinkTimerTimer() {
  MailBlinkIsOn = !MailBlinkIsOn;
  if (MailBlinkIsOn) {
    SetMail(true);
    ChatVisible = true;
  } else {
    ChatVisible = false;
  }
  Notify();
}

bool TMainForm::IdleCheck() const {
  return session_.Timers().Enabled(TimerId::MainKROVTimer);
}

void TMainForm::SetIdleCheck(bool value) {
  if (value != IdleCheck()) session_.Timers().SetEnabled(TimerId::MainKROVTimer, value);
}

void TMainForm::SetMail(bool value) {
  FMail = value;
  Notify();
}

// The timer runs only when the button is enabled and Blink is on. In the other cases the picture
// goes back to "GoOn", as a blink stopped halfway would leave "GoOff" standing.
void TMainForm::EnableDone(bool enabled) {
  DoneEnabled = enabled;
  session_.view.doneEnabled = enabled;
  const bool blink = enabled && session_.view.options.Blink;
  session_.Timers().SetEnabled(TimerId::KROVGoTimer, blink);
  if (!blink) DoneGlyph = "GoOn";
  // Each change of the end-of-phase button works out Previous and Next again.
  if (const TKROVGame* game = session_.Game();
      game != nullptr && game->Phase() != TPhase::pQuit && game->Phase() != TPhase::pNone) {
    FixPreviousNext(session_);
  }
  Notify();
}

void TMainForm::SetBlink(bool Value) {
  // The option is stored first because EnableDone reads it to start or stop the timer.
  session_.view.options.Blink = Value;
  EnableDone(DoneEnabled);
}

void TMainForm::SetAutoscrollSpeed(std::uint8_t Value) {
  std::uint8_t& speed = session_.view.options.AutoscrollSpeed;
  if (Value == speed) return;
  // speed refers to the stored option itself, so the old value must be compared before the
  // assignment overwrites it.
  const bool borderChanged = (speed == 0) != (Value == 0);
  speed = Value;
  AutoscrollInterval = AutoscrollIntervalFor(Value);
  if (!borderChanged || !session_.view.mapWindows) return;
  for (IMapWindow* window : session_.view.mapWindows->DetailedMapForms) {
    window->PlaceMapArea(AutoscrollCurrSize());
  }
}

int TMainForm::AutoscrollCurrSize() const {
  return AutoscrollBorderFor(session_.view.options.AutoscrollSpeed);
}

void TMainForm::SetHelpText(std::string text) {
  HelpText = std::move(text);
  Notify();
}

std::string TMainForm::ShownHint() const {
  return HelpText.empty() ? WaitingNote(session_) : HelpText;
}

// "Save|Save the game" shows "Save the game". Only the first bar splits, and a hint ending in its
// only bar gives an empty text, for which ShownHint falls back to the waiting note.
void TMainForm::ApplicationHint(std::string_view Hint) {
  const std::size_t bar = Hint.find('|');
  SetHelpText(std::string(bar == std::string_view::npos ? Hint : Hint.substr(bar + 1)));
}

void TMainForm::Notify() const {
  // An empty std::function throws when called, so the test lets the form work before a view has
  // set Changed.
  if (Changed) Changed();
}

}  // namespace veltrana
