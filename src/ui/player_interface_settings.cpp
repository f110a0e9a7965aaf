/*
 * Copies the player's interface options into named check boxes, a slider and a monitor table, and
 * copies them back on OK. One table, kBoxes, ties each box to its option for filling; the way back
 * is written out line by line, with some options going through setters instead of plain
 * assignment. FormCreate must run before FormClose, because it builds the boxes that are looked up
 * there. The buttons only set ModalResult, by which FormClose decides whether to store.
 */
#include "ui/player_interface_settings.h"

#include "ui/main_form.h"

#include "game/session.h"
#include "ui/form_placement.h"
#include "ui/interface_settings.h"
#include "game/questions.h"
#include "ui/unit_cycling.h"

namespace veltrana {

namespace {

using Options = SessionView::InterfaceOptions;

// A new row here is enough to show a box with its option's value, but FormClose needs a line of
// its own to store it; without one the player's choice is dropped on OK.
struct BoxOption {
  const char* name;
  const char* group;
  const char* caption;
  // Pointer to member, so the constant table needs no live session: FormCreate applies it to the
  // current options.
  bool Options::*option;
};

// The boxes by their groups, the left column first.
constexpr BoxOption kBoxes[] = {
    {"CCycle", "Convenience", "Automatically cycle to next selectable unit", &Options::Cycle},
    {"CMoveCtrlKey", "Convenience", "Switch meaning of left-click && Ctrl-left-click",
     &Options::MoveCtrlKey},
    {"CShowDice", "Information", "Show die rolls", &Options::ShowDice},
    {"CAutoSave", "Safety", "Automatically save game", &Options::AutoSaveOn},
    {"CConfirmEndOfPhase", "Safety", "Confirm end of phase", &Options::ConfirmEndOfPhase},
    {"CConfirmActionChoice", "Safety", "Confirm action choice", &Options::ConfirmActionChoice},
    {"CGlobalOnTop", "Screen Layouts", "Global map always on top", &Options::GlobalMapOnTop},
    {"CCenterGlobeMap", "Map Behavior", "Detailed and global map positions linked",
     &Options::CenterGlobeMap},
    {"CSwitchConvoyGlobeMap", "Map Behavior",
     "Change global map convoy/naval display when major power changes",
     &Options::SwitchConvoyGlobalMap},
    {"CSetDice", "Simulation Control", "Set die rolls", &Options::PickDice},
    {"CShowDebugMenu", "Simulation Control", "Show Debug Menu", &Options::ShowDebugMenu},
    {"CBeep", "Sound", "Beep when player changes", &Options::Beep},
    {"CBeepMP", "Sound", "Beep when major power changes", &Options::BeepMP},
    {"CMusic", "Sound", "Music", &Options::MusicOn},
    {"CSounds", "Sound", "Battle sounds", &Options::BattleSoundsOn},
    {"CVideos", "Video", "Historical videos", &Options::HistoricalVideosOn},
    {"CBlink", "Visual", "Blink End-of-Phase button", &Options::Blink},
    {"CUsePrimaryMonitor", "Visual", "Only use primary monitor", &Options::UsePrimaryMonitor},
};

// Needs a name that stands in kBoxes and a form filled by FormCreate, because Find's result is
// dereferenced directly.
bool Checked(TPlayerInterfaceSettingsForm& form, std::string_view name) {
  return form.Find(name)->checked;
}

}  // namespace

TPlayerInterfaceSettingsForm::TPlayerInterfaceSettingsForm(TMainForm& MainForm)
    : ModalResult(mrCancel), session_(MainForm.session()), mainForm_(MainForm) {}

// Compares the text, not the pointer. The returned pointer goes stale when FormCreate runs again
// and refills the vector.
TPlayerInterfaceSettingsForm::CheckBox* TPlayerInterfaceSettingsForm::Find(std::string_view name) {
  for (CheckBox& box : checkBoxes) {
    if (name == box.name) return &box;
  }
  return nullptr;
}

void TPlayerInterfaceSettingsForm::FormCreate() {
  const Options& o = session_.view.options;
  autoScroll = o.AutoscrollSpeed;
  // A second call would otherwise add each box again, and Find would go on returning the old first
  // one.
  checkBoxes.clear();
  for (const BoxOption& b : kBoxes) checkBoxes.push_back({b.name, b.group, b.caption, o.*b.option});

  const std::vector<platform::MonitorRect> rects = GetMonitorRects(session_);
  const int count = static_cast<int>(session_.Monitors().Rects().size());
  // With one monitor the box is disabled but keeps its value, so OK passes the option on
  // unchanged.
  Find("CUsePrimaryMonitor")->enabled = count > 1;
  monitorCount = "Number of Monitors: " + std::to_string(count);
  std::vector<std::string> labels;
  const auto primary = [&](const std::string& label, std::size_t i) {
    return rects[i].Left == 0 ? label + " (primary)" : label;
  };
  switch (rects.size()) {
    case 1:
      labels = {"Primary Monitor"};
      break;
    case 2:
      // Left edges of -1920 and 0 give "Left Monitor" and "Right Monitor (primary)"; 0 and 1920
      // mark the left one instead.
      if (rects[0].Left != 0) {
        labels = {"Left Monitor", "Right Monitor (primary)"};
      } else {
        labels = {"Left Monitor (primary)", "Right Monitor"};
      }
      break;
    case 3:
    case 4: {
      const char* names[4] = {"Left Monitor", "Center Monitor", "Right Monitor",
                              "Far Right Monitor"};
      for (std::size_t i = 0; i < rects.size(); ++i) labels.push_back(primary(names[i], i));
      break;
    }
    default:
      break;
  }
  // The labels decide how many rows show: three leave the fourth row hidden, and five monitors,
  // which match no case above, hide all four.
  for (std::size_t i = 0; i < monitorRows.size(); ++i) {
    MonitorRow& row = monitorRows[i];
    row.visible = i < labels.size();
    if (!row.visible) continue;
    row.label = labels[i];
    row.left = rects[i].Left;
    row.right = rects[i].Right;
    row.top = rects[i].Top;
    row.bottom = rects[i].Bottom;
  }
  Top = FormTop(session_, kHeight);
  Left = FormLeft(session_, kWidth);
  // Starts over at Cancel, so an OK from an earlier showing cannot store anything when this one is
  // dismissed.
  ModalResult = mrCancel;
}

void TPlayerInterfaceSettingsForm::OKButClick() {
  ModalResult = mrOk;
}

void TPlayerInterfaceSettingsForm::CancelButClick() {
  ModalResult = mrCancel;
}

void TPlayerInterfaceSettingsForm::FormClose() {
  if (ModalResult != mrOk) return;
  Options& o = session_.view.options;
  o.AutoSaveOn = Checked(*this, "CAutoSave");
  mainForm_.SetAutoscrollSpeed(static_cast<std::uint8_t>(autoScroll));
  o.CenterGlobeMap = Checked(*this, "CCenterGlobeMap");
  o.SwitchConvoyGlobalMap = Checked(*this, "CSwitchConvoyGlobeMap");
  o.ConfirmActionChoice = Checked(*this, "CConfirmActionChoice");
  o.ConfirmEndOfPhase = Checked(*this, "CConfirmEndOfPhase");
  // Through the option's setter: switching it on cycles at once.
  SetCycle(session_, Checked(*this, "CCycle"));
  o.MoveCtrlKey = Checked(*this, "CMoveCtrlKey");
  o.Beep = Checked(*this, "CBeep");
  o.BeepMP = Checked(*this, "CBeepMP");
  mainForm_.SetBlink(Checked(*this, "CBlink"));
  o.PickDice = Checked(*this, "CSetDice");
  o.ShowDice = Checked(*this, "CShowDice");
  SetUsePrimaryMonitor(session_, Checked(*this, "CUsePrimaryMonitor"));
  o.GlobalMapOnTop = Checked(*this, "CGlobalOnTop");
  // Has no box in the form; every OK turns it off.
  o.MainFormOnTop = false;
  o.MusicOn = Checked(*this, "CMusic");
  o.BattleSoundsOn = Checked(*this, "CSounds");
  o.HistoricalVideosOn = Checked(*this, "CVideos");
  o.ShowDebugMenu = Checked(*this, "CShowDebugMenu");
  o.PickDiceChecked = o.PickDice;
  // Last, so that the options written include the values taken above.
  WriteInterfaceOptions(session_);
}

}  // namespace veltrana
