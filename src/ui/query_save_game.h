#pragma once
// Leaving the game in hand: the player is offered to save it first, then the
// game is freed.

#include <string>

namespace veltrana {

class Session;

// True when the game was left (and freed); false when the player cancelled
// or a tutorial runs. Forced leaves without asking.
bool QuerySaveGame(Session& session, bool Forced);

// The name a game has before it was saved under one of its own: "(No Name)"
// in the autosave folder.
std::string UnnamedFile(Session& session);

namespace query_save_ids {
inline constexpr const char* kCannotSave = "game.cannot_save_quit_anyway";
inline constexpr const char* kSaveFirst = "game.save_before_leaving";
}  // namespace query_save_ids

}  // namespace veltrana
