/*
 * Reduces the units on land to one example of each distinguishable kind per home country, so that
 * enemy questions are answered from short lists. A sweep object registers itself in the session's
 * unit stacks while it lives, and code running meanwhile finds it there and asks for the index,
 * which is built on the first request. The index keeps plain pointers to units and is not updated,
 * so units must neither move nor be freed while it is in use.
 */
#include "units/enemy_presence_index.h"

#include "game/session.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

// What the enemy test reads of the other unit (TUnit::EnemyUnit).
struct TEnemyKey {
  bool Partisan;
  TSides Side;
  TCountryID Country;

  // Two units are one kind only if all three fields match; a field added here splits the kinds
  // further.
  friend bool operator==(const TEnemyKey&, const TEnemyKey&) = default;
};

TEnemyKey KeyOf(const TUnit& W) {
  const TUnitType type = W.StoredUnitType();
  return {type == TUnitType::utPartisan, W.Side(),
          type == TUnitType::utTerritorial ? W.ControllingMajorCountry() : W.HomeCountry()};
}

}  // namespace

TEnemyPresenceIndex::TEnemyPresenceIndex(const Session& session) {
  // Without a map or stacks the index stays empty and EnemyIn answers no.
  if (!session.map || !session.unitStacks || !session.unitStacks->UnitStackTable) return;
  const TMap& map = *session.map;
  std::unordered_map<const TGovernedArea*, std::vector<TEnemyKey>> keys;
  session.unitStacks->UnitStackTable->ForEachStack([&](TMapStack& S) {
    if (map.SeaHex(S.Column, S.Row)) return;
    const TGovernedArea* home = map.GetHexHomeCountry(S.Column, S.Row);
    // The keys run parallel to the kept units and are needed only during the build. Three ordinary
    // units of one side and home country leave one entry; a partisan of the same country adds a
    // second.
    std::vector<TEnemyKey>& seen = keys[home];
    std::vector<const TUnit*>& units = FByHome[home];
    for (std::int32_t i = 0; i < S.Count(); ++i) {
      const TUnit* w = S.GetItem(i);
      if (!w) continue;
      const TEnemyKey key = KeyOf(*w);
      bool known = false;
      for (const TEnemyKey& k : seen) known = known || k == key;
      if (known) continue;
      seen.push_back(key);
      units.push_back(w);
    }
  });
}

bool TEnemyPresenceIndex::EnemyIn(const TUnit& U, const TGovernedArea* Home) const {
  const auto found = FByHome.find(Home);
  if (found == FByHome.end()) return false;
  for (const TUnit* w : found->second) {
    if (U.EnemyUnit(*w)) return true;
  }
  return false;
}

std::size_t TEnemyPresenceIndex::KindsIn(const TGovernedArea* Home) const {
  const auto found = FByHome.find(Home);
  return found == FByHome.end() ? 0 : found->second.size();
}

// The sweep already registered is saved before this one takes its place, so sweeps can nest if
// they end in reverse order.
TSelectionSweep::TSelectionSweep(Session& session)
    : FSession(session), FOuter(UnitStacks(session).SelectionSweep) {
  UnitStacks(session).SelectionSweep = this;
}

TSelectionSweep::~TSelectionSweep() {
  UnitStacks(FSession).SelectionSweep = FOuter;
}

const TEnemyPresenceIndex& TSelectionSweep::EnemyPresence() {
  if (!FIndex) FIndex = std::make_unique<TEnemyPresenceIndex>(FSession);
  return *FIndex;
}

TSelectionSweep* CurrentSelectionSweep(const Session& session) {
  return session.unitStacks ? session.unitStacks->SelectionSweep : nullptr;
}

}  // namespace veltrana
