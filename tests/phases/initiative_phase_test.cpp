// The initiative: the winner of a roll and the track's dice modifiers,
// who may ask for a reroll by the track's box, and the phase on one
// computer from the master's dice through the reroll request, the reroll,
// the initiative dialog and the move-first question to record 90; the
// scenario's first turn without dice; the records a correct computer could
// not send refused.

#include "phases/initiative_phase.h"

#include <gtest/gtest.h>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/krov_game.h"
#include "phases/initiative_form.h"
#include "phases/move_first_form.h"
#include "phases/turn_fixture.h"
#include "recordlog/records_turn.h"
#include "game/scenario_data.h"

namespace veltrana {
namespace {

using enum TSides;
using enum TInitiativeBonus;

constexpr auto B(TInitiativeBonus b) {
  return static_cast<std::uint8_t>(b);
}

TEST(InitiativeRoll, TheHigherTotalWinsAndATieGoesToTheSideWithoutTheInitiative) {
  struct Case {
    std::uint8_t axis;
    std::uint8_t allied;
    TSides old;
    TSides winner;
  };
  const Case cases[] = {{7, 4, sdAllied, sdAxis}, {4, 7, sdAxis, sdAllied},
                        {6, 6, sdAxis, sdAllied}, {6, 6, sdAllied, sdAxis},
                        {12, 11, sdAxis, sdAxis}, {1, 2, sdAllied, sdAllied}};
  for (const Case& c : cases) {
    EXPECT_EQ(InitiativeWinner(c.axis, c.allied, c.old), c.winner)
        << int{c.axis} << " against " << int{c.allied};
  }
}

TEST(InitiativeRoll, TheTrackAddsToOneSidesDie) {
  const std::uint8_t axis[] = {2, 1, 0, 0, 0};
  const std::uint8_t allied[] = {0, 0, 0, 1, 2};
  for (std::uint8_t bonus = 0; bonus < 5; ++bonus) {
    EXPECT_EQ(AxisInitiativeModifier(bonus), axis[bonus]) << int{bonus};
    EXPECT_EQ(AlliedInitiativeModifier(bonus), allied[bonus]) << int{bonus};
  }
}

class Initiative : public testing::SessionTest {
 protected:
  void Build(TScenarioType scenario = TScenarioType::scGlobalWar) {
    testing::BuildSolitaireGame(computer, scenario);
    testing::KeepRecordLog(computer, folder);
    // Past the scenario's first turn.
    game().BypassDate(TDate(TTurn::tMarApr, 1941));
    game().BypassPhase(TPhase::pLending);
  }
  TKROVGame& game() { return *session().Game(); }
  TPhaseInitiative& phase() { return *InitiativePhase(session()); }
  TMajorCountry* leader(TSides side) { return SideLeader(session(), side); }
  void Dice(std::initializer_list<int> rolls) {
    session().view.options.PickDice = true;
    for (int roll : rolls) messages().ExpectNumber("dice.number", roll);
  }
  void Enter(TInitiativeBonus bonus, TSides holder) {
    game().FInitiativeBonus = B(bonus);
    game().FInitiativeSide = holder;
    game().SetPendingPhase(TPhase::pInitiative);
    CentralControl(session());
  }
  // The lines of a kind logged since the last call, from their
  // transaction number on.
  std::vector<std::vector<std::string>> Lines(int kind) {
    std::vector<std::vector<std::string>> lines;
    for (auto& fields : testing::RecordLogLines(computer, kind)) {
      lines.emplace_back(fields.begin() + 2, fields.end());
    }
    std::filesystem::remove(session().GRL().RecordLogFileName);
    testing::KeepRecordLog(computer, folder);
    return lines;
  }
  testing::TempFolder folder;
};

TEST_F(Initiative, OnlyTheLeaderWithoutTheInitiativeMayRerollWhileTheTrackAllows) {
  Build();
  struct Case {
    TInitiativeBonus bonus;
    bool axis;    // may the Axis reroll while the Allies hold the initiative
    bool allied;  // may the Allies reroll while the Axis holds it
  };
  const Case cases[] = {{iAxis2, true, false},
                        {iAxis1, true, false},
                        {iNone, true, true},
                        {iAllied1, false, true},
                        {iAllied2, false, true}};
  for (const Case& c : cases) {
    game().FInitiativeBonus = B(c.bonus);
    game().FInitiativeSide = sdAllied;
    EXPECT_EQ(SideMayReroll(session(), sdAxis), c.axis) << int{B(c.bonus)};
    EXPECT_FALSE(SideMayReroll(session(), sdAllied)) << "the side with the initiative";
    game().FInitiativeSide = sdAxis;
    EXPECT_EQ(SideMayReroll(session(), sdAllied), c.allied) << int{B(c.bonus)};
    EXPECT_FALSE(SideMayReroll(session(), sdAxis));
  }
  // Never in the scenario's first turn.
  game().BypassDate(
      TDate(session().setup.currentScenario.StartTurn, session().setup.currentScenario.StartYear));
  game().FInitiativeBonus = B(iNone);
  EXPECT_FALSE(SideMayReroll(session(), sdAllied));
}

// The Allies win the roll; the Axis asks for a reroll, which moves the
// track one box against it and which it wins; the Axis leader says it moves
// first.
TEST_F(Initiative, AnAskedRerollIsRolledByTheMasterAndMovesTheTrackAgainstTheAsker) {
  Build();
  Dice({3, 5});  // Axis 3 + 1, Allied 5
  Enter(iAxis1, sdAxis);
  ASSERT_EQ(messages().numberRequests.size(), 2u);
  EXPECT_EQ(messages().numberRequests[0].prompt, "Initiative: Axis:");
  EXPECT_EQ(messages().numberRequests[1].prompt, "Initiative: Allied:");
  EXPECT_EQ(game().FInitiativeSide, sdAllied);
  EXPECT_EQ(Lines(88),
            (std::vector<std::vector<std::string>>{{"0", "0", "4", "5", "0", "2", "1", "1"}}));
  ASSERT_TRUE(phase().Form);
  EXPECT_EQ(shell().gameDialogs.back(), TInitiativeForm::kDialogNumber);
  TInitiativeForm& form = *phase().Form;
  EXPECT_EQ(form.RollText, "Allied die roll: 5    Axis die roll: 4");
  EXPECT_TRUE(form.ExplanationVisible);
  EXPECT_EQ(form.ExplanationText,
            "The Initiative Track currently shows how the die rolls will be modified if both dice "
            "are reroll.  However, if the Axis does not ask for a reroll, then the Initiative "
            "Track will return to Axis +1.");
  EXPECT_EQ(form.BonusText, "Bonus if re-rolled: None");
  EXPECT_EQ(form.TieText, "Allied wins ties.");
  EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(leader(sdAxis)->Value));
  EXPECT_EQ(game().LocalMajorPower(), leader(sdAxis));
  EXPECT_TRUE(form.RerollEnabled);
  EXPECT_FALSE(form.OKEnabled);

  form.BRerollClick();
  EXPECT_EQ(Lines(89), (std::vector<std::vector<std::string>>{{"0", "0", "-1"}}));
  EXPECT_EQ(phase().RerollAskedBy, sdAxis);
  EXPECT_FALSE(phase().Rerolled) << "the effect rolls nothing";
  EXPECT_EQ(messages().numberRequests.size(), 2u);

  Dice({6, 6});
  CentralControl(session());
  EXPECT_EQ(messages().numberRequests[2].prompt, "Initiative Reroll: Axis:");
  EXPECT_EQ(game().FInitiativeBonus, B(iNone));
  // The Axis held the initiative when the phase began: the tie goes to the Allies.
  EXPECT_EQ(game().FInitiativeSide, sdAllied);
  EXPECT_EQ(Lines(88),
            (std::vector<std::vector<std::string>>{{"0", "0", "6", "6", "-1", "0", "1", "2"}}));
  EXPECT_TRUE(phase().Rerolled);
  EXPECT_TRUE(phase().WhoHasInitiativeSet);
  EXPECT_EQ(game().NeedToDecideMoveFirstMP, leader(sdAllied)->Value);

  // The dialog shows the reroll once more; closed, the question comes.
  CentralControl(session());
  ASSERT_TRUE(phase().Form);
  EXPECT_FALSE(phase().Form->Closed());
  EXPECT_EQ(phase().Form->InitiativeText, "Final initiative: Allied");
  EXPECT_FALSE(phase().MoveFirst);
  phase().Form->OKButtonClick();
  CentralControl(session());
  ASSERT_TRUE(phase().MoveFirst);
  EXPECT_EQ(shell().gameDialogs.back(), TMoveFirstForm::kDialogNumber);
  EXPECT_EQ(phase().MoveFirst->InitiativeText, "Final initiative: Allied");
  EXPECT_EQ(phase().MoveFirst->BonusText, "Final bonus: None");
  phase().MoveFirst->YesClick();
  const auto frst = Lines(90);
  ASSERT_EQ(frst.size(), 1u);
  EXPECT_EQ(frst[0][0], "0");
  EXPECT_EQ(frst[0][2], "1") << "the Allies move first";
  EXPECT_EQ(game().FFirstSide, sdAllied);
  EXPECT_EQ(game().FPhasingSide, sdAllied);
  EXPECT_EQ(game().FNonPhasingSide, sdAxis);
  EXPECT_EQ(messages().Shown().back().text, "The Allied side is moving first.");
  EXPECT_EQ(game().PendingPhase, TPhase::pWeather);
  EXPECT_TRUE(game().PhaseChanging);
}

// The other way round: the Axis wins, the Allies ask; the track moves one
// box towards the Axis, the record names the Allies as the askers, and a
// tie goes to the Axis, which did not hold the initiative.
TEST_F(Initiative, AnAlliedRerollMovesTheTrackTowardsTheAxis) {
  Build();
  Dice({9, 1});  // Axis 9, Allied 1 + 1
  Enter(iAllied1, sdAllied);
  EXPECT_EQ(game().FInitiativeSide, sdAxis);
  Lines(88);
  ASSERT_TRUE(phase().Form);
  EXPECT_EQ(game().LocalMajorPower(), leader(sdAllied));
  EXPECT_EQ(phase().Form->BonusText, "Bonus if re-rolled: None");
  phase().Form->BRerollClick();
  EXPECT_EQ(Lines(89), (std::vector<std::vector<std::string>>{{"0", "1", "-1"}}));
  Dice({4, 4});
  CentralControl(session());
  EXPECT_EQ(game().FInitiativeBonus, B(iNone));
  EXPECT_EQ(game().FInitiativeSide, sdAxis);
  EXPECT_EQ(Lines(88),
            (std::vector<std::vector<std::string>>{{"0", "0", "4", "4", "-1", "1", "0", "2"}}));
  EXPECT_EQ(game().NeedToDecideMoveFirstMP, leader(sdAxis)->Value);
}

TEST_F(Initiative, WithoutARerollTheLeaderOfTheInitiativeSideChoosesAtOnce) {
  Build();
  Dice({2, 9});
  Enter(iAllied2, sdAllied);
  // The Allies win, and at Allied +2 the Axis may not reroll: nobody may.
  EXPECT_EQ(game().FInitiativeSide, sdAllied);
  EXPECT_TRUE(phase().Rerolled);
  EXPECT_TRUE(phase().WhoHasInitiativeSet);
  TInitiativeForm& form = *phase().Form;
  EXPECT_FALSE(form.RerollEnabled);
  EXPECT_TRUE(form.OKEnabled);
  EXPECT_EQ(form.InitiativeText, "Final initiative: Allied");
  EXPECT_EQ(form.BonusText, "Final bonus: Allied +2");
  // While the dialog shows, nothing is asked; closing it without an answer
  // to the question lets the other side move first.
  CentralControl(session());
  EXPECT_FALSE(phase().MoveFirst);
  EXPECT_FALSE(timers().Enabled(platform::TimerId::MainKROVTimer));
  form.OKButtonClick();
  // The program steps on its timer: closing the dialog sets it going again,
  // or the question never came and the game waited.
  EXPECT_TRUE(timers().Enabled(platform::TimerId::MainKROVTimer));
  CentralControl(session());
  ASSERT_TRUE(phase().MoveFirst);
  phase().MoveFirst->FormClose();
  EXPECT_EQ(game().FPhasingSide, sdAxis);
  EXPECT_EQ(messages().Shown().back().text, "The Axis side is moving first.");
}

TEST_F(Initiative, NoRerollSettlesTheInitiativeAndASecondRequestIsIgnored) {
  Build();
  Dice({1, 4});
  Enter(iNone, sdAxis);
  EXPECT_EQ(game().FInitiativeSide, sdAllied);
  phase().Form->BNoRerollClick();
  EXPECT_EQ(Lines(89), (std::vector<std::vector<std::string>>{{"0", "1", "0"}}));
  EXPECT_TRUE(phase().Rerolled);
  EXPECT_TRUE(phase().WhoHasInitiativeSet);
  // A request that comes after the question was settled changes nothing.
  TRL_IRRR late;
  late.By = static_cast<std::uint8_t>(sdAxis);
  late.Reroll = true;
  ApplyIRRR(session(), late);
  EXPECT_EQ(phase().RerollAskedBy, sdNone);
  EXPECT_TRUE(trace().Has("[ApplyIRRR]: refused"));
}

TEST_F(Initiative, RecordsACorrectComputerCouldNotSendAreRefused) {
  Build();
  Dice({1, 4});
  Enter(iAllied2, sdAxis);  // nobody may reroll
  ASSERT_FALSE(phase().WhoGoesFirstSet);
  // The side with the initiative asks for a reroll; a roll nobody asked for.
  TRL_IRRR reroll;
  reroll.By = static_cast<std::uint8_t>(sdAllied);
  reroll.Reroll = true;
  phase().WhoHasInitiativeSet = false;
  ApplyIRRR(session(), reroll);
  EXPECT_EQ(phase().RerollAskedBy, sdNone);
  TRL_InRo roll;
  roll.AxisRoll = 5;
  roll.AlliedRoll = 3;
  roll.Rerolled = true;
  roll.Side = 0;
  roll.InitiativeSide = 0;
  roll.InitiativeBonus = B(iNone);
  ApplyInRo(session(), roll);
  EXPECT_EQ(game().FInitiativeSide, sdAllied);
  EXPECT_EQ(game().FInitiativeBonus, B(iAllied2));
  phase().WhoHasInitiativeSet = true;
  TRL_Frst first;
  first.Side = 2;
  ApplyFrst(session(), first);
  EXPECT_FALSE(phase().WhoGoesFirstSet);
  EXPECT_FALSE(game().PhaseChanging);
}

TEST_F(Initiative, TheFirstTurnRollsNoDieAndOffersNoReroll) {
  Build(TScenarioType::scMissedTheBus);
  const TScenarioData& scenario = session().setup.currentScenario;
  game().BypassDate(TDate(scenario.StartTurn, scenario.StartYear));
  Enter(iNone, sdNone);
  EXPECT_TRUE(messages().numberRequests.empty());
  EXPECT_TRUE(Lines(88).empty());
  EXPECT_EQ(game().FInitiativeSide, scenario.Initiative);
  TInitiativeForm& form = *phase().Form;
  EXPECT_FALSE(form.RerollEnabled);
  EXPECT_FALSE(form.NoRerollEnabled);
  EXPECT_TRUE(form.OKEnabled);
  EXPECT_EQ(form.RollText,
            "The scenario data dictates which side has the initiative for the first turn, but "
            "not which side moves first.");
  // The scenario leaves who moves first to the initiative side's leader.
  ASSERT_EQ(scenario.StartingSide, sdNone);
  form.OKButtonClick();
  CentralControl(session());
  ASSERT_TRUE(phase().MoveFirst);
  phase().MoveFirst->YesClick();
  EXPECT_EQ(game().FFirstSide, scenario.Initiative);
}

TEST_F(Initiative, AFirstTurnWithItsFirstMoverGivenEndsWhenTheViewersCloseTheDialog) {
  Build();
  const TScenarioData& scenario = session().setup.currentScenario;
  game().BypassDate(TDate(scenario.StartTurn, scenario.StartYear));
  ASSERT_NE(scenario.StartingSide, sdNone);
  Enter(iNone, sdNone);
  EXPECT_TRUE(phase().WhoGoesFirstSet);
  EXPECT_EQ(game().FFirstSide, scenario.StartingSide);
  EXPECT_EQ(phase().Form->RollText,
            "The scenario data dictates which side goes first for the first turn.");
  phase().Form->OKButtonClick();
  EXPECT_EQ(game().PendingPhase, TPhase::pWeather);
  EXPECT_TRUE(Lines(90).empty());
}

TEST_F(Initiative, TheAxisMovingFirstAtTheEndOf1941BringsJapanAndTheUnitedStatesToWar) {
  for (const bool fascistTide : {true, false}) {
    SCOPED_TRACE(fascistTide);
    testing::Computer other;
    SessionScope scope(other.session);
    testing::BuildSolitaireGame(
        other, fascistTide ? TScenarioType::scFascistTide : TScenarioType::scGlobalWar);
    Session& s = other.session;
    TKROVGame& g = *s.Game();
    g.BypassDate(TDate(TTurn::tNovDec, 1941));
    g.BypassPhase(TPhase::pInitiative);
    TPhaseInitiative& p = *InitiativePhase(s);
    p.WhoHasInitiativeSet = true;
    TMajorCountry* us = s.countries->Major(TMajorCountries::mcUnitedStates);
    TMajorCountry* japan = s.countries->Major(TMajorCountries::mcJapan);
    us->SetRelations(japan->ID, TRelations::crNeutral);
    japan->SetRelations(us->ID, TRelations::crNeutral);
    TRL_Frst record;
    record.Side = static_cast<std::uint8_t>(sdAxis);
    ApplyFrst(s, record);
    const TRelations expected = fascistTide ? TRelations::crWar : TRelations::crNeutral;
    EXPECT_EQ(us->StoredRelation(japan->ID), expected);
    EXPECT_EQ(japan->StoredRelation(us->ID), expected);
  }
}

// Hot seat: the question of who moves first goes to the initiative side's
// leader, and the keyboard with it.
TEST_F(Initiative, HotSeatHandsTheMoveFirstQuestionToTheLeader) {
  testing::BuildTwoPlayerGame(computer, 1);
  testing::StandAfterSetup(session());
  game().BypassDate(TDate(TTurn::tMarApr, 1941));
  game().BypassPhase(TPhase::pLending);
  Dice({1, 9});
  Enter(iAllied2, sdAllied);
  EXPECT_EQ(game().LocalMajorPower(), leader(sdAllied));
  EXPECT_FALSE(shell().switchPlayerButtons.empty());
  EXPECT_EQ(shell().switchPlayerButtons.back(), "Switch To Ben");
}

}  // namespace
}  // namespace veltrana
