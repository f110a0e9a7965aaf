// The phase-control predicates: the end-of-turn roll values by impulse and
// map count, and whether the phasing side's major powers have passed.

#include "game/phase_control.h"

#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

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

TEST_F(PhaseControl, UnitsLeftInTheSetupTrayRefuseTheEndOfThePhase) {
  session().gameUnits = std::make_unique<TUnitTable>();
  CreateUnitStacks(session());
  game().BypassPhase(TPhase::pReinforcement);
  game().LocalDeciding = true;
  bool continueAnyway = true;
  EXPECT_TRUE(CheckSetupDone(session(), continueAnyway));
  EXPECT_FALSE(continueAnyway);
  auto* unit = new TLandUnit("Inf", false, 2, TUnitType::utInfantry, 1941);
  unit->MoveIntoPool(TUnitPlacement::upSetup, TTurn::tJanFeb);
  EXPECT_FALSE(CheckSetupDone(session(), continueAnyway));
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().id, phase_control_ids::kTrayNotEmpty);
  EXPECT_EQ(messages().Shown().back().text,
            "There are still units in the setup tray. You must place all units on the map "
            "before ending the phase.");
}

}  // namespace
}  // namespace veltrana
