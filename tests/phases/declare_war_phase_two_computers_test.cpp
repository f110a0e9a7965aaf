// A declaration-of-war phase on two computers: Anna (the Axis) on a, Ben
// (the Allies) on b. Germany declares war on the USSR in its majors dialog
// and on Spain in its minors dialog; Anna's computer records both (94 then
// 93), the Commonwealth is the nearest willing aligner of Spain and Ben
// says yes (109), and both computers go on to the action choice. The games
// are alike whenever both have applied every line.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <sstream>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/state_digest.h"
#include "game/declare_war_phase.h"
#include "phases/impulse_fixture.h"
#include "phases/turn_fixture.h"
#include "game/country_question.h"
#include "support/two_computers.h"

namespace veltrana::testing {
namespace declare_war_phase_two_computers_test {

using MC = TMajorCountries;
using DSP = TDOWSubPhase;

TKROVGame& GameOf(Computer& c) { return *c.session.Game(); }

TPhaseDOW& PhaseOf(Computer& c) { return *DeclareWarPhase(c.session); }

class DeclarationPhaseOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      c.session.setup.scenario = TScenarioType::scGlobalWar;
      TKROVGame& game = *c.session.Game();
      game.BypassDate(TDate(TTurn::tMayJun, 1941));
      game.BypassPhase(TPhase::pWeather);
      return 0;
    });
    // Germany's dialogs: the majors dialog declares on the USSR, the
    // minors dialog on Spain; the other Axis powers declare nothing.
    net.a.shell().dialogFakes[11] = [this] {
      DeclareAs(MC::mcGermany, fixture::USSR);
      return 2;
    };
    net.a.shell().dialogFakes[12] = [this] {
      DeclareAs(MC::mcGermany, fixture::Spain);
      return 2;
    };
  }

  void DeclareAs(MC power, TCountryID target) {
    Session& s = net.a.session;
    if (GameOf(net.a).LocalMajorPower()->Value != power) return;
    PhaseOf(net.a).AddLocalDeclaration(
        static_cast<std::uint8_t>(s.countries->Major(power)->ID), static_cast<std::uint8_t>(target));
  }

  // Both step until Stop holds, the games compared whenever no line waits
  // on either computer.
  template <class Stop>
  void PlayComparing(Stop&& stop, const std::string& what) {
    std::vector<TPhase> entered{GameOf(net.a).Phase()};
    for (int i = 0; i < 4000; ++i) {
      // Still: no line waits, and neither has a phase change of its own
      // still to take (the master takes the change it records at its next
      // step, the other as it applies the line).
      const bool quiet = TwoComputers::Waiting(net.a) == 0 && TwoComputers::Waiting(net.b) == 0 &&
                         !GameOf(net.a).PhaseChanging && !GameOf(net.b).PhaseChanging;
      if (quiet) {
        ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
            << what << ", step " << i << "; parted: " << PartedDigests();
        if (stop()) return;
      }
      PlayStep(net.b, entered);
      PlayStep(net.a, entered);
    }
    FAIL() << "never reached: " << what;
  }

  // The parts of the state in which the two computers differ.
  std::string PartedDigests() {
    const auto pa = StateDigestParts(net.a.session, TDigestScope::SharedByComputers);
    const auto pb = StateDigestParts(net.b.session, TDigestScope::SharedByComputers);
    std::string parted;
    for (std::size_t i = 0; i < pa.size() && i < pb.size(); ++i) {
      if (pa[i] != pb[i]) parted += pa[i].first + " ";
    }
    return parted;
  }

  // The master computer starts the phase.
  void StartThePhase() {
    bool aIsMaster = false;
    {
      SessionScope scope(net.a.session);
      aIsMaster = IsMasterComputer(net.a.session);
    }
    Computer& master = aIsMaster ? net.a : net.b;
    SessionScope scope(master.session);
    master.session.Game()->SetPendingPhase(TPhase::pDeclareWar);
  }

  void PlayToTheActionChoice() {
    PlayComparing(
        [&] {
          return GameOf(net.a).Phase() == TPhase::pChooseAction &&
                 GameOf(net.b).Phase() == TPhase::pChooseAction;
        },
        "the action choice");
  }

  TwoComputers net;
};

TEST_F(DeclarationPhaseOnTwoComputers, AMajorAndAnAttackedMinorAlignedByTheOtherSide) {
  net.b.messages().ExpectYesNo("politics.align_attacked_minor", true);
  StartThePhase();
  PlayToTheActionChoice();
  net.OnBoth([](Computer& c) {
    const CountryState& cs = *c.session.countries;
    EXPECT_EQ(cs.Major(MC::mcGermany)->GetRelations(fixture::USSR), TRelations::crWar);
    EXPECT_EQ(cs.Major(MC::mcGermany)->GetRelations(fixture::Spain), TRelations::crWar);
    const TGovernedArea* spain = cs.AllCountries.GetItem(fixture::Spain);
    ASSERT_NE(spain->ControllingMajorPower(), nullptr);
    EXPECT_EQ(spain->ControllingMajorPower()->Value, MC::mcCommonwealth);
  });
  // The minor's record went first, the table keeps the players' order.
  std::vector<std::string> sent;
  for (const std::string& line : net.a.transport().sent) {
    const std::string kind = line.substr(0, line.find(','));
    if (kind == "93" || kind == "94") sent.push_back(kind);
  }
  EXPECT_EQ(sent, (std::vector<std::string>{"94", "93"}));
  // Anna's computer says once that it recorded its declarations (Done, 14,
  // in pDeclareWar's DspUSEntry); a second would carry the master's phase on
  // past the subphase it meant.
  const auto recordedDone = std::count_if(
      net.a.transport().sent.begin(), net.a.transport().sent.end(), [](const std::string& line) {
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
        // Kind, entry, transaction, By, phase, has a subphase, its kind, the subphase.
        return fields.size() > 7 && fields[0] == "14" && fields[4] == "5" && fields[7] == "2";
      });
  EXPECT_EQ(recordedDone, 1);
  EXPECT_EQ(net.b.messages().PendingAnswers(), 0u);
}

// The Commonwealth, the nearest, refuses Spain (110) and the USSR, the next
// candidate, aligns it (109): the USSR is asked before anyone may press Done
// (the players here press it whenever they can), and both computers end
// alike with Spain aligned to the USSR.
TEST_F(DeclarationPhaseOnTwoComputers, ARefusedMinorIsOfferedToTheNextCandidate) {
  std::vector<std::string> offers;
  net.b.messages().player = [&](std::string_view id, std::string_view text)
      -> std::optional<platform::YesNoCancel> {
    if (id != "politics.align_attacked_minor") return std::nullopt;
    offers.emplace_back(text);
    return offers.size() == 1 ? platform::YesNoCancel::No : platform::YesNoCancel::Yes;
  };
  StartThePhase();
  PlayToTheActionChoice();
  EXPECT_EQ(offers, (std::vector<std::string>{
                        "Align Spain to Commonwealth?",
                        "Align Spain to USSR?  If you do not, Spain will automatically surrender.",
                    }));
  net.OnBoth([](Computer& c) {
    const CountryState& cs = *c.session.countries;
    const TGovernedArea* spain = cs.AllCountries.GetItem(fixture::Spain);
    ASSERT_NE(spain->ControllingMajorPower(), nullptr);
    EXPECT_EQ(spain->ControllingMajorPower()->Value, MC::mcUSSR);
  });
  const auto refusals = std::count_if(
      net.b.transport().sent.begin(), net.b.transport().sent.end(),
      [](const std::string& line) { return line.rfind("110,", 0) == 0; });
  EXPECT_EQ(refusals, 1);
}

// A minor that nobody aligns surrenders to its declarer: after the last
// candidate's refusal (110) or, with no candidate at all (every major power
// at peace, Germany declaring on Spain alone), when the aligners are
// sought. The conquest runs on both computers from the same record and the
// games agree after every line.
struct SurrenderCase {
  const char* name;
  bool atPeace;
  std::vector<std::string> offers;
};

class AMinorNobodyAligns : public DeclarationPhaseOnTwoComputers,
                           public ::testing::WithParamInterface<SurrenderCase> {};

TEST_P(AMinorNobodyAligns, SurrendersToItsDeclarerOnBothComputers) {
  const SurrenderCase& param = GetParam();
  if (param.atPeace) {
    net.a.shell().dialogFakes[11] = [] { return 2; };
    net.OnBoth([](Computer& c) {
      CountryState& cs = *c.session.countries;
      for (int a = 0; a < kMajorCountryCount; ++a) {
        for (int b = 0; b < kMajorCountryCount; ++b) {
          if (a == b) continue;
          cs.Major(static_cast<MC>(a))
              ->SetRelations(cs.Major(static_cast<MC>(b))->ID, TRelations::crNeutral);
        }
      }
      return 0;
    });
  }
  std::vector<std::string> offers;
  net.b.messages().player = [&](std::string_view id, std::string_view text)
      -> std::optional<platform::YesNoCancel> {
    if (id != "politics.align_attacked_minor") return std::nullopt;
    offers.emplace_back(text);
    return platform::YesNoCancel::No;
  };
  // Spain's conqueror is its controlling power now: Germany's player is
  // asked for a new home, has none to offer, and the answer (255) travels.
  net.a.messages().ExpectChoice(country_question_ids::kChooseCountry, std::nullopt);
  StartThePhase();
  PlayToTheActionChoice();
  EXPECT_EQ(offers, param.offers);
  EXPECT_EQ(net.a.messages().PendingAnswers(), 0u);
  net.OnBoth([](Computer& c) {
    const CountryState& cs = *c.session.countries;
    const TGovernedArea* spain = cs.AllCountries.GetItem(fixture::Spain);
    ASSERT_TRUE(spain->Conquered());
    EXPECT_EQ(spain->Conqueror, cs.Major(MC::mcGermany));
    EXPECT_FALSE(spain->AsMinorCountry()->CompletelyConquered);
    EXPECT_EQ(cs.Major(MC::mcGermany)->GetRelations(fixture::Spain), TRelations::crWar);
    const auto& shown = c.messages().Shown();
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(),
                            [](const ShownMessage& m) {
                              return m.id == "politics.minor_surrendered" &&
                                     m.text == "Spain surrendered to Germany (Spain is incompletely conquered).";
                            }),
              1);
    for (const std::string& line : c.trace().lines) {
      EXPECT_EQ(line.find("refused"), std::string::npos) << line;
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    DeclarationPhaseOnTwoComputers, AMinorNobodyAligns,
    ::testing::Values(
        SurrenderCase{"AfterTheLastRefusal", false,
                      {"Align Spain to Commonwealth?",
                       "Align Spain to USSR?  If you do not, Spain will automatically surrender."}},
        SurrenderCase{"WithoutAnyCandidate", true, {}}),
    [](const ::testing::TestParamInfo<SurrenderCase>& info) { return std::string(info.param.name); });

// The United States already fights every Axis power, and the phasing Axis
// plays on Anna's computer, not on the master: the master cannot see her
// declarations, so it waits for her computer to record them (and say Done)
// instead of passing the recording subphase at once. Nothing is refused.
TEST_F(DeclarationPhaseOnTwoComputers, TheMasterWaitsForTheDeclarationsItCannotSee) {
  net.a.shell().dialogFakes[11] = [] { return 2; };
  net.OnBoth([](Computer& c) {
    CountryState& cs = *c.session.countries;
    TMajorCountry* us = cs.Major(MC::mcUnitedStates);
    for (MC axis : {MC::mcGermany, MC::mcItaly, MC::mcJapan}) {
      TMajorCountry* power = cs.Major(axis);
      us->SetRelations(power->ID, TRelations::crWar);
      power->SetRelations(us->ID, TRelations::crWar);
    }
    return 0;
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  net.b.messages().ExpectYesNo("politics.align_attacked_minor", true);
  StartThePhase();
  PlayToTheActionChoice();
  net.OnBoth([](Computer& c) {
    const CountryState& cs = *c.session.countries;
    EXPECT_EQ(cs.Major(MC::mcGermany)->GetRelations(fixture::Spain), TRelations::crWar);
    for (const std::string& line : c.trace().lines) {
      EXPECT_EQ(line.find("refused"), std::string::npos) << line;
    }
  });
}

}  // namespace declare_war_phase_two_computers_test
}  // namespace veltrana::testing
