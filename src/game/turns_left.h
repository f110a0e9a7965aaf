#pragma once
// How far the game is from its end date: the phase display's turn counter,
// the victory form and the production form's plans read it.

#include <cstdint>

namespace veltrana {

class Session;

// The game's date is its last turn.
bool LastTurn(const Session& session);
// The turns from now to the end date (0 in the last turn).
std::uint8_t TurnsLeft(const Session& session);

}  // namespace veltrana
