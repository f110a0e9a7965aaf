/*
 * Plays the player and the outside world for a session under test. Questions and forms end in a
 * few queue lookups: a queued answer with the right id is used first, then a player callback where
 * one exists, and otherwise the test fails and UnexpectedQuestion is thrown. Forms are driven
 * through their own click handlers, so their rules still run. Pseudo-modal answers are posted to
 * the event loop and arrive at a later turn. Files and web requests are held in memory unless a
 * test switches them to the real ones. The session owns the services once Take has moved them out.
 */
#include "support/scripted_platform.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "combat/naval_abort_queue.h"
#include "game/dice_form.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "airmissions/air_transport_land_form.h"
#include "phases/include_notional_form.h"
#include "ui/drop_off_form.h"
#include "ui/section_form.h"
#include "panels/select_units_form.h"
#include "game/unit_dialog.h"
#include "units/unit.h"

namespace veltrana::testing {

// Entries in closedBoxes_ match by id wherever they stand in the list, unlike the answer queues,
// where the front entry must match. Each entry closes one box: with "a" listed once, the first
// Show of "a" gives false and the second true.
bool ScriptedMessages::Show(platform::MessageKind kind, std::string_view id,
                            std::string_view text) {
  shown_.push_back({kind, std::string(id), std::string(text)});
  const auto closed = std::find(closedBoxes_.begin(), closedBoxes_.end(), id);
  if (closed == closedBoxes_.end()) return true;
  closedBoxes_.erase(closed);
  return false;
}

// The question is recorded before it is resolved, so Asked() also holds one that ends in a
// failure. A front entry with another id is left in place: with "b" at the front, question "a"
// goes to `player`, and "b" still waits for its own question.
platform::YesNoCancel ScriptedMessages::Answer(std::string_view id, std::string_view text) {
  asked_.emplace_back(id);
  questionTexts.emplace_back(text);
  if ((answers_.empty() || answers_.front().id != id) && player) {
    if (const auto answer = player(id, text)) return *answer;
  }
  // Reached with no usable answer from either source. ADD_FAILURE marks the test failed even if
  // the code under test catches the exception, and the throw stops that code from going on with an
  // invented answer.
  if (answers_.empty() || answers_.front().id != id) {
    std::string what = "unexpected question " + std::string(id) + ": " + std::string(text);
    if (!answers_.empty()) what += " (the script expected " + answers_.front().id + ")";
    ADD_FAILURE() << what;
    throw UnexpectedQuestion(what);
  }
  const auto answer = answers_.front().answer;
  answers_.pop_front();
  return answer;
}

// Cancel counts as no here, because just Yes gives true.
bool ScriptedMessages::AskYesNo(std::string_view id, std::string_view text) {
  return Answer(id, text) == platform::YesNoCancel::Yes;
}

platform::YesNoCancel ScriptedMessages::AskYesNoCancel(std::string_view id, std::string_view text) {
  return Answer(id, text);
}

// The first line alone serves as the question's text for `player`, questionTexts and the failure
// message; all three lines are kept in questionLines.
platform::YesNoCancel ScriptedMessages::AskYesNoCancelLines(
    std::string_view id, const std::array<std::string, 3>& lines) {
  questionLines.push_back(lines);
  return Answer(id, lines[0]);
}

// The answer is settled now, so an unexpected question throws at the call that opened the form;
// the callback alone waits for the loop. The callback is moved into the posted work because the
// caller's copy may be gone by then.
void ScriptedMessages::OpenYesNoForm(std::string_view id, std::string_view question,
                                     std::function<void(bool yes)> answered) {
  const bool yes = Answer(id, question) == platform::YesNoCancel::Yes;
  if (events_ == nullptr) throw std::logic_error("the scripted messages have no event loop");
  events_->Post([answered = std::move(answered), yes] { answered(yes); });
}

// Which answer was queued makes no difference, but one must be there, or `player` must give it:
// the text still counts as a question and fails the test when nobody expected it.
void ScriptedMessages::OpenDecisionForm(std::string_view id, std::string_view text,
                                        std::function<void()> acknowledged) {
  Answer(id, text);
  if (events_ == nullptr) throw std::logic_error("the scripted messages have no event loop");
  events_->Post(std::move(acknowledged));
}

void ScriptedMessages::ExpectQuestion(std::string id, platform::YesNoCancel answer) {
  answers_.push_back({std::move(id), answer});
}

// Shared by the list, number and dice questions, each passing its own queue. It knows nothing of
// the player callbacks, so callers try those first. An entry whose value is none is a real answer,
// Cancel, and differs from an empty queue, which throws.
std::optional<int> ScriptedMessages::ValueAnswerFor(std::deque<ValueAnswer>& queue,
                                                    std::string_view id, std::string_view text) {
  asked_.emplace_back(id);
  if (queue.empty() || queue.front().id != id) {
    std::string what = "unexpected question " + std::string(id) + ": " + std::string(text);
    if (!queue.empty()) what += " (the script expected " + queue.front().id + ")";
    ADD_FAILURE() << what;
    throw UnexpectedQuestion(what);
  }
  const std::optional<int> answer = queue.front().value;
  queue.pop_front();
  return answer;
}

std::optional<int> ScriptedMessages::ChooseFromList(std::string_view id,
                                                    const ListRequest& request) {
  lists.push_back(request.items);
  listRequests.push_back(request);
  // The callback is asked just when the queue cannot answer. Its result has two layers: an empty
  // outer optional means it does not know the question, which then falls through to the failure;
  // an empty inner one means Cancel.
  if (listPlayer && (choices_.empty() || choices_.front().id != id)) {
    if (const auto answer = listPlayer(id, request)) {
      // This path skips ValueAnswerFor, which would have recorded the id, so it is recorded here
      // to keep one entry per question.
      asked_.emplace_back(id);
      return *answer;
    }
  }
  return ValueAnswerFor(choices_, id, request.prompt);
}

std::optional<int> ScriptedMessages::AskNumber(std::string_view id, const NumberRequest& request) {
  numberRequests.push_back(request);
  if (numberPlayer && (numbers_.empty() || numbers_.front().id != id)) {
    if (const auto answer = numberPlayer(id, request)) {
      asked_.emplace_back(id);
      return *answer;
    }
  }
  return ValueAnswerFor(numbers_, id, request.prompt);
}

// The form's state is copied after FormShow and before anything is typed, so diceForms holds what
// the player first saw. A report needs no queued answer: it is recorded and acknowledged.
void ScriptedMessages::ShowDiceForm(TDiceForm& form) {
  form.FormShow();
  ShownDiceForm shown;
  shown.entry = form.ShowingInteger;
  shown.prompt = form.Prompt;
  shown.rollText = form.ShowingInteger ? form.NumberIText : form.RollInteger;
  shown.low = form.NumberILow;
  shown.high = form.NumberIHigh;
  shown.unit1 = form.TwoDiceVisible ? form.PicTwo1 : form.PicOne;
  shown.unit2 = form.PicTwo2;
  shown.okEnabled = form.OKEnabled;
  diceForms.push_back(shown);
  if (!form.ShowingInteger) {
    form.OKClick();
    return;
  }
  // Goes straight to the number queue, so numberPlayer is not consulted and numberRequests does
  // not grow for a dice form.
  const std::optional<int> typed = ValueAnswerFor(numbers_, "dice.form", form.Prompt);
  // The number travels as text, as typing would give it: 7 becomes "7", and none becomes an empty
  // field. The form itself then decides through OKEnabled whether the entry is accepted.
  form.NumberIChange(typed ? std::to_string(*typed) : std::string());
  if (form.OKEnabled) {
    form.OKClick();
  } else {
    form.CloseBoxClick();
  }
}

void ScriptedMessages::ExpectChoice(std::string id, std::optional<int> answer) {
  choices_.push_back({std::move(id), answer});
}

void ScriptedMessages::ExpectNumber(std::string id, std::optional<int> answer) {
  numbers_.push_back({std::move(id), answer});
}

// Strings have no player callback, so each one must be queued with ExpectString.
platform::Messages::StringAnswer ScriptedMessages::AskString(std::string_view id,
                                                            const StringRequest& request) {
  stringRequests.push_back(request);
  asked_.emplace_back(id);
  if (strings_.empty() || strings_.front().first != id) {
    const std::string what = "unexpected question " + std::string(id) + ": " + request.prompt;
    ADD_FAILURE() << what;
    throw UnexpectedQuestion(what);
  }
  StringAnswer answer = strings_.front().second;
  strings_.pop_front();
  return answer;
}

void ScriptedMessages::ExpectString(std::string id, StringAnswer answer) {
  strings_.emplace_back(std::move(id), std::move(answer));
}

void ScriptedMessages::ExpectChoices(std::string id, std::optional<std::vector<int>> answer) {
  manyChoices_.push_back({std::move(id), std::move(answer)});
}

std::optional<std::vector<int>> ScriptedMessages::ChooseManyFromList(
    std::string_view id, const MultiListRequest& request) {
  multiListRequests.push_back(request);
  asked_.emplace_back(id);
  // Three states are needed: an empty outer optional means nobody has answered yet, an empty inner
  // one means Cancel, and otherwise it holds the chosen rows, possibly none of them.
  std::optional<std::optional<std::vector<int>>> played;
  if (manyChoicesPlayer && (manyChoices_.empty() || manyChoices_.front().id != id)) {
    played = manyChoicesPlayer(id, request);
  }
  if (!played && (manyChoices_.empty() || manyChoices_.front().id != id)) {
    std::string what = "unexpected question " + std::string(id) + ": " + request.prompt;
    if (!manyChoices_.empty()) what += " (the script expected " + manyChoices_.front().id + ")";
    ADD_FAILURE() << what;
    throw UnexpectedQuestion(what);
  }
  if (!played) {
    played = std::move(manyChoices_.front().value);
    manyChoices_.pop_front();
  }
  // These checks mark the test failed but do not throw, so the answer is still returned and the
  // run goes on.
  std::optional<std::vector<int>> answer = std::move(*played);
  // The window refuses what the player could not do there.
  if (!answer && !request.canCancel) ADD_FAILURE() << "no Cancel in " << id;
  // A negative maxChosen means no limit. With a limit of 2, an answer of {0, 1, 4} records a
  // failure and all three rows are still returned.
  if (answer && request.maxChosen >= 0 && static_cast<int>(answer->size()) > request.maxChosen) {
    ADD_FAILURE() << "more than " << request.maxChosen << " chosen in " << id;
  }
  return answer;
}

// Without a script the dialog is turned into a plain list question under its own id, so
// ExpectChoice answers a single selection and ExpectChoices a multiple one. Row numbers are
// indices into form.Units.
void ScriptedMessages::ShowUnitDialog(TUnitDlg& form) {
  ++unitDialogsShown;
  if (unitDialogScript) {
    unitDialogScript(form);
    return;
  }
  const TUnitDialog& dialog = form.Dialog;
  std::vector<std::string> names;
  for (const TUnit* unit : form.Units) names.push_back(unit->ViewName());
  if (!form.MultiSelect) {
    ListRequest request{dialog.Caption, dialog.Prompt, names, !dialog.NoCancel, form.CurrentRow};
    const std::optional<int> answer = ChooseFromList(dialog.Id, request);
    if (!answer) {
      form.CancelButClick();
      return;
    }
    // A read-only dialog still takes an answer from the script, but its row is not clicked; any
    // answer other than Cancel just presses OK.
    if (!dialog.ReadOnly()) form.StackViewerClick(*answer);
    form.OKButClick();
    return;
  }
  MultiListRequest request;
  request.caption = dialog.Caption;
  request.prompt = dialog.Prompt;
  request.items = names;
  request.chosen = form.RowSelected;
  request.maxChosen = form.SCountMax;
  request.canCancel = !dialog.NoCancel;
  const std::optional<std::vector<int>> answer = ChooseManyFromList(dialog.Id, request);
  if (!answer) {
    form.CancelButClick();
    return;
  }
  // Rows already selected are not clicked again, so the answer adds to the selection the form
  // opened with: if row 0 is selected, an answer of {0, 2} clicks row 2 alone.
  for (const int row : *answer) {
    if (!form.RowSelected[static_cast<std::size_t>(row)]) form.StackViewerClick(row);
  }
  form.OKButClick();
}

void ScriptedMessages::ShowDropOffForm(TDropOffForm& form) {
  form.FormShow();
  if (dropOffScript) {
    dropOffScript(form);
    return;
  }
  MultiListRequest request;
  request.caption = TDropOffForm::kCaption;
  request.prompt = TDropOffForm::kPrompt;
  for (std::size_t i = 0; i < form.Units.size(); ++i) {
    request.items.push_back(form.Units[i]->DisplayName());
    request.chosen.push_back(form.Selected[i]);
  }
  // The form decides when it closes: a refused OK or Cancel goes round again and takes another
  // answer. If neither the queue nor the player callback has one, the unexpected question throws
  // and so ends the loop.
  for (;;) {
    const std::optional<std::vector<int>> answer = ChooseManyFromList("move.drop_off", request);
    if (!answer) {
      if (form.CancelButClick()) return;
      continue;
    }
    // Clearing first makes the answer the whole selection, whatever rows the form had chosen when
    // it opened.
    form.SelectNoneClick();
    for (int row : *answer) form.UnitClick(static_cast<std::size_t>(row), true);
    if (form.OKButClick()) return;
  }
}

// Asked through AskNumber, so both ExpectNumber and numberPlayer can answer, under the id the form
// carries. Both buttons can be refused, and each refusal needs a further answer.
void ScriptedMessages::ShowSectionForm(TSectionForm& form) {
  ++sectionFormsShown;
  if (sectionFormScript) {
    sectionFormScript(form);
    return;
  }
  NumberRequest request;
  request.caption = form.Caption;
  request.prompt = TSectionForm::kPrompt;
  request.low = 0;
  request.high = form.Reach();
  request.value = 0;
  request.canCancel = form.FCancelAllowed;
  for (;;) {
    const std::optional<int> answer = AskNumber(form.Id, request);
    if (!answer) {
      if (form.CancelClick()) return;
      continue;
    }
    form.SectionClick(*answer);
    if (form.OKClick()) return;
  }
}

void ScriptedMessages::ShowNavalAbortQueueForm(TNavalAbortQueueSelForm& form) {
  ++navalAbortQueueShown;
  if (navalAbortQueueScript) {
    navalAbortQueueScript(form);
    return;
  }
  form.MoveToSelected({0});
  form.OKClick();
}

// Unlike the drop-off window this one asks once: if the chosen rows leave OK disabled, the window
// is cancelled instead of asking again.
void ScriptedMessages::ShowSelectUnitsForm(TSelectUnitsForm& form) {
  form.FormShow();
  if (selectUnitsScript) {
    selectUnitsScript(form);
    return;
  }
  MultiListRequest request;
  request.caption = TSelectUnitsForm::kCaption;
  for (std::size_t i = 0; i < form.Displayed.size(); ++i) {
    request.items.push_back(form.Displayed[i]->DisplayName());
    request.chosen.push_back(form.RowSelected[i]);
  }
  const std::optional<std::vector<int>> answer = ChooseManyFromList("MapMouse.SelectUnits", request);
  if (!answer) {
    form.CancelClick();
    return;
  }
  form.SelectNoneClick();
  for (int row : *answer) form.RowClick(static_cast<std::size_t>(row), true);
  if (form.OKEnabled()) {
    form.OKClick();
  } else {
    form.CancelClick();
  }
}

// What the form shows is copied before a button is pressed, so the record does not depend on what
// the click handlers change.
void ScriptedMessages::ShowIncludeNotionalForm(TIncludeNotionalForm& form) {
  notionalForms.push_back({form.Caption, form.Prompt, form.L, form.LNoNotional, form.LNotional});
  if (AskYesNo("notional.include", form.Prompt)) {
    form.YesClick();
  } else {
    form.NoClick();
  }
}

void ScriptedMessages::ShowAirTransportLandForm(TAirTransportLandForm& form) {
  landFormsAsked.push_back(form.Carried().ID);
  if (AskYesNo("airtransport.land", form.LLabel())) {
    form.YesClick();
  } else {
    form.NoClick();
  }
}

void ScriptedMessages::ExpectYesNo(std::string id, bool yes) {
  ExpectQuestion(std::move(id), yes ? platform::YesNoCancel::Yes : platform::YesNoCancel::No);
}

// One turn runs at most one posted item, then each pump. Work posted during the turn waits for a
// later one, which is how a posted click arrives after the code that opened its form has returned
// to the loop.
bool ScriptedEventLoop::ProcessMessages(bool blocking) {
  if (terminating_) return false;
  bool worked = false;
  if (!posted_.empty()) {
    // Taken off the queue before it runs, because the work may post more or call ProcessMessages
    // itself; left at the front, it would run again in such a nested call.
    auto work = std::move(posted_.front());
    posted_.pop_front();
    work();
    worked = true;
  }
  // Index loop: a pump may add pumps.
  for (std::size_t i = 0; i < pumps_.size(); ++i) {
    if (pumps_[i]()) worked = true;
  }
  // Any progress restarts the idle count. Otherwise a blocking call throws at once, while
  // non-blocking calls are allowed 1000 idle turns in a row and the 1001st throws. The count is
  // cleared before the throw, so a test that catches the error starts afresh.
  if (worked || terminating_) {
    idlePolls_ = 0;
  } else if (blocking || ++idlePolls_ > kIdlePollLimit) {
    idlePolls_ = 0;
    throw platform::DeadlockError("a wait can never end: nothing is left to run");
  }
  // Work or a pump may have called Terminate during this very turn, so the flag is read again
  // here.
  return !terminating_;
}

// The division comes last and rounds down once for the whole text: 3 characters at size 9 and 50
// percent give 1350 / 100 = 13, not 3 times 4. Length is counted in bytes, so a character of
// several bytes is wider.
int FixedWidthTextMeasurer::TextWidth(const platform::TextFont& font, std::string_view text) {
  if (failing) throw std::runtime_error("no such font: " + font.name);
  fontsUsed.push_back(font);
  return static_cast<int>(text.size()) * font.size * charWidthPercent / 100;
}

// The text does not matter, so this is the height of one line: size 9 at 150 percent gives 13. A
// failing measurement throws before its font is recorded.
int FixedWidthTextMeasurer::TextHeight(const platform::TextFont& font, std::string_view) {
  if (failing) throw std::runtime_error("no such font: " + font.name);
  fontsUsed.push_back(font);
  return font.size * lineHeightPercent / 100;
}

// The request is recorded before it is answered, also when `real` carries it out. With no `answer`
// set, or when it returns none, the reply carries an error text instead of a status; a returned
// string becomes a 200 reply, even if it is empty.
platform::HttpReply ScriptedHttp::Answer(const Request& request) {
  requests.push_back(request);
  if (real != nullptr) {
    return request.Method == "POST" ? real->Post(request.Url, request.Body) : real->Get(request.Url);
  }
  platform::HttpReply reply;
  std::optional<std::string> body = answer ? answer(request) : std::nullopt;
  if (!body) {
    reply.Error = "Connection refused";
    return reply;
  }
  reply.Answered = true;
  reply.Status = 200;
  reply.Body = std::move(*body);
  return reply;
}

platform::HttpReply ScriptedHttp::Get(std::string_view url) {
  return Answer({"GET", std::string(url), {}});
}

platform::HttpReply ScriptedHttp::Post(std::string_view url, std::string_view body) {
  return Answer({"POST", std::string(url), std::string(body)});
}

// Nothing is sent or added to `requests` yet; that happens when FinishPending answers it, so
// CountOf does not see a waiting request.
void ScriptedHttp::StartGet(std::string_view url,
                            std::function<void(const platform::HttpReply&)> done) {
  pending.emplace_back(Request{"GET", std::string(url), {}}, std::move(done));
}

void ScriptedHttp::ClearCookies() {
  ++cookiesCleared;
  if (real != nullptr) real->ClearCookies();
}

void ScriptedHttp::FinishPending() {
  while (!pending.empty()) {
    // The entry is moved out and removed before its callback runs, because the callback may call
    // StartGet again. Such a new request joins the end of the queue and is answered within this
    // same call.
    auto [request, done] = std::move(pending.front());
    pending.pop_front();
    const platform::HttpReply reply = Answer(request);
    if (done) done(reply);
  }
}

std::size_t ScriptedHttp::CountOf(std::string_view part) const {
  std::size_t count = 0;
  for (const Request& request : requests) {
    if (request.Url.find(part) != std::string::npos) ++count;
  }
  return count;
}

// Each service is made under its scripted type and its address noted before ownership moves into
// platform_. Moving a unique_ptr leaves the object where it is, so the typed pointers remain good;
// they own nothing.
ScriptedPlatform::ScriptedPlatform() {
  auto messages = std::make_unique<ScriptedMessages>();
  auto events = std::make_unique<ScriptedEventLoop>();
  auto input = std::make_unique<ScriptedInput>();
  auto program = std::make_unique<ScriptedProgramInfo>();
  messages_ = messages.get();
  events_ = events.get();
  input_ = input.get();
  program_ = program.get();
  auto textMeasurer = std::make_unique<FixedWidthTextMeasurer>();
  textMeasurer_ = textMeasurer.get();
  platform_.textMeasurer = std::move(textMeasurer);
  platform_.messages = std::move(messages);
  platform_.events = std::move(events);
  platform_.input = std::move(input);
  platform_.program = std::move(program);
  auto timers = std::make_unique<ScriptedTimers>();
  auto transport = std::make_unique<ScriptedTransport>();
  auto trace = std::make_unique<ScriptedTrace>();
  auto shell = std::make_unique<ScriptedShell>();
  timers_ = timers.get();
  transport_ = transport.get();
  trace_ = trace.get();
  shell_ = shell.get();
  platform_.timers = std::move(timers);
  platform_.transport = std::move(transport);
  platform_.trace = std::move(trace);
  platform_.shell = std::move(shell);
  auto loadStatus = std::make_unique<ScriptedLoadStatus>();
  loadStatus_ = loadStatus.get();
  platform_.loadStatus = std::move(loadStatus);
  auto views = std::make_unique<ScriptedViews>();
  views_ = views.get();
  platform_.views = std::move(views);
  auto clock = std::make_unique<ScriptedClock>();
  clock_ = clock.get();
  platform_.clock = std::move(clock);
  auto http = std::make_unique<ScriptedHttp>();
  http_ = http.get();
  platform_.http = std::move(http);
  auto monitors = std::make_unique<ScriptedMonitors>();
  monitors_ = monitors.get();
  platform_.monitors = std::move(monitors);
  // The pseudo-modal forms post their answers to this loop and throw a logic_error without it.
  messages_->SetEventLoop(events_);
  auto standIns = std::make_unique<RecordingStandIns>();
  standIns_ = standIns.get();
  platform_.standIns = std::move(standIns);
  auto files = std::make_unique<ScriptedFiles>();
  files_ = files.get();
  platform_.files = std::move(files);
}

// A failed write returns false with the reason in `error` and adds it to `failures`, in memory as
// on disk.
bool ScriptedFiles::Replace(const std::string& path, std::string_view bytes, std::string& error) {
  if (onDisk) {
    if (platform::WriteFileAtomically(path, bytes, error, capacity)) return true;
    failures.push_back(error);
    return false;
  }
  // Checked before the map is touched, so a write that does not fit leaves the old bytes in place
  // and creates no entry for a new path.
  if (bytes.size() > capacity) {
    error = "cannot write " + path + ": No space left on device";
    failures.push_back(error);
    return false;
  }
  // Indexing creates the entry, so a saved game whose bytes are dropped below is still found by
  // Exists and ListFiles, and Read gives an empty string for it. That path returns without calling
  // `written`.
  std::string& kept = files[path];
  if (!keepBytes && platform::HasExtension(path, "GAM")) {
    kept.clear();
    return true;
  }
  // The file's old bytes make room for the new ones.
  kept.assign(bytes);
  // Called after the bytes are stored, so the callback can already read the new contents.
  if (written) written(path);
  return true;
}

// A refused folder fails in both modes. On disk the result comes from is_directory, since
// create_directories also returns false for a folder that was already there.
bool ScriptedFiles::CreateFolders(const std::string& path) {
  if (refusedFolders.count(path) != 0) return false;
  if (onDisk) {
    std::error_code error;
    std::filesystem::create_directories(path, error);
    return std::filesystem::is_directory(path, error);
  }
  folders.insert(path);
  return true;
}

std::vector<std::string> ScriptedFiles::ListFiles(const std::string& folder,
                                                 std::string_view extension) {
  if (onDisk) return platform::ListFilesOnDisk(folder, extension);
  std::vector<std::string> names;
  // The closing slash keeps a folder apart from its namesakes: "/saves" becomes "/saves/", which
  // "/saves2/a.GAM" does not start with. An empty folder gives an empty prefix, which matches
  // paths without any slash.
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (const auto& [path, bytes] : files) {
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string name = path.substr(prefix.size());
    // A slash left in the name means the file lies in a subfolder: for "/saves/", "old/a.GAM" is
    // skipped and "a.GAM" is listed. Names come out in the map's sorted order.
    if (name.find('/') == std::string::npos && platform::HasExtension(name, extension)) {
      names.push_back(name);
    }
  }
  return names;
}

bool ScriptedFiles::Exists(const std::string& path) {
  if (onDisk) return platform::FileStore::Exists(path);
  return files.count(path) != 0;
}

// Folders need not have been made one by one: once "/a/b/c.GAM" is kept, both "/a" and "/a/b"
// exist, because the path begins with "/a/" and "/a/b/". A closing slash in the argument makes no
// difference.
bool ScriptedFiles::FolderExists(const std::string& path) {
  if (onDisk) return platform::FileStore::FolderExists(path);
  if (path.empty()) return false;
  const std::string prefix = path.back() == '/' ? path : path + "/";
  const std::string folder = prefix.substr(0, prefix.size() - 1);
  if (folders.count(folder) != 0) return true;
  const auto under = [&prefix](const std::string& p) { return p.compare(0, prefix.size(), prefix) == 0; };
  for (const std::string& f : folders) {
    if (under(f)) return true;
  }
  for (const auto& [file, bytes] : files) {
    if (under(file)) return true;
  }
  return false;
}

std::optional<std::string> ScriptedFiles::Read(const std::string& path) {
  if (onDisk) return platform::FileStore::Read(path);
  const auto found = files.find(path);
  if (found == files.end()) return std::nullopt;
  return found->second;
}

// In memory, removing a path that is not there also counts as success.
bool ScriptedFiles::Remove(const std::string& path) {
  if (onDisk) return platform::FileStore::Remove(path);
  files.erase(path);
  return true;
}

// Times come from the map in both modes, even with onDisk set, and writing or removing a file does
// not change them.
std::optional<platform::LocalDateTime> ScriptedFiles::ModifiedAt(const std::string& path) {
  const auto found = modifiedAt.find(path);
  if (found == modifiedAt.end()) return std::nullopt;
  return found->second;
}

void RecordingStandIns::PassedBy(std::string_view Rule, std::vector<std::string> Args) {
  calls.push_back({std::string(Rule), std::move(Args)});
}

std::int32_t RecordingStandIns::Count(std::string_view Rule) const {
  std::int32_t n = 0;
  for (const Call& call : calls) n += call.rule == Rule ? 1 : 0;
  return n;
}

// The arguments must agree in number, order and spelling; an empty Args matches just a call made
// without arguments.
bool RecordingStandIns::Has(std::string_view Rule, const std::vector<std::string>& Args) const {
  for (const Call& call : calls) {
    if (call.rule == Rule && call.args == Args) return true;
  }
  return false;
}

// Meant to be called once, as it moves the services out. The typed accessors then point into the
// returned platform and are good for as long as it, or whatever takes it over, lives.
platform::Platform ScriptedPlatform::Take() {
  return std::move(platform_);
}

}  // namespace veltrana::testing
