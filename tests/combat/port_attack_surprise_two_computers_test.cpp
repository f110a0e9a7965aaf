// A port attack's surprise spending that reaches the other computer before
// that computer has started the port's attack: Anna's German bombers attack
// a British ship at kOtherLand, the port after kLand, where Germany won 4
// points; Ben's computer still holds kLand's surprise (6 points) as its
// current one when Anna's record 191 comes in. Before kOtherLand the list
// may hold a port left without a target (kLand, where no ship lies): Anna's
// step passed over it, and so must Ben's before the points are spent.

#include <gtest/gtest.h>

#include "air_fliers.h"
#include "combat/spend_surprise_form.h"
#include "game/air_mission_state.h"
#include "game/game_subphases.h"
#include "phases/impulse_fixture.h"
#include "game/phase_obj.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace port_attack_surprise_two_computers_test {

void SpendOnTheNextPort(bool EmptyPortFirst);

TEST(PortAttackSurpriseOnTwoComputers, ASpendingThatComesFirstIsSpentOnTheSamePort) {
  for (const bool emptyPortFirst : {false, true}) {
    SCOPED_TRACE(emptyPortFirst ? "a port without a target first" : "the port first");
    SpendOnTheNextPort(emptyPortFirst);
  }
}

void SpendOnTheNextPort(bool EmptyPortFirst) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    return 0;
  });
  net.OnBoth([EmptyPortFirst](Computer& c) {
    Session& s = c.session;
    s.Game()->BypassPhase(TPhase::pPortAttack);
    s.Game()->FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAttack);
    auto* ship = new TNavalUnit("Ship", fixture::UnitedKingdom, TUnitType::utBattleship, 1940);
    ship->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb}, false);
    TAirAttackHex hex;
    if (EmptyPortFirst) {
      hex.ALocation = kLand;
      s.airAttackHexes->Add(hex);
    }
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
    TPhaseObj& phase = *net.a.session.Game()->PhaseObject(TPhase::pPortAttack);
    phase.Process();
    if (EmptyPortFirst) phase.Process();
  }
  net.Settle();
  net.OnBoth([](Computer& c) {
    const TKROVGame& game = *c.session.Game();
    ASSERT_NE(game.CurrSurpriseHex, nullptr);
    EXPECT_EQ(game.CurrSurpriseHex->SurprisePointsAvail, 4);
    EXPECT_TRUE(game.Surprise.SurpriseStepDone);
    EXPECT_FALSE(c.trace().Has("refused NCSE"));
    EXPECT_EQ(c.session.airAttackHexes->Count(), 1) << "kOtherLand stays under attack";
  });
}

}  // namespace port_attack_surprise_two_computers_test
}  // namespace veltrana::testing
