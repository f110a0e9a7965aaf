// The main window's End Phase and flags on two computers: Anna (the Axis) on
// a, Ben (the Allies, the master) on b, online. Anna ends Germany's set-up
// (her "yes" travels as record 14), switches from Germany to Italy with a
// flag, and ends Germany's reinforcement with End Phase. After each step
// both computers hold the same game.

#include <gtest/gtest.h>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/phase_obj.h"
#include "phases/turn_fixture.h"
#include "setup/setup_phase.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"
#include "ui/end_phase.h"

namespace veltrana {
namespace {

using testing::Computer;
using testing::TwoComputers;
using enum TPhase;
using MC = TMajorCountries;

class EndPhaseOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int local : {0, 1}) {
      Computer& c = local == 0 ? net.a : net.b;
      SessionScope scope(c.session);
      testing::BuildTwoPlayerGame(c, 2, local);
      testing::StandAfterSetup(c.session);
      c.session.Game()->FDeciderP = c.session.players->GetItem(0);
    }
    net.GoOnline();
  }
  static TKROVGame& Game(Computer& c) { return *c.session.Game(); }
  void Compare(const char* after) {
    net.Settle();
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << "after " << after;
  }
  static int Sent(Computer& c, const std::string& kind) {
    int n = 0;
    for (const std::string& line : c.transport().sent) n += line.rfind(kind + ",", 0) == 0;
    return n;
  }
  // Both computers stand where the step begins: the phase and who decides.
  void Stand(TPhase phase, TMajorCountrySet deciders) {
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      TKROVGame& g = Game(*c);
      g.BypassPhase(phase);
      g.FDeciderMPGroup = deciders;
      g.FLocalDeciderMPGroup = c == &net.a ? deciders : 0;
      g.LocalDeciding = c == &net.a;
    }
  }
  TwoComputers net;
};

TEST_F(EndPhaseOnTwoComputers, TheSetupsEndAndAFlagClickLeaveBothAlike) {
  // Germany's set-up: Anna answers the question on her computer only.
  Stand(pSetup, MajorSetOf(MC::mcGermany));
  net.OnBoth([](Computer& c) { testing::StandInSetupOf(c.session, MC::mcGermany); });
  Compare("standing in the set-up");
  net.a.messages().ExpectYesNo(end_phase_ids::kDoneSettingUp, true);
  {
    SessionScope scope(net.a.session);
    ADoneCountryExecute(net.a.session);
  }
  EXPECT_EQ(Sent(net.a, "14"), 1);
  EXPECT_EQ(net.a.messages().PendingAnswers(), 0u);
  Compare("Germany's set-up ended");

  // A flag click is this computer's: the other computer sees no record.
  Stand(pLandMovement, MajorSetOf(MC::mcGermany, MC::mcItaly));
  const std::size_t sentBefore = net.a.transport().sent.size();
  {
    SessionScope scope(net.a.session);
    Game(net.a).FLocalMajorPower = net.a.session.countries->Major(MC::mcGermany);
    FlagClick(net.a.session, static_cast<int>(MC::mcItaly));
    EXPECT_EQ(Game(net.a).LocalMajorPower(), net.a.session.countries->Major(MC::mcItaly));
  }
  EXPECT_EQ(net.a.transport().sent.size(), sentBefore);
  Compare("the flag of Italy clicked");
}

TEST_F(EndPhaseOnTwoComputers, EndPhaseInTheReinforcementLeavesBothAlike) {
  // Germany's reinforcement: Anna ends it on her computer with End Phase.
  Stand(pReinforcement, MajorSetOf(MC::mcGermany));
  Compare("standing in the reinforcement");
  {
    SessionScope scope(net.a.session);
    Game(net.a).FLocalMajorPower = net.a.session.countries->Major(MC::mcGermany);
    ADoneCountryExecute(net.a.session);
    EXPECT_FALSE(net.a.session.view.doneEnabled);
  }
  EXPECT_EQ(Sent(net.a, "14"), 1);
  EXPECT_EQ(Sent(net.b, "14"), 0);
  // The subphase change made on Anna's computer takes effect at its next
  // control step; Ben's took it from her record.
  TwoComputers::Step(net.a);
  Compare("Germany's reinforcement ended");
  for (Computer* c : {&net.a, &net.b}) {
    const TPhaseObj* reinforcement = Game(*c).PhaseObject(pReinforcement);
    ASSERT_NE(reinforcement, nullptr);
    EXPECT_EQ(reinforcement->CurrentSubPhase(MC::mcGermany),
              static_cast<std::uint8_t>(TReinforceSubPhase::RspRemoveAir));
  }
}

// Germany's Done in the placement of units made on Anna's computer while
// her move on to the removal of air units still waits for her next step:
// Ben's computer, which took that move already, ends Germany's part only
// when the Done was made in the removal of air units, as Anna's does, so
// both go on alike (to the removal of air units, and Germany's second Done).
TEST_F(EndPhaseOnTwoComputers, ADoneMadeBeforeTheRemovalOfAirLeavesBothAlike) {
  Stand(pReinforcement, MajorSetOf(MC::mcGermany));
  net.OnBoth([](Computer& c) {
    Game(c).PhaseObject(pReinforcement)
        ->SetCurrentSubPhase(MC::mcGermany, static_cast<std::uint8_t>(TReinforceSubPhase::RspPlaceUnits));
  });
  Game(net.a).FLocalMajorPower = net.a.session.countries->Major(MC::mcGermany);
  {
    SessionScope scope(net.a.session);
    Game(net.a).SetPendingReinforceSubPhase(static_cast<std::uint8_t>(TReinforceSubPhase::RspRemoveAir),
                                            MC::mcGermany);
  }
  const auto subPhase = [](Computer& c) {
    return Game(c).PhaseObject(pReinforcement)->CurrentSubPhase(MC::mcGermany);
  };
  for (int i = 0; i < 3; ++i) TwoComputers::Step(net.b);
  ASSERT_EQ(subPhase(net.b), static_cast<std::uint8_t>(TReinforceSubPhase::RspRemoveAir));
  ASSERT_EQ(subPhase(net.a), static_cast<std::uint8_t>(TReinforceSubPhase::RspPlaceUnits));
  {
    SessionScope scope(net.a.session);
    MajorPowerDone(net.a.session);
  }
  for (int i = 0; i < 20; ++i) {
    TwoComputers::Step(net.b);
    TwoComputers::Step(net.a);
  }
  Compare("Germany's Done in the placement of units");
  EXPECT_EQ(Game(net.a).Phase(), Game(net.b).Phase());
}

}  // namespace
}  // namespace veltrana
