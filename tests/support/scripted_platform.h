#pragma once
// A platform whose answers come from a script: questions are answered from a
// queue (an unexpected question fails the test), messages are kept for the
// test to read, and waits run the pumps that tests register (typically the
// other computer's control step) until nothing is left to run.

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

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

class ScriptedMessages : public platform::Messages {
 public:
  void Show(platform::MessageKind kind, std::string_view id, std::string_view text) override;
  bool AskYesNo(std::string_view id, std::string_view text) override;
  platform::YesNoCancel AskYesNoCancel(std::string_view id, std::string_view text) override;

  // Queues the answer to the next question, which must carry this id.
  void ExpectQuestion(std::string id, platform::YesNoCancel answer);
  void ExpectYesNo(std::string id, bool yes);

  const std::vector<ShownMessage>& Shown() const { return shown_; }
  // The questions asked so far, by id.
  const std::vector<std::string>& Asked() const { return asked_; }
  std::size_t PendingAnswers() const { return answers_.size(); }

 private:
  platform::YesNoCancel Answer(std::string_view id, std::string_view text);

  struct Answer_ {
    std::string id;
    platform::YesNoCancel answer;
  };
  std::deque<Answer_> answers_;
  std::vector<ShownMessage> shown_;
  std::vector<std::string> asked_;
};

class ScriptedEventLoop : public platform::EventLoop {
 public:
  // A pump does one piece of pending work and answers whether it did any.
  using Pump = std::function<bool()>;

  // Runs every pump once; when none of them did anything the wait can never
  // end, and a platform::DeadlockError is thrown.
  bool ProcessMessages(bool blocking) override;
  bool Terminating() const override { return terminating_; }

  void AddPump(Pump pump) { pumps_.push_back(std::move(pump)); }
  // Runs `work` once at the next ProcessMessages.
  void Post(std::function<void()> work) { posted_.push_back(std::move(work)); }
  void Terminate() { terminating_ = true; }

 private:
  std::vector<Pump> pumps_;
  std::deque<std::function<void()>> posted_;
  bool terminating_ = false;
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

// Every character as wide as half the font size and lines one and a half
// times the size, so that tests can work label sizes out by hand.
class FixedWidthTextMeasurer : public platform::TextMeasurer {
 public:
  int TextWidth(const platform::TextFont& font, std::string_view text) override;
  int TextHeight(const platform::TextFont& font, std::string_view text) override;

  int charWidthPercent = 50;    // of the font size, per character
  int lineHeightPercent = 150;  // of the font size
  // The fonts asked for, last one last.
  std::vector<platform::TextFont> fontsUsed;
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
  FixedWidthTextMeasurer& textMeasurer() { return *textMeasurer_; }

 private:
  platform::Platform platform_;
  ScriptedMessages* messages_;
  ScriptedEventLoop* events_;
  ScriptedInput* input_;
  ScriptedProgramInfo* program_;
  FixedWidthTextMeasurer* textMeasurer_;
};

}  // namespace veltrana::testing
