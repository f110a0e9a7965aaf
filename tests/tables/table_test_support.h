#pragma once
// Small tables for the container tests: records with a sort key and a tag that
// tells equal keys apart, and objects that log their destruction.

#include <cstdint>
#include <vector>

#include "tables/pointer_table.h"
#include "tables/record_table.h"

namespace veltrana::testing {

struct Keyed {
  std::int32_t key = 0;
  std::int32_t tag = 0;
};

// Ordered by key only; logs the tag of every item it frees.
class KeyedTable : public TRecordTable<Keyed> {
 public:
  ~KeyedTable() override { DestroyItems(); }

  std::int32_t Compare(const std::byte* A, const std::byte* B) const override {
    const std::int32_t a = ItemOf(A).key;
    const std::int32_t b = ItemOf(B).key;
    return a < b ? -1 : (a > b ? 1 : 0);
  }
  void FreeItem(std::int32_t Index) override { freed.push_back(GetItem(Index).tag); }

  // Adds each key with its position in the list as tag.
  void AddKeys(const std::vector<std::int32_t>& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) Add(Keyed{keys[i], static_cast<std::int32_t>(i)});
  }
  std::vector<std::int32_t> Keys() const {
    std::vector<std::int32_t> keys;
    for (std::int32_t i = 0; i < Count(); ++i)
      if (!GetDeleted(i)) keys.push_back(GetItem(i).key);
    return keys;
  }
  std::vector<std::int32_t> Tags() const {
    std::vector<std::int32_t> tags;
    for (std::int32_t i = 0; i < Count(); ++i)
      if (!GetDeleted(i)) tags.push_back(GetItem(i).tag);
    return tags;
  }

  std::vector<std::int32_t> freed;
};

struct Tracked {
  Tracked(int anId, std::vector<int>& aLog) : id(anId), log(&aLog) {}
  virtual ~Tracked() { log->push_back(id); }
  int id;
  std::vector<int>* log;
};

}  // namespace veltrana::testing
