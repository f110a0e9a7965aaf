#pragma once
// The air-mission phases on two computers: Anna (the Axis) flies, Ben's
// computer is the master. The fixture builds the same impulse game on both,
// starts a mission at its attack step, and steps the computers in turn until
// both have left the phase, comparing their games whenever no change waits.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "airmissions/air_mission_phase.h"
#include "game/deciders.h"
#include "units/moving_stack.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "savegame/saved_game.h"
#include "units/unit_stacks.h"
#include "support/text_difference.h"

namespace veltrana::testing {

class AirMissionsOnTwoComputers : public ::testing::Test {
 protected:
  // Both build the same impulse game, every power with limits of 5.
  void BuildBoth() {
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      for (int mc = 0; mc < kMajorCountryCount; ++mc) {
        c.session.countries->Major(static_cast<MC>(mc))->SetCurrLimits({5, 5, 5, 5, 5});
        c.session.countries->Major(static_cast<MC>(mc))->SetTotalLimits({5, 5, 5, 5, 5});
      }
      return 0;
    });
  }

  // Both build the game; Build then runs on each, unsent, alike, and the
  // phase stands at its attack step.
  void Start(TPhase Phase, const std::function<void(Session&)>& Build) {
    BuildBoth();
    net.OnBoth([&](Computer& c) {
      Session& s = c.session;
      TSendGRLScope quiet(s, false);
      Build(s);
      TKROVGame& game = *s.Game();
      game.BypassPhase(Phase);
      game.FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAntiAirD);
      game.PhaseObject(Phase)->ChangeSubPhase(static_cast<std::uint8_t>(TAirSubPhase::AspAttack),
                                              MC::mcGermany);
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
  // Records applied on the computer so far.
  static std::int32_t Applied(Computer& c) { return c.session.GRL().LastGRLApplied; }

  // Steps both in turn until both have left Phase; a computer whose player
  // decides with Done offered presses it. Act, when given, runs first on a
  // computer whose player decides; a true answer means it acted and Done
  // waits.
  void RunUntilLeft(TPhase Phase,
                    const std::function<bool(Computer&, TAirSubPhase)>& Act = nullptr) {
    for (int round = 0; round < 200; ++round) {
      bool inPhase = false;
      for (Computer* c : {&net.a, &net.b}) {
        SessionScope scope(c->session);
        TKROVGame& game = *c->session.Game();
        if (game.Phase() != Phase) continue;
        inPhase = true;
        // The returns end by Done once the player has brought the flights home.
        const auto sub = static_cast<TAirSubPhase>(game.FAirSubPhase);
        const bool returning = sub == TAirSubPhase::AspReturnA || sub == TAirSubPhase::AspReturnD;
        if (game.LocalDeciding && Act && Act(*c, sub)) {
          // acted: the records it made travel first
        } else if (game.LocalDeciding && (c->shell().doneEnabled || returning)) {
          MajorPowerDone(c->session);
        } else {
          TwoComputers::Step(*c);
        }
        net.Settle();
      }
      // Each computer's own working switches follow its own steps, and the
      // master takes its own subphase change at its next step: the game is
      // compared once both have stepped and no change waits.
      // A player's pick-up is this computer's own until the move is made.
      const auto settled = [](Computer& c) {
        const TKROVGame& game = *c.session.Game();
        const TMovingStack* moving = UnitStacks(c.session).MovingStack.get();
        return !game.SubPhaseChanging && !game.PhaseChanging &&
               (moving == nullptr || moving->Count() == 0);
      };
      if (settled(net.a) && settled(net.b)) {
        ExpectSameGame("round " + std::to_string(round) + ", " + std::to_string(Applied(net.b)) +
                       " lines applied by Ben's computer");
      }
      if (::testing::Test::HasFailure()) {
        for (Computer* c : {&net.a, &net.b}) {
          for (const std::string& line : c->trace().lines) {
            if (line.find("GRL") != std::string::npos) {
              ADD_FAILURE() << (c == &net.a ? "a: " : "b: ") << line;
            }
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

}  // namespace veltrana::testing
