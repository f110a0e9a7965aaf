#pragma once
// The oil ledger record (kind 595): what a use-oil dialog drew from one oil
// source, written to the phase's ledger alike on every computer at the
// dialog's close.

#include <cstdint>

#include "recordlog/grl_record.h"
#include "tables/small_point.h"

namespace veltrana {

struct TRL_OilL : TGRLRecord {
  static constexpr TGRLKindId Kind = 595;
  std::uint8_t OilType = 0;   // TOilLocationType
  std::int32_t Index = -1;    // the headquarters' unit number or the site's list index
  TSmallPoint Hex;            // the source's hex
  std::int32_t OilUsed = 0;   // ten-thousandths of an oil point, 0 to 10000
};

}  // namespace veltrana
