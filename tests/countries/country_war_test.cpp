// War and peace of sub-countries and minor countries: neutrality, who is
// at war, zones of control, troop commitments and a minor country's peace.

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "countries/major_country.h"
#include "countries/country_state.h"
#include "game/krov_game.h"
#include "platform/event_loop.h"
#include "standins/rule_not_built.h"
#include "units/relations_fixture.h"
#include "units/unit_stacks.h"
#include "world/hex_list.h"
#include "world/map.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;
using namespace fixture;

using CountryWarTest = RelationsWorldTest;

// The call starts a relocation digression and waits until it has returned.
template <class Call>
void ExpectWaitForRelocation(Call&& call) {
  try {
    call();
    ADD_FAILURE() << "no wait for the relocation";
  } catch (const platform::DeadlockError& e) {
    EXPECT_NE(std::string(e.what()).find("DigressionReturned"), std::string::npos) << e.what();
  }
}

TEST_F(CountryWarTest, NeutralAtWarAndNotAtWar) {
  // Germany and Italy are at war with the Commonwealth; Poland is conquered
  // by Germany although no power is at war with it any more.
  minor(Poland)->Conqueror = major(MC::mcGermany);
  major(MC::mcJapan)->SetRelations(Spain, TRelations::crAligned);
  struct Case {
    TCountryID id;
    bool neutral, atWar, notAtWar;
  };
  const Case cases[] = {
      {Poland, true, false, false},
      // A Commonwealth member is at war when the Commonwealth is.
      {Australia, false, true, false},
      {Spain, false, false, true},
      {Commonwealth, false, true, false},
      {UnitedStates, true, false, true},
      // A sub-country answers as its home country.
      {NationalistChina, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(country(c.id)->Name());
    const TSubCountry* sub = country(c.id)->AsSubCountry();
    EXPECT_EQ(sub->Neutral(), c.neutral);
    EXPECT_EQ(sub->AtWar(), c.atWar);
    EXPECT_EQ(sub->NotAtWar(), c.notAtWar);
  }
  // A Commonwealth member is neutral with the Commonwealth.
  for (MC mc : {MC::mcGermany, MC::mcItaly}) {
    major(mc)->SetRelations(major(MC::mcCommonwealth)->ID, TRelations::crNeutral);
    major(MC::mcCommonwealth)->SetRelations(major(mc)->ID, TRelations::crNeutral);
  }
  EXPECT_TRUE(country(Australia)->AsSubCountry()->Neutral());
  EXPECT_TRUE(minor(Commonwealth)->NeverInWar());
  EXPECT_FALSE(minor(Poland)->NeverInWar());
}

TEST_F(CountryWarTest, AlignmentAndActivity) {
  TMinorCountry& spain = *minor(Spain);
  EXPECT_EQ(spain.AlignedWith(), nullptr);
  EXPECT_FALSE(spain.ActiveMinorCountry());
  major(MC::mcItaly)->SetRelations(Spain, TRelations::crForcePool);
  major(MC::mcGermany)->SetRelations(Spain, TRelations::crAligned);
  // The first major power in their order.
  EXPECT_EQ(spain.AlignedWith(), major(MC::mcGermany));
  EXPECT_FALSE(spain.ActiveMinorCountry());  // no controller yet
  spain.SetControllingMajorPower(major(MC::mcGermany));
  EXPECT_TRUE(spain.ActiveMinorCountry());
  spain.SetControllingMajorPower(major(MC::mcJapan));  // a neutral power
  EXPECT_FALSE(spain.ActiveMinorCountry());
}

TEST_F(CountryWarTest, ZonesOfControlReachAcrossOpenHexsidesOnly) {
  // A German infantry next to a British hex-holder's ground.
  TLandUnit* german = Infantry(Germany);
  Place(*german, kOtherLand);
  const TSubCountry& uk = *country(UnitedKingdom)->AsSubCountry();
  EXPECT_FALSE(uk.EnemyCountryZOC(kLand.x, kLand.y, false));
  EXPECT_TRUE(uk.EnemyCountryZOC(kLand.x, kLand.y, true));
  EXPECT_TRUE(uk.EnemyCountryZOC(kOtherLand.x, kOtherLand.y, false));
  EXPECT_FALSE(uk.EnemyCountryZOC(-1, kLand.y, true));
  // Spain is at war with nobody: no zone of control binds it.
  EXPECT_FALSE(country(Spain)->AsSubCountry()->EnemyCountryZOC(kOtherLand.x, kOtherLand.y, true));
  // Not across an alpine hexside.
  session().map->SetHexsideTerrain(kLand.x, kLand.y, TowardsOtherLand(),
                                   THexsideTerrainTypes::hsAlpine, true);
  EXPECT_FALSE(uk.EnemyCountryZOC(kLand.x, kLand.y, true));
  // Friends and enemies in the hex.
  EXPECT_TRUE(country(Italy)->AsSubCountry()->FriendlyLandUnit(kOtherLand.x, kOtherLand.y));
  EXPECT_FALSE(uk.FriendlyLandUnit(kOtherLand.x, kOtherLand.y));
  EXPECT_TRUE(country(Germany)->AsSubCountry()->FriendlyUnit(kOtherLand.x, kOtherLand.y));
  EXPECT_TRUE(uk.IsEnemyStack(*grid().GetItem(kOtherLand.x, kOtherLand.y)));
  EXPECT_TRUE(uk.NotFriendlyControlledHex(kLand));
  EXPECT_FALSE(country(Italy)->AsSubCountry()->NotFriendlyControlledHex(kLand));
  EXPECT_TRUE(uk.EnemyControls2OrMore(kLand, kOtherLand, kSea));
  EXPECT_FALSE(uk.EnemyControls2OrMore(kLand, kSea, kSea));
}

// A list of hexes: enemy-held means held by a power at war with the
// country; held by the other side needs no war.
TEST_F(CountryWarTest, HexListsHeldByAnEnemyOrByTheOtherSide) {
  const TSmallPoint soviet{60, 21};
  session().map->SetTerrain(soviet.x, soviet.y, TTerrainTypes::teClear);
  session().map->SetHexCountryID(soviet.x, soviet.y, USSR);
  session().map->SetHexControlID(soviet.x, soviet.y, USSR);
  const TSmallPoint german[] = {kSea, kLand};
  const TSmallPoint sovietAndSea[] = {kSea, soviet};
  const TSmallPoint seaOnly[] = {kSea};
  struct Case {
    TCountryID country;
    std::span<const TSmallPoint> hexes;
    bool enemy, otherSide;
  };
  const Case cases[] = {
      {UnitedKingdom, german, true, true},
      {Australia, german, true, true},
      {Italy, german, false, false},
      {Japan, german, false, false},
      // Japan is at peace with the USSR, but on the other side.
      {Japan, sovietAndSea, false, true},
      {Germany, sovietAndSea, false, true},
      {UnitedKingdom, sovietAndSea, false, false},
      {UnitedKingdom, seaOnly, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(country(c.country)->Name() + " over " + std::to_string(c.hexes.size()));
    const THexList hexes(c.hexes);
    const TSubCountry& sub = *country(c.country)->AsSubCountry();
    EXPECT_EQ(sub.EnemyControlledHexes(hexes), c.enemy);
    EXPECT_EQ(sub.OtherSideControlled(hexes), c.otherSide);
  }
}

TEST_F(CountryWarTest, OwnForcePoolNeedsUnitsStillInTheGame) {
  TSubCountry& spain = *country(Spain)->AsSubCountry();
  EXPECT_FALSE(spain.HasOwnForcePool());
  TLandUnit* unit = Infantry(Spain);
  EXPECT_TRUE(spain.HasOwnForcePool());
  unit->BeenRemoved = true;
  EXPECT_FALSE(spain.HasOwnForcePool());
  unit->BeenRemoved = false;
  minor(Spain)->CompletelyConquered = true;
  EXPECT_FALSE(spain.HasOwnForcePool());
}

TEST_F(CountryWarTest, TroopCommitmentsCountedTwiceAreCountedOnce) {
  // Two Italian units in German hexes commit Italy in Germany.
  for (TSmallPoint hex : {kLand, kOtherLand}) Place(*Infantry(Italy), hex);
  TMinorCountry& italy = *minor(Italy);
  TMinorCountry& germany = *minor(Germany);
  italy.SetCommitmentTotal(Germany, 7);
  germany.RedoFTC(false);
  const std::uint8_t once = italy.GetCommitmentTotal(Germany);
  germany.RedoFTC(false);
  EXPECT_EQ(italy.GetCommitmentTotal(Germany), once);
  EXPECT_LT(once, 7);
}

TEST_F(CountryWarTest, PeaceFreesTheHexesAndSendsTheTroopsAway) {
  // Poland's two hexes, held by Germany; the Commonwealth controls Poland.
  TMinorCountry& poland = *minor(Poland);
  poland.SetControllingMajorPower(major(MC::mcCommonwealth));
  for (TSmallPoint hex : {kLand, kOtherLand}) session().map->SetHexCountryID(hex.x, hex.y, Poland);
  War(MC::mcGermany, MC::mcCommonwealth);
  major(MC::mcGermany)->SetRelations(Poland, TRelations::crWar);
  TLandUnit* german = Infantry(Germany);
  TLandUnit* pole = Infantry(Poland);
  Place(*german, kLand);
  Place(*pole, kOtherLand);
  // The peace then waits for the relocation of its units, which nobody
  // here ends; the deciders of the moment are kept for its end.
  session().Game()->SetLocalMajorPower(major(MC::mcGermany));
  session().Game()->PriorToRelocateMP = nullptr;
  ExpectWaitForRelocation([&] { poland.Peace(); });
  EXPECT_EQ(session().Game()->PriorToRelocateMP, major(MC::mcGermany));
  for (TSmallPoint hex : {kLand, kOtherLand}) {
    EXPECT_EQ(session().map->GetHexControl(hex.x, hex.y), nullptr);
  }
  EXPECT_TRUE(stacks().RelocateStack.UnitInStack(german));
  EXPECT_TRUE(stacks().RelocateStack.UnitInStack(pole));
  EXPECT_EQ(major(MC::mcGermany)->GetRelations(Poland), TRelations::crNeutral);
}

// Rumania, aligned with Germany, makes peace while the USSR and Germany are
// at peace: its own hex and an Axis-held hex of Bessarabia are freed; in
// Bessarabia the other side's units stay.
TEST_F(CountryWarTest, PeaceLeavesTheOtherSideInBessarabiaAndRebasesItsShipsElsewhere) {
  auto* rumania = AddCountry<TMinorCountry>("Rumania");
  auto* bessarabia = AddCountry<TGovernedArea>("Bessarabia", country(USSR));
  session().setup.legalCountries.set();
  rumania->SetControllingMajorPower(major(MC::mcGermany));
  major(MC::mcGermany)->SetRelations(rumania->ID, TRelations::crAligned);
  major(MC::mcCommonwealth)->SetRelations(rumania->ID, TRelations::crWar);
  TMap& map = *session().map;
  map.SetHexCountryID(kLand.x, kLand.y, rumania->ID);
  map.SetHexControlID(kLand.x, kLand.y, rumania->ID);
  map.SetHexCountryID(kOtherLand.x, kOtherLand.y, bessarabia->ID);
  // kOtherLand stays held by Germany.
  TLandUnit* first = Infantry(Germany);
  TLandUnit* second = Infantry(rumania->ID);
  TNavalUnit* british = Ship(TUnitType::utCruiser, UnitedKingdom);
  TLandUnit* soviet = Infantry(USSR);
  TLandUnit* german = Infantry(Germany);
  for (TUnit* u : std::initializer_list<TUnit*>{first, second, british}) Place(*u, kLand);
  for (TUnit* u : std::initializer_list<TUnit*>{soviet, german}) Place(*u, kOtherLand);

  ExpectWaitForRelocation([&] { minor(rumania->ID)->Peace(); });
  EXPECT_EQ(map.GetHexControl(kLand.x, kLand.y), nullptr);
  EXPECT_EQ(map.GetHexControl(kOtherLand.x, kOtherLand.y), nullptr);
  // Row by row, each hex's units from the last: the Rumanian before the German.
  const TUnitStack& relocate = stacks().RelocateStack;
  ASSERT_EQ(relocate.Count(), 3);
  EXPECT_EQ(relocate.GetItem(0), second);
  EXPECT_EQ(relocate.GetItem(1), first);
  EXPECT_EQ(relocate.GetItem(2), german);
  ASSERT_EQ(stacks().RebaseStack.Count(), 1);
  EXPECT_EQ(stacks().RebaseStack.GetItem(0), british);
  EXPECT_FALSE(relocate.UnitInStack(soviet));
  EXPECT_EQ(major(MC::mcGermany)->GetRelations(rumania->ID), TRelations::crNeutral);
  EXPECT_EQ(major(MC::mcCommonwealth)->GetRelations(rumania->ID), TRelations::crNeutral);
}

}  // namespace
}  // namespace veltrana::testing
