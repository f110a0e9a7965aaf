// In Internet play a power's set-up starts from a saved game: opening the
// tray writes the save record (119) and the tray waits, hidden, for the
// control step that follows; no wait loop runs inside the opening.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/krov_game.h"
#include "game/options.h"
#include "recordlog/grl_state.h"
#include "game/setup_groups.h"
#include "setup/setup_phase.h"
#include "game/setup_tray.h"
#include "shipped_setup_fixture.h"

namespace veltrana::testing {
namespace setup_tray_save_wait_test {

// Barbarossa's USSR sets up at this computer.
class SetupTraySaveWait : public ShippedSetupTest {
 protected:
  bool USSRSetsUp() {
    if (!LoadScenario(TScenarioType::scBarbarossa)) return false;
    SetOption(TOptionalRule::Partisans, false);
    session().control.NoGameActive = false;
    CreateMovingStacks(session());
    SettingUp(TMajorCountries::mcUSSR);
    TKROVGame& game = *session().Game();
    game.FLocalMajorPower = &Power(TMajorCountries::mcUSSR);
    game.FDeciderMP = TMajorCountries::mcUSSR;
    return true;
  }
};

TEST_F(SetupTraySaveWait, TheTrayShowsOnlyAtTheControlStepAfterTheSaveRecord) {
  ASSERT_TRUE(USSRSetsUp());
  TGRLState& grl = session().GRL();
  grl.GameMode = 2;
  grl.NetPlayActive = true;
  grl.SendGRLOn = true;
  grl.ProcessingGRLsOK = true;

  const auto saves = [this] {
    const auto& sent = computer.transport().sent;
    return std::count_if(sent.begin(), sent.end(),
                         [](const std::string& line) { return line.rfind("119,", 0) == 0; });
  };
  ShowSetupTray(session());
  TSetupForm* tray = SetupFormOf(session());
  ASSERT_NE(tray, nullptr);
  EXPECT_EQ(saves(), 1);
  EXPECT_TRUE(Groups().TrayWaitingForSave);
  EXPECT_FALSE(tray->Visible);
  EXPECT_FALSE(Groups().SetupLocationTable.empty());

  // The next control step's half shows it, once.
  ShowSetupTrayAfterSave(session());
  EXPECT_TRUE(tray->Visible);
  EXPECT_FALSE(Groups().TrayWaitingForSave);
  EXPECT_EQ(saves(), 1);
}

// Outside Internet play the tray shows at once after the save.
TEST_F(SetupTraySaveWait, AHotSeatTrayShowsAtOnce) {
  ASSERT_TRUE(USSRSetsUp());
  session().GRL().GameMode = 1;
  ShowSetupTray(session());
  TSetupForm* tray = SetupFormOf(session());
  ASSERT_NE(tray, nullptr);
  EXPECT_FALSE(Groups().TrayWaitingForSave);
  EXPECT_TRUE(tray->Visible);
}

}  // namespace setup_tray_save_wait_test
}  // namespace veltrana::testing
