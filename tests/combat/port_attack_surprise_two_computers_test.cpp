// A port attack's surprise spending that reaches the other computer before
// that computer has started the port's attack: Anna's German bombers attack
// a British ship at kOtherLand, the port after kLand, where Germany won 4
// points; Ben's computer still holds kLand's surprise (6 points) as its
// current one when Anna's record 191 comes in.

#include <gtest/gtest.h>

#include "air_fliers.h"
#include "combat/spend_surprise_form.h"
#include "game/air_mission_state.h"
#include "game/game_subphases.h"
#include "phases/impulse_fixture.h"
#include "phases/phase_obj.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace port_attack_surprise_two_computers_test {

TEST(PortAttackSurpriseOnTwoComputers, ASpendingThatComesFirstIsSpentOnTheSamePort) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    return 0;
  });
  net.OnBoth([](Computer& c) {
    Session& s = c.session;
    s.Game()->BypassPhase(TPhase::pPortAttack);
    s.Game()->FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAttack);
    auto* ship = new TNavalUnit("Ship", fixture::UnitedKingdom, TUnitType::utBattleship, 1940);
    ship->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb}, false);
    TAirAttackHex hex;
    hex.ALocation = kOtherLand;
    s.airAttackHexes->Add(hex);
    SelectSurpriseHex(s, kOtherLand);
    s.Game()->CurrSurpriseHex->WinningMajorPower = MC::mcGermany;
    s.Game()->CurrSurpriseHex->SurprisePointsAvail = 4;
    SelectSurpriseHex(s, kLand);
    s.Game()->CurrSurpriseHex->WinningMajorPower = MC::mcGermany;
    s.Game()->CurrSurpriseHex->SurprisePointsAvail = 6;
    AirMissions(s).SetPending(TAirMission::amPortAttack, true);
  });
  net.a.shell().dialogFakes[TSpendSurpriseForm::kDialogNumber] = [&net] {
    net.a.session.view.spendSurpriseForm->OKClick();
    return 1;
  };
  {
    SessionScope scope(net.a.session);
    net.a.session.Game()->PhaseObject(TPhase::pPortAttack)->Process();
  }
  net.Settle();
  net.OnBoth([](Computer& c) {
    const TKROVGame& game = *c.session.Game();
    ASSERT_NE(game.CurrSurpriseHex, nullptr);
    EXPECT_EQ(game.CurrSurpriseHex->SurprisePointsAvail, 4);
    EXPECT_TRUE(game.Surprise.SurpriseStepDone);
    EXPECT_FALSE(c.trace().Has("refused NCSE"));
  });
}

}  // namespace port_attack_surprise_two_computers_test
}  // namespace veltrana::testing
