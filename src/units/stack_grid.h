#pragma once
// The stack grid: which map stack stands in each of the 360 x 195 hexes. An
// empty hex answers the shared empty map stack. A map stack is made when the
// first unit enters its hex and freed when the last one leaves; the grid owns
// the stacks it holds and frees those still in it when it goes.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "units/map_stack.h"

namespace veltrana {

using TUnitProc = std::function<void(TUnit& U)>;
using TUnitFunc = std::function<bool(TUnit& U)>;
using TStackFunc = std::function<bool(TMapStack& S)>;

class TUnitStackTable {
 public:
  static constexpr std::int32_t kColumns = 360;
  static constexpr std::int32_t kRows = 195;

  explicit TUnitStackTable(TMapStack& EmptyMapStack);
  ~TUnitStackTable();
  TUnitStackTable(const TUnitStackTable&) = delete;
  TUnitStackTable& operator=(const TUnitStackTable&) = delete;

  // The hex's stack, or the empty map stack (describing the hex asked for
  // when that is on the map).
  TMapStack* GetItem(std::int32_t SColumn, std::int32_t SRow) const {
    if (!OnGrid(SColumn, SRow)) return &FEmptyMapStack;
    TMapStack* entry = FMapStackData[Entry(SColumn, SRow)];
    if (entry != nullptr && entry != &FEmptyMapStack) return entry;
    return EmptyAt(SColumn, SRow);
  }
  // The hex's own stack, null for none (never the empty map stack): for the
  // walks over every hex of the map.
  TMapStack* OwnStack(std::int32_t Column, std::int32_t Row) const {
    if (!OnGrid(Column, Row)) return nullptr;
    TMapStack* entry = FMapStackData[Entry(Column, Row)];
    return entry == &FEmptyMapStack ? nullptr : entry;
  }
  // Gives the hex a stack of its own (the grid owns it from now on); the
  // hex must be on the map.
  void SetItem(std::int32_t SColumn, std::int32_t SRow, std::unique_ptr<TMapStack> Value);
  // Frees the hex's stack and leaves the empty map stack (or, with Nil, no
  // entry) in its place.
  void ResetItem(std::int32_t SColumn, std::int32_t SRow, bool Nil = false);

  void Add(TUnit* U) { Insert(-1, U); }
  // Into the stack of U's hex, for a unit on the map.
  void Insert(std::int32_t Index, TUnit* U);
  // Out of the stack of U's hex; some counters then leave the game.
  void Delete(TUnit* U);

  // The hexes' own stacks in the order of the whole-map passes: column by
  // column, each from its first row. Kept until a hex gains or loses a
  // stack of its own; a stack emptied since stays in it (the walks skip it).
  const std::vector<TMapStack*>& OwnStacksByColumn() const;

  // The non-empty map stacks row by row; null after the last.
  TMapStack* FetchFirst();
  TMapStack* FetchNext();
  std::int32_t FetchColumn = 0;
  std::int32_t FetchRow = 0;

  bool HasUnit(std::int32_t Column, std::int32_t Row, const TUnitFilter& UFilter) const;
  bool HasAnyUnit(const TUnitFilter& UFilterIn) const;
  bool DoesAnyUnit(const TUnitFunc& Func) const;
  bool DoesAnyStack(const TStackFunc& Func) const;
  std::int32_t UnitCount(const TUnitFilter& UFilter) const;
  std::int32_t CountEachUnitReverse(const TUnitFunc& Func) const;
  std::unique_ptr<TUnitStack> BuildStack(const TUnitFilter& UFilter) const;
  void ProcessEachUnit(const TUnitProc& Proc) const;
  void ProcessEachUnitReverse(const TUnitProc& Proc) const;
  bool AnySelectableOnMap() const;
  bool AnySelectCurrentMP(bool ExcludeSentry) const;
  void NoneSelectable() const;
  std::int32_t TotalSelectable() const;
  // Which units may act now, in every map stack: for SideIn when EntireSide,
  // else for the local major power; the views are told, and with
  // CenterOnFirst the main window goes to the first such unit.
  void ComputeSelectable(bool EntireSide, bool CenterOnFirst, TSides SideIn) const;
  void ComputeSelectableSide(TSides SideIn) const { ComputeSelectable(true, false, SideIn); }

  // The non-empty stacks column by column, as the whole-map passes walk.
  void ForEachStack(const std::function<void(TMapStack&)>& Visit) const;
  // The walk of the whole-map passes over the hexes' own stacks, column by
  // column, each from its first row; Visit (given the stack's hex) answers
  // true to stop. It finds what a look at every hex in turn would find: when
  // a visit gives a hex a stack of its own or takes one away, the walk goes
  // on at the first hex past the one visited. True when a visit stopped it.
  bool WalkOwnStacks(
      const std::function<bool(TMapStack&, std::int32_t Column, std::int32_t Row)>& Visit) const;

 private:
  static bool OnGrid(std::int32_t Column, std::int32_t Row) {
    return Column >= 0 && Column < kColumns && Row >= 0 && Row < kRows;
  }
  static std::size_t Entry(std::int32_t Column, std::int32_t Row) {
    return static_cast<std::size_t>(Row) * kColumns + static_cast<std::size_t>(Column);
  }
  // The empty map stack, describing the hex.
  TMapStack* EmptyAt(std::int32_t SColumn, std::int32_t SRow) const;
  // A stack of the hex's own, not the empty one and not a missing entry.
  TMapStack* Owned(std::int32_t Column, std::int32_t Row) const;

  TMapStack& FEmptyMapStack;
  std::vector<TMapStack*> FMapStackData;
  mutable std::vector<TMapStack*> FByColumn;
  // The hexes of FByColumn in the same order, Column * kRows + Row.
  mutable std::vector<std::int32_t> FByColumnHex;
  mutable bool FByColumnKept = false;
  // Counts the changes of the hexes that have a stack of their own.
  std::uint64_t FOwnStacksChanged = 0;
};

}  // namespace veltrana
