// The main window's services to the rules: the hold on United States entry
// actions, record 107 and the flag picture.

#include "game/main_form_services.h"

#include <gtest/gtest.h>

#include "countries/delayed_entry_actions.h"
#include "game/krov_game.h"
#include "recordlog/grl_state.h"
#include "support/session_fixture.h"

namespace veltrana {
namespace {

class MainFormServices : public testing::SessionTest {
 protected:
  MainFormServices() {
    session().control.NoGameActive = false;
    session().CreateGame();
    session().GRL().NetPlayActive = true;
    session().GRL().SendGRLOn = true;
  }
  int SentOfKind(const char* prefix) {
    int n = 0;
    for (const std::string& line : computer.transport().sent)
      n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
  }
};

TEST_F(MainFormServices, DelayedEntryActionsAreReplayedOnceWhenTheHoldEnds) {
  session().delayedEntryActions->Items.push_back({3, 1, 12, TSmallPoint{}});
  session().delayedEntryActions->Items.push_back({5, 2, 0, TSmallPoint{}});
  SetDelayEntryActions(session(), true);
  EXPECT_TRUE(DelayEntryActions(session()));
  SetDelayEntryActions(session(), false);
  EXPECT_FALSE(DelayEntryActions(session()));
  SetDelayEntryActions(session(), false);  // never below 0
  EXPECT_EQ(session().view.delayEntryActionsCount, 0);
  // The queue goes to the sender, which writes only on the master computer
  // of a game with the United States (us_entry_test.cpp); here none is.
  EXPECT_EQ(SentOfKind("379,"), 0);
  EXPECT_TRUE(session().delayedEntryActions->Items.empty());
  EXPECT_TRUE(timers().Enabled(platform::TimerId::MainKROVTimer));
  SetDelayEntryActions(session(), true);
  EXPECT_EQ(session().view.delayEntryActionsCount, 1);
}

TEST_F(MainFormServices, NothingIsReplayedWhileAHoldRemainsOrTheGameCloses) {
  session().delayedEntryActions->Items.push_back({3, 1, 12, TSmallPoint{}});
  SetDelayEntryActions(session(), true);
  SetDelayEntryActions(session(), true);
  SetDelayEntryActions(session(), false);
  EXPECT_EQ(SentOfKind("379,"), 0);
  session().control.FreeingGame = true;
  SetDelayEntryActions(session(), false);
  EXPECT_EQ(SentOfKind("379,"), 0);
  EXPECT_EQ(session().delayedEntryActions->Items.size(), 1u);
}

TEST_F(MainFormServices, AddToForcePoolRecordsTheMinorsNewController) {
  const auto trans = session().GRL().GRLTransNum;
  AddToForcePool(session(), 3, 40);
  ASSERT_EQ(SentOfKind("107,"), 1);
  const std::string& line = computer.transport().sent.back();
  EXPECT_EQ(line.substr(line.size() - 5), ",3,40");
  EXPECT_EQ(session().GRL().GRLTransNum, trans + 1);
  static_assert(NoSwastika());
}

}  // namespace
}  // namespace veltrana
