#pragma once
// The main window: the narrow strip at the top of the screen with the menus,
// the tool bar of flag buttons, the end-of-phase button, the status panels
// and the hint bar. The program has no loop of its own: the window's timers
// drive the control step, and this model holds what the window is and does,
// so that a view only draws it and forwards its events.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/view_settings.h"
#include "ui/end_phase.h"
#include "ui/form_placement.h"

namespace veltrana {

class Session;

// A tool-bar button's picture and the file it comes from.
struct TToolGlyph {
  const char* Button;  // BShowRail, ..., or the bitmap's own name (GoOn, MailEmpty)
  const char* File;    // under "\BitMaps\Icon Bitmaps\"
};

struct TPanelRGB {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  friend bool operator==(const TPanelRGB&, const TPanelRGB&) = default;
};
// A panel's background and text colours.
struct TPanelColours {
  TPanelRGB Back;
  TPanelRGB Text;
  friend bool operator==(const TPanelColours&, const TPanelColours&) = default;
};

// The status panels of the hex under the cursor.
struct TStatusPanels {
  std::string Adjacent;
  std::string Control;
  std::string FactRes;
  std::string HexName;
  std::string Terrain;
  std::string Weather;
  std::string WeatherZone;
  std::string TheaterOfOperations = "Theater of Operations";
  std::string AreaOfOperations = "Area of Operations";
  std::string LandRegion = "Land Region";
  std::optional<TPanelColours> AreaOfOperationsColours;
  std::optional<TPanelColours> LandRegionColours;
};

class TMainForm {
 public:
  static constexpr int kWidth = 896;
  static constexpr int kLeft = 165;
  static constexpr int kFlagWidth = 42;
  static constexpr int kFlagHeight = 28;
  static constexpr const char* kCaption = "Veltrana";

  explicit TMainForm(Session& session);
  ~TMainForm();
  TMainForm(const TMainForm&) = delete;
  TMainForm& operator=(const TMainForm&) = delete;

  // The window's creation, in its order (only the steps whose parts exist).
  void FormCreate();
  // Sizes and places the window and switches the idle check on; runs again
  // whenever the display settings change.
  void FormShow();
  // A resize: the width never below 896, the height never above the
  // window's greatest height.
  void FormResize(int& width, int& height) const;
  // Whether the program may close now; when it may, the program is closing.
  bool FormCloseQuery();
  // "&Close": leaves the game (asking to save it) and goes back to the
  // opening screen.
  void ACloseExecute();
  void FormDestroy();
  // "Player Interface Settings": true when the form may open now; the
  // command does nothing while the game is busy.
  bool AInterfaceSettingsExecute() const;

  // The timers' handlers.
  void MainKROVTimerTimer();
  void GameDataControlTimerTimer();
  void GameDataTimerTimer();
  void KROVGoTimerTimer();
  void MailBlinkTimerTimer();

  // The idle check is the main timer: on, the next tick runs the control step.
  bool IdleCheck() const;
  void SetIdleCheck(bool value);

  bool Mail() const { return FMail; }
  void SetMail(bool value);
  // The end-of-phase button; with Blink on it blinks while enabled.
  void EnableDone(bool enabled);
  // The option: the blinking starts or stops by the rule of EnableDone.
  void SetBlink(bool Value);
  void SetHelpText(std::string text);
  // The hint line's text: HelpText, else the game's waiting note (why End
  // Phase waits, why a phase passed at once; WaitingNote).
  std::string ShownHint() const;
  // The status panels changed: the view shows them.
  void StatusChanged() const { Notify(); }
  // The interface option: a change sets the autoscroll interval; a change
  // from or to 0 lets the detailed map windows lay out their borders again.
  void SetAutoscrollSpeed(std::uint8_t Value);
  // The width of the map windows' autoscroll border.
  int AutoscrollCurrSize() const;
  void HelpClear() { SetHelpText({}); }
  // The program's hint changed (the control under the mouse): the hint bar
  // shows its long part, what follows "|", or all of it without one.
  void ApplicationHint(std::string_view Hint);

  // The pictures of the tool bar, in the order they are loaded.
  static const std::vector<TToolGlyph>& ToolGlyphs();
  // The file of a game bitmap: the program folder, the name and ".BMP".
  std::string GameBitmapFileName(const std::string& name) const;
  // A picture that could not be read: the button shows a stand-in picture,
  // and the trace says which file was missing.
  void GlyphMissing(const std::string& fileName);

  Session& session() { return session_; }

  // What the view shows.
  TFormRect Bounds;
  int MainFormMaximumHeight = 0;
  std::string Caption;
  std::string ProgramFolder;
  std::array<int, 9> FlagButtonLefts{};
  // The widths of the turn, impulse and phase panels, for the screen's scale.
  int StatusTurnWidth = 0;
  int StatusImpulseWidth = 0;
  int StatusPhaseWidth = 0;
  std::string StatusTurn;
  std::string StatusImpulse;
  std::string StatusPhase;
  // The phase caption's colour (red, green, blue).
  TPanelRGB StatusPhaseColour;
  std::string StatusActivities;
  std::string ChosenAction;
  TStatusPanels Status;
  // The nine flag buttons and the waiting label (FixFlags).
  TFlagButtons Flags;
  std::string HelpText;
  // The end-of-phase button's picture: "GoOn" or "GoOff".
  std::string DoneGlyph = "GoOn";
  // The zoom slider (1 to 8) and whether the view switches have been set
  // from the game's stored view settings.
  int ZoomLevel = 3;
  bool ViewTogglesSet = false;
  // The autoscroll timer's interval, from AutoscrollSpeed.
  std::uint16_t AutoscrollInterval = 0;
  bool DoneEnabled = false;
  bool GoIsOn = false;
  bool MailBlinkIsOn = false;
  bool ChatVisible = true;
  bool GameSaved = true;
  bool ActivitiesEnabled = false;
  // A new game's look: the shortcuts of "Done country", "Lock stack" and
  // "Unlock stack", the view commands' check marks, the status bar, and
  // whether every tool-bar control is enabled or only the end-of-phase
  // button.
  bool GameShortcuts = true;
  TViewSettings ViewToggles{};
  bool ChangeTitleChecked = false;
  bool StatusVisible = true;
  bool ToolBarEveryControl = true;
  // The set-up's file commands: Restore Setup and Save Setup offered, and
  // the three set-up commands (with Check Setup) shown at all.
  bool SetupFilesOffered = true;
  bool SetupCommandsVisible = true;
  std::vector<std::string> ReservedNames;
  // A saved set-up is being restored: closing waits for it.
  bool LoadingSetup = false;
  int MonitorCount = 0;
  // The main-window rectangle of the current screen layout, when one is
  // current (the screen layouts fill it).
  std::optional<TFormRect> LayoutMainWindowRect;
  // Told after every change the view has to show.
  std::function<void()> Changed;

 private:
  void Notify() const;
  Session& session_;
  bool FMail = false;
};

// No game, or one being created, restored or closed, or the program closing:
// the main window's commands do nothing then.
bool GameBusy(const Session& session);

// Names no unit may be renamed to.
std::vector<std::string> MakeReservedNames();

namespace main_form_ids {
inline constexpr const char* kTutorialRunning = "main.tutorial_running";
}

}  // namespace veltrana
