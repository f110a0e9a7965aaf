// Barbarossa on two computers, Germany taking a land action in the first
// impulse: Germany decides in the rail movement phase (its rail moves and
// units at stations). The USSR, at war with reserves in its pool, is not
// asked whether to call them out: no reserve of its future force pool is
// due and its set-up tray would hold nothing, so a Yes could change nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "phases/action_form.h"
#include "game/phase_types.h"
#include "setup/new_game_fixture.h"
#include "support/end_of_turn_answers.h"
#include "support/entry_pools_player.h"
#include "support/turn_player.h"
#include "support/two_computers.h"

namespace veltrana::testing {
namespace barbarossa_first_impulse_test {

using MC = TMajorCountries;

TEST(BarbarossaFirstImpulse, GermanyRailMovesAndTheUSSRIsNotAskedInVainAboutItsReserves) {
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  game.ChooseOnForm(TScenarioType::scBarbarossa);
  AnswerTurnQuestions(tc.a);
  AnswerTurnQuestions(tc.b);
  std::vector<std::string> reservesAsked;
  for (Computer* c : {&tc.a, &tc.b}) {
    auto answer = c->messages().player;
    Computer& at = *c;
    c->messages().player = [answer, &at, &reservesAsked](std::string_view id, std::string_view text)
        -> std::optional<platform::YesNoCancel> {
      if (id == "politics.call_out_reserves") {
        const TKROVGame& g = *at.session.Game();
        reservesAsked.push_back(std::string(text) + " in phase " +
                                std::to_string(static_cast<int>(g.Phase())) + " of impulse " +
                                std::to_string(static_cast<int>(g.Impulse())));
      }
      return answer(id, text);
    };
  }
  AnswerEndOfTurnDialogs(tc.a, 7);
  AnswerEndOfTurnDialogs(tc.b, 8);
  PlayEntryPoolsDialogs(tc.a);
  PlayEntryPoolsDialogs(tc.b);
  RollFromSeed(tc, 1000);
  game.Start();
  ScriptedTurnPlayer player(1000);
  ASSERT_EQ(player.SetUp(tc), "");
  player.Join(tc);
  player.chooseAction = [](Computer& c, const TActionForm&) {
    const TMajorCountry* local = c.session.Game()->LocalMajorPower();
    return local != nullptr && local->Value == MC::mcGermany ? TMPAction::aLand : TMPAction::aPass;
  };
  bool germanyRailMoves = false;
  player.atStillPoint = [&germanyRailMoves](TwoComputers& both, const std::string&) -> std::string {
    const TKROVGame& g = *both.a.session.Game();
    if (g.Phase() == TPhase::pRailMovement && InMajorSet(g.NeedToDecideMajorPowers, MC::mcGermany) &&
        g.LocalDeciding && g.LocalMajorPower() != nullptr && g.LocalMajorPower()->Value == MC::mcGermany) {
      germanyRailMoves = true;
    }
    return {};
  };
  const int first = static_cast<int>(tc.a.session.Game()->Turn());
  const auto reached = player.Play(tc, first, TPhase::pLandCombatDeclaration);
  EXPECT_EQ(reached.refusal, "");
  EXPECT_TRUE(germanyRailMoves) << "the rail movement phase passed Germany by";
  EXPECT_EQ(reservesAsked, std::vector<std::string>{});
}

}  // namespace barbarossa_first_impulse_test
}  // namespace veltrana::testing
