#pragma once
// A unit alone in the movement rules' scratch moving stack, picked up where
// it stands; the stack is emptied again on every way out, exceptions
// included, so a query leaves no unit behind.

#include "units/moving_stack.h"

namespace veltrana {

class TUnit;

class TAloneInScratchStack {
 public:
  explicit TAloneInScratchStack(TUnit& U);
  ~TAloneInScratchStack() { FStack.Clear(); }
  TAloneInScratchStack(const TAloneInScratchStack&) = delete;
  TAloneInScratchStack& operator=(const TAloneInScratchStack&) = delete;
  TMovingStack& operator*() const { return FStack; }

 private:
  TMovingStack& FStack;
};

}  // namespace veltrana
