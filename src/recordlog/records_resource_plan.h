#pragma once
// The production planning dialog's changes of a resource that records 571 to
// 574 cannot say (kinds 596 and 597): its views cleared ("Clear Defaults",
// "Clear Override"), and the trade-country write a traded resource or a
// build point takes as it is planned.

#include <cstdint>

#include "recordlog/records_dice_resources.h"

namespace veltrana {

struct TRL_RsCl : TGRLResourceKeys {
  static constexpr TGRLKindId Kind = 596;
  std::uint8_t Which = 0;   // 1 the defaults are cleared, 2 the override
  std::uint8_t MajPow = 0;  // the power viewed, whose saved oil point is forgotten
};

// Mode of TRL_RsTW.
inline constexpr std::uint8_t kTradeWritePlanned = 0;      // listed among the power's traded resources
inline constexpr std::uint8_t kTradeWriteBuildSource = 1;  // the power receives the build point too

struct TRL_RsTW : TGRLResourceKeys {
  static constexpr TGRLKindId Kind = 597;
  std::uint8_t TradeCountry = 255;  // a major power; 255 none (a build point's source only)
  std::uint8_t Mode = kTradeWritePlanned;
};

}  // namespace veltrana
