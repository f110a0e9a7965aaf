#pragma once
// Windows and forms for tests: they keep what was done to them, and a test
// closes a form through an event posted on the scripted loop, as a player's
// click would arrive while a pseudo-modal form waits.

#include <string>
#include <vector>

#include "platform/window.h"
#include "support/scripted_platform.h"

namespace veltrana::testing {

class ScriptedWindow : public platform::Window {
 public:
  void SetDrawingLocked(bool locked) override {
    locked_ = locked;
    lockCalls_.push_back(locked);
  }
  bool Locked() const { return locked_; }
  // Every SetDrawingLocked call, in order.
  const std::vector<bool>& LockCalls() const { return lockCalls_; }

 private:
  bool locked_ = false;
  std::vector<bool> lockCalls_;
};

class ScriptedForm : public platform::Form {
 public:
  explicit ScriptedForm(ScriptedEventLoop& events, std::string name = "form")
      : events_(events), name_(std::move(name)) {}
  ~ScriptedForm() override { Destroy(); }
  ScriptedForm(const ScriptedForm&) = delete;
  ScriptedForm& operator=(const ScriptedForm&) = delete;

  void SetDrawingLocked(bool) override {}
  void SetStayOnTop() override { stayOnTop_ = true; }
  void SetEnabled(bool enabled) override { enabled_ = enabled; }
  bool Enabled() const override { return enabled_; }
  bool Visible() const override { return visible_; }
  void SetFocus() override { ++focusCount_; }
  void Show() override { visible_ = true; }
  int ModalResult() const override { return modalResult_; }
  void HookButtonClicks() override { buttonsHooked_ = true; }
  // The form goes once the events in hand are handled: a posted destruction.
  void Release() override {
    released_ = true;
    events_.Post([this] { Destroy(); });
  }
  platform::FormListener* Listener() const override { return listener_; }
  void SetListener(platform::FormListener* listener) override { listener_ = listener; }

  // What the player does: a button with this modal result, or the close box (0).
  void Close(int modalResult) {
    modalResult_ = modalResult;
    visible_ = false;
    if (listener_ != nullptr) listener_->FormClosed(*this);
  }
  // Posts Close for the next turn of the message loop.
  void CloseLater(int modalResult) {
    events_.Post([this, modalResult] { Close(modalResult); });
  }
  // The form is freed: its listener hears of it once.
  void Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    visible_ = false;
    if (listener_ != nullptr) listener_->FormDestroyed(*this);
  }

  const std::string& Name() const { return name_; }
  bool StayOnTop() const { return stayOnTop_; }
  bool ButtonsHooked() const { return buttonsHooked_; }
  bool Released() const { return released_; }
  bool Destroyed() const { return destroyed_; }
  int FocusCount() const { return focusCount_; }

 private:
  ScriptedEventLoop& events_;
  std::string name_;
  platform::FormListener* listener_ = nullptr;
  int modalResult_ = 0;
  int focusCount_ = 0;
  bool enabled_ = true;
  bool visible_ = false;
  bool stayOnTop_ = false;
  bool buttonsHooked_ = false;
  bool released_ = false;
  bool destroyed_ = false;
};

// A listener that writes down what it hears, as "closed name" / "destroyed name".
// It must outlive the forms it listens to: a form tells it of its end.
class RecordingFormListener : public platform::FormListener {
 public:
  void FormClosed(platform::Form& form) override { heard.push_back("closed " + NameOf(form)); }
  void FormDestroyed(platform::Form& form) override {
    heard.push_back("destroyed " + NameOf(form));
  }
  std::vector<std::string> heard;

 private:
  static std::string NameOf(platform::Form& form) {
    const auto* scripted = dynamic_cast<ScriptedForm*>(&form);
    return scripted != nullptr ? scripted->Name() : "?";
  }
};

}  // namespace veltrana::testing
