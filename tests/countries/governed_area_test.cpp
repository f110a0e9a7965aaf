// The rules of the root country class on the fixture's countries: sides,
// home countries, the foreign-troop country and the conversions that put a
// new object at an old id.

#include "countries/governed_area.h"

#include <gtest/gtest.h>

#include "country_fixture.h"
#include "game/krov_game.h"

namespace veltrana {
namespace {

using testing::CountryTest;
using namespace testing::fixture;
using MC = TMajorCountries;

TEST_F(CountryTest, AConqueredCountryIsOnTheSideOppositeItsConqueror) {
  // Ethiopia, conquered by Italy, has no controller of its own.
  EXPECT_EQ(country(Ethiopia)->Side(), TSides::sdAllied);
  EXPECT_EQ(country(Ethiopia)->ControllingMajorPower(), major(MC::mcItaly));
  // The USSR is an Allied power, so Poland under it counts as Axis, just as Ethiopia under Axis
  // Italy counts as Allied. Spain, with neither conqueror nor controller, is on no side.
  minor(Poland)->Conqueror = major(MC::mcUSSR);
  EXPECT_EQ(country(Poland)->Side(), TSides::sdAxis);
  EXPECT_EQ(country(Spain)->Side(), TSides::sdNone);
  EXPECT_EQ(country(AOI)->Side(), TSides::sdAxis);
  EXPECT_EQ(country(Australia)->Side(), TSides::sdAllied);
}

TEST_F(CountryTest, AustriaBelongsToGermanyInScenariosFrom1939) {
  // Only the start year changes between the two checks, so the home country is worked out on each
  // call and not stored. 1939 itself already counts as German.
  session().setup.currentScenario.StartYear = 1938;
  EXPECT_EQ(country(Austria)->HomeCountry(), minor(Austria));
  session().setup.currentScenario.StartYear = 1939;
  EXPECT_EQ(country(Austria)->HomeCountry(), major(MC::mcGermany));
}

TEST_F(CountryTest, HomeCountries) {
  struct Case {
    TCountryID id;
    TCountryID home;
  };
  // Objects are compared, so each area must lead to the very object its home ID stands for. Spain
  // and the USSR are their own homes.
  const Case cases[] = {
      {CommunistChina, China},
      {NationalistChina, China},
      {AOI, Italy},
      {Eritrea, Italy},
      {EasternPoland, Poland},
      {Australia, Commonwealth},
      {SpanishNationalists, Spain},
      {Spain, Spain},
      {USSR, USSR},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(country(c.id)->HomeCountry(), country(c.home)) << country(c.id)->Name();
  }
  // Vichy France belongs to France unless it takes part in the game.
  EXPECT_EQ(country(VichyFrance)->HomeCountry(), major(MC::mcFrance));
  // The assignment replaces the whole set of major powers in play. With Vichy France in it, the
  // same object stops answering France and answers itself.
  session().setup.legalMajorCountries = MajorSetOf(MC::mcVichyFrance);
  EXPECT_EQ(country(VichyFrance)->HomeCountry(), major(MC::mcVichyFrance));
}

TEST_F(CountryTest, HomeCountryOrTerritoryKeepsTerritoriesAndSubCountriesWithHexes) {
  TGovernedArea* australia = country(Australia);
  // Australia passes through three states: without hexes it gives the Commonwealth, with hexes it
  // gives itself, and once contested it gives the Commonwealth again, hexes or not.
  EXPECT_EQ(australia->HomeCountryOrTerritory(), major(MC::mcCommonwealth));  // no hexes
  australia->HasHexes = true;
  EXPECT_EQ(australia->HomeCountryOrTerritory(), australia);
  australia->AsSubCountry()->Contested = true;
  EXPECT_EQ(australia->HomeCountryOrTerritory(), major(MC::mcCommonwealth));
  EXPECT_EQ(country(Corsica)->HomeCountryOrTerritory(), country(Corsica));
  EXPECT_EQ(country(Poland)->HomeCountryOrTerritory(), country(Poland));
  EXPECT_EQ(country(Austria)->HomeCountryOrTerritory(), major(MC::mcGermany));  // 1941

  // The Commonwealth variants put the Commonwealth for its members.
  australia->AsSubCountry()->Contested = false;
  EXPECT_EQ(australia->HomeCountryOrTerritoryCommonwealth(), major(MC::mcCommonwealth));
  EXPECT_EQ(country(UnitedKingdom)->HomeCountryCommonwealth(), major(MC::mcCommonwealth));
  EXPECT_EQ(country(CommunistChina)->HomeCountryCommonwealthCooperation(), country(CommunistChina));
  EXPECT_EQ(country(Corsica)->HomeCountryCommonwealthCooperation(), major(MC::mcFrance));
}

TEST_F(CountryTest, HomeCountrySupplyGoesToTheGovernmentInExile) {
  TMinorCountry* poland = minor(Poland);
  // The new home alone changes nothing. It counts only while Poland has a conqueror and is not
  // completely conquered; outside that span Poland supplies itself.
  poland->NewHomeCountry = major(MC::mcCommonwealth);
  EXPECT_EQ(poland->HomeCountrySupply(), poland);  // not conquered
  poland->Conqueror = major(MC::mcGermany);
  EXPECT_EQ(poland->HomeCountrySupply(), major(MC::mcCommonwealth));
  EXPECT_EQ(poland->HomeCountrySupplyCommonwealth(), major(MC::mcCommonwealth));
  poland->CompletelyConquered = true;
  EXPECT_EQ(poland->HomeCountrySupply(), poland);
}

TEST_F(CountryTest, TheForeignTroopCountry) {
  EXPECT_EQ(country(EasternPoland)->FTCCountry(), country(EasternPoland));
  countries().EasternPolandTaken = true;
  EXPECT_EQ(country(EasternPoland)->FTCCountry(), major(MC::mcUSSR));
  EXPECT_EQ(country(NationalistChina)->FTCCountry(), major(MC::mcChina));  // contested
  EXPECT_EQ(country(CommunistChina)->FTCCountry(), major(MC::mcChina));
  EXPECT_EQ(country(VichyFrance)->FTCCountry(), major(MC::mcFrance));

  // The set of Vichy areas belongs to the game object, so a game has to be created before Corsica
  // can be put into it.
  TKROVGame& game = session().CreateGame();
  game.MetropolitanVichyFrance.set(Corsica);
  EXPECT_EQ(country(Corsica)->FTCCountry(), major(MC::mcFrance));
  // The same set is read differently now: once Vichy France takes part, neither Corsica nor Vichy
  // France passes to France any more.
  session().setup.legalMajorCountries = MajorSetOf(MC::mcVichyFrance);
  EXPECT_EQ(country(Corsica)->FTCCountry(), country(Corsica));
  EXPECT_EQ(country(VichyFrance)->FTCCountry(), country(VichyFrance));
}

TEST_F(CountryTest, ItalianEastAfricaFollowsItsThreeParts) {
  TGovernedArea* aoi = country(AOI);
  // Ethiopia is conquered by Italy and Eritrea is Italian.
  EXPECT_TRUE(countries().ItalyControlsAOI());
  EXPECT_EQ(aoi->ConquerorOrControllingMajorCountry(), major(MC::mcItaly));
  // Two of the three parts leave Italy here, each in its own way: Ethiopia, a minor country, by a
  // new conqueror, and Eritrea by a new parent and a new controlling power. Italian East Africa
  // then has no controller at all.
  minor(Ethiopia)->Conqueror = major(MC::mcCommonwealth);
  country(Eritrea)->SetParent(major(MC::mcCommonwealth));
  country(Eritrea)->SetControllingMajorPower(major(MC::mcCommonwealth));
  EXPECT_FALSE(countries().ItalyControlsAOI());
  EXPECT_EQ(aoi->ConquerorOrControllingMajorCountry(), nullptr);
  // AsSubCountry goes by the object's class: it is null for Eritrea, while Ethiopia gives an
  // object, since a minor country is a sub-country too. Check for null where the class is not
  // known.
  EXPECT_EQ(country(Eritrea)->AsSubCountry(), nullptr);
  EXPECT_EQ(country(Ethiopia)->AsSubCountry()->ControllingTerritorialCountry(),
            major(MC::mcCommonwealth));
}

TEST_F(CountryTest, ReserveUnitsAndTerritoriesAtWar) {
  EXPECT_EQ(country(Australia)->ReserveUnitCountry(), major(MC::mcCommonwealth));
  EXPECT_EQ(country(SpanishNationalists)->ReserveUnitCountry(), country(Spain));

  EXPECT_FALSE(country(EasternPoland)->DeclareWarTerritory());
  // The state is set on Poland but changes the answer for Eastern Poland, which looks at its
  // parent. Poland itself is no such territory before or after.
  minor(Poland)->CompletelyConquered = true;
  EXPECT_TRUE(country(EasternPoland)->DeclareWarTerritory());
  EXPECT_FALSE(country(Poland)->DeclareWarTerritory());
}

TEST_F(CountryTest, LegalCountriesAreThoseInPlay) {
  session().setup.legalCountries.set(Poland).set(Germany);
  EXPECT_TRUE(country(Poland)->LegalCountry());
  EXPECT_FALSE(country(Spain)->LegalCountry());
  // A major power must also be one of the game's major powers.
  EXPECT_FALSE(major(MC::mcGermany)->LegalCountry());
  session().setup.legalMajorCountries = MajorSetOf(MC::mcGermany);
  EXPECT_TRUE(major(MC::mcGermany)->LegalCountry());
}

TEST_F(CountryTest, ChangingAParentClearsTheUnitCountsOfMinorCountries) {
  minor(Poland)->UnitsInCountry = 4;
  minor(Spain)->UnitsInCountry = 3;
  major(MC::mcGermany)->UnitsInCountry = 2;
  // Eastern Poland leaves Poland, and the former parent's count drops from 4 to 0. Spain has no
  // part in this change and keeps its 3, which the last check relies on.
  country(EasternPoland)->SetParent(major(MC::mcGermany));
  EXPECT_EQ(country(EasternPoland)->Parent(), major(MC::mcGermany));
  EXPECT_EQ(minor(Poland)->UnitsInCountry, 0);
  EXPECT_EQ(major(MC::mcGermany)->UnitsInCountry, 2);  // not exactly a minor country

  // While a game is being restored the counts are left alone: the Spanish Nationalists leave
  // Spain, yet its 3 remains.
  session().control.RestoringGame = true;
  country(SpanishNationalists)->SetParent(minor(Poland));
  EXPECT_EQ(minor(Spain)->UnitsInCountry, 3);
}

TEST_F(CountryTest, ATerritoryConvertedToAMinorCountryTakesItsId) {
  // The old pointer is kept on purpose. A conversion makes a new object, so a pointer taken
  // earlier still leads to the former one; look the country up again by its ID to get the current
  // one.
  TGovernedArea* old = country(Corsica);
  old->HasHexes = true;
  old->CityPortCount = 7;
  TMinorCountry* corsica = old->ConvertToMinorCountry();

  ASSERT_NE(corsica, old);
  EXPECT_TRUE(corsica->IsExactly(TCountryClass::MinorCountry));
  EXPECT_EQ(country(Corsica), corsica);
  EXPECT_EQ(corsica->ID, Corsica);
  EXPECT_EQ(corsica->Name(), "Corsica");
  EXPECT_EQ(corsica->Parent(), major(MC::mcFrance));
  // The former controller lives on as the starting control, while the new minor country begins
  // with no controlling power.
  EXPECT_EQ(corsica->ControlStart(), major(MC::mcFrance));
  EXPECT_EQ(corsica->ControllingMajorPower(), nullptr);
  EXPECT_TRUE(corsica->HasHexes);
  EXPECT_EQ(corsica->CityPortCount, 7);
  EXPECT_TRUE(corsica->WasTerritory());
  EXPECT_TRUE(countries().AllCountries.Converted.test(Corsica));
  EXPECT_EQ(countries().CountriesByName->FindData("Corsica"), corsica);
  // The new object takes over the old one's entry in the name table. Had it been added beside it,
  // there would be one name more.
  EXPECT_EQ(countries().CountriesByName->Count(), 22);
  EXPECT_EQ(countries().Named(TNamedCountry::ncCorsica), corsica);
  // A country already at least a minor country stays as it is.
  EXPECT_EQ(corsica->ConvertToMinorCountry(), corsica);
  // The old object is out of every table, but still alive for whoever held it.
  EXPECT_EQ(old->Name(), "Corsica");
}

TEST_F(CountryTest, ConvertingASubCountryRepointsTheTablesThatHeldIt) {
  TMinorCountry* australia = country(Australia)->ConvertToMinorCountry();
  // The member table holds pointers, so the conversion has to replace this one as well, or the
  // table would go on giving the old object.
  EXPECT_EQ(countries().CommonwealthMemberTable.GetItem(0), australia);
  EXPECT_EQ(australia->Abbrev, "");  // a conversion copies the area's own fields only
  EXPECT_EQ(countries().CountriesByName->FindData("Australia"), australia);
}

TEST_F(CountryTest, AMinorCountryConvertedToATerritoryBelongsToItsNewParent) {
  TMinorCountry* old = minor(Spain);
  TGovernedArea* spain = old->ConvertToTerritory(major(MC::mcItaly));
  EXPECT_TRUE(spain->IsTerritory());
  EXPECT_EQ(country(Spain), spain);
  // The Converted bit marks territories turned into minor countries, so a conversion in the other
  // direction does not leave it set.
  EXPECT_FALSE(countries().AllCountries.Converted.test(Spain));
  EXPECT_EQ(spain->Parent(), major(MC::mcItaly));
  EXPECT_EQ(spain->HomeCountry(), major(MC::mcItaly));
  // The Spanish Nationalists belonged to the old object and now follow Spain.
  EXPECT_EQ(country(SpanishNationalists)->Parent(), spain);
  // The answer goes up two steps: the Nationalists lead to Spain, and Spain, now a territory, to
  // its parent Italy. If they still pointed to the old object, they would miss the change.
  EXPECT_EQ(country(SpanishNationalists)->HomeCountry(), major(MC::mcItaly));
}

}  // namespace
}  // namespace veltrana
