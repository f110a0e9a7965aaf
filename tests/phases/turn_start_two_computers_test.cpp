// The start of a turn on two computers: Anna (the Axis) on a, Ben (the
// Allies, the master) on b. Tested: the master rolls the initiative (88),
// Anna asks for a reroll (89), which the master rolls (88), Anna's leader
// says the Axis moves first (90), the master rolls the weather (91), both
// acknowledge it, the declarations of war pass, and every Axis power chooses
// its action (111) up to the end of the impulse; the two computers hold the
// same game after every record.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "phases/action_choice.h"
#include "phases/action_form.h"
#include "phases/initiative_form.h"
#include "phases/initiative_phase.h"
#include "phases/move_first_form.h"
#include "phases/turn_fixture.h"
#include "game/weather_form.h"
#include "game/weather_phase.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_setup.h"
#include "support/two_computers.h"

namespace veltrana {
namespace {

using testing::Computer;
using testing::TwoComputers;
using enum TPhase;

// The impulse phases' own rules are not part of this test: each ends at once.
class TEndsAtOnce : public TPhaseObj {
 public:
  using TPhaseObj::TPhaseObj;
  void Initialize() override { Terminate(true); }
};

class TurnStartOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int local : {0, 1}) {
      Computer& c = local == 0 ? net.a : net.b;
      SessionScope scope(c.session);
      testing::BuildTwoPlayerGame(c, 2, local);
      testing::StandAfterSetup(c.session);
      TKROVGame& g = *c.session.Game();
      g.FDeciderP = c.session.players->GetItem(0);
      g.BypassDate(TDate(TTurn::tMarApr, 1941));
      g.BypassPhase(pLending);
      g.FInitiativeSide = TSides::sdAxis;
      g.FInitiativeBonus = static_cast<std::uint8_t>(TInitiativeBonus::iAxis1);
      for (int p = static_cast<int>(pPortAttack); p <= static_cast<int>(pTRSSupply); ++p) {
        g.ReplacePhaseObject(static_cast<TPhase>(p),
                             std::make_unique<TEndsAtOnce>(static_cast<TPhase>(p)));
      }
    }
    net.GoOnline();
    net.b.session.view.options.PickDice = true;
  }
  static TKROVGame& Game(Computer& c) { return *c.session.Game(); }
  static TPhaseInitiative& Initiative(Computer& c) { return *InitiativePhase(c.session); }
  void Dice(std::initializer_list<int> rolls) {
    for (int roll : rolls) net.b.messages().ExpectNumber("dice.number", roll);
  }
  // A control step of a computer, then every line in on both; the two hold
  // the same game.
  void StepAndCompare(Computer& c, const std::string& after) {
    TwoComputers::Step(c);
    SettleAndCompare(after);
  }
  void SettleAndCompare(const std::string& after) {
    net.Settle();
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << "after " << after;
  }
  // Runs a computer's work with its session current.
  template <class Work>
  void On(Computer& c, Work&& work) {
    SessionScope scope(c.session);
    work();
  }
  // Both step, and press Done wherever it is enabled, until both stand in
  // Phase with every line applied.
  void PlayUntil(TPhase phase) {
    std::vector<TPhase> entered{Game(net.a).Phase()};
    for (int i = 0; i < 2000; ++i) {
      const bool there = Game(net.a).Phase() == phase && Game(net.b).Phase() == phase &&
                         !Game(net.a).PhaseChanging && !Game(net.b).PhaseChanging &&
                         TwoComputers::Waiting(net.a) == 0 && TwoComputers::Waiting(net.b) == 0;
      if (there) return;
      testing::PlayStep(net.b, entered);
      testing::PlayStep(net.a, entered);
    }
    FAIL() << "never reached phase " << static_cast<int>(phase);
  }
  static int Sent(Computer& c, const std::string& kind) {
    int n = 0;
    for (const std::string& line : c.transport().sent) n += line.rfind(kind + ",", 0) == 0;
    return n;
  }
  TwoComputers net;
};

TEST_F(TurnStartOnTwoComputers, TheRecordsOfATurnsStartLeaveBothComputersAlike) {
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  On(net.b, [&] { ASSERT_TRUE(IsMasterComputer(net.b.session)); });
  const TMajorCountry* axisLeader = SideLeader(net.a.session, TSides::sdAxis);
  ASSERT_EQ(Game(net.a).LocalMajorPower(), axisLeader) << "Anna's computer plays the Axis leader";

  // The master rolls: Axis 3 + 1, Allied 5.
  Dice({3, 5});
  On(net.b, [&] { Game(net.b).SetPendingPhase(pInitiative); });
  StepAndCompare(net.b, "the initiative roll");
  EXPECT_EQ(Sent(net.b, "88"), 1);
  EXPECT_EQ(Sent(net.a, "88"), 0);
  EXPECT_EQ(Game(net.a).FInitiativeSide, TSides::sdAllied);
  ASSERT_TRUE(Initiative(net.a).Form);
  ASSERT_TRUE(Initiative(net.a).Form->RerollEnabled);
  EXPECT_FALSE(Initiative(net.b).Form->RerollEnabled) << "Ben may not ask";

  // Anna asks for a reroll; her computer rolls nothing, the master rolls
  // it in the step that takes the request in: Axis 8, Allied 2 at iNone.
  Dice({8, 2});
  On(net.a, [&] { Initiative(net.a).Form->BRerollClick(); });
  EXPECT_EQ(Initiative(net.a).RerollAskedBy, TSides::sdAxis);
  EXPECT_FALSE(Initiative(net.a).Rerolled);
  SettleAndCompare("the reroll");
  EXPECT_EQ(Sent(net.a, "89"), 1);
  EXPECT_EQ(Sent(net.b, "88"), 2);
  EXPECT_EQ(Game(net.a).FInitiativeSide, TSides::sdAxis);
  EXPECT_EQ(Game(net.b).FInitiativeBonus, static_cast<std::uint8_t>(TInitiativeBonus::iNone));

  // Both show the reroll; Anna closes it and is asked who moves first.
  TwoComputers::Step(net.a);
  TwoComputers::Step(net.b);
  On(net.a, [&] { Initiative(net.a).Form->OKButtonClick(); });
  TwoComputers::Step(net.a);
  ASSERT_TRUE(Initiative(net.a).MoveFirst);
  EXPECT_FALSE(Initiative(net.b).MoveFirst);
  // The master enters the weather as it takes the answer in, and rolls 6
  // with no modifier.
  net.a.session.weather.FModifier = 0;
  net.b.session.weather.FModifier = 0;
  Dice({6});
  On(net.a, [&] { Initiative(net.a).MoveFirst->YesClick(); });
  SettleAndCompare("who moves first");
  EXPECT_EQ(Sent(net.a, "90"), 1);
  EXPECT_EQ(Game(net.b).FFirstSide, TSides::sdAxis);
  const auto& shownB = net.b.messages().Shown();
  ASSERT_FALSE(shownB.empty());
  EXPECT_EQ(shownB.back().text, "The Axis side is moving first.");

  EXPECT_EQ(Sent(net.b, "91"), 1);
  EXPECT_EQ(net.a.session.weather.FRoll, 6);
  EXPECT_EQ(net.a.session.weather.Current(), WeatherTableEntry(TTurn::tMarApr, 6).Zones);
  auto report = [](Computer& c) {
    return static_cast<TPhaseWeather*>(Game(c).PhaseObject(pWeather))->Report;
  };
  ASSERT_TRUE(report(net.a));
  ASSERT_TRUE(report(net.b));
  On(net.a, [&] { report(net.a)->OKClick(); });
  SettleAndCompare("Anna's acknowledgement");
  EXPECT_EQ(Game(net.b).Phase(), pWeather);
  On(net.b, [&] { report(net.b)->OKClick(); });
  SettleAndCompare("Ben's acknowledgement");

  // The declarations of war pass; the Axis chooses.
  PlayUntil(pChooseAction);
  SettleAndCompare("the start of the action choice");
  auto form = [](Computer& c) {
    return static_cast<TPhaseChooseAction*>(Game(c).PhaseObject(pChooseAction))->Form;
  };
  const TMPAction choices[] = {TMPAction::aCombined, TMPAction::aPass, TMPAction::aPass};
  for (const TMPAction choice : choices) {
    TwoComputers::Step(net.a);
    ASSERT_TRUE(form(net.a));
    EXPECT_FALSE(form(net.b)) << "Ben's computer opens no action dialog";
    const TMajorCountries power = form(net.a)->MajorPower();
    On(net.a, [&] {
      form(net.a)->ButtonCheck(choice);
      ASSERT_TRUE(form(net.a)->OKClick());
    });
    SettleAndCompare(std::string(ActionName(choice)) + " of power " +
                     std::to_string(static_cast<int>(power)));
    // Ben's computer was told (after the last choice the impulse runs on
    // and the choices are cleared).
    const std::string told = net.b.session.countries->Major(power)->Name() + " chose a " +
                             ActionName(choice) + " action.";
    const auto& shown = net.b.messages().Shown();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const testing::ShownMessage& m) {
      return m.id == "action.chosen" && m.text == told;
    })) << told;
  }
  EXPECT_EQ(Sent(net.a, "111"), 3);
  const TMajorCountry* germany = net.b.session.countries->Major(TMajorCountries::mcGermany);
  EXPECT_EQ(germany->TotalLimits(),
            ActionLimits(ActionLimitRow(net.b.session, TMajorCountries::mcGermany),
                         TMPAction::aCombined, false));
  // The impulse runs to its end and the Allies' impulse begins: in
  // Mar/Apr 1941 no Allied power may declare war or break a pact, so their
  // declarations pass and they choose.
  PlayUntil(pChooseAction);
  SettleAndCompare("the end of the impulse");
  EXPECT_EQ(Game(net.a).FPhasingSide, TSides::sdAllied);
}


// A power's end of the declarations of war that reaches the other computer
// only once it chooses actions (the line was made before the sender left
// that phase) ends nothing there: Ben's computer still waits for Japan's
// choice, takes it in and both hold the same game.
TEST_F(TurnStartOnTwoComputers, ALateEndOfTheDeclarationsLeavesTheActionChoiceDue) {
  for (Computer* c : {&net.a, &net.b}) Game(*c).FPhasingSide = TSides::sdAxis;
  On(net.b, [&] { Game(net.b).SetPendingPhase(pChooseAction); });
  PlayUntil(pChooseAction);
  SettleAndCompare("the start of the action choice");
  const auto japan = MajorSetOf(TMajorCountries::mcJapan);
  ASSERT_TRUE(Game(net.b).NeedToDecideMajorPowers & japan);
  On(net.a, [&] {
    TRL_DeDo late;
    late.Phase = static_cast<std::uint8_t>(pDeclareWar);
    late.HasSubPhase = true;
    late.SubPhaseKind = 1;
    late.MajPow = static_cast<std::uint8_t>(TMajorCountries::mcJapan);
    ASSERT_TRUE(MakeGRLRecordUnapplied(net.a.session, late, TGRLTransaction::Zero, true));
  });
  SettleAndCompare("the late end of the declarations");
  EXPECT_TRUE(Game(net.b).NeedToDecideMajorPowers & japan) << "Japan still chooses";
  const auto& traced = net.b.trace().lines;
  EXPECT_TRUE(std::any_of(traced.begin(), traced.end(), [](const std::string& line) {
    return line.find("refused: the end of phase 5") != std::string::npos;
  }));

  auto form = [](Computer& c) {
    return static_cast<TPhaseChooseAction*>(Game(c).PhaseObject(pChooseAction))->Form;
  };
  // Not all pass: the end of the impulse rolls no end of the turn.
  for (const TMPAction choice : {TMPAction::aCombined, TMPAction::aPass, TMPAction::aPass}) {
    TwoComputers::Step(net.a);
    ASSERT_TRUE(form(net.a));
    On(net.a, [&] {
      form(net.a)->ButtonCheck(choice);
      ASSERT_TRUE(form(net.a)->OKClick());
    });
    SettleAndCompare(ActionName(choice));
  }
  EXPECT_EQ(Sent(net.a, "111"), 3);
  for (const std::string& line : net.b.trace().lines) {
    EXPECT_EQ(line.find("[ApplyCAct]: refused"), std::string::npos) << line;
  }
  EXPECT_EQ(net.a.session.countries->Major(TMajorCountries::mcJapan)->Action_Choice,
            net.b.session.countries->Major(TMajorCountries::mcJapan)->Action_Choice);
}

}  // namespace
}  // namespace veltrana
