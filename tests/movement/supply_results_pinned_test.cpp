// The supply a recompute finds is pinned: the whole supply state (change
// flags, sources, slots, paths with what their connections hold, sea paths,
// source lists and sea-area tables), every unit's status and path, and the
// records 40 written, digested after full recomputes of the whole world at
// the scale of a set-up Global War, after a recompute that follows a move,
// and after the first recompute of each scenario's new game. The recompute
// is tuned for speed; a digest that changes here means a tuning changed a
// result. A rule change that changes supply on purpose updates the figures,
// saying why in its commit.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "movement/supply_digest.h"
#include "game/supply_notes.h"
#include "game/supply_recompute.h"
#include "game/supply_tables.h"
#include "recordlog/grl_state.h"
#include "recordlog/record_log_file.h"
#include "setup/new_game_fixture.h"
#include "game/scenario_data.h"
#include "support/logged_lines.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"
#include "support/two_computers.h"
#include "support/world_position.h"
#include "units/land_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana::testing {
namespace supply_results_pinned_test {

// What a recompute leaves: the supply state and each unit's supply.
std::uint64_t SupplyResults(Session& session) {
  TStateDigest d;
  DigestSupply(d, session);
  session.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& U) {
    d.Add(static_cast<std::uint32_t>(U.ID), 4);
    d.AddEnum(U.SupplyStatus());
    d.Add(static_cast<std::uint32_t>(U.SupplyPathIndex), 4);
  });
  return d.Value();
}

// The record lines logged (without their numbers), the log closed first.
std::uint64_t LoggedRecords(Session& session) {
  CloseRecordLog(session);
  TStateDigest d;
  const std::vector<std::string> lines = LoggedLinesWithoutNumbers(session);
  d.Add(lines.size(), 4);
  for (const std::string& line : lines) d.AddText(line);
  return d.Value();
}

// The position of the recompute benchmark: the shipped world of Global War
// with every sea area in play, the sides at war, every country in the game,
// writing its records.
WorldPosition LoadWorld(Computer& c, const TempFolder& folder, std::int32_t Units) {
  c.scripted.program().programFolder = std::string(VELTRANA_DATA) + "/..";
  c.session.setup.scenario = TScenarioType::scGlobalWar;
  c.session.setup.currentScenario =
      ScenarioTable()[static_cast<std::size_t>(TScenarioType::scGlobalWar)];
  const WorldPosition position = BuildWorldPosition(c.session, Units);
  if (!position.loaded) return position;
  PowersControlThemselves(c.session);
  SetSidesAtWar(c.session);
  c.session.setup.legalCountries.set();
  c.session.GRL().RecordLogFileName = folder.Str() + "/Log.CSV";
  c.session.GRL().RecordLogOn = true;
  OpenRecordLog(c.session);
  return position;
}

// Three Soviet combat units on the land east of the quiet hex, at the
// first of two ends two hexes apart.
std::array<TSmallPoint, 2> PlaceMovers(Session& session, const WorldPosition& Position,
                                       TUnitStack& Movers) {
  std::array<TSmallPoint, 2> ends{};
  TSmallPoint hex = Position.quietHex;
  for (int i = 1; i <= 5; ++i) {
    hex = TMap::AdjacentHex(hex.x, hex.y, 3);
    if (i == 3) ends[0] = hex;
    if (i == 5) ends[1] = hex;
  }
  TSupplyTables& tables = SupplyTables(session);
  const TCountryID country = session.countries->Major(TMajorCountries::mcUSSR)->ID;
  for (TUnitType type : {TUnitType::utInfantry, TUnitType::utArmor, TUnitType::utInfantry}) {
    auto* unit = new TLandUnit("Mover", false, country, type, 1941);
    tables.Flags.SupplyInitialized = false;
    unit->MoveInto({TUnitPlacement::upOnMap, ends[0].x, ends[0].y, TTurn::tJanFeb}, false);
    tables.Flags.SupplyInitialized = true;
    Movers.Add(unit);
  }
  return ends;
}

struct TWorldCase {
  std::int32_t units;
  // After the first recompute, after two more full ones, after the movers
  // went two hexes and the recompute that follows, and the records logged.
  std::uint64_t first;
  std::uint64_t again;
  std::uint64_t moved;
  std::uint64_t records;
};

TEST(SupplyResultsPinned, TheWholeWorldRecomputesAsBefore) {
  for (const TWorldCase& expected : {TWorldCase{3700, 4413349674682238435u, 4413349674682238435u,
                                                12570075919339323359u, 12779062936527183676u},
                                     TWorldCase{1200, 4902248427883295940u, 4902248427883295940u,
                                                16920665587296782700u, 7679797125805394676u}}) {
    Computer c;
    TempFolder folder;
    SessionScope scope(c.session);
    const WorldPosition position = LoadWorld(c, folder, expected.units);
    ASSERT_TRUE(position.loaded);
    TUnitStack movers;
    const std::array<TSmallPoint, 2> ends = PlaceMovers(c.session, position, movers);
    DetermineSupplyAfterLoad(c.session);
    const std::uint64_t first = SupplyResults(c.session);
    for (int i = 0; i < 2; ++i) {
      SetAllSupplyChanged(c.session);
      DetermineSupply(c.session);
    }
    const std::uint64_t again = SupplyResults(c.session);
    for (std::int32_t i = 0; i < movers.Count(); ++i)
      movers.GetItem(i)->MoveToLocation(
          {TUnitPlacement::upOnMap, ends[1].x, ends[1].y, TTurn::tJanFeb});
    NoteStackMoveSupplyChange(c.session, movers);
    DetermineSupply(c.session, false, movers.GetItem(0)->ID);
    const std::uint64_t moved = SupplyResults(c.session);
    const std::uint64_t records = LoggedRecords(c.session);
    EXPECT_EQ(first, expected.first) << expected.units << " units";
    EXPECT_EQ(again, expected.again) << expected.units << " units";
    EXPECT_EQ(moved, expected.moved) << expected.units << " units";
    EXPECT_EQ(records, expected.records) << expected.units << " units";
  }
}

// Each scenario's new game, as it stands in its set-up: the recompute of
// its creation, and a full one after it.
TEST(SupplyResultsPinned, EachScenariosNewGameRecomputesAsBefore) {
  // The scenarios in their order: the digest after the recompute of the
  // creation and after the full one.
  constexpr std::array<std::array<std::uint64_t, 2>, kScenarioCount> kExpected{{
      {17806314448219861979u, 17806314448219861979u},
      {1582738543730527838u, 1582738543730527838u},
      {7347145883073224573u, 7347145883073224573u},
      {15848553875264824264u, 15848553875264824264u},
      {516274203973009174u, 516274203973009174u},
      {4394378141839571964u, 4394378141839571964u},
      {13343059141757137150u, 13343059141757137150u},
      {15238388960018218021u, 15238388960018218021u},
      {13437408605813172356u, 13437408605813172356u},
      {10881721608693288538u, 10881721608693288538u},
      {14178425492788127877u, 14178425492788127877u},
  }};
  for (int s = 0; s < kScenarioCount; ++s) {
    const auto scenario = static_cast<TScenarioType>(s);
    const std::string name(ScenarioTable()[static_cast<std::size_t>(s)].Name);
    Computer c;
    ShippedProgramFolder shipped;
    SessionScope scope(c.session);
    NewSoloGame(c, shipped, scenario);
    ASSERT_NE(c.session.Game(), nullptr) << name;
    const std::uint64_t created = SupplyResults(c.session);
    SetAllSupplyChanged(c.session);
    DetermineSupply(c.session);
    const std::uint64_t again = SupplyResults(c.session);
    EXPECT_EQ(created, kExpected[static_cast<std::size_t>(s)][0]) << name;
    EXPECT_EQ(again, kExpected[static_cast<std::size_t>(s)][1]) << name;
  }
}

}  // namespace supply_results_pinned_test
}  // namespace veltrana::testing
