/*
 * Keeps fixed-size items in one byte vector and inserts, deletes, searches and sorts them by their
 * bytes. Count changes only in ResizeSlots, which sizes the storage first; its callers then settle
 * ExistCount and, for a static table, the free list. A deleted static slot is recorded twice, by a
 * bit in FDeleted and by a link in its own bytes, so both must change together. Sorted and static
 * exclude each other: switching one on switches the other off.
 */
#include "tables/base_table.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <functional>
#include <new>
#include <string>

namespace veltrana {

// ResizeSlots raises this in place of the library's own memory and length errors; SetBlockSize and
// Relayout let those through unchanged.
ETableExpand::ETableExpand() : ETableException("Unable to expand table") {}

ETableMaxSize::ETableMaxSize(std::int32_t MaxCount)
    : ETableException("The table cannot be expanded because it has the maximum number of items (" +
                      std::to_string(MaxCount) + ")") {}

ETableDuplicate::ETableDuplicate()
    : ETableException("You are trying to add a duplicate item to the table") {}

ETableStaticNoExchange::ETableStaticNoExchange()
    : ETableException("You cannot use Exchange on a static table") {}

ETableStaticNoInsert::ETableStaticNoInsert()
    : ETableException("You cannot use Insert on a static table") {}

ETableStaticNoMove::ETableStaticNoMove()
    : ETableException("You cannot use Move on a static table") {}

ETableSortedNoExchange::ETableSortedNoExchange()
    : ETableException("You cannot use Exchange on a sorted table") {}

ETableSortedNoMove::ETableSortedNoMove()
    : ETableException("You cannot use Move on a sorted table") {}

ETableSortedNoReplace::ETableSortedNoReplace()
    : ETableException("You cannot use Replace on a sorted table") {}

namespace {

// Indices are the caller's promise; a broken one must not reach the storage.
void RequireIndex(bool Valid, const char* Operation) {
  if (!Valid) throw std::out_of_range(std::string("table index out of range in ") + Operation);
}

}  // namespace

// FItemSize starts at 0 and SetItemSize turns 0 into 1, so the call finds a difference for any
// argument and sets the stride and block size.
TBaseTable::TBaseTable(std::uint16_t ItemSize) {
  SetItemSize(ItemSize);
}

TBaseTable::~TBaseTable() {
  DestroyItems();
}

// With the base Clear, a second run finds Count at 0 and frees nothing, so a derived destructor
// and the base one can both call this.
void TBaseTable::DestroyItems() {
  FStayExpanded = false;
  FHighestCount = FCount;
  Clear();
}

// ---------------------------------------------------------------------------
// Storage

std::int64_t TBaseTable::CapacityFor(std::int64_t ACount, std::uint16_t ABlockSize) const {
  // Rounds up to whole blocks: 10 items in blocks of 4 need 3 blocks, so 12 slots, unless
  // FHighestCount is larger.
  const std::int64_t blocks = (ACount + ABlockSize - 1) / ABlockSize;
  return std::max<std::int64_t>(blocks * ABlockSize, FHighestCount);
}

std::int32_t TBaseTable::Capacity() const {
  return static_cast<std::int32_t>(CapacityFor(FCount, FBlockSize));
}

// Resizes the storage and the bitmap to a capacity. Either both change or, when
// memory runs out, neither does: growths come first, and a failed second growth
// is undone by shrinking the first back, which cannot fail.
void TBaseTable::ResizeBuffers(std::int64_t ACapacity) {
  const std::int64_t itemBytes = ACapacity * FInternalItemSize;
  // One bit for each slot of capacity, not of Count: 12 slots take 2 bytes.
  const std::int64_t bitmapBytes = FStatic ? (ACapacity + 7) / 8 : 0;
  if (itemBytes > static_cast<std::int64_t>(FItems.max_size())) throw std::bad_alloc();
  const auto newItems = static_cast<std::size_t>(itemBytes);
  const auto newBitmap = static_cast<std::size_t>(bitmapBytes);
  const std::size_t oldBitmap = FDeleted.size();
  if (newBitmap > oldBitmap) {
    FDeleted.resize(newBitmap);
    try {
      FItems.resize(newItems);
    } catch (...) {
      FDeleted.resize(oldBitmap);
      throw;
    }
  } else {
    // The bitmap does not grow here, so only this resize can run out of memory, and it does so
    // before anything has changed.
    FItems.resize(newItems);
    FDeleted.resize(newBitmap);
  }
}

// Steps of a Count write that move no items: storage, zeroed new slots, Count
// and HighestCount. The callers keep ExistCount and the free list.
void TBaseTable::ResizeSlots(std::int32_t ACount) {
  // FCount is still the old one here, so a failure leaves the table's counts and items as they
  // were.
  try {
    ResizeBuffers(CapacityFor(ACount, FBlockSize));
  } catch (const std::bad_alloc&) {
    throw ETableExpand();
  } catch (const std::length_error&) {
    throw ETableExpand();
  }
  const std::int32_t low = std::min(ACount, FCount);
  const std::int32_t high = std::max(ACount, FCount);
  // Slots added by a Count write are zero and live, even where the storage
  // already held bytes of earlier items.
  if (ACount > FCount) std::memset(Slot(FCount), 0, Offset(ACount) - Offset(FCount));
  // Clears the bits of added and dropped slots alike, so no stale mark survives in the bitmap.
  // After a shrink the bitmap may already be shorter than the old Count, hence the size test.
  if (FStatic) {
    for (std::int32_t i = low; i < high && static_cast<std::size_t>(i / 8) < FDeleted.size(); ++i)
      SetDeletedBit(i, false);
  }
  FCount = ACount;
  FHighestCount = FStayExpanded ? std::max(ACount, FHighestCount) : ACount;
}

// Dropped items do not go through FreeItem; DeleteAmt is the way to remove items that need it.
// Example for a static table of 5 with slots 1 and 3 deleted: SetCount(4) drops one live slot,
// then slot 3 is trimmed as well, leaving Count 3 and ExistCount 2.
void TBaseTable::SetCount(std::int32_t Value) {
  RequireIndex(Value >= 0, "SetCount");
  if (!FStatic || Value >= FCount) {
    const std::int32_t old = FCount;
    ResizeSlots(Value);
    FExistCount += Value - old;
    return;
  }
  // Dropping slots of a static table: the dropped deleted slots leave the free
  // list and the table must not end with a deleted slot.
  const std::int32_t live = LiveIn(Value, FCount - Value);
  CutFreeList(Value);
  ResizeSlots(Value);
  FExistCount -= live;
  TrimTrailingDeleted();
}

void TBaseTable::SetBlockSize(std::uint16_t Value) {
  if (Value == 0) Value = 1;
  if (Value == FBlockSize) return;
  // Sized with the new value before it is stored, so a failed allocation leaves the old block size
  // in force.
  ResizeBuffers(CapacityFor(FCount, Value));
  FBlockSize = Value;
}

// Gives every slot a new stride, keeping its leading bytes.
void TBaseTable::Relayout(std::int32_t NewStride) {
  const std::int32_t oldStride = FInternalItemSize;
  if (NewStride == oldStride) return;
  const auto capacity = static_cast<std::size_t>(Capacity());
  const auto newStride = static_cast<std::size_t>(NewStride);
  const auto stride = static_cast<std::size_t>(oldStride);
  // Growing moves the last item first. From stride 2 to 4, item 1 lands on bytes 4 and 5, where
  // item 2 was, so item 2 must already have gone to byte 8. Shrinking has the opposite overlap and
  // runs forward, cutting the storage only afterwards.
  if (NewStride > oldStride) {
    FItems.resize(capacity * newStride);
    for (std::int32_t i = FCount - 1; i >= 0; --i) {
      const auto index = static_cast<std::size_t>(i);
      std::memmove(FItems.data() + index * newStride, FItems.data() + index * stride, stride);
    }
  } else {
    for (std::int32_t i = 0; i < FCount; ++i) {
      const auto index = static_cast<std::size_t>(i);
      std::memmove(FItems.data() + index * newStride, FItems.data() + index * stride, newStride);
    }
    FItems.resize(capacity * newStride);
  }
  FInternalItemSize = NewStride;
}

// Also recomputes the block size, which discards one set earlier through SetBlockSize.
void TBaseTable::SetItemSize(std::uint16_t Value) {
  if (Value == 0) Value = 1;
  if (Value == FItemSize) return;
  // A deleted slot of a static table holds the free-list link in 4 bytes.
  const std::int32_t stride = (FStatic && Value < 4) ? 4 : Value;
  if (stride != FInternalItemSize) {
    const bool hadItems = FCount > 0;
    Relayout(stride);
    if (hadItems) FTableChanged = true;
  }
  FItemSize = Value;
  // A stride of 6 gives blocks of 2 slots; strides above 16 divide to 0 and are raised to 1.
  SetBlockSize(static_cast<std::uint16_t>(std::max(1, 16 / stride)));
}

void TBaseTable::SetStayExpanded(bool Value) {
  if (Value) {
    FStayExpanded = true;
    return;
  }
  FStayExpanded = false;
  // CapacityFor never goes below FHighestCount, so it must drop to Count before the resize can
  // release anything.
  FHighestCount = FCount;
  ResizeBuffers(CapacityFor(FCount, FBlockSize));
}

void TBaseTable::SetMaxCount(std::int32_t Value) {
  if (Value < 0) Value = 0;
  if (Value == FMaxCount) return;
  FMaxCount = Value;
  // The surplus goes through DeleteAmt rather than SetCount, so FreeItem sees each live item.
  if (FCount > Value) DeleteAmt(Value, FCount - Value);
}

// ---------------------------------------------------------------------------
// Modes

void TBaseTable::SetSorted(bool Value) {
  if (!Value) {
    FSorted = false;
    return;
  }
  // Packs out deleted slots first, since sorting would treat their links as items.
  SetStatic(false);
  FSorted = true;
  Sort();
}

// Switching on keeps the indices, with every slot live. Switching off closes the gaps, so indices
// change: A, deleted, C becomes A, C, and C moves from 2 to 1.
void TBaseTable::SetStatic(bool Value) {
  // Switching a static table on again would forget its free list.
  if (Value == FStatic) return;
  if (Value) {
    // Widens the slots before any can be deleted, because a link needs 4 bytes even when the item
    // is smaller.
    Relayout(std::max<std::int32_t>(FItemSize, 4));
    FDeleted.assign(static_cast<std::size_t>((CapacityFor(FCount, FBlockSize) + 7) / 8), 0);
    FNext = -1;
    FSorted = false;
    FStatic = true;
    return;
  }
  std::int32_t live = 0;
  for (std::int32_t i = 0; i < FCount; ++i) {
    if (DeletedBit(i)) continue;
    if (live != i) std::memmove(Slot(live), Slot(i), FItemSize);
    ++live;
  }
  // Must follow the packing loop, as DeletedBit answers false once the mode is off, and precede
  // ResizeSlots, which would otherwise size a bitmap again.
  FStatic = false;
  FDeleted.clear();
  FDeleted.shrink_to_fit();
  FNext = -1;
  ResizeSlots(live);
  FExistCount = FCount;
  Relayout(FItemSize);
}

// Duplicates are items Compare calls equal, even if their bytes differ. Sorting brings them
// together and the first of each run stays. The index stands still after a deletion to catch
// longer runs: 3, 3, 3, 5 loses two items before it advances.
void TBaseTable::SetNoDuplicates(bool Value) {
  if (!Value) {
    FNoDuplicates = false;
    return;
  }
  FNoDuplicates = true;
  SetSorted(true);
  std::int32_t i = 0;
  while (i < FCount - 1) {
    if (Compare(Slot(i), Slot(i + 1)) == 0) {
      Delete(i + 1);
    } else {
      ++i;
    }
  }
  FTableChanged = true;
}

// Leaving static mode packs the live items, and entering it again starts with an empty free list.
// Indices held by callers are stale afterwards.
void TBaseTable::Compress() {
  if (!FStatic || FExistCount == FCount) return;
  SetStatic(false);
  SetStatic(true);
}

// ---------------------------------------------------------------------------
// The free list of a static table, ascending: FNext is the lowest deleted slot
// and each deleted slot's first 4 bytes hold the next one, -1 ending the list.

void TBaseTable::SetDeletedBit(std::int32_t Index, bool Value) {
  // Index 10 is bit 2 of byte 1.
  auto& byte = FDeleted[static_cast<std::size_t>(Index / 8)];
  const auto bit = static_cast<std::uint8_t>(1u << (Index % 8));
  byte = static_cast<std::uint8_t>(Value ? (byte | bit) : (byte & ~bit));
}

// Copied bytewise because a slot may start at an address not aligned for a 32-bit integer.
std::int32_t TBaseTable::ReadLink(std::int32_t Index) const {
  std::int32_t link;
  std::memcpy(&link, Slot(Index), sizeof link);
  return link;
}

void TBaseTable::WriteLink(std::int32_t Index, std::int32_t Link) {
  std::memcpy(Slot(Index), &Link, sizeof Link);
}

// Ends the free list before its first slot at or past Limit.
void TBaseTable::CutFreeList(std::int32_t Limit) {
  std::int32_t previous = -1;
  std::int32_t current = FNext;
  while (current != -1 && current < Limit) {
    previous = current;
    current = ReadLink(current);
  }
  if (current == -1) return;
  if (previous == -1) {
    FNext = -1;
  } else {
    WriteLink(previous, -1);
  }
}

// Reads the slot's link, so it must run before an item is written there. An index not on the list
// changes nothing.
void TBaseTable::UnlinkFree(std::int32_t Index) {
  std::int32_t previous = -1;
  std::int32_t current = FNext;
  while (current != -1 && current != Index) {
    previous = current;
    current = ReadLink(current);
  }
  if (current == -1) return;
  const std::int32_t link = ReadLink(Index);
  if (previous == -1) {
    FNext = link;
  } else {
    WriteLink(previous, link);
  }
  SetDeletedBit(Index, false);
}

// Keeps the rule that a static table's last slot is live. ExistCount needs no change, since
// deleted slots were already left out of it.
void TBaseTable::TrimTrailingDeleted() {
  std::int32_t last = FCount;
  while (last > 0 && DeletedBit(last - 1)) --last;
  if (last == FCount) return;
  CutFreeList(last);
  ResizeSlots(last);
}

std::int32_t TBaseTable::LiveIn(std::int32_t Index, std::int32_t Amt) const {
  if (!FStatic) return Amt;
  std::int32_t live = 0;
  for (std::int32_t i = Index; i < Index + Amt; ++i)
    if (!DeletedBit(i)) ++live;
  return live;
}

// ---------------------------------------------------------------------------
// Insertion and deletion

bool TBaseTable::Aliases(const std::byte* Item) const {
  // std::less gives a total order even for pointers into unrelated storage, which the built-in
  // comparison does not promise.
  const std::less<const std::byte*> before;
  return !FItems.empty() && !before(Item, FItems.data()) &&
         before(Item, FItems.data() + FItems.size());
}

// A sorted table ignores Index and places the item where Search says, ahead of any equal items. A
// static table with a free slot fills the lowest one, so callers must use the returned index.
std::int32_t TBaseTable::Insert(std::int32_t Index, const std::byte* Item) {
  if (FStatic && Index < FCount) throw ETableStaticNoInsert();
  if (FCount >= FMaxCount) throw ETableMaxSize(FMaxCount);
  if (FStatic && FNext != -1) {
    const std::int32_t slot = FNext;
    // Read before the item is copied in, which overwrites the link.
    const std::int32_t link = ReadLink(slot);
    SetDeletedBit(slot, false);
    ++FExistCount;
    std::memmove(Slot(slot), Item, FItemSize);
    FNext = link;
    FTableChanged = true;
    return slot;
  }
  std::int32_t target = Index;
  if (FSorted) {
    if (Search(Item, target) && FNoDuplicates) throw ETableDuplicate();
  } else {
    RequireIndex(Index >= 0 && Index <= FCount, "Insert");
  }
  return PlaceItem(target, Item);
}

std::int32_t TBaseTable::PlaceItem(std::int32_t Index, const std::byte* Item) {
  // Growing may move the storage: an item taken from this table is copied first.
  std::vector<std::byte> copy;
  if (Aliases(Item)) {
    copy.assign(Item, Item + FItemSize);
    Item = copy.data();
  }
  const std::int32_t old = FCount;
  // The only step that can fail once the copy is made, so it comes before any item moves.
  ResizeSlots(old + 1);
  // Opens the gap: inserting at 1 among 3 items shifts slots 1 and 2 to 2 and 3.
  if (Index < old) std::memmove(Slot(Index + 1), Slot(Index), Offset(old) - Offset(Index));
  ++FExistCount;
  std::memcpy(Slot(Index), Item, FItemSize);
  FTableChanged = true;
  return Index;
}

// FreeItem runs for the whole range, last index first, while the items are still in place. After
// that a plain table closes the gap, a static one cuts its tail, and deletions inside a static
// table only mark and link the slots.
void TBaseTable::DeleteAmt(std::int32_t Index, std::int32_t Amt) {
  if (Amt == 0) return;
  // The sum is taken in 64 bits so that a large Amt cannot overflow past the check.
  RequireIndex(Index >= 0 && Amt > 0 && static_cast<std::int64_t>(Index) + Amt <= FCount,
               "DeleteAmt");
  const std::int32_t end = Index + Amt;
  // A deleted slot of a static table holds a link, not an item: nothing to free.
  for (std::int32_t i = end - 1; i >= Index; --i)
    if (!DeletedBit(i)) FreeItem(i);
  // Taken before the bits change: the tail branch clears them and the linking branch sets them.
  const std::int32_t live = LiveIn(Index, Amt);
  if (!FStatic || end == FCount) {
    if (end < FCount) std::memmove(Slot(Index), Slot(end), Offset(FCount) - Offset(end));
    if (FStatic) CutFreeList(Index);
    ResizeSlots(FCount - Amt);
    if (FStatic) {
      FExistCount -= live;
      TrimTrailingDeleted();
    } else {
      FExistCount = FCount;
    }
  } else {
    // Link each slot in at its ascending place; one walk serves the range.
    std::int32_t previous = -1;
    std::int32_t current = FNext;
    // With 1 and 6 free, deleting 3 and 4 links 1 to 3 and 3 to 6, then 3 to 4 and 4 to 6, giving
    // 1, 3, 4, 6. Slots already deleted keep their place in the list.
    for (std::int32_t i = Index; i < end; ++i) {
      if (DeletedBit(i)) continue;
      while (current != -1 && current < i) {
        previous = current;
        current = ReadLink(current);
      }
      WriteLink(i, current);
      if (previous == -1) {
        FNext = i;
      } else {
        WriteLink(previous, i);
      }
      SetDeletedBit(i, true);
      previous = i;
    }
    FExistCount -= live;
  }
  FTableChanged = true;
}

// Does nothing when the item is absent. What counts as a match is decided by IndexOf.
void TBaseTable::DeleteIndexOf(const std::byte* Item) {
  const std::int32_t index = IndexOf(Item);
  if (index >= 0) Delete(index);
}

void TBaseTable::DeleteIndexOfCheck(const std::byte* Item) {
  DeleteIndexOf(Item);
}

// Leaves static mode first so that only live items reach DeleteAmt, and restores it even when a
// step throws. Storage is released for a stay-expanded table too, because FHighestCount is reset.
void TBaseTable::Clear() {
  const bool wasStatic = FStatic;
  SetStatic(false);
  try {
    if (FCount > 0) DeleteAmt(0, FCount);
    FHighestCount = 0;
    ResizeBuffers(CapacityFor(FCount, FBlockSize));
    FItems.shrink_to_fit();
  } catch (...) {
    SetStatic(wasStatic);
    throw;
  }
  SetStatic(wasStatic);
}

// ---------------------------------------------------------------------------
// Items

bool TBaseTable::ValidIndex(std::int32_t Index) const {
  return Index >= 0 && Index < FCount && !DeletedBit(Index);
}

std::int32_t TBaseTable::Next() const {
  return (FStatic && FNext != -1) ? FNext : FCount;
}

// Overwriting a live slot frees its old item first, while refilling a deleted one takes it off the
// free list before its link is lost.
void TBaseTable::Replace(std::int32_t Index, const std::byte* Item) {
  if (FSorted) throw ETableSortedNoReplace();
  RequireIndex(Index >= 0 && Index < FCount, "Replace");
  if (DeletedBit(Index)) {
    // A free slot holds no item to free; filling it makes it live again.
    UnlinkFree(Index);
    ++FExistCount;
  } else {
    FreeItem(Index);
  }
  std::memmove(Slot(Index), Item, FItemSize);
}

void TBaseTable::SetItem(std::int32_t Index, const std::byte* Item) {
  // Checked before growing, so a refused write leaves the table as it was.
  if (FSorted) throw ETableSortedNoReplace();
  RequireIndex(Index >= 0, "SetItem");
  if (Index >= FCount) {
    // Index + 1 would overflow a 32-bit count here.
    if (Index == kMaxCount) throw ETableExpand();
    std::vector<std::byte> copy;
    if (Aliases(Item)) {
      copy.assign(Item, Item + FItemSize);
      Item = copy.data();
    }
    // With Count 3, writing index 5 makes Count 6 and leaves slots 3 and 4 as live zero items.
    // Replace then calls FreeItem on the zeroed slot 5, so an override must cope with an all-zero
    // item.
    SetCount(Index + 1);
    Replace(Index, Item);
    return;
  }
  Replace(Index, Item);
}

void TBaseTable::Exchange(std::int32_t Index1, std::int32_t Index2) {
  // Deleted bits and links belong to indices, so moving only the bytes would break the free list;
  // Move refuses static tables too.
  if (FStatic) throw ETableStaticNoExchange();
  if (FSorted) throw ETableSortedNoExchange();
  if (Index1 == Index2) return;
  RequireIndex(Index1 >= 0 && Index1 < FCount && Index2 >= 0 && Index2 < FCount, "Exchange");
  std::vector<std::byte> swap(Slot(Index1), Slot(Index1) + FInternalItemSize);
  std::memcpy(Slot(Index1), Slot(Index2), static_cast<std::size_t>(FInternalItemSize));
  std::memcpy(Slot(Index2), swap.data(), swap.size());
  FTableChanged = true;
}

void TBaseTable::Move(std::int32_t FromIndex, std::int32_t ToIndex) {
  if (FSorted) throw ETableSortedNoMove();
  if (FStatic) throw ETableStaticNoMove();
  MoveItem(FromIndex, ToIndex);
}

// In A, B, C, D, moving 1 to 3 gives A, C, D, B, and moving 3 to 1 gives A, D, B, C. The item is
// held aside because the shift overwrites its slot.
void TBaseTable::MoveItem(std::int32_t FromIndex, std::int32_t ToIndex) {
  if (FromIndex == ToIndex) return;
  RequireIndex(FromIndex >= 0 && FromIndex < FCount && ToIndex >= 0 && ToIndex < FCount,
               "MoveItem");
  std::vector<std::byte> item(Slot(FromIndex), Slot(FromIndex) + FInternalItemSize);
  if (FromIndex < ToIndex) {
    std::memmove(Slot(FromIndex), Slot(FromIndex + 1), Offset(ToIndex) - Offset(FromIndex));
  } else {
    std::memmove(Slot(ToIndex + 1), Slot(ToIndex), Offset(FromIndex) - Offset(ToIndex));
  }
  std::memcpy(Slot(ToIndex), item.data(), item.size());
  FTableChanged = true;
}

void TBaseTable::FreeItem(std::int32_t) {}

// Treats all items as equal, so a class that does not override it would keep a single item after
// SetNoDuplicates(true).
std::int32_t TBaseTable::Compare(const std::byte*, const std::byte*) const {
  return 0;
}

// ---------------------------------------------------------------------------
// Searching

bool TBaseTable::SameBytes(const std::byte* A, const std::byte* B) const {
  // Compares the item size, not the stride, so the filler of a widened static slot plays no part.
  return std::memcmp(A, B, FItemSize) == 0;
}

// Sorted example: looking for 25 in 10, 20, 30, 40 tries 20, then 30, and misses with Index 2, the
// place before 30. An unsorted miss leaves Index at -1.
bool TBaseTable::SearchFirst(const std::byte* Item, std::int32_t& Index) const {
  if (!FSorted) {
    Index = -1;
    for (std::int32_t i = 0; i < FCount; ++i) {
      if (!DeletedBit(i) && SameBytes(Slot(i), Item)) {
        Index = i;
        return true;
      }
    }
    return false;
  }
  Index = FCount;
  if (FCount == 0) return false;
  std::int32_t low = 0;
  std::int32_t high = FCount - 1;
  for (;;) {
    const std::int32_t middle = low + (high - low) / 2;
    const std::int32_t order = Compare(Item, Slot(middle));
    if (order < 0) {
      high = middle - 1;
      if (middle == 0) {
        Index = 0;
        return false;
      }
      if (low > high) {
        Index = middle;
        return false;
      }
    } else if (order > 0) {
      low = middle + 1;
      if (low > high || middle == FCount - 1) {
        Index = middle + 1;
        return false;
      }
    } else {
      Index = middle;
      // The search may land anywhere in a run of equal items, so it walks back to the first.
      if (!FNoDuplicates) {
        while (Index > 0 && Compare(Slot(Index - 1), Item) == 0) --Index;
      }
      return true;
    }
  }
}

// Continues from the Index of the previous hit. In a sorted table equal items are neighbours, so
// one comparison settles it. Index may have advanced even when the answer is false.
bool TBaseTable::SearchNext(const std::byte* Item, std::int32_t& Index) const {
  if (FNoDuplicates) return false;
  if (Index + 1 >= FCount) return false;
  ++Index;
  if (FSorted) return Compare(Item, Slot(Index)) == 0;
  for (; Index < FCount; ++Index)
    if (!DeletedBit(Index) && SameBytes(Slot(Index), Item)) return true;
  return false;
}

// In a sorted table with duplicates, Compare finds the run and the bytes pick the item within it.
// With NoDuplicates the hit by Compare is enough, even if other bytes differ.
std::int32_t TBaseTable::IndexOf(const std::byte* Item) const {
  std::int32_t index;
  if (!SearchFirst(Item, index)) return -1;
  if (FNoDuplicates) return index;
  do {
    if (SameBytes(Slot(index), Item)) return index;
  } while (SearchNext(Item, index));
  return -1;
}

// ---------------------------------------------------------------------------
// Sorting

void TBaseTable::Sort() {
  if (FCount < 2) return;
  // One pair of buffers serves every recursion level: a level is done with its pivot before it
  // recurses, and the loop loads a new one.
  std::vector<std::byte> pivot(static_cast<std::size_t>(FInternalItemSize));
  std::vector<std::byte> swap(static_cast<std::size_t>(FInternalItemSize));
  QuickSort(0, FCount - 1, pivot.data(), swap.data());
}

void TBaseTable::QuickSort(std::int32_t L, std::int32_t R, std::byte* Pivot, std::byte* Swap) {
  const auto stride = static_cast<std::size_t>(FInternalItemSize);
  // The second recursion is a loop, which keeps the order of steps.
  for (;;) {
    // A copy, because the swaps below may move the pivot's own slot.
    std::memcpy(Pivot, Slot(L + (R - L) / 2), stride);
    std::int32_t i = L;
    std::int32_t j = R;
    do {
      // The bounds only matter for a Compare that contradicts itself.
      while (i < R && Compare(Slot(i), Pivot) < 0) ++i;
      while (j > L && Compare(Slot(j), Pivot) > 0) --j;
      // For 3, 1, 2 the pivot is 1: 3 and 1 swap, leaving i at 1 and j at 0. The loop then sorts
      // slots 1 and 2, giving 1, 2, 3.
      if (i <= j) {
        if (i != j) {
          std::memcpy(Swap, Slot(i), stride);
          std::memcpy(Slot(i), Slot(j), stride);
          std::memcpy(Slot(j), Swap, stride);
          FTableChanged = true;
        }
        ++i;
        --j;
      }
    } while (i <= j);
    if (L < j) QuickSort(L, j, Pivot, Swap);
    if (i >= R) return;
    L = i;
  }
}

}  // namespace veltrana
