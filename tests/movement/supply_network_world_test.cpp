// The whole supply network on the whole world (the shipped map of Global
// War, about 1,200 units, the sides at war), built on two computers as a new
// game builds it:
// both end with the same tables, paths and connections and write the same
// records 40, none of them sent. Units are supplied through secondary
// sources joined by rail and across the sea, and no unit that a primary
// source serves is lost to the wider network.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/session.h"
#include "movement/supply_hex_cache.h"
#include "game/supply_recompute.h"
#include "movement/supply_search.h"
#include "movement/supply_sources.h"
#include "game/supply_tables.h"
#include "units/unit_locations.h"
#include "game/unit_supply_passes.h"
#include "recordlog/grl_state.h"
#include "recordlog/record_log_file.h"
#include "support/logged_lines.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"
#include "support/two_computers.h"
#include "support/world_position.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana {
namespace {

using namespace testing;

void LoadWorld(Computer& c) {
  c.scripted.program().programFolder = std::string(VELTRANA_DATA) + "/..";
  // Global War: every sea area in play.
  c.session.setup.scenario = TScenarioType::scGlobalWar;
  c.session.setup.currentScenario =
      ScenarioTable()[static_cast<std::size_t>(TScenarioType::scGlobalWar)];
  ASSERT_TRUE(BuildWorldPosition(c.session).loaded);
  PowersControlThemselves(c.session);
  SetSidesAtWar(c.session);
  c.session.setup.legalCountries.set();
}

std::set<std::int32_t> UnitsInSupply(Session& session) {
  std::set<std::int32_t> in;
  session.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& U) {
    if (U.SupplyStatus() == TSupplyStatus::ussInSupply && UnitMajorCountry(U) != nullptr)
      in.insert(U.ID);
  });
  return in;
}

TEST(SupplyNetworkOnTheWholeWorld, BothComputersBuildTheSameNetwork) {
  TwoComputers net;
  TempFolder folder;
  int logs = 0;
  net.SameGame([&](Computer& c) {
    LoadWorld(c);
    c.session.GRL().RecordLogFileName = folder.Str() + "/Log" + std::to_string(logs++) + ".CSV";
    c.session.GRL().RecordLogOn = true;
    OpenRecordLog(c.session);
    DetermineSupplyAfterLoad(c.session);
    CloseRecordLog(c.session);
    return 0;
  });
  EXPECT_EQ(TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b), 0);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const std::vector<std::string> lines = LoggedLinesWithoutNumbers(net.a.session);
  EXPECT_EQ(lines, LoggedLinesWithoutNumbers(net.b.session));
  EXPECT_GT(lines.size(), 1000u);

  // Units served through a secondary source that a railway joins to a
  // primary one, and units served across the sea.
  SessionScope scope(net.a.session);
  TSupplyTables& tables = SupplyTables(net.a.session);
  std::int32_t viaRail = 0;
  std::int32_t overseas = 0;
  net.a.session.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& U) {
    const TSupplyPath* path = UnitSupplyPath(U);
    if (U.SupplyStatus() != TSupplyStatus::ussInSupply || path == nullptr) return;
    const TSupplyConnection* conn = tables.Connections.GetItem(path->Connection);
    if (conn != nullptr && conn->Goes_Overseas) ++overseas;
    if (conn == nullptr || conn->ConnectionType != TConnectionTypes::ptUnitSecondary) return;
    const TSupply_Source* source = tables.Sources.GetItem(conn->EndSupplySource);
    std::uint8_t kind = 0;
    const TSupplyPath* best = source != nullptr
                                  ? tables.Paths.GetItem(source->BestPathIndex(tables, false, kind))
                                  : nullptr;
    const TSupplyConnection* rail =
        best != nullptr ? tables.Connections.GetItem(best->Connection) : nullptr;
    if (rail != nullptr && rail->ConnectionType == TConnectionTypes::ptSecondaryPrimary &&
        rail->Links.GetItem(0)->LinkType == TSupplyLinkTypes::sltRail)
      ++viaRail;
  });
  EXPECT_GT(viaRail, 0);
  EXPECT_GT(overseas, 0);
}

// The recompute answers from its hex cache (weather, hexsides, zones of
// control, the verdicts of the neighbour rules) what it answers without it.
TEST(SupplyNetworkOnTheWholeWorld, TheHexCacheChangesNoAnswer) {
  Computer cached;
  Computer direct;
  for (Computer* c : {&cached, &direct}) {
    SessionScope scope(c->session);
    LoadWorld(*c);
    SupplyTables(c->session).Search().HexCache.NeverOpen = c == &direct;
    DetermineSupplyAfterLoad(c->session);
  }
  EXPECT_EQ(TwoComputers::Digest(cached), TwoComputers::Digest(direct));
}

// The railway searches pass over the candidate sources too far from a node
// to change its distances; weighing every one of them at every node builds
// the same network.
TEST(SupplyNetworkOnTheWholeWorld, PassingOverFarRailCandidatesChangesNoAnswer) {
  Computer passing;
  Computer weighing;
  for (Computer* c : {&passing, &weighing}) {
    SessionScope scope(c->session);
    LoadWorld(*c);
    SupplyTables(c->session).Search().WeighEveryRailCandidate = c == &weighing;
    DetermineSupplyAfterLoad(c->session);
  }
  EXPECT_EQ(TwoComputers::Digest(passing), TwoComputers::Digest(weighing));
}

// What a recompute's hex cache answers is what the map and the countries
// answer, hex by hex, in mixed weather: weather, hexsides, supply rail lines
// and enemy zones of control.
TEST(SupplyNetworkOnTheWholeWorld, TheHexCacheAnswersAsTheMapDoes) {
  Computer c;
  SessionScope scope(c.session);
  LoadWorld(c);
  c.session.weather.Current() = {TWeatherTypes::wFine,  TWeatherTypes::wSnow,     TWeatherTypes::wRain,
                       TWeatherTypes::wStorm, TWeatherTypes::wBlizzard, TWeatherTypes::wSnow};
  const TMap& map = *c.session.map;
  TSupplyHexCache& cache = SupplyTables(c.session).Search().HexCache;
  cache.Open();
  std::vector<const TSubCountry*> countries;
  for (TMajorCountries mc : {TMajorCountries::mcGermany, TMajorCountries::mcUSSR,
                             TMajorCountries::mcJapan})
    countries.push_back(c.session.countries->Major(mc));
  std::int32_t zones = 0;
  std::int32_t landHeld = 0;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; column += 3) {
      const TMap::THexWeather direct = map.HexWeather(column, row, c.session.weather);
      const TMap::THexWeather cached = cache.WeatherOf(map, c.session.weather, column, row);
      ASSERT_EQ(cached.Terrain, direct.Terrain);
      ASSERT_EQ(cached.Weather, direct.Weather);
      ASSERT_EQ(cache.SupplyRail(map, column, row), map.SupplyRailInHex(column, row));
      const TCoastalData coast = c.session.map->GetAdjacentSeaAreaData(column, row);
      const TCoastalData cachedCoast = cache.CoastOf(*c.session.map, column, row);
      ASSERT_EQ(cachedCoast.AdjacentTotal, coast.AdjacentTotal);
      ASSERT_EQ(cachedCoast.Adjacent, coast.Adjacent);
      const TSmallPoint hex{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
      const TMapStack* stack = c.session.unitStacks->UnitStackTable->GetItem(column, row);
      for (const TSides side : {TSides::sdAllied, TSides::sdAxis}) {
        const bool held = stack != nullptr && stack->HasLandCombatUnitSide(side);
        ASSERT_EQ(cache.LandCombatUnitOfSide(c.session, hex, side), held) << column << ", " << row;
        landHeld += held ? 1 : 0;
      }
      for (THexsideRange h = 0; h < 6; ++h)
        ASSERT_EQ(cache.SideOf(map, c.session.weather, column, row, h),
                  map.GetWeatherHexsideTerrainSet(column, row, h))
            << column << ", " << row << " hexside " << int{h};
      for (const TSubCountry* country : countries) {
        for (const bool adjacent : {false, true}) {
          const bool zoc = country->EnemyUnitZOC(column, row, adjacent);
          ASSERT_EQ(cache.EnemyUnitZOC(*country, column, row, adjacent), zoc);
          zones += zoc ? 1 : 0;
        }
      }
    }
  }
  cache.Close();
  EXPECT_GT(zones, 100);
  EXPECT_GT(landHeld, 0);
}

// What the cache keeps of a country lasts one recompute: the next asks again
// (a war declared between two recomputes is seen by the second).
TEST(SupplyNetworkOnTheWholeWorld, TheHexCacheAsksEachRecomputeAfresh) {
  Computer c;
  SessionScope scope(c.session);
  LoadWorld(c);
  TSupplyHexCache& cache = SupplyTables(c.session).Search().HexCache;
  int asked = 0;
  const auto ask = [&](bool Answer) {
    return cache.CountryAnswer(TSupplyHexCache::cqNeutral, 7, [&] {
      ++asked;
      return Answer;
    });
  };
  cache.Open();
  EXPECT_TRUE(ask(true));
  EXPECT_TRUE(ask(false));
  EXPECT_EQ(asked, 1);
  cache.Close();
  EXPECT_FALSE(ask(false));
  cache.Open();
  EXPECT_FALSE(ask(false));
  EXPECT_EQ(asked, 3);
  // No country's id is shared by none.
  EXPECT_TRUE(cache.CountryAnswer(TSupplyHexCache::cqNeutral, kNoCountryID, [] { return true; }));
  EXPECT_FALSE(cache.CountryAnswer(TSupplyHexCache::cqNeutral, kNoCountryID, [] { return false; }));
  cache.Close();
}

TEST(SupplyNetworkOnTheWholeWorld, NoUnitAPrimarySourceServesIsLost) {
  Computer primaryOnly;
  Computer whole;
  std::set<std::int32_t> primary;
  {
    // The unit passes with the primary sources alone.
    SessionScope scope(primaryOnly.session);
    LoadWorld(primaryOnly);
    InitSupplyCountryFlags(primaryOnly.session);
    SelectSupplyCountries(primaryOnly.session);
    BuildPrimarySupplySources(primaryOnly.session);
    BuildMinorCountrySupplySources(primaryOnly.session);
    SupplyTables(primaryOnly.session).Flags.SupplyDetermined = false;
    FindSupplyForAllUnits(primaryOnly.session, true);
    FindSupplyForAllUnits(primaryOnly.session, false);
    primary = UnitsInSupply(primaryOnly.session);
  }
  SessionScope scope(whole.session);
  LoadWorld(whole);
  DetermineSupplyAfterLoad(whole.session);
  const std::set<std::int32_t> all = UnitsInSupply(whole.session);
  ASSERT_GT(primary.size(), 100u);
  for (std::int32_t id : primary) EXPECT_TRUE(all.count(id) == 1) << "unit " << id;
  EXPECT_GT(all.size(), primary.size());
}

// A recompute of a position nothing changed finds every path again where it
// was: the connections table does not grow, and the supply network is the
// same (its records 40 move only the record counters on).
TEST(SupplyNetworkOnTheWholeWorld, ARecomputeOfAnUnchangedPositionAddsNoConnection) {
  Computer c;
  SessionScope scope(c.session);
  LoadWorld(c);
  DetermineSupplyAfterLoad(c.session);
  TSupplyTables& tables = SupplyTables(c.session);
  TGRLState& grl = c.session.GRL();
  const std::int32_t entry = grl.GRLEntryNum;
  const std::int32_t transaction = grl.GRLTransNum;
  const std::uint64_t digest = TwoComputers::Digest(c);
  const std::set<std::int32_t> inSupply = UnitsInSupply(c.session);
  const std::int32_t connections = tables.Connections.Count();
  for (int round = 0; round < 2; ++round) {
    SetAllSupplyChanged(c.session);
    DetermineSupply(c.session);
    EXPECT_EQ(tables.Connections.Count(), connections) << "round " << round;
    EXPECT_EQ(UnitsInSupply(c.session), inSupply);
    grl.GRLEntryNum = entry;
    grl.GRLTransNum = transaction;
    EXPECT_EQ(TwoComputers::Digest(c), digest);
  }
}

}  // namespace
}  // namespace veltrana
