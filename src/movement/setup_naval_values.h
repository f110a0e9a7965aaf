#pragma once
// The naval values of a stack being set up: the ports where it may be set up
// and the sea areas it reaches from them, with the movement points and
// range that reaching each takes. They fill the stack's naval list, which
// the set-up zones read for a placement at sea.

namespace veltrana {

class TMovingStack;

// Fills the naval list for the set-up of the stack, for the stack's side.
// A stack with a unit that cannot be set up at sea gets none; a minor port
// takes only a stack within its naval stacking limit (a ship counting one,
// a convoy point a half, rounded up).
void SetSetupNavalValues(TMovingStack& Stack);

}  // namespace veltrana
