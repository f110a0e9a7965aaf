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

// Added to the default or override view in TRL_RtSt::Which: that view takes
// a copy of the resource's current route (no steps carried) and is active.
inline constexpr std::uint8_t kRouteTakesCurrent = 4;

struct TRL_RtSt : TGRLResourceKeys {
  static constexpr TGRLKindId Kind = 594;
  // The view shown: 0 current, 1 default, 2 override; 5 and 6 the default
  // and override views taking the current route (kRouteTakesCurrent).
  std::uint8_t Which = 0;
  std::uint16_t StepCount = 0;  // 0: the routes are cleared
  std::vector<TSmallPoint> Path;
  std::vector<std::uint8_t> Steps;
};

}  // namespace veltrana
