#pragma once
// A table of plain records of one type: the typed face of TDataTable. Items
// are copied in and out by value; GetItemData answers a reference into the
// table that stays valid until the table changes.
//
// Descendants override Compare, reading the records through ItemOf:
//   std::int32_t Compare(const std::byte* A, const std::byte* B) const override {
//     return ItemOf(A).Key - ItemOf(B).Key;
//   }
// A record searched by its bytes (an unsorted table) should have no padding,
// or fill it, so that equal records have equal bytes.

#include <cassert>
#include <cstdint>
#include <type_traits>

#include "tables/base_table.h"

namespace veltrana {

template <class T>
class TRecordTable : public TDataTable {
  static_assert(std::is_trivially_copyable_v<T>, "a record table copies its items as bytes");
  static_assert(sizeof(T) <= 65535, "item sizes are 16-bit");

 public:
  TRecordTable() : TDataTable(static_cast<std::uint16_t>(sizeof(T))) {}

  std::int32_t Add(const T& Item) { return TBaseTable::Add(Bytes(Item)); }
  std::int32_t Insert(std::int32_t Index, const T& Item) {
    return Base().Insert(Index, Bytes(Item));
  }
  // A copy of the record at Index.
  T GetItem(std::int32_t Index) const { return ItemOf(TBaseTable::GetItem(Index)); }
  T& GetItemData(std::int32_t Index) { return *reinterpret_cast<T*>(TBaseTable::GetItem(Index)); }
  const T& GetItemData(std::int32_t Index) const { return ItemOf(TBaseTable::GetItem(Index)); }
  void SetItem(std::int32_t Index, const T& Item) { TBaseTable::SetItem(Index, Bytes(Item)); }
  void Replace(std::int32_t Index, const T& Item) { TBaseTable::Replace(Index, Bytes(Item)); }
  std::int32_t IndexOf(const T& Item) const { return Base().IndexOf(Bytes(Item)); }
  void DeleteIndexOf(const T& Item) { TBaseTable::DeleteIndexOf(Bytes(Item)); }
  void DeleteIndexOfCheck(const T& Item) { TBaseTable::DeleteIndexOfCheck(Bytes(Item)); }
  bool Search(const T& Item, std::int32_t& Index) const {
    return TBaseTable::Search(Bytes(Item), Index);
  }
  bool SearchFirst(const T& Item, std::int32_t& Index) const {
    return TBaseTable::SearchFirst(Bytes(Item), Index);
  }
  bool SearchNext(const T& Item, std::int32_t& Index) const {
    return TBaseTable::SearchNext(Bytes(Item), Index);
  }

  static const T& ItemOf(const std::byte* Item) { return *reinterpret_cast<const T*>(Item); }

 protected:
  // The virtual operations, reached past the typed names that hide them.
  TBaseTable& Base() { return *this; }
  const TBaseTable& Base() const { return *this; }

 private:
  const std::byte* Bytes(const T& Item) const {
    assert(ItemSize() == sizeof(T));
    return ItemBytes(Item);
  }
};

}  // namespace veltrana
