#pragma once
// Who stands on the land of each home country, as much as the enemy test
// tells units apart. Whether a unit U is an enemy of another unit W reads,
// of W, only whether W is a partisan, W's side and the country the
// relations look at (W's controlling major power for a territorial, else its
// home country): so one unit of each such kind per home country answers
// "does any unit on H's land stand as U's enemy" as a scan of the whole map
// would.
//
// A selection sweep over the map (TUnitStackTable::ComputeSelectable) builds
// the index once, on the first unit that asks, and drops it at its end:
// units do not move while units are marked selectable, and nothing but the
// sweep's own answers reads it.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "countries/country_types.h"

namespace veltrana {

class Session;
class TGovernedArea;
class TUnit;

class TEnemyPresenceIndex {
 public:
  explicit TEnemyPresenceIndex(const Session& session);

  // Some unit in a map stack on a land hex whose home country is Home (null
  // for land of no country) is an EnemyUnit of U.
  bool EnemyIn(const TUnit& U, const TGovernedArea* Home) const;
  // The units kept for a home country: one per kind.
  std::size_t KindsIn(const TGovernedArea* Home) const;

 private:
  std::unordered_map<const TGovernedArea*, std::vector<const TUnit*>> FByHome;
};

// The sweep's index, while a sweep runs; made on first use.
class TSelectionSweep {
 public:
  explicit TSelectionSweep(Session& session);
  ~TSelectionSweep();
  TSelectionSweep(const TSelectionSweep&) = delete;
  TSelectionSweep& operator=(const TSelectionSweep&) = delete;

  const TEnemyPresenceIndex& EnemyPresence();

 private:
  Session& FSession;
  TSelectionSweep* FOuter;
  std::unique_ptr<TEnemyPresenceIndex> FIndex;
};

// The sweep running in the session; null outside a sweep.
TSelectionSweep* CurrentSelectionSweep(const Session& session);

}  // namespace veltrana
