#pragma once
// The main window's saving: the Save and Save As commands, whether they may
// be used, and the caption naming the game's file. A save is game record 119
// (savegame/saved_game.h), never a direct write.

#include <string>
#include <string_view>
#include <vector>

namespace veltrana {

class Session;

// Save and Save As are enabled when DoEnableSave holds and the game may be
// saved now.
void EnableSave(Session& session, bool DoEnableSave);

// The main window's caption: the program's title, with the file in square
// brackets when the game has one.
std::string MainWindowCaption(std::string_view SavedFileName);
// The file of the current game; the caption follows. The same name again
// changes nothing.
void SetSavedFileName(Session& session, const std::string& Name);
// Whether the game has no file of its own yet (a new game's unnamed file).
bool GameNeverNamed(Session& session);

// Save: the game's own file overwritten when the player agrees; Save As for
// a game that has none.
void ASaveExecute(Session& session);
// Save As: a file chosen in the scenario's saved-games folder.
void ASaveAsExecute(Session& session);

// The File menu's set-up files: refused outside the moments a set-up may be
// saved or restored; the files themselves are the set-up tray's.
void ASaveSetupExecute(Session& session);
void ARestoreSetupExecute(Session& session);

// The unit filter files: the names, without folder and extension, of the
// ".flt" files in the "Filters" folder of the user's folder (where the
// filters a player saves are written), sorted without regard to case.
std::vector<std::string> FilterFileList(Session& session);

}  // namespace veltrana
