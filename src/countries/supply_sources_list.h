#pragma once
// The lists of supply sources that a sub-country may draw on. Which sources go
// into which list is the supply search's business; the lists only keep them.

#include <cstdint>
#include <memory>
#include <vector>

namespace veltrana {

class TSupplySourcesIndex {
 public:
  explicit TSupplySourcesIndex(int SSIndexIn) : SS_Index(SSIndexIn) {}

  const int SS_Index;      // index into the supply search's source table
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
  void Clear() {
    FItems.clear();
    FHeld.clear();
  }

  void Add(int SSIndexIn);
  void Delete(int Index);
  // Appends unless an entry with that index exists; true when appended.
  // Membership is read from a count per source index, not from a scan.
  bool AddNonDup(int SSIndexIn);
  // Whether some entry has that index.
  bool Holds(int SSIndexIn) const;
  // The position of the first entry with that index; ListIndex is -1 when none.
  bool FindSS(int SupSourceIndex, int& ListIndex) const;
  // Null, with a trace line, for an index out of range.
  TSupplySourcesIndex* GetItem(int Index) const;

 private:
  void Tally(int SSIndexIn, int By);

  std::vector<std::unique_ptr<TSupplySourcesIndex>> FItems;
  // Per source index, how many entries have it.
  std::vector<std::uint16_t> FHeld;
};

}  // namespace veltrana
