/*
 * Moves the player's options between the INI file and the session's view.options. Reading sets the
 * options from the file or from defaults; writing loads the file again, sets the keys over it and
 * replaces it whole. Both also pass the on-top style from the options to the shell as they go.
 * ApplyPickDice and SetUsePrimaryMonitor change only the options in memory.
 */
#include "ui/interface_settings.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "countries/country_types.h"
#include "game/session.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "recordlog/records_end_of_turn.h"
#include "ui/ini_file.h"
#include "game/questions.h"

namespace veltrana {

namespace {

using Options = SessionView::InterfaceOptions;

// Indexed by major power number, in step with CAPDefaults and DisabledPhasesDefaults. The words
// are also the key names in the file: a changed spelling would lose the values players have saved,
// and a changed order would give them to another power.
constexpr const char* kMajorPowerKeys[9] = {"Germany",      "Italy",         "Japan",
                                            "Vichy France", "China",         "Commonwealth",
                                            "France",       "United States", "USSR"};

TIniFile LoadFile(const std::string& fileName) {
  std::ifstream in(platform::NativePath(fileName), std::ios::binary);
  // A file that cannot be opened, as at a first start, gives an empty TIniFile, whose reads all
  // return their fallbacks.
  if (!in) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return TIniFile::Parse(text.str());
}

}  // namespace

std::string InterfaceOptionsFileName(Session& session) {
  return session.Program().UserFolder() + "/veltrana.INI";
}

void ReadInterfaceOptions(Session& session) {
  const TIniFile ini = LoadFile(InterfaceOptionsFileName(session));
  Options& o = session.view.options;
  const char* s = kInterfaceSection;
  // Only the file can hold a speed outside the slider's 1 to 9; one above 9
  // would wrap the map windows' scroll interval, so it is held at 9.
  o.AutoscrollSpeed =
      static_cast<std::uint8_t>(std::clamp(ini.ReadInteger(s, "Autoscroll Speed", 5), 0, 9));
  // ReadBool goes by number: "0" is false, another integer is true, and a word such as "true"
  // gives the default passed here.
  o.Blink = ini.ReadBool(s, "Blink", true);
  o.CenterGlobeMap = ini.ReadBool(s, "Center Global Map", true);
  o.Cycle = ini.ReadBool(s, "Cycle To Next Selectable Unit", true);
  o.UsePrimaryMonitor = ini.ReadBool(s, "Use Primary Monitor", true);
  o.AutoSaveOn = ini.ReadBool(s, "AutoSave", true);
  // Read only: the player sets it in the file; the file as the program
  // writes it keeps its keys.
  o.AutoSaveKeep = std::max(0, ini.ReadInteger(s, "AutoSave Keep", 20));
  o.Beep = ini.ReadBool(s, "Beep", false);
  o.BeepMP = ini.ReadBool(s, "Beep MP", false);
  o.ConfirmActionChoice = ini.ReadBool(s, "Confirm Action Choice", false);
  o.ConfirmEndOfPhase = ini.ReadBool(s, "Confirm End Of Phase", false);
  o.GlobalMapOnTop = ini.ReadBool(s, "Global on Top", false);
  o.MainFormOnTop = ini.ReadBool(s, "Mainform on Top", false);
  // Must follow the read of MainFormOnTop, which it passes on.
  ApplyWindowsOnTop(session);
  o.MoveCtrlKey = ini.ReadBool(s, "Move Ctrl Key", false);
  o.MusicOn = ini.ReadBool(s, "Music", false);
  o.PickDice = ini.ReadBool(s, "Pick Dice", false);
  o.ShowDice = ini.ReadBool(s, "Show Dice", false);
  o.BattleSoundsOn = ini.ReadBool(s, "Battle Sounds", false);
  o.SwitchConvoyGlobalMap = ini.ReadBool(s, "Switch Convoy Global Map", false);
  o.HistoricalVideosOn = ini.ReadBool(s, "Historical Video", false);
  o.ShowDebugMenu = ini.ReadBool(s, "Show Debug Menu", false);
  o.PBEMFolder = ini.ReadString(s, "PBEM Folder", "");
  // The default addresses come from a fresh Options object, so they are kept in one place, the
  // type's own initial values.
  o.GameExchangeAddress = ini.ReadString(s, "Game Exchange Address", Options().GameExchangeAddress);
  o.ForumAddress = ini.ReadString(s, "Forum Address", Options().ForumAddress);
  for (int mp = 0; mp < 9; ++mp) {
    o.CAPDefaults[mp] = ini.ReadString(kCAPDefaultsSection, kMajorPowerKeys[mp], "1,1,1,1,1,1,1,1");
  }
  for (int mp = 0; mp < 9; ++mp) {
    o.DisabledPhasesDefaults[mp] =
        ini.ReadString(kDisabledPhasesSection, kMajorPowerKeys[mp], "1,1,1,1,1,1");
  }
  // Has to come after PickDice is read, since the command's tick is copied from it.
  o.PickDiceChecked = o.PickDice;
  o.UnrestrictedWarAlignChecked = false;
}

bool WriteInterfaceOptions(Session& session) {
  const std::string fileName = InterfaceOptionsFileName(session);
  // Starts from the file as it is now, not from an empty one: AutoSave Keep, comments and unknown
  // keys are not written below and would otherwise be lost.
  TIniFile ini = LoadFile(fileName);
  Options& o = session.view.options;
  const char* s = kInterfaceSection;
  ini.WriteInteger(s, "Autoscroll Speed", o.AutoscrollSpeed);
  ini.WriteBool(s, "Blink", o.Blink);
  ini.WriteBool(s, "Cycle To Next Selectable Unit", o.Cycle);
  ini.WriteBool(s, "Center Global Map", o.CenterGlobeMap);
  ini.WriteBool(s, "Use Primary Monitor", o.UsePrimaryMonitor);
  ini.WriteBool(s, "AutoSave", o.AutoSaveOn);
  ini.WriteBool(s, "Beep", o.Beep);
  ini.WriteBool(s, "Beep MP", o.BeepMP);
  ini.WriteBool(s, "Confirm Action Choice", o.ConfirmActionChoice);
  ini.WriteBool(s, "Confirm End Of Phase", o.ConfirmEndOfPhase);
  ini.WriteBool(s, "Global on Top", o.GlobalMapOnTop);
  ini.WriteBool(s, "Mainform on Top", o.MainFormOnTop);
  // Makes a changed setting show at once, and does so even when the file write below fails.
  ApplyWindowsOnTop(session);
  ini.WriteBool(s, "Move Ctrl Key", o.MoveCtrlKey);
  ini.WriteBool(s, "Music", o.MusicOn);
  ini.WriteBool(s, "Pick Dice", o.PickDice || o.PickDiceChecked);
  ini.WriteBool(s, "Show Dice", o.ShowDice);
  ini.WriteBool(s, "Battle Sounds", o.BattleSoundsOn);
  ini.WriteBool(s, "Switch Convoy Global Map", o.SwitchConvoyGlobalMap);
  ini.WriteBool(s, "Historical Video", o.HistoricalVideosOn);
  for (int mp = 0; mp < 9; ++mp) {
    ini.WriteString(kCAPDefaultsSection, kMajorPowerKeys[mp], o.CAPDefaults[mp]);
  }
  for (int mp = 0; mp < 9; ++mp) {
    ini.WriteString(kDisabledPhasesSection, kMajorPowerKeys[mp], o.DisabledPhasesDefaults[mp]);
  }
  // Written, never read: the command starts unticked at every start.
  ini.WriteBool(s, "Unrestricted War/Align", o.UnrestrictedWarAlignChecked);
  // A setting of this program's own, after those of the file's known layout.
  ini.WriteBool(s, "Show Debug Menu", o.ShowDebugMenu);
  ini.WriteString(s, "PBEM Folder", o.PBEMFolder);
  ini.WriteString(s, "Game Exchange Address", o.GameExchangeAddress);
  ini.WriteString(s, "Forum Address", o.ForumAddress);

  std::string error;
  if (platform::WriteFileAtomically(platform::NativePath(fileName), ini.Text(), error)) {
    return true;
  }
  // The options in memory keep their new values after a failure; the reason goes to the trace and
  // to the player.
  session.Trace().Line("[WriteInterfaceOptions]: " + error);
  ShowErrorMessage(session, settings_ids::kWriteFailed,
                   "The interface settings could not be saved: " + error);
  return false;
}

void ApplyWindowsOnTop(Session& session) {
  session.Shell().SetMainWindowOnTop(session.view.options.MainFormOnTop);
}

// Sets option and tick together, as reading the file does, so that the two agree.
void ApplyPickDice(Session& session, const TRL_PDic& record) {
  session.view.options.PickDice = record.Value;
  session.view.options.PickDiceChecked = record.Value;
}

void SetUsePrimaryMonitor(Session& session, bool value) {
  Options& o = session.view.options;
  // Choosing the value already set gives no message. Nothing is saved here: the new value reaches
  // the file with the next WriteInterfaceOptions.
  if (o.UsePrimaryMonitor == value) return;
  o.UsePrimaryMonitor = value;
  ShowInformativeMessage(session, settings_ids::kRestartNeeded,
                         "This change will not take effect until you restart the program.");
}

}  // namespace veltrana
