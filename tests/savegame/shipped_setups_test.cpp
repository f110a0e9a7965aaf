// The ready-made set-ups the program ships in Scenarios/<scenario>/: one
// saved set-up file for every power of every scenario. Each is restored
// into the power's tray as it opens in a new game, tray after tray, on the
// computer of its player: the tray empties, Check Setup finds the set-up
// legal, and the game reaches the first turn by Restore Setup alone (but
// for Communist China and the partisans, which have no saved set-ups).
//
// VELTRANA_WRITE_SETUPS=1 makes the files anew instead (tools/make-setups):
// the scripted player places each tray from the scenario's lists and the
// set-up rules' own query (the Soviet start line, the other power's start
// line covered, each unit near its group's place), from a fixed seed, and
// the power's set-up is saved as Save Setup writes it.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "game/krov_game.h"
#include "game/phase_control.h"
#include "game/phase_types.h"
#include "game/scenario_data.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "savegame/saved_setup_file.h"
#include "setup/new_game_fixture.h"
#include "setup/setup_phase.h"
#include "support/entry_pools_player.h"
#include "support/scripted_player.h"
#include "support/test_paths.h"
#include "support/turn_player.h"
#include "support/two_computers.h"

namespace veltrana::testing {
namespace shipped_setups_test {

namespace fs = std::filesystem;
using ST = TScenarioType;

bool Writing() { return std::getenv("VELTRANA_WRITE_SETUPS") != nullptr; }

std::string ScenarioNameOf(ST scenario) {
  return std::string(ScenarioTable()[static_cast<std::size_t>(scenario)].Name);
}

// The shipped file of the power whose tray computer c shows.
fs::path ShippedFile(ST scenario, Computer& c) {
  return fs::path(VELTRANA_DATA).parent_path() / "Scenarios" / ScenarioNameOf(scenario) /
         ReadyMadeSetupFileName(*c.session.Game()->LocalMajorPower());
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class ShippedSetups : public ::testing::TestWithParam<ST> {};

TEST_P(ShippedSetups, EachPowerRestoresIntoItsEmptyTrayAndTheGameReachesTheFirstTurn) {
  const ST scenario = GetParam();
  SCOPED_TRACE(ScenarioNameOf(scenario));
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  // The program's folder holds the shipped Scenarios folder, as beside the
  // program.
  for (ShippedProgramFolder* shipped : {&game.shippedA, &game.shippedB}) {
    fs::create_directory_symlink(fs::path(VELTRANA_DATA).parent_path() / "Scenarios",
                                 shipped->folder.Path() / "Scenarios");
  }
  for (Computer* c : {&tc.a, &tc.b}) c->files().onDisk = true;
  if (scenario == ST::scFascistTide || scenario == ST::scDayOfInfamy) {
    game.ChooseDirectly(scenario);
  } else {
    game.ChooseOnForm(scenario);
  }
  AnswerAsAPlayer(tc.a);
  AnswerAsAPlayer(tc.b);
  PlayEntryPoolsDialogs(tc.a);
  PlayEntryPoolsDialogs(tc.b);
  RollFromSeed(tc, 1);
  game.Start();
  const auto inSetup = [&] {
    return tc.a.session.Game()->Phase() == TPhase::pSetup || tc.b.session.Game()->Phase() == TPhase::pSetup;
  };
  int trays = 0;
  for (int guard = 0; guard < 40 && inSetup(); ++guard) {
    Computer* shown = nullptr;
    Computer* lending = nullptr;
    ASSERT_TRUE(StepBothUntil(tc, [&] {
      shown = ShownTrayOf(tc.a) != nullptr ? &tc.a : ShownTrayOf(tc.b) != nullptr ? &tc.b : nullptr;
      lending = ShownLendLeaseDialogOf(tc.a) ? &tc.a : ShownLendLeaseDialogOf(tc.b) ? &tc.b : nullptr;
      return shown != nullptr || lending != nullptr || !inSetup();
    }));
    if (lending != nullptr) {
      SessionScope scope(lending->session);
      ShownLendLeaseDialogOf(*lending)->OkDoneButClick();
      continue;
    }
    if (shown == nullptr) break;
    ++trays;
    Computer& c = *shown;
    const fs::path file = ShippedFile(scenario, c);
    const std::string power = ScriptedTurnPlayer::LocalPowerName(c);
    SCOPED_TRACE(power);
    // Communist China and the partisans have no saved set-ups (Restore
    // Setup refuses them): the player places them.
    const bool byHand = c.session.setup.SettingUpCommunistChina || IsSetupPartisansSubPhase(c.session);
    if (byHand) {
      ScriptedSetupPlayer player(3000u + static_cast<std::uint32_t>(scenario));
      const auto outcome = player.PlaceTray(tc, c, 100000, {}, {}, false);
      for (const auto& unit : outcome.unplaced) ADD_FAILURE() << unit.text;
    } else if (Writing()) {
      ScriptedSetupPlayer player(2000u + static_cast<std::uint32_t>(scenario));
      const auto outcome = player.PlaceTray(tc, c, 100000, {}, {}, false);
      for (const auto& unit : outcome.unplaced) ADD_FAILURE() << unit.text;
      SessionScope scope(c.session);
      fs::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << SetupFileText(c.session);
    } else {
      SessionScope scope(c.session);
      ASSERT_TRUE(fs::exists(file)) << file;
      c.messages().ClearShown();
      // Restore Setup offers the ready-made file in the scenario's folder of
      // the user's data, where the player chooses it.
      const std::string offered =
          SetupFilesFolder(c.session) + "/" + ReadyMadeSetupFileName(*c.session.Game()->LocalMajorPower());
      EXPECT_FALSE(fs::exists(offered));
      c.shell().fileChoices.push_back(offered);
      SetupFormOf(c.session)->ButLoadSetupClick();
      EXPECT_EQ(Read(offered), Read(file));
      for (const ShownMessage& m : c.messages().Shown()) ADD_FAILURE() << m.text;
      // The tray is empty and closed, and the set-up saves as the file.
      for (const auto& stack : SetupGroups(c.session).SetupStackTable) {
        for (std::int32_t i = 0; i < stack->Count(); ++i) {
          ADD_FAILURE() << "left in the tray: " << stack->GetItem(i)->GetName();
        }
      }
      EXPECT_FALSE(SetupFormOf(c.session) != nullptr && SetupFormOf(c.session)->Visible);
      EXPECT_EQ(SetupFileText(c.session), Read(file));
      c.messages().ClearShown();
      bool continueAnyway = false;
      // A power defaulting on its trade is asked to go on: a choice of play,
      // not a fault of the set-up.
      const bool legal = CheckSetupDone(c.session, continueAnyway);
      EXPECT_TRUE(legal || continueAnyway);
      for (const ShownMessage& m : c.messages().Shown()) ADD_FAILURE() << "Check Setup: " << m.text;
    }
    ScriptedSetupPlayer::EndSetUp(c);
  }
  EXPECT_GE(trays, 2);
  ASSERT_TRUE(StepBothUntil(tc, [&] { return !inSetup(); }));
  ExpectComputersAlike(tc, "the set-up over");
  EXPECT_EQ(tc.a.session.Game()->Phase(), TPhase::pInitiative);
}

std::string Name(const ::testing::TestParamInfo<ST>& info) {
  std::string name;
  for (const char ch : ScenarioNameOf(info.param)) {
    if (std::isalnum(static_cast<unsigned char>(ch))) name += ch;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryScenario, ShippedSetups,
                         ::testing::Values(ST::scBarbarossa, ST::scGuadalcanal, ST::scFascistTide,
                                           ST::scDayOfInfamy, ST::scMissedTheBus, ST::scLebensraum,
                                           ST::scWakingGiant, ST::scBruteForce, ST::scDarkness,
                                           ST::scDeclineAndFall, ST::scGlobalWar),
                         Name);

}  // namespace shipped_setups_test
}  // namespace veltrana::testing
