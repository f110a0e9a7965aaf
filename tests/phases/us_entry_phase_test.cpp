// The US entry phase: the United States draws its markers by scenario and
// turn, then chooses its options; its Done ends the phase on every computer,
// and an end that meets a digression waits for its return. A solitaire game
// on the stack world, the United States deciding here.

#include <gtest/gtest.h>

#include <algorithm>

#include "countries/entry_pool_form.h"
#include "countries/us_entry.h"
#include "countries/us_entry_options_form.h"
#include "game/digressions.h"
#include "phases/impulse_fixture.h"
#include "game/us_entry_phase.h"
#include "support/entry_pools_player.h"

namespace veltrana::testing {
namespace us_entry_phase_test {

class USEntryPhase : public ImpulseTest {
 protected:
  void Start(TScenarioType Scenario, TTurn Turn, std::uint16_t Year) {
    Build();
    session().setup.scenario = Scenario;
    game().BypassDate(TDate(Turn, Year));
    game().FLocalMajorPower = major(MC::mcUnitedStates);
    Enter(TPhase::pUSEntry);
  }
  TPhaseUSEntry& phase() {
    return *dynamic_cast<TPhaseUSEntry*>(game().PhaseObject(TPhase::pUSEntry));
  }
  bool Ended() {
    return game().PhaseChanging && game().PendingPhase == TPhase::pProdPlanningPrelim;
  }
};

// The scenarios without the phase end it at once, on every computer.
class USEntryPhaseAbsent : public USEntryPhase,
                           public ::testing::WithParamInterface<TScenarioType> {};

TEST_P(USEntryPhaseAbsent, EndsAtOnce) {
  Start(GetParam(), TTurn::tJanFeb, 1942);
  EXPECT_TRUE(Ended());
  EXPECT_EQ(Count("37"), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, USEntryPhaseAbsent,
                         ::testing::Values(TScenarioType::scBarbarossa,
                                           TScenarioType::scGuadalcanal));

// The draws of a turn: after 1941 Global War draws twice (the extra markers
// beside), Fascist Tide once more after 1941; then the options dialog
// opens, and all choices made, one Done ends the phase. In Day of Infamy's
// March/April nothing is drawn and the phase ends.
struct DrawCase {
  TScenarioType scenario;
  TTurn turn;
  std::uint16_t year;
  std::int32_t draws;
};

class USEntryPhaseDraws : public USEntryPhase, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(USEntryPhaseDraws, DrawsThenEndsWithOneDone) {
  const DrawCase& c = GetParam();
  Start(c.scenario, c.turn, c.year);
  ASSERT_FALSE(game().PhaseChanging);
  PlayEntryPoolsDialogs(computer);
  phase().Process();
  EXPECT_EQ(Count("37"), c.draws);
  if (c.draws == 0) {
    EXPECT_TRUE(Ended());
    return;
  }
  EXPECT_TRUE(game().USEntryChitPicked);
  EXPECT_FALSE(game().PhaseChanging);
  phase().Process();
  EXPECT_NE(std::ranges::find(shell().gameDialogs, TUSEntryOptionsForm::kDialogNumber),
            shell().gameDialogs.end());
  game().AllChoicesMade = true;
  phase().Process();
  phase().Process();
  EXPECT_EQ(Count("14"), 1);
  EXPECT_TRUE(Ended());
}

INSTANTIATE_TEST_SUITE_P(
    Turns, USEntryPhaseDraws,
    ::testing::Values(DrawCase{TScenarioType::scGlobalWar, TTurn::tMarApr, 1942, 2},
                      DrawCase{TScenarioType::scGlobalWar, TTurn::tMarApr, 1941, 1},
                      DrawCase{TScenarioType::scFascistTide, TTurn::tMayJun, 1942, 2},
                      DrawCase{TScenarioType::scDayOfInfamy, TTurn::tSepOct, 1941, 2},
                      DrawCase{TScenarioType::scDayOfInfamy, TTurn::tMarApr, 1942, 0}));

// A "US Entry Pools" window left open from earlier in the turn: "OK - Done"
// of the options does not end the phase while it is open, closing it then
// does (the control steps come back with it); closed first, it leaves the
// end to the options. The control steps run as the main timer runs them,
// only while it is on.
class USEntryPhasePoolsWindow : public USEntryPhase, public ::testing::WithParamInterface<bool> {
 protected:
  void Tick() {
    if (session().Timers().Enabled(platform::TimerId::MainKROVTimer)) phase().Process();
  }
};

TEST_P(USEntryPhasePoolsWindow, EndsOnceBothAreClosed) {
  const bool poolsFirst = GetParam();
  Start(TScenarioType::scGlobalWar, TTurn::tMarApr, 1942);
  PlayEntryPoolsDialogs(computer);
  phase().Process();
  // Left open since the draws.
  ShowEntryPools(session());
  TEntryPoolForm* pools = EntryPoolForm(session());
  ASSERT_NE(pools, nullptr);
  phase().Process();
  ASSERT_EQ(shell().gameDialogs.back(), TUSEntryOptionsForm::kDialogNumber);
  // The options dialog's view makes its model as it shows.
  TUSEntryOptionsForm* options = &EnsureUSEntryOptionsForm(session());
  EXPECT_FALSE(options->PoolsButtonVisible);
  // As the views close them.
  const auto closeOptions = [&] {
    options->OKButClick();
    options->FormDestroy();
  };
  const auto closePools = [&] {
    pools->OKButClick();
    EXPECT_EQ(EntryPoolForm(session()), nullptr);
  };
  if (poolsFirst) {
    closePools();
    Tick();
    EXPECT_EQ(Count("14"), 0);
    closeOptions();
  } else {
    closeOptions();
    EXPECT_TRUE(game().AllChoicesMade);
    Tick();
    EXPECT_EQ(Count("14"), 0);
    EXPECT_FALSE(game().PhaseChanging);
    closePools();
  }
  Tick();
  Tick();
  EXPECT_EQ(Count("14"), 1);
  EXPECT_TRUE(Ended());
}

INSTANTIATE_TEST_SUITE_P(Orders, USEntryPhasePoolsWindow, ::testing::Bool());

// An end during a digression waits, without blocking, until it has returned.
TEST_F(USEntryPhase, ItsEndWaitsForARunningDigression) {
  Start(TScenarioType::scGlobalWar, TTurn::tMarApr, 1942);
  SetDigressionInProgress(session(), true);
  phase().Terminate(false);
  EXPECT_FALSE(game().PhaseChanging);
  EXPECT_TRUE(phase().EndWaiting);
  SetDigressionInProgress(session(), false);
  phase().Process();
  EXPECT_TRUE(Ended());
}

}  // namespace us_entry_phase_test
}  // namespace veltrana::testing
