#pragma once
// Reading a saved game back into a whole game. The file is read once into
// memory and first read through into a game of its own (a session of its
// own): only when every section has read is the game in hand left and the
// file read into it. A damaged file is refused with one error naming the
// file, the line and the section, and the game in hand stays as it was.

#include <functional>
#include <string>

namespace veltrana {

class Session;

struct TSavedGameFile {
  std::string FileName;  // as the player named it
  std::string Text;      // the file's bytes
};

// Opens the file ("x.gam" and "x" open "x.GAM") and reads its first line.
// False, with the reason shown, when a newer release or release 0.0.11
// wrote it; raises ESavedGameFile when it cannot be opened.
bool LoadSavedGameFile(Session& session, const std::string& FileName, TSavedGameFile& File);
// Reads the whole file into a session of its own, which is then dropped.
// Raises ESavedGameSection (or ERuleNotBuilt for state the game does not
// keep yet) naming the file, line and section; the session is untouched.
void CheckSavedGame(Session& session, const TSavedGameFile& File);
// The game in hand read, from the text a save would write, into a session
// of its own, and Work run on it with that session current; then the copy
// is dropped. The game in hand is not changed: what Work finds out there is
// this computer's view only. Raises as CheckSavedGame does when the game
// cannot be read back.
void WithCopyOfGame(Session& session, const std::function<void(Session&)>& Work);
// Told when a restore begins and ends what it does besides reading the
// sections: loading the map data again and working out supply again.
class TRestoreStages {
 public:
  virtual ~TRestoreStages() = default;
  virtual void BeginApart() = 0;
  virtual void EndApart() = 0;
};
// Reads a checked file into the session, which holds no game.
void RestoreCheckedGame(Session& session, const TSavedGameFile& File,
                        TRestoreStages* Stages = nullptr);

// Each map stack of more than one unit put in the order a restore gives it:
// sorted as for selection.
void SortRestoredMapStacks(Session& session);

// The whole restore of a file: loaded, checked, the game in hand freed,
// read. False when the file's release refuses it; raises on a damaged file,
// the game in hand kept.
bool GameRestoreGAM(Session& session, const std::string& FileName);

}  // namespace veltrana
