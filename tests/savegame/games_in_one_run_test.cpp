// Games started and restored one after another in one run: the measure of
// whether each game is freed whole when the next comes. The run's cap of
// three games stands while it is not: today some 2 MB more are held after
// each further pair (under the sanitizers, the scripted files and messages
// left out), so the test is kept disabled as the measure to run
// (--gtest_also_run_disabled_tests) by whoever frees what remains; once it
// passes, the cap can go.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELTRANA_ALLOCATED_BYTES 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define VELTRANA_ALLOCATED_BYTES 1
#endif
#ifdef VELTRANA_ALLOCATED_BYTES
// The sanitizer's allocator tells the bytes the program holds now.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#include <cstdio>

#include "game/flag_scope.h"
#include "game/session.h"
#include "savegame/game_restore.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "ui/query_save_game.h"

namespace veltrana::testing {
namespace {

std::size_t AllocatedBytes() {
#ifdef VELTRANA_ALLOCATED_BYTES
  return __sanitizer_get_current_allocated_bytes();
#else
  return 0;
#endif
}

TEST(GamesInOneRun, DISABLED_TenGamesStartedAndRestoredLeaveTheMemoryFlat) {
#ifndef VELTRANA_ALLOCATED_BYTES
  GTEST_SKIP() << "the allocator's figures come with the sanitizers";
#endif
  ShippedProgramFolder shipped;
  Computer computer;
  TempFolder folder;
  SessionScope scope(computer.session);
  Session& s = computer.session;
  // What the scripted platform keeps of a game (its files, the messages
  // shown, the trace) is the test's, not the program's.
  computer.files().keepBytes = false;
  const auto programBytes = [&computer] {
    std::size_t kept = 0;
    for (const auto& [path, bytes] : computer.files().files) kept += path.size() + bytes.size();
    computer.messages().ClearShown();
    computer.trace().lines.clear();
    computer.trace().lines.shrink_to_fit();
    return AllocatedBytes() - kept;
  };
  std::vector<std::size_t> held;  // after each pair, a game in hand
  for (int pair = 0; pair < 10; ++pair) {
    SCOPED_TRACE(pair);
    if (s.Game() != nullptr) {
      const TFlagScope leaving(s.control.LeavingForNewGame, true);
      ASSERT_TRUE(QuerySaveGame(s, true));
    }
    NewSoloGame(computer, shipped, TScenarioType::scBarbarossa);
    ASSERT_NE(s.Game(), nullptr);
    const std::string name = "Game" + std::to_string(pair) + ".GAM";
    folder.AddFile(name, SavedGameText(s, false, "|Sunday, Jan 1, 2024 1:00 pm|"));
    {
      const TFlagScope leaving(s.control.LeavingForRestore, true);
      ASSERT_TRUE(QuerySaveGame(s, true));
    }
    ASSERT_TRUE(GameRestoreGAM(s, folder.Str() + "/" + name));
    ASSERT_NE(s.Game(), nullptr);
    held.push_back(programBytes());
  }
  EXPECT_EQ(s.control.GameStartCount, 10) << "each restore counts as a game started";
  // The first pair fills what the run keeps (the map, the counter
  // pictures, the tables); from the second on a game takes what the one
  // before it gave back.
  for (std::size_t i = 2; i < held.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(held[i], held[1] + held[1] / 100)
        << "bytes held: " << held[1] << " after the second pair, " << held[i] << " now";
  }
  std::string figures;
  for (std::size_t bytes : held) figures += std::to_string(bytes / 1024) + " KiB ";
  RecordProperty("held", figures);
  std::printf("bytes held after each pair: %s\n", figures.c_str());
}

}  // namespace
}  // namespace veltrana::testing
