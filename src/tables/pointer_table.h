#pragma once
// Tables of references. A TPointerTable orders its items by the reference
// value; a TObjectTable<T> holds T* and, while DeleteObjects is on (the
// default), owns them: deleting, overwriting or clearing an entry deletes the
// object. T needs a virtual destructor when the table holds descendants of T.
//
// Descendants override Compare reading the objects through ObjectOf:
//   std::int32_t Compare(const std::byte* A, const std::byte* B) const override {
//     return ObjectOf(A)->Key - ObjectOf(B)->Key;
//   }

#include <cstdint>
#include <cstring>
#include <typeinfo>

#include "tables/base_table.h"

namespace veltrana {

class TPointerTable : public TBaseTable {
 public:
  TPointerTable() : TBaseTable(static_cast<std::uint16_t>(sizeof(void*))) {}

  std::int32_t Compare(const std::byte* Item1, const std::byte* Item2) const override;

  static void* PointerOf(const std::byte* Item) {
    void* pointer;
    std::memcpy(&pointer, Item, sizeof pointer);
    return pointer;
  }
};

template <class T>
class TObjectTable : public TPointerTable {
 public:
  TObjectTable() : FObjectType(&typeid(T)) {}
  ~TObjectTable() override { DestroyItems(); }

  // The class of the objects held, for the owner's use.
  const std::type_info* ObjectType() const { return FObjectType; }
  void SetObjectType(const std::type_info* Value) { FObjectType = Value; }
  bool DeleteObjects() const { return FDeleteObjects; }
  void SetDeleteObjects(bool Value) { FDeleteObjects = Value; }

  void FreeItem(std::int32_t Index) override {
    if (FDeleteObjects) delete GetItem(Index);
  }

  std::int32_t Add(T* Object) { return TBaseTable::Add(ItemBytes(Object)); }
  std::int32_t Insert(std::int32_t Index, T* Object) {
    return Base().Insert(Index, ItemBytes(Object));
  }
  T* GetItem(std::int32_t Index) const { return ObjectOf(TBaseTable::GetItem(Index)); }
  T** GetItemAddress(std::int32_t Index) {
    return reinterpret_cast<T**>(TBaseTable::GetItem(Index));
  }
  // The object referenced there before is freed when DeleteObjects is on.
  void SetItem(std::int32_t Index, T* Object) { TBaseTable::SetItem(Index, ItemBytes(Object)); }
  void Replace(std::int32_t Index, T* Object) { TBaseTable::Replace(Index, ItemBytes(Object)); }
  std::int32_t IndexOf(T* Object) const { return Base().IndexOf(ItemBytes(Object)); }
  void DeleteIndexOf(T* Object) { TBaseTable::DeleteIndexOf(ItemBytes(Object)); }
  bool SearchFirst(T* Key, std::int32_t& Index) const {
    return TBaseTable::SearchFirst(ItemBytes(Key), Index);
  }
  bool SearchNext(T* Key, std::int32_t& Index) const {
    return TBaseTable::SearchNext(ItemBytes(Key), Index);
  }

  // Sorted: the first entry that compares equal to Key. Unsorted: the first
  // live entry holding Key itself; Index is -1 when there is none.
  bool Search(T* Key, std::int32_t& Index) const {
    if (Sorted()) return TBaseTable::Search(ItemBytes(Key), Index);
    Index = -1;
    for (std::int32_t i = 0; i < Count(); ++i) {
      if (!GetDeleted(i) && GetItem(i) == Key) {
        Index = i;
        return true;
      }
    }
    return false;
  }

  // Deletes the entry and hands the object back to the caller.
  void DeleteRef(std::int32_t Index) {
    const bool deleteObjects = FDeleteObjects;
    FDeleteObjects = false;
    try {
      Delete(Index);
    } catch (...) {
      FDeleteObjects = deleteObjects;
      throw;
    }
    FDeleteObjects = deleteObjects;
  }
  void DeleteIndexOfRef(T* Object) {
    const std::int32_t index = IndexOf(Object);
    if (index >= 0) DeleteRef(index);
  }

  // Moves an object whose sort key changed to its new place and answers that
  // place; -1 on an unsorted table, which it leaves alone.
  std::int32_t UpdateItem(std::int32_t Index) {
    if (!Sorted()) return -1;
    T* object = GetItem(Index);
    DeleteRef(Index);
    return Add(object);
  }

  static T* ObjectOf(const std::byte* Item) { return static_cast<T*>(PointerOf(Item)); }

 protected:
  // Used by a descendant that has no object type.
  struct NoObjectType {};
  explicit TObjectTable(NoObjectType) : FObjectType(nullptr) {}

  // The virtual operations, reached past the typed names that hide them.
  TBaseTable& Base() { return *this; }
  const TBaseTable& Base() const { return *this; }

  const std::type_info* FObjectType;
  bool FDeleteObjects = true;
};

// An object table created without an object type.
template <class T>
class TMultiObjectTable : public TObjectTable<T> {
 public:
  TMultiObjectTable() : TObjectTable<T>(typename TObjectTable<T>::NoObjectType{}) {}
};

}  // namespace veltrana
