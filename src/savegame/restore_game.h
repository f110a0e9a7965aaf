#pragma once
// Restoring a saved game, as far as the control step needs it.

#include <string>

namespace veltrana {

class Session;

// Reads the saved game into a new game object. False, with the reason shown,
// when the game could not be restored.
bool RestoreGame(Session& session, const std::string& fileName);

}  // namespace veltrana
