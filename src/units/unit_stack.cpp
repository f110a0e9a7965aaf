/*
 * Keeps an ordered list of units, tells an observer when the list changes, and searches or counts
 * the units through filters. Insert picks the place, puts the unit there through PlaceAt or the
 * table's own Insert, lets FixTransportedUnits bring cargo next to its transport on a map stack,
 * and then reports through Changed. CopyTo, BuildStack and SortStack fill other stacks with
 * references to the same units. Lookups go by ID, while DeleteUnitObject compares the objects
 * themselves. The searches skip empty entries and build on HasUnitIndex and UnitCount where they
 * can.
 */
#include "units/unit_stack.h"

#include <algorithm>

#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit_locations.h"

namespace veltrana {

TUnitStack::TUnitStack() {
  SetDeleteObjects(false);
}

TUnitStack::~TUnitStack() {
  DestroyItems();
}

void TUnitStack::Changed() {
  if (FOnChanged != nullptr) FOnChanged->SVStackChanged(*this);
}

// The table is altered before Changed runs, so the observer sees the new order.
void TUnitStack::MoveItem(std::int32_t FromIndex, std::int32_t ToIndex) {
  TUnitTable::MoveItem(FromIndex, ToIndex);
  Changed();
}

void TUnitStack::DeleteAmt(std::int32_t Index, std::int32_t Amt) {
  TUnitTable::DeleteAmt(Index, Amt);
  Changed();
}

// A plain scan from the front, which also works where moved cargo has broken the sort order.
std::int32_t TUnitStack::IndexOf(const std::byte* Item) const {
  const TUnit* key = ObjectOf(Item);
  if (key == nullptr) return -1;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u != nullptr && u->ID == key->ID) return i;
  }
  return -1;
}

// Sorting can part cargo from its transport, so the links are repaired afterwards, even when no
// sort was needed. On a stack that is not a map stack the repair returns at once.
void TUnitStack::Sort() {
  if (FSortType != TUnitSortTypes::usNone && Count() >= 2) TBaseTable::Sort();
  FixTransportedUnits(true);
}

// FSorted is switched off so that the base Insert takes Index as given, and is put back on both
// ways out, also when the insertion throws. Changed is not called here; Insert and Append do that
// themselves.
std::int32_t TUnitStack::PlaceAt(std::int32_t Index, TUnit* U) {
  const bool sorted = FSorted;
  FSorted = false;
  std::int32_t placed = 0;
  try {
    placed = TBaseTable::Insert(Index, ItemBytes(U));
  } catch (...) {
    FSorted = sorted;
    throw;
  }
  FSorted = sorted;
  return placed;
}

std::int32_t TUnitStack::Insert(std::int32_t Index, TUnit* U) {
  std::int32_t placed = 0;
  if (IsExactlyMapStack()) {
    if (FSortType == TUnitSortTypes::usNone) {
      placed = PlaceAt(Index, U);
    } else {
      // Cargo is stepped over: it follows its transport, wherever that goes.
      placed = Count();
      for (std::int32_t i = 0; i < Count(); ++i) {
        const TUnit* u = GetItem(i);
        if (u == nullptr || u->AboardTransport()) continue;
        // An equal unit goes in front of its equals: with uncarried units ranked 2, 4, 4, a new 4
        // stops at index 1. When nothing ranks at or after U, placed keeps Count() and U goes
        // last.
        if (Compare(ItemBytes(U), ItemBytes(u)) <= 0) {
          placed = i;
          break;
        }
      }
      placed = PlaceAt(placed, U);
    }
  } else {
    placed = TUnitTable::Insert(Index, ItemBytes(U));
  }
  const TKROVGame* game = CurrentSession().Game();
  if (game == nullptr || game->Phase() != TPhase::pRailMovement) FixTransportedUnits(true);
  Changed();
  return placed;
}

std::int32_t TUnitStack::Append(TUnit* U) {
  const std::int32_t placed = PlaceAt(Count(), U);
  Changed();
  return placed;
}

void TUnitStack::AddStack(const TUnitStack& S, const TUnitFilter& Filter) {
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    TUnit* u = S.GetItem(i);
    if (u != nullptr && (!Filter || Filter(*u))) Add(u);
  }
}

bool TUnitStack::DeleteUnit(const TUnit* U) {
  if (U == nullptr) return false;
  const std::int32_t index = IndexOf(const_cast<TUnit*>(U));
  if (index < 0) return false;
  Delete(index);
  return true;
}

bool TUnitStack::DeleteUnitObject(const TUnit* U) {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (GetItem(i) == U) {
      Delete(i);
      return true;
    }
  }
  return false;
}

// S must be a different stack, because it is emptied before the units are read from this one.
void TUnitStack::CopyTo(TUnitStack& S) const {
  S.Duplicat = true;
  S.Clear();
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (TUnit* u = GetItem(i)) S.Add(u);
  }
}

std::unique_ptr<TUnitStack> TUnitStack::BuildStack(const TUnitFilter& UFilter) const {
  auto stack = std::make_unique<TUnitStack>();
  stack->AddStack(*this, UFilter);
  return stack;
}

void TUnitStack::FixTransportedUnits(bool MustBeMapStack) {
  if (MustBeMapStack && !IsMapStack()) return;
  // Answers whether anything moved. An absent transport arrives as index -1 and is refused, and a
  // unit already in place counts as not moved.
  const auto move = [this](std::int32_t from, std::int32_t to) {
    if (from < 0 || to < 0 || from >= Count() || to >= Count() || from == to) return false;
    MoveItem(from, to);
    return true;
  };
  // Links that contradict each other must not walk the stack for ever.
  std::int64_t steps = 4 * static_cast<std::int64_t>(Count()) * Count() + 16;
  std::int32_t a = 0;
  while (a < Count() && steps-- > 0) {
    TUnit* u = GetItem(a);
    TUnit* t = u != nullptr ? u->TransportedByWhom() : nullptr;
    if (t == nullptr) {
      ++a;
      continue;
    }
    const std::int32_t ti = IndexOf(t);
    bool moved = false;
    // Taking the cargo out shifts the transport down by one, hence ti - 1: in cargo, X, transport
    // the cargo goes from 0 to 1 and the transport stays at 2.
    if (a < ti) {
      moved = move(a, ti - 1);
      // The second passenger is brought along at once. The indexes are looked up again because the
      // first move may have shifted both units.
      if (t->TransportingTotal() == 2) {
        TUnit* other = t->GetTransLinkID(1) == u->ID ? t->GetTransLink(2) : t->GetTransLink(1);
        const std::int32_t oi = other != nullptr ? IndexOf(other) : -1;
        const std::int32_t tNow = IndexOf(t);
        if (oi >= 0) move(oi, oi < tNow ? tNow - 1 : tNow);
      }
    } else {
      moved = move(a, ti);
    }
    if (moved) {
      // After a move towards the front the walk resumes just behind the cargo, so the shifted
      // units are looked at again. In transport, X, cargo the cargo goes from 2 to 0 and a becomes
      // 1. If next equals a, the walk steps on so that it advances.
      const std::int32_t next = std::min(a, IndexOf(u) + 1);
      a = next == a ? a + 1 : next;
    } else {
      ++a;
    }
  }
}

void TUnitStack::SortStack(TSmallPoint Hex, TUnitStack& OutputStack) const {
  TUnitStack sorted;
  CopyTo(sorted);
  sorted.SetSortType(MapLocationFull(Hex).AtSea ? TUnitSortTypes::usFlyoutSea
                                                : TUnitSortTypes::usFlyoutLand);
  OutputStack.Clear();
  for (std::int32_t i = 0; i < sorted.Count(); ++i) {
    TUnit* u = sorted.GetItem(i);
    // Cargo is left out here and added from its transport's links below, so it follows the
    // transport instead of its own sort place.
    if (u == nullptr || u->AboardTransport()) continue;
    OutputStack.Add(u);
    const std::uint8_t carried = u->TransportingTotal();
    if (carried >= 1) {
      if (TUnit* cargo = u->GetTransLink(1)) OutputStack.Add(cargo);
    }
    if (carried == 2) {
      if (TUnit* cargo = u->GetTransLink(2)) OutputStack.Add(cargo);
    }
  }
}

// --- Searches with a filter ----------------------------------------------------

std::int32_t TUnitStack::HasUnitIndex(const TUnitFilter& UFilter) const {
  // The filter is called without a test for an empty one, so unlike in AddStack it must be given.
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u != nullptr && UFilter(*u)) return i;
  }
  return -1;
}

// True for a stack without units.
bool TUnitStack::HasAllUnit(const TUnitFilter& UFilter) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u != nullptr && !UFilter(*u)) return false;
  }
  return true;
}

TUnit* TUnitStack::FindUnit(const TUnitFilter& UFilter) const {
  const std::int32_t index = HasUnitIndex(UFilter);
  return index < 0 ? nullptr : GetItem(index);
}

std::int32_t TUnitStack::UnitCount(const TUnitFilter& UFilter) const {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u != nullptr && UFilter(*u)) ++count;
  }
  return count;
}

std::int32_t TUnitStack::MinorCountryUnitCount(const TUnitFilter& UFilter) const {
  std::int32_t sum = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u != nullptr && UFilter(*u)) sum += u->MinorCountryUnitCount();
  }
  return sum;
}

std::int32_t TUnitStack::MinorCountryLargestUnit(const TUnitFilter& UFilter) const {
  std::int32_t largest = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u != nullptr && UFilter(*u))
      largest = std::max<std::int32_t>(largest, u->MinorCountryUnitCount());
  }
  return largest;
}

bool TUnitStack::OtherStackFilter(const TUnitStack& S, const TUnitPairFilter& UFilter) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* reference = GetItem(i);
    if (reference == nullptr) continue;
    if (S.HasUnit([&](const TUnit& u) { return UFilter(*reference, u); })) return true;
  }
  return false;
}

// True when this stack has no units; when it has one and S is empty, false.
bool TUnitStack::OtherStackFilterAll(const TUnitStack& S, const TUnitPairFilter& UFilter) const {
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* reference = GetItem(i);
    if (reference == nullptr) continue;
    if (!S.HasUnit([&](const TUnit& u) { return UFilter(*reference, u); })) return false;
  }
  return true;
}

std::int32_t TUnitStack::OtherStackUnitCount(const TUnitStack& S,
                                             const TUnitPairFilter& UFilter) const {
  std::int32_t count = 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* reference = GetItem(i);
    if (reference == nullptr) continue;
    // Pairs are counted, not distinct units: two references that each match the same three units
    // of S give 6.
    count += S.UnitCount([&](const TUnit& u) { return UFilter(*reference, u); });
  }
  return count;
}

}  // namespace veltrana
