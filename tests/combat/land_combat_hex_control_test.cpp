// A defender retreating into a hex takes it over through the change-of-
// control queue: its own country's land held by the enemy comes back, land
// its side holds stays as it is, and the two Chinas take each other's hexes
// only where a city or objective of China stands. Enemy units on the ground
// there are overrun, and the retreats wait for the overrun digression.

#include <gtest/gtest.h>

#include "game/land_combat_phase.h"
#include "countries/country_state.h"
#include "game/krov_game.h"
#include "game/central_control.h"
#include "land_combat_fixture.h"
#include "units/air_unit.h"
#include "units/change_control_table.h"

namespace veltrana::testing {
namespace land_combat_hex_control_test {

struct TakeOverCase {
  const char* name;
  TCountryID unit;
  TCountryID home;
  TCountryID controller;
  bool city;
  TCountryID after;
};

class RetreatTakeOver : public LandCombatTest,
                        public ::testing::WithParamInterface<TakeOverCase> {};

TEST_P(RetreatTakeOver, TheHexGoesToTheRetreatingUnitOnlyWhereItMay) {
  const TakeOverCase& k = GetParam();
  Session& s = session();
  const TSmallPoint hex = Across(3);
  s.map->SetHexCountryID(hex.x, hex.y, k.home);
  s.map->SetHexControlID(hex.x, hex.y, k.controller);
  if (k.city) s.map->SetObjective(hex.x, hex.y, true);
  TLandUnit* unit = PlaceLandUnit(k.unit, hex, 2);
  EXPECT_FALSE(TakeOverRetreatHex(s, *unit, hex)) << "nothing there to overrun";
  EXPECT_EQ(s.map->HexControlID(hex.x, hex.y), k.after);
  // The queue keeps nothing of the hex once its change is made.
  EXPECT_EQ(s.hexControlChanges->Find(hex.x, hex.y), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RetreatTakeOver,
    ::testing::Values(
        TakeOverCase{"OwnLandHeldByTheEnemy", fixture::USSR, fixture::USSR, fixture::Germany,
                     false, fixture::USSR},
        TakeOverCase{"HeldByItsSide", fixture::USSR, fixture::USSR, fixture::USSR, false,
                     fixture::USSR},
        TakeOverCase{"CommunistIntoAChineseCity", fixture::CommunistChina, fixture::China,
                     fixture::China, true, fixture::CommunistChina},
        TakeOverCase{"CommunistIntoChineseOpenLand", fixture::CommunistChina, fixture::China,
                     fixture::China, false, fixture::China}),
    [](const auto& info) { return std::string(info.param.name); });

// A Soviet corps retreats into Soviet land the Germans hold, where a German
// fighter stands on the ground: the hex is Soviet again and the fighter is
// overrun; the caller's retreats wait for the overrun digression.
TEST_F(LandCombatTest, ARetreatIntoAHexWithEnemyAircraftOverrunsThemAndWaits) {
  Session& s = session();
  const TSmallPoint hex = Across(3);
  s.map->SetHexCountryID(hex.x, hex.y, fixture::USSR);
  s.map->SetHexControlID(hex.x, hex.y, fixture::Germany);
  auto* fighter = new TAirUnit("Plane", 1940, TUnitType::utFighter, fixture::Germany);
  fighter->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
  TLandUnit* corps = PlaceLandUnit(fixture::USSR, hex, 2);

  EXPECT_TRUE(TakeOverRetreatHex(s, *corps, hex));
  EXPECT_EQ(s.map->HexControlID(hex.x, hex.y), fixture::USSR);
  EXPECT_TRUE(fighter->Destroyed() || UnitStacks(s).RebaseStack.UnitInStack(fighter));
  EXPECT_TRUE(corps->OnMap) << "the retreating unit is not its own overrun";
}

// A Soviet corps retreats into a Soviet factory city the Germans hold: the
// factory's change of side takes back every move's claims, this hex's queued
// change with them, and the retreat still takes the hex.
TEST_F(LandCombatTest, ARetreatIntoAnEnemyFactoryHexTakesItThoughTheQueueEmptiesOnTheWay) {
  Session& s = session();
  const TSmallPoint hex = Across(3);
  s.map->SetHexCountryID(hex.x, hex.y, fixture::USSR);
  s.map->SetHexControlID(hex.x, hex.y, fixture::Germany);
  power(TMajorCountries::mcGermany).SetSide(TSides::sdAxis);
  power(TMajorCountries::mcUSSR).SetSide(TSides::sdAllied);
  s.map->FFactoryList.Add(TSiteClass::FactoryHex, hex.x, hex.y, &power(TMajorCountries::mcGermany));
  s.map->FFactoryList.SetFactoryType(hex.x, hex.y, TFactoryTypes::ftB);
  TLandUnit* corps = Soviet(hex, 2);

  EXPECT_FALSE(TakeOverRetreatHex(s, *corps, hex));
  EXPECT_EQ(s.map->HexControlID(hex.x, hex.y), fixture::USSR);
  EXPECT_EQ(s.hexControlChanges->Find(hex.x, hex.y), nullptr);
}

// A German corps landed from the sea wins the hex its notional defender
// held: the hex becomes German through the queue, and the Soviet fighter on
// the ground there is overrun.
TEST_F(LandCombatTest, AnInvasionThatDestroysTheNotionalDefenderTakesTheHexAndOverrunsItsAircraft) {
  Session& s = session();
  TMajorCountry& germany = power(TMajorCountries::mcGermany);
  TMajorCountry& ussr = power(TMajorCountries::mcUSSR);
  germany.SetRelations(ussr.ID, TRelations::crWar);
  ussr.SetRelations(germany.ID, TRelations::crWar);
  TLandUnit* invader = German(Across(0), 4);
  ASSERT_TRUE(Join(invader));
  invader->MoveInto({TUnitPlacement::upOnMap, kTarget.x, kTarget.y, TTurn::tJanFeb}, false);
  invader->SetInvading(true);
  auto* fighter = new TAirUnit("Plane", 1940, TUnitType::utFighter, fixture::USSR);
  fighter->MoveInto({TUnitPlacement::upOnMap, kTarget.x, kTarget.y, TTurn::tJanFeb}, false);
  TKROVGame& game = *s.Game();
  game.BypassPhase(TPhase::pLandCombatResolution);
  game.CurrCombatID = 0;
  game.CombatResult.LNotionalDestroyed = true;
  LandCombatPhase(s)->ChangeSubPhase(
      static_cast<std::uint8_t>(TLandCombatResSubPhase::LCRspHexControl),
      TMajorCountries::mcGermany);

  EXPECT_EQ(s.map->HexControlID(kTarget.x, kTarget.y), fixture::Germany);
  EXPECT_EQ(s.hexControlChanges->Find(kTarget.x, kTarget.y), nullptr);
  EXPECT_FALSE(invader->Invading());
  EXPECT_TRUE(fighter->Destroyed() || UnitStacks(s).RebaseStack.UnitInStack(fighter));
}

}  // namespace land_combat_hex_control_test
}  // namespace veltrana::testing
