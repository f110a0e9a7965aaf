#pragma once
// Waiting for something another part of the program (a dialog, another
// computer's record) will do: the session's message loop runs in place, so
// timers and the game's control step go on while the rules wait.

#include <string_view>

namespace veltrana {

class Session;

// Handles messages while Flag is false and the program is not closing: one
// at a time, waiting for each, when Blocking; else the pending ones.
void WaitUntilSet(const bool& flag, bool blocking);

// The same while Flag stays true.
void WaitWhileSet(const bool& flag, bool blocking);

// The rules' wait for a flag another computer's line (or this computer's
// own dialog) sets. In Internet and e-mail play the lines received from the
// other computers are applied meanwhile, one at a time: the line that sets
// the flag may stand behind the line whose effect waits here, and no control
// step takes it in until the wait ends. A wait that nothing can end fails
// naming its flag (the innermost of nested waits).
void WaitUntilSet(Session& session, const bool& Flag, std::string_view Name, bool Blocking = true);

// Applies the next line received from another computer inside such a wait;
// true when one was applied.
bool ApplyReceivedLineWhileWaiting(Session& session);

}  // namespace veltrana
