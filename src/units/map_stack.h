#pragma once
// The units of one hex of the map, in the order in which they are shown.

#include <cstdint>
#include <memory>

#include "countries/unit_colors.h"
#include "tables/small_point.h"
#include "units/unit_stack.h"

namespace veltrana {

class TMapStack : public TUnitStack {
 public:
  TMapStack(std::int16_t InitColumn, std::int16_t InitRow);
  ~TMapStack() override;

  std::int16_t Column = 0;
  std::int16_t Row = 0;

  TSmallPoint Location() const { return {Column, Row}; }
  bool AtSea() const;
  bool OnLand() const { return !AtSea(); }
  bool OnMap() const { return true; }
  // The side of the first unit; sdNone when empty.
  TSides Side() const;
  // The sea area of the hex; 0 on land.
  std::uint8_t SAID() const;

  std::int32_t Insert(std::int32_t Index, TUnit* U) override;
  using TUnitStack::Insert;
  void AssignTo(TUnitStack& S) const override;
  // A new map stack of the same hex with the units that pass, the caller's.
  std::unique_ptr<TMapStack> BuildStack(const TUnitFilter& UFilter) const;
  // Some neighbour that is not a sea hex, in hexside order, has a unit that
  // passes.
  bool AdjacentTo(const TUnitFilter& Filter) const;
  bool AllSameSection() const;
  std::uint8_t CombatEngineerTotal() const;
  bool HasZOC() const;
  double GetCurrAttackHexside(TSmallPoint Hex, std::uint8_t Hexside) const;
  double GetCurrAttackHexsideArmor(TSmallPoint Hex, std::uint8_t Hexside) const;
  // The colour of the major power with the most units counted (marker
  // counters when Marker); white when none.
  TColor StackColor(bool Marker) const;

  bool IsExactlyMapStack() const override { return !FMoving; }
  bool IsMapStack() const override { return true; }

  // The one stack that every empty hex answers: no unit ever enters it.
  bool SharedEmpty() const { return FSharedEmpty; }
  void MakeSharedEmpty() { FSharedEmpty = true; }

 protected:
  // For the moving stacks, which are map stacks of their own kind.
  TMapStack(std::int16_t InitColumn, std::int16_t InitRow, bool Moving);

 private:
  bool FMoving = false;
  bool FSharedEmpty = false;
};

}  // namespace veltrana
