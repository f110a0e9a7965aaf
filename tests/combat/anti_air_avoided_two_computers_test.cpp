// A port attack's anti-aircraft fire avoided with surprise points, on two
// computers: Anna's German bombers over kLand won 4 surprise points there.
// Anna's computer, the bombing side's, steps to the hex and offers the
// surprise first (127); Anna buys "Avoid Combat" (191); the master goes on
// with the hex (128), and both computers then take the avoidance alike: no
// die is rolled, the hex joins the avoided ones, the bombers go home through
// a return to base that the master starts, and its end finishes the hex.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "air_fliers.h"
#include "combat/air_to_air_step.h"
#include "combat/anti_air_combat.h"
#include "combat/spend_surprise_form.h"
#include "game/game_subphases.h"
#include "game/digressions.h"
#include "phases/impulse_fixture.h"
#include "savegame/saved_game.h"
#include "support/text_difference.h"
#include "units/unit_stacks.h"
#include "world/hex_list.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace anti_air_avoided_two_computers_test {

int CountSent(Computer& c, const std::string& Kind) {
  int n = 0;
  for (const std::string& line : c.transport().sent) n += line.rfind(Kind + ",", 0) == 0 ? 1 : 0;
  return n;
}

class AvoidedAntiAirOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      return 0;
    });
    net.OnBoth([this](Computer& c) {
      Session& s = c.session;
      s.Game()->BypassPhase(TPhase::pPortAttack);
      s.Game()->FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAntiAirD);
      for (int i = 0; i < 2; ++i) {
        TAirUnit* plane = AirFlier(TUnitType::utLandAir, fixture::Germany, kOtherLand, 1);
        plane->SetStrategic(4);
        if (&c == &net.b) bombers.push_back(plane->ID);
      }
      TAirAttackHex hex;
      hex.ALocation = kOtherLand;
      hex.AAFactorsTotal = 100;
      s.airAttackHexes->Add(hex);
      SelectSurpriseHex(s, kOtherLand);
      s.Game()->CurrSurpriseHex->WinningMajorPower = MC::mcGermany;
      s.Game()->CurrSurpriseHex->SurprisePointsAvail = 4;
    });
    ExpectSameGame("at the start");
    net.a.shell().dialogFakes[TSpendSurpriseForm::kDialogNumber] = [this] {
      TSpendSurpriseForm& form = *net.a.session.view.spendSurpriseForm;
      form.SpendClick(TSurpriseSpendType::ssAvoidCombat);
      form.OKClick();
      return 1;
    };
  }
  static std::string TextOf(Computer& c) {
    SessionScope scope(c.session);
    return SharedSavedGameText(c.session);
  }
  void ExpectSameGame(const char* When) {
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
        << When << ": " << FirstDifference(TextOf(net.a), TextOf(net.b), "a", "b");
  }
  TwoComputers net;
  std::vector<std::int32_t> bombers;
};

TEST_F(AvoidedAntiAirOnTwoComputers, TheBombersGoHomeAndTheHexIsFinishedAlikeOnBoth) {
  {
    SessionScope scope(net.a.session);
    NextAntiAirCombat(net.a.session);
  }
  net.Settle();
  EXPECT_EQ(CountSent(net.a, "127"), 1);
  EXPECT_EQ(CountSent(net.a, "191"), 1) << "Anna bought the avoidance";
  EXPECT_EQ(CountSent(net.b, "128"), 1);
  net.OnBoth([](Computer& c) { EXPECT_TRUE(c.session.Game()->CurrSurpriseHex->AvoidCombat); });
  ExpectSameGame("after 128");

  net.OnBoth([](Computer& c) { AntiAirControlStep(c.session); });
  net.Settle();
  EXPECT_EQ(CountSent(net.a, "158") + CountSent(net.b, "158"), 0) << "no die is rolled";
  net.OnBoth([this](Computer& c) {
    Session& s = c.session;
    EXPECT_TRUE(AvoidedCombatHexes(s).SearchHex(kOtherLand));
    bool told = false;
    for (const auto& shown : c.messages().Shown()) {
      told = told || shown.text == "The port attack was avoided.";
    }
    EXPECT_TRUE(told);
    for (const std::int32_t id : bombers) {
      EXPECT_TRUE(UnitStacks(s).ReturnToBaseStack.UnitInStack(s.gameUnits->GetItem(id)));
    }
    EXPECT_TRUE(s.Game()->DigressionInProgress);
    EXPECT_EQ(s.Game()->CurrentDigression, static_cast<std::uint8_t>(TDigression::digReturnToBase));
  });
  ExpectSameGame("in the return to base");

  // Its end finishes the hex on each computer, as the window's OK does.
  net.OnBoth([](Computer& c) {
    Session& s = c.session;
    ReturnFromDigression(s, TDigressionReturns::drAvoidCombatAntiAir);
    EXPECT_EQ(s.airAttackHexes->GetItemData(0).AAFactorsTotal, 0);
    ASSERT_NE(s.antiAirCombat, nullptr);
    EXPECT_EQ(s.antiAirCombat->CurrAntiAirCombat, 1);
    EXPECT_EQ(s.antiAirCombat->CurrAntiAirCombatStack.Count(), 0);
  });
}

}  // namespace anti_air_avoided_two_computers_test
}  // namespace veltrana::testing
