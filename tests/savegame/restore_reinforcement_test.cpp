// A game saved in the reinforcement phase and read back on another computer
// is the game saved, its supply too (the countries taking part in it were
// last chosen in the set-up, and the restore keeps them), and goes on as the
// game saved: its subphases walk on from where each power stood, and once
// both games have handed over to lending they are the same game.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "movement/supply_digest.h"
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

// The supply state of the game, by parts: a restore builds it afresh,
// where the rest of the digest is the file's.
std::vector<std::pair<std::string, std::uint64_t>> SupplyParts(const Session& session) {
  std::vector<std::pair<std::string, std::uint64_t>> parts;
  TStateDigest d;
  d.parts = &parts;
  DigestSupply(d, session);
  d.Mark("supply");
  return parts;
}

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
class RestoringInTheReinforcementPhase
    : public ::testing::TestWithParam<std::tuple<TScenarioType, int>> {
 protected:
  void SetUp() override {
    SessionScope scope(first.session);
    NewSoloGame(first, shipped, std::get<0>(GetParam()));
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
    // Each automatic save made in the phase keeps its text, and the game as
    // it stood while the file was written.
    first.scripted.files().written = [&](const std::string& name) {
      const TKROVGame& g = *first.session.Game();
      if (name.find("/AutoSave/") == std::string::npos || g.Phase() != TPhase::pReinforcement) return;
      saves.push_back({name, first.scripted.files().files[name], SharedSavedGameText(first.session),
                       SupplyParts(first.session)});
    };
    played = Play(first, [&] {
      const TKROVGame& g = *first.session.Game();
      return g.Phase() == TPhase::pLending && !g.PhaseChanging;
    });
    first.scripted.files().written = nullptr;
  }

  struct Save {
    std::string name;
    std::string text;
    std::string shared;
    std::vector<std::pair<std::string, std::uint64_t>> parts;
  };

  ShippedProgramFolder shipped;
  Computer first;
  Computer second;
  TempFolder folder;
  std::vector<TPhase> played;
  std::vector<Save> saves;
};

TEST_P(RestoringInTheReinforcementPhase, GoesOnAsTheGameSaved) {
  ASSERT_EQ(first.session.Game()->Phase(), TPhase::pLending) << Ordinals(played);
  // Entering the phase, its start, a subphase of the first side and the
  // last power's.
  ASSERT_GE(saves.size(), 6u);
  const int param = std::get<1>(GetParam());
  const std::size_t which = param < 0 ? saves.size() - 1 : static_cast<std::size_t>(param);
  const Save& save = saves[which];
  SCOPED_TRACE(save.name);
  folder.AddFile("Reinforcing.GAM", save.text);
  shipped.Use(second);
  second.scripted.program().version = {};
  {
    SessionScope scope(second.session);
    ASSERT_TRUE(RestoreGame(second.session, folder.Str() + "/Reinforcing.GAM"));
  }
  // The file of an automatic save comes back marked as one (until a Save
  // As clears the mark); the game that made it cleared it after writing.
  EXPECT_TRUE(second.session.saving.AutoSaveInProgress);
  // Read back, it is the game as it stood when saved, its supply too.
  {
    SessionScope scope(second.session);
    const std::string restored = SharedSavedGameText(second.session);
    EXPECT_TRUE(restored == save.shared) << FirstDifference(save.shared, restored, "saved", "restored");
    const auto parts = SupplyParts(second.session);
    for (std::size_t i = 0; i < parts.size() && i < save.parts.size(); ++i) {
      if (parts[i] == save.parts[i]) continue;
      ADD_FAILURE() << "the restored game first parts from the saved one in " << parts[i].first;
      break;
    }
  }
  second.session.saving.AutoSaveInProgress = false;
  const std::vector<TPhase> restored = PlayToLending(second);
  ASSERT_EQ(second.session.Game()->Phase(), TPhase::pLending)
      << "the restored game stopped in phase " << Ordinals(restored);
  EXPECT_EQ(second.session.GRL().GRLEntryNum, first.session.GRL().GRLEntryNum);
  const std::string once = SharedTextOf(first);
  const std::string again = SharedTextOf(second);
  EXPECT_TRUE(again == once) << FirstDifference(once, again, "saved", "restored");
}

INSTANTIATE_TEST_SUITE_P(AutomaticSaves, RestoringInTheReinforcementPhase,
                         ::testing::Combine(::testing::Values(TScenarioType::scGlobalWar),
                                            ::testing::Values(0, 1, 3, -1)));
INSTANTIATE_TEST_SUITE_P(OtherScenarios, RestoringInTheReinforcementPhase,
                         ::testing::Combine(::testing::Values(TScenarioType::scLebensraum,
                                                              TScenarioType::scBruteForce),
                                            ::testing::Values(0, 3, -1)));

}  // namespace
}  // namespace veltrana::testing
