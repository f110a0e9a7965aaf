/*
 * Orders items by address, compared as integers because < on unrelated pointers has no guaranteed
 * result.
 */
#include "tables/pointer_table.h"

#include <cstdint>

namespace veltrana {

std::int32_t TPointerTable::Compare(const std::byte* Item1, const std::byte* Item2) const {
  const auto a = reinterpret_cast<std::uintptr_t>(PointerOf(Item1));
  const auto b = reinterpret_cast<std::uintptr_t>(PointerOf(Item2));
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace veltrana
