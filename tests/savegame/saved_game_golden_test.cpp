// Saved games of small games compared byte for byte with the files kept in
// tests/fixtures/savegame/, and the header of a new Barbarossa game.
//
// After a deliberate change of the file's format, run these tests with the
// environment variable VELTRANA_REGENERATE_GOLDEN set (to anything): each
// writes its file anew instead of comparing. Review the difference
// (git diff) before committing it.

#include <gtest/gtest.h>

#include "support/text_difference.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/krov_game.h"
#include "game/options.h"
#include "game/player.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "recordlog/grl_state.h"
#include "recordlog/record_log_file.h"
#include "savegame/game_restore.h"
#include "savegame/saved_game.h"
#include "setup/new_game.h"
#include "setup/new_game_fixture.h"
#include "support/game_fixture.h"
#include "units/stack_fixture.h"
#include "units/unit_stacks.h"
#include "support/test_paths.h"

namespace veltrana::testing {
namespace saved_game_golden_test {

constexpr const char* kGoldenSavedAt = "Sunday, Jan 1, 2024 1:00 pm";
// The autosave folder the player chose, this computer's own: the kept
// files name no folder of the machine that made them.
constexpr const char* kGoldenAutoSaveFolder = "/home/player/Saved Games/AutoSave";

std::filesystem::path GoldenPath(std::string_view name) {
  return std::filesystem::path(VELTRANA_FIXTURES) / "savegame" / name;
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void ExpectGolden(std::string_view name, const std::string& written) {
  const std::filesystem::path path = GoldenPath(name);
  if (std::getenv("VELTRANA_REGENERATE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << written;
    GTEST_SKIP() << "wrote " << path;
  }
  ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing";
  const std::string kept = ReadBytes(path);
  if (kept != written) {
    ADD_FAILURE() << name << " differs at " << FirstDifference(kept, written, "kept", "written");
  }
}

// The file GameSaveGAM wrote under the name.
const std::string& WrittenFile(ScriptedFiles& files, std::string_view name) {
  for (const auto& [path, text] : files.files) {
    if (path.size() >= name.size() && path.compare(path.size() - name.size(), name.size(), name) == 0)
      return text;
  }
  static const std::string none;
  ADD_FAILURE() << "no file " << name;
  return none;
}

class SavedGameGoldenFiles : public GameTest {
 protected:
  void SetUp() override {
    Build(0);
    program().version = {};  // the program's own release
  }
};

// Two players with a note, a few rules and counters: the whole file.
TEST_F(SavedGameGoldenFiles, ASmallGame) {
  session().setup.optionalRules[3] = true;
  session().setup.optionalRules[80] = true;
  session().GRL().RandomNum = 4711;
  session().GRL().GRLEntryNum = 12;
  session().GRL().GRLTransNum = 9;
  game().FImpulse = 2;
  game().FDeciderMPGroup = MajorSetOf(TMajorCountries::mcGermany);
  game().SeaAreaNavalCombats.set(5);
  player(0)->FVictoryPoints = 2.5;
  player(0)->FUnitNotes.Set(17, "Hold, whatever it costs");
  session().buildCounters[0].SavedBPs = 3;
  ASSERT_TRUE(GameSaveGAM(session(), "Small.GAM", false, false));
  ExpectGolden("small_game.GAM", WrittenFile(files(), "/Small.GAM"));
}

// Units on land and at sea, and a task force that a naval interception put
// aside: the unit list and the moving stacks.
class SavedGameGoldenUnits : public StackTest {};

TEST_F(SavedGameGoldenUnits, UnitsAndATaskForce) {
  program().version = {};
  session().GRL().RandomNum = 99;
  TLandUnit* infantry = Infantry();
  Place(*infantry, kLand);
  TNavalUnit* cruiser = Ship(TUnitType::utCruiser);
  TNavalUnit* battleship = Ship(TUnitType::utBattleship);
  Place(*cruiser, kSea);
  Place(*battleship, kSea);
  TMovingStack& taskForce = stacks().MovingStackTable->AddMovingStack(
      TNavalMovementOccasions::NMOOverrun, MajorSetOf(TMajorCountries::mcGermany),
      major(TMajorCountries::mcGermany));
  taskForce.Add(cruiser);
  taskForce.Add(battleship);
  taskForce.Column = kSea.x;
  taskForce.Row = kSea.y;
  taskForce.MaxNavalMovement = 4;
  ASSERT_TRUE(GameSaveGAM(session(), "Units.GAM", false, false));
  ExpectGolden("units_and_task_force.GAM", WrittenFile(files(), "/Units.GAM"));
}

// A new game of Barbarossa on the shipped data saves, and its header reads
// back as the restore window shows it.
TEST(SavedGameHeaderOfANewGame, ANewBarbarossaGameSavesAndItsHeaderReadsBack) {
  Computer computer;
  ShippedProgramFolder shipped;
  SessionScope scope(computer.session);
  Session& session = computer.session;
  NewSoloGame(computer, shipped, TScenarioType::scBarbarossa);
  ASSERT_NE(session.Game(), nullptr);
  ASSERT_TRUE(GameSaveGAM(session, "Opening.GAM", false, false));
  const std::string& text = WrittenFile(computer.files(), "/Saved Games/Opening.GAM");
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line) && lines.size() < 7;) {
    ASSERT_FALSE(line.empty()) << lines.size();
    ASSERT_EQ(line.back(), '\r');
    line.pop_back();
    lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], "4.1.0," + std::to_string(static_cast<int>(TScenarioType::scBarbarossa)) + ",0");
  EXPECT_EQ(lines[1], "Solo,");
  // The date, the impulse, the phase, its subphase and the deciders.
  EXPECT_EQ(lines[2].rfind("May/Jun 1941,1,Setup,", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3], "|Thursday, Mar 14, 2024 1:05 pm|");
  EXPECT_EQ(lines[4].rfind("4711,", 0), 0u) << lines[4];
  EXPECT_NE(lines[4].find(",New Game,|"), std::string::npos) << lines[4];
  EXPECT_EQ(lines[5].substr(lines[5].size() - 9), ",OptRules");
  EXPECT_EQ(lines[6], "0,0,0");
}

// Files of whole-world games, made from the shipped data, that a restore
// reads and saves back byte for byte: a new Barbarossa game in its set-up,
// and Guadalcanal's, whose France is Free France and whose United States
// entry options all stand chosen.
struct TWorldGolden {
  const char* file;
  TScenarioType scenario;
};
constexpr TWorldGolden kWorldGoldens[] = {
    {"new_barbarossa.GAM", TScenarioType::scBarbarossa},
    {"new_guadalcanal.GAM", TScenarioType::scGuadalcanal},
};

TEST(SavedGameGoldenWorlds, NewGamesSaveAsKept) {
  for (const TWorldGolden& golden : kWorldGoldens) {
    SCOPED_TRACE(golden.file);
    Computer computer;
    ShippedProgramFolder shipped;
    SessionScope scope(computer.session);
    NewSoloGame(computer, shipped, golden.scenario);
    ASSERT_NE(computer.session.Game(), nullptr);
    computer.session.saving.AutoSaveFolder = kGoldenAutoSaveFolder;
    ExpectGolden(golden.file, SavedGameText(computer.session, false, kGoldenSavedAt));
  }
}

// Each kept file restores, and the restored game saves the shared text of
// the game the file was made from (what only this computer holds, such as
// its local major power, the restore works out anew).
TEST(SavedGameGoldenWorlds, KeptFilesRestoreAndSaveBackAlike) {
  ShippedProgramFolder shipped;
  for (const TWorldGolden& golden : kWorldGoldens) {
    SCOPED_TRACE(golden.file);
    const std::filesystem::path path = GoldenPath(golden.file);
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing";
    std::string made;
    {
      Computer maker;
      SessionScope scope(maker.session);
      NewSoloGame(maker, shipped, golden.scenario);
      ASSERT_NE(maker.session.Game(), nullptr);
      made = SharedSavedGameText(maker.session);
    }
    Computer computer;
    shipped.Use(computer);
    computer.scripted.program().version = {};
    SessionScope scope(computer.session);
    ASSERT_TRUE(GameRestoreGAM(computer.session, path.generic_string()));
    const std::string again = SharedSavedGameText(computer.session);
    EXPECT_TRUE(again == made) << FirstDifference(made, again, "made", "restored");
  }
}

}  // namespace saved_game_golden_test
}  // namespace veltrana::testing
