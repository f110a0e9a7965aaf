#pragma once
// The one general container of the game: a growable array of fixed-size items
// stored back to back. Four behaviours can be switched at run time: kept sorted
// by the virtual Compare, free of duplicates, static (a deleted slot keeps its
// index and the next insertion reuses the lowest free one) and stay-expanded
// (the storage never shrinks below the largest count reached).
//
// The mechanism works on item bytes: an item is passed as the address of its
// first byte (`const std::byte*`, so an object pointer never slips in by
// mistake) and GetItem answers the address of a slot, valid until the next
// change of Count or of the storage. TRecordTable<T> and TObjectTable<T> give
// typed faces over it.
//
// Deriving: override the virtuals below. A class that overrides FreeItem,
// DeleteAmt or Clear calls DestroyItems() in its own destructor, because the
// base destructor no longer reaches those overrides.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace veltrana {

// Misuse of a table. The tables never catch these: they reach the caller.
class ETableException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ETableExpand : public ETableException {
 public:
  ETableExpand();
};

class ETableMaxSize : public ETableException {
 public:
  explicit ETableMaxSize(std::int32_t MaxCount);
};

class ETableDuplicate : public ETableException {
 public:
  ETableDuplicate();
};

class ETableStaticNoExchange : public ETableException {
 public:
  ETableStaticNoExchange();
};

class ETableStaticNoInsert : public ETableException {
 public:
  ETableStaticNoInsert();
};

class ETableStaticNoMove : public ETableException {
 public:
  ETableStaticNoMove();
};

class ETableSortedNoExchange : public ETableException {
 public:
  ETableSortedNoExchange();
};

class ETableSortedNoMove : public ETableException {
 public:
  ETableSortedNoMove();
};

class ETableSortedNoReplace : public ETableException {
 public:
  ETableSortedNoReplace();
};

// The bytes of a value, for the byte-level operations.
template <class T>
const std::byte* ItemBytes(const T& Value) {
  return reinterpret_cast<const std::byte*>(&Value);
}

class TBaseTable {
 public:
  static constexpr std::int32_t kMaxCount = 2147483647;

  // An item size of 0 means 1.
  explicit TBaseTable(std::uint16_t ItemSize);
  virtual ~TBaseTable();
  TBaseTable(const TBaseTable&) = delete;
  TBaseTable& operator=(const TBaseTable&) = delete;

  // Virtual operations, in slot order.

  // Negative, zero or positive as Item1 orders before, equal to or after
  // Item2. A search key only has to fill what Compare reads.
  virtual std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const;
  // Called for an item just before it is deleted or overwritten.
  virtual void FreeItem(std::int32_t Index);
  // Moves one item, the items between shifting by one; no mode checks.
  virtual void MoveItem(std::int32_t FromIndex, std::int32_t ToIndex);
  virtual void Clear();
  virtual void DeleteAmt(std::int32_t Index, std::int32_t Amt);
  virtual std::int32_t IndexOf(const std::byte* Item) const;
  // Answers the index at which the item was placed.
  virtual std::int32_t Insert(std::int32_t Index, const std::byte* Item);
  // Quicksort with a middle pivot: not stable, and owners rely on its exact
  // order of equal items. Does not look at Sorted.
  virtual void Sort();

  // Properties.
  std::uint16_t BlockSize() const { return FBlockSize; }
  void SetBlockSize(std::uint16_t Value);
  std::int32_t Count() const { return FCount; }
  void SetCount(std::int32_t Value);
  std::uint16_t ItemSize() const { return FItemSize; }
  void SetItemSize(std::uint16_t Value);
  std::int32_t MaxCount() const { return FMaxCount; }
  void SetMaxCount(std::int32_t Value);
  bool NoDuplicates() const { return FNoDuplicates; }
  void SetNoDuplicates(bool Value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  bool Static() const { return FStatic; }
  void SetStatic(bool Value);
  bool StayExpanded() const { return FStayExpanded; }
  void SetStayExpanded(bool Value);
  bool TableChanged() const { return FTableChanged; }
  void SetTableChanged(bool Value) { FTableChanged = Value; }
  std::int32_t ExistCount() const { return FExistCount; }
  std::int32_t InternalItemSize() const { return FInternalItemSize; }
  std::byte* Items() { return FItems.data(); }
  const std::byte* Items() const { return FItems.data(); }
  // Slots the storage holds: whole blocks for Count, at least HighestCount.
  std::int32_t Capacity() const;

  std::int32_t Add(const std::byte* Item) { return Insert(FCount, Item); }
  void Delete(std::int32_t Index) { DeleteAmt(Index, 1); }
  void DeleteIndexOf(const std::byte* Item);
  void DeleteIndexOfCheck(const std::byte* Item);
  // Packs a static table's live items to the front (their indices change).
  void Compress();
  bool Empty() const { return FCount == 0; }
  void Exchange(std::int32_t Index1, std::int32_t Index2);
  void Move(std::int32_t FromIndex, std::int32_t ToIndex);
  void Replace(std::int32_t Index, const std::byte* Item);
  // An index at or past Count first grows the table with zero slots.
  void SetItem(std::int32_t Index, const std::byte* Item);
  std::byte* GetItem(std::int32_t Index) {
    assert(Index >= 0 && Index <= FCount);
    return Slot(Index);
  }
  const std::byte* GetItem(std::int32_t Index) const {
    assert(Index >= 0 && Index <= FCount);
    return Slot(Index);
  }
  bool GetDeleted(std::int32_t Index) const {
    return Index < 0 || Index >= FCount || DeletedBit(Index);
  }
  bool ValidIndex(std::int32_t Index) const;
  // Where an unsorted Add would place an item.
  std::int32_t Next() const;

  bool Search(const std::byte* Item, std::int32_t& Index) const { return SearchFirst(Item, Index); }
  // Sorted: binary search; on a hit Index is the first equal item, on a miss
  // the insertion point. Unsorted: the first live slot with equal bytes.
  bool SearchFirst(const std::byte* Item, std::int32_t& Index) const;
  bool SearchNext(const std::byte* Item, std::int32_t& Index) const;

 protected:
  // What destruction does: every item goes through FreeItem.
  void DestroyItems();

  std::uint16_t FBlockSize = 1;
  std::int32_t FCount = 0;
  std::vector<std::uint8_t> FDeleted;  // static tables: one bit per slot
  std::int32_t FExistCount = 0;
  std::int32_t FHighestCount = 0;
  std::int32_t FInternalItemSize = 0;
  std::vector<std::byte> FItems;
  std::uint16_t FItemSize = 0;
  std::int32_t FMaxCount = kMaxCount;
  std::int32_t FNext = -1;  // static tables: the lowest deleted slot
  bool FNoDuplicates = false;
  bool FSorted = false;
  bool FStatic = false;
  bool FTableChanged = true;
  bool FStayExpanded = false;

 private:
  std::byte* Slot(std::int32_t Index) { return FItems.data() + Offset(Index); }
  const std::byte* Slot(std::int32_t Index) const { return FItems.data() + Offset(Index); }
  std::size_t Offset(std::int32_t Index) const {
    return static_cast<std::size_t>(Index) * static_cast<std::size_t>(FInternalItemSize);
  }
  std::int64_t CapacityFor(std::int64_t ACount, std::uint16_t ABlockSize) const;
  void ResizeBuffers(std::int64_t ACapacity);
  void ResizeSlots(std::int32_t ACount);
  void Relayout(std::int32_t NewStride);
  std::int32_t PlaceItem(std::int32_t Index, const std::byte* Item);
  bool SameBytes(const std::byte* A, const std::byte* B) const;
  bool Aliases(const std::byte* Item) const;
  void QuickSort(std::int32_t L, std::int32_t R, std::byte* Pivot, std::byte* Swap);

  // The free list of a static table.
  bool DeletedBit(std::int32_t Index) const {
    if (!FStatic) return false;
    return (FDeleted[static_cast<std::size_t>(Index / 8)] >> (Index % 8)) & 1u;
  }
  void SetDeletedBit(std::int32_t Index, bool Value);
  std::int32_t ReadLink(std::int32_t Index) const;
  void WriteLink(std::int32_t Index, std::int32_t Link);
  void CutFreeList(std::int32_t Limit);
  void UnlinkFree(std::int32_t Index);
  void TrimTrailingDeleted();
  std::int32_t LiveIn(std::int32_t Index, std::int32_t Amt) const;
};

// The base of every table of plain records.
class TDataTable : public TBaseTable {
 public:
  explicit TDataTable(std::uint16_t ItemSize) : TBaseTable(ItemSize) {}
};

}  // namespace veltrana
