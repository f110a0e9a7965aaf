// The resource list's look-ups on the shipped world: every resource found
// again by its kind, hex, owner and index (as each record of a resource's
// plan finds it), by its identity, and by the general search. The floor is
// one plain walk over the same resources reading what the keys read.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench_floor.h"
#include "bench_world.h"
#include "game/session.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/map_loader.h"

namespace veltrana {
namespace {

struct ResourceWorld {
  ResourceWorld() {
    world = std::make_unique<bench::WorldSession>(bench::ShippedFolder());
    session = &world->session;
    SessionScope scope(*session);
    loaded = LoadMapCSVFiles(*session, StandardMapPath(*session));
  }
  TGameResList& list() { return session->map->FResourceList; }
  std::unique_ptr<bench::WorldSession> world;
  Session* session = nullptr;
  bool loaded = false;
};

ResourceWorld& World() {
  static ResourceWorld world;
  return world;
}

std::vector<const TGameRes*> AllResources(TGameResList& list) {
  std::vector<const TGameRes*> all;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    if (!list.GetDeleted(i)) all.push_back(list.GetItem(i)->AsResource());
  }
  return all;
}

// The plain part: each resource's keys read once.
std::int64_t WalkKeys(const std::vector<const TGameRes*>& all) {
  std::int64_t sum = 0;
  for (const TGameRes* r : all) sum += r->Location.x + r->Location.y + r->ResourceIndex + r->UniqID;
  return sum;
}

template <class Find>
void RunLookups(benchmark::State& state, Find&& find) {
  ResourceWorld& w = World();
  if (!w.loaded) return state.SkipWithError("the shipped world did not load");
  SessionScope scope(*w.session);
  const std::vector<const TGameRes*> all = AllResources(w.list());
  std::int64_t found = 0;
  std::int64_t walked = 0;
  bench::RunAgainstFloor(
      state, 0.0,
      [&] {
        for (const TGameRes* r : all) found += find(w.list(), *r) == r ? 1 : 0;
      },
      [&] { walked += WalkKeys(all); });
  benchmark::DoNotOptimize(found);
  benchmark::DoNotOptimize(walked);
  state.counters["resources"] = static_cast<double>(all.size());
}

void BM_ResourceSearchTCRR(benchmark::State& state) {
  RunLookups(state, [](TGameResList& list, const TGameRes& r) {
    return list.SearchTCRR(false, r.ClassKind(), r.Location.x, r.Location.y, nullptr,
                           r.ResourceIndex);
  });
}
BENCHMARK(BM_ResourceSearchTCRR)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_ResourceSearchUniqID(benchmark::State& state) {
  RunLookups(state,
             [](TGameResList& list, const TGameRes& r) { return list.SearchUniqID(r.UniqID); });
}
BENCHMARK(BM_ResourceSearchUniqID)->Unit(benchmark::kMicrosecond)->UseManualTime();

void BM_ResourceSearchGeneral(benchmark::State& state) {
  RunLookups(state, [](TGameResList& list, const TGameRes& r) {
    std::int32_t index = -1;
    return list.SearchGeneral(false, r.ClassKind(), r.Location.x, r.Location.y,
                              TResourceAction::raIdle, nullptr, kNoHex, index, r.ResourceIndex);
  });
}
BENCHMARK(BM_ResourceSearchGeneral)->Unit(benchmark::kMicrosecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
