// The phase-control predicates: the end-of-turn roll values by impulse and
// map count, and whether the phasing side's major powers have passed.

#include "game/phase_control.h"

#include <gtest/gtest.h>

#include "support/game_fixture.h"

namespace veltrana {
namespace {

using MC = TMajorCountries;

class PhaseControl : public testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Build(0);
    game().FPhasingSide = TSides::sdAxis;
    for (MC mc : {MC::mcGermany, MC::mcItaly, MC::mcJapan}) {
      major(mc)->Action_Choice = TMPAction::aLand;
    }
  }
};

TEST_F(PhaseControl, EndOfTurnRollValuesFollowTheImpulseAndTheMaps) {
  struct Case {
    std::uint8_t impulse;
    TEndOfTurnRollValues fourMaps;
    TEndOfTurnRollValues otherMaps;
  };
  const Case cases[] = {
      {1, {0, 0, 0}, {0, 0, 0}},   {4, {0, 0, 0}, {0, 0, 0}},   {5, {0, 0, 1}, {0, 0, 0}},
      {6, {0, 1, 2}, {0, 0, 1}},   {7, {1, 2, 3}, {1, 1, 2}},   {10, {4, 5, 6}, {4, 4, 5}},
      {14, {8, 9, 10}, {8, 8, 9}}, {15, {8, 9, 10}, {8, 8, 9}}, {20, {8, 9, 10}, {8, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.impulse));
    game().BypassImpulse(c.impulse);
    session().setup.currentScenario.Maps = 4;
    EXPECT_EQ(GetEndOfTurnRollValues(session()), c.fourMaps);
    session().setup.currentScenario.Maps = 2;
    EXPECT_EQ(GetEndOfTurnRollValues(session()), c.otherMaps);
  }
}

TEST_F(PhaseControl, PassingCountsThePhasingSidesPlayingPowers) {
  EXPECT_FALSE(AllPhasingMPsPassed(session()));
  EXPECT_FALSE(OnlyOnePhasingMPActing(session()));
  major(MC::mcGermany)->Action_Choice = TMPAction::aPass;
  major(MC::mcItaly)->Action_Choice = TMPAction::aPass;
  EXPECT_FALSE(AllPhasingMPsPassed(session()));
  EXPECT_TRUE(OnlyOnePhasingMPActing(session()));
  // A conquered power and one without a player count for neither.
  major(MC::mcJapan)->CompletelyConquered = true;
  EXPECT_TRUE(AllPhasingMPsPassed(session()));
  EXPECT_FALSE(OnlyOnePhasingMPActing(session()));
  major(MC::mcJapan)->CompletelyConquered = false;
  major(MC::mcJapan)->Player = nullptr;
  EXPECT_TRUE(AllPhasingMPsPassed(session()));
  // The other side's powers never count.
  major(MC::mcUSSR)->Action_Choice = TMPAction::aLand;
  EXPECT_TRUE(AllPhasingMPsPassed(session()));
}

TEST_F(PhaseControl, OnlyTheAllPassedTestAsksForLegalPowers) {
  // Japan out of the game: the passed test no longer counts it, the acting
  // test still does.
  session().setup.legalMajorCountries &= static_cast<TMajorCountrySet>(~MajorSetOf(MC::mcJapan));
  major(MC::mcGermany)->Action_Choice = TMPAction::aPass;
  major(MC::mcItaly)->Action_Choice = TMPAction::aPass;
  EXPECT_TRUE(AllPhasingMPsPassed(session()));
  EXPECT_TRUE(OnlyOnePhasingMPActing(session()));
}

TEST_F(PhaseControl, ASideWithNoEligiblePowerHasPassedButNoneActs) {
  game().FPhasingSide = TSides::sdNone;
  EXPECT_TRUE(AllPhasingMPsPassed(session()));
  EXPECT_FALSE(OnlyOnePhasingMPActing(session()));
}

}  // namespace
}  // namespace veltrana
