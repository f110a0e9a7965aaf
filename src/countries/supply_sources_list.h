#pragma once
// The lists of supply sources that a sub-country may draw on. Which sources go
// into which list is the supply search's business; the lists only keep them.

#include <memory>
#include <vector>

namespace veltrana {

class TSupplySourcesIndex {
 public:
  explicit TSupplySourcesIndex(int SSIndexIn) : SS_Index(SSIndexIn) {}

  int SS_Index;            // index into the supply search's source table
  int Index_Into_HSL = 0;  // kept for the supply search
};

// An unsorted list that owns its entries.
class TSupplySourcesList {
 public:
  TSupplySourcesList() = default;
  TSupplySourcesList(const TSupplySourcesList&) = delete;
  TSupplySourcesList& operator=(const TSupplySourcesList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  bool Empty() const { return FItems.empty(); }
  void Clear() { FItems.clear(); }

  void Add(int SSIndexIn);
  void Delete(int Index);
  // Appends unless an entry with that index exists; true when appended.
  bool AddNonDup(int SSIndexIn);
  // The position of the first entry with that index; ListIndex is -1 when none.
  bool FindSS(int SupSourceIndex, int& ListIndex) const;
  // Null, with a trace line, for an index out of range.
  TSupplySourcesIndex* GetItem(int Index) const;

 private:
  std::vector<std::unique_ptr<TSupplySourcesIndex>> FItems;
};

}  // namespace veltrana
