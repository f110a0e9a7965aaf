// The world map answering the country rules: an area changing hands gives its
// hexes to the new parent's controller and has them redrawn, the global map
// hears of it, and the Burma Road and coasts tell the views what to redraw.

#include <gtest/gtest.h>

#include <vector>

#include "countries/country_fixture.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "units/air_unit.h"
#include "units/change_control_table.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;
using ViewHex = testing::ScriptedViews::Hex;

// Joins a real TMap to the fixture's countries from both sides: Bind gives the map the countries,
// and MapSeam lets a SetParent call reach the map. The tests then change a parent and read the
// effect from hex control, from claims or from the scripted views, which record redraws in the
// order they arrive. The base set-up runs first because both steps use countries().
class MapCountrySeamTest : public testing::CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    map.Bind(&countries(), nullptr);
    countries().MapSeam = &map;
  }
  // Makes a hex land of the given country but leaves its control alone, so a test that needs a
  // starting controller calls SetHexControlID itself.
  void Land(std::int32_t column, std::int32_t row, TCountryID id) {
    map.SetTerrain(column, row, TTerrainTypes::teClear);
    map.SetHexCountryID(column, row, id);
  }

  // As a member of the derived fixture it is destroyed before the base part, and its going empties
  // MapSeam, as AGoneMapIsNoLongerAsked shows.
  TMap map;
};

TEST_F(MapCountrySeamTest, AnAreaGivenAwayTakesTheNewControllerAndIsRedrawnRowByRow) {
  Land(175, 37, EasternPoland);
  Land(176, 36, EasternPoland);
  Land(170, 35, Poland);
  map.SetHexControlID(170, 35, Poland);
  // Drops whatever the set-up sent to the views, so the lists below hold the parent change alone.
  views().Clear();

  country(EasternPoland)->SetParent(major(MC::mcUSSR));
  EXPECT_EQ(map.HexControlID(176, 36), USSR);
  EXPECT_EQ(map.HexControlID(175, 37), USSR);
  EXPECT_EQ(map.HexControlID(170, 35), Poland);
  // Row 36 comes before row 37 although 175,37 was made land first: the order follows the map, not
  // the set-up. The Polish hex 170,35 is absent.
  EXPECT_EQ(views().redrawnHexes, (std::vector<ViewHex>{{176, 36}, {175, 37}}));
  EXPECT_EQ(views().displayedCountries, std::vector<int>{EasternPoland});
}

TEST_F(MapCountrySeamTest, APartOfAHomeCountryCountsItsUnitsThroughTheMap) {
  // Poland's own hexes are asked of the real map now.
  Land(170, 35, Poland);
  EXPECT_EQ(map.GetHexHomeCountry(TSmallPoint{170, 35}), country(Poland));
  // Asks again through the interface type that the countries hold, which must give the same answer
  // as the map itself.
  const TCountryMapSeam& seam = map;
  EXPECT_EQ(seam.GetHexHomeCountry(TSmallPoint{170, 35}), country(Poland));
  EXPECT_EQ(seam.GetHexHomeCountry(TSmallPoint{0, 0}), nullptr);  // sea
}

TEST_F(MapCountrySeamTest, LandAndAirUnitsAtHomeCountTowardsTheirMinorCountry) {
  session().gameUnits = std::make_unique<TUnitTable>();
  Land(170, 35, Poland);
  const auto place = [](TUnit* unit) {
    unit->MoveIntoPool(TUnitPlacement::upOnMap, TTurn::tJanFeb);
    unit->SetColumn(170);
    unit->SetRow(35);
  };
  place(new TLandUnit("Warszawa", false, Poland, TUnitType::utInfantry, 1939));
  place(new TAirUnit("PZL", 1939, TUnitType::utFighter, Poland));
  place(new TNavalUnit("Blyskawica", Poland, TUnitType::utCruiser, 1939));
  // Giving Eastern Poland away brings Poland's count up to date. All three units stand on 170,35,
  // but the cruiser is left out, hence 2 and not 3.
  country(EasternPoland)->SetParent(major(MC::mcUSSR));
  EXPECT_EQ(minor(Poland)->UnitsInCountry, 2);
}

TEST_F(MapCountrySeamTest, AParentWithoutAControllerLeavesTheControlButRedraws) {
  Land(175, 37, EasternPoland);
  // Germany is a marker that the first handover overwrites with the USSR. The USSR found at the
  // end therefore shows that the second handover left control as it was.
  map.SetHexControlID(175, 37, Germany);
  // Back from the USSR to neutral Poland, which no major power controls.
  country(EasternPoland)->SetParent(major(MC::mcUSSR));
  views().Clear();
  // Guards the premise: with a controlling major power here, the handover below would take the
  // other path.
  ASSERT_EQ(country(Poland)->ControllingMajorPower(), nullptr);
  country(EasternPoland)->SetParent(country(Poland));
  EXPECT_EQ(map.HexControlID(175, 37), USSR);
  EXPECT_EQ(views().redrawnHexes, (std::vector<ViewHex>{{175, 37}}));
}

TEST_F(MapCountrySeamTest, AGoneMapIsNoLongerAsked) {
  {
    TMap other;
    other.Bind(&countries(), nullptr);
    // Replaces the fixture's map as the seam. When the scope ends, the destructor of the inner map
    // must clear the pointer, or the SetParent below would call into a destroyed object.
    countries().MapSeam = &other;
  }
  EXPECT_EQ(countries().MapSeam, nullptr);
  // The area still changes hands; only the map's part is left out.
  country(EasternPoland)->SetParent(major(MC::mcUSSR));
  EXPECT_EQ(country(EasternPoland)->Parent(), major(MC::mcUSSR));
}

// In land movement Bessarabia and the Finnish Borderlands change hands by
// rewriting the claims on their hexes.
TEST_F(MapCountrySeamTest, InLandMovementTheClaimsOfTwoBorderAreasAreRewritten) {
  TMinorCountry* rumania = AddCountry<TMinorCountry>("Rumania");
  TGovernedArea* bessarabia = AddCountry<TGovernedArea>("Bessarabia", rumania);
  TMinorCountry* finland = AddCountry<TMinorCountry>("Finland");
  TGovernedArea* borderlands = AddCountry<TGovernedArea>("Finnish Borderlands", finland);
  // The phase decides the path: in land movement the handover edits claims, whereas outside it the
  // hexes change controller at once and are redrawn.
  session().CreateGame().BypassPhase(TPhase::pLandMovement);
  Land(100, 50, bessarabia->ID);
  Land(101, 50, bessarabia->ID);
  Land(102, 50, Poland);
  Land(110, 20, borderlands->ID);
  map.SetHexControlID(100, 50, rumania->ID);
  TChangeControlTable& claims = *session().hexControlChanges;
  // Enters one hex's claims in the order given. That order matters, because the checks below
  // compare positions as well as countries.
  const auto record = [&](std::int16_t column, std::int16_t row,
                          std::vector<TChangeControlClaim> list) {
    auto* data = new TChangeControlData(static_cast<std::uint16_t>(column),
                                        static_cast<std::uint16_t>(row), nullptr, 0, false);
    for (const TChangeControlClaim& claim : list)
      data->CCountryData.Add(claim.Country, claim.Factors);
    claims.Add(data);
  };
  // Lists a hex's claimants in stored order. The result of Find is used unchecked, so ask for
  // recorded hexes alone.
  const auto ids = [&](std::int16_t column, std::int16_t row) {
    std::vector<TCountryID> list;
    const TChangeControlCountryTable& data = claims.Find(column, row)->CCountryData;
    for (std::int32_t i = 0; i < data.Count(); ++i) list.push_back(data.GetItem(i).Country);
    return list;
  };
  record(100, 50, {{rumania->ID, 2}, {USSR, 3}});
  record(101, 50, {{USSR, 1}, {rumania->ID, 1}});
  record(102, 50, {{rumania->ID, 2}});
  record(110, 20, {{USSR, 4}, {finland->ID, 1}});
  views().Clear();

  bessarabia->SetParent(major(MC::mcUSSR));
  // Rumania's claim passes to Germany in its own position, first here and second on 101,50, while
  // the USSR's claim stays.
  EXPECT_EQ(ids(100, 50), (std::vector<TCountryID>{Germany, USSR}));
  EXPECT_EQ(ids(101, 50), (std::vector<TCountryID>{USSR, Germany}));
  EXPECT_EQ(ids(102, 50), (std::vector<TCountryID>{rumania->ID}));  // not Bessarabia's
  EXPECT_EQ(map.HexControlID(100, 50), rumania->ID);
  EXPECT_TRUE(views().redrawnHexes.empty());

  bessarabia->SetParent(rumania);
  // On the way back the claim at the head becomes Rumania's, whether it was Germany's (100,50) or
  // the USSR's (101,50). The second claim is untouched.
  EXPECT_EQ(ids(100, 50), (std::vector<TCountryID>{rumania->ID, USSR}));
  EXPECT_EQ(ids(101, 50), (std::vector<TCountryID>{rumania->ID, Germany}));

  borderlands->SetParent(major(MC::mcUSSR));
  EXPECT_EQ(ids(110, 20), (std::vector<TCountryID>{USSR, Germany}));
  // The views are still told of each of the three handovers, in order, though no hex was redrawn
  // for the first.
  EXPECT_EQ(views().displayedCountries,
            (std::vector<int>{bessarabia->ID, bessarabia->ID, borderlands->ID}));
}

// The commitments are counted again from the units standing on land; a
// plane in the air counts nowhere.
TEST_F(MapCountrySeamTest, RedoAllFTCCountsTheUnitsStandingOnLand) {
  UseScenario(TScenarioType::scGlobalWar);
  session().setup.legalMajorCountries = 0x1FF;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    major(static_cast<MC>(mc))->SetAllRelations(TRelations::crNeutral);
  }
  minor(Austria)->SetControllingMajorPower(major(MC::mcGermany));
  minor(Spain)->SetControllingMajorPower(major(MC::mcItaly));
  session().gameUnits = std::make_unique<TUnitTable>();
  session().CreateGame();
  CreateUnitStacks(session());
  // This test uses a map owned by the session, so the seam set in SetUp has to be pointed at it.
  session().map = std::make_unique<TMap>();
  TMap& world = *session().map;
  world.Bind(&countries(), nullptr);
  countries().MapSeam = &world;
  for (std::int16_t column : {150, 151}) {
    world.SetTerrain(column, 40, TTerrainTypes::teClear);
    world.SetHexCountryID(column, 40, Austria);
  }
  const auto place = [](TUnit* unit, std::int32_t column) {
    unit->MoveInto({TUnitPlacement::upOnMap, column, 40, TTurn::tJanFeb}, false);
  };
  place(new TLandUnit("", false, Spain, TUnitType::utInfantry, 1941), 150);
  place(new TLandUnit("", false, Spain, TUnitType::utInfantry, 1941), 151);
  place(new TLandUnit("", false, Spain, TUnitType::utMountain, 1941), 151);
  auto* fighter = new TAirUnit("", 1941, TUnitType::utFighter, Spain);
  place(fighter, 150);
  fighter->SetActiveUnit(true);
  ASSERT_TRUE(fighter->Flying());
  // Stale totals that the recount must discard: 9 must not be added to, and Poland's 4 must fall
  // to 0 as no Spanish unit stands there.
  minor(Spain)->SetCommitmentTotal(Austria, 9);
  minor(Spain)->SetCommitmentTotal(Poland, 4);

  countries().AllCountries.RedoAllFTC();
  // One infantry on 150 plus the infantry and mountain units on 151 make 3; counting the flying
  // fighter would make 4.
  EXPECT_EQ(minor(Spain)->GetCommitmentTotal(Austria), 3);
  EXPECT_EQ(minor(Spain)->GetCommitmentTotal(Poland), 0);
  // Detaches the session's map while it and the countries both still exist.
  countries().MapSeam = nullptr;
}

// The map is left unbound here: the road and coast redraws are checked without any countries.
class MapViewsTest : public testing::SessionTest {
 protected:
  TMap map;
};

TEST_F(MapViewsTest, TheBurmaRoadIsRedrawnOnlyWhenItOpensOrCloses) {
  map.SetBurmaRoadOpen(true);
  // Twenty hexsides with two hexes each. Shared hexes are not merged: 125,88 appears at index 1
  // and again at index 3.
  ASSERT_EQ(views().redrawnHexes.size(), 40u);
  // Each listed hex, then its neighbour across the listed hexside.
  EXPECT_EQ(views().redrawnHexes[0], (ViewHex{124, 89}));
  EXPECT_EQ(views().redrawnHexes[1], (ViewHex{125, 88}));  // north-east of an odd row
  EXPECT_EQ(views().redrawnHexes[2], (ViewHex{126, 88}));
  EXPECT_EQ(views().redrawnHexes[3], (ViewHex{125, 88}));
  // The last pair is 142,85 and its western neighbour, since hexside 0 faces west.
  EXPECT_EQ(views().redrawnHexes[39], (ViewHex{141, 85}));
  // One recompute for the whole change, not one per hex.
  EXPECT_EQ(views().recomputeEnabled, 1);

  views().Clear();
  // Setting the state it already has must send nothing to the views.
  map.SetBurmaRoadOpen(true);
  EXPECT_TRUE(views().redrawnHexes.empty());
  EXPECT_EQ(views().recomputeEnabled, 0);
  map.SetBurmaRoadOpen(false);
  EXPECT_FALSE(map.BurmaRoadOpen());
  EXPECT_EQ(views().redrawnHexes.size(), 40u);
  EXPECT_EQ(views().recomputeEnabled, 1);
}

// Pins both ends and two places between, because a shifted entry would redraw the wrong pair of
// hexes. Hexside 2 is north-east: from even row 88 it keeps the column, from odd row 89 it adds
// one.
TEST_F(MapViewsTest, TheBurmaRoadListRunsFromBurmaIntoChina) {
  const auto& sides = TMap::BurmaRoadHexsides();
  EXPECT_EQ(sides.front().Hex, (TSmallPoint{124, 89}));
  EXPECT_EQ(sides.front().Hexside, 2);
  EXPECT_EQ(sides[9].Hex, (TSmallPoint{133, 88}));
  EXPECT_EQ(sides[9].Hexside, 2);
  EXPECT_EQ(sides[15].Hex, (TSmallPoint{138, 86}));
  EXPECT_EQ(sides[15].Hexside, 2);
  EXPECT_EQ(sides.back().Hex, (TSmallPoint{142, 85}));
  EXPECT_EQ(sides.back().Hexside, 0);
}

TEST_F(MapViewsTest, ANewCoastRedrawsTheNeighboursOnTheMap) {
  TCoastalData data;
  data.AdjacentTotal = 1;
  data.Adjacent[0] = 4;
  map.SetAdjacentSeaAreaData(10, 0, data);
  // Row 0 has no neighbours to the north.
  EXPECT_EQ(views().redrawnHexes, (std::vector<ViewHex>{{9, 0}, {11, 0}, {10, 1}, {9, 1}}));
  views().Clear();
  data.AdjacentTotal = 0;
  map.SetAdjacentSeaAreaData(10, 5, data);  // a removal redraws too
  EXPECT_EQ(views().redrawnHexes.size(), 6u);
  // Storing the altered data for 10,5 must leave the entry of 10,0 as it was.
  EXPECT_EQ(map.AdjacentSeaAreaDataPtr(10, 0)->Adjacent[0], 4);
}

}  // namespace
}  // namespace veltrana
