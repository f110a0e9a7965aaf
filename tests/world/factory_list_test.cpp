// The factories of a hex: their numbering red, blue, green; damage, which a
// green factory does not survive; what an enemy holding the hex can use; and
// the changes logged for a restore.

#include "world/factory_list.h"

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "game/options.h"
#include "support/small_world.h"
#include "world/changed_terrain.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;
using enum TSingleFactoryTypes;

class FactoryListTest : public testing::SmallWorldTest {
 protected:
  TFactoryList& factories() { return map().FFactoryList; }
  // Prepares a hex belonging to and controlled by the country, with an entry holding the factories
  // of the given type, and returns that entry. It is the list's own record: a test can set damage
  // or losses on it and the list's answers follow, and calls on the list show in it. A test that
  // needs another controller must set it after this call.
  TFactoryHex& Factories(std::int32_t c, std::int32_t r, TFactoryTypes type,
                         TCountryID country = Germany) {
    Land(c, r, country);
    map().SetHexControlID(c, r, country);
    factories().Add(TSiteClass::FactoryHex, c, r, nullptr);
    factories().SetFactoryType(c, r, type);
    return *factories().Search(c, r);
  }
};

// An index past the last factory but below 3 still gives the last colour: ftBG holds two
// factories, yet 2 reads as green, and for ftRB it reads as blue. Index 3 gives ftNone.
TEST_F(FactoryListTest, FactoriesAreNumberedRedBlueGreen) {
  struct Case {
    TFactoryTypes type;
    TSingleFactoryTypes f0, f1, f2;
  };
  const Case cases[] = {
      {TFactoryTypes::ftRBG, ftRed, ftBlue, ftGreen},
      {TFactoryTypes::ftRRR, ftRed, ftRed, ftRed},
      {TFactoryTypes::ftBG, ftBlue, ftGreen, ftGreen},
      {TFactoryTypes::ftRB, ftRed, ftBlue, ftBlue},
      {TFactoryTypes::ftGG, ftGreen, ftGreen, ftGreen},
  };
  for (const Case& c : cases) {
    Factories(10, 10, c.type);
    EXPECT_EQ(factories().GetFactorySingleType(10, 10, 0), c.f0) << static_cast<int>(c.type);
    EXPECT_EQ(factories().GetFactorySingleType(10, 10, 1), c.f1) << static_cast<int>(c.type);
    EXPECT_EQ(factories().GetFactorySingleType(10, 10, 2), c.f2) << static_cast<int>(c.type);
    EXPECT_EQ(factories().GetFactorySingleType(10, 10, 3), ftNone);
    // The next case uses the same hex, so this entry goes before that hex is added again.
    factories().Clear();
  }
}

// Damage is held as a number per colour, not per factory. With ftRRG, damaging index 1 makes
// RedDamaged 1, and it is then the first red, index 0, that reads as damaged and stops producing
// while index 1 goes on.
TEST_F(FactoryListTest, DamageFallsOnTheFirstOfAColourAndDestroysGreen) {
  TFactoryHex& fh = Factories(10, 10, TFactoryTypes::ftRRG);
  factories().SetFactoryDamaged(10, 10, 1, true);
  EXPECT_EQ(fh.RedDamaged, 1);
  EXPECT_TRUE(factories().GetFactoryDamaged(10, 10, 0));
  EXPECT_FALSE(factories().GetFactoryDamaged(10, 10, 1));
  EXPECT_TRUE(factories().GetFactoryProduction(10, 10, 1));
  EXPECT_FALSE(factories().GetFactoryProduction(10, 10, 0));
  factories().SetFactoryDamaged(10, 10, 0, true);
  factories().SetFactoryDamaged(10, 10, 0, true);  // no more than there are
  EXPECT_EQ(fh.RedDamaged, 2);

  factories().FactoryRepair(10, 10, 2);  // green: nothing to repair
  EXPECT_EQ(fh.GreenFact, 1);
  factories().SetFactoryDamaged(10, 10, 2, true);
  EXPECT_EQ(fh.GreenFact, 0);
  EXPECT_TRUE(fh.GreenDestroyed);
  factories().FactoryRepair(10, 10, 0);
  EXPECT_EQ(fh.RedDamaged, 1);
  // Two reds less one damaged leaves 1; the destroyed green no longer counts.
  EXPECT_EQ(factories().GetFactoryUndamagedCount(10, 10), 1);
  EXPECT_EQ(factories().GetFactoriesRedUndamaged(10, 10), 1);
}

TEST_F(FactoryListTest, AnEnemyHoldingTheHexUsesOnlyTheRedFactories) {
  TFactoryHex& fh = Factories(10, 10, TFactoryTypes::ftRBG, Poland);
  fh.BlueDamaged = 0;
  // Poland's own hex, controlled by Poland: China or no one is at war here.
  EXPECT_EQ(factories().GetFactoryHexControl(10, 10), nullptr);
  EXPECT_FALSE(factories().GetFactoryHexControlled(10, 10));

  // This has to follow Factories, which gave control to Poland.
  map().SetHexControlID(10, 10, Germany);
  TMajorCountry* germany = major(MC::mcGermany);
  germany->SetRelations(Poland, TRelations::crWar);  // Barbarossa: Germany is never neutral
  EXPECT_EQ(factories().GetFactoryHexControl(10, 10), germany);
  EXPECT_FALSE(factories().GetFactoryHexControlled(10, 10));
  // At war the red factory is the one Germany controls; the blue and the green count as captured,
  // hence 1 and 2.
  EXPECT_EQ(factories().GetFactoryControlledCount(10, 10), 1);
  EXPECT_EQ(factories().GetFactoryCapturedCount(10, 10), 2);
  EXPECT_EQ(factories().GetFactoriesBlueUsable(10, 10), 0);
  EXPECT_EQ(factories().GetFactoriesGreenUsable(10, 10), 0);
  EXPECT_EQ(factories().GetFactoryUsableCount(10, 10), 1);
  EXPECT_FALSE(factories().GetFactoryProduction(10, 10, 2));
  fh.BlueDamaged = 1;
  // A damaged blue leaves the captured count, 2 - 1 = 1, and does not enter the usable damaged
  // count, as Germany could not use it even when whole.
  EXPECT_EQ(factories().GetFactoryCapturedCount(10, 10), 1);
  EXPECT_EQ(factories().GetFactoryUsableDamagedCount(10, 10), 0);

  // Aligned, the same hex works for Germany.
  germany->SetRelations(Poland, TRelations::crAligned);
  EXPECT_TRUE(factories().GetFactoryHexControlled(10, 10));
  EXPECT_EQ(factories().GetFactoryCapturedCount(10, 10), 0);
  // All three now count as controlled. The damaged blue is the one usable damaged factory, which
  // leaves 3 - 1 = 2 usable.
  EXPECT_EQ(factories().GetFactoryControlledCount(10, 10), 3);
  EXPECT_EQ(factories().GetFactoryUsableDamagedCount(10, 10), 1);
  EXPECT_EQ(factories().GetFactoryUsableCount(10, 10), 2);
  // A completely conquered Poland is neutral to everyone but its own pool.
  minor(Poland)->CompletelyConquered = true;
  EXPECT_FALSE(factories().GetFactoryHexControlled(10, 10));
}

TEST_F(FactoryListTest, CommunistChinasFactoriesAreChinas) {
  Factories(10, 10, TFactoryTypes::ftB, China);
  map().SetHexControlID(10, 10, CommunistChina);
  EXPECT_EQ(factories().GetFactoryHexControl(10, 10), major(MC::mcChina));
  EXPECT_TRUE(factories().GetFactoryHexControlled(10, 10));
}

TEST_F(FactoryListTest, TargetsAreWhatStillProduces) {
  TFactoryHex& fh = Factories(10, 10, TFactoryTypes::ftRRB);
  fh.ProductionLost[0] = 1;
  fh.ProductionLost[4] = 1;
  EXPECT_EQ(fh.TotalProductionLost(), 2);
  // Lost production does not lower the production count of 3; the target count subtracts it, 3 - 2
  // = 1.
  EXPECT_EQ(factories().GetFactoryProductionCount(10, 10), 3);
  EXPECT_EQ(factories().GetFactoryTargetCount(10, 10), 1);
  fh.ProductionLost[1] = 5;
  // The losses now total 7 against 3 factories, and the count stops at 0 instead of going
  // negative.
  EXPECT_EQ(factories().GetFactoryTargetProductionCount(10, 10), 0);
  SetOption(TOptionalRule::FactoryConstruction, true);
  // With this option the target count ignores lost production: the losses are still 7, yet all
  // three factories are targets.
  EXPECT_EQ(factories().GetFactoryTargetCount(10, 10), 3);
}

TEST_F(FactoryListTest, AddingAndDeletingFactoriesIsLogged) {
  Land(10, 10, Germany);
  map().SetHexControlID(10, 10, Germany);
  // The hex has no entry yet, so the first FactoryAdd must create one, owner included. The flag
  // picks the colour: false adds a blue factory, true a green one.
  factories().FactoryAdd(10, 10, false);
  factories().FactoryAdd(10, 10, true);
  TFactoryHex* fh = factories().Search(10, 10);
  ASSERT_NE(fh, nullptr);
  EXPECT_EQ(fh->Owner(), major(MC::mcGermany));
  EXPECT_EQ(fh->BlueFact, 1);
  EXPECT_EQ(fh->GreenFact, 1);
  factories().FactoryDelete(10, 10, 0);  // the blue one
  EXPECT_EQ(fh->BlueFact, 0);
  EXPECT_FALSE(fh->GreenDestroyed);
  const TChangedTerrainTable& log = *session().changedTerrain;
  // The deletion is appended and does not cancel the logged addition of the same factory, hence 3
  // entries and not 1. The assertion ends the test before GetItem could be asked for an entry the
  // log lacks.
  ASSERT_EQ(log.Count(), 3);
  EXPECT_EQ(log.GetItem(0).CType, TChangedTerrainTypes::ctFactoryAdded);
  EXPECT_EQ(log.GetItem(0).Index, 0);
  EXPECT_EQ(log.GetItem(1).Index, 1);
  EXPECT_EQ(log.GetItem(2).CType, TChangedTerrainTypes::ctFactoryDeleted);
}

TEST_F(FactoryListTest, AFactoryUnitLeavingTakesItsKind) {
  TFactoryHex& fh = Factories(10, 10, TFactoryTypes::ftBG);
  fh.RemoveFactory(true);
  EXPECT_EQ(fh.BlueFact, 0);
  fh.RemoveFactory(true);  // no blue left: the green one goes
  EXPECT_EQ(fh.GreenFact, 0);
  // The hex is already empty, so there is nothing to take and the total stays 0.
  fh.RemoveFactory(false);
  EXPECT_EQ(fh.TotalFact(), 0);
}

// Land adds no entry to the list, so the lookups find nothing and must answer ftNone, false or 0.
// The damage and repair calls at the end must not create an entry either, which the final Count
// checks.
TEST_F(FactoryListTest, AHexWithoutAnEntryHasNoFactories) {
  Land(10, 10, Germany);
  EXPECT_EQ(factories().GetFactorySingleType(10, 10, 0), ftNone);
  EXPECT_FALSE(factories().GetFactoryDamaged(10, 10, 0));
  EXPECT_EQ(factories().GetFactoryCapturedCount(10, 10), 0);
  EXPECT_EQ(factories().GetFactoryTargetCount(10, 10), 0);
  EXPECT_EQ(factories().GetFactoryUsableDamagedCount(10, 10), 0);
  factories().SetFactoryDamaged(10, 10, 0, true);
  factories().FactoryRepair(10, 10, 0);
  EXPECT_EQ(factories().Count(), 0);
}

}  // namespace
}  // namespace veltrana
