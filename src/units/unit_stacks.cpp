/*
 * Makes, finds, sorts, refills and frees the stacks that gather a session's units by place.
 * CreateUnitStacks and CreateMovingStacks must run before the stacks they make can be looked up;
 * until then the lookups return null. Sorting, clearing and refilling share one list of pools,
 * which leaves out the destroyed units' stack. RebuildPoolStacks uses that list together with
 * PoolStack to send each unit back to its pool. AttachViewer and DetachViewer keep the count of
 * viewers on a stack and its observer in step.
 */
#include "units/unit_stacks.h"

#include <algorithm>

#include "game/session.h"
#include "units/unit.h"

namespace veltrana {

TUnitStacks::TUnitStacks() {
  // AttachViewer and DetachViewer test SharedEmpty() to pass over this stack.
  EmptyMapStack.MakeSharedEmpty();
}

TUnitStacks::~TUnitStacks() = default;

TUnitStack* TUnitStacks::PoolStack(TUnitPlacement Place, TTurn Turn) const {
  using enum TUnitPlacement;
  switch (Place) {
    case upOnMap:
      return nullptr;
    case upMoving:
      return MovingStack.get();
    case upSetup:
      return SetupTrayStack.get();
    case upReserve:
      return ReservePoolStack.get();
    case upTransferPool:
      return TransferPoolStack.get();
    case upProduction:
      // The turn wraps round the six production stacks, so turn 7 uses slot 1 and shares it with
      // turn 1.
      return ProductionStacks[static_cast<std::size_t>(Turn) % kTurnCount].get();
    case upConstruction:
      return ConstructionStack.get();
    case upRepair:
      return RepairStack.get();
    case upForcePool:
      return ForcePoolStack.get();
    case upFutureForcePool:
      return FutureForcePoolStack.get();
    case upLendLeasePool:
      return LendLeasePoolStack.get();
    case upBrokenDown:
      return BrokenDownStack.get();
    case upInternment:
      return InternmentStack.get();
    case upConquered:
      return ConqueredStack.get();
    case upScrapped:
      return ScrappedStack.get();
    case upRemoved:
      return RemovedStack.get();
    case upDestroyed:
      return DestroyedStack.get();
  }
  return nullptr;
}

TUnitStack* TUnitStacks::SeaAreaStack(std::int32_t SeaAreaID) const {
  // The negative test comes before the cast, which would turn -1 into a huge index. Valid numbers
  // run from 0 to 89.
  if (SeaAreaID < 0 || static_cast<std::size_t>(SeaAreaID) >= kSeaAreaStackCount) return nullptr;
  return SeaAreaStacks[static_cast<std::size_t>(SeaAreaID)].get();
}

TMovingStack* TUnitStacks::CurrentMovingStack() const {
  return MovingStackTable ? MovingStackTable->GetItem(0) : nullptr;
}

// The session must already hold its TUnitStacks, since the pointer is followed without a test; the
// overload below asks the same of the current session.
TUnitStacks& UnitStacks(Session& session) {
  return *session.unitStacks;
}

TUnitStacks& UnitStacks() {
  return *CurrentSession().unitStacks;
}

void ClearSelectableUnits(Session& session) {
  session.unitStacks->SelectableUnits.Clear();
  // The callback runs after the list is emptied, so whoever listens finds no units left in it. It
  // may be unset.
  if (session.view.selectableUnitsCleared) session.view.selectableUnitsCleared(session);
}

namespace {

std::unique_ptr<TUnitStack> NewStack(TUnitSortTypes Sort) {
  auto stack = std::make_unique<TUnitStack>();
  stack->SetSortType(Sort);
  return stack;
}

}  // namespace

void CreateUnitStacks(Session& session) {
  using enum TUnitSortTypes;
  TUnitStacks& s = UnitStacks(session);
  // The table is given the empty map stack that belongs to the same TUnitStacks and outlives any
  // one game.
  s.UnitStackTable = std::make_unique<TUnitStackTable>(s.EmptyMapStack);
  // The sort type chosen here also steers RebuildPoolStacks, which orders the units itself for any
  // type but usNone.
  for (auto& stack : s.SeaAreaStacks) stack = NewStack(usNone);
  for (auto& stack : s.ProductionStacks) stack = NewStack(usForcePool);
  s.SetupTrayStack = NewStack(usNone);
  s.ReservePoolStack = NewStack(usForcePool);
  s.TransferPoolStack = NewStack(usNone);
  s.ConstructionStack = NewStack(usForcePool);
  s.RepairStack = NewStack(usForcePool);
  s.ForcePoolStack = NewStack(usForcePool);
  s.FutureForcePoolStack = NewStack(usForcePool);
  s.LendLeasePoolStack = NewStack(usForcePool);
  s.BrokenDownStack = NewStack(usForcePool);
  s.InternmentStack = NewStack(usForcePool);
  s.ConqueredStack = NewStack(usForcePool);
  s.ScrappedStack = NewStack(usNone);
  s.RemovedStack = NewStack(usNone);
  s.DestroyedStack = NewStack(usForcePool);
}

void CreateMovingStacks(Session& session) {
  TUnitStacks& s = UnitStacks(session);
  for (auto& stack : s.WorkingMovingStacks) stack = std::make_unique<TMovingStack>(true);
  s.MovingWorkStack = std::make_unique<TUnitStack>();
  s.TestMovingStacks[0] = std::make_unique<TMovingStack>(false);
  s.TestMovingStacks[1] = std::make_unique<TMovingStack>(false);
  // Only the second test stack is turned into a scratch stack; the two are not interchangeable.
  s.TestMovingStacks[1]->MakeScratchStack();
  s.MovingStack = std::make_unique<TMovingStack>(true);
  s.MovingStackTable = std::make_unique<TMovingStackTable>();
}

// The moving stacks are left as they are. After this PoolStack gives null for the pools freed
// here, but can still return MovingStack.
void FreeUnitStacks(Session& session) {
  TUnitStacks& s = UnitStacks(session);
  s.UnitStackTable.reset();
  for (auto& stack : s.SeaAreaStacks) stack.reset();
  for (auto& stack : s.ProductionStacks) stack.reset();
  for (auto* stack :
       {&s.SetupTrayStack, &s.ReservePoolStack, &s.TransferPoolStack, &s.ConstructionStack,
        &s.RepairStack, &s.ForcePoolStack, &s.FutureForcePoolStack, &s.LendLeasePoolStack,
        &s.BrokenDownStack, &s.InternmentStack, &s.ConqueredStack, &s.ScrappedStack,
        &s.RemovedStack, &s.DestroyedStack}) {
    stack->reset();
  }
  // Each power's last land move lists units of the game that goes.
  for (TUnitStack& stack : s.LastLandMove) stack.Clear();
}

namespace {

// The stacks that SortPoolStacks and ClearPoolStacks work on, in their order.
std::vector<TUnitStack*> PoolStacks(TUnitStacks& s) {
  std::vector<TUnitStack*> stacks;
  for (auto& stack : s.ProductionStacks) stacks.push_back(stack.get());
  for (auto* stack : {s.SetupTrayStack.get(), s.ReservePoolStack.get(), s.ConstructionStack.get(),
                      s.RepairStack.get(), s.TransferPoolStack.get(), s.ForcePoolStack.get(),
                      s.FutureForcePoolStack.get(), s.LendLeasePoolStack.get(),
                      s.BrokenDownStack.get(), s.InternmentStack.get(), s.ConqueredStack.get(),
                      s.ScrappedStack.get(), s.RemovedStack.get()}) {
    stacks.push_back(stack);
  }
  return stacks;
}

}  // namespace

void SortPoolStacks(Session& session) {
  for (TUnitStack* stack : PoolStacks(UnitStacks(session))) {
    if (stack != nullptr) stack->Sort();
  }
}

void ClearPoolStacks(Session& session) {
  for (TUnitStack* stack : PoolStacks(UnitStacks(session))) {
    if (stack != nullptr) stack->Clear();
  }
}

void PoolStacksTakeUnitsAtTheEnd(Session& session) {
  for (TUnitStack* stack : PoolStacks(UnitStacks(session))) {
    // Clearing the sorted flag makes later additions go to the end. RebuildPoolStacks sets the
    // order right again.
    if (stack != nullptr) stack->SetSorted(false);
  }
}

void RebuildPoolStacks(Session& session) {
  TUnitStacks& stacks = UnitStacks(session);
  const std::vector<TUnitStack*> pools = PoolStacks(stacks);
  ClearPoolStacks(session);
  // Each pool's units in table order.
  std::vector<std::vector<TUnit*>> entering(pools.size());
  if (const TUnitTable* units = session.gameUnits.get()) {
    for (std::int32_t i = 0; i < units->Count(); ++i) {
      TUnit* u = units->GetItem(i);
      if (u == nullptr) continue;
      TUnitStack* stack = stacks.PoolStack(u->UnitPlace(), u->ProductionTurn);
      const auto at = std::find(pools.begin(), pools.end(), stack);
      // The null test matters because a missing pool is itself a null entry in the list, which the
      // search would match. Units on the map, moving or destroyed find no place in the list and
      // are passed over.
      if (stack != nullptr && at != pools.end()) {
        entering[static_cast<std::size_t>(at - pools.begin())].push_back(u);
      }
    }
  }
  for (std::size_t p = 0; p < pools.size(); ++p) {
    TUnitStack* stack = pools[p];
    if (stack == nullptr) continue;
    std::vector<TUnit*>& list = entering[p];
    const bool sorts = stack->SortType() != TUnitSortTypes::usNone;
    if (sorts) {
      // Entered one at a time into the sorted stack, a unit would stand
      // before the units already there that sort alike: the stack's order,
      // alike units in the reverse of the table's. Placed so at once, not
      // one search and shift each.
      std::reverse(list.begin(), list.end());
      // The sort must be stable to keep the reversal. If A and B sort alike and stand in that
      // order in the table, the reversal puts B first and the sort leaves it there.
      std::stable_sort(list.begin(), list.end(), [stack](TUnit* const& a, TUnit* const& b) {
        return stack->Compare(ItemBytes(a), ItemBytes(b)) < 0;
      });
    }
    // The flag is dropped first so that Append keeps the order of the list and does not search for
    // a place for each unit.
    stack->SetSorted(false);
    for (TUnit* u : list) stack->Append(u);
    // Sorted once more, as the pools are after every fill.
    if (sorts) {
      // The list was already in order when appended, so setting the flag is enough here.
      stack->SetSorted(true);
    } else {
      stack->Sort();
    }
  }
}

void AttachViewer(TUnitStack& Stack, TStackObserver& Viewer) {
  // The cast gives null for a stack that is not a map stack, and such a stack is always attached.
  if (const auto* map = dynamic_cast<const TMapStack*>(&Stack); map && map->SharedEmpty()) return;
  Stack.SetViewCount(Stack.ViewCount() + 1);
  Stack.SetOnChanged(&Viewer);
}

void DetachViewer(TUnitStack& Stack) {
  // The same test as in AttachViewer, so that a viewer that was never counted is not taken off the
  // count.
  if (const auto* map = dynamic_cast<const TMapStack*>(&Stack); map && map->SharedEmpty()) return;
  Stack.SetViewCount(Stack.ViewCount() - 1);
  // The observer stays while other viewers remain: with two attached, the first detach leaves a
  // count of 1 and the second removes the observer.
  if (Stack.ViewCount() <= 0) Stack.SetOnChanged(nullptr);
}

}  // namespace veltrana
