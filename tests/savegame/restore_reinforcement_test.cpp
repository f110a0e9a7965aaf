// A game saved in the reinforcement phase and read back on another computer
// goes on as the game saved: its subphases walk on from where each power
// stood, and once both games have handed over to lending they are the same
// game.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "phases/reinforcement_phase.h"
#include "phases/turn_fixture.h"
#include "recordlog/grl_state.h"
#include "savegame/restore_game.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/shared_game_text.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"

namespace veltrana::testing {
namespace {

// Plays the computer until its game has entered lending.
std::vector<TPhase> PlayToLending(Computer& c) {
  return Play(c, [&c] {
    const TKROVGame& g = *c.session.Game();
    return g.Phase() == TPhase::pLending && !g.PhaseChanging;
  });
}

// The game's automatic saves made in the reinforcement phase, in the order
// made, as the saves it makes there (as it enters the phase, as each power
// comes to a subphase) are the files a player restores it from.
class RestoringInTheReinforcementPhase : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    SessionScope scope(first.session);
    NewSoloGame(first, shipped, TScenarioType::scGlobalWar);
    ASSERT_NE(first.session.Game(), nullptr);
    TKROVGame& g = *first.session.Game();
    // Past the first turn, outside January-February: every power walks its
    // subphases on its own, the side with the initiative first.
    g.BypassPhase(TPhase::pVictory);
    g.BypassImpulse(9);
    ASSERT_NE(g.Date().Turn, TTurn::tNovDec);
    g.SetPendingPhase(TPhase::pReinforcement);
    for (Computer* c : {&first, &second}) {
      PlayEntryPoolsDialogs(*c);
      PlayLendingDialogs(*c);
    }
    // Each step that wrote an automatic save in the phase keeps its text.
    std::map<std::string, std::string> seen;
    played = Play(first, [&] {
      const TKROVGame& g = *first.session.Game();
      for (const auto& [name, text] : first.scripted.files().files) {
        if (name.find("/AutoSave/") == std::string::npos || seen[name] == text) continue;
        seen[name] = text;
        if (g.Phase() == TPhase::pReinforcement) saves.push_back({name, text});
      }
      return g.Phase() == TPhase::pLending && !g.PhaseChanging;
    });
  }

  ShippedProgramFolder shipped;
  Computer first;
  Computer second;
  TempFolder folder;
  std::vector<TPhase> played;
  std::vector<std::pair<std::string, std::string>> saves;
};

TEST_P(RestoringInTheReinforcementPhase, GoesOnAsTheGameSaved) {
  ASSERT_EQ(first.session.Game()->Phase(), TPhase::pLending) << Ordinals(played);
  // Entering the phase, its start, a subphase of the first side and the
  // last power's.
  ASSERT_GE(saves.size(), 6u);
  const std::size_t which = GetParam() < 0 ? saves.size() - 1 : static_cast<std::size_t>(GetParam());
  const auto& [name, text] = saves[which];
  SCOPED_TRACE(name);
  folder.AddFile("Reinforcing.GAM", text);
  shipped.Use(second);
  second.scripted.program().version = {};
  {
    SessionScope scope(second.session);
    ASSERT_TRUE(RestoreGame(second.session, folder.Str() + "/Reinforcing.GAM"));
  }
  // The file of an automatic save comes back marked as one (until a Save
  // As clears the mark); the game that made it cleared it after writing.
  EXPECT_TRUE(second.session.saving.AutoSaveInProgress);
  second.session.saving.AutoSaveInProgress = false;
  const std::vector<TPhase> restored = PlayToLending(second);
  ASSERT_EQ(second.session.Game()->Phase(), TPhase::pLending)
      << "the restored game stopped in phase " << Ordinals(restored);
  EXPECT_EQ(second.session.GRL().GRLEntryNum, first.session.GRL().GRLEntryNum);
  const std::string once = SharedTextOf(first);
  const std::string again = SharedTextOf(second);
  EXPECT_TRUE(again == once) << FirstDifference(once, again, "saved", "restored");
}

INSTANTIATE_TEST_SUITE_P(AutomaticSaves, RestoringInTheReinforcementPhase, ::testing::Values(0, 1, 3, -1));

}  // namespace
}  // namespace veltrana::testing
