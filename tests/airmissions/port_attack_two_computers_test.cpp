// A port attack on two computers: Anna (the Axis) attacks a British port,
// Ben's computer is the master and writes the naval results (192). Both
// open the losses' window, whoever chooses a loss chooses on their own
// computer, both close it, and both hold the same game after every record
// until the phase has handed on.

#include <gtest/gtest.h>

#include <string>

#include "airmissions/air_mission_phase.h"
#include "combat/naval_combat_results.h"
#include "game/air_mission_state.h"
#include "game/deciders.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "savegame/saved_game.h"
#include "support/text_difference.h"
#include "world/map.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace port_attack_two_computers_test {

using enum TUnitType;
using enum TAirSubPhase;

class PortAttackOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      return 0;
    });
    net.OnBoth([&](Computer& c) {
      Session& s = c.session;
      TSendGRLScope quiet(s, false);
      s.map->SetHexControlID(kLand.x, kLand.y, fixture::UnitedKingdom);
      auto* plane = new TAirUnit("Bomber", 1941, utNavalAir, fixture::Germany);
      plane->SetRange(4);
      plane->SetAirSea(8);
      plane->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
      plane->SetActiveUnit(true);
      plane->SetOutOfSupply(false);
      for (TUnitType type : {utCruiser, utBattleship}) {
        auto* ship = new TNavalUnit("Ship", fixture::UnitedKingdom, type, 1940);
        ship->SetDefense(4);
        ship->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
      }
      TKROVGame& game = *s.Game();
      game.BypassPhase(TPhase::pPortAttack);
      AttackThePort(s);
      game.FAirSubPhase = static_cast<std::uint8_t>(AspAntiAirD);
      game.PhaseObject(TPhase::pPortAttack)
          ->ChangeSubPhase(static_cast<std::uint8_t>(AspAttack), MC::mcGermany);
    });
    ExpectSameGame("at the attack step");
  }
  // The port is attacked, its search won by Germany with no points to spend.
  static void AttackThePort(Session& s) {
    s.airAttackHexes->Clear();
    s.airAttackHexes->Add(TAirAttackTypes::aaDay, kLand);
    SelectSurpriseHex(s, kLand);
    s.Game()->CurrSurpriseHex->WinningMajorPower = MC::mcGermany;
  }

  static std::string TextOf(Computer& c) {
    SessionScope scope(c.session);
    return SharedSavedGameText(c.session);
  }
  void ExpectSameGame(const std::string& When) {
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
        << When << ": " << FirstDifference(TextOf(net.a), TextOf(net.b), "a", "b");
  }

  // One turn of a computer's player: a loss chosen, the window closed, a
  // Done pressed, or a control step.
  static void Play(Computer& c) {
    NavalCombatResultsModel* results = NavalCombatResults(c.session);
    if (results != nullptr && !results->Closed()) {
      if (results->ButtonsVisible) {
        for (const TNavalResultKind kind : {TNavalResultKind::nrDestroy, TNavalResultKind::nrDamage,
                                            TNavalResultKind::nrAbort}) {
          if (results->ButtonEnabled(kind)) {
            results->Choose(kind);
            return;
          }
        }
      }
      if (results->OKEnabled) {
        results->OKClick();
        return;
      }
    }
    TKROVGame& game = *c.session.Game();
    const auto sub = static_cast<TAirSubPhase>(game.FAirSubPhase);
    const bool returning = sub == AspReturnA || sub == AspReturnD;
    if (game.LocalDeciding && (c.shell().doneEnabled || returning)) {
      MajorPowerDone(c.session);
    } else {
      TwoComputers::Step(c);
    }
  }

  TwoComputers net;
};

TEST_F(PortAttackOnTwoComputers, TheNavalResultsSettleAlikeOnBoth) {
  bool resultsShown[2] = {false, false};
  for (int round = 0; round < 300; ++round) {
    bool inPhase = false;
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      if (c->session.Game()->Phase() != TPhase::pPortAttack) continue;
      inPhase = true;
      if (NavalCombatResults(c->session) != nullptr) resultsShown[c == &net.b ? 1 : 0] = true;
      Play(*c);
      net.Settle();
    }
    // A window's step due at a computer's next tick (the next decider
    // taking over) is compared once it has run there; a port is done on a
    // computer when its player closes the window there, so the two are
    // compared again once both have closed it.
    const auto settled = [](Computer& c) {
      const TKROVGame& game = *c.session.Game();
      const NavalCombatResultsModel* results = NavalCombatResults(c.session);
      return !game.SubPhaseChanging && !game.PhaseChanging &&
             (results == nullptr || !results->TimerOn);
    };
    const auto closed = [](Computer& c) {
      const NavalCombatResultsModel* results = NavalCombatResults(c.session);
      return results == nullptr || results->Closed();
    };
    if (closed(net.a) != closed(net.b)) continue;
    if (settled(net.a) && settled(net.b)) ExpectSameGame("round " + std::to_string(round));
    if (::testing::Test::HasFailure()) return;
    if (!inPhase) break;
  }
  EXPECT_TRUE(resultsShown[0] && resultsShown[1]) << "both opened the losses' window";
  net.OnBoth([](Computer& c) {
    EXPECT_NE(c.session.Game()->Phase(), TPhase::pPortAttack) << "the phase handed on";
    EXPECT_EQ(c.session.airAttackHexes->Count(), 0) << "the port was attacked";
    int hit = 0;
    for (std::int32_t i = 0; i < c.session.gameUnits->Count(); ++i) {
      const TUnit* U = c.session.gameUnits->GetItem(i);
      if (U->IsNavalUnit() && (!U->OnMap || U->Disrupted())) ++hit;
    }
    EXPECT_GT(hit, 0) << "the bombers' results reached the ships";
  });
  ExpectSameGame("at the end");
}

}  // namespace port_attack_two_computers_test
}  // namespace veltrana::testing
