// The entry phase: the pact powers of the side with the initiative work
// their markers in the pact dialog one after the other, then those of the
// other side; closing the dialog is each power's Done. The phase ends at
// once where no pact power is left, or the scenario has none.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "countries/neutrality_pact_form.h"
#include "countries/neutrality_pacts.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "phases/entry_phase.h"
#include "setup/new_game_fixture.h"
#include "world/hex_control_fixture.h"

namespace veltrana::testing {
namespace entry_phase_test {

using namespace fixture;
using MC = TMajorCountries;

// One player, Anna, holds nine countries: 0x1FF sets bits 0 to 8. The local player can therefore
// decide for either side, and a test can run the whole phase on one computer. The set is filled
// before LinkPlayersToMPs receives the player table.
class EntryPhaseTest : public HexControlTest {
 protected:
  void SetUp() override {
    HexControlTest::SetUp();
    session().neutralityPacts = std::make_unique<TNeutralityPactTable>();
    CreatePlayerTable(session());
    session().players->Add(new TPlayer("Anna", false, false));
    session().players->GetItem(0)->FCountrySet = 0x1FF;
    session().view.localPlayerIndex = 0;
    countries().LinkPlayersToMPs(session().players.get());
    game().FInitiativeSide = TSides::sdAxis;
    game().FLocalMajorPower = major(MC::mcGermany);
    // Stands in for the pact dialog and returns at once, as if the player had closed it. It notes
    // which power was local at that moment, so the vector holds the order in which the powers were
    // asked.
    shell().dialogFakes[TNeutralityPactForm::kDialogNumber] = [this] {
      shown.push_back(game().LocalMajorPower()->Value);
      return 0;
    };
  }
  TKROVGame& game() { return *session().Game(); }
  TNeutralityPactTable& pacts() { return *session().neutralityPacts; }
  TPhaseEntry& phase() { return *static_cast<TPhaseEntry*>(game().PhaseObject(TPhase::pEntry)); }
  void Pact(MC a, MC b) { pacts().Add(session(), major(a), major(b), 1939, TTurn::tSepOct); }
  // Enters the phase and steps it until it ends or 20 steps have passed.
  void Run() {
    // The phase is put in place and initialized by hand, then stepped. PhaseChanging is tested
    // before each step, so a phase that ends in Initialize is not processed at all. The cap of 20
    // makes a phase that never ends fail an expectation instead of hanging the run.
    game().BypassPhase(TPhase::pEntry);
    phase().Initialize();
    for (int i = 0; i < 20 && !game().PhaseChanging; ++i) phase().Process();
  }
  int PhaseRecords() {
    const auto kinds = loggedKinds();
    return static_cast<int>(std::count(kinds.begin(), kinds.end(), "12"));
  }
  std::vector<MC> shown;
};

// The USSR has a pact with both Germany and Japan, yet is asked once. With the Axis holding the
// initiative, Germany and Japan come first and the USSR last.
TEST_F(EntryPhaseTest, TheInitiativeSidesPactPowersGoFirstThenTheOtherSidesAndJapanSwitchesItsPick) {
  Pact(MC::mcGermany, MC::mcUSSR);
  Pact(MC::mcJapan, MC::mcUSSR);
  // The pick has to start as true, or the false expected after the run would prove nothing about
  // Japan's Done.
  ASSERT_TRUE(pacts().JapanCanPick);
  Run();
  EXPECT_EQ(shown, (std::vector<MC>{MC::mcGermany, MC::mcJapan, MC::mcUSSR}));
  EXPECT_FALSE(pacts().JapanCanPick) << "Japan's Done turns its pick";
  EXPECT_TRUE(game().PhaseChanging);
  EXPECT_EQ(PhaseRecords(), 1) << "the successor is made pending once";
  const auto kinds = loggedKinds();
  EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "14"), 3) << "one Done per power";
}

// Japan's Done turns its pick, so carrying it out twice would bring the flag back to true. The
// flag goes from true to false on the first call and has to stay false on the second, with the
// USSR still the one deciding.
TEST_F(EntryPhaseTest, ALateDoneOfAPowerNoLongerDecidingChangesNothing) {
  Pact(MC::mcJapan, MC::mcUSSR);
  game().BypassPhase(TPhase::pEntry);
  phase().Initialize();
  // Just Japan decides at first: it is the pact power on the side with the initiative, and the
  // USSR waits for its Done.
  ASSERT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcJapan));
  phase().TerminateMajorPower(MC::mcJapan);
  ASSERT_FALSE(pacts().JapanCanPick);
  ASSERT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcUSSR));
  phase().TerminateMajorPower(MC::mcJapan);
  EXPECT_FALSE(pacts().JapanCanPick);
  EXPECT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcUSSR));
}

struct AtOnceCase {
  const char* name;
  TScenarioType scenario;
  bool pact;
};

class EntryPhaseEndsAtOnce : public EntryPhaseTest,
                             public ::testing::WithParamInterface<AtOnceCase> {};

TEST_P(EntryPhaseEndsAtOnce, WithoutADialog) {
  UseScenario(GetParam().scenario);
  // The two cases with a pact leave the scenario as the reason for ending, while the Global War
  // case has no pact and leaves that as the reason. Each condition is thus tested by itself.
  if (GetParam().pact) Pact(MC::mcGermany, MC::mcUSSR);
  Run();
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(game().PhaseChanging);
  EXPECT_EQ(PhaseRecords(), 1);
}

// The last argument makes the case name the test's suffix. GoogleTest needs these names to be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntryPhaseEndsAtOnce,
    ::testing::Values(AtOnceCase{"Barbarossa", TScenarioType::scBarbarossa, true},
                      AtOnceCase{"Guadalcanal", TScenarioType::scGuadalcanal, true},
                      AtOnceCase{"NoPact", TScenarioType::scGlobalWar, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace entry_phase_test
}  // namespace veltrana::testing
