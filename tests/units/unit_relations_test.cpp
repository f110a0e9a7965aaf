// The relations of units: cooperation, enemies and friends, zones of
// control, neutral ground, the United States' naval rules and the places
// whose entry forces a United States entry option. Two land hexes of
// Germany side by side, a sea area below.

#include <gtest/gtest.h>

#include <memory>

#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/trade_agreement.h"
#include "relations_fixture.h"
#include "support/chosen_us_entry_options.h"
#include "tables/undo_data.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "world/map.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;
using MC = TMajorCountries;
using namespace fixture;

using UnitRelationsTest = RelationsWorldTest;

TEST_F(UnitRelationsTest, WhoStacksAndActsWithWhom) {
  TLandUnit* german = Land(Germany);
  TLandUnit* italian = Land(Italy);
  TLandUnit* japanese = Land(Japan);
  TLandUnit* british = Land(UnitedKingdom);
  TLandUnit* australian = Land(Australia);
  TLandUnit* pole1 = Land(Poland, utPartisan);
  TLandUnit* pole2 = Land(Poland, utPartisan);
  TLandUnit* aoiTerritorial = Land(AOI, utTerritorial);
  struct Case {
    const char* what;
    TUnit* unit;
    TUnit* other;
    bool cooperates;
  };
  const Case cases[] = {
      {"a unit with itself", german, german, true},
      {"Germany with Italy at war", german, italian, true},
      {"Italy with Germany", italian, german, true},
      {"Germany with Japan", german, japanese, false},
      {"a Commonwealth member with the United Kingdom", australian, british, true},
      {"two partisans of one home country", pole1, pole2, true},
      {"a partisan with a unit of another country", pole1, german, false},
      {"an Italian East African territorial with an Italian unit", aoiTerritorial, italian, true},
      {"an Italian unit with an Italian East African territorial", italian, aoiTerritorial, true},
      {"an Italian East African territorial with a German unit", aoiTerritorial, german, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.unit->Cooperates(*c.other), c.cooperates);
  }
}

TEST_F(UnitRelationsTest, TheTwoChinasNeverCooperate) {
  TLandUnit* communist = Land(CommunistChina);
  TLandUnit* nationalist = Land(NationalistChina);
  TLandUnit* chinese = Land(China);
  EXPECT_FALSE(communist->CooperatesWithCountry(NationalistChina));
  EXPECT_FALSE(communist->CooperatesWithCountry(China));
  EXPECT_FALSE(nationalist->CooperatesWithCountry(CommunistChina));
  EXPECT_FALSE(chinese->CooperatesWithCountry(CommunistChina));
  // A partisan answers for its own country only.
  TLandUnit* partisan = Land(CommunistChina, utPartisan);
  EXPECT_TRUE(partisan->CooperatesWithCountry(CommunistChina));
  EXPECT_FALSE(partisan->CooperatesWithCountry(China));
}

TEST_F(UnitRelationsTest, EnemiesFriendsAndEnemyHexes) {
  TLandUnit* german = Land(Germany);
  TLandUnit* italian = Land(Italy);
  TLandUnit* british = Land(UnitedKingdom);
  TLandUnit* american = Land(UnitedStates);
  TNavalUnit* germanShip = Ship(utCruiser);
  EXPECT_TRUE(british->EnemyUnit(*german));
  EXPECT_TRUE(german->EnemyUnit(*british));
  EXPECT_FALSE(german->EnemyUnit(*italian));
  // The United States is at war with nobody.
  EXPECT_FALSE(american->EnemyUnit(*german));
  EXPECT_TRUE(british->EnemyLandUnit(*german));
  EXPECT_FALSE(british->EnemyLandUnit(*germanShip));
  EXPECT_TRUE(german->FriendlyUnit(*italian));
  EXPECT_TRUE(german->FriendlyLandUnit(*italian));
  EXPECT_FALSE(german->FriendlyLandUnit(*germanShip));
  EXPECT_FALSE(german->FriendlyUnit(*british));

  EXPECT_TRUE(british->EnemyHex(kLand.x, kLand.y));
  EXPECT_FALSE(american->EnemyHex(kLand.x, kLand.y));
  EXPECT_FALSE(german->EnemyHex(kLand.x, kLand.y));
  EXPECT_TRUE(german->FriendlyHex(kLand.x, kLand.y));
  EXPECT_TRUE(italian->FriendlyHex(kLand.x, kLand.y));
  EXPECT_FALSE(british->FriendlyHex(kLand.x, kLand.y));
  // A sea hex is never enemy territory, whatever its control byte says.
  session().map->SetHexControlID(kSea.x, kSea.y, Germany);
  EXPECT_FALSE(british->EnemyHex(kSea.x, kSea.y));
}

TEST_F(UnitRelationsTest, AZoneOfControlStopsAtStraitsAndReachesNoFurther) {
  TLandUnit* german = Land(Germany);
  Place(*german, kLand);
  TLandUnit* british = Land(UnitedKingdom);
  // The hex itself, and the hex beside the German corps.
  EXPECT_TRUE(british->Enemy_ZOC(kLand, false));
  EXPECT_FALSE(british->Enemy_ZOC(kOtherLand, false));
  EXPECT_TRUE(british->Enemy_ZOC(kOtherLand, true));
  // No zone of control for the German's friends.
  EXPECT_FALSE(Land(Italy)->Enemy_ZOC(kOtherLand, true));
  // A division exerts none into the hexes around it.
  german->SetSmall(true);
  EXPECT_FALSE(british->Enemy_ZOC(kOtherLand, true));
  german->SetSmall(false);
  // Across straits, alpine and lake hexsides none reaches; a river does
  // not stop it.
  using enum THexsideTerrainTypes;
  const struct {
    const char* hexside;
    THexsideTerrainSet set;
    bool zoc;
  } hexsides[] = {
      {"straits", static_cast<THexsideTerrainSet>(HexsideBit(hsCoast) | HexsideBit(hsStraits)),
       false},
      {"alpine", HexsideBit(hsAlpine), false},
      {"lake", HexsideBit(hsLake), false},
      {"river", HexsideBit(hsRiver), true},
  };
  for (const auto& h : hexsides) {
    SCOPED_TRACE(h.hexside);
    session().map->SetHexsideTerrainSet(kLand.x, kLand.y, TowardsOtherLand(), h.set);
    EXPECT_EQ(british->Enemy_ZOC(kOtherLand, true), h.zoc);
    EXPECT_TRUE(british->Enemy_ZOC(kLand, true));
  }
  // InEnemyZOC asks where the unit stands, and only on the map.
  EXPECT_FALSE(british->InEnemyZOC());
  Place(*british, kLand);
  EXPECT_TRUE(british->InEnemyZOC());
}

TEST_F(UnitRelationsTest, TheUnitedStatesFightsAtSeaByItsOwnRules) {
  ChosenUSEntryOptions& options = UseChosenUSEntryOptions(session());
  TNavalUnit* convoy = Ship(utConvoy, UnitedStates);
  convoy->SetConvoy(1);
  TNavalUnit* raider = Ship(utSubmarine, Germany);
  TNavalUnit* japanese = Ship(utCruiser, Japan);
  TNavalUnit* british = Ship(utCruiser, UnitedKingdom);
  Place(*convoy, kSea);
  Place(*raider, kSea);
  session().tradeAgreements->Add(minor(UnitedStates), major(MC::mcCommonwealth), 2, 0, 0,
                                 TTradeLength::tlPermanent);
  // Not at war with the United States: no enemy yet.
  EXPECT_FALSE(raider->EnemyNavalCombatUnit(*convoy));
  EXPECT_TRUE(raider->EnemyNavalCombatUnit(*british));
  options.chosen.set(static_cast<std::size_t>(TUSEntryOption::useRefute));
  // Germany is at war with the Commonwealth, which trades with the United
  // States: the rule works both ways.
  EXPECT_TRUE(raider->EnemyNavalCombatUnit(*convoy));
  EXPECT_TRUE(convoy->EnemyNavalCombatUnit(*raider));
  // Japan is at war with no trading partner of the United States.
  EXPECT_FALSE(japanese->EnemyNavalCombatUnit(*convoy));
  // Without the agreement the refutation gives no enemy.
  session().tradeAgreements->Delete(minor(UnitedStates), major(MC::mcCommonwealth));
  EXPECT_FALSE(raider->EnemyNavalCombatUnit(*convoy));
  // A United States ship marked for naval combat fights any Axis ship.
  TNavalUnit* cruiser = Ship(utCruiser, UnitedStates);
  Place(*cruiser, kSea);
  EXPECT_FALSE(cruiser->EnemyNavalCombatUnit(*japanese));
  cruiser->SetUSNavalCombat(true);
  EXPECT_TRUE(cruiser->EnemyNavalCombatUnit(*japanese));
}

TEST_F(UnitRelationsTest, SovietUnitsEnterEasternPolandFreelyUntilItIsTaken) {
  TLandUnit* soviet = Land(USSR);
  const TSmallPoint east{60, 30};
  session().map->SetTerrain(east.x, east.y, TTerrainTypes::teClear);
  session().map->SetHexCountryID(east.x, east.y, EasternPoland);
  session().map->SetHexControlID(east.x, east.y, Poland);
  EXPECT_FALSE(soviet->NeutralProhibitedHex(east.x, east.y));
  // Once the USSR has taken it, neutrality reads as for any other hex: a
  // neutral USSR may not enter a hex of a country it is neutral with.
  countries().EasternPolandTaken = true;
  EXPECT_TRUE(soviet->NeutralProhibitedHex(east.x, east.y));
  // A power at war goes where it likes.
  War(MC::mcUSSR, MC::mcGermany);
  EXPECT_FALSE(soviet->NeutralProhibitedHex(east.x, east.y));
}

TEST_F(UnitRelationsTest, ACountrysNeutralAndEnemyHexes) {
  TMinorCountry* panama = AddCountry<TMinorCountry>("Panama");
  const TSmallPoint canal{70, 40};
  session().map->SetTerrain(canal.x, canal.y, TTerrainTypes::teClear);
  session().map->SetHexCountryID(canal.x, canal.y, panama->ID);
  // An uncontrolled Panama hex is held against the Axis only.
  EXPECT_TRUE(major(MC::mcGermany)->EnemyControlledHex(canal));
  EXPECT_FALSE(major(MC::mcUnitedStates)->EnemyControlledHex(canal));
  // A German hex is enemy-held for the Commonwealth and its members.
  EXPECT_TRUE(major(MC::mcCommonwealth)->EnemyControlledHex(kLand));
  EXPECT_TRUE(country(Australia)->AsSubCountry()->EnemyControlledHex(kLand));
  EXPECT_FALSE(major(MC::mcUnitedStates)->EnemyControlledHex(kLand));
  EXPECT_FALSE(major(MC::mcCommonwealth)->EnemyControlledHex(kSea));

  // Neutral ground: a hex without controller; a German hex for the
  // neutral United States, but not for a power at war with Germany; never
  // the sea.
  EXPECT_TRUE(major(MC::mcUnitedStates)->Country_Neutral_Hex(canal));
  EXPECT_TRUE(major(MC::mcUnitedStates)->Country_Neutral_Hex(kLand));
  EXPECT_FALSE(major(MC::mcCommonwealth)->Country_Neutral_Hex(kLand));
  EXPECT_FALSE(major(MC::mcGermany)->Country_Neutral_Hex(kLand));
  EXPECT_FALSE(major(MC::mcUnitedStates)->Country_Neutral_Hex(kSea));

  // Spain is neutral for Germany until aligned with it.
  EXPECT_TRUE(major(MC::mcGermany)->NeutralCountry(Spain));
  major(MC::mcGermany)->SetRelations(Spain, TRelations::crAligned);
  EXPECT_FALSE(major(MC::mcGermany)->NeutralCountry(Spain));
  // A power at war with the other's controller: no neutral ground.
  EXPECT_FALSE(major(MC::mcCommonwealth)->NeutralCountry(Italy));
  // The units read it through the country that takes hexes for them.
  TLandUnit* american = Land(UnitedStates);
  TLandUnit* german = Land(Germany);
  TLandUnit* british = Land(UnitedKingdom);
  EXPECT_TRUE(american->Unit_Neutral_Country(Germany));
  EXPECT_TRUE(american->NeutralHex(kLand));
  EXPECT_TRUE(american->NeutralUnit(*german));
  EXPECT_FALSE(british->NeutralUnit(*german));
  EXPECT_FALSE(british->NeutralHex(kLand));
}

TEST_F(UnitRelationsTest, AnAxisLandUnitEnteringTheIndiesForcesTheOptionOnce) {
  ChosenUSEntryOptions& options = UseChosenUSEntryOptions(session());
  TMinorCountry* indies = AddCountry<TMinorCountry>("Netherlands East Indies");
  TMinorCountry* philippines = AddCountry<TMinorCountry>("Philippines");
  const TSmallPoint java{300, 120};
  const TSmallPoint luzon{290, 100};
  for (const auto& [hex, country] : {std::pair{java, indies}, std::pair{luzon, philippines}}) {
    session().map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    session().map->SetHexCountryID(hex.x, hex.y, country->ID);
  }
  TLandUnit* japanese = Land(Japan);
  japanese->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(japanese->ID));
  // Allied units and Axis ships take nothing.
  Land(UnitedKingdom)->CheckAxisReinforcing(java);
  Ship(utCruiser, Japan)->CheckAxisReinforcing(java);
  EXPECT_TRUE(options.takenInOrder.empty());

  japanese->CheckAxisReinforcing(java);
  japanese->CheckAxisReinforcing(java);
  japanese->CheckAxisReinforcing(luzon);
  const std::vector<TUSEntryOption> taken{TUSEntryOption::useReinforceNEI,
                                          TUSEntryOption::useReinforcePhilippines};
  EXPECT_EQ(options.takenInOrder, taken);
  EXPECT_TRUE(japanese->UndoData->UAxisEnteredNEI);
}

TEST_F(UnitRelationsTest, AnAxisLandingInThePhilippinesTakesTheUSReinforcementOption) {
  TMinorCountry* philippines = AddCountry<TMinorCountry>("Philippines");
  const TSmallPoint luzon{290, 100};
  session().map->SetTerrain(luzon.x, luzon.y, TTerrainTypes::teClear);
  session().map->SetHexCountryID(luzon.x, luzon.y, philippines->ID);
  ASSERT_FALSE(USEntryOptions(session()).OptionTaken(TUSEntryOption::useReinforcePhilippines));
  Land(Japan)->CheckAxisReinforcing(luzon);
  EXPECT_TRUE(USEntryOptions(session()).OptionTaken(TUSEntryOption::useReinforcePhilippines));
}

TEST_F(UnitRelationsTest, CooperatingWithAHexAsksItsUnitsOfTheSameSideOrItsController) {
  TLandUnit* german = Land(Germany);
  TLandUnit* british = Land(UnitedKingdom);
  // No units: the controller answers.
  EXPECT_TRUE(german->CooperatesWithLocation(kLand));
  EXPECT_FALSE(Land(Japan)->CooperatesWithLocation(kLand));
  Place(*british, kLand);
  // A unit of the other side does not matter.
  EXPECT_TRUE(german->CooperatesWithLocation(kLand));
  Place(*Land(Italy), kLand);
  EXPECT_TRUE(german->CooperatesWithLocation(kLand));
  EXPECT_FALSE(Land(Japan)->CooperatesWithLocation(kLand));
}

TEST_F(UnitRelationsTest, ATransportSuppliesACooperatingUnitDisruptedSinceTheReorganisation) {
  TSeaArea& sea = *session().seaAreas->GetItem(kSeaArea);
  sea.AdjacentHexes().AddHex(kLand);
  TNavalUnit* transport = Ship(utNavalTransport, Germany);
  Place(*transport, kSea);
  TLandUnit* italian = Land(Italy);
  Place(*italian, kLand);
  italian->SetDisrupted(true);
  italian->SetDisruptedAtReorgStart(true);
  SetPhase(TPhase::pTRSSupply);
  EXPECT_TRUE(transport->CanTRSSupply());
  TNavalUnit* japanese = Ship(utNavalTransport, Japan);
  Place(*japanese, kSea);
  EXPECT_FALSE(japanese->CanTRSSupply());
}

}  // namespace
}  // namespace veltrana::testing
