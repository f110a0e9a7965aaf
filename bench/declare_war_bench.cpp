// Germany declares war on the USSR on the whole world (the shipped world,
// about 1,200 land units, the major powers holding their own lands, the
// other powers of the two sides at war, Germany and the USSR neutral to each
// other with their pact in force and Japan and the USSR bound by theirs):
// TMajorCountry::DeclareWar, whose cost is the sweep that settles the hex
// control of every land hex and tests it against the pact borders. Each
// iteration starts from the same peace: what the declaration changed is put
// back before the timing.
// Floor: one walk over the map reading each land hex's home country and its
// controller. Goals: a ratio within 4 and 5 ms.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench_floor.h"
#include "world_at_war.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/neutrality_pacts.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace {

using MC = TMajorCountries;

struct DeclareWarWorld : bench::WorldAtWar {
  DeclareWarWorld() {
    if (!position.loaded) return;
    SessionScope scope(*session);
    CountryState& cs = *session->countries;
    germany = cs.Major(MC::mcGermany);
    ussr = cs.Major(MC::mcUSSR);
    if (germany == nullptr || ussr == nullptr) return;
    // The two sides of the declaration are at peace with each other's camp.
    for (TMajorCountry* side : {germany, ussr}) {
      TMajorCountry* other = side == germany ? ussr : germany;
      for (int id = 0; id < cs.AllCountries.Count(); ++id) {
        const TGovernedArea* area = cs.AllCountries.GetItem(id);
        if (area != nullptr && area->ControllingMajorPower() == other) {
          side->SetRelations(static_cast<TCountryID>(id), TRelations::crNeutral);
        }
      }
    }
    session->neutralityPacts = std::make_unique<TNeutralityPactTable>();
    session->neutralityPacts->Add(*session, cs.Major(MC::mcJapan), ussr, 1941, TTurn::tMarApr);
    session->neutralityPacts->Add(*session, germany, ussr, 1939, TTurn::tSepOct);
    Snapshot();
    ready = true;
  }

  void Snapshot() {
    const CountryState& cs = *session->countries;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const TMajorCountry* power = cs.Major(static_cast<MC>(mc));
      relations[static_cast<std::size_t>(mc)] =
          power != nullptr ? power->RelationsArray() : TRelationsArray{};
    }
    surprised.clear();
    for (int id = 0; id < cs.AllCountries.Count(); ++id) {
      const TGovernedArea* area = cs.AllCountries.GetItem(id);
      const TMinorCountry* minor = area != nullptr ? area->AsMinorCountry() : nullptr;
      surprised.push_back(minor != nullptr ? minor->SurprisedBy : TCountrySet{});
    }
    hexControl.assign(static_cast<std::size_t>(kMapColumns * kMapRows), 0);
    const TMap& map = *session->map;
    for (std::int32_t row = 0; row < kMapRows; ++row) {
      for (std::int32_t column = 0; column < kMapColumns; ++column) {
        hexControl[static_cast<std::size_t>(row * kMapColumns + column)] =
            static_cast<std::uint8_t>(map.HexControlID(column, row));
      }
    }
  }

  // The peace again: relations, surprise, hex control and the pact.
  void Restore() {
    CountryState& cs = *session->countries;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      TMajorCountry* power = cs.Major(static_cast<MC>(mc));
      if (power == nullptr) continue;
      const TRelationsArray& kept = relations[static_cast<std::size_t>(mc)];
      for (std::size_t id = 0; id < kept.size(); ++id) {
        if (power->StoredRelation(static_cast<TCountryID>(id)) != kept[id]) {
          power->SetRelations(static_cast<TCountryID>(id), kept[id]);
        }
      }
      power->DeclaredWarThisImpulse.reset();
    }
    session->neutralityPacts->Add(*session, germany, ussr, 1939, TTurn::tSepOct);
    for (int id = 0; id < cs.AllCountries.Count(); ++id) {
      TGovernedArea* area = cs.AllCountries.GetItem(id);
      if (TMinorCountry* minor = area != nullptr ? area->AsMinorCountry() : nullptr) {
        minor->SurprisedBy = surprised[static_cast<std::size_t>(id)];
      }
    }
    TMap& map = *session->map;
    for (std::int32_t row = 0; row < kMapRows; ++row) {
      for (std::int32_t column = 0; column < kMapColumns; ++column) {
        const std::uint8_t kept = hexControl[static_cast<std::size_t>(row * kMapColumns + column)];
        if (map.HexControlID(column, row) != kept) map.SetHexControlID(column, row, kept);
      }
    }
  }

  TMajorCountry* germany = nullptr;
  TMajorCountry* ussr = nullptr;
  std::array<TRelationsArray, kMajorCountryCount> relations{};
  std::vector<TCountrySet> surprised;
  std::vector<std::uint8_t> hexControl;
  bool ready = false;
};

DeclareWarWorld& World() {
  static DeclareWarWorld world;
  return world;
}

std::int64_t WalkTheLand(const Session& s) {
  const TMap& map = *s.map;
  std::int64_t sum = 0;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      if (map.SeaHex(column, row)) continue;
      const TGovernedArea* home = map.GetHexHomeCountry(column, row);
      const TGovernedArea* held = map.GetHexControl(column, row);
      sum += (home != nullptr ? home->ID : 0) + (held != nullptr ? held->ID : 0);
    }
  }
  return sum;
}

void BM_GermanyDeclaresWarOnTheUSSR(benchmark::State& state) {
  DeclareWarWorld& w = World();
  if (!w.position.loaded || !w.ready) {
    state.SkipWithError("the shipped world did not load");
    return;
  }
  SessionScope scope(*w.session);
  bench::RunAgainstFloor(
      state, 4.0, [&] { w.Restore(); }, [&] { w.germany->DeclareWar(*w.ussr, true); },
      [&] { benchmark::DoNotOptimize(WalkTheLand(*w.session)); });
  if (w.germany->GetRelations(w.ussr->ID) != TRelations::crWar) {
    state.SkipWithError("the declaration did not take effect");
    return;
  }
  state.counters["goal_ms"] = 5.0;
}
BENCHMARK(BM_GermanyDeclaresWarOnTheUSSR)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
