#pragma once
// Carrying out a confirmed move of the moving stack (TMovingStack::MoveTo):
// the questions the rules leave to the player are asked here, on the
// deciding computer, before any record; the move itself reaches every
// computer as records (a try record whose effect checks the move again and
// builds the unit move, or the unit move itself). What the try records'
// effects answer is kept in the game control (TryMoveSucceeded).

#include <cstdint>

namespace veltrana {

class Session;
class TMovingStack;
struct TMoveKeys;

// What the player (or the rules) asked of a move.
struct TMoveRequest {
  std::int32_t Column = 0;
  std::int32_t Row = 0;
  // Ask for the section box of a sea-area destination.
  bool Ask4Section = false;
  // Let the player choose units to drop off at the destination.
  bool DroppingOff = false;
  // The move is made for the other side.
  bool EnemyMove = false;
  // The move does not count as a naval move.
  bool NoNavalMove = false;
};

// Carries out the move of Stack to the request's hex. Nothing raises but a
// rule that is not built yet (ERuleNotBuilt) or a fault: refusals are told to
// the player and leave the stack as the outcome says.
//   carried out: the stack emptied (kept while KeepMovingStack is set);
//   refused:     the units still picked up, Moving() true;
//   put back:    the units back at the pick-up point, Moving() false.
// StackMoving() is false again on every way out.
void MoveStackTo(Session& session, TMovingStack& Stack, const TMoveRequest& Request);

// The same for the session's moving stack.
void MoveTo(Session& session, const TMoveRequest& Request);

// A left press on a hex with units in hand: the session's moving stack goes
// there (asking for a sea area's section box) only when the hex is a legal
// destination for it; a press on any other hex does nothing. True when the
// move was tried.
bool PressMoveTo(Session& session, std::int32_t Column, std::int32_t Row,
                 const TMoveKeys& Keys);

}  // namespace veltrana
