#pragma once
// Saving a game. Every save is game record 119, applied on every computer at
// the same point of play: its effects on the game (a stale naval combat id
// cleared) happen on each of them whatever the writing does, and each
// computer writes its own copy of the file. A file is replaced whole or not
// at all, so a failed save never destroys the file it would replace.

#include <cstdint>
#include <string>
#include <string_view>

namespace veltrana {

class Session;
class TSavedGameWriter;
struct TRL_SGAM;
namespace platform {
struct LocalDateTime;
}

// The whole saved game as GameSaveGAM writes it. Line 4 holds `savedAt`.
std::string SavedGameText(Session& session, bool PhaseChanging, std::string_view savedAt);
// The same game as a file of an older release (Release and Build in line 1)
// lays it out: what that release did not write is left out, what it held
// otherwise is written its way. The tests of the restore of older files
// make their files with it; the program writes only its own layout.
std::string OlderReleaseSavedGameText(Session& session, std::string_view Release,
                                      std::int32_t Build, std::string_view savedAt);
// The same without line 4 and without what only this computer holds (the
// transaction number, screen layout and autosave folder of line 5, the
// automatic save's mark and the dialogs' Center check box of line 7, the
// local major power, the players'
// selected hexes and screen layouts): what two computers of one game hold
// alike. The state digest of the two-computer tests hashes it.
std::string SharedSavedGameText(const Session& session);
void WriteSharedSavedGame(const Session& session, TSavedGameWriter& w);

// "dddd, mmm d, yyyy h:nn am/pm": "Thursday, Mar 14, 2024 1:05 pm".
std::string SaveTimeText(const platform::LocalDateTime& time);

// Writes the game to the file (the name checked, then placed by the game
// mode). True when the file holds the game; on failure the old file stays
// and the reason has been shown once.
bool GameSaveGAM(Session& session, const std::string& FileName, bool PhaseChanging, bool AutoSave);

// The full path of the automatic save for this moment of play; false when
// no automatic save may be made now.
bool AutoSaveFileName(Session& session, std::string& FileName);

// The folders of the current scenario's saved games and automatic saves.
std::string SavedGamesFolder(const Session& session);
std::string AutoSaveFolder(const Session& session);
// The path of a file in the autosave folder ("Unnamed.GAM" for an empty
// name), in the side's subfolder the phase chooses when UsePhase is set.
std::string FileInAutoSavedGameDir(Session& session, std::string_view FileName, bool UsePhase);

// Record 119's work: called by its effect on every computer.
void SaveGame(Session& session, const std::string& SaveGameName, bool PhaseChanging,
              const std::string& OriginatingMP);
void ApplySGAM(Session& session, const TRL_SGAM& record);

// Whether the game may be saved now (the moments of play the saved game can
// hold).
bool CanSave(const Session& session);
// An automatic-save folder keeps its most recent games, as many as the
// player's setting says (20 unless changed; 0 keeps them all): the older
// ones are deleted. Kept, the game just written, stays whatever its time.
void PruneAutoSaveFolder(Session& session, const std::string& Folder, const std::string& Kept);
// The automatic save: record 119 with an empty name.
void AutoSaveGame(Session& session, bool OverrideCanSave, bool PhaseChangeSave);
// The automatic save of a moment every computer reaches alike, in the same
// game, where online the master's record would reach the others only after
// they had gone on from it: online each computer saves for itself, sending
// nothing; off line it is AutoSaveGame.
void AutoSaveGameAlike(Session& session, bool OverrideCanSave, bool PhaseChangeSave);
// A named save (the Save and Save As commands): record 119 with the name.
void RequestNamedSave(Session& session, const std::string& FileName);

}  // namespace veltrana
