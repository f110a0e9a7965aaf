#pragma once
// Waiting for something another part of the program (a dialog, another
// computer's record) will do: the session's message loop runs in place, so
// timers and the game's control step go on while the rules wait.

namespace veltrana {

// Handles messages while Flag is false and the program is not closing: one
// at a time, waiting for each, when Blocking; else the pending ones.
void WaitUntilSet(const bool& flag, bool blocking);

// The same while Flag stays true.
void WaitWhileSet(const bool& flag, bool blocking);

}  // namespace veltrana
