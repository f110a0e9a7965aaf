#pragma once
// The player's interface options: read once when the main window is made,
// changed in the settings form, written whenever they change and when the
// main window goes. The file also keeps each major power's new-game defaults
// of the Disable Phases form.

#include <string>

namespace veltrana {

class Session;
struct TRL_PDic;

inline constexpr const char* kInterfaceSection = "Interface Options";
inline constexpr const char* kCAPDefaultsSection = "CAP Defaults";
inline constexpr const char* kDisabledPhasesSection = "Disabled Phases Defaults";

// The settings file: "veltrana.INI" in the user's data folder.
std::string InterfaceOptionsFileName(Session& session);

// Reads the file into the session's options; a missing file or key gives the
// default. Also gives the main window its on-top style, ticks "&Pick Die
// Rolls" as the file says and leaves "Unrestricted War/Align" unticked.
void ReadInterfaceOptions(Session& session);

// Writes every option into the file, keeping what else the file holds, and
// replaces the file whole. False (and the reason said) when it could not be
// written; the old file is then untouched.
bool WriteInterfaceOptions(Session& session);

// The main window's stay-on-top style from "Mainform on Top".
void ApplyWindowsOnTop(Session& session);

// Record 363: the game's die rolls are set by the players, or not. It sets
// the option and the command's tick for this game only; the settings file of
// the computer the record reaches stays as its player left it.
void ApplyPickDice(Session& session, const TRL_PDic& record);

// The "Use Primary Monitor" option as the settings form changes it: the
// change is only told, as it takes effect at the next start.
void SetUsePrimaryMonitor(Session& session, bool value);

namespace settings_ids {
inline constexpr const char* kRestartNeeded = "settings.restart_needed";
inline constexpr const char* kWriteFailed = "settings.write_failed";
}  // namespace settings_ids

}  // namespace veltrana
