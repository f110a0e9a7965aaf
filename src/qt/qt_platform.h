#pragma once
// The platform services of the program, on Qt.

#include <array>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "qt/qt_network.h"
#include "platform/platform.h"

class QTimer;
class QWidget;

namespace veltrana::qt {

class QtMessages : public platform::Messages {
 public:
  // Boxes open over `parent` (null: over the active window).
  explicit QtMessages(QWidget* parent = nullptr);
  ~QtMessages() override;
  QtMessages(const QtMessages&) = delete;
  QtMessages& operator=(const QtMessages&) = delete;

  // Each box is a form of its own, made for the call: a box asked for while
  // another of its kind is open (from a timer, during a modal loop) never
  // touches the open one.
  bool Show(platform::MessageKind kind, std::string_view id, std::string_view text) override;
  bool AskYesNo(std::string_view id, std::string_view text) override;
  platform::YesNoCancel AskYesNoCancel(std::string_view id, std::string_view text) override;
  platform::YesNoCancel AskYesNoCancelLines(std::string_view id,
                                            const std::array<std::string, 3>& lines) override;
  // The two pseudo-modal forms are made on first use and kept, hidden
  // between questions.
  void OpenYesNoForm(std::string_view id, std::string_view question,
                     std::function<void(bool yes)> answered) override;
  void OpenDecisionForm(std::string_view id, std::string_view text,
                        std::function<void()> acknowledged) override;
  void SetParent(QWidget* parent) { parent_ = parent; }
  using platform::Messages::ChooseFromList;
  std::optional<int> ChooseFromList(std::string_view id, const ListRequest& request) override;
  std::optional<int> AskNumber(std::string_view id, const NumberRequest& request) override;
  StringAnswer AskString(std::string_view id, const StringRequest& request) override;
  std::optional<std::vector<int>> ChooseManyFromList(std::string_view id,
                                                     const MultiListRequest& request) override;
  void ShowDiceForm(TDiceForm& form) override;
  void ShowDropOffForm(TDropOffForm& form) override;
  void ShowSectionForm(TSectionForm& form) override;
  void ShowSelectUnitsForm(TSelectUnitsForm& form) override;
  void ShowNavalAbortQueueForm(TNavalAbortQueueSelForm& form) override;
  void ShowUnitDialog(TUnitDlg& form) override;
  void ShowIncludeNotionalForm(TIncludeNotionalForm& form) override;
  void ShowAirTransportLandForm(TAirTransportLandForm& form) override;
  void ShowAirCombatResults(const std::vector<std::string>& lines) override;
  bool ShowBidForm(TBidForm& form) override;

 private:
  struct KeptForms;
  QWidget* parent_;
  std::unique_ptr<KeptForms> kept_;
};

class QtEventLoop : public platform::EventLoop {
 public:
  bool ProcessMessages(bool blocking) override;
  bool Terminating() const override;
};

class QtInput : public platform::Input {
 public:
  bool KeyIsDown(int virtualKey) const override;
};

class QtProgramInfo : public platform::ProgramInfo {
 public:
  platform::VersionInfo Version() const override;
  std::string ProgramFolder() const override;
  std::string UserFolder() const override;
  // The user folder the start-up option --user-folder names, so that two
  // instances on one machine keep their own files; empty: the system's.
  static void SetUserFolder(const std::string& folder);
};

// Text measured with the font metrics of the screen.
class QtTextMeasurer : public platform::TextMeasurer {
 public:
  int TextWidth(const platform::TextFont& font, std::string_view text) override;
  int TextHeight(const platform::TextFont& font, std::string_view text) override;
};

// The main window's three timers. The window connects what each one calls;
// the control step only switches them on and off.
class QtTimers : public platform::Timers {
 public:
  QtTimers();
  ~QtTimers() override;
  QtTimers(const QtTimers&) = delete;
  QtTimers& operator=(const QtTimers&) = delete;

  void SetCallback(platform::TimerId timer, std::function<void()> callback) override;
  void SetEnabled(platform::TimerId timer, bool enabled) override;
  bool Enabled(platform::TimerId timer) const override;
  void SetInterval(platform::TimerId timer, int milliseconds) override;
  int Interval(platform::TimerId timer) const override;

 private:
  static constexpr std::size_t kTimerCount = platform::kTimerCount;
  std::array<std::unique_ptr<QTimer>, kTimerCount> timers_;
  std::array<std::function<void()>, kTimerCount> callbacks_;
};

// Trace lines go to "Trace.log" in the user's data folder, or to the error
// output when that file cannot be written.
class QtTrace : public platform::Trace {
 public:
  explicit QtTrace(std::string fileName);
  void Line(std::string_view text) override;
  const std::string& FileName() const { return fileName_; }

 private:
  std::string fileName_;
  std::ofstream file_;
  bool opened_ = false;
};

// The program's platform: every service on Qt; the shell comes with the
// main window. A QApplication must exist.
// The load-status window: a progress dialog shown while the world loads.
class QtLoadStatus : public platform::LoadStatus {
 public:
  QtLoadStatus();
  ~QtLoadStatus() override;
  void SetLoadStatusLabel(std::string_view caption, int position, int percent) override;
  void OpenLoadStatus(std::string_view caption) override;
  void SetLoadActivity(std::string_view activity) override;
  void CloseLoadStatus() override;

 private:
  void MakeDialog();
  struct Dialog;
  std::unique_ptr<Dialog> dialog_;
};

// Today's date and the time in the forms of the system's locale.
class QtClock : public platform::Clock {
 public:
  std::string ShortDateText() override;
  std::string TimeText() override;
  int MillisecondsOfDay() override;
  platform::LocalDateTime Now() override;
  bool ShortDateMonthFirst() override;
};

// The screens Qt knows, the primary one first.
class QtMonitors : public platform::Monitors {
 public:
  std::vector<platform::MonitorRect> Rects() const override;
  int PixelsPerInch() const override;
};

// The program's platform: every service on Qt. A QApplication must exist.
platform::Platform MakeQtPlatform();

}  // namespace veltrana::qt
