#pragma once
// The whole-world position of the movement and supply benchmarks: the world
// that ships (loaded from the session's program folder, which must hold
// "Data/Map Data"), a game in the land movement phase, about 1,200 land units
// of both sides seeded over the land their countries hold, the cities'
// supply sources, and supply set up and up to date.
//
// Without a scenario the major powers hold their own lands. Around QuietHex
// no unit stands within kQuietRadius hexes and no country within
// kNeutralFreeRadius is neutral, so that a benchmark there meets no zone of
// control but its own. No test framework
// here: the benchmarks link it too.

#include <cstdint>

#include "tables/small_point.h"

namespace veltrana {
class Session;
}

namespace veltrana::testing {

struct WorldPosition {
  bool loaded = false;
  // The land units placed.
  std::int32_t units = 0;
  // A hex deep in the USSR, with a clear stretch of its own land east of it,
  // and within kNeutralFreeRadius of it only sea and land the major powers
  // hold.
  TSmallPoint quietHex{};
};

inline constexpr int kQuietRadius = 32;
// A search of 29 steps from the quiet hex looks at most 30 hexes away.
inline constexpr int kNeutralFreeRadius = 30;

WorldPosition BuildWorldPosition(Session& session, std::int32_t UnitCount = 1200);

// Every major power of a side at war with every major power of the other.
void SetSidesAtWar(Session& session);

// Each country of a major power's home that no power controls is controlled
// by that power, as a new game sets it: the units' supply searches need
// their controlling power.
void PowersControlThemselves(Session& session);

}  // namespace veltrana::testing
