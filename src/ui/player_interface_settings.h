#pragma once
// The "Player Interface Settings" form: a check box per option, the autoscroll
// slider and the table of monitors. Only OK changes anything; closing the
// window any other way keeps every option as it was.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace veltrana {

class Session;
class TMainForm;

class TPlayerInterfaceSettingsForm {
 public:
  struct CheckBox {
    const char* name;  // CCycle, CMoveCtrlKey, ...
    const char* group;
    const char* caption;
    bool checked = false;
    bool enabled = true;
  };
  struct MonitorRow {
    std::string label;
    int left = 0, right = 0, top = 0, bottom = 0;
    bool visible = false;
  };

  static constexpr const char* kCaption = "Player Interface Settings";
  static constexpr int kHelpText = 33;

  // The options the main window holds (the autoscroll speed, the blinking
  // of End Phase) are set through it.
  explicit TPlayerInterfaceSettingsForm(TMainForm& MainForm);

  // Fills the boxes, the slider and the monitor table from the options and
  // places the form; its result starts at Cancel.
  void FormCreate();
  void OKButClick();
  void CancelButClick();
  // Closing: with OK the options are taken from the form, in the order the
  // settings' readers expect, and written.
  void FormClose();

  CheckBox* Find(std::string_view name);
  std::vector<CheckBox> checkBoxes;
  int autoScroll = 5;        // the slider BAutoScroll, 1 to 9
  std::string monitorCount;  // "Number of Monitors: 2"
  std::array<MonitorRow, 4> monitorRows;
  int ModalResult;
  int Top = 0;
  int Left = 0;
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 520;

 private:
  Session& session_;
  TMainForm& mainForm_;
};

}  // namespace veltrana
