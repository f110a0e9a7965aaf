#pragma once
// The whole-world position of the movement and supply benchmarks: the world
// that ships (loaded from the session's program folder, which must hold
// "Data/Map Data"), a game in the land movement phase, about 1,200 land units
// of both sides seeded over the land their countries hold, the cities'
// supply sources, and supply set up and up to date.
//
// Around QuietHex no unit stands within kQuietRadius hexes, so that a
// benchmark there meets no zone of control but its own. No test framework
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
  // A hex deep in the USSR, with a clear stretch of its own land east of it.
  TSmallPoint quietHex{};
};

inline constexpr int kQuietRadius = 32;

WorldPosition BuildWorldPosition(Session& session, std::int32_t UnitCount = 1200);

}  // namespace veltrana::testing
