#pragma once
// The rail movement search of a moving stack: from the pick-up hex over the
// map's rail hex table, marking every node the stack may end its rail move
// in (RInclude), with the path back (RPrevious, RPreviousHexside), its
// length (RHexCount) and whether it enters hostile Vichy French land
// (RHostile). It fills no value list.
//
// Depth-first, hexsides 0 to 5: a node's neighbours are all tested before
// any is visited, and a node reached again on a shorter path (or on one as
// long that avoids hostile Vichy land) is taken and visited again. The walk
// keeps its own stack of nodes instead of recursing, in the same order.

namespace veltrana {

class TMovingStack;

// With CheckOnly the answer is whether some node is worth going to (any
// reachable node for an HQ or a railway gun, else a station), and the
// search stops at the first; otherwise false.
bool SetRailMoveValues(TMovingStack& Stack, bool CheckOnly);

}  // namespace veltrana
