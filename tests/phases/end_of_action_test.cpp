// The end of an impulse: the master computer's decision whether the turn
// ends (the end-of-turn number by impulse, map count and passes, the die
// against it), the effect of record 350 on the impulse, the sides and the
// initiative track, and what the end of every impulse clears.

#include "phases/end_of_action.h"

#include <gtest/gtest.h>

#include <optional>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_end_of_turn.h"
#include "support/game_fixture.h"

namespace veltrana {
namespace {

using MC = TMajorCountries;

// Each test puts the game into a chosen state through the fixture's helpers, then drives one of
// three entries: DecideEndOfTurn for the decision alone, EndOfTurnResult for the effect of a
// hand-made record, or the phase's Initialize for both together with the clearing at the end of an
// impulse.
class EndOfAction : public testing::GameTest {
 protected:
  // The Axis is both phasing and first to move, so an impulse that goes on passes to the Allies
  // without new weather. Tests that need another order of sides overwrite these fields afterwards.
  void Start(TScenarioType scenario, std::uint8_t impulse) {
    Build(0, scenario);
    game().BypassImpulse(impulse);
    game().BypassPhase(TPhase::pEndOfAction);
    game().FPhasingSide = TSides::sdAxis;
    game().FNonPhasingSide = TSides::sdAllied;
    game().FFirstSide = TSides::sdAxis;
  }
  void Pass(MC mc) { major(mc)->Action_Choice = TMPAction::aPass; }
  void PassAxis() {
    for (MC mc : {MC::mcGermany, MC::mcItaly, MC::mcJapan}) Pass(mc);
  }
  // With PickDice on, the die is asked for as a number, so the scripted answer fixes the roll and
  // the request stays in numberRequests. Call it before the code that rolls.
  void ScriptDie(int roll) {
    session().view.options.PickDice = true;
    messages().ExpectNumber("dice.number", roll);
  }
  // The default 255 stands for "no die rolled", the same value the decision carries when the
  // number settles the matter by itself.
  TRL_ImRo Roll(bool turnEnds, std::uint8_t roll = 255) {
    TRL_ImRo record;
    record.Roll = roll;
    record.TurnEnds = turnEnds;
    return record;
  }
};

struct DecisionCase {
  const char* name;
  TScenarioType scenario;  // Global War has 4 maps, Guadalcanal 1
  std::uint8_t impulse;
  int passes;              // 0 none, 1 all but one, 2 all
  std::optional<int> die;  // the die the player sets, when one is rolled
  const char* caption;     // asked for that die
  bool turnEnds;
  // Not a copy of passes: with everyone passing, it is 0 before impulse five and 1 on a single
  // map, and reaches 2 only with four maps.
  std::int32_t passCase;
};

// The turn ends on a die strictly below the number. At impulse 8 a die of 3 ends it when all but
// one passed (number 4), but not when nobody did (number 3).
const DecisionCase kDecisions[] = {
    {"BeforeImpulseFiveNever", TScenarioType::scGlobalWar, 4, 2, std::nullopt, "", false, 0},
    {"FiveWithOneMapNoDie", TScenarioType::scGuadalcanal, 5, 2, std::nullopt, "", false, 1},
    {"FiveWithFourMapsNoPassNoDie", TScenarioType::scGlobalWar, 5, 0, std::nullopt, "", false, 0},
    {"FiveWithFourMapsAllPassedEndsOnOne", TScenarioType::scGlobalWar, 5, 2, 1,
     "End of Turn (ends on die less than 2):", true, 2},
    {"FiveWithFourMapsAllPassedGoesOnOnTwo", TScenarioType::scGlobalWar, 5, 2, 2,
     "End of Turn (ends on die less than 2):", false, 2},
    {"FourteenWithFourMapsAllPassedEndsWithoutDie", TScenarioType::scGlobalWar, 14, 2, std::nullopt,
     "", true, 2},
    {"LateImpulsesWithOneMapAtMostNine", TScenarioType::scGuadalcanal, 20, 2, 10,
     "End of Turn (ends on die less than 10):", false, 1},
    {"AllButOneWithFourMaps", TScenarioType::scGlobalWar, 8, 1, 3,
     "End of Turn (ends on die less than 4):", true, 1},
    {"NobodyPassedAtEight", TScenarioType::scGlobalWar, 8, 0, 3,
     "End of Turn (ends on die less than 3):", false, 0},
};

class EndOfTurnDecision : public EndOfAction, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(EndOfTurnDecision, RollsOnlyWhereTheNumberAllows) {
  const DecisionCase& c = GetParam();
  Start(c.scenario, c.impulse);
  // Guadalcanal's Axis is Japan alone.
  if (c.passes == 2) PassAxis();
  // Japan is the one Axis power left that has not passed.
  if (c.passes == 1) {
    Pass(MC::mcGermany);
    Pass(MC::mcItaly);
  }
  if (c.die) ScriptDie(*c.die);
  const TEndOfTurnDecision decision = DecideEndOfTurn(session());
  EXPECT_EQ(decision.TurnEnds, c.turnEnds);
  EXPECT_EQ(decision.PassCase, c.passCase);
  EXPECT_EQ(decision.Roll, c.die ? *c.die : 255);
  // Also fails if a die is asked for where the number allows none. It must stop the test here, as
  // the next check reads the first request.
  ASSERT_EQ(messages().numberRequests.size(), c.die ? 1u : 0u);
  if (c.die) {
    EXPECT_EQ(messages().numberRequests[0].prompt, c.caption);
  }
}

// The case's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, EndOfTurnDecision, ::testing::ValuesIn(kDecisions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EndOfAction, TheImpulseAdvancesByTheWeatherUpTo255AndTheSidesSwap) {
  Start(TScenarioType::scGlobalWar, 254);
  game().BypassDate(TDate(TTurn::tNovDec, 1943));  // not the first turn
  // 254 + 4 is 258, which would wrap to 2 in a byte; the impulse must stop at 255 instead.
  session().weather.FImpulseAdvance = 4;
  EndOfTurnResult(session(), Roll(false));
  EXPECT_EQ(game().Impulse(), 255);
  EXPECT_EQ(game().FPhasingSide, TSides::sdAllied);
  EXPECT_EQ(game().FNonPhasingSide, TSides::sdAxis);
  // The Allies did not move first: no new weather.
  EXPECT_EQ(game().PendingPhase, TPhase::pDeclareWar);
  EXPECT_FALSE(session().view.endOfTurn);

  // The sides were swapped above, so now the Allies are phasing. Ending their impulse hands the
  // turn back to the Axis, which moved first, and that brings the weather phase.
  game().BypassImpulse(3);
  session().weather.FImpulseAdvance = 2;
  EndOfTurnResult(session(), Roll(false));
  EXPECT_EQ(game().Impulse(), 5);
  EXPECT_EQ(game().PendingPhase, TPhase::pWeather);
}

TEST_F(EndOfAction, TheInitiativeMovesOnlyWhenTheSideThatMovedFirstEnds) {
  using IB = TInitiativeBonus;
  struct Case {
    TSides phasing;
    TSides first;
    IB before;
    IB after;
  };
  // The track moves one step towards the other side, and a bonus already at that side's 2 stays.
  // In the last two rows the phasing side did not move first, so the bonus is kept.
  const Case cases[] = {
      {TSides::sdAxis, TSides::sdAxis, IB::iAxis1, IB::iNone},
      {TSides::sdAxis, TSides::sdAxis, IB::iAllied2, IB::iAllied2},
      {TSides::sdAllied, TSides::sdAllied, IB::iAllied1, IB::iNone},
      {TSides::sdAllied, TSides::sdAllied, IB::iAxis2, IB::iAxis2},
      {TSides::sdAllied, TSides::sdAxis, IB::iNone, IB::iNone},
      {TSides::sdAxis, TSides::sdAllied, IB::iAxis2, IB::iAxis2},
  };
  Start(TScenarioType::scGlobalWar, 9);
  for (const Case& c : cases) {
    game().FPhasingSide = c.phasing;
    game().FFirstSide = c.first;
    game().FInitiativeBonus = static_cast<std::uint8_t>(c.before);
    EndOfTurnResult(session(), Roll(true, 1));
    EXPECT_EQ(game().FInitiativeBonus, static_cast<std::uint8_t>(c.after));
    EXPECT_EQ(game().PendingPhase, TPhase::pPartisan);
  }
  EXPECT_TRUE(session().view.endOfTurn);
}

TEST_F(EndOfAction, ARestoreIntoThePhaseKeepsTheRecordedDecision) {
  Start(TScenarioType::scGlobalWar, 7);
  ScriptDie(4);
  TPhaseObj& phase = *game().PhaseObject(TPhase::pEndOfAction);
  phase.Initialize();
  EXPECT_EQ(session().GRL().Record<TRL_ImRo>().Roll, 4);
  const std::int32_t entries = session().GRL().GRLEntryNum;
  // The saved game restored in this phase starts it again.
  phase.Initialize();
  // A second decision would add entries, ask for the die again and carry the impulse on to 9.
  EXPECT_EQ(session().GRL().GRLEntryNum, entries);
  EXPECT_EQ(messages().numberRequests.size(), 1u);
  EXPECT_EQ(game().Impulse(), 8);
}

TEST_F(EndOfAction, TheEndOfAnImpulseClearsItsLimitsAndNotesTheClaimsQuestion) {
  // Before impulse five no die is rolled, so none is scripted.
  Start(TScenarioType::scGlobalWar, 2);
  // Nonzero limits, so that the clearing shows.
  major(MC::mcItaly)->SetCurrLimits({1, 2, 3, 4, 5});
  major(MC::mcItaly)->SetTotalLimits({1, 2, 3, 4, 5});
  major(MC::mcItaly)->FOffensiveHQ = 12;
  game().BessarabiaClaimState = 1;
  game().PhaseObject(TPhase::pEndOfAction)->Initialize();
  EXPECT_EQ(major(MC::mcItaly)->CurrLimits(), TLimits{});
  EXPECT_EQ(major(MC::mcItaly)->TotalLimits(), TLimits{});
  // The cleared value is 8191, not zero.
  EXPECT_EQ(major(MC::mcItaly)->FOffensiveHQ, 8191);
  // Germany will be asked about the Hungarian and Bulgarian claims.
  EXPECT_TRUE(game().HungaryBulgariaClaimsPending);
  // Of the two pending questions, this claim state raises only the one about Hungary and Bulgaria.
  EXPECT_FALSE(game().RumaniaAlignsPending);
}

}  // namespace
}  // namespace veltrana
