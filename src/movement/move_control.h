#pragma once
// Starting, holding up and ending the move of the moving stack: putting a
// picked-up stack back, the Backspace and Esc keys of the map windows, and
// the move kept aside while a US entry action places its chits. The small
// operations of the stack itself (its first moving unit, single moves, what
// the keys may do, the hand-over of a pushed stack) are members of
// TMovingStack, defined in move_control.cpp.

#include <cstdint>
#include <string>
#include <vector>

namespace veltrana {

class Session;
class TUnit;
struct TUnitLocationFull;
enum class TMoveResult : std::uint8_t;

// The retreats of a land combat, and its advance: the subphases of the land
// combat resolution, which its phase object keeps (false in any other
// phase).
bool RetreatSubphase(const Session& session);
bool AdvanceSubphase(const Session& session);

// A unit of a relocation, overrun or return-to-base digression goes back
// into the list of the digression in progress (relocate, retreat or rebase,
// return to base); nothing outside those digressions.
void BackToDigressionList(const Session& session, TUnit& U);

// Whether the moving stack is handled alike on every computer: inside a
// record's effect it is. Otherwise it is this computer's stack in hand, whose
// pick-up and put-back change nothing the computers share: they note no
// supply change, recompute no supply and leave the hex's stack as it was.
bool StackHandledAlike(const Session& session);

// Whether a supply recompute run by the player's hand here runs alike on
// every computer: always where one computer plays every power, and online
// only inside a record's effect. Online, a recompute run outside an effect
// would write its supply records on this computer alone; a change noted
// before waits for the next record that recomputes on every computer.
bool HandRecomputesSupplyAlike(const Session& session);

// Units of this computer's hand that a move put down at P, the place they
// were taken up from, go back to their places in the stacks of P's hex and
// sea area: on the other computers they never left them.
void KeepPickUpPlaces(Session& session, const TUnitLocationFull& P,
                      const std::vector<const TUnit*>& Units);

// Puts the units of the moving stack back where they were picked up, each in
// its place in the stack of its hex or pool (MoveToTop puts the others on top
// of the hex's stack), empties it and tells the views. This computer's own
// undoing of its own pick-up: nothing is recorded, but for a factory of a
// rail move and a temporary carrier plane, which are taken out of play.
// Nothing happens while the stack is empty.
void CancelStackMove(Session& session, bool MoveToTop = false);

// Backspace on the map: the owner destroys the units of the moving stack
// that have nowhere to go, once asked. Res is the answer of CanMoveTo for
// the stack's destination. The losses are records (destroyed units, and
// their pilots under "Pilots"). False when the key is not allowed or the
// player said No.
bool BackspaceMovingStack(Session& session, TMoveResult Res);

// Esc on the map: the move is cancelled and the units go back; the land
// units lose their overrun marks (records). False when nothing was done.
bool EscMovingStack(Session& session);

// What the map windows' status line adds to the text of a refused move:
// which of the two keys may help.
std::string RefusedMoveKeyHint(const Session& session, TMoveResult Res);

// A US entry action places its chits while the local player holds a move:
// the move is kept aside (SavedMovingStack) and the moving stack emptied.
// Nothing is kept when no unit is held.
void HoldMoveForUSEntry(Session& session);
// The chits are placed: the kept move is handed back with its pick-up point
// and the kept stack freed. Nothing happens when none was kept.
void ResumeMoveAfterUSEntry(Session& session);

}  // namespace veltrana
