// What a major power asks of the whole map and of its side: whether any of
// its units can move, undo or be selected now, which factories may go by
// rail (Siberia's in Fascist Tide), the initiative re-roll and its rank.

#include <gtest/gtest.h>

#include <memory>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/scenario_data.h"
#include "tables/undo_data.h"
#include "units/relations_fixture.h"
#include "world/factory_list.h"
#include "world/map.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;
using namespace fixture;
using enum TPhase;

class MajorMapQueriesTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    GermanyActsForThePhasingAxis();
  }
  TKROVGame& game() { return *session().Game(); }
  TMajorCountry& Major(MC mc) { return *major(mc); }
  // A ship at sea in a box of its sea area, free to move in the naval
  // movement phase.
  TNavalUnit* ShipAtSea(TCountryID country) {
    TNavalUnit* ship = Ship(TUnitType::utCruiser, country);
    ship->SetMove(4);
    Place(*ship, kSea);
    ship->SetSection(1);
    return ship;
  }
};

TEST_F(MajorMapQueriesTest, UnitsThatCanMoveUndoOrBeSelectedAreTheMoversOwn) {
  SetPhase(pNavalMovement);
  TNavalUnit* german = ShipAtSea(Germany);
  ASSERT_TRUE(german->CanMoveInPhase(TAirSubPhase::AspNone));
  EXPECT_TRUE(Major(MC::mcGermany).AnyCanMoveInPhase());
  EXPECT_FALSE(Major(MC::mcItaly).AnyCanMoveInPhase());
  // A unit that has acted can be undone while it keeps its undo record
  // (where no way back has to be found).
  SetPhase(pLandCombatDeclaration);
  EXPECT_FALSE(Major(MC::mcGermany).AnyCanUndo());
  german->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(german->ID));
  EXPECT_TRUE(Major(MC::mcGermany).AnyCanUndo());
  EXPECT_FALSE(Major(MC::mcItaly).AnyCanUndo());
  // Selectable counts anywhere, on the map or in a pool, for its controller.
  EXPECT_FALSE(Major(MC::mcGermany).AnySelectableForMP());
  TLandUnit* inPool = Infantry(Germany);
  inPool->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  inPool->SetSelectable(true);
  EXPECT_TRUE(Major(MC::mcGermany).AnySelectableForMP());
  EXPECT_FALSE(Major(MC::mcItaly).AnySelectableForMP());
  inPool->SetSelectableCleared(true);
  EXPECT_FALSE(Major(MC::mcGermany).AnySelectableForMP());
}

TEST_F(MajorMapQueriesTest, InBarbarossaGermanyMovesTheItaliansItDoesNotControl) {
  UseScenario(TScenarioType::scBarbarossa);
  SetPhase(pNavalMovement);
  Major(MC::mcItaly).SetCurrLimits({5, 5, 5, 5, 5});
  TNavalUnit* italian = ShipAtSea(Italy);
  ASSERT_TRUE(italian->CanMoveInPhase(TAirSubPhase::AspNone));
  italian->SetSelectable(true);
  EXPECT_TRUE(Major(MC::mcGermany).AnyCanMoveInPhase());
  EXPECT_FALSE(Major(MC::mcItaly).AnyCanMoveInPhase());
  // Selection goes by the controller, not the mover.
  EXPECT_FALSE(Major(MC::mcGermany).AnySelectableForMP());
  EXPECT_TRUE(Major(MC::mcItaly).AnySelectableForMP());
}

TEST_F(MajorMapQueriesTest, InTheRailPhaseAFactoryThatMayMoveIsSomethingToMoveAndSelect) {
  // A German factory at home, guarded by a German unit against the British
  // unit in supply beside it.
  session().map->FFactoryList.FactoryAdd(kLand.x, kLand.y, false);
  Place(*Infantry(Germany), kLand);
  TLandUnit* british = Infantry(UnitedKingdom);
  Place(*british, kOtherLand);
  british->SetOutOfSupply(false);
  TMajorCountry& germany = Major(MC::mcGermany);
  germany.SetCurrLimits({0, 0, 2, 0, 0});
  SetPhase(pRailMovement);
  ASSERT_TRUE(germany.CanRailMoveAnyFactory());
  EXPECT_TRUE(germany.AnyCanMoveInPhase());
  EXPECT_TRUE(germany.AnySelectableForMP());
  // Outside the rail phase the factory is no reason.
  SetPhase(pNavalMovement);
  EXPECT_FALSE(germany.AnyCanMoveInPhase());
  EXPECT_FALSE(germany.AnySelectableForMP());
}

// The USSR's Siberian factories in Fascist Tide: only from the ten hexes and
// with three rail moves; an enemy counts only on its own side of the Urals.
class SiberianFactoryTest : public MajorMapQueriesTest {
 protected:
  static constexpr TSmallPoint kListed{79, 35};
  static constexpr TSmallPoint kUnlisted{120, 30};
  static constexpr TSmallPoint kSiberianEnemy{130, 40};
  static constexpr TSmallPoint kWesternEnemy{140, 40};

  void SetUp() override {
    MajorMapQueriesTest::SetUp();
    auto* siberia = AddCountry<TSubCountry>("Siberia", country(USSR));
    siberia->HasHexes = true;
    session().setup.legalCountries.set();
    TMap& map = *session().map;
    for (TSmallPoint hex : {kListed, kUnlisted, kSiberianEnemy, kWesternEnemy}) {
      map.SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
      map.SetHexCountryID(hex.x, hex.y, hex == kWesternEnemy ? USSR : siberia->ID);
      map.SetHexControlID(hex.x, hex.y, USSR);
    }
    for (TSmallPoint hex : {kListed, kUnlisted}) map.FFactoryList.FactoryAdd(hex.x, hex.y, false);
    War(MC::mcGermany, MC::mcUSSR);
    ussr().Action_Choice = TMPAction::aLand;
  }
  TMajorCountry& ussr() { return Major(MC::mcUSSR); }
  void EnemyAt(TSmallPoint hex) {
    TLandUnit* german = Infantry(Germany);
    Place(*german, hex);
    german->SetOutOfSupply(false);
  }
};

TEST_F(SiberianFactoryTest, OnlyFromTheTenHexesWithThreeRailMoves) {
  EnemyAt(kSiberianEnemy);
  struct Case {
    const char* what;
    TScenarioType scenario;
    std::uint8_t railMoves;
    bool listed, unlisted;
  };
  const Case cases[] = {
      {"Fascist Tide, three rail moves", TScenarioType::scFascistTide, 3, true, false},
      {"Fascist Tide, two rail moves", TScenarioType::scFascistTide, 2, false, false},
      {"Global War, two rail moves", TScenarioType::scGlobalWar, 2, true, true},
      {"Global War, one rail move", TScenarioType::scGlobalWar, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseScenario(c.scenario);
    ussr().SetCurrLimits({0, 0, c.railMoves, 0, 0});
    EXPECT_EQ(ussr().CanRailMoveFactory(kListed.x, kListed.y), c.listed);
    EXPECT_EQ(ussr().CanRailMoveFactory(kUnlisted.x, kUnlisted.y), c.unlisted);
    EXPECT_EQ(ussr().CanRailMoveAnyFactory(), c.listed || c.unlisted);
  }
  // Every one of the ten hexes qualifies.
  UseScenario(TScenarioType::scFascistTide);
  ussr().SetCurrLimits({0, 0, 3, 0, 0});
  TMap& map = *session().map;
  for (TSmallPoint hex : {TSmallPoint{79, 35}, TSmallPoint{80, 45}, TSmallPoint{85, 43},
                          TSmallPoint{90, 42}, TSmallPoint{87, 45}, TSmallPoint{94, 38},
                          TSmallPoint{77, 58}, TSmallPoint{101, 43}, TSmallPoint{99, 50},
                          TSmallPoint{101, 53}}) {
    SCOPED_TRACE(std::to_string(hex.x) + "," + std::to_string(hex.y));
    map.SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    map.SetHexCountryID(hex.x, hex.y, map.GetHexCountryID(kListed.x, kListed.y));
    map.SetHexControlID(hex.x, hex.y, USSR);
    map.FFactoryList.FactoryAdd(hex.x, hex.y, true);
    EXPECT_TRUE(ussr().CanRailMoveFactory(hex.x, hex.y));
  }
}

TEST_F(SiberianFactoryTest, SiberiaAndTheRestOfTheUSSRLookForEnemiesApart) {
  ussr().SetCurrLimits({0, 0, 3, 0, 0});
  // An enemy west of the Urals lets no Siberian factory move.
  EnemyAt(kWesternEnemy);
  EXPECT_FALSE(ussr().CanRailMoveFactory(kUnlisted.x, kUnlisted.y));
  EXPECT_FALSE(ussr().CanRailMoveAnyFactory());
  // A factory west of the Urals moves for it.
  TMap& map = *session().map;
  const TSmallPoint western{150, 40};
  map.SetTerrain(western.x, western.y, TTerrainTypes::teClear);
  map.SetHexCountryID(western.x, western.y, USSR);
  map.SetHexControlID(western.x, western.y, USSR);
  map.FFactoryList.FactoryAdd(western.x, western.y, false);
  EXPECT_TRUE(ussr().CanRailMoveAnyFactory());
  // An enemy in Siberia lets the Siberian ones move.
  EnemyAt(kSiberianEnemy);
  EXPECT_TRUE(ussr().CanRailMoveFactory(kUnlisted.x, kUnlisted.y));
}

class RerollTest : public MajorMapQueriesTest {
 protected:
  void SetUp() override {
    MajorMapQueriesTest::SetUp();
    anna.FCountrySet = MajorSetOf(MC::mcGermany, MC::mcItaly);
    ben.FCountrySet = MajorSetOf(MC::mcCommonwealth, MC::mcUSSR);
    Major(MC::mcGermany).Player = Major(MC::mcItaly).Player = &anna;
    Major(MC::mcCommonwealth).Player = Major(MC::mcUSSR).Player = &ben;
    Major(MC::mcJapan).Player = &carl;
    countries().AxisLeader = &Major(MC::mcGermany);
    countries().AlliedLeader = &Major(MC::mcCommonwealth);
  }
  void TearDown() override {
    for (int mc = 0; mc < kMajorCountryCount; ++mc) Major(static_cast<MC>(mc)).Player = nullptr;
    MajorMapQueriesTest::TearDown();
  }
  TPlayer anna{"Anna", false, false};
  TPlayer ben{"Ben", false, false};
  TPlayer carl{"Carl", false, false};
};

TEST_F(RerollTest, TheLeadersPlayerAsksWhileTheOtherSideHoldsTheInitiative) {
  using enum TInitiativeBonus;
  const TScenarioData& scenario = session().setup.currentScenario;
  const TDate later(scenario.StartTurn, static_cast<std::uint16_t>(scenario.StartYear + 1));
  struct Case {
    const char* what;
    MC power;
    TSides initiative;
    TInitiativeBonus bonus;
    bool firstTurn, can;
  };
  const Case cases[] = {
      {"Italy, the Allies holding it", MC::mcItaly, TSides::sdAllied, iNone, false, true},
      {"Italy, an Axis bonus", MC::mcItaly, TSides::sdAllied, iAxis2, false, true},
      {"Italy, an Allied bonus", MC::mcItaly, TSides::sdAllied, iAllied1, false, false},
      {"Italy in the first turn", MC::mcItaly, TSides::sdAllied, iNone, true, false},
      {"Italy, the Axis holding it", MC::mcItaly, TSides::sdAxis, iNone, false, false},
      {"Japan, not the leader's player", MC::mcJapan, TSides::sdAllied, iNone, false, false},
      {"the USSR, an Allied bonus", MC::mcUSSR, TSides::sdAxis, iAllied2, false, true},
      {"the USSR, an Axis bonus", MC::mcUSSR, TSides::sdAxis, iAxis1, false, false},
      {"the USSR, the Allies holding it", MC::mcUSSR, TSides::sdAllied, iNone, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game().BypassDate(c.firstTurn ? TDate(scenario.StartTurn, scenario.StartYear) : later);
    game().FInitiativeSide = c.initiative;
    game().FInitiativeBonus = static_cast<std::uint8_t>(c.bonus);
    EXPECT_EQ(Major(c.power).CanReroll(), c.can);
  }
}

TEST_F(MajorMapQueriesTest, RankIsThePlaceInTheSidesRankedList) {
  Major(MC::mcGermany).LastProduction = 20;
  Major(MC::mcItaly).LastProduction = 30;
  Major(MC::mcJapan).LastProduction = 20;
  Major(MC::mcUnitedStates).LastProduction = 40;
  countries().SetRankedCountries();
  EXPECT_EQ(Major(MC::mcItaly).Rank(), 0);
  // Equal producers by their fixed order: Germany before Japan.
  EXPECT_EQ(Major(MC::mcGermany).Rank(), 1);
  EXPECT_EQ(Major(MC::mcJapan).Rank(), 2);
  EXPECT_EQ(Major(MC::mcUnitedStates).Rank(), 0);
  // A power out of the game has no place.
  session().setup.legalMajorCountries &= ~MajorSetOf(MC::mcJapan);
  countries().SetRankedCountries();
  EXPECT_EQ(Major(MC::mcJapan).Rank(), 255);
}

}  // namespace
}  // namespace veltrana::testing
