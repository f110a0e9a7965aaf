/*
 * Answers end-date questions from the session's game, or false and 0 without one.
 */
#include "game/turns_left.h"

#include "game/krov_game.h"
#include "game/session.h"

namespace veltrana {

bool LastTurn(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->LastTurn();
}

std::uint8_t TurnsLeft(const Session& session) {
  const TKROVGame* game = session.Game();
  if (game == nullptr) return 0;
  // Negated: a difference of -3 means 3 turns left.
  return static_cast<std::uint8_t>(
      -game->FDate.TurnDifference(game->FEndDate.Year, game->FEndDate.Turn));
}

}  // namespace veltrana
