#pragma once
// The platform services of the program, on Qt.

#include <memory>

#include "platform/platform.h"

class QWidget;

namespace veltrana::qt {

class QtMessages : public platform::Messages {
 public:
  // Boxes open over `parent` (null: over the active window).
  explicit QtMessages(QWidget* parent = nullptr) : parent_(parent) {}
  void Show(platform::MessageKind kind, std::string_view id, std::string_view text) override;
  bool AskYesNo(std::string_view id, std::string_view text) override;
  platform::YesNoCancel AskYesNoCancel(std::string_view id, std::string_view text) override;
  std::optional<int> ChooseFromList(std::string_view id, std::string_view title,
                                    const std::vector<std::string>& items) override;
  std::optional<int> AskNumber(std::string_view id, const NumberRequest& request) override;

 private:
  QWidget* parent_;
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
};

// Text measured with the font metrics of the screen.
class QtTextMeasurer : public platform::TextMeasurer {
 public:
  int TextWidth(const platform::TextFont& font, std::string_view text) override;
  int TextHeight(const platform::TextFont& font, std::string_view text) override;
};

// The load-status window: a progress dialog shown while the world loads.
class QtLoadStatus : public platform::LoadStatus {
 public:
  QtLoadStatus();
  ~QtLoadStatus() override;
  void SetLoadStatusLabel(std::string_view caption, int position, int percent) override;

 private:
  struct Dialog;
  std::unique_ptr<Dialog> dialog_;
};

// The program's platform: every service on Qt. A QApplication must exist.
platform::Platform MakeQtPlatform();

}  // namespace veltrana::qt
