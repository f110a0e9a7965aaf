// An air mission's anti-aircraft fire over two hexes on two computers: Anna
// (the Axis) bombs, Ben's computer is the master. The defender's units are
// chosen and their factors gathered; from there the bombing side's computer
// steps from hex to hex: it records each hex's fire, its player takes the
// losses and presses OK, and the next hex (or the attack step) follows from
// that OK alone, with both computers alike after every record.

#include <gtest/gtest.h>

#include <string>

#include "airmissions/air_mission_phase.h"
#include "airmissions/air_missions_on_two_computers.h"
#include "combat/anti_air_combat.h"
#include "game/dice.h"
#include "game/air_mission_state.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "world/map.h"

namespace veltrana::testing {
namespace anti_air_steps_two_computers_test {

using enum TUnitType;
using enum TAirSubPhase;

// The lines of a kind a computer sent.
int Sent(Computer& c, int Kind) {
  const std::string lead = std::to_string(Kind) + ",";
  int n = 0;
  for (const std::string& line : c.transport().sent) n += line.rfind(lead, 0) == 0 ? 1 : 0;
  return n;
}

// The factors gathered in each hex, and whether the table rolls dice for
// them against one bomber (the lowest of six: a hit of 1 to 4 here, taken
// as a reduction, with the dice drawn from a fixed seed).
struct TFire {
  double factors;
  bool hits;
};

class AntiAirStepsOnTwoComputers : public AirMissionsOnTwoComputers,
                                   public ::testing::WithParamInterface<TFire> {
 protected:
  // Two British hexes under German bombers, each with Factors of
  // anti-aircraft fire gathered: the phase stands in its anti-aircraft step
  // once the defender has chosen its units.
  void StartAtTheFire(TPhase Phase, double Factors) {
    BuildBoth();
    net.OnBoth([&](Computer& c) {
      Session& s = c.session;
      TSendGRLScope quiet(s, false);
      s.airAttackHexes->Clear();
      for (const TSmallPoint hex : {kLand, kOtherLand}) {
        s.map->SetHexControlID(hex.x, hex.y, fixture::UnitedKingdom);
        auto* plane = new TAirUnit("Bomber", 1941, utLandAir, fixture::Germany);
        plane->SetRange(4);
        plane->SetStrategic(3);
        plane->SetTactical(3);
        plane->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
        plane->SetActiveUnit(true);
        plane->SetOutOfSupply(false);
        auto* infantry = new TLandUnit("Land", true, fixture::UnitedKingdom, utInfantry, 1941);
        infantry->SetCombat(3);
        infantry->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
        s.airAttackHexes->Add(TAirAttackTypes::aaDay, hex)->AAFactorsTotal = Factors;
      }
      TKROVGame& game = *s.Game();
      game.BypassPhase(Phase);
      game.FAirSubPhase = static_cast<std::uint8_t>(AspAntiAirD);
      TAirMissionState& st = AirMissions(s);
      st.AntiAirSelecting = false;
      st.AntiAirDeciding = true;
      AntiAirCombatFor(s).CurrAntiAirCombat = 0;
    });
    ExpectSameGame("at the fire");
  }

  // The losses window where it shows: a reduction for each hit, then OK.
  static bool AnswerTheWindow(Computer& c, bool& shown) {
    Session& s = c.session;
    if (!s.antiAirCombat || !s.antiAirCombat->Dialog || !s.antiAirCombat->Dialog->Shown()) return false;
    shown = true;
    AntiAirCombatModel& window = *s.antiAirCombat->Dialog;
    const TAntiAirButtons buttons = window.Buttons();
    if (buttons.OK) {
      window.OKClicked();
    } else if (buttons.Reduce) {
      window.ReduceClicked();
    } else {
      ADD_FAILURE() << "only a reduction or OK is offered for " << window.DamageText() << " points";
      return false;
    }
    return true;
  }
};

// Each hex is fired at from Anna's computer, her OK goes on to the next,
// and the mission reaches its attack and ends alike on both: fire of no
// damage (no dice for so few factors) and fire that may hit.
TEST_P(AntiAirStepsOnTwoComputers, TheBombingSidesOKGoesOnFromHexToHex) {
  StartAtTheFire(TPhase::pStrategicBombardment, GetParam().factors);
  net.a.session.Dice() = TRandom(7);
  net.b.session.Dice() = TRandom(8);
  bool shown = false;
  bool attacked = false;
  RunUntilLeft(TPhase::pStrategicBombardment, [&](Computer& c, TAirSubPhase sub) {
    attacked = attacked || sub == AspAttack;
    return &c == &net.a && AnswerTheWindow(c, shown);
  });
  if (HasFailure()) return;
  EXPECT_TRUE(shown) << "the losses window showed on Anna's computer";
  EXPECT_TRUE(attacked) << "the attack step followed the fire";
  EXPECT_EQ(Sent(net.a, 128), 2) << "Anna's computer stepped to each hex";
  EXPECT_EQ(Sent(net.a, 158), 2) << "each hex's fire was rolled where the bombers' power plays";
  EXPECT_EQ(Sent(net.a, 159) > 0, GetParam().hits) << "a hit is taken as a loss";
  EXPECT_EQ(Sent(net.b, 128) + Sent(net.b, 158) + Sent(net.b, 159), 0);
  EXPECT_GE(Sent(net.b, 227), 1) << "the master resolved the bombing";
}

INSTANTIATE_TEST_SUITE_P(Fire, AntiAirStepsOnTwoComputers,
                         ::testing::Values(TFire{1.0, false}, TFire{6.0, true}),
                         [](const ::testing::TestParamInfo<TFire>& info) {
                           return std::string(info.param.hits ? "Hitting" : "NoDice");
                         });

}  // namespace anti_air_steps_two_computers_test
}  // namespace veltrana::testing
