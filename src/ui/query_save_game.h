#pragma once
// Leaving the game in hand: the player is offered to save it first, then the
// game is freed.

#include <cstdint>
#include <string>

namespace veltrana {

class Session;

// True when the game was left (and freed); false when the player cancelled
// or a tutorial runs. Forced leaves without asking.
bool QuerySaveGame(Session& session, bool Forced);

// Leaving the game in hand for a new game or for a restore (the main
// window's commands): freeing it then keeps the map, and for a new game the
// units too. True when it was left: the opening machine then goes on with
// the new game or the restore.
enum class TLeaveFor : std::uint8_t { NewGame, Restore };
bool LeaveGameFor(Session& session, TLeaveFor purpose);

// Hides the main window and lets the next control step go on in the given
// state of the opening machine (0 the opening screen, 2 restore, 3 new game).
void GoToOpeningState(Session& session, std::uint8_t state);

// The name a game has before it was saved under one of its own: "(No Name)"
// in the autosave folder.
std::string UnnamedFile(Session& session);

namespace query_save_ids {
inline constexpr const char* kCannotSave = "game.cannot_save_quit_anyway";
inline constexpr const char* kSaveFirst = "game.save_before_leaving";
}  // namespace query_save_ids

}  // namespace veltrana
