#pragma once
// What the saving of games keeps between saves: the flags written into the
// header, the release of the saved game being read, and whether the
// current game has been saved.

#include <array>
#include <cstdint>
#include <string>

namespace veltrana {

struct TSaveGameState {
  // Set around an automatic save; written into header line 7.
  bool AutoSaveInProgress = false;
  // The shared state of the game dialogs' Center check box (line 7).
  bool DialogCenter = false;
  // The main window's note that the game was saved (this computer's).
  bool SavedCurrentGame = false;
  // The release and build of the saved game being read, or of the program
  // after a new game (the version predicates read them).
  std::string SavedVersion;
  std::int32_t SavedBuild = 0;
  // The optional rules of the saved game whose header was read last (the
  // optional rules help marks them " (ON)" while it shows that game's rules).
  std::array<bool, 81> ShownOptionalRules{};
  // The current screen layout's name; empty while none is current.
  std::string ScreenLayoutName;
  // Two values of header line 5 kept only to be written and read back.
  std::int32_t Reserved1 = 0;
  std::int32_t Reserved2 = 0;
  // The autosave folder the player chose; empty for the scenario's own.
  std::string AutoSaveFolder;
  // The name this computer plays under online; a restore in review takes
  // it from the program folder's "NetPlayReg.txt".
  std::string OnlinePlayName;
  // Set while a record log is replayed: record 119 then has its effects on
  // the game but writes no file.
  bool ReplayingLog = false;
};

}  // namespace veltrana
