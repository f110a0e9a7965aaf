#pragma once
// The naval movement values of a moving stack: every sea area (keyed by
// its side's box zero) and port that the stack can reach this move, with
// the movement points and range of the cheapest path, and of the cheapest
// path that keeps out of sea areas where the enemy can intercept.
//
// A step goes from a port to a sea area beside it, between two adjacent sea
// areas, or from a sea area into a port beside it, and costs one movement
// point and one range. The search expands, again and again, the first
// record of the list (in the order added) that improved and was not
// expanded since, until none is left; of equal paths the first found keeps
// the record, its Last links and its path. The list is kept in the order
// added.

namespace veltrana {

class TMovingStack;

// Fills the stack's naval hex list and sets MaxNavalMovement and
// MaxNavalRange to the stack's naval movement and range. A stack of surface
// ships and submarines together gets an empty list.
void SetNavalMoveValues(TMovingStack& Stack);

}  // namespace veltrana
