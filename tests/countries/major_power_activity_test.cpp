// What a major power may do now: limits, factory rail moves, force pools
// and the initiative re-roll.

#include <gtest/gtest.h>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "units/relations_fixture.h"
#include "world/factory_list.h"
#include "world/map.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;
using namespace fixture;

using MajorActivityTest = RelationsWorldTest;

// Italy's numbers are Germany's reversed, so each value read tells whose limits were used.
// AirMissions is the first field, RailMoves the third and LandAttacks the fifth: AirMissions reads
// 1 under Germany and 5 under Italy.
TEST_F(MajorActivityTest, VichyFranceReadsItsControllersLimits) {
  TLimits germany{1, 2, 3, 4, 5};
  TLimits italy{5, 4, 3, 2, 1};
  major(MC::mcGermany)->SetCurrLimits(germany);
  major(MC::mcItaly)->SetCurrLimits(italy);
  major(MC::mcItaly)->SetTotalLimits(italy);
  TMajorCountry& vichy = *major(MC::mcVichyFrance);
  // The nines stand in Vichy France's own field. Reading 3 and 1 below proves the getter goes to
  // the controller and not to this field.
  vichy.SetCurrLimits({9, 9, 9, 9, 9});
  EXPECT_EQ(vichy.CurrLimits().RailMoves, 3);
  EXPECT_EQ(vichy.CurrLimits().AirMissions, 1);
  // Nothing is copied or recalculated after this assignment, so the getters must look up the
  // controller at each call.
  session().Game()->VichyFranceController = major(MC::mcItaly);
  EXPECT_EQ(vichy.CurrLimits().AirMissions, 5);
  EXPECT_EQ(vichy.TotalLimits().LandAttacks, 1);
  // Its own field keeps what was written.
  EXPECT_EQ(major(MC::mcFrance)->CurrLimits().AirMissions, 0);
}

// Each refusal below breaks one condition while the others hold: two rail moves left, a land or
// combined action, a factory in the hex, and an enemy in supply in the home country.
TEST_F(MajorActivityTest, AFactoryMovesByRailWithTwoRailMovesAndAnEnemyAtHome) {
  TMajorCountry& germany = *major(MC::mcGermany);
  session().map->FFactoryList.FactoryAdd(kLand.x, kLand.y, true);
  Place(*Infantry(Germany), kLand);
  TLandUnit* british = Infantry(UnitedKingdom);
  Place(*british, kOtherLand);
  british->SetOutOfSupply(false);
  struct Case {
    const char* what;
    std::uint8_t railMoves;
    TMPAction action;
    bool can;
  };
  const Case cases[] = {
      {"two rail moves left", 2, TMPAction::aLand, true},
      {"one rail move left", 1, TMPAction::aLand, false},
      {"a combined action", 2, TMPAction::aCombined, true},
      {"a naval action", 2, TMPAction::aNaval, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the third limit, RailMoves, differs between cases. With 2 the land action passes and
    // with 1 it fails, so a factory costs two rail moves.
    germany.SetCurrLimits({0, 0, c.railMoves, 0, 0});
    germany.Action_Choice = c.action;
    EXPECT_EQ(germany.CanRailMoveFactory(kLand.x, kLand.y), c.can);
    EXPECT_EQ(germany.CanRailMoveAnyFactory(), c.can);
  }
  // Sea and a hex without a factory never.
  EXPECT_FALSE(germany.CanRailMoveFactory(kSea.x, kSea.y));
  // The loop ends on a naval action, which refuses every factory. Land action and two rail moves
  // are restored so that the next refusal can come only from the missing factory.
  germany.Action_Choice = TMPAction::aLand;
  germany.SetCurrLimits({0, 0, 2, 0, 0});
  EXPECT_FALSE(germany.CanRailMoveFactory(kOtherLand.x, kOtherLand.y));
  EXPECT_TRUE(germany.CanRailMoveFactory(kLand.x, kLand.y));
  // Only while an enemy in supply stands in the same home country.
  british->SetOutOfSupply(true);
  EXPECT_FALSE(germany.CanRailMoveFactory(kLand.x, kLand.y));
}

// The stack for a pool and CanBuildForcePool must agree on what Vichy France may use: the cruiser
// and the territorial pass both, the infantry neither.
TEST_F(MajorActivityTest, VichyFrancesForcePoolHoldsShipsAndTerritorialsOnly) {
  TMajorCountry& vichy = *major(MC::mcVichyFrance);
  vichy.SetForcePoolMP(&vichy);
  TLandUnit* infantry = Infantry(VichyFrance);
  TNavalUnit* cruiser = Ship(TUnitType::utCruiser, VichyFrance);
  TLandUnit* territorial = Land(VichyFrance, TUnitType::utTerritorial);
  // All three units carry the same flag, so the empty infantry stack below comes from the kind of
  // unit and not from a unit missing from the pool.
  for (TUnit* u : std::initializer_list<TUnit*>{infantry, cruiser, territorial}) {
    u->InForcePool = true;
  }
  session().Game()->SetLocalMajorPower(&vichy);
  EXPECT_EQ(vichy.GetForcePoolStack(infantry->ForcePool(), 0)->Count(), 0);
  const auto ships = vichy.GetForcePoolStack(cruiser->ForcePool(), 0);
  ASSERT_EQ(ships->Count(), 1);
  EXPECT_EQ(ships->GetItem(0), cruiser);
  const auto territorials = vichy.GetForcePoolStack(territorial->ForcePool(), 0);
  ASSERT_EQ(territorials->Count(), 1);
  EXPECT_EQ(territorials->GetItem(0), territorial);
  // Nothing a year ahead.
  EXPECT_EQ(vichy.GetForcePoolStack(cruiser->ForcePool(), 1)->Count(), 0);
  EXPECT_TRUE(vichy.CanBuildForcePool(TForcePool::fpCruiser));
  EXPECT_FALSE(vichy.CanBuildForcePool(TForcePool::fpInfantry));
  EXPECT_TRUE(vichy.CanBuildForcePool(TForcePool::fpTerritorial));
  // China builds no aircraft before the United States lets it.
  EXPECT_FALSE(major(MC::mcChina)->CanBuildForcePool(TForcePool::fpFighter2));
  EXPECT_TRUE(major(MC::mcChina)->CanBuildForcePool(TForcePool::fpInfantry));
  EXPECT_FALSE(major(MC::mcUnitedStates)->CanBuildForcePool(TForcePool::fpLandAir4));
  EXPECT_TRUE(major(MC::mcGermany)->CanBuildAhead());
  EXPECT_FALSE(major(MC::mcUnitedStates)->CanBuildAhead());
}

}  // namespace
}  // namespace veltrana::testing
