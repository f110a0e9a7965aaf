// Anti-aircraft fire on two computers: British bombers over kLand in the
// attacking side's anti-aircraft step of a strategic bombardment. Ben's
// computer, the master and the bombing power's, records the hex's 128,
// rolls its dice outside the record (158), destroys one bomber and aborts
// the other (159); Anna's applies each line. Both hold the same game after
// every record, with the aborted bomber on its way home on both; once it is
// home the window shows again on Ben's computer to end the fire.

#include <gtest/gtest.h>

#include <functional>

#include "air_fliers.h"
#include "combat/anti_air_combat.h"
#include "game/digressions.h"
#include "phases/impulse_fixture.h"
#include "recordlog/records_air_combat.h"
#include "savegame/saved_game.h"
#include "support/text_difference.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace anti_air_two_computers_test {

class AntiAirOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      return 0;
    });
    net.OnBoth([](Computer& c) {
      Session& s = c.session;
      s.Game()->BypassPhase(TPhase::pStrategicBombardment);
      s.Game()->FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAntiAirA);
      for (int i = 0; i < 2; ++i) {
        TAirUnit* plane = AirFlier(TUnitType::utLandAir, fixture::UnitedKingdom, kLand, 1);
        plane->SetStrategic(4);
      }
      // 100 factors against 2 bombers: the 2 highest of 2 dice.
      TAirAttackHex hex;
      hex.ALocation = kLand;
      hex.AAFactorsTotal = 100;
      s.airAttackHexes->Add(hex);
    });
    ExpectSameGame("at the start");
  }
  static std::string TextOf(Computer& c) {
    SessionScope scope(c.session);
    return SharedSavedGameText(c.session);
  }
  void ExpectSameGame(const char* When) {
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
        << When << ": " << FirstDifference(TextOf(net.a), TextOf(net.b), "a", "b");
  }
  void OnBen(const std::function<void(Session&)>& Work) {
    SessionScope scope(net.b.session);
    Work(net.b.session);
  }
  TwoComputers net;
};

TEST_F(AntiAirOnTwoComputers, FireAndLossesAreAlikeOnBoth) {
  OnBen([](Session& s) { NextAntiAirCombat(s); });
  net.Settle();
  net.OnBoth(
      [](Computer& c) { EXPECT_EQ(c.session.antiAirCombat->CurrAntiAirCombatStack.Count(), 2); });
  EXPECT_TRUE(net.b.session.antiAirCombat->FireDue) << "Ben's computer rolls in its next step";
  ExpectSameGame("after 128");

  net.b.session.view.options.PickDice = true;
  net.b.messages().ExpectNumber("dice.number", 7);
  net.b.messages().ExpectNumber("dice.number", 8);
  net.OnBoth([](Computer& c) { AntiAirControlStep(c.session); });
  net.Settle();
  EXPECT_EQ(net.a.transport().sent.size(), 0u) << "Anna's computer rolls nothing";
  net.OnBoth([](Computer& c) {
    const TAntiAirCombat& combat = *c.session.antiAirCombat;
    EXPECT_EQ(combat.Damage, 15);
    EXPECT_EQ(combat.Bombing_MP, c.session.countries->Major(MC::mcCommonwealth));
    EXPECT_TRUE(c.session.airAttackHexes->GetItemData(0).Dice_Rolled);
  });
  ExpectSameGame("after 158");

  TUnit* destroyed = net.b.session.antiAirCombat->CurrAntiAirCombatStack.GetItem(0);
  TUnit* aborted = net.b.session.antiAirCombat->CurrAntiAirCombatStack.GetItem(1);
  OnBen([&](Session& s) {
    s.antiAirCombat->CurrBomber = destroyed;
    AntiAirLossButtonClick(s, TAntiAirLoss::aalDestroy);
  });
  net.Settle();
  net.OnBoth([](Computer& c) {
    const TAntiAirCombat& combat = *c.session.antiAirCombat;
    EXPECT_EQ(combat.Damage, 5);
    EXPECT_EQ(combat.CurrAntiAirCombatStack.Count(), 1);
  });
  ExpectSameGame("after 159 destroy");

  OnBen([&](Session& s) {
    s.antiAirCombat->CurrBomber = aborted;
    AntiAirLossButtonClick(s, TAntiAirLoss::aalAbort);
  });
  net.Settle();
  const std::int32_t abortedId = aborted->ID;
  net.OnBoth([abortedId](Computer& c) {
    Session& s = c.session;
    EXPECT_EQ(s.antiAirCombat->Damage, 0);
    EXPECT_EQ(s.antiAirCombat->CurrAntiAirCombatStack.Count(), 0);
    const TUnit* home = s.gameUnits->GetItem(abortedId);
    EXPECT_TRUE(home->Aborting());
    EXPECT_TRUE(UnitStacks(s).ReturnToBaseStack.UnitInStack(home));
    EXPECT_TRUE(s.Game()->DigressionInProgress);
  });
  ExpectSameGame("after 159 abort and the return to base");

  // The last bomber home (the Commonwealth's Done, applied on both): the
  // window, hidden for the return, shows again on the bombing power's
  // computer alone, with OK to end the fire.
  net.OnBoth([](Computer& c) { ReturnToBaseDigressionDecisionDone(c.session, MC::mcCommonwealth); });
  net.Settle();
  net.OnBoth([](Computer& c) { EXPECT_FALSE(c.session.Game()->DigressionInProgress); });
  const TAntiAirCombat& bens = *net.b.session.antiAirCombat;
  ASSERT_TRUE(bens.Dialog != nullptr) << "no window left to end the fire on Ben's computer";
  EXPECT_TRUE(bens.Dialog->Shown());
  EXPECT_TRUE(bens.Dialog->Buttons().OK);
  EXPECT_FALSE(net.a.session.antiAirCombat->Visible) << "Anna's computer plays no bombing power";
  ExpectSameGame("after the return to base");
}

}  // namespace anti_air_two_computers_test
}  // namespace veltrana::testing
