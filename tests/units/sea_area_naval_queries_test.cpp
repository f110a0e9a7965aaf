// What the naval rules ask of a sea area: whether a naval combat can start
// there, the best search number of a side, the modifier to a search roll
// and whether a side is surprised there.

#include <gtest/gtest.h>

#include "game/options.h"
#include "relations_fixture.h"
#include "game/game_subphases.h"
#include "units/unit_game_moment.h"
#include "world/sea_area.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using enum TUnitType;
using testing::kSea;
using testing::kSeaArea;

class SeaAreaNavalQueriesTest : public testing::RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    TakeSides();
  }
  TSeaArea& area() { return *session().seaAreas->GetItem(kSeaArea); }
  TNavalUnit* AtSea(TUnitType type, TCountryID country) {
    TNavalUnit* ship = Ship(type, country);
    Place(*ship, kSea);
    return ship;
  }
  void Weather(TWeatherTypes w) {
    session().weather[static_cast<std::size_t>(area().WeatherZone)] = w;
  }
  // A naval combat phase with the Axis phasing.
  void CombatPhase(TPhase phase) {
    SetPhase(phase);
    session().Game()->FPhasingSide = TSides::sdAxis;
    session().Game()->FNonPhasingSide = TSides::sdAllied;
  }
};

TEST_F(SeaAreaNavalQueriesTest, ANavalCombatStartsOnlyWhereThePhaseAndTheStartingSideAllow) {
  AtSea(utCruiser, Germany);
  AtSea(utCruiser, UnitedKingdom);
  ASSERT_EQ(area().SeaStack()->Count(), 2);
  SetPhase(TPhase::pNavalMovement);
  EXPECT_FALSE(area().CanHaveNavalCombat());

  CombatPhase(TPhase::pNavalCombatA);
  major(MC::mcGermany)->Action_Choice = TMPAction::aNaval;
  EXPECT_TRUE(area().CanHaveNavalCombat());
  // A land action gives the phasing power no naval combat.
  major(MC::mcGermany)->Action_Choice = TMPAction::aLand;
  EXPECT_FALSE(area().CanHaveNavalCombat());
  major(MC::mcGermany)->Action_Choice = TMPAction::aCombined;
  // A combat that has begun here is not started again.
  session().Game()->SeaAreaNavalCombats.set(kSeaArea + 100);
  EXPECT_FALSE(area().CanHaveNavalCombat());
  session().Game()->SeaAreaNavalCombats.reset();

  // The non-phasing side starts only where a naval combat is to be fought.
  CombatPhase(TPhase::pNavalCombatD);
  EXPECT_FALSE(area().CanHaveNavalCombat());
  session().Game()->SeaAreaNavalCombats.set(kSeaArea);
  EXPECT_TRUE(area().CanHaveNavalCombat());
}

TEST_F(SeaAreaNavalQueriesTest, ConvoysAndDisruptedShipsStartNoCombatNorDoesAPowerAtPeace) {
  CombatPhase(TPhase::pNavalCombatA);
  major(MC::mcGermany)->Action_Choice = TMPAction::aNaval;
  AtSea(utCruiser, UnitedKingdom);
  TNavalUnit* convoy = AtSea(utConvoy, Germany);
  convoy->SetConvoy(2);
  AtSea(utASWEscort, Germany);
  EXPECT_FALSE(area().CanHaveNavalCombat());
  // A disrupted ship starts one only when it intercepts.
  TNavalUnit* cruiser = AtSea(utCruiser, Germany);
  cruiser->SetDisrupted(true);
  EXPECT_FALSE(area().CanHaveNavalCombat());
  cruiser->SetInterception(true);
  EXPECT_TRUE(area().CanHaveNavalCombat());
  // A power at war with nobody starts none.
  for (MC enemy : {MC::mcCommonwealth}) {
    major(MC::mcGermany)->SetRelations(major(enemy)->ID, TRelations::crNeutral);
  }
  EXPECT_FALSE(major(MC::mcGermany)->AtWarWithAnyOne());
  EXPECT_FALSE(area().CanHaveNavalCombat());
}

TEST_F(SeaAreaNavalQueriesTest, ASideOfSubmarinesSearchesOnlyWhenTheyAreCommitted) {
  TNavalUnit* british = AtSea(utCruiser, UnitedKingdom);
  TNavalUnit* sub = AtSea(utSubmarine, Germany);
  EXPECT_EQ(area().SearchNumber(TSides::sdAxis, false), -1);
  EXPECT_EQ(area().SearchNumber(TSides::sdAxis, true), sub->Search_Number());
  EXPECT_EQ(area().SearchNumberSection(TSides::sdAxis, sub->Section(), false), -1);
  EXPECT_EQ(area().SearchNumberSection(TSides::sdAxis, sub->Section(), true), sub->Search_Number());
  // An aborting unit does not search.
  sub->SetAborting(true);
  EXPECT_EQ(area().SearchNumber(TSides::sdAxis, true), -1);
  // The other side searches for it all the same.
  EXPECT_EQ(area().SearchNumber(TSides::sdAllied, false), british->Search_Number());
  EXPECT_GE(british->Search_Number(), 0);
}

TEST_F(SeaAreaNavalQueriesTest, EnemyConvoysAndTheWeatherModifyTheSearchRoll) {
  AtSea(utCruiser, Germany);
  for (std::uint8_t points : {10, 10, 11}) AtSea(utConvoy, UnitedKingdom)->SetConvoy(points);
  struct Case {
    TWeatherTypes weather;
    std::int16_t modifier;
  };
  for (const Case c : {Case{TWeatherTypes::wFine, -4}, Case{TWeatherTypes::wRain, -3},
                       Case{TWeatherTypes::wSnow, -3}, Case{TWeatherTypes::wStorm, 1},
                       Case{TWeatherTypes::wBlizzard, 1}}) {
    Weather(c.weather);
    EXPECT_EQ(area().SASearchRollModifier(TSides::sdAxis, nullptr, true), c.modifier)
        << static_cast<int>(c.weather);
  }
  Weather(TWeatherTypes::wFine);
  EXPECT_EQ(area().SASearchRollModifier(TSides::sdAxis, nullptr, false), 0);
  // The convoys of the searching side do not count.
  EXPECT_EQ(area().SASearchRollModifier(TSides::sdAllied, nullptr, true), 0);
}

TEST_F(SeaAreaNavalQueriesTest, RaidersOfAuxiliaryCruisersAloneGainInAnInterception) {
  session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Seawrack)] = true;
  session().Game()->DigressionInProgress = true;
  session().Game()->CurrentDigression = static_cast<std::uint8_t>(TDigression::digNavalInterception);
  ASSERT_TRUE(NavalInterceptionDigression(session()));
  TUnitStack raiders;
  EXPECT_EQ(area().SASearchRollModifier(TSides::sdAxis, &raiders, false), 0);
  raiders.Add(Ship(utAuxiliaryCruiser, Germany));
  raiders.Add(Ship(utAuxiliaryCruiser, Germany));
  EXPECT_EQ(area().SASearchRollModifier(TSides::sdAxis, &raiders, false), 2);
  raiders.Add(Ship(utCruiser, Germany));
  EXPECT_EQ(area().SASearchRollModifier(TSides::sdAxis, &raiders, false), 0);
}

TEST_F(SeaAreaNavalQueriesTest, ASideIsSurprisedWhenNoneOfItsUnitsAtSeaIsLeftUnsurprised) {
  EXPECT_TRUE(area().SideSurprised(TSides::sdAllied));
  AtSea(utCruiser, Germany);
  // A unit aboard a transport is not asked.
  TLandUnit* aboard = Land(UnitedKingdom);
  aboard->SetTransType(TTransType::trtyBy1);
  Place(*aboard, kSea);
  EXPECT_TRUE(area().SideSurprised(TSides::sdAllied));
  TNavalUnit* british = AtSea(utCruiser, UnitedKingdom);
  EXPECT_FALSE(area().SideSurprised(TSides::sdAllied));
  british->CountryObject()->HomeCountry()->SurprisedBy.set(Germany);
  EXPECT_TRUE(area().SideSurprised(TSides::sdAllied));
}

}  // namespace
}  // namespace veltrana
