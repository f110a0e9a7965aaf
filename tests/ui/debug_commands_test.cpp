// The hidden Debug menu's commands: picking die rolls (record 363) and
// unrestricted war declarations and alignments (record 364) reach every
// computer; the seed is this computer's own.

#include "ui/debug_commands.h"

#include <gtest/gtest.h>

#include "game/dice.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"
#include "support/two_computers.h"
#include "ui/action_table.h"
#include "ui/main_form.h"

namespace veltrana {
namespace debug_commands_test {

using testing::Computer;
using testing::TwoComputers;

class DebugCommands : public testing::GameTest {
 protected:
  // The members are built before this body runs, so form is bound to the session first; FormCreate
  // waits until Build has set up the game.
  DebugCommands() {
    Build(0);
    form.FormCreate();
  }
  bool Run(const char* name) { return ExecuteCommand(session(), form, table, name); }
  // Runs the update pass before reading, so the mark reflects the current settings and not those
  // at an earlier pass.
  bool Checked(const char* name) {
    ActionManagerUpdate(session(), form, table);
    return table.Action(name).Checked;
  }

  TMainForm form{session()};
  TActionTable table;
};

TEST_F(DebugCommands, PickDieRollsFlipsTheSettingAndItsCheckMarkThroughItsRecord) {
  EXPECT_FALSE(Checked("APick_Dice"));
  Run("APick_Dice");
  // Including the comma compares the whole record number: a longer number that merely begins with
  // 363 would not match.
  EXPECT_EQ(session().GRL().LastGRLLine.substr(0, 4), "363,");
  EXPECT_TRUE(session().view.options.PickDice);
  EXPECT_TRUE(Checked("APick_Dice"));
  Run("APick_Dice");
  EXPECT_FALSE(session().view.options.PickDice);
  EXPECT_FALSE(Checked("APick_Dice"));
  // While the game is busy nothing is recorded.
  const std::string last = session().GRL().LastGRLLine;
  // PickDice is off here, so a command that got through would turn it on and replace the last
  // line; both are compared.
  session().control.RestoringGame = true;
  Run("APick_Dice");
  EXPECT_EQ(session().GRL().LastGRLLine, last);
  EXPECT_FALSE(session().view.options.PickDice);
  session().control.RestoringGame = false;
}

TEST_F(DebugCommands, UnrestrictedWarAndAlignmentRunsEvenWhileBusyAndSwitchesTheGamesRule) {
  // The same busy flag that stops the die roll command is raised here, yet record 364 must still
  // be made. The rule is held by the game and mirrored in the view options, so both are checked
  // along with the menu mark.
  session().control.RestoringGame = true;
  Run("AUnrestricted_War_Align");
  session().control.RestoringGame = false;
  EXPECT_EQ(session().GRL().LastGRLLine.substr(0, 4), "364,");
  EXPECT_TRUE(game().UnrestrictedWarAlign);
  EXPECT_TRUE(session().view.options.UnrestrictedWarAlignChecked);
  EXPECT_TRUE(Checked("AUnrestricted_War_Align"));
  Run("AUnrestricted_War_Align");
  EXPECT_FALSE(game().UnrestrictedWarAlign);
  EXPECT_FALSE(Checked("AUnrestricted_War_Align"));
}

TEST_F(DebugCommands, SetSeedIsNeverOfferedAndAsksNothing) {
  session().CreateGame();
  // Run after a game has been created, the command must leave the list of number prompts empty.
  Run("ASet_Seed");
  EXPECT_TRUE(messages().numberRequests.empty());
}

TEST_F(DebugCommands, ShowStartingSeedTellsTheSeedTheGameWasCreatedWith) {
  // The order matters: the generator holds 4242 when the game is created and is replaced by one
  // seeded with 7 afterwards. A command reading the current generator instead of the seed kept at
  // creation would not report 4242.
  session().Dice() = TRandom(4242);
  session().CreateGame();
  session().Dice() = TRandom(7);  // later rolls do not change it
  Run("AShow_Seed");
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].id, debug_ids::kStartingSeed);
  EXPECT_EQ(messages().Shown()[0].text, "The seed at the start of the game was 4242.");
}

// Anna (a) and Ben (b) online: either setting made on one computer holds on
// both, and the games stay alike.
TEST(DebugCommandsOnTwoComputers, BothSettingsReachTheOtherComputer) {
  TwoComputers net;
  net.SameGame([](Computer& c) {
    testing::BuildTwoPlayerGame(c, 2);
    return 0;
  });
  net.OnBoth([](Computer& c) { c.session.GRL().GameMode = 2; });
  // Equal digests before the commands make the later comparison meaningful: a difference found
  // then comes from the two settings, not from the setup.
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  // Counted after the setup, so that SentKinds lists just the lines the two commands send.
  const std::size_t sent = net.a.transport().sent.size();
  {
    SessionScope scope(net.a.session);
    APickDiceExecute(net.a.session);
    AUnrestrictedWarAlignExecute(net.a.session);
  }
  EXPECT_EQ(testing::SentKinds(net.a, sent), (std::vector<std::string>{"363", "364"}));
  // Lets the other computer receive and apply both records; its settings are compared only after
  // this.
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_TRUE(c->session.view.options.PickDice) << (c == &net.a ? "a" : "b");
    EXPECT_TRUE(c->session.Game()->UnrestrictedWarAlign) << (c == &net.a ? "a" : "b");
  }
}

}  // namespace debug_commands_test
}  // namespace veltrana
