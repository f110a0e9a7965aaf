// The country tables: rankings of the major powers, the set queries, the
// name-sorted table and lookups by name.

#include "countries/country_table.h"

#include <gtest/gtest.h>

#include "country_fixture.h"
#include "setup/new_game.h"
#include "tables/text_utils.h"

namespace veltrana {
namespace {

using testing::CountryTest;
using namespace testing::fixture;
using MC = TMajorCountries;

// Checks how countries are ranked, grouped into id sets and found by name. The ranking tests set
// the legal major powers, production or side in the session first and then call
// SetRankedCountries, which fills AxisRanked and AlliedRanked from that state; later changes do
// not reach the tables until the next call. The set queries read the countries' classes and flags,
// while the name tests compare the table in id order with its sorted counterpart. The last two
// tests build their own tables without a session.
std::vector<std::string> Names(const TRankedMajorCountryTable& table) {
  std::vector<std::string> names;
  for (int i = 0; i < table.Count(); ++i) names.push_back(table.GetItem(i)->Name());
  return names;
}

TEST_F(CountryTest, EqualProducersRankByTheTieTable) {
  session().setup.legalMajorCountries = kAllMajorCountries;
  countries().SetRankedCountries();
  EXPECT_EQ(Names(countries().AxisRanked),
            (std::vector<std::string>{"Germany", "Japan", "Italy", "Vichy France"}));
  EXPECT_EQ(Names(countries().AlliedRanked),
            (std::vector<std::string>{"United States", "USSR", "Commonwealth", "France", "China"}));
  // The leaders are the first entries of the two rankings just made, so the ranking comes first.
  countries().SetLeaders();
  EXPECT_EQ(countries().AxisLeader, major(MC::mcGermany));
  EXPECT_EQ(countries().AlliedLeader, major(MC::mcUnitedStates));
}

TEST_F(CountryTest, HigherProductionRanksFirst) {
  session().setup.legalMajorCountries = kAllMajorCountries;
  // Italy's 30 puts it on top, while Germany and Japan tie at 20 and fall back on the tie order.
  // China's 5 lifts it from last of the Allies to first.
  major(MC::mcItaly)->LastProduction = 30;
  major(MC::mcJapan)->LastProduction = 20;
  major(MC::mcGermany)->LastProduction = 20;
  major(MC::mcChina)->LastProduction = 5;
  countries().SetRankedCountries();
  EXPECT_EQ(Names(countries().AxisRanked),
            (std::vector<std::string>{"Italy", "Germany", "Japan", "Vichy France"}));
  EXPECT_EQ(countries().AlliedRanked.GetItem(0), major(MC::mcChina));
  // The ranking stays as it was made until it is made again.
  major(MC::mcVichyFrance)->LastProduction = 99;
  // With 99 Vichy France would lead a new ranking, yet it still stands last at index 3.
  EXPECT_EQ(countries().AxisRanked.GetItem(3), major(MC::mcVichyFrance));
}

TEST_F(CountryTest, OnlyMajorPowersInTheGameAreRanked) {
  session().setup.legalMajorCountries = MajorSetOf(MC::mcGermany, MC::mcUSSR);  // Barbarossa
  countries().SetRankedCountries();
  EXPECT_EQ(Names(countries().AxisRanked), (std::vector<std::string>{"Germany"}));
  EXPECT_EQ(Names(countries().AlliedRanked), (std::vector<std::string>{"USSR"}));

  // A conquered power ranks with the side it is on now.
  session().setup.legalMajorCountries = MajorSetOf(MC::mcGermany, MC::mcItaly, MC::mcCommonwealth);
  // The side is read when the ranking is made, so it must change before the call. Italy then
  // precedes the Commonwealth at equal production, so the tie order runs across both sides.
  major(MC::mcItaly)->SetSide(TSides::sdAllied);
  countries().SetRankedCountries();
  EXPECT_EQ(Names(countries().AlliedRanked), (std::vector<std::string>{"Italy", "Commonwealth"}));
}

TEST_F(CountryTest, LeaderInSetFallsBackOnTheLastEntry) {
  session().setup.legalMajorCountries = kAllMajorCountries;
  countries().SetRankedCountries();
  const TRankedMajorCountryTable& axis = countries().AxisRanked;
  EXPECT_EQ(axis.LeaderInSet(MajorSetOf(MC::mcItaly, MC::mcVichyFrance)), major(MC::mcItaly));
  // The USSR is not in the Axis table, so the last entry comes back. A non-null answer therefore
  // does not prove membership in the set; only an empty table gives null.
  EXPECT_EQ(axis.LeaderInSet(MajorSetOf(MC::mcUSSR)), major(MC::mcVichyFrance));
  EXPECT_EQ(TRankedMajorCountryTable().LeaderInSet(kAllMajorCountries), nullptr);
}

TEST_F(CountryTest, SetQueriesGoByClassAndState) {
  const TCountryTable& all = countries().AllCountries;
  TCountrySet minors;
  for (TCountryID id : {Poland, Spain, Austria, Ethiopia}) minors.set(id);
  // The classes nest: a major power also counts as a minor country, and a minor country as a
  // sub-country. A territory such as Corsica is in neither set.
  minors |= countries().MajorPowerIDs;
  EXPECT_EQ(all.MinorCountrySet(), minors);
  TCountrySet subs = minors;
  for (TCountryID id :
       {Australia, CommunistChina, UnitedKingdom, SpanishNationalists, NationalistChina}) {
    subs.set(id);
  }
  EXPECT_EQ(all.SubCountrySet(), subs);

  EXPECT_TRUE(all.CompletelyConqueredCountrySet().none());
  minor(Poland)->CompletelyConquered = true;
  major(MC::mcFrance)->CompletelyConquered = true;
  EXPECT_EQ(all.CompletelyConqueredCountrySet(), TCountrySet().set(Poland).set(France));

  // Id 200 is marked legal but no country in the table has it, so the answer leaves it out.
  session().setup.legalCountries.set(Poland).set(Spain).set(200);
  EXPECT_EQ(all.LegalCountrySet(), TCountrySet().set(Poland).set(Spain));

  // The stale entry shows that the list is replaced, not appended to. Names come in id order:
  // Poland 0, Spain 5, Corsica 16.
  std::vector<std::string> names{"stale"};
  all.SetNameListInclude(names, TCountrySet().set(Spain).set(Poland).set(Corsica));
  EXPECT_EQ(names, (std::vector<std::string>{"Poland", "Spain", "Corsica"}));
  // Every bit is set except those of Italy and AOI, so only these two escape the exclusion.
  all.SetNameListExclude(names, TCountrySet().flip().reset(Italy).reset(AOI));
  EXPECT_EQ(names, (std::vector<std::string>{"AOI", "Italy"}));
}

TEST_F(CountryTest, RedoAllUnitsInCountryClearsTheCounts) {
  minor(Poland)->UnitsInCountry = 3;
  minor(Poland)->UnitsOnMap = 5;
  major(MC::mcUSSR)->UnitsOnMap = 9;
  countries().AllCountries.RedoAllUnitsInCountry();
  EXPECT_EQ(minor(Poland)->UnitsInCountry, 0);
  EXPECT_EQ(minor(Poland)->UnitsOnMap, 0);
  EXPECT_EQ(major(MC::mcUSSR)->UnitsOnMap, 0);
}

TEST_F(CountryTest, NamesAreFoundExactlyAndListedInTheLocalesOrder) {
  const TCountryTable& all = countries().AllCountries;
  // Case and trailing blanks count. A miss gives kNoCountryID from Find and null from FindData.
  EXPECT_EQ(all.Find("Spain"), Spain);
  EXPECT_EQ(all.Find("spain"), kNoCountryID);
  EXPECT_EQ(all.FindData("Spain "), nullptr);

  const TSortedCountryTable& byName = *countries().CountriesByName;
  ASSERT_EQ(byName.Count(), 22);
  EXPECT_EQ(byName.GetItem(0)->Name(), "AOI");
  EXPECT_EQ(byName.GetItem(1)->Name(), "Australia");
  // Letters first, whatever their case: "USSR" after "United States".
  EXPECT_EQ(byName.GetItem(18)->Name(), "United Kingdom");
  EXPECT_EQ(byName.GetItem(19)->Name(), "United States");
  EXPECT_EQ(byName.GetItem(20)->Name(), "USSR");
  EXPECT_EQ(byName.GetItem(21)->Name(), "Vichy France");
  // Strictly below zero, so neighbours that compare equal would fail as well.
  for (int i = 1; i < byName.Count(); ++i) {
    EXPECT_LT(CompareLocaleText(byName.GetItem(i - 1)->Name(), byName.GetItem(i)->Name()), 0);
  }
  // Found by its exact name only.
  EXPECT_EQ(byName.FindData("USSR"), major(MC::mcUSSR));
  EXPECT_EQ(byName.FindData("Ussr"), nullptr);
  EXPECT_EQ(byName.FindData("United kingdom"), nullptr);
  EXPECT_EQ(byName.FindData("United Kingdom"), country(UnitedKingdom));
  // A missing name gives the place it would take.
  EXPECT_EQ(byName.GetItem(byName.Find("Belgium"))->Name(), "China");
  // "usa" sorts before "USSR" because a precedes s, whatever the case; plain byte order would put
  // it after all the capitals.
  EXPECT_EQ(byName.GetItem(byName.Find("usa"))->Name(), "USSR");
  // Past the last name the place equals Count(), which is no valid index for GetItem.
  EXPECT_EQ(byName.Find("Zanzibar"), 22);
}

// Names that differ by case only: the locale's order puts them together,
// capitals first, the same on every computer.
TEST(SortedCountryTable, NamesEqualButForCaseStandTogether) {
  TCountryTable all;
  std::vector<std::unique_ptr<TGovernedArea>> areas;
  for (const char* name : {"bahrain", "Zanzibar", "BAHRAIN", "aden", "Bahrain", "Aden"}) {
    // The vector owns the areas and the table gets bare pointers. These stay good when the vector
    // grows, since only the unique_ptrs move.
    areas.push_back(std::make_unique<TGovernedArea>(name));
    all.Add(areas.back().get());
  }
  const TSortedCountryTable byName(all);
  std::vector<std::string> names;
  for (int i = 0; i < byName.Count(); ++i) names.push_back(byName.GetItem(i)->Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Aden", "aden", "BAHRAIN", "Bahrain", "bahrain",
                                             "Zanzibar"}));
  // The indexes into areas follow the order of adding: "bahrain" came first, "BAHRAIN" third. A
  // spelling that differs from all three only by case finds nothing.
  EXPECT_EQ(byName.FindData("bahrain"), areas[0].get());
  EXPECT_EQ(byName.FindData("BAHRAIN"), areas[2].get());
  EXPECT_EQ(byName.FindData("BAHRAIn"), nullptr);
}

TEST(ConquestPairTable, KeepsThePairsInTheOrderAdded) {
  TMajorCountry germany("Germany");
  TMinorCountry poland("Poland");
  TGovernedArea corsica("Corsica");
  TConquestPairTable pairs;
  pairs.Add(&germany, &poland);
  // Germany appears in both pairs and neither replaces the other; the second member may be a minor
  // country or a plain territory.
  pairs.Add(&germany, &corsica);
  TConquestPair pair;
  // GetItem fills the caller's pair, and index 1 is the second pair added.
  pairs.GetItem(1, pair);
  EXPECT_EQ(pair.PMC, &germany);
  EXPECT_EQ(pair.PC, &corsica);
  EXPECT_EQ(pairs.Count(), 2);
}

}  // namespace
}  // namespace veltrana
