// Who may declare war on whom: the opening turn of Global War, a minor
// declaration barring a major one in the same phase, China, the pacts, the
// USSR's claims; and the special actions of the Commonwealth and the USSR.

#include <gtest/gtest.h>

#include <string>

#include "countries/country_state.h"
#include "countries/neutrality_pacts.h"
#include "phases/impulse_fixture.h"
#include "game/scenario_data.h"
#include "country_fixture.h"

namespace veltrana::testing {
namespace major_power_war_rules_test {

using MC = TMajorCountries;

class WarRules : public ImpulseTest {
 protected:
  // Build comes first because the lines after it look up countries. Every country is then made
  // legal, and Poland and Spain neutral to each power, so a refusal concerning those two comes
  // from the rule under test and not from the starting relations.
  void SetUp() override {
    Build(0);
    session().setup.legalCountries.set();
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      TMajorCountry* power = major(static_cast<MC>(mc));
      for (TCountryID id : {fixture::Poland, fixture::Spain}) {
        power->SetRelations(id, TRelations::crNeutral);
      }
    }
    poland = session().countries->AllCountries.GetItem(fixture::Poland)->AsMinorCountry();
    spain = session().countries->AllCountries.GetItem(fixture::Spain)->AsMinorCountry();
  }
  // The scenario's first turn (or the turn after it), in the impulse.
  void Turn(TScenarioType Scenario, bool First, std::uint8_t Impulse) {
    session().setup.scenario = Scenario;
    session().setup.currentScenario = ScenarioTable()[static_cast<std::size_t>(Scenario)];
    const TScenarioData& data = session().setup.currentScenario;
    // With First false the date keeps the scenario's start turn and moves one year on: a start in
    // 1939 becomes the same turn of 1940. currentScenario must be filled before this, since the
    // date is read from it.
    game().BypassDate(TDate(data.StartTurn, static_cast<std::uint16_t>(data.StartYear + (First ? 0 : 1))));
    game().BypassImpulse(Impulse);
  }
  // The declarer is asked about the target. On must name a country in the table, because the item
  // is dereferenced for the call.
  bool May(MC By, TCountryID On) {
    return major(By)->CanDeclareWarOn(*session().countries->AllCountries.GetItem(On));
  }
  TMinorCountry* poland = nullptr;
  TMinorCountry* spain = nullptr;
};

struct OpeningCase {
  const char* name;
  std::uint8_t impulse;
  MC by;
  TCountryID on;
  bool may;
};

class OpeningTurn : public WarRules, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(OpeningTurn, OfGlobalWar) {
  Turn(TScenarioType::scGlobalWar, true, GetParam().impulse);
  // Both powers are put back to neutral towards Germany, since a power already at war may not
  // declare and the cases would then be refused for the wrong reason.
  major(MC::mcCommonwealth)->SetRelations(fixture::Germany, TRelations::crNeutral);
  major(MC::mcFrance)->SetRelations(fixture::Germany, TRelations::crNeutral);
  EXPECT_EQ(May(GetParam().by, GetParam().on), GetParam().may);
}

// In the first impulse Germany may attack Poland but not Spain; in the second the turn belongs to
// the Commonwealth and France, against Germany, and even Poland is closed to Germany. The case
// name becomes part of the test name, so it must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpeningTurn,
    ::testing::Values(OpeningCase{"GermanyOnPolandInTheFirst", 1, MC::mcGermany, fixture::Poland, true},
                      OpeningCase{"GermanyOnSpainInTheFirst", 1, MC::mcGermany, fixture::Spain, false},
                      OpeningCase{"CommonwealthOnGermanyInTheFirst", 1, MC::mcCommonwealth,
                                  fixture::Germany, false},
                      OpeningCase{"CommonwealthOnGermanyInTheSecond", 2, MC::mcCommonwealth,
                                  fixture::Germany, true},
                      OpeningCase{"FranceOnGermanyInTheSecond", 2, MC::mcFrance, fixture::Germany,
                                  true},
                      OpeningCase{"GermanyOnPolandInTheSecond", 2, MC::mcGermany, fixture::Poland,
                                  false},
                      OpeningCase{"ItalyOnFranceInTheSecond", 2, MC::mcItaly, fixture::France,
                                  false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WarRules, AMinorDeclarationThisPhaseBarsMajorOnesAndChinaDeclaresOnMinorsOnly) {
  Turn(TScenarioType::scGlobalWar, false, 3);
  // Proves that Italy could declare on France before the flag is set, so the refusal that follows
  // is due to the flag alone.
  ASSERT_TRUE(May(MC::mcItaly, fixture::France));
  // The flag is kept per declaring power. It closes major targets to Italy but leaves further
  // minor ones, such as Spain, open.
  game().DeclaredWarOnMinorCountry[static_cast<std::size_t>(MC::mcItaly)] = true;
  EXPECT_FALSE(May(MC::mcItaly, fixture::France));
  EXPECT_TRUE(May(MC::mcItaly, fixture::Spain));
  EXPECT_FALSE(May(MC::mcChina, fixture::Japan));
  EXPECT_TRUE(May(MC::mcChina, fixture::Spain));
  // Already at war: no declaration.
  EXPECT_FALSE(May(MC::mcGermany, fixture::Commonwealth));
  // Nor on a major power of one's own side, at war or not.
  for (MC ally : {MC::mcUnitedStates, MC::mcUSSR, MC::mcFrance}) {
    ASSERT_EQ(major(ally)->Side(), TSides::sdAllied);
    // Relations are set to neutral first, so the refusal can only come from the shared side and
    // not from a war or an alliance already recorded.
    major(MC::mcCommonwealth)->SetRelations(major(ally)->ID, TRelations::crNeutral);
    EXPECT_FALSE(May(MC::mcCommonwealth, major(ally)->ID)) << static_cast<int>(ally);
  }
  major(MC::mcGermany)->SetRelations(major(MC::mcJapan)->ID, TRelations::crNeutral);
  EXPECT_FALSE(May(MC::mcGermany, major(MC::mcJapan)->ID));
  // Italy's flag is still set, so France is missing here just as May refused it. Spain is missing
  // too, although May allows it, so this call leaves minor countries out.
  const TCountrySet majors = major(MC::mcItaly)->CanDeclareWarOnSet(true, false);
  EXPECT_FALSE(majors.test(fixture::Spain));
  EXPECT_FALSE(majors.test(fixture::France));
}

TEST_F(WarRules, APactBarsTheDeclarationAndTheUSSRNeverDeclaresOnFinland) {
  Turn(TScenarioType::scGlobalWar, false, 3);
  session().neutralityPacts = std::make_unique<TNeutralityPactTable>();
  // One pact bars both directions between its two partners. Italy is no partner and may still
  // declare on the USSR.
  session().neutralityPacts->Add(session(), major(MC::mcGermany), major(MC::mcUSSR), 1939,
                                 TTurn::tSepOct);
  EXPECT_FALSE(May(MC::mcGermany, fixture::USSR));
  EXPECT_FALSE(May(MC::mcUSSR, fixture::Germany));
  EXPECT_TRUE(May(MC::mcItaly, fixture::USSR));
  TMinorCountry* finland = AddNamedCountry<TMinorCountry>(*session().countries, "Finland");
  session().setup.legalCountries.set(finland->ID);
  // The same Finland is refused to the USSR and allowed to Germany, so the bar hangs on who
  // declares and not on the target.
  EXPECT_FALSE(May(MC::mcUSSR, finland->ID));
  EXPECT_TRUE(May(MC::mcGermany, finland->ID));
}

TEST_F(WarRules, TheCommonwealthAddsInternedUnitsOnlyWhileTheUSSRFightsGermany) {
  Turn(TScenarioType::scGlobalWar, false, 3);
  auto* unit = new TLandUnit("Int", false, fixture::UnitedKingdom, TUnitType::utInfantry, 1939);
  unit->MoveToInternmentPool();
  // The special actions are a bit set with one bit per enumerator, so this mask also checks that
  // no other action is offered.
  const auto interned = static_cast<TDeclareWarSpecialSet>(
      1u << static_cast<unsigned>(TDeclareWarSpecial::siAddInternedUnits));
  EXPECT_EQ(major(MC::mcCommonwealth)->CanDeclareWarSpecialSet(), 0);
  // The war is written on both sides, since each power keeps its own relations. The interned unit
  // was there before, when the answer was 0, so the war is what opens the action.
  major(MC::mcUSSR)->SetRelations(fixture::Germany, TRelations::crWar);
  major(MC::mcGermany)->SetRelations(fixture::USSR, TRelations::crWar);
  EXPECT_EQ(major(MC::mcCommonwealth)->CanDeclareWarSpecialSet(), interned);
  EXPECT_EQ(major(MC::mcItaly)->CanDeclareWarSpecialSet(), 0);
}

}  // namespace major_power_war_rules_test
}  // namespace veltrana::testing
