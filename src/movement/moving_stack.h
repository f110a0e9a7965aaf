#pragma once
// The stacks being moved. This is as much of them as placement needs: where
// the stack was picked up, and the table of moving stacks; the movement
// rules build on them.

#include <vector>

#include "units/map_stack.h"
#include "units/unit_location.h"

namespace veltrana {

class TMovingStack : public TMapStack {
 public:
  explicit TMovingStack(bool InitUseHexList);

  // Where the stack started.
  TUnitLocationFull PickUpPoint;
  bool UseHexList = false;
};

// The moving stacks in use, the current one on top. It refers to them; their
// owners free them.
class TMovingStackTable {
 public:
  void Push(TMovingStack& Stack) { FStacks.push_back(&Stack); }
  void Pop() {
    if (!FStacks.empty()) FStacks.pop_back();
  }
  std::int32_t Count() const { return static_cast<std::int32_t>(FStacks.size()); }
  TMovingStack* GetItem(std::int32_t Index) const;
  // Removes the unit from every moving stack of the table.
  void DeleteUnitFromStacks(const TUnit& U);

 private:
  std::vector<TMovingStack*> FStacks;
};

}  // namespace veltrana
