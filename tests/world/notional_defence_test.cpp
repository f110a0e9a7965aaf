// The notional defender of a controlled land hex: its factors, its supply
// trial that leaves the game as it was, and surprise in a hex by phase.

#include <gtest/gtest.h>

#include <algorithm>

#include "countries/major_country.h"
#include "game/state_digest.h"
#include "game/supply_tables.h"
#include "recordlog/grl_state.h"
#include "units/land_unit.h"
#include "support/land_combats.h"
#include "units/unit_stacks.h"
#include "world/hex_control_fixture.h"
#include "world/named_places.h"

namespace veltrana {
namespace notional_defence_test {

using namespace testing::fixture;
using MC = TMajorCountries;

constexpr TSmallPoint kHex{30, 30};

class NotionalDefenceTest : public testing::HexControlTest {
 protected:
  void SetUp() override {
    HexControlTest::SetUp();
    major(MC::mcGermany)->SetSide(TSides::sdAxis);
    major(MC::mcUSSR)->SetSide(TSides::sdAllied);
    for (THexsideRange i = 0; i < 6; ++i) {
      const TSmallPoint n = TMap::AdjacentHex(kHex.x, kHex.y, i);
      Hex(n, Germany, Germany);
    }
    // A German swamp city held by Germany.
    Hex(kHex, Germany, Germany);
    map().SetTerrain(kHex.x, kHex.y, TTerrainTypes::teSwamp);
    map().SetCity(kHex.x, kHex.y, TCityTypes::cyCity);
  }
  TLandUnit& Unit(TCountryID country, bool division, TSmallPoint hex) {
    auto* unit = new TLandUnit("Inf", division, country, TUnitType::utInfantry, 1941);
    unit->SetCombat(3);
    unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    return *unit;
  }
  std::uint8_t Factors(bool supplied) {
    return map().NotionalFactorsSupplied(kHex.x, kHex.y, false, supplied);
  }
};

TEST_F(NotionalDefenceTest, AnEmptySwampCityOfItsOwnPowerDefendsWithFourAndACorpsZoneAddsOne) {
  // (1 + city + own power - unsurprised nobody) doubled in the swamp.
  EXPECT_EQ(Factors(true), 4);
  EXPECT_EQ(Factors(false), 2);
  // A division next to it adds nothing; a corps whose zone reaches it one,
  // and a second corps nothing more.
  Unit(Germany, true, TMap::AdjacentHex(kHex.x, kHex.y, 0));
  EXPECT_EQ(Factors(true), 4);
  Unit(Germany, false, TMap::AdjacentHex(kHex.x, kHex.y, 2));
  EXPECT_EQ(Factors(true), 6);
  Unit(Germany, false, TMap::AdjacentHex(kHex.x, kHex.y, 4));
  EXPECT_EQ(Factors(true), 6);
  // An enemy standing in the hex leaves no notional defender.
  Unit(USSR, false, kHex);
  EXPECT_EQ(Factors(true), 0);
}

TEST_F(NotionalDefenceTest, APlainHexDefendsWithOneForItsOwnPowerAndNothingForAnother) {
  const TSmallPoint plain = TMap::AdjacentHex(kHex.x, kHex.y, 1);
  map().SetHexControlID(plain.x, plain.y, USSR);
  EXPECT_EQ(map().NotionalCountry(plain.x, plain.y), major(MC::mcUSSR));
  // 1, less 1 for a defender nobody surprised.
  EXPECT_EQ(map().NotionalFactorsSupplied(plain.x, plain.y, false, true), 0);
  // 1, and 1 for its own power's ground, less 1.
  map().SetHexControlID(plain.x, plain.y, Germany);
  EXPECT_EQ(map().NotionalFactorsSupplied(plain.x, plain.y, false, true), 1);
}

TEST_F(NotionalDefenceTest, TheSupplyTrialLeavesTheGameAsItWas) {
  auto* notional = new TLandUnit("Notional", true, Italy, TUnitType::utGarrison, 1936);
  notional->MoveInto({TUnitPlacement::upRemoved, 0, 0, TTurn::tJanFeb}, false);
  ASSERT_TRUE(notional->NotionalUnit());
  // A unit removed after it: the notional unit keeps its place before it.
  auto* removed = new TLandUnit("Inf", false, Italy, TUnitType::utInfantry, 1941);
  removed->MoveInto({TUnitPlacement::upRemoved, 0, 0, TTurn::tJanFeb}, false);
  const TUnitStack& pool = *UnitStacks(session()).RemovedStack;
  const std::int32_t notionalAt = pool.IndexOf(notional);
  ASSERT_LT(notionalAt, pool.IndexOf(removed));
  session().Game()->BypassPhase(TPhase::pNavalMovement);
  const std::uint64_t before = StateDigest(session());
  const std::int32_t entry = session().GRL().GRLEntryNum;
  // No supply source in this world: out of supply, and remembered.
  EXPECT_FALSE(map().NotionalInSupply(kHex.x, kHex.y));
  EXPECT_TRUE(map().NotionalSupplyFailedHexes.SearchHex(kHex));
  EXPECT_EQ(StateDigest(session()), before);
  EXPECT_EQ(session().GRL().GRLEntryNum, entry);
  EXPECT_EQ(notional->UnitPlace(), TUnitPlacement::upRemoved);
  EXPECT_EQ(notional->SourceCountry(), Italy);
  EXPECT_EQ(pool.IndexOf(notional), notionalAt);
  // The trial's records were logged here only: the source country, then
  // the unit taken off the map again.
  const std::vector<std::string> kinds = loggedKinds();
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "84"), kinds.end());
  EXPECT_NE(std::find(kinds.begin(), kinds.end(), "38"), kinds.end());
  // A hex found out of supply before answers at once.
  EXPECT_FALSE(map().NotionalInSupply(kHex.x, kHex.y));
  // A combat in the hex that found its notional defender supplied answers
  // first, before the hexes found out of supply.
  TLandCombatHex& combat = testing::DeclareLandCombat(session(), kHex);
  EXPECT_FALSE(map().NotionalInSupply(kHex.x, kHex.y));
  combat.NotionalSupplied = true;
  EXPECT_TRUE(map().NotionalInSupply(kHex.x, kHex.y));
}

// A path found is taken back with the trial, the connection that held it
// too: the other computers never see the trial's records.
TEST_F(NotionalDefenceTest, ASupplyPathFoundLeavesTheTablesAsTheyWere) {
  auto* notional = new TLandUnit("Notional", true, Italy, TUnitType::utGarrison, 1936);
  notional->MoveInto({TUnitPlacement::upRemoved, 0, 0, TTurn::tJanFeb}, false);
  session().Game()->BypassPhase(TPhase::pNavalMovement);
  TSupplyTables& tables = SupplyTables(session());
  const TSmallPoint city = TMap::AdjacentHex(kHex.x, kHex.y, 0);
  const TSupply_Source& source = tables.Sources.Create(tables.Paths, "City", city.x, city.y, -1,
                                                       major(MC::mcGermany), true);
  major(MC::mcGermany)->PriSupCities.Add(source.MasterIndex);
  const std::int32_t connections = tables.Connections.Count();
  const std::uint64_t before = StateDigest(session());
  EXPECT_TRUE(map().NotionalInSupply(kHex.x, kHex.y));
  EXPECT_FALSE(map().NotionalSupplyFailedHexes.SearchHex(kHex));
  EXPECT_EQ(tables.Connections.Count(), connections);
  EXPECT_EQ(StateDigest(session()), before);
}

// A question asked on one computer only: the notional unit put down in the
// hex and taken up again leaves the supply as up to date as it found it,
// whether the unit traced supply or not, and the next recompute runs alike
// everywhere.
TEST_F(NotionalDefenceTest, TheTrialLeavesTheSupplyChangeFlagsAsItFoundThem) {
  auto* notional = new TLandUnit("Notional", true, Italy, TUnitType::utGarrison, 1936);
  notional->MoveInto({TUnitPlacement::upRemoved, 0, 0, TTurn::tJanFeb}, false);
  session().Game()->BypassPhase(TPhase::pNavalMovement);
  TSupplyTables& tables = SupplyTables(session());
  for (bool withSource : {false, true}) {
    SCOPED_TRACE(withSource ? "a source beside the hex" : "no source");
    if (withSource) {
      const TSmallPoint city = TMap::AdjacentHex(kHex.x, kHex.y, 0);
      const TSupply_Source& source = tables.Sources.Create(tables.Paths, "City", city.x, city.y, -1,
                                                           major(MC::mcGermany), true);
      major(MC::mcGermany)->PriSupCities.Add(source.MasterIndex);
    }
    map().NotionalSupplyFailedHexes.Clear();
    tables.Flags.SupplyInitialized = true;
    tables.Flags.SupplyDetermined = true;
    tables.Flags.ClearSupplyChanged();
    const std::uint64_t before = StateDigest(session());
    EXPECT_EQ(map().NotionalInSupply(kHex.x, kHex.y), withSource);
    EXPECT_TRUE(tables.Flags.SupplyUpToDate());
    EXPECT_FALSE(tables.Flags.LandNetChanged.Either());
    EXPECT_FALSE(tables.Flags.LandPathsLost.Either() || tables.Flags.LandPathsGained.Either());
    EXPECT_EQ(StateDigest(session()), before);
  }
}

TEST_F(NotionalDefenceTest, SurpriseInAHexIsAskedByPhase) {
  EXPECT_FALSE(map().SurprisedHex(kHex, nullptr));  // nobody there
  Unit(Germany, false, kHex);
  session().Game()->BypassPhase(TPhase::pNavalMovement);
  EXPECT_FALSE(map().SurprisedHex(kHex, nullptr));
  // Soviet units on the move against the hex surprise it only when they
  // surprised Germany.
  session().Game()->BypassPhase(TPhase::pLandMovement);
  auto* soviet = new TLandUnit("Inf", false, USSR, TUnitType::utInfantry, 1941);
  UnitStacks(session()).MovingStack->Add(soviet);
  EXPECT_FALSE(map().SurprisedHex(kHex, nullptr));
  major(MC::mcGermany)->SurprisedBy.set(USSR);
  EXPECT_TRUE(map().SurprisedHex(kHex, nullptr));
  UnitStacks(session()).MovingStack->Clear();
  // From the invasion on: without a combat, the hex's own surprise, or
  // whether the unit asked about surprised every unit there.
  session().Game()->BypassPhase(TPhase::pInvasion);
  EXPECT_FALSE(map().SurprisedHex(kHex, nullptr));
  EXPECT_TRUE(map().SurprisedHex(kHex, soviet));
  // With a combat declared: whether its attackers surprised the hex, or
  // else the unit asked about surprised the hex's country.
  TLandCombatHex& combat = testing::DeclareLandCombat(session(), kHex, {soviet});
  EXPECT_TRUE(map().SurprisedHex(kHex, nullptr));
  auto* italian = new TLandUnit("Inf", false, Italy, TUnitType::utInfantry, 1941);
  combat.CombatHexUnits.Clear();
  combat.CombatHexUnits.Add(italian);
  EXPECT_FALSE(map().SurprisedHex(kHex, nullptr));
  EXPECT_TRUE(map().SurprisedHex(kHex, soviet));
  major(MC::mcGermany)->SurprisedBy.reset();
  EXPECT_FALSE(map().SurprisedHex(kHex, soviet));
}

TEST_F(NotionalDefenceTest, CommunistChinaSetsUpNearItsCities) {
  const TSmallPoint lanchow{200, 60};
  map().NamedPlaces = std::make_unique<TNamedPlaces>();
  const auto& names = TNamedPlaces::kNames;
  map().NamedPlaces->Hexes[static_cast<std::size_t>(
      std::find(names.begin(), names.end(), "Lanchow") - names.begin())] = lanchow;
  const TSmallPoint near{205, 60};
  const TSmallPoint far{215, 60};
  for (TSmallPoint h : {near, far}) Hex(h, China, CommunistChina);
  EXPECT_TRUE(map().ValidComChineseSetupHex(near.x, near.y));
  EXPECT_FALSE(map().ValidComChineseSetupHex(far.x, far.y));
  // A Chinese-held hex only without a city.
  map().SetHexControlID(near.x, near.y, China);
  EXPECT_TRUE(map().ValidComChineseSetupHex(near.x, near.y));
  map().SetCity(near.x, near.y, TCityTypes::cyCity);
  EXPECT_FALSE(map().ValidComChineseSetupHex(near.x, near.y));
}

}  // namespace notional_defence_test
}  // namespace veltrana
