/*
 * Holds one pointer per hex in a flat array laid out row by row, where a hex without a stack
 * points to the shared empty stack or is null. Insert and Delete find the stack through the unit's
 * own hex, so a unit must be deleted before its location changes and inserted after. Stacks are
 * made and freed through SetItem and ResetItem, which also mark the by-column list stale and raise
 * a change counter. The whole-map passes run through WalkOwnStacks, which watches that counter so
 * that a visit may add or remove stacks.
 */
#include "units/stack_grid.h"

#include <algorithm>
#include <stdexcept>

#include "game/krov_game.h"
#include "game/session.h"
#include "units/enemy_presence_index.h"
#include "units/unit_stacks.h"

namespace veltrana {

// Every hex starts at the shared empty stack. The grid keeps only a reference to it, so it must
// outlive the grid.
TUnitStackTable::TUnitStackTable(TMapStack& EmptyMapStack)
    : FEmptyMapStack(EmptyMapStack),
      FMapStackData(static_cast<std::size_t>(kColumns) * kRows, &EmptyMapStack) {}

TUnitStackTable::~TUnitStackTable() {
  for (TMapStack*& entry : FMapStackData) {
    // The shared empty stack belongs to someone else and must not be freed here; deleting a null
    // entry does nothing.
    if (entry != &FEmptyMapStack) delete entry;
    entry = nullptr;
  }
}

TMapStack* TUnitStackTable::Owned(std::int32_t Column, std::int32_t Row) const {
  if (!OnGrid(Column, Row)) return nullptr;
  TMapStack* entry = FMapStackData[Entry(Column, Row)];
  return entry == &FEmptyMapStack ? nullptr : entry;
}

// Rewrites the one shared object, so a pointer got for an empty hex describes only the hex asked
// for last. Don't keep it across another lookup.
TMapStack* TUnitStackTable::EmptyAt(std::int32_t SColumn, std::int32_t SRow) const {
  FEmptyMapStack.Column = static_cast<std::int16_t>(SColumn);
  FEmptyMapStack.Row = static_cast<std::int16_t>(SRow);
  return &FEmptyMapStack;
}

void TUnitStackTable::SetItem(std::int32_t SColumn, std::int32_t SRow,
                              std::unique_ptr<TMapStack> Value) {
  if (!OnGrid(SColumn, SRow)) throw std::out_of_range("A map stack needs a hex of the map");
  TMapStack*& entry = FMapStackData[Entry(SColumn, SRow)];
  // Pointers to the hex's former stack dangle from here on.
  if (entry != &FEmptyMapStack) delete entry;
  entry = Value.release();
  // The flag makes the next OwnStacksByColumn rebuild its list; the counter tells a walk already
  // under way that its list is out of date.
  FByColumnKept = false;
  ++FOwnStacksChanged;
}

void TUnitStackTable::ResetItem(std::int32_t SColumn, std::int32_t SRow, bool Nil) {
  if (!OnGrid(SColumn, SRow)) return;
  TMapStack*& entry = FMapStackData[Entry(SColumn, SRow)];
  if (entry != &FEmptyMapStack) delete entry;
  // Owned and GetItem treat both values as a hex without a stack.
  entry = Nil ? nullptr : &FEmptyMapStack;
  FByColumnKept = false;
  ++FOwnStacksChanged;
}

const std::vector<TMapStack*>& TUnitStackTable::OwnStacksByColumn() const {
  if (FByColumnKept) return FByColumn;
  // One walk in the grid's own order (by rows), then placed by column;
  // within a column the walk met them row by row.
  std::vector<std::int32_t> start(static_cast<std::size_t>(kColumns) + 1, 0);
  std::size_t owned = 0;
  for (std::size_t i = 0; i < FMapStackData.size(); ++i) {
    const TMapStack* entry = FMapStackData[i];
    if (entry == nullptr || entry == &FEmptyMapStack) continue;
    // Counts one slot to the right, so that after the summing start[c] is the number of stacks in
    // the columns before c. Entry 725 is row 2, column 5, and raises start[6].
    ++start[i % static_cast<std::size_t>(kColumns) + 1];
    ++owned;
  }
  // With 2, 0 and 1 stacks in columns 0 to 2, the counts 0, 2, 0, 1 become 0, 2, 2, 3: column 2
  // begins at slot 2.
  for (std::size_t c = 1; c < start.size(); ++c) start[c] += start[c - 1];
  FByColumn.assign(owned, nullptr);
  FByColumnHex.assign(owned, 0);
  for (std::int32_t row = 0; row < kRows; ++row) {
    for (std::int32_t column = 0; column < kColumns; ++column) {
      TMapStack* entry = FMapStackData[Entry(column, row)];
      if (entry == nullptr || entry == &FEmptyMapStack) continue;
      const auto at = static_cast<std::size_t>(start[static_cast<std::size_t>(column)]++);
      FByColumn[at] = entry;
      // Column 2, row 5 gives 2 * 195 + 5 = 395. The keys rise along the list, which the binary
      // search in WalkOwnStacks relies on.
      FByColumnHex[at] = column * kRows + row;
    }
  }
  FByColumnKept = true;
  return FByColumn;
}

void TUnitStackTable::Insert(std::int32_t Index, TUnit* U) {
  if (U == nullptr || U->UnitPlace() != TUnitPlacement::upOnMap) return;
  const std::int32_t column = U->Column();
  const std::int32_t row = U->Row();
  if (!OnGrid(column, row)) return;
  TMapStack* stack = Owned(column, row);
  if (stack == nullptr) {
    SetItem(column, row,
            std::make_unique<TMapStack>(static_cast<std::int16_t>(column),
                                        static_cast<std::int16_t>(row)));
    // Ownership went to the grid with SetItem, so the stack is fetched again from there.
    stack = Owned(column, row);
  }
  if (Index == -1) {
    stack->Add(U);
  } else {
    stack->Insert(Index, U);
  }
}

void TUnitStackTable::Delete(TUnit* U) {
  if (U == nullptr || U->UnitPlace() != TUnitPlacement::upOnMap) return;
  const std::int32_t column = U->Column();
  const std::int32_t row = U->Row();
  if (TMapStack* stack = Owned(column, row)) {
    // The last unit out frees the stack and leaves a null entry; a caller holding the stack must
    // not use it afterwards.
    if (stack->DeleteUnit(U) && stack->Count() == 0) ResetItem(column, row, true);
  }
  // Runs even when the hex had no stack or the unit was not in it.
  switch (U->UnitType()) {
    case TUnitType::utPartisan:
    case TUnitType::utConvoy:
    case TUnitType::utFactory:
    case TUnitType::utFort:
    case TUnitType::utOilPoints:
    case TUnitType::utBuildPoints:
      U->MoveToRemovedPool();
      break;
    default:
      break;
  }
}

// Sets the one cursor that FetchNext goes on from, so two such loops on the same grid cannot be
// nested.
TMapStack* TUnitStackTable::FetchFirst() {
  FetchColumn = 0;
  FetchRow = 0;
  for (std::int32_t row = 0; row < kRows; ++row) {
    for (std::int32_t column = 0; column < kColumns; ++column) {
      TMapStack* stack = Owned(column, row);
      if (stack != nullptr && stack->Count() > 0) {
        FetchColumn = column;
        FetchRow = row;
        return stack;
      }
    }
  }
  return nullptr;
}

TMapStack* TUnitStackTable::FetchNext() {
  // From column 359 this is 360: the inner loop is skipped and the search goes on at column 0 of
  // the next row. At the end the cursor stays put.
  std::int32_t column = FetchColumn + 1;
  for (std::int32_t row = FetchRow; row < kRows; ++row, column = 0) {
    for (; column < kColumns; ++column) {
      TMapStack* stack = Owned(column, row);
      if (stack != nullptr && stack->Count() > 0) {
        FetchColumn = column;
        FetchRow = row;
        return stack;
      }
    }
  }
  return nullptr;
}

bool TUnitStackTable::WalkOwnStacks(
    const std::function<bool(TMapStack&, std::int32_t Column, std::int32_t Row)>& Visit) const {
  OwnStacksByColumn();
  // The counter is compared rather than FByColumnKept, because a walk nested in a visit may
  // already have rebuilt the list and set that flag again.
  std::uint64_t changes = FOwnStacksChanged;
  std::size_t next = 0;
  while (next < FByColumn.size()) {
    // A visit may make the lists anew: what it needs of them is taken first.
    TMapStack* stack = FByColumn[next];
    const std::int32_t hex = FByColumnHex[next];
    if (Visit(*stack, hex / kRows, hex % kRows)) return true;
    if (changes == FOwnStacksChanged) {
      ++next;
      continue;
    }
    OwnStacksByColumn();
    changes = FOwnStacksChanged;
    // The visited hex may have left the list, so the place is found by key: after hex 395, a new
    // list of 390 and 400 goes on at 400. Stacks added at or before the visited hex are not met.
    next = static_cast<std::size_t>(
        std::upper_bound(FByColumnHex.begin(), FByColumnHex.end(), hex) - FByColumnHex.begin());
  }
  return false;
}

void TUnitStackTable::ForEachStack(const std::function<void(TMapStack&)>& Visit) const {
  WalkOwnStacks([&](TMapStack& stack, std::int32_t, std::int32_t) {
    if (stack.Count() > 0) Visit(stack);
    return false;
  });
}

namespace {

// A walk over every unit on the map that may stop early: Visit answers true
// to stop. The units of a stack are taken when the walk reaches it; one that
// a visit took off the hex is passed over (its stack may be gone).
bool AnyUnitOnMap(const TUnitStackTable& Table, bool Reverse,
                  const std::function<bool(TUnit&)>& Visit) {
  std::vector<TUnit*> units;
  return Table.WalkOwnStacks([&](TMapStack& stack, std::int32_t column, std::int32_t row) {
    if (stack.Count() == 0) return false;
    units.clear();
    for (std::int32_t k = 0; k < stack.Count(); ++k) {
      // Reverse turns round only the units within a stack; the stacks still come column by column.
      units.push_back(stack.GetItem(Reverse ? stack.Count() - 1 - k : k));
    }
    for (TUnit* u : units) {
      // Looked up anew for each unit, since the visit before may have moved units or freed the
      // stack.
      const TMapStack* now = Table.GetItem(column, row);
      if (u == nullptr || now->SharedEmpty() || !now->UnitInStack(u)) continue;
      if (Visit(*u)) return true;
    }
    return false;
  });
}

}  // namespace

bool TUnitStackTable::HasUnit(std::int32_t Column, std::int32_t Row,
                              const TUnitFilter& UFilter) const {
  return GetItem(Column, Row)->HasUnit(UFilter);
}

bool TUnitStackTable::HasAnyUnit(const TUnitFilter& UFilterIn) const {
  return AnyUnitOnMap(*this, false, [&](TUnit& u) { return UFilterIn(u); });
}

bool TUnitStackTable::DoesAnyUnit(const TUnitFunc& Func) const {
  return AnyUnitOnMap(*this, false, [&](TUnit& u) { return Func(u); });
}

bool TUnitStackTable::DoesAnyStack(const TStackFunc& Func) const {
  return WalkOwnStacks([&](TMapStack& stack, std::int32_t, std::int32_t) {
    return stack.Count() > 0 && Func(stack);
  });
}

std::int32_t TUnitStackTable::UnitCount(const TUnitFilter& UFilter) const {
  std::int32_t count = 0;
  AnyUnitOnMap(*this, false, [&](TUnit& u) {
    if (UFilter(u)) ++count;
    return false;
  });
  return count;
}

std::int32_t TUnitStackTable::CountEachUnitReverse(const TUnitFunc& Func) const {
  std::int32_t count = 0;
  AnyUnitOnMap(*this, true, [&](TUnit& u) {
    // Func is called for every unit the walk reaches, whatever it answers; the answer only decides
    // the count.
    if (Func(u)) ++count;
    return false;
  });
  return count;
}

std::unique_ptr<TUnitStack> TUnitStackTable::BuildStack(const TUnitFilter& UFilter) const {
  auto stack = std::make_unique<TUnitStack>();
  AnyUnitOnMap(*this, false, [&](TUnit& u) {
    if (UFilter(u)) stack->Add(&u);
    return false;
  });
  return stack;
}

void TUnitStackTable::ProcessEachUnit(const TUnitProc& Proc) const {
  AnyUnitOnMap(*this, false, [&](TUnit& u) {
    Proc(u);
    return false;
  });
}

void TUnitStackTable::ProcessEachUnitReverse(const TUnitProc& Proc) const {
  AnyUnitOnMap(*this, true, [&](TUnit& u) {
    Proc(u);
    return false;
  });
}

bool TUnitStackTable::AnySelectableOnMap() const {
  return HasAnyUnit([](const TUnit& u) { return u.Selectable(); });
}

bool TUnitStackTable::AnySelectCurrentMP(bool ExcludeSentry) const {
  return DoesAnyStack([&](TMapStack& s) { return s.AnySelectableCurrentMP(ExcludeSentry); });
}

void TUnitStackTable::NoneSelectable() const {
  ProcessEachUnit([](TUnit& u) { u.SetSelectable(false); });
}

std::int32_t TUnitStackTable::TotalSelectable() const {
  return UnitCount([](const TUnit& u) { return u.Selectable(); });
}

void TUnitStackTable::ComputeSelectable(bool EntireSide, bool CenterOnFirst, TSides SideIn) const {
  Session& session = CurrentSession();
  TUnitStacks& stacks = UnitStacks(session);
  // Emptied before the pass so that no unit from an earlier computation stays listed.
  stacks.SelectableUnits.Clear();
  // Lives until the function returns, so it spans both the pass and the calls to the views.
  const TSelectionSweep sweep(session);
  ForEachStack(
      [&](TMapStack& stack) { stack.ComputeSelectable(EntireSide ? SideIn : TSides::sdNone); });
  platform::ViewNotifications& views = session.Views();
  if (session.Game() != nullptr && !session.control.RestoringGame) views.RefreshSelectableUnits();
  views.FixPreviousNext();
  const bool settingUp = session.setupUnits != nullptr;
  // The window stays where it is during setup or while a moving stack holds units.
  if (CenterOnFirst && !settingUp && (!stacks.MovingStack || stacks.MovingStack->Count() == 0)) {
    views.GoToNextSelectableUnit();
  }
}

}  // namespace veltrana
