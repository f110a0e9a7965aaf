// The end of a movement phase on two computers: Anna (the Axis) moves on a,
// Ben (the Allies, the master) on b. Once Anna's last power is done her
// computer waits for the master's change of phase; a control step of hers
// before it comes offers her no Done, so no late Done of a phase Ben has
// left reaches his computer.

#include <gtest/gtest.h>

#include "game/central_control.h"
#include "game/deciders.h"
#include "phases/impulse_fixture.h"
#include "game/phase_obj.h"

namespace veltrana::testing {
namespace movement_phases_two_computers_test {

using enum TPhase;

int Sent(Computer& c, const std::string& kind) {
  int n = 0;
  for (const std::string& line : c.transport().sent) n += line.rfind(kind + ",", 0) == 0;
  return n;
}

TEST(MovementPhasesOnTwoComputers, TheLastDoneEndsThePhaseAndOffersNoFurtherDone) {
  for (const TPhase phase : {pLandMovement, pNavalMovement}) {
    SCOPED_TRACE(static_cast<int>(phase));
    TwoComputers net;
    net.SameGame([&net](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      return 0;
    });
    net.OnBoth([phase](Computer& c) {
      Session& s = c.session;
      for (MC mc : {MC::mcGermany, MC::mcItaly}) {
        s.countries->Major(mc)->SetTotalLimits({2, 2, 2, 2, 2});
        s.countries->Major(mc)->SetCurrLimits({2, 2, 2, 2, 2});
      }
      for (TCountryID country : {fixture::Germany, fixture::Italy}) {
        TUnit* unit = nullptr;
        if (phase == pLandMovement) {
          unit = new TLandUnit("Inf", false, country, TUnitType::utInfantry, 1941);
        } else {
          auto* ship = new TNavalUnit("Ship", country, TUnitType::utCruiser, 1940);
          ship->SetRange(8);
          unit = ship;
        }
        unit->SetMove(4);
        unit->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
      }
      s.Game()->BypassPhase(static_cast<TPhase>(static_cast<int>(phase) - 1));
      s.Game()->SetPhase(phase);
    });
    ASSERT_EQ(net.a.session.Game()->NeedToDecideMajorPowers, MajorSetOf(MC::mcGermany, MC::mcItaly));
    // Germany, then Italy, done on Anna's computer, her control step taken
    // after each before anything of Ben's reaches her.
    for (int power = 0; power < 2; ++power) {
      ASSERT_TRUE(net.a.session.view.doneEnabled) << power;
      {
        SessionScope scope(net.a.session);
        DoneCommand(net.a.session);
      }
      TwoComputers::Step(net.a);
    }
    EXPECT_EQ(net.a.session.Game()->NeedToDecideMajorPowers, 0);
    EXPECT_FALSE(net.a.session.view.doneEnabled) << "Done offered after the phase ended";
    EXPECT_EQ(net.a.session.Game()->Phase(), phase) << "the master changes the phase";
    net.Settle();
    TwoComputers::Step(net.a);
    TwoComputers::Step(net.b);
    net.Settle();
    EXPECT_EQ(Sent(net.a, "14"), 2);
    net.OnBoth([phase](Computer& c) {
      EXPECT_NE(c.session.Game()->Phase(), phase);
      EXPECT_FALSE(c.trace().Has("refused")) << c.session.GRL().LocalPlayerIsOriginator;
    });
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
}

}  // namespace movement_phases_two_computers_test
}  // namespace veltrana::testing
