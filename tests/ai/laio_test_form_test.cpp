// The AI script test form: its eight listings of the program's example
// scripts against their kept text, the order of its steps, the file dialog
// it asks and what a cancel, an unreadable file and a step without a script
// do, and the main window's command that opens it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ai/laio_test_form.h"
#include "support/game_fixture.h"
#include "support/test_paths.h"
#include "support/text_difference.h"
#include "ui/action_table.h"
#include "ui/main_form.h"

namespace veltrana::testing {
namespace laio_test_form_test {

// Runs the steps of the script test form through its button methods and checks the two memos, the
// message boxes and the file name label. A test first reads a script, either a shipped one from
// disk or a short text put into the test's file table, and the later steps work on what the form's
// parser then holds. AllListings presses the buttons in order and joins the memo of each step into
// one text for comparison with a kept file. A second fixture opens the form through the main
// window's command, which needs a loaded game.
class LAIOTestFormTest : public SessionTest {
 protected:
  void SetUp() override {
    // The program's folder holds the shipped data folder.
    program().programFolder = std::filesystem::path(VELTRANA_DATA).parent_path().generic_string();
    // Shipped scripts are read from disk; a test that supplies its own text in files().files turns
    // this off first.
    files().onDisk = true;
  }
  // The eight buttons pressed in order on the file: each one's memo.
  std::string AllListings(const std::string& file) {
    form.ReadScript(file);
    std::string text;
    for (int button = 0; button < 8; ++button) {
      // ReadScript has already done the work of button 0, so only 1 to 7 are pressed.
      if (button > 0) form.ButtonClick(button);
      // Even steps are taken from the left memo and odd ones from the right, so step 4 adds the
      // left memo as it stands after four presses.
      const bool left = button % 2 == 0;
      text += "==== " +
              std::string(TTestLAIOScriptsForm::kButtonCaptions[static_cast<std::size_t>(button)]) +
              (left ? " (left)" : " (right)") + " ====\n";
      for (const std::string& line : left ? form.LeftMemo : form.RightMemo) text += line + "\n";
    }
    return text;
  }
  static std::string Read(const std::filesystem::path& path) {
    // Binary mode keeps the line ends as stored, so a file with other line ends differs from the
    // listing.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string Shipped(const char* relative) {
    return (std::filesystem::path(VELTRANA_DATA) / "AIO" / relative).string();
  }

  TTestLAIOScriptsForm form{session()};
};

// Each listing as kept in tests/fixtures/ai; VELTRANA_WRITE_AI_LISTINGS=1
// writes them anew.
TEST_F(LAIOTestFormTest, TheExampleScriptsListAsKeptAndReadWithoutAMessage) {
  const struct {
    const char* script;
    const char* kept;
  } scripts[] = {{"Grand Strategist/Example Strategy.txt", "example_strategy.listing"},
                 {"Strategic Plans/Germany/Example Plan.txt", "example_plan.listing"}};
  for (const auto& s : scripts) {
    SCOPED_TRACE(s.script);
    const std::string actual = AllListings(Shipped(s.script));
    const auto kept = std::filesystem::path(VELTRANA_FIXTURES) / "ai" / s.kept;
    if (const char* write = std::getenv("VELTRANA_WRITE_AI_LISTINGS"); write && *write == '1') {
      // The temporary stream is closed at the end of this statement, so the Read below gets the
      // whole new text. In this mode the comparison is made against the text just written.
      std::ofstream(kept, std::ios::binary) << actual;
    }
    const std::string expected = Read(kept);
    EXPECT_EQ(expected, actual) << FirstDifference(expected, actual);
    EXPECT_TRUE(form.Parser().Messages().empty());
  }
  // Checked once for both scripts. The text after the check is evaluated only when it fails, so
  // front() is not called on an empty list.
  EXPECT_TRUE(messages().Shown().empty()) << messages().Shown().front().text;
}

// The variables are identified twice, and the second listing is the one checked. Entry n stands at
// memo line n + 2: entry 3 is memo[5] and entry 5 is memo[7]. The rule and setup labels at 0, 3
// and 4 come before the region at 5.
TEST_F(LAIOTestFormTest, IdentifyVariablesAfterFindRulesListsTheLabelsToo) {
  form.ReadScript(Shipped("Strategic Plans/Germany/Example Plan.txt"));
  form.StripLAIOScriptButClick();
  form.IdentifyVariablesButClick();
  form.FindRulesButClick();
  form.IdentifyVariablesButClick();
  const std::vector<std::string>& memo = form.LeftMemo;
  // Stops the test before a short memo is indexed.
  ASSERT_GE(memo.size(), 15U);
  EXPECT_EQ(memo[0], "**** Variables ****");
  EXPECT_EQ(memo[2], "0: OpeningMoves, Rule");
  EXPECT_EQ(memo[5], "3: Fall Weiss, Setup");
  EXPECT_EQ(memo[6], "4: Sitzkrieg, Setup");
  EXPECT_EQ(memo[7], "5: Poland, TRegion");
}

TEST_F(LAIOTestFormTest, ASetupWhoseHeaderIsTheLastLineShowsItsHeadingOnly) {
  files().onDisk = false;
  // R.A opens a rule whose body is the line with n. First has the body ab, while Last has no line
  // after its header, so its heading is followed by a single blank line.
  files().files["/s/t.txt"] = "R.A\nn = 1\n[Setup First]\nab\n[Setup Last]\n";
  form.ReadScript("/s/t.txt");
  for (int button = 1; button <= 4; ++button) form.ButtonClick(button);
  const std::vector<std::string> expected{"**** Variables ****",
                                          "",
                                          "",
                                          "",
                                          "**** Rules ****",
                                          "",
                                          "** Rule: A",
                                          "n = 1",
                                          "",
                                          "",
                                          "**** Setups ****",
                                          "",
                                          "** Setup: First",
                                          "ab",
                                          "",
                                          "** Setup: Last",
                                          ""};
  EXPECT_EQ(form.LeftMemo, expected);
}

TEST_F(LAIOTestFormTest, ReadingAsksInTheChosenFolderAndACancelReadsNothing) {
  form.DirectoryIndex = 8;
  // An empty choice is the answer of a cancelled dialog; a path queued in its place is the file
  // chosen.
  shell().fileChoices.push_back(std::nullopt);
  form.ReadLAIOScriptButClick();
  ASSERT_EQ(shell().fileRequests.size(), 1U);
  const auto& request = shell().fileRequests[0];
  // DirectoryIndex 8 leads to this folder, which is built from the program folder set in SetUp.
  EXPECT_EQ(request.folder, Shipped("Strategic Plans/Germany"));
  EXPECT_EQ(request.title, "Restore Saved Map View");
  EXPECT_EQ(request.filter, "LAIO Script|*.Txt|Any|*.*");
  EXPECT_EQ(request.defaultExtension, "TXT");
  EXPECT_EQ(form.Parser().Script(), nullptr);
  EXPECT_EQ(form.FileNameLab, "File name: ");
  EXPECT_TRUE(form.LeftMemo.empty());
  // A step without a script says so in its memo and a box.
  form.StripLAIOScriptButClick();
  // The cancel showed no box, so the only one counted here comes from the strip step.
  ASSERT_EQ(messages().Shown().size(), 1U);
  EXPECT_EQ(messages().Shown()[0].text, laio_texts::kNoScript);
  EXPECT_EQ(form.RightMemo.back(), laio_texts::kNoScript);

  // A script read; then a file that cannot be read leaves it.
  const std::string plan = Shipped("Strategic Plans/Germany/Example Plan.txt");
  shell().fileChoices.push_back(plan);
  form.ReadLAIOScriptButClick();
  EXPECT_EQ(form.FileNameLab, "File name: " + plan);
  // A copy, because the memo itself is what the failed read might change.
  const std::vector<std::string> listed = form.LeftMemo;
  shell().fileChoices.push_back("/no/such/script.txt");
  form.ReadLAIOScriptButClick();
  EXPECT_EQ(messages().Shown().back().text,
            "The script \"/no/such/script.txt\" could not be read.");
  EXPECT_EQ(form.LeftMemo, listed);
  EXPECT_EQ(form.FileNameLab, "File name: " + plan);
  // The parser must keep the old script's name too, not just the label on the form.
  EXPECT_EQ(form.Parser().FileName(), plan);
}

TEST_F(LAIOTestFormTest, AStepsMessagesFollowItsListingAndShowInOneBox) {
  files().onDisk = false;
  // The first two lines declare variables of types that are not known. Column 4 is the second
  // letter of the type (x, colon, I, n), and the message quotes the type from there: nteger and
  // eal.
  files().files["/s/bad.txt"] = "x:Integer\ny:Real\nR.A\nq = 1\n";
  form.ReadScript("/s/bad.txt");
  form.StripLAIOScriptButClick();
  form.IdentifyVariablesButClick();
  // Five lines: a blank, the heading, a blank and the two messages in script order.
  const std::vector<std::string> tail(form.LeftMemo.end() - 5, form.LeftMemo.end());
  EXPECT_EQ(tail, (std::vector<std::string>{
                      "", "**** Messages ****", "",
                      "bad.txt, line 1, column 4: Unknown local variable type: nteger",
                      "bad.txt, line 2, column 4: Unknown local variable type: eal"}));
  // Two messages give one box, its text joined with a line feed.
  ASSERT_EQ(messages().Shown().size(), 1U);
  EXPECT_EQ(messages().Shown()[0].text,
            "bad.txt, line 1, column 4: Unknown local variable type: nteger\n"
            "bad.txt, line 2, column 4: Unknown local variable type: eal");
}

class LAIOTestCommandTest : public GameTest {};

TEST_F(LAIOTestCommandTest, TestLAIOScriptsOpensTheFormWhileAGameIsLoaded) {
  // Called directly, before any game is built, to show that the command then leaves the form
  // pointer null.
  ALAIOScrpitsTestExecute(session());
  EXPECT_EQ(session().view.laioScriptsForm, nullptr) << "no game, no form";
  Build(0);
  TMainForm main(session());
  TActionTable actions;
  EXPECT_TRUE(ExecuteCommand(session(), main, actions, "ALAIOScrpitsTest"));
  ASSERT_NE(session().view.laioScriptsForm, nullptr);
  EXPECT_EQ(shell().gameDialogs, std::vector<int>{TTestLAIOScriptsForm::kDialogNumber});
  EXPECT_FALSE(standIns().Called("CommandNotBuilt"));
  EXPECT_EQ(main.HelpText.find("not available"), std::string::npos);
  EXPECT_EQ(session().view.laioScriptsForm->DirectoryIndex, 1);
  EXPECT_EQ(session().view.laioScriptsForm->FileNameLab, "File name: ");
  // The form goes with the game: the view must not keep a pointer to it after FreeGame.
  session().FreeGame();
  EXPECT_EQ(session().view.laioScriptsForm, nullptr);
}

}  // namespace laio_test_form_test
}  // namespace veltrana::testing
