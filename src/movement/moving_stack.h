#pragma once
// The stacks being moved. This is as much of them as placement and the map
// stacks need: where the stack was picked up, the table of moving stacks,
// and the entry points of the movement rules, which build on them.

#include <cstdint>
#include <vector>

#include "movement/move_results.h"
#include "tables/sides.h"
#include "units/map_stack.h"
#include "units/unit_location.h"

namespace veltrana {

// A place an air unit may land: the hex, its full location and the
// distances with which it was first found.
struct TAirHexRecord {
  std::int16_t X = 0;
  std::int16_t Y = 0;
  TUnitLocationFull HexFull;
  std::uint8_t MP = 0;
  std::uint8_t AvoidMP = 0;
};

class TMovingStack : public TMapStack {
 public:
  explicit TMovingStack(bool InitUseHexList);

  // Where the stack started.
  TUnitLocationFull PickUpPoint;
  bool UseHexList = false;
  // The landing places of the air searches.
  std::vector<TAirHexRecord> FAirHexList;

  // The movement rules (movement values, stacking limits, set-up zones),
  // not built yet: each refuses through its stand-in (standins/movement.h).
  bool SetStackValues(bool CheckOnly, bool ForceAdjacent);
  TMoveResult CanStack(const TMapStack& MStack, bool CheckInvading, const TUnit* IgnoreUnit,
                       bool IgnoreAirStackingBonus, bool IgnoreSelfAirStackingBonus,
                       TSides CheckingSide) const;
  TMoveResult CanSetup(std::int32_t Column, std::int32_t Row) const;
  // The stack may move a minor country's units into the hex.
  bool CanMoveMinor(std::int32_t Column, std::int32_t Row) const;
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
