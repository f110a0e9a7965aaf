#pragma once
// What a restore does on the computer that plays the game once the file has
// read: the screen layout the game was saved with, the timers and the tool
// bar, and the saved phase resumed where it stood or, when the game was
// saved while a phase change was pending, started.

#include <string>

namespace veltrana {

class Session;

// The layout of a restored game: the layout file named in the saved game,
// in the scenario's map-views folder, becomes the current layout; when it
// is not there the player is told and "New Game.SLY" is used (made when
// missing). Gives the file whose places the windows take once the game has
// read.
std::string RestoredScreenLayoutFile(Session& session, const std::string& LayoutName);

// The windows take the layout's places; outside the set-up its file
// commands are hidden.
void ShowRestoredGame(Session& session, const std::string& LayoutFile);

// The timers, the tool bar and the main window after a restore; in an
// Internet game the control step and the receiving of packets run again.
void ResumeRestoredControl(Session& session);

// The saved phase goes on: resumed where it stood (PhaseChanging false) or
// started as when it is entered (PhaseChanging true).
void ResumeRestoredPhase(Session& session, bool PhaseChanging);

}  // namespace veltrana
