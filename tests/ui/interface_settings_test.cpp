// The interface options and their file: the defaults without one, the order
// of a file written from scratch, what the settings form changes, and a file
// that cannot be written.

#include "ui/interface_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "recordlog/grl_builder.h"
#include "recordlog/records_end_of_turn.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "ui/ini_file.h"
#include "ui/main_form.h"
#include "ui/player_interface_settings.h"

namespace veltrana {
namespace {

// Each test has its own temporary user folder, so the options file starts out absent and nothing
// carries over from another test. The folder member is constructed before the constructor body
// hands its path to the program.
class InterfaceSettings : public testing::SessionTest {
 protected:
  InterfaceSettings() { program().userFolder = folder.Str(); }
  // Reads in binary so that the "\r\n" line ends stay visible to the comparisons. A file that does
  // not exist gives an empty string.
  std::string FileText() {
    std::ifstream in(InterfaceOptionsFileName(session()), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // The keys of the file, "section/key", in file order.
  std::vector<std::string> Keys() {
    // A header line sets the section for the keys after it: "[CAP Defaults]" is 14 characters
    // long, and taking 12 from position 1 drops both brackets. Lines with neither a bracket in
    // front nor an '=' are skipped, and a key ends at its first '='.
    std::vector<std::string> keys;
    std::istringstream in(FileText());
    std::string line, section;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty() && line.front() == '[') {
        section = line.substr(1, line.size() - 2);
      } else if (const auto eq = line.find('='); eq != std::string::npos) {
        keys.push_back(section + "/" + line.substr(0, eq));
      }
    }
    return keys;
  }
  testing::TempFolder folder;
};

TEST_F(InterfaceSettings, WithoutAFileTheDefaultsHold) {
  // Both values differ from the defaults, so the checks below pass only if reading resets the
  // options when there is no file.
  session().view.options.AutoscrollSpeed = 255;
  session().view.options.Blink = false;
  ReadInterfaceOptions(session());
  const auto& o = session().view.options;
  EXPECT_EQ(o.AutoscrollSpeed, 5);
  EXPECT_TRUE(o.Blink && o.Cycle && o.CenterGlobeMap && o.UsePrimaryMonitor && o.AutoSaveOn);
  EXPECT_FALSE(o.Beep || o.BeepMP || o.ConfirmActionChoice || o.ConfirmEndOfPhase ||
               o.GlobalMapOnTop || o.MainFormOnTop || o.MoveCtrlKey || o.MusicOn || o.PickDice ||
               o.ShowDice || o.BattleSoundsOn || o.SwitchConvoyGlobalMap || o.HistoricalVideosOn);
  for (int mp = 0; mp < 9; ++mp) {
    EXPECT_EQ(o.CAPDefaults[mp], "1,1,1,1,1,1,1,1");
    EXPECT_EQ(o.DisabledPhasesDefaults[mp], "1,1,1,1,1,1");
  }
  EXPECT_FALSE(shell().mainWindowOnTop);
}

TEST_F(InterfaceSettings, AFileWrittenFromScratchKeepsItsOrderThroughARoundTrip) {
  session().view.options.PickDiceChecked = true;  // the command's tick writes Pick Dice too
  ASSERT_TRUE(WriteInterfaceOptions(session()));
  std::vector<std::string> want = {"Autoscroll Speed",
                                   "Blink",
                                   "Cycle To Next Selectable Unit",
                                   "Center Global Map",
                                   "Use Primary Monitor",
                                   "AutoSave",
                                   "Beep",
                                   "Beep MP",
                                   "Confirm Action Choice",
                                   "Confirm End Of Phase",
                                   "Global on Top",
                                   "Mainform on Top",
                                   "Move Ctrl Key",
                                   "Music",
                                   "Pick Dice",
                                   "Show Dice",
                                   "Battle Sounds",
                                   "Switch Convoy Global Map",
                                   "Historical Video",
                                   "Unrestricted War/Align",
                                   "Show Debug Menu",
                                   "PBEM Folder",
                                   "Game Exchange Address",
                                   "Forum Address"};
  for (auto& k : want) k = "Interface Options/" + k;
  for (const char* section : {"CAP Defaults", "Disabled Phases Defaults"}) {
    for (const char* mp : {"Germany", "Italy", "Japan", "Vichy France", "China", "Commonwealth",
                           "France", "United States", "USSR"}) {
      want.push_back(std::string(section) + "/" + mp);
    }
  }
  // Comparing the whole list catches a missing, extra or repeated key as well as a wrong order.
  EXPECT_EQ(Keys(), want);
  const std::string first = FileText();
  EXPECT_NE(first.find("Pick Dice=1\r\n"), std::string::npos);

  ReadInterfaceOptions(session());
  EXPECT_TRUE(session().view.options.PickDice);
  EXPECT_FALSE(session().view.options.UnrestrictedWarAlignChecked);
  ASSERT_TRUE(WriteInterfaceOptions(session()));
  // Writing what was just read must give the same bytes, so neither the order nor a value drifts
  // from one save to the next.
  EXPECT_EQ(FileText(), first);
}

TEST_F(InterfaceSettings, WhatElseTheFileHoldsStaysWhereItIs) {
  // The section is known by its own name among others, and "blink" differs in case from the key
  // the program writes.
  folder.AddFile("veltrana.INI",
                 "; kept\r\n[Other]\r\nx=1\r\n[Interface Options]\r\nblink=0\r\nOwn Key=7\r\n");
  ReadInterfaceOptions(session());
  EXPECT_FALSE(session().view.options.Blink);  // names compare without case
  ASSERT_TRUE(WriteInterfaceOptions(session()));
  const std::string text = FileText();
  // The key already there keeps its spelling and place, and the missing ones follow the section's
  // last line, starting with Autoscroll Speed. Searching backwards from position 0 can match only
  // at the start, so a result of 0 means the text begins this way.
  EXPECT_EQ(text.rfind("; kept\r\n[Other]\r\nx=1\r\n[Interface Options]\r\nblink=0\r\nOwn Key=7\r\n"
                       "Autoscroll Speed=5\r\n",
                       0),
            0u);
}

TEST_F(InterfaceSettings, AnAutoscrollSpeedAboveNineIsHeldAtNine) {
  struct Case {
    const char* text;
    int speed;
  };
  // Numbers are held between 0 and 9, so 12 and 300 give 9 and -4 gives 0. Text that is no number
  // falls back to the default of 5.
  for (const Case& c :
       {Case{"12", 9}, Case{"300", 9}, Case{"0", 0}, Case{"-4", 0}, Case{"x", 5}, Case{"7", 7}}) {
    folder.AddFile("veltrana.INI",
                   std::string("[Interface Options]\r\nAutoscroll Speed=") + c.text + "\r\n");
    ReadInterfaceOptions(session());
    EXPECT_EQ(session().view.options.AutoscrollSpeed, c.speed) << c.text;
  }
}

TEST_F(InterfaceSettings, AFileThatCannotBeWrittenIsToldAndNothingIsLeftBehind) {
  // A folder where the file should be cannot be replaced by it.
  folder.AddFile("veltrana.INI/kept", "old");
  EXPECT_FALSE(WriteInterfaceOptions(session()));
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].id, settings_ids::kWriteFailed);
  EXPECT_TRUE(trace().Has("[WriteInterfaceOptions]"));
  // The one entry is the folder named veltrana.INI itself; a temporary file left by the failed
  // write would make it two.
  int entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(folder.Path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1);
  std::ifstream kept(folder.Path() / "veltrana.INI" / "kept");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "old");
}

// The main form is declared first because the settings form is constructed with a reference to it.
class SettingsForm : public InterfaceSettings {
 protected:
  TMainForm mainForm{session()};
  TPlayerInterfaceSettingsForm form{mainForm};
};

TEST_F(SettingsForm, OkAlwaysWritesMainformOnTopAsOff) {
  // The file starts with the option on, so the "0" found later can only come from pressing OK.
  folder.AddFile("veltrana.INI", "[Interface Options]\r\nMainform on Top=1\r\n");
  ReadInterfaceOptions(session());
  EXPECT_TRUE(shell().mainWindowOnTop);
  form.FormCreate();
  form.Find("CShowDice")->checked = true;
  form.autoScroll = 8;
  form.OKButClick();
  form.FormClose();
  const TIniFile ini = TIniFile::Parse(FileText());
  // The "?" is what comes back for a missing key, so a key that was not written cannot pass for
  // one that is off.
  EXPECT_EQ(ini.ReadString("Interface Options", "Mainform on Top", "?"), "0");
  EXPECT_EQ(ini.ReadString("Interface Options", "Show Dice", "?"), "1");
  EXPECT_EQ(ini.ReadString("Interface Options", "Autoscroll Speed", "?"), "8");
  EXPECT_FALSE(shell().mainWindowOnTop);
}

TEST_F(SettingsForm, OkSetsTheSpeedAndTheBlinkingThroughTheMainWindow) {
  // Enabling Done starts the blink timer, and the glyph is put in its off state. Turning blinking
  // off must then stop the timer and also bring the glyph back to "GoOn", or the button would stay
  // dark.
  mainForm.EnableDone(true);
  mainForm.DoneGlyph = "GoOff";
  ASSERT_TRUE(timers().Enabled(platform::TimerId::KROVGoTimer));
  form.FormCreate();
  form.autoScroll = 1;
  form.Find("CBlink")->checked = false;
  form.OKButClick();
  form.FormClose();
  EXPECT_EQ(mainForm.AutoscrollInterval, 241);
  EXPECT_EQ(mainForm.AutoscrollCurrSize(), 0);
  EXPECT_FALSE(timers().Enabled(platform::TimerId::KROVGoTimer));
  EXPECT_EQ(mainForm.DoneGlyph, "GoOn");
}

TEST_F(SettingsForm, ClosingWithoutOkChangesNothing) {
  form.FormCreate();
  EXPECT_EQ(form.ModalResult, 2);
  // Every box is flipped, so the options would differ if closing took them over without OK.
  for (auto& box : form.checkBoxes) box.checked = !box.checked;
  form.FormClose();
  EXPECT_TRUE(session().view.options.Blink);
  EXPECT_FALSE(std::filesystem::exists(InterfaceOptionsFileName(session())));
}

TEST_F(SettingsForm, OneMonitorDisablesThePrimaryMonitorBox) {
  form.FormCreate();
  EXPECT_FALSE(form.Find("CUsePrimaryMonitor")->enabled);
  EXPECT_EQ(form.monitorCount, "Number of Monitors: 1");
  EXPECT_EQ(form.monitorRows[0].label, "Primary Monitor");
  EXPECT_TRUE(form.monitorRows[0].visible);
  EXPECT_FALSE(form.monitorRows[1].visible);
}

TEST_F(SettingsForm, TheMonitorTableNamesEachMonitorByItsPlace) {
  // This is a reference to the scripted monitor list, so each assignment changes what the next
  // FormCreate finds.
  auto& rects = computer.scripted.monitors().rects;
  rects = {{0, 0, 1920, 1080}, {-1280, 0, 0, 1024}};
  form.FormCreate();
  EXPECT_TRUE(form.Find("CUsePrimaryMonitor")->enabled);
  // Rows follow the left edges and not the order of the list: -1280 comes before 0, so the monitor
  // listed second gets the first row.
  EXPECT_EQ(form.monitorRows[0].label, "Left Monitor");
  EXPECT_EQ(form.monitorRows[0].left, -1280);
  EXPECT_EQ(form.monitorRows[1].label, "Right Monitor (primary)");

  rects = {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}, {-1920, 0, 0, 1080}};
  form.FormCreate();
  // With left edges 0, 1920 and -1920 the order becomes -1920, 0, 1920, which puts the primary
  // monitor in the center.
  EXPECT_EQ(form.monitorRows[0].label, "Left Monitor");
  EXPECT_EQ(form.monitorRows[1].label, "Center Monitor (primary)");
  EXPECT_EQ(form.monitorRows[2].label, "Right Monitor");
  EXPECT_FALSE(form.monitorRows[3].visible);
}

TEST_F(SettingsForm, ChangingThePrimaryMonitorOptionNeedsARestart) {
  // A second monitor is needed, since with one the box is disabled.
  computer.scripted.monitors().rects.push_back({1920, 0, 3840, 1080});
  form.FormCreate();
  form.Find("CUsePrimaryMonitor")->checked = false;
  form.OKButClick();
  form.FormClose();
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text,
            "This change will not take effect until you restart the program.");
  EXPECT_FALSE(session().view.options.UsePrimaryMonitor);
}

}  // namespace
}  // namespace veltrana

namespace veltrana {
namespace {

TEST_F(InterfaceSettings, PickDieRollsChangesTheGameButNeverTheFile) {
  session().control.NoGameActive = false;
  session().CreateGame();
  TRL_PDic record;
  record.Value = true;
  // The record alone sets both the option and its tick. No file existed before, so finding one
  // afterwards would show that the record had written the options.
  MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  EXPECT_TRUE(session().view.options.PickDice);
  EXPECT_TRUE(session().view.options.PickDiceChecked);
  EXPECT_FALSE(std::filesystem::exists(InterfaceOptionsFileName(session())));
}

}  // namespace
}  // namespace veltrana
