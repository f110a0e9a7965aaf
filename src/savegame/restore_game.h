#pragma once
// Restoring a saved game: the game in hand is left (the player may keep it),
// then the file is read into a new game. A restore that fails leaves no
// game behind and says why.

#include <string>

namespace veltrana {

class Session;
class ESavedGameFile;

// True when the saved game is the game in hand now. False when nothing was
// restored: the player kept the current game, a game is being freed or the
// program closes, or the reading failed (the partial game is freed and the
// reason shown, unless the reader has shown its own).
bool RestoreGame(Session& session, const std::string& FileName);

// Shows why a saved game cannot be read ("Cannot open the saved game file
// '...'." or "\"...\" is an invalid saved game file.").
void ShowSavedGameFileError(Session& session, const ESavedGameFile& error);

}  // namespace veltrana
