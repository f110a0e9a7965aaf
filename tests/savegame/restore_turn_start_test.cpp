// A solitaire game played to the start of an impulse (initiative, weather,
// declarations of war, action choice), saved there as its player saves it
// (or, where the player cannot save, by the game's automatic save made in
// the phase) and restored in a fresh session, goes on: the phase's own dialog opens
// again (or its Done is offered), and the restored game plays on past the
// action choice to the same game as the one that was never saved. So does
// the game restored from the last automatic save made in each of those
// phases. The dice are this computer's, not the game's: the restoring
// computer is given those the saving one had, so that both roll alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/dice.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "phases/turn_fixture.h"
#include "recordlog/grl_state.h"
#include "savegame/restore_game.h"
#include "savegame/save_moment.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/entry_pools_player.h"
#include "support/lending_player.h"
#include "support/shared_game_text.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"

namespace veltrana::testing {
namespace restore_turn_start_test {

constexpr const char* kSavedAt = "|Sunday, Jan 1, 2024 1:00 pm|";

struct TCase {
  const char* name;
  TPhase phase;
  // The game dialog the restored phase opens again; 0 when it asks none.
  int dialog;
  // Restored from the last automatic save made in the phase, even where
  // its player may save.
  bool automatic = false;
};

bool PastTheActionChoice(const Computer& c) {
  const TKROVGame& g = *c.session.Game();
  // The turn before, where the play begins, ends with the victory check.
  return g.Phase() > TPhase::pChooseAction && g.Phase() < TPhase::pVictory;
}

// Plays the computer past the action choice, on to the next point where its
// player may save: the games compared stand at the same place.
std::vector<TPhase> PlayOn(Computer& c) {
  bool passed = false;
  return Play(c, [&] {
    passed = passed || PastTheActionChoice(c);
    return passed && !c.session.Game()->PhaseChanging && CanSaveAt(SaveMomentOf(c.session));
  });
}

class RestoringAtAnImpulsesStart : public ::testing::TestWithParam<TCase> {};

TEST_P(RestoringAtAnImpulsesStart, TheRestoredPhaseAsksAgainAndTheGameGoesOn) {
  const TCase& param = GetParam();
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer first;
  Computer second;
  std::string text;
  std::string dice;
  std::vector<TPhase> played;
  {
    SessionScope scope(first.session);
    NewSoloGame(first, shipped, TScenarioType::scBarbarossa);
    ASSERT_NE(first.session.Game(), nullptr);
    TKROVGame& g = *first.session.Game();
    // A later turn's start: the reinforcements, the lending, then the
    // impulse's initiative, weather and action choice, played.
    g.BypassPhase(TPhase::pVictory);
    g.BypassImpulse(9);
    g.SetPendingPhase(TPhase::pReinforcement);
    PlayEntryPoolsDialogs(first);
    PlayLendingDialogs(first);
  }
  // The automatic saves made in the phase, the last kept, with the dice
  // as they stood then.
  std::string autoSaved;
  std::string autoSavedDice;
  first.scripted.files().written = [&](const std::string& name) {
    if (name.find("/AutoSave/") != std::string::npos && first.session.Game()->Phase() == param.phase) {
      autoSaved = first.scripted.files().files[name];
      autoSavedDice = first.session.Dice().SaveState();
    }
  };
  played = Play(first, [&] {
    const Session& s = first.session;
    const TKROVGame& g = *s.Game();
    return (!param.automatic && g.Phase() == param.phase && !g.PhaseChanging && CanSaveAt(SaveMomentOf(s))) ||
           PastTheActionChoice(first);
  });
  first.scripted.files().written = nullptr;
  if (first.session.Game()->Phase() == param.phase) {
    SessionScope scope(first.session);
    text = SavedGameText(first.session, false, kSavedAt);
    dice = first.session.Dice().SaveState();
  } else {
    // A phase its player cannot save in is restored from the automatic
    // save the game made in it.
    ASSERT_FALSE(autoSaved.empty()) << "no save in the phase; phases played " << Ordinals(played);
    text = autoSaved;
    dice = autoSavedDice;
  }
  folder.AddFile("Impulse.GAM", text);
  shipped.Use(second);
  second.scripted.program().version = {};
  ASSERT_TRUE(second.session.Dice().RestoreState(dice));
  {
    SessionScope scope(second.session);
    ASSERT_TRUE(RestoreGame(second.session, folder.Str() + "/Impulse.GAM"));
    PlayEntryPoolsDialogs(second);
    PlayLendingDialogs(second);
  }
  ASSERT_EQ(second.session.Game()->Phase(), param.phase);
  // The phase asks its question again within a few control steps, before
  // any answer.
  if (param.dialog != 0) {
    for (int i = 0; i < 50; ++i) {
      const std::vector<int>& dialogs = second.shell().gameDialogs;
      if (std::find(dialogs.begin(), dialogs.end(), param.dialog) != dialogs.end()) break;
      SessionScope scope(second.session);
      CentralControl(second.session);
    }
    const std::vector<int>& dialogs = second.shell().gameDialogs;
    EXPECT_NE(std::find(dialogs.begin(), dialogs.end(), param.dialog), dialogs.end())
        << "dialog " << param.dialog << " not opened again";
  }
  // Both games play on past the action choice, to the same game.
  const std::vector<TPhase> restored = PlayOn(second);
  ASSERT_TRUE(CanSaveAt(SaveMomentOf(second.session)))
      << "the restored game stalled in phase " << static_cast<int>(second.session.Game()->Phase()) << " after "
      << Ordinals(restored);
  EXPECT_NE(std::find_if(restored.begin(), restored.end(),
                         [](TPhase p) { return p > TPhase::pChooseAction && p < TPhase::pVictory; }),
            restored.end())
      << Ordinals(restored);
  PlayOn(first);
  ASSERT_TRUE(CanSaveAt(SaveMomentOf(first.session)));
  EXPECT_EQ(second.session.Game()->Phase(), first.session.Game()->Phase());
  EXPECT_EQ(second.session.GRL().GRLEntryNum, first.session.GRL().GRLEntryNum);
  const std::string once = SharedTextOf(first);
  const std::string again = SharedTextOf(second);
  EXPECT_TRUE(again == once) << FirstDifference(once, again, "never saved", "restored");
}

INSTANTIATE_TEST_SUITE_P(SolitaireGame, RestoringAtAnImpulsesStart,
                         ::testing::Values(TCase{"Initiative", TPhase::pInitiative, 8},
                                           TCase{"Weather", TPhase::pWeather, 10},
                                           TCase{"DeclareWar", TPhase::pDeclareWar, 0},
                                           TCase{"ChooseAction", TPhase::pChooseAction, 16},
                                           TCase{"InitiativeAutomatic", TPhase::pInitiative, 8, true},
                                           TCase{"WeatherAutomatic", TPhase::pWeather, 10, true},
                                           TCase{"DeclareWarAutomatic", TPhase::pDeclareWar, 0, true},
                                           TCase{"ChooseActionAutomatic", TPhase::pChooseAction, 16, true}),
                         [](const ::testing::TestParamInfo<TCase>& info) { return std::string(info.param.name); });

}  // namespace restore_turn_start_test
}  // namespace veltrana::testing
