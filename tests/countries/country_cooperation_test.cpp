// Which countries cooperate, who commands a country's partisans, and the
// capitals that decide it.

#include "countries/major_country.h"
#include "country_fixture.h"
#include "game/krov_game.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;
using namespace fixture;

class CooperationTest : public CountryTest {
 protected:
  void SetUp() override {
    CountryTest::SetUp();
    UseScenario(TScenarioType::scGlobalWar);
    session().setup.legalMajorCountries = 0x1FF;
    session().setup.legalCountries.set();
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      major(static_cast<MC>(mc))->SetAllRelations(TRelations::crNeutral);
    }
  }
  void War(MC A, MC B) {
    major(A)->SetRelations(major(B)->ID, TRelations::crWar);
    major(B)->SetRelations(major(A)->ID, TRelations::crWar);
  }
  bool Cooperates(TCountryID From, TCountryID To) {
    return country(From)->AsSubCountry()->CooperatesWith(To);
  }
};

TEST_F(CooperationTest, MajorPowersCooperateByTheirPairsWhileAtWar) {
  War(MC::mcGermany, MC::mcUSSR);
  War(MC::mcItaly, MC::mcCommonwealth);
  War(MC::mcUnitedStates, MC::mcGermany);
  War(MC::mcFrance, MC::mcGermany);
  War(MC::mcJapan, MC::mcChina);
  minor(Spain)->SetControllingMajorPower(major(MC::mcGermany));
  struct Case {
    TCountryID From, To;
    bool Cooperates;
  };
  const Case cases[] = {
      {Germany, Italy, true},
      {Italy, Germany, true},
      {Germany, Japan, false},
      {Commonwealth, UnitedStates, true},
      {UnitedStates, Commonwealth, true},
      // A member counts as the Commonwealth; a country as its home.
      {UnitedStates, Australia, true},
      {Commonwealth, Australia, true},
      {Germany, Spain, true},
      {Italy, Spain, false},
      {Spain, Italy, false},  // not even as Germany's
      // Austria is at home in Germany.
      {Italy, Austria, true},
      // Communist China cooperates with nobody, not even China.
      {China, CommunistChina, false},
      {CommunistChina, China, false},
      // France and the United States only once the United States fights
      // both Germany and Italy.
      {UnitedStates, France, false},
      {France, UnitedStates, false},
      // Free France and the Commonwealth only once Vichy France exists.
      {France, Commonwealth, false},
      {Japan, China, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(country(c.From)->Name() + " with " + country(c.To)->Name());
    EXPECT_EQ(Cooperates(c.From, c.To), c.Cooperates);
  }
  War(MC::mcUnitedStates, MC::mcItaly);
  EXPECT_TRUE(Cooperates(UnitedStates, France));
  EXPECT_TRUE(Cooperates(France, UnitedStates));
  session().CreateGame().VichyCreated = true;
  EXPECT_TRUE(Cooperates(France, Commonwealth));
  session().Game()->BypassPhase(TPhase::pVichy);
  EXPECT_FALSE(Cooperates(Commonwealth, France));
}

TEST_F(CooperationTest, ANeutralPowerOrADeniedLiberationEndsCooperation) {
  War(MC::mcCommonwealth, MC::mcGermany);
  EXPECT_FALSE(Cooperates(Commonwealth, UnitedStates));  // the US at peace
  War(MC::mcUnitedStates, MC::mcJapan);
  EXPECT_TRUE(Cooperates(Commonwealth, UnitedStates));
  major(MC::mcCommonwealth)->Liberator = major(MC::mcUnitedStates);
  major(MC::mcCommonwealth)->LiberationDenied = true;
  EXPECT_FALSE(Cooperates(UnitedStates, Commonwealth));
}

class PartisanControlTest : public CooperationTest {
 protected:
  void SetUp() override {
    CooperationTest::SetUp();
    poland = minor(Poland);
    poland->PartisanActive = true;
    poland->Conqueror = major(MC::mcGermany);
    // France's capital nearest Poland's.
    major(MC::mcFrance)->SetCapital({170, 38});
  }
  TMinorCountry* poland = nullptr;
};

TEST_F(PartisanControlTest, RedPartisansGoToTheNearestPowerNotOfTheConquerorsSide) {
  EXPECT_EQ(poland->ControllingPartisanCountry(), major(MC::mcFrance));
}

TEST_F(PartisanControlTest, APowerAtWarWithTheConquerorCountsAsNearer) {
  War(MC::mcGermany, MC::mcUSSR);
  EXPECT_EQ(poland->ControllingPartisanCountry(), major(MC::mcUSSR));
  // Found once, kept until a change of the commander's relations clears it.
  War(MC::mcGermany, MC::mcFrance);
  EXPECT_EQ(poland->ControllingPartisanCountry(), major(MC::mcUSSR));
  War(MC::mcUSSR, MC::mcJapan);
  EXPECT_EQ(poland->CachedPartisanCountry(), nullptr);
  EXPECT_EQ(poland->ControllingPartisanCountry(), major(MC::mcFrance));
}

TEST_F(PartisanControlTest, WithoutACandidateNothingIsKept) {
  session().setup.legalMajorCountries = MajorSetOf(MC::mcGermany) | MajorSetOf(MC::mcItaly);
  EXPECT_EQ(poland->ControllingPartisanCountry(), nullptr);
  session().setup.legalMajorCountries |= MajorSetOf(MC::mcFrance);
  EXPECT_EQ(poland->ControllingPartisanCountry(), major(MC::mcFrance));
}

TEST_F(PartisanControlTest, FixedCommandersAndQuietCountries) {
  // China's partisans are the USSR's while the USSR is in the game.
  EXPECT_EQ(major(MC::mcChina)->ControllingPartisanCountry(), major(MC::mcUSSR));
  // A country without red partisans: its controlling major power.
  TMinorCountry* spain = minor(Spain);
  spain->SetControllingMajorPower(major(MC::mcItaly));
  EXPECT_EQ(spain->ControllingPartisanCountry(), major(MC::mcItaly));
  // A liberation denied excludes the liberator rather than the conqueror.
  poland->Liberator = major(MC::mcFrance);
  poland->LiberationDenied = true;
  major(MC::mcGermany)->SetCapital({172, 36});
  EXPECT_EQ(poland->ControllingPartisanCountry(), major(MC::mcGermany));
}

TEST_F(PartisanControlTest, CapitalsOfExilesAndConvertedTerritories) {
  EXPECT_EQ(poland->Capital(), (TSmallPoint{171, 36}));
  poland->NewHomeCountry = minor(Spain);
  EXPECT_EQ(poland->Capital(), (TSmallPoint{121, 61}));
  // The United Kingdom is no country of its own here: the Commonwealth
  // keeps its own capital.
  EXPECT_EQ(major(MC::mcCommonwealth)->Capital(),
            major(MC::mcCommonwealth)->OriginalCapitalField());
  EXPECT_NE(major(MC::mcCommonwealth)->Capital(), kNoHex);
  TMinorCountry* corsica = country(Corsica)->ConvertToMinorCountry();
  EXPECT_EQ(corsica->Capital(), (TSmallPoint{170, 38}));  // France's
}

}  // namespace
}  // namespace veltrana::testing
