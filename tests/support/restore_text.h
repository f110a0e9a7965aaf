#pragma once
// A saved game's text restored on a computer of its own, as this release
// reads its own files: the text becomes the file Name in Folder, the
// computer takes the shipped data and the program's own version, and the
// file is restored while the computer's session is current, either read
// into the game only (GameRestoreGAM) or as the Restore Game command
// restores it (RestoreGame).

#include <string>

#include "savegame/game_restore.h"
#include "savegame/restore_game.h"
#include "setup/new_game_fixture.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"

namespace veltrana::testing {

enum class TRestoreBy { Reading, Command };

inline bool RestoreSavedText(Computer& c, const ShippedProgramFolder& shipped, const TempFolder& folder,
                             const std::string& name, const std::string& text,
                             TRestoreBy by = TRestoreBy::Reading) {
  folder.AddFile(name, text);
  shipped.Use(c);
  c.scripted.program().version = {};
  SessionScope scope(c.session);
  const std::string path = folder.Str() + "/" + name;
  return by == TRestoreBy::Command ? RestoreGame(c.session, path) : GameRestoreGAM(c.session, path);
}

}  // namespace veltrana::testing
