#pragma once
// Show Valid Moves: every place the stack being moved may legally reach now,
// for the player to pick one and have the map centred on it. Which places
// are asked about depends on the digression, the phase and the kind of unit
// moving; each is put to the movement rules (CanMoveTo). A query of the game:
// nothing is recorded and nothing shared changes.

#include <cstdint>
#include <string>
#include <vector>

#include "tables/small_point.h"

namespace veltrana {

class Session;

// One entry of the list: the place's text and the hex it stands for.
struct TValidMove {
  std::string Text;
  TSmallPoint Hex;
  friend bool operator==(const TValidMove&, const TValidMove&) = default;
};

// Where the candidates come from.
struct TValidMoveCandidates {
  // Every hex of the map that is not all sea, row by row, then each sea
  // area's box zero for the moving stack's side; the pick-up point counts.
  bool AllPlaces = false;
  // Otherwise these hexes, in this order.
  std::vector<TSmallPoint> Hexes;
};

// The candidates for the moving stack now; none without a game or a stack.
TValidMoveCandidates ValidMoveCandidates(Session& session);

// The places the moving stack may reach, in the order they were asked
// about; empty without a moving stack. ValidMovesFrom asks about the
// candidates given.
std::vector<TValidMove> ValidMoves(Session& session);
std::vector<TValidMove> ValidMovesFrom(Session& session, const TValidMoveCandidates& Candidates);

// The hex the map is centred on for a picked entry: a sea box gives the
// hex between the boxes of its sea area.
TSmallPoint ValidMoveCentre(TSmallPoint Hex);

inline constexpr const char* kNoValidMoves = "There are no valid moves.";

// AValidMovesExecute (Ctrl+M): the list, or "There are no valid moves.";
// the place picked is centred on. Nothing while the game is busy or with no
// stack moving.
void AValidMovesExecute(Session& session);

namespace valid_moves_ids {
inline constexpr const char* kList = "main.valid_moves";
inline constexpr const char* kNone = "main.no_valid_moves";
}  // namespace valid_moves_ids

}  // namespace veltrana
