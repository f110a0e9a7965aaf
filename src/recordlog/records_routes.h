#pragma once
// The resource route record (kind 594): a route made by hand in the
// production planning dialog, or the routes that dialog clears, stored alike
// on every computer.

#include <cstdint>
#include <vector>

#include "recordlog/records_dice_resources.h"
#include "tables/small_point.h"

namespace veltrana {

inline constexpr int kGRLMaxRouteSteps = 1000;

// A step's byte in TRL_RtSt::Steps: this bit for a land step, the low bits
// the major power whose convoys carry the resource over a sea step.
inline constexpr std::uint8_t kRouteStepLand = 0x80;

struct TRL_RtSt : TGRLResourceKeys {
  static constexpr TGRLKindId Kind = 594;
  std::uint8_t Which = 0;  // the view shown: 0 current, 1 default, 2 override
  std::uint16_t StepCount = 0;  // 0: the routes are cleared
  std::vector<TSmallPoint> Path;
  std::vector<std::uint8_t> Steps;
};

}  // namespace veltrana
