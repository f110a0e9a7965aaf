// The countries' side of their units: the unit country sets, the troop
// commitments, the count of units at home after a change of hands, the units
// of a sub-country that becomes a country, and what a changed relation
// empties. The world map is a small table here.

#include <functional>
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "../units/unit_fixture.h"
#include "countries/country_map_seam.h"
#include "countries/major_country.h"
#include "game/state_digest.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"

namespace veltrana {
namespace {

using testing::UnitTest;
using namespace testing::fixture;
using MC = TMajorCountries;

// A land unit that counts one towards a minor country's unit counts.
class TCountedUnit : public TLandUnit {
 public:
  TCountedUnit(TCountryID Country, TUnitType Type)
      : TLandUnit("Counted", false, Country, Type, 1939) {}
  std::uint8_t MinorCountryUnitCount() const override { return 1; }
};

// The map as a table of hexes and their home countries; it notes what the
// rules asked it to do.
class FakeMap : public TCountryMapSeam {
 public:
  std::map<std::uint32_t, TGovernedArea*> homes;
  std::vector<std::string> calls;

  TGovernedArea* GetHexHomeCountry(TSmallPoint Hex) const override {
    const auto it = homes.find(Hex.Packed());
    return it == homes.end() ? nullptr : it->second;
  }
  void ChangeDisplayedCountry(TGovernedArea& Area) override {
    calls.push_back("display " + Area.Name());
  }
  void ChangeParentHexes(TGovernedArea& Area, TGovernedArea* NewParent) override {
    calls.push_back("hexes " + Area.Name() + " to " + (NewParent ? NewParent->Name() : "none"));
  }
  void AddAllForeignTroops() override { calls.push_back("count troops"); }
};

class CountryUnitsTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    countries().MapSeam = &map;
  }
  void TearDown() override { countries().MapSeam = nullptr; }

  TUnit* UnitOnMap(TCountryID country, TSmallPoint hex, TUnitType type = TUnitType::utInfantry) {
    TUnit* unit = new TCountedUnit(country, type);
    unit->MoveIntoPool(TUnitPlacement::upOnMap, TTurn::tJanFeb);
    unit->SetColumn(static_cast<std::uint16_t>(hex.x));
    unit->SetRow(static_cast<std::uint16_t>(hex.y));
    return unit;
  }

  FakeMap map;
};

TEST_F(CountryUnitsTest, UnitCountrySetHoldsTheCountriesWithUnits) {
  EXPECT_TRUE(countries().AllCountries.UnitCountrySet().none());
  UnitOnMap(Germany, {10, 10});
  UnitOnMap(SpanishNationalists, {11, 10});
  UnitOnMap(Austria, {12, 10});
  TCountrySet expected;
  expected.set(Germany).set(SpanishNationalists);
  // Austria is German from 1939 on, whatever units it holds.
  EXPECT_EQ(countries().AllCountries.UnitCountrySet(), expected);
  UseScenario(TScenarioType::scGlobalWar);
  session().setup.currentScenario.StartYear = 1938;
  expected.set(Austria);
  EXPECT_EQ(countries().AllCountries.UnitCountrySet(), expected);
}

TEST_F(CountryUnitsTest, ACompletelyConqueredCountryWithATerritorialIsLeftOut) {
  minor(Poland)->CompletelyConquered = true;
  minor(Spain)->CompletelyConquered = true;
  UnitOnMap(Poland, {1, 1}, TUnitType::utTerritorial);
  UnitOnMap(Spain, {2, 1}, TUnitType::utInfantry);
  TCountrySet all;
  all.set(Poland).set(Spain);
  EXPECT_EQ(countries().AllCountries.CompletelyConqueredCountrySet(), all);
  TCountrySet noTerritorials;
  noTerritorials.set(Spain);
  EXPECT_EQ(countries().AllCountries.CompletelyConqueredCountryNoTerritorialsSet(), noTerritorials);
}

TEST_F(CountryUnitsTest, RedoAllFTCEmptiesEveryTableBeforeTheMapCountsAgain) {
  minor(Poland)->SetCommitmentTotal(Germany, 2);
  major(MC::mcItaly)->SetCommitmentMax(Spain, 3);
  countries().AllCountries.RedoAllFTC();
  EXPECT_TRUE(minor(Poland)->CommitmentTable().Empty());
  EXPECT_TRUE(major(MC::mcItaly)->CommitmentTable().Empty());
  EXPECT_EQ(map.calls, std::vector<std::string>{"count troops"});
}

TEST_F(CountryUnitsTest, AChangeOfHandsCountsTheUnitsInTheirOwnHexesAgain) {
  const TSmallPoint warsaw{20, 30}, lwow{22, 32}, berlin{15, 28};
  map.homes[warsaw.Packed()] = country(Poland);
  map.homes[lwow.Packed()] = country(Poland);
  map.homes[berlin.Packed()] = major(MC::mcGermany);
  UnitOnMap(Poland, warsaw);
  UnitOnMap(Poland, lwow);
  UnitOnMap(Poland, berlin);                        // abroad
  UnitOnMap(Germany, warsaw);                       // not Polish
  new TCountedUnit(Poland, TUnitType::utInfantry);  // in the pool
  minor(Poland)->UnitsInCountry = 99;

  TGovernedArea* eastPoland = country(EasternPoland);
  eastPoland->SetParent(major(MC::mcUSSR));
  EXPECT_EQ(minor(Poland)->UnitsInCountry, 2);
  EXPECT_EQ(map.calls,
            (std::vector<std::string>{"display Eastern Poland", "hexes Eastern Poland to USSR"}));

  // Between major powers nothing is counted and no hex changes.
  map.calls.clear();
  eastPoland->SetParent(major(MC::mcGermany));
  EXPECT_EQ(map.calls, std::vector<std::string>{"display Eastern Poland"});

  // A restore only stores the parent.
  map.calls.clear();
  session().control.RestoringGame = true;
  minor(Poland)->UnitsInCountry = 99;
  eastPoland->SetParent(country(Poland));
  EXPECT_EQ(eastPoland->Parent(), country(Poland));
  EXPECT_EQ(minor(Poland)->UnitsInCountry, 99);
  EXPECT_TRUE(map.calls.empty());
}

TEST_F(CountryUnitsTest, ASubCountryMadeACountrySendsItsUnitsToTheForcePool) {
  TUnit* onMap = UnitOnMap(SpanishNationalists, {5, 5});
  TUnit* pooled = new TCountedUnit(SpanishNationalists, TUnitType::utMilitia);
  pooled->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  pooled->ProductionTurn = TTurn::tMarApr;

  TGovernedArea* old = country(SpanishNationalists);
  TMinorCountry* made = old->ConvertToMinorCountry();
  EXPECT_EQ(country(SpanishNationalists), made);
  EXPECT_TRUE(made->WasTerritory());
  EXPECT_TRUE(onMap->InForcePool);
  EXPECT_EQ(onMap->UnitPlace(), TUnitPlacement::upForcePool);
  EXPECT_EQ(pooled->ProductionTurn, TTurn::tMarApr);
  // The units name the country by id: the new object lists them.
  EXPECT_EQ(made->CUnits().Count(), 2);
  EXPECT_EQ(old->AsSubCountry()->CUnits().Count(), 0);
  EXPECT_TRUE(countries().AllCountries.UnitCountrySet().test(SpanishNationalists));
  // A unit leaving the country leaves the list of the object at its id.
  onMap->SetCountry(Spain);
  EXPECT_EQ(made->CUnits().Count(), 1);
}

// Which ground is neutral for a power's planes can hang on the relations of
// other powers too, so any relation change empties every power's cache.
TEST_F(CountryUnitsTest, AChangedRelationEmptiesTheAirDistancesOfEveryPower) {
  TMajorCountry* germany = major(MC::mcGermany);
  TMajorCountry* ussr = major(MC::mcUSSR);
  TUnitLocationFull a, b;
  a.Column = 1;
  b.Column = 3;
  a.OnMap = b.OnMap = a.OnLand = b.OnLand = true;
  struct Case {
    TMajorCountry* changing;
    TRelations from, to;
  };
  const Case cases[] = {
      {germany, TRelations::crNeutral, TRelations::crWar},
      {germany, TRelations::crWar, TRelations::crAligned},
      {ussr, TRelations::crNeutral, TRelations::crWar},
  };
  for (const Case& c : cases) {
    c.changing->SetRelations(Spain, c.from);
    germany->AirDistances.Add(a, b, 7, true, false);
    ussr->AirDistances.Add(a, b, 7, true, false);
    c.changing->SetRelations(Spain, c.to);
    EXPECT_TRUE(germany->AirDistances.Empty()) << static_cast<int>(c.to);
    EXPECT_TRUE(ussr->AirDistances.Empty()) << static_cast<int>(c.to);
    EXPECT_EQ(c.changing->StoredRelation(Spain), c.to);
  }
  // A restore stores the relation and nothing more.
  germany->AirDistances.Add(a, b, 7, true, false);
  session().control.RestoringGame = true;
  germany->SetRelations(Spain, TRelations::crWar);
  EXPECT_FALSE(germany->AirDistances.Empty());
}

TEST_F(CountryUnitsTest, ARelationToAMajorPowerForgetsWhoCommandsRedPartisans) {
  TMajorCountry* germany = major(MC::mcGermany);
  TMajorCountry* ussr = major(MC::mcUSSR);
  TSubCountry* red = minor(Poland);
  red->PartisanActive = true;
  TSubCountry* quiet = minor(Spain);
  TSubCountry* selfCommanded = ussr;
  ussr->PartisanActive = true;
  red->SetControllingPartisanCountry(germany);
  quiet->SetControllingPartisanCountry(germany);
  selfCommanded->SetControllingPartisanCountry(ussr);

  germany->SetRelations(Spain, TRelations::crWar);  // not a major power
  EXPECT_EQ(red->CachedPartisanCountry(), germany);

  germany->SetRelations(USSR, TRelations::crWar);
  EXPECT_EQ(red->CachedPartisanCountry(), nullptr);
  EXPECT_EQ(quiet->CachedPartisanCountry(), germany);  // no red partisans
  EXPECT_EQ(selfCommanded->CachedPartisanCountry(), nullptr);
}

TEST_F(CountryUnitsTest, CombatAirPatrolPhases) {
  TMajorCountry* japan = major(MC::mcJapan);
  EXPECT_TRUE(japan->CAP.none());  // a new game flies every patrol
  japan->CAPSkipAll();
  EXPECT_EQ(japan->CAP.count(), 8u);
  EXPECT_TRUE(japan->CAP.test(static_cast<std::size_t>(TPhase::pPortAttack)));
  EXPECT_TRUE(japan->CAP.test(static_cast<std::size_t>(TPhase::pAirReorganization)));
  EXPECT_FALSE(japan->CAP.test(static_cast<std::size_t>(TPhase::pLandMovement)));
  japan->CAPFlyAll();
  EXPECT_TRUE(japan->CAP.none());
}

}  // namespace
}  // namespace veltrana

namespace veltrana {
namespace {

TEST_F(CountryUnitsTest, TheDigestCoversWhatASavedGameHoldsOfTheCountries) {
  std::vector<std::function<void()>> changes = {
      [&] { countries().EasternPolandTaken = true; },
      [&] { major(MC::mcGermany)->SetRelations(Spain, TRelations::crWar); },
      [&] { minor(Poland)->SetCommitmentTotal(Germany, 1); },
      [&] { country(Corsica)->LinkParent(country(Italy)); },
      [&] { minor(Spain)->SurprisedBy.set(Germany); },
      [&] { major(MC::mcJapan)->CAPSkipAll(); },
      [&] { country(Corsica)->ConvertToMinorCountry(); },
  };
  session().setup.legalMajorCountries = kAllMajorCountries;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const std::uint64_t before = StateDigest(session());
    changes[i]();
    EXPECT_NE(StateDigest(session()), before) << "change " << i;
  }
}

}  // namespace
}  // namespace veltrana
