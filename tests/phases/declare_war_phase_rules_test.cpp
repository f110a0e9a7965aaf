// The declaration-of-war phase's own rules: Barbarossa's opening
// declarations made without a dialog, whom an attacked minor is offered
// to, which of two powers declaring together draws the entry markers, who
// never decides, and the victory point an Allied declaration in the
// Americas costs.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/minor_country.h"
#include "game/deciders.h"
#include "game/declare_war_phase.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_turn.h"
#include "game/scenario_data.h"

namespace veltrana::testing {
namespace declare_war_phase_rules_test {

using MC = TMajorCountries;
using DSP = TDOWSubPhase;

class DeclarationPhaseRules : public ImpulseTest {
 protected:
  void SetUp() override {
    Build(0);
    session().setup.legalCountries.set();
    mexico = AddNamedCountry<TMinorCountry>(*session().countries, "Mexico");
    mexico->America = true;
    session().setup.legalCountries.set(mexico->ID);
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      major(static_cast<MC>(mc))->SetRelations(mexico->ID, TRelations::crNeutral);
    }
    Turn(TScenarioType::scGlobalWar, false, 3);
    game().BypassPhase(TPhase::pDeclareWar);
  }
  void Turn(TScenarioType Scenario, bool First, std::uint8_t Impulse) {
    session().setup.scenario = Scenario;
    session().setup.currentScenario = ScenarioTable()[static_cast<std::size_t>(Scenario)];
    const TScenarioData& data = session().setup.currentScenario;
    game().BypassDate(
        TDate(data.StartTurn, static_cast<std::uint16_t>(data.StartYear + (First ? 0 : 1))));
    game().BypassImpulse(Impulse);
  }
  TPhaseDOW& phase() { return *DeclareWarPhase(session()); }
  void Sub(DSP Sub) { phase().SetCurrentSubPhase(MC::mcGermany, static_cast<std::uint8_t>(Sub)); }
  void War(MC A, MC B) {
    major(A)->SetRelations(major(B)->ID, TRelations::crWar);
    major(B)->SetRelations(major(A)->ID, TRelations::crWar);
  }
  std::uint8_t Id(MC mc) { return static_cast<std::uint8_t>(major(mc)->ID); }
  TMinorCountry* mexico = nullptr;
};

// The table is made as the phase begins, on every computer alike: a
// computer that takes no control step in the subphase (the subphase record
// came first) holds the same declarations in the same order as the one
// that asks for their recording.
TEST_F(DeclarationPhaseRules, InBarbarossasFirstImpulseGermanyAndItalyDeclareOnTheUSSRAsThePhaseBegins) {
  Turn(TScenarioType::scBarbarossa, true, 1);
  session().setup.activeCountries.set();
  int shown = 0;
  shell().dialogFakes[11] = [&shown] {
    ++shown;
    return 2;
  };
  phase().Initialize();
  EXPECT_EQ(phase().FCurrentSubPhase, DSP::DspDOWMajor);
  EXPECT_FALSE(phase().DetermineDOWDeciders(session())) << "nobody decides";
  const auto made = [this] {
    std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs;
    for (const TWarDeclaration& d : phase().WarDeclarations) {
      EXPECT_TRUE(d.AutomaticDOW);
      pairs.emplace_back(d.ByC, d.OnC);
    }
    return pairs;
  };
  const std::vector<std::pair<std::uint8_t, std::uint8_t>> expected{{Id(MC::mcGermany), Id(MC::mcUSSR)},
                                                                     {Id(MC::mcItaly), Id(MC::mcUSSR)}};
  EXPECT_EQ(made(), expected) << "made without a control step";
  game().LocalDeciding = true;
  game().FLocalMajorPower = major(MC::mcGermany);
  phase().Process();
  phase().Process();
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(made(), expected) << "the control steps add nothing";
  // Their records, the last first, change neither the table nor its order.
  AddRecordedWarDeclaration(session(), Id(MC::mcItaly), Id(MC::mcUSSR), true, true);
  AddRecordedWarDeclaration(session(), Id(MC::mcGermany), Id(MC::mcUSSR), true, true);
  EXPECT_EQ(made(), expected);
}

struct OfferCase {
  const char* name;
  TSides phasing;
  bool mexico;  // else Poland
  std::vector<MC> offered;
};

class AttackedMinorOffers : public DeclarationPhaseRules,
                            public ::testing::WithParamInterface<OfferCase> {};

// Whatever the other powers of the side, a minor in the Americas attacked
// by the Axis goes only to the United States and Poland only to the
// Commonwealth.
TEST_P(AttackedMinorOffers, GoToTheirOnePower) {
  for (MC mc : {MC::mcUSSR, MC::mcFrance, MC::mcUnitedStates}) {
    War(mc, MC::mcGermany);
  }
  TGovernedArea& target = GetParam().mexico
                              ? static_cast<TGovernedArea&>(*mexico)
                              : *session().countries->AllCountries.GetItem(fixture::Poland);
  EXPECT_EQ(TPhaseDOW::CandidateAligners(session(), target, GetParam().phasing),
            GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AttackedMinorOffers,
    ::testing::Values(OfferCase{"MexicoByTheAxis", TSides::sdAxis, true, {MC::mcUnitedStates}},
                      OfferCase{"PolandByTheAxis", TSides::sdAxis, false, {MC::mcCommonwealth}},
                      OfferCase{"PolandByTheAllies", TSides::sdAllied, false,
                                {MC::mcCommonwealth}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeclarationPhaseRules, WhenGermanyAndItalyBothDeclareOnTheUnitedStatesOnlyGermanyDrawsMarkers) {
  game().FLocalMajorPower = major(MC::mcGermany);
  Sub(DSP::DspUSEntry);
  ASSERT_TRUE(phase().AddLocalDeclaration(Id(MC::mcGermany), Id(MC::mcUnitedStates)));
  ASSERT_TRUE(phase().AddLocalDeclaration(Id(MC::mcItaly), Id(MC::mcUnitedStates)));
  phase().Process();
  // The last field of record 93 says whether the declaration draws markers.
  std::map<std::string, std::string> chitBy;
  for (const std::string& line : LoggedLinesWithoutNumbers(session())) {
    if (line.rfind("93,", 0) != 0) continue;
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    ASSERT_GE(fields.size(), 4u);
    chitBy[fields[fields.size() - 4]] = fields.back();
  }
  ASSERT_EQ(chitBy.size(), 2u);
  const std::string germany = chitBy[std::to_string(Id(MC::mcGermany))];
  const std::string italy = chitBy[std::to_string(Id(MC::mcItaly))];
  EXPECT_EQ(germany, "-1");  // the logs' true
  EXPECT_EQ(italy, "0");
}

TEST_F(DeclarationPhaseRules, ChinaNeverDecidesOnDeclarations) {
  game().FPhasingSide = TSides::sdAllied;
  game().FNonPhasingSide = TSides::sdAxis;
  ASSERT_TRUE(major(MC::mcChina)->CanDeclareWarOnSet(false, true).any());
  for (DSP sub : {DSP::DspDOWMajor, DSP::DspDOWMinor}) {
    SCOPED_TRACE(static_cast<int>(sub));
    Sub(sub);
    ASSERT_TRUE(phase().DetermineDOWDeciders(session()));
    EXPECT_FALSE(InMajorSet(game().NeedToDecideMajorPowers, MC::mcChina));
    EXPECT_TRUE(InMajorSet(game().NeedToDecideMajorPowers, MC::mcCommonwealth));
  }
}

struct AmericasCase {
  const char* name;
  TScenarioType scenario;
  MC by;
  std::int32_t cost;
};

class DeclarationsInTheAmericas : public DeclarationPhaseRules,
                                  public ::testing::WithParamInterface<AmericasCase> {};

TEST_P(DeclarationsInTheAmericas, CostTheAlliesAVictoryPoint) {
  session().setup.scenario = GetParam().scenario;
  TMajorCountry* by = major(GetParam().by);
  const auto before = by->VictoryPoints;
  TRL_DOWC record;
  record.CNum = static_cast<std::uint8_t>(by->ID);
  record.CNum2 = static_cast<std::uint8_t>(mexico->ID);
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  ASSERT_EQ(by->GetRelations(mexico->ID), TRelations::crWar);
  EXPECT_EQ(before - by->VictoryPoints, GetParam().cost);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeclarationsInTheAmericas,
    ::testing::Values(
        AmericasCase{"CommonwealthInGlobalWar", TScenarioType::scGlobalWar, MC::mcCommonwealth, 1},
        AmericasCase{"CommonwealthInGuadalcanal", TScenarioType::scGuadalcanal,
                     MC::mcCommonwealth, 0},
        AmericasCase{"GermanyInGlobalWar", TScenarioType::scGlobalWar, MC::mcGermany, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace declare_war_phase_rules_test
}  // namespace veltrana::testing
