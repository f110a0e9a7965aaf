#pragma once
// The routines a new game's creation runs, which the restore of a saved game
// shares: the dates, the start values of game-wide variables, the site owners
// from control, and freeing a game that was made.

namespace veltrana {

class Session;
class TSite;

// The game's end date (ExtendedGame: Jul/Aug 1948 but in Barbarossa and
// Guadalcanal) and date, and record 17, logged and not applied.
void SetGameDates(Session& session);

// Start values of the game-wide variables of other rules. Draws nothing
// from the game's dice and does not reseed them.
void ResetGameVariables(Session& session);

// The main window's view commands and buttons show the view settings; the
// map windows call it too when they apply a map view.
void UpdateViewToggles(Session& session);

// A site whose hex a major power controls starts as that power's.
void InitSiteOwnerFromControl(Session& session, TSite& Site);

// Frees everything a creation makes: the game object, units, stacks, map,
// countries, sea areas, supply and the game's tables. The session is left
// without a game.
void FreeCreatedGame(Session& session);

}  // namespace veltrana
