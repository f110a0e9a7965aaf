#pragma once
// Starting a new game, as far as the record road needs it: the opening
// records and the creation of the game object. The start form, the players
// and the set-up of the scenario come with the new-game work.

namespace veltrana {

class Session;

// Writes the opening records (1, 3 for each optional rule, 550 for each
// player, 2); nothing when
// the entry counter is above 1. Applies none of them: the other computers do
// when they receive them.
void RecordNewGameStart(Session& session);

// The effect of record 9 on the computer that originated the game.
void StartNewGame(Session& session);

// Creates the game object for the current scenario, in the set-up phase.
void CreateNewGame(Session& session);

}  // namespace veltrana
