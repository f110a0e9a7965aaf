/*
 * Finds a hex's first record in the rebase queue by a front-to-back scan, skipping deleted ones.
 */
#include "units/trace_hex_rows.h"

namespace veltrana {

TRebaseTraceHex* TRebaseTraceHexList::Search(TSmallPoint ColRow) {
  for (std::int32_t i = 0; i < Count(); ++i) {
    if (GetDeleted(i)) continue;
    TRebaseTraceHex& hex = GetItemData(i);
    if (hex.Location == ColRow) return &hex;
  }
  return nullptr;
}

}  // namespace veltrana
