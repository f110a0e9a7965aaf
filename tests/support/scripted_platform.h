#pragma once
// A platform whose answers come from a script: questions are answered from a
// queue (an unexpected question fails the test), messages are kept for the
// test to read, and waits run the pumps that tests register (typically the
// other computer's control step) until nothing is left to run.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "mapview/globe_pictures.h"
#include "platform/platform.h"

namespace veltrana::testing {

struct ShownMessage {
  platform::MessageKind kind;
  std::string id;
  std::string text;
};

// Thrown when a question comes that the script did not expect.
class UnexpectedQuestion : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ScriptedEventLoop;

class ScriptedMessages : public platform::Messages {
 public:
  // True unless the test said the player closes this box by its close box.
  bool Show(platform::MessageKind kind, std::string_view id, std::string_view text) override;
  bool AskYesNo(std::string_view id, std::string_view text) override;
  platform::YesNoCancel AskYesNoCancel(std::string_view id, std::string_view text) override;
  platform::YesNoCancel AskYesNoCancelLines(std::string_view id,
                                            const std::array<std::string, 3>& lines) override;
  // The pseudo-modal forms take their answers from the same queue as the
  // modal questions (ExpectYesNo; ExpectQuestion for the acknowledgement);
  // the answer comes at the next turn of the message loop, after the
  // loop's other work, as a player's click would.
  void OpenYesNoForm(std::string_view id, std::string_view question,
                     std::function<void(bool yes)> answered) override;
  void OpenDecisionForm(std::string_view id, std::string_view text,
                        std::function<void()> acknowledged) override;
  void SetEventLoop(ScriptedEventLoop* events) { events_ = events; }

  // The next box with this id is closed by its close box.
  void CloseNextBoxByCloseBox(std::string id) { closedBoxes_.push_back(std::move(id)); }
  // The three lines of each AskYesNoCancelLines, in order.
  std::vector<std::array<std::string, 3>> questionLines;

  // A player who answers the questions the script did not queue (none:
  // the question is unexpected); the queued answers come first.
  std::function<std::optional<platform::YesNoCancel>(std::string_view id, std::string_view text)>
      player;

  // A player who answers the number questions the script did not queue
  // (none: the question is unexpected); the queued answers come first. It
  // gives the number chosen, or none to cancel.
  std::function<std::optional<std::optional<int>>(std::string_view id, const NumberRequest& request)>
      numberPlayer;

  // A player who answers the lists of one choice the script did not queue
  // (none: the question is unexpected); the queued answers come first. It
  // gives the row chosen, or none to cancel.
  std::function<std::optional<std::optional<int>>(std::string_view id, const ListRequest& request)>
      listPlayer;

  // A player who answers the lists of many choices the script did not queue
  // (none: the question is unexpected); the queued answers come first. It
  // gives the rows chosen, or none to cancel.
  std::function<std::optional<std::optional<std::vector<int>>>(std::string_view id,
                                                                const MultiListRequest& request)>
      manyChoicesPlayer;

  // Queues the answer to the next question, which must carry this id.
  void ExpectQuestion(std::string id, platform::YesNoCancel answer);
  void ExpectYesNo(std::string id, bool yes);

  using platform::Messages::ChooseFromList;
  std::optional<int> ChooseFromList(std::string_view id, const ListRequest& request) override;
  std::optional<int> AskNumber(std::string_view id, const NumberRequest& request) override;
  // The string dialog: the next queued answer (the field typed in, OK or
  // Cancel), which must carry this id; the requests put so far.
  StringAnswer AskString(std::string_view id, const StringRequest& request) override;
  void ExpectString(std::string id, StringAnswer answer);
  std::vector<StringRequest> stringRequests;
  // The dice form: shown, then in entry mode the next number answer (id
  // "dice.form") is typed in and OK pressed when it allows, else the close
  // box closes it (none: the field emptied); a report is acknowledged.
  void ShowDiceForm(TDiceForm& form) override;
  struct ShownDiceForm {
    bool entry = false;
    std::string prompt;
    std::string rollText;  // the report's value, or the entry field's text
    int low = 0;
    int high = 0;
    int unit1 = 0;
    int unit2 = 0;
    bool okEnabled = false;
  };
  std::vector<ShownDiceForm> diceForms;
  // Queues the answer (an index, a number, or none for Cancel) to the next
  // list or number question, which must carry this id.
  void ExpectChoice(std::string id, std::optional<int> answer);
  void ExpectNumber(std::string id, std::optional<int> answer);
  // The lists (their items, and the whole requests) and number requests put
  // so far.
  std::vector<std::vector<std::string>> lists;
  std::vector<ListRequest> listRequests;
  std::vector<NumberRequest> numberRequests;
  // Queues the answer (the indices chosen, or none for Cancel) to the next
  // list of many choices, which must carry this id; the requests put so far.
  void ExpectChoices(std::string id, std::optional<std::vector<int>> answer);
  std::optional<std::vector<int>> ChooseManyFromList(std::string_view id,
                                                     const MultiListRequest& request) override;
  std::vector<MultiListRequest> multiListRequests;
  // The drop-off window: put as a list of many choices (id "move.drop_off",
  // the units' names, those that must stop chosen); the next answer's rows
  // are clicked and OK pressed, none presses Cancel, and while OK is
  // refused the next answer is taken. With dropOffScript set the test
  // presses the window's buttons itself.
  void ShowDropOffForm(TDropOffForm& form) override;
  // The "Choose Sea Section Box" window: put as a number question (the
  // form's id and caption, 0 to the highest box the units reach, Cancel
  // while the window allows it); the answer's section is clicked and OK
  // pressed, none presses Cancel. With sectionFormScript set the test plays
  // the window itself. Every window shown is counted.
  void ShowSectionForm(TSectionForm& form) override;
  std::function<void(TSectionForm&)> sectionFormScript;
  int sectionFormsShown = 0;
  // The "Select Units" window: selectUnitsScript plays the player when set;
  // else the rows shown are asked as a list (id "MapMouse.SelectUnits"),
  // the answer's rows selected and OK pressed (no answer: Cancel).
  void ShowSelectUnitsForm(TSelectUnitsForm& form) override;
  // The naval abort queue window: the script plays it; without one the
  // first current unit is chosen and OK pressed. Every form shown is counted.
  void ShowNavalAbortQueueForm(TNavalAbortQueueSelForm& form) override;
  std::function<void(TNavalAbortQueueSelForm&)> navalAbortQueueScript;
  int navalAbortQueueShown = 0;
  std::function<void(TSelectUnitsForm&)> selectUnitsScript;
  // The unit selection dialog: put as a list (the dialog's id, caption and
  // prompt, the units' names) to choose one from, or with multiple
  // selection many from; the answer's rows are clicked and OK pressed, none
  // presses Cancel. With unitDialogScript set the test plays the form
  // itself. Every form shown is counted.
  void ShowUnitDialog(TUnitDlg& form) override;
  std::function<void(TUnitDlg&)> unitDialogScript;
  int unitDialogsShown = 0;
  // The bidding window: counted, then bidScript plays the players' part
  // (none: closed at once).
  bool ShowBidForm(TBidForm& form) override {
    ++bidFormsShown;
    return bidScript ? bidScript(form) : false;
  }
  std::function<bool(TBidForm&)> bidScript;
  int bidFormsShown = 0;
  std::function<void(TDropOffForm&)> dropOffScript;
  // The notional phase's question: answered from the yes/no queue (id
  // "notional.include"); what each one showed.
  void ShowIncludeNotionalForm(TIncludeNotionalForm& form) override;
  struct ShownNotionalForm {
    std::string caption;
    std::string prompt;
    std::string factors;
    std::string without;
    std::string with;
  };
  std::vector<ShownNotionalForm> notionalForms;
  // The air transport's landing question: answered from the yes/no queue
  // (id "airtransport.land", yes lands); the units asked about, by number.
  void ShowAirTransportLandForm(TAirTransportLandForm& form) override;
  std::vector<int> landFormsAsked;

  const std::vector<ShownMessage>& Shown() const { return shown_; }
  void ClearShown() { shown_.clear(); }
  // The questions asked so far, by id, and their texts.
  const std::vector<std::string>& Asked() const { return asked_; }
  std::vector<std::string> questionTexts;
  std::size_t PendingAnswers() const { return answers_.size(); }

 private:
  platform::YesNoCancel Answer(std::string_view id, std::string_view text);

  struct Answer_ {
    std::string id;
    platform::YesNoCancel answer;
  };
  std::deque<Answer_> answers_;
  struct ValueAnswer {
    std::string id;
    std::optional<int> value;
  };
  std::optional<int> ValueAnswerFor(std::deque<ValueAnswer>& queue, std::string_view id,
                                    std::string_view text);
  std::deque<ValueAnswer> choices_;
  std::deque<ValueAnswer> numbers_;
  struct ChoicesAnswer {
    std::string id;
    std::optional<std::vector<int>> value;
  };
  std::deque<ChoicesAnswer> manyChoices_;
  std::deque<std::pair<std::string, StringAnswer>> strings_;
  std::vector<ShownMessage> shown_;
  std::vector<std::string> asked_;
  std::vector<std::string> closedBoxes_;
  ScriptedEventLoop* events_ = nullptr;
};

class ScriptedEventLoop : public platform::EventLoop {
 public:
  // A pump does one piece of pending work and answers whether it did any.
  using Pump = std::function<bool()>;

  // Runs the next posted work and every pump once. When none of them did
  // anything a blocking call can never return, and a platform::DeadlockError
  // is thrown. A non-blocking call may find nothing pending, but a wait that
  // keeps polling an idle loop can never end either: after kIdlePollLimit
  // idle non-blocking calls in a row it throws too.
  bool ProcessMessages(bool blocking) override;
  bool Terminating() const override { return terminating_; }

  void AddPump(Pump pump) { pumps_.push_back(std::move(pump)); }
  // Runs `work` once at the next ProcessMessages.
  void Post(std::function<void()> work) { posted_.push_back(std::move(work)); }
  void Terminate() { terminating_ = true; }

  static constexpr int kIdlePollLimit = 1000;

 private:
  std::vector<Pump> pumps_;
  std::deque<std::function<void()>> posted_;
  bool terminating_ = false;
  int idlePolls_ = 0;
};

class ScriptedInput : public platform::Input {
 public:
  bool KeyIsDown(int virtualKey) const override { return down_.count(virtualKey) != 0; }
  void Press(int virtualKey) { down_.insert(virtualKey); }
  void Release(int virtualKey) { down_.erase(virtualKey); }

 private:
  std::set<int> down_;
};

class ScriptedProgramInfo : public platform::ProgramInfo {
 public:
  platform::VersionInfo Version() const override { return version; }
  std::string ProgramFolder() const override { return programFolder; }
  std::string UserFolder() const override { return userFolder; }

  platform::VersionInfo version;
  std::string programFolder = "/veltrana";
  std::string userFolder = "/home/player/.local/share/veltrana";
};

// Timers that tick only when the test says so.
class ScriptedTimers : public platform::Timers {
 public:
  void SetEnabled(platform::TimerId timer, bool enabled) override {
    enabled_[static_cast<int>(timer)] = enabled;
  }
  bool Enabled(platform::TimerId timer) const override { return enabled_[static_cast<int>(timer)]; }
  void SetCallback(platform::TimerId timer, std::function<void()> callback) override {
    callbacks_[static_cast<int>(timer)] = std::move(callback);
  }
  void SetInterval(platform::TimerId timer, int milliseconds) override {
    intervals_[static_cast<std::size_t>(timer)] = milliseconds;
  }
  int Interval(platform::TimerId timer) const override { return intervals_[static_cast<std::size_t>(timer)]; }
  // One tick: calls the timer's callback when the timer is on; true when it did.
  bool Tick(platform::TimerId timer) {
    const int i = static_cast<int>(timer);
    if (!enabled_[i] || !callbacks_[i]) return false;
    callbacks_[i]();
    return true;
  }

 private:
  // As the window's resource has them: only the received-records timer runs.
  bool enabled_[platform::kTimerCount] = {false, true, false, false, false, false};
  std::array<int, platform::kTimerCount> intervals_ = platform::kTimerIntervals;
  std::function<void()> callbacks_[platform::kTimerCount];
};

// The monitors the test sets: one 1920 x 1080 monitor at 96 pixels per inch.
class ScriptedMonitors : public platform::Monitors {
 public:
  std::vector<platform::MonitorRect> Rects() const override { return rects; }
  int PixelsPerInch() const override { return pixelsPerInch; }
  std::vector<platform::MonitorRect> rects{{0, 0, 1920, 1080}};
  int pixelsPerInch = 96;
};

// A byte stream of a test: what is written is kept, and each read takes the
// next of the chunks the test queued.
class ScriptedConnection : public platform::Connection {
 public:
  bool Connected() const override { return connected; }
  bool Write(std::string_view bytes) override {
    if (!connected) return false;
    written.append(bytes);
    return true;
  }
  std::string ReadAvailable() override {
    if (chunks.empty()) return {};
    std::string chunk = std::move(chunks.front());
    chunks.pop_front();
    return chunk;
  }
  void Close() override { connected = false; }
  std::string PeerText() const override { return "127.0.0.1:5951"; }

  bool connected = true;
  std::string written;
  std::deque<std::string> chunks;
};

// Keeps every sent line and hands it to the sink a harness connects.
class ScriptedTransport : public platform::Transport {
 public:
  void SendGRL(std::string_view line) override {
    sent.emplace_back(line);
    if (sink) sink(std::string(line));
  }
  // Real connections, when a test gives a network.
  std::unique_ptr<platform::Connection> Connect(std::string_view host,
                                                std::uint16_t port) override {
    if (connector) return connector(host, port);
    return network != nullptr ? network->Connect(host, port) : nullptr;
  }
  std::unique_ptr<platform::Listener> Listen(std::string_view address,
                                             std::uint16_t port) override {
    return network != nullptr ? network->Listen(address, port) : nullptr;
  }
  std::string LocalAddresses() override { return network != nullptr ? network->LocalAddresses() : "127.0.0.1"; }
  std::string ResolvedAddresses(std::string_view host) override {
    return network != nullptr ? network->ResolvedAddresses(host) : "127.0.0.1";
  }
  platform::Connection* GameConnection() override { return game.get(); }
  void SetGameConnection(std::unique_ptr<platform::Connection> connection) override {
    game = std::move(connection);
  }
  // A scripted game connection, open.
  ScriptedConnection& OpenGame() {
    auto connection = std::make_unique<ScriptedConnection>();
    ScriptedConnection& made = *connection;
    game = std::move(connection);
    return made;
  }
  std::vector<std::string> sent;
  std::function<void(const std::string&)> sink;
  std::unique_ptr<platform::Connection> game;
  std::unique_ptr<platform::Transport> network;
  // Makes the connections a test scripts, before any network.
  std::function<std::unique_ptr<platform::Connection>(std::string_view host, std::uint16_t port)>
      connector;
};

// The web requests a test scripts: each request is kept, and answered by
// `answer` (none: unanswered, as from a host that is down). A StartGet
// waits in `pending` until the test finishes it; a test that gives `real`
// has every request made by that client instead.
class ScriptedHttp : public platform::Http {
 public:
  struct Request {
    std::string Method;  // "GET" or "POST"
    std::string Url;
    std::string Body;
  };
  platform::HttpReply Get(std::string_view url) override;
  platform::HttpReply Post(std::string_view url, std::string_view body) override;
  void StartGet(std::string_view url, std::function<void(const platform::HttpReply&)> done) override;
  void ClearCookies() override;
  // Answers the waiting StartGet requests, oldest first.
  void FinishPending();
  // The requests whose address holds `part`.
  std::size_t CountOf(std::string_view part) const;

  std::function<std::optional<std::string>(const Request&)> answer;
  std::vector<Request> requests;
  std::deque<std::pair<Request, std::function<void(const platform::HttpReply&)>>> pending;
  int cookiesCleared = 0;
  std::unique_ptr<platform::Http> real;

 private:
  platform::HttpReply Answer(const Request& request);
};

class ScriptedTrace : public platform::Trace {
 public:
  void Line(std::string_view text) override { lines.emplace_back(text); }
  // True when a trace line holds `part`.
  bool Has(std::string_view part) const {
    for (const auto& line : lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  std::vector<std::string> lines;
};

// The main window and the opening dialogs: answers come from queues; an
// opening screen with no answer queued chooses quit.
class ScriptedShell : public platform::Shell {
 public:
  void HideMainWindow() override { mainWindowShown = false; }
  void ShowMainFormEnableDone() override {
    mainWindowShown = true;
    doneEnabled = true;
  }
  void EnableDone(bool enabled) override { doneEnabled = enabled; }
  void ShowPhase(bool) override { ++phaseShown; }
  void CloseMainWindow() override { mainWindowClosed = true; }
  void SelectTheme(int) override {}
  void SetMainWindowOnTop(bool onTop) override { mainWindowOnTop = onTop; }
  void FixFlags() override { ++flagsFixed; }
  void Beep() override { ++beeps; }
  void ShowSwitchPlayer(const std::string& buttonText) override {
    switchPlayerButtons.push_back(buttonText);
  }
  void ShowImpulse(const std::string& text) override { impulseText = text; }
  void ShowTurn(const std::string& text) override { turnText = text; }
  void SetGameSaved(bool saved) override { gameSaved = saved; }
  void EnableActivities(bool enabled) override { activitiesEnabled = enabled; }
  // A dialog with a fake scripted for its number runs the fake (which plays
  // the player on the dialog's model) and gives its answer; the others give
  // 0 at once and stay open for the test.
  int ShowGameDialog(int number) override {
    gameDialogs.push_back(number);
    const auto fake = dialogFakes.find(number);
    return fake == dialogFakes.end() ? 0 : fake->second();
  }
  void CloseGameDialogs() override { ++gameDialogsClosed; }
  OpeningChoice ShowOpeningScreen() override {
    ++openingScreens;
    if (openingChoices.empty()) return {};
    OpeningChoice choice = openingChoices.front();
    openingChoices.pop_front();
    return choice;
  }
  bool ShowStartForm() override {
    ++startForms;
    if (startFormAnswers.empty()) return false;
    bool started = startFormAnswers.front();
    startFormAnswers.pop_front();
    return started;
  }

  void RemoveGameShortcuts() override { gameShortcutsRemoved = true; }
  void ShowChatButton(bool visible) override { chatButtonVisible = visible; }
  void UpdateViewToggles(const TViewSettings& settings) override {
    viewToggles = settings;
    ++viewTogglesUpdated;
  }
  void ShowStatus(bool visible) override { statusShown = visible; }
  void EnableToolBar(bool everyControl) override {
    toolBarEnabled = true;
    toolBarEveryControl = everyControl;
  }

  void OfferSetupFiles(bool offered) override { setupFilesOffered.push_back(offered); }
  void HideSetupCommands() override { setupCommandsHidden = true; }
  // Keeps each menu shown; the player chooses the next scripted command
  // (none when the script is empty).
  std::string ShowPopupMenu(const std::vector<platform::PopupMenuItem>& items, int, int) override {
    popupMenus.push_back(items);
    if (popupMenuChoices.empty()) return {};
    std::string chosen = popupMenuChoices.front();
    popupMenuChoices.pop_front();
    return chosen;
  }

  // A note dialog is played by the script; without one it closes unanswered.
  void ShowNoteDialog(TNoteDialog& dialog) override {
    ++noteDialogsShown;
    if (noteDialogScript) noteDialogScript(dialog);
  }

  // Each file dialog asked for; the player's next scripted answer (a
  // cancel when the script is empty).
  std::optional<std::string> ChooseFile(const FileDialogRequest& request) override {
    fileRequests.push_back(request);
    if (fileChoices.empty()) return std::nullopt;
    std::optional<std::string> chosen = fileChoices.front();
    fileChoices.pop_front();
    return chosen;
  }
  void SetMainCaption(const std::string& caption) override { mainCaption = caption; }
  // The restore window plays the scripted player on its model; without one
  // the window is closed by its close box.
  void ShowHelpText(const std::string& text) override { helpTexts.push_back(text); }
  std::vector<std::string> helpTexts;

  bool OpenUrl(const std::string& url) override {
    urlsOpened.push_back(url);
    return true;
  }
  bool OpenFolder(const std::string& folder) override {
    foldersOpened.push_back(folder);
    return true;
  }
  std::vector<std::string> urlsOpened;
  std::vector<std::string> foldersOpened;

  void ShowRestoreGameWindow(TGameRestoreForm& form) override {
    ++restoreWindows;
    if (restoreWindowFake) restoreWindowFake(form);
  }

  std::vector<FileDialogRequest> fileRequests;
  std::deque<std::optional<std::string>> fileChoices;
  std::string mainCaption;
  int restoreWindows = 0;
  std::function<void(TGameRestoreForm&)> restoreWindowFake;
  std::vector<std::vector<platform::PopupMenuItem>> popupMenus;
  std::deque<std::string> popupMenuChoices;
  std::function<void(TNoteDialog&)> noteDialogScript;
  int noteDialogsShown = 0;
  std::deque<OpeningChoice> openingChoices;
  std::deque<bool> startFormAnswers;
  int openingScreens = 0;
  int startForms = 0;
  int phaseShown = 0;
  int flagsFixed = 0;
  int beeps = 0;
  std::vector<std::string> switchPlayerButtons;
  std::string impulseText;
  std::string turnText;
  bool gameSaved = true;
  bool activitiesEnabled = false;
  std::vector<int> gameDialogs;
  std::map<int, std::function<int()>> dialogFakes;
  int gameDialogsClosed = 0;
  bool mainWindowShown = false;
  bool mainWindowClosed = false;
  bool mainWindowOnTop = false;
  bool doneEnabled = false;
  // A new game's look of the main window.
  bool gameShortcutsRemoved = false;
  bool chatButtonVisible = true;
  TViewSettings viewToggles{};
  int viewTogglesUpdated = 0;
  bool statusShown = false;
  bool toolBarEnabled = false;
  bool toolBarEveryControl = false;
  // Each offer of the set-up's file commands, in order.
  std::vector<bool> setupFilesOffered;
  bool setupCommandsHidden = false;
};

// Every character as wide as half the font size and lines one and a half
// times the size, so that tests can work label sizes out by hand.
class FixedWidthTextMeasurer : public platform::TextMeasurer {
 public:
  int TextWidth(const platform::TextFont& font, std::string_view text) override;
  int TextHeight(const platform::TextFont& font, std::string_view text) override;

  int charWidthPercent = 50;    // of the font size, per character
  int lineHeightPercent = 150;  // of the font size
  // Set: every measurement fails, as a platform without the font would.
  bool failing = false;
  // The fonts asked for, last one last.
  std::vector<platform::TextFont> fontsUsed;
};

// Keeps every progress report of a load.
class ScriptedLoadStatus : public platform::LoadStatus {
 public:
  struct Report {
    std::string caption;
    int position;
    int percent;
  };
  void SetLoadStatusLabel(std::string_view caption, int position, int percent) override {
    reports.push_back({std::string(caption), position, percent});
  }
  void OpenLoadStatus(std::string_view caption) override {
    open = true;
    windowCaption = caption;
  }
  void SetLoadActivity(std::string_view text) override { activity = text; }
  void CloseLoadStatus() override {
    open = false;
    ++closed;
  }
  // The captions in the order first shown.
  std::vector<std::string> Captions() const {
    std::vector<std::string> captions;
    for (const Report& r : reports) {
      if (captions.empty() || captions.back() != r.caption) captions.push_back(r.caption);
    }
    return captions;
  }
  std::vector<Report> reports;
  // The window of a game being created: open now, its caption and activity
  // line, how often it was closed.
  bool open = false;
  std::string windowCaption;
  std::string activity;
  int closed = 0;
};

// Keeps what the views were told, in order.
class ScriptedViews : public platform::ViewNotifications {
 public:
  struct Hex {
    int column;
    int row;
    friend bool operator==(const Hex&, const Hex&) = default;
  };
  void RedrawHex(int column, int row) override { redrawnHexes.push_back({column, row}); }
  void ChangeDisplayedCountry(int countryId) override {
    displayedCountries.push_back(countryId);
    if (globeSession != nullptr) GlobeChangeDisplayedCountry(*globeSession, countryId);
  }
  // The session whose global map pictures the notices reach, as the
  // program's views pass them on (null: none).
  Session* globeSession = nullptr;
  void EnableRecompute() override { ++recomputeEnabled; }
  void UnitsMapHexColor(int column, int row, std::uint32_t color) override {
    if (globeSession != nullptr) GlobeUnitsMapHexColor(*globeSession, column, row);
    if (keepsMapColors) unitsMapColors.push_back({{column, row}, color});
  }
  void UnitsControllersChanged() override {
    if (globeSession != nullptr) GlobeUnitsControllersChanged(*globeSession);
  }
  void RedrawConvoyMap(int majorPower) override {
    convoyMaps.push_back(majorPower);
    if (globeSession != nullptr) GlobeRedrawConvoyMap(*globeSession, majorPower);
  }
  void UnitsChanging(bool changing) override { unitsChanging.push_back(changing); }
  void FixPreviousNext() override { notices.push_back("FixPreviousNext"); }
  void RefreshSelectableUnits() override { notices.push_back("RefreshSelectableUnits"); }
  void RepaintUnitList() override { notices.push_back("RepaintUnitList"); }
  void RefreshLendLeaseAir() override { notices.push_back("RefreshLendLeaseAir"); }
  void RefreshTradeList() override { notices.push_back("RefreshTradeList"); }
  void AutoCycle() override { notices.push_back("AutoCycle"); }
  void GoToNextSelectableUnit() override { notices.push_back("GoToNextSelectableUnit"); }
  void SortSelectable() override { notices.push_back("SortSelectable"); }
  void UnitChanged() override { notices.push_back("UnitChanged"); }
  void UnitsMoved() override { notices.push_back("UnitsMoved"); }
  void PlayHistoricalVideo(int number) override {
    notices.push_back("PlayHistoricalVideo " + std::to_string(number));
  }
  void CenterSelectedMapOn(int column, int row) override {
    notices.push_back("CenterSelectedMapOn " + std::to_string(column) + "," + std::to_string(row));
  }
  void ShowHexControl() override { notices.push_back("ShowHexControl"); }
  void SelectHex(int column, int row) override {
    notices.push_back("SelectHex " + std::to_string(column) + "," + std::to_string(row));
  }
  void RedrawStack(int column, int row) override {
    notices.push_back("RedrawStack " + std::to_string(column) + "," + std::to_string(row));
    if (stackRedrawn) stackRedrawn(column, row);
  }
  // Told after each RedrawStack, so that a test sees what holds meanwhile.
  std::function<void(int column, int row)> stackRedrawn;
  void CenterOnHex(int column, int row) override {
    notices.push_back("CenterOnHex " + std::to_string(column) + "," + std::to_string(row));
  }
  void RedrawHexControl(int column, int row) override {
    redrawnHexControls.push_back({column, row});
  }
  void ControlMapHexColor(int column, int row, std::uint32_t color) override {
    if (globeSession != nullptr) GlobeControlMapHexColor(*globeSession, column, row);
    if (keepsMapColors) controlMapColors.push_back({{column, row}, color});
  }
  void InvalidateMaps() override { notices.push_back("InvalidateMaps"); }
  void RefreshProductionMap() override {
    if (globeSession != nullptr) GlobeRefreshProductionMap(*globeSession);
  }
  void WeatherMapHexColor(int column, int row, std::uint32_t color) override {
    if (globeSession != nullptr) GlobeWeatherMapHexColor(*globeSession, column, row);
    if (keepsMapColors) weatherMapColors.push_back({{column, row}, color});
  }
  void UpdateCursors() override { notices.push_back("UpdateCursors"); }
  void ShowMovingStack(bool show) override {
    notices.push_back(show ? "ShowMovingStack" : "HideMovingStack");
  }
  void StopSoundEffect() override { notices.push_back("StopSoundEffect"); }
  void ClearLockedStack() override { notices.push_back("ClearLockedStack"); }
  // Kept apart from the notices, which many tests compare whole.
  void ShowActivities() override { ++activitiesShown; }
  void Clear() {
    redrawnHexControls.clear();
    controlMapColors.clear();
    weatherMapColors.clear();
    redrawnHexes.clear();
    displayedCountries.clear();
    recomputeEnabled = 0;
    unitsMapColors.clear();
    convoyMaps.clear();
    unitsChanging.clear();
    notices.clear();
    activitiesShown = 0;
  }
  std::vector<Hex> redrawnHexes;
  int activitiesShown = 0;
  std::vector<int> displayedCountries;
  int recomputeEnabled = 0;
  struct HexColor {
    Hex hex;
    std::uint32_t color;
    friend bool operator==(const HexColor&, const HexColor&) = default;
  };
  // Off, the hexes' colours on the small maps are not kept: a game played
  // through whole turns colours every hex of the weather map at each roll
  // and never reads them.
  bool keepsMapColors = true;
  std::vector<HexColor> unitsMapColors;
  std::vector<Hex> redrawnHexControls;
  std::vector<HexColor> controlMapColors;
  std::vector<HexColor> weatherMapColors;
  std::vector<int> convoyMaps;
  std::vector<bool> unitsChanging;
  // The main window's selection notices, by name, in order.
  std::vector<std::string> notices;
};

// A clock that stands still at the time the test sets.
class ScriptedClock : public platform::Clock {
 public:
  std::string ShortDateText() override { return date; }
  std::string TimeText() override { return time; }
  // Each reading advances by step, so timed steps show known figures.
  int MillisecondsOfDay() override {
    const int now = milliseconds;
    milliseconds += step;
    return now;
  }
  platform::LocalDateTime Now() override { return now; }
  bool ShortDateMonthFirst() override { return monthFirst; }
  bool monthFirst = true;

  std::string date = "3/14/2024";
  std::string time = "13:05:09";
  int milliseconds = 47109000;
  int step = 0;
  // Thursday, March 14, 2024, 1:05 pm.
  platform::LocalDateTime now{2024, 3, 14, 4, 13, 5};
};

// The stand-ins of rules not built yet that let their callers go on: every
// call, with its arguments as the stand-in gave them.
class RecordingStandIns : public platform::StandIns {
 public:
  struct Call {
    std::string rule;
    std::vector<std::string> args;
  };
  void PassedBy(std::string_view Rule, std::vector<std::string> Args) override;
  // Calls of the rule, whatever they were asked.
  std::int32_t Count(std::string_view Rule) const;
  bool Called(std::string_view Rule) const { return Count(Rule) > 0; }
  // A call of the rule with exactly these arguments.
  bool Has(std::string_view Rule, const std::vector<std::string>& Args) const;
  std::vector<Call> calls;
};

// Files kept in memory by path, folders as a set of paths; or, with a disk
// folder set, written there through the program's atomic writer on a disk
// that takes `capacity` bytes a write (a full disk midway).
class ScriptedFiles : public platform::FileStore {
 public:
  bool Replace(const std::string& path, std::string_view bytes, std::string& error) override;
  bool CreateFolders(const std::string& path) override;
  // The time set for the path, else none.
  std::optional<platform::LocalDateTime> ModifiedAt(const std::string& path) override;
  // The kept files directly in the folder (from the disk when onDisk).
  std::vector<std::string> ListFiles(const std::string& folder,
                                     std::string_view extension) override;
  // The kept files (from the disk when onDisk).
  bool Exists(const std::string& path) override;
  // A made folder, a parent of one, or a folder holding a kept file (from
  // the disk when onDisk).
  bool FolderExists(const std::string& path) override;
  // The kept bytes (from the disk when onDisk).
  std::optional<std::string> Read(const std::string& path) override;
  bool Remove(const std::string& path) override;

  std::map<std::string, std::string> files;
  std::map<std::string, platform::LocalDateTime> modifiedAt;
  std::set<std::string> folders;
  // Writes that failed, with their reasons.
  std::vector<std::string> failures;
  // True: files go to the real disk (paths as given).
  bool onDisk = false;
  std::size_t capacity = static_cast<std::size_t>(-1);
  // False: a saved game (".GAM") written in memory is kept by name alone,
  // its bytes dropped, for a long play that never reads back the megabytes
  // of the automatic saves it writes at every phase; the small files (the
  // screen layouts the restores read back) keep theirs.
  bool keepBytes = true;
  // Folders that cannot be made.
  std::set<std::string> refusedFolders;
  // Told of each file kept in memory as it is written, while the writer's
  // state still stands as the file holds it.
  std::function<void(const std::string& path)> written;
};

// The scripted services, with typed access for the test that made them.
class ScriptedPlatform {
 public:
  ScriptedPlatform();

  // Hands the services to a session; the typed references stay valid as long
  // as that session lives.
  platform::Platform Take();

  ScriptedMessages& messages() { return *messages_; }
  ScriptedEventLoop& events() { return *events_; }
  ScriptedInput& input() { return *input_; }
  ScriptedProgramInfo& program() { return *program_; }
  ScriptedTimers& timers() { return *timers_; }
  ScriptedTransport& transport() { return *transport_; }
  ScriptedTrace& trace() { return *trace_; }
  ScriptedShell& shell() { return *shell_; }
  FixedWidthTextMeasurer& textMeasurer() { return *textMeasurer_; }
  ScriptedLoadStatus& loadStatus() { return *loadStatus_; }
  ScriptedViews& views() { return *views_; }
  ScriptedClock& clock() { return *clock_; }
  ScriptedMonitors& monitors() { return *monitors_; }
  RecordingStandIns& standIns() { return *standIns_; }
  ScriptedFiles& files() { return *files_; }
  ScriptedHttp& http() { return *http_; }

 private:
  platform::Platform platform_;
  ScriptedMessages* messages_;
  ScriptedEventLoop* events_;
  ScriptedInput* input_;
  ScriptedProgramInfo* program_;
  ScriptedTimers* timers_;
  ScriptedTransport* transport_;
  ScriptedTrace* trace_;
  ScriptedShell* shell_;
  FixedWidthTextMeasurer* textMeasurer_;
  ScriptedLoadStatus* loadStatus_;
  ScriptedViews* views_;
  ScriptedClock* clock_;
  ScriptedMonitors* monitors_;
  RecordingStandIns* standIns_;
  ScriptedFiles* files_;
  ScriptedHttp* http_;
};

}  // namespace veltrana::testing
