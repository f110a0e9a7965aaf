// The carrying missions on two computers: Anna (the Axis) flies, Ben's
// computer is the master. Each mission starts at
// its attack step with the same flown transports on both; the computers
// step in turn, the Done of whoever decides is pressed, and both hold the
// same game after every record until the mission has ended.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "airmissions/air_mission_phase.h"
#include "game/air_mission_state.h"
#include "game/deciders.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "savegame/saved_game.h"
#include "support/text_difference.h"
#include "world/map.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace strike_and_carry_two_computers_test {

using enum TUnitType;
using enum TAirSubPhase;

class CarryingOnTwoComputers : public ::testing::Test {
 protected:
  // Both build the game; Build then runs on each, unsent, alike.
  void Start(TPhase Phase, const std::function<void(Session&)>& Build) {
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      for (int mc = 0; mc < kMajorCountryCount; ++mc) {
        c.session.countries->Major(static_cast<MC>(mc))->SetCurrLimits({5, 5, 5, 5, 5});
        c.session.countries->Major(static_cast<MC>(mc))->SetTotalLimits({5, 5, 5, 5, 5});
      }
      return 0;
    });
    net.OnBoth([&](Computer& c) {
      Session& s = c.session;
      TSendGRLScope quiet(s, false);
      Build(s);
      TKROVGame& game = *s.Game();
      game.BypassPhase(Phase);
      game.FAirSubPhase = static_cast<std::uint8_t>(AspAntiAirD);
      game.PhaseObject(Phase)->ChangeSubPhase(static_cast<std::uint8_t>(AspAttack), MC::mcGermany);
    });
    ExpectSameGame("at the attack step");
  }

  static std::string TextOf(Computer& c) {
    SessionScope scope(c.session);
    return SharedSavedGameText(c.session);
  }
  void ExpectSameGame(const std::string& When) {
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
        << When << ": " << FirstDifference(TextOf(net.a), TextOf(net.b), "a", "b");
  }
  // Records applied on the other computer so far.
  static std::int32_t Applied(Computer& c) { return c.session.GRL().LastGRLApplied; }

  // Steps both in turn until both have left Phase; a computer whose player
  // decides with Done offered presses it. The game is compared whenever no
  // line waits.
  void RunUntilLeft(TPhase Phase) {
    for (int round = 0; round < 200; ++round) {
      bool inPhase = false;
      for (Computer* c : {&net.a, &net.b}) {
        SessionScope scope(c->session);
        TKROVGame& game = *c->session.Game();
        if (game.Phase() != Phase) continue;
        inPhase = true;
        // The returns end by Done once the player has brought the flights home.
        const auto sub = static_cast<TAirSubPhase>(game.FAirSubPhase);
        const bool returning = sub == AspReturnA || sub == AspReturnD;
        if (game.LocalDeciding && (c->shell().doneEnabled || returning)) {
          MajorPowerDone(c->session);
        } else {
          TwoComputers::Step(*c);
        }
        net.Settle();
      }
      // Each computer's own working switches follow its own steps, and the
      // master takes its own subphase change at its next step: the game is
      // compared once both have stepped and no change waits.
      const auto settled = [](Computer& c) {
        const TKROVGame& game = *c.session.Game();
        return !game.SubPhaseChanging && !game.PhaseChanging;
      };
      if (settled(net.a) && settled(net.b)) ExpectSameGame("round " + std::to_string(round) + ", " + std::to_string(Applied(net.b)) +
                     " lines applied by Ben's computer");
      if (::testing::Test::HasFailure()) {
        for (Computer* c : {&net.a, &net.b}) {
          for (const std::string& line : c->trace().lines) {
            if (line.find("GRL") != std::string::npos) ADD_FAILURE() << (c == &net.a ? "a: " : "b: ") << line;
          }
          for (const auto& line : c->session.GRL().MessageGRLsReceived) {
            if (line != nullptr) ADD_FAILURE() << (c == &net.a ? "a got: " : "b got: ") << line->GRL;
          }
        }
        return;
      }
      if (!inPhase) return;
    }
    ADD_FAILURE() << "the mission did not end";
  }

  template <class Check>
  void OnBoth(Check&& check) {
    net.OnBoth(check);
  }

  TwoComputers net;
};

TAirUnit* FlownTransport(Session& s, TSmallPoint At) {
  auto* plane = new TAirUnit("Transport", 1941, utAirTransport, fixture::Germany);
  plane->SetRange(4);
  plane->SetAirTransport(TAirTransport::atrNormal);
  plane->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
  plane->SetActiveUnit(true);
  plane->SetOutOfSupply(false);
  (void)s;
  return plane;
}

TLandUnit* Carried(TAirUnit& Transport, TUnitType Type) {
  auto* unit = new TLandUnit("Carried", true, fixture::Germany, Type, 1941);
  unit->SetMove(4);
  unit->MoveInto({TUnitPlacement::upOnMap, Transport.Column(), Transport.Row(), TTurn::tJanFeb},
                 false);
  Transport.LoadUnit(*unit, true);
  return unit;
}

// A paratroop and an air-landing unit drop into a German hex (the attack on
// an enemy hex is shown on one computer): the master (Ben's computer) makes
// the drops and the hex's end, Anna's applies them, and both find the two
// units dropped when the phase is over.
TEST_F(CarryingOnTwoComputers, AParadropIsAlikeOnBoth) {
  Start(TPhase::pParadrop, [](Session& s) {
    // The game's notional unit, which the land combats that follow ask for.
    auto* notional = new TLandUnit("Notional", true, fixture::Italy, utGarrison, 1936);
    notional->MoveInto({TUnitPlacement::upRemoved, 0, 0, TTurn::tJanFeb}, false);
    Carried(*FlownTransport(s, kOtherLand), utParatroop);
    Carried(*FlownTransport(s, kOtherLand), utAirLanding);
  });
  RunUntilLeft(TPhase::pParadrop);
  OnBoth([](Computer& c) {
    Session& s = c.session;
    const TKROVGame& game = *s.Game();
    EXPECT_NE(game.Phase(), TPhase::pParadrop);
    int dropped = 0;
    for (std::int32_t i = 0; i < s.gameUnits->Count(); ++i) {
      const TUnit* U = s.gameUnits->GetItem(i);
      if (U->IsLandUnit() && U->Paradropping() && !U->AboardTransport()) ++dropped;
    }
    EXPECT_EQ(dropped, 2);
  });
}

// An air transport over both passes: Anna keeps her unit aboard in the
// first ("Do Not Land"), the first return's Done starts the second pass,
// which lands it unasked; Ben's computer asks nothing.
TEST_F(CarryingOnTwoComputers, AnAirTransportOverBothPassesIsAlikeOnBoth) {
  Start(TPhase::pAirTransport, [](Session& s) {
    TLandUnit* unit = Carried(*FlownTransport(s, kOtherLand), utParatroop);
    unit->SetLanding(true);
    // A British fighter in the air: Ben decides the defender's return.
    auto* fighter = new TAirUnit("Fighter", 1941, utFighter, fixture::UnitedKingdom);
    fighter->SetRange(4);
    fighter->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
    fighter->SetActiveUnit(true);
  });
  net.a.messages().ExpectYesNo("airtransport.land", false);
  RunUntilLeft(TPhase::pAirTransport);
  EXPECT_EQ(net.a.messages().landFormsAsked.size(), 1u);
  EXPECT_TRUE(net.b.messages().landFormsAsked.empty());
  OnBoth([](Computer& c) {
    Session& s = c.session;
    EXPECT_TRUE(s.Game()->AirTransportSecondPass);
    for (std::int32_t i = 0; i < s.gameUnits->Count(); ++i) {
      const TUnit* U = s.gameUnits->GetItem(i);
      if (U->IsLandUnit()) {
        EXPECT_FALSE(U->AboardTransport());
      }
    }
  });
}

}  // namespace strike_and_carry_two_computers_test
}  // namespace veltrana::testing
