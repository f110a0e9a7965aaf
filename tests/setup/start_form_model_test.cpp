// The start form's model: the mode, the scenario, the rule boxes with their
// presets and dependencies, the name checks in their order, the group
// assignment and the opening records it writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ai/decision_maker.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_setup.h"
#include "recordlog/grl_state.h"
#include "setup/start_form_model.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "game/file_name_checks.h"
#include "support/test_paths.h"

namespace veltrana::testing {
namespace {

using enum TOptionalRule;

// Walks the start form's model through its steps in the order a player takes them: mode, scenario,
// rules, names, groups. Results are read back from four places: the form's own flags, the session,
// the messages the scripted computer recorded, and the record log on disk. The steps share one
// session, so a test that shows a second form, or repeats a step, also sees what the first left
// behind. Messages pile up until they are cleared, which is why many tests clear them between
// steps.
class StartFormModelTest : public SessionTest {
 protected:
  // Both folders are the same temporary one, so a file a test adds there is found whether it is
  // looked up as user data or as program data.
  void SetUp() override {
    program().userFolder = folder.Str();
    program().programFolder = folder.Str();
    // A fixed number in place of a drawn one lets a test compare the session's RandomNum exactly.
    form.GameNumberSource = [] { return 1234567; };
  }
  // Mode, scenario and rules accepted as given.
  void UpToNames(int mode, TScenarioType scenario) {
    form.ChooseMode(mode);
    form.ModeOK();
    // ShowScenario counts from one while the enum counts from zero, so scBarbarossa, value 0, is
    // shown as 1.
    form.ShowScenario(static_cast<int>(scenario) + 1);
    form.ScenarioOK();
    form.OptionalRulesOK();
  }
  // Reads the box on the form, not the session's option. The two can differ until OptionalRulesOK,
  // so tests of accepted rules also ask OptionOn.
  bool On(TOptionalRule rule) const { return form.Box(rule).Checked; }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const auto& shown : computer.messages().Shown()) texts.push_back(shown.text);
    return texts;
  }
  // The logged records: record number (1 Mode, 3 OptR, 550 PlCh, 2 Scen) and
  // transaction number.
  std::vector<std::pair<std::string, int>> Logged() {
    // With no log written yet the stream fails to open, the loop does not run and the result is
    // empty. Tests rely on this to show that nothing has been logged.
    std::ifstream in(session().GRL().RecordLogFileName, std::ios::binary);
    std::vector<std::pair<std::string, int>> records;
    for (std::string line; std::getline(in, line);) {
      // Takes the first and third comma-separated fields. For "550,x,3,y" the commas are at 3, 5
      // and 7, giving "550" and the one character at 6, so the pair is {"550", 3}. A third field
      // that is not a number makes std::stoi throw and fails the test.
      const std::size_t a = line.find(',');
      const std::size_t b = line.find(',', a + 1);
      const std::size_t c = line.find(',', b + 1);
      records.emplace_back(line.substr(0, a), std::stoi(line.substr(b + 1, c - b - 1)));
    }
    return records;
  }
  // Declared before the form, so it is destroyed after it and the folder outlives the model.
  TempFolder folder;
  // Built with the fixture, before SetUp runs, so the folders and the number source are not yet
  // set while the model's constructor runs.
  TStartFormModel form{session()};
};

// The form is 1024 x 768 at 96 pixels per inch, scaled with the screen and
// held to the primary monitor with the window's frame, centred on it.
TEST_F(StartFormModelTest, TheFormFitsThePrimaryMonitor) {
  using TBounds = TStartFormModel::TFormBounds;
  const struct {
    // Corners as left, top, right, bottom. The first entry counts as the primary monitor even when
    // another starts at 0,0: in the two-monitor case the left edge is 1920 + (1280 - 1024) / 2 =
    // 2048.
    std::vector<platform::MonitorRect> monitors;
    int ppi;
    int frameWidth;
    int frameHeight;
    // Left, top, width and height, the size without the frame. The frame still counts in centring:
    // (1920 - 1024 - 4) / 2 = 446 and (1080 - 768 - 30) / 2 = 141. At 144 ppi the height would be
    // 768 * 1.5 = 1152, so it is cut to 1080 - 30 = 1050 and the top is 0.
    TBounds expected;
    int rowHeight;
  } cases[] = {
      {{{0, 0, 1920, 1080}}, 96, 4, 30, {446, 141, 1024, 768}, 20},
      {{{0, 0, 1024, 768}}, 96, 4, 30, {0, 0, 1020, 738}, 20},
      {{{0, 0, 1024, 768}}, 96, 0, 0, {0, 0, 1024, 768}, 20},
      {{{0, 0, 1920, 1080}}, 144, 0, 30, {192, 0, 1536, 1050}, 30},
      {{{1920, 0, 3200, 1024}, {0, 0, 1920, 1080}}, 96, 0, 0, {2048, 128, 1024, 768}, 20},
      {{}, 96, 0, 0, {0, 0, 1024, 768}, 20},
  };
  for (const auto& c : cases) {
    // The same form serves all the cases, so bounds and row height must be worked out from the
    // current monitors at each call and not remembered.
    computer.scripted.monitors().rects = c.monitors;
    computer.scripted.monitors().pixelsPerInch = c.ppi;
    const TBounds bounds = form.FormBounds(c.frameWidth, c.frameHeight);
    EXPECT_EQ(bounds, c.expected) << c.ppi << " ppi, " << c.monitors.size() << " monitors, "
                                  << bounds.Left << "," << bounds.Top << " " << bounds.Width << "x"
                                  << bounds.Height;
    EXPECT_EQ(form.GridRowHeight(), c.rowHeight);
  }
}

TEST_F(StartFormModelTest, AHotSeatGameWritesItsOpeningRecordsInFourTransactions) {
  UpToNames(1, TScenarioType::scBarbarossa);
  EXPECT_TRUE(session().control.StartFormOpen);
  // The blank middle line is passed over, so three lines make two players.
  ASSERT_TRUE(form.NamesOK({"A", "", "B"}));
  EXPECT_TRUE(form.MajorPowersPanelShown);
  ASSERT_EQ(session().players->Count(), 2);
  EXPECT_EQ(form.GroupCaptions(), (std::vector<std::string>{"Germany (20)", "USSR (21)"}));
  // Accepting the names fills the player table but writes nothing; the records wait until the
  // groups are settled by MajorPowersOK.
  EXPECT_TRUE(Logged().empty());
  form.MajorPowersOK();
  EXPECT_TRUE(form.NewGameRequested);
  EXPECT_TRUE(form.Closed);
  // Logged, not applied: record 2 applied would have made the game.
  EXPECT_EQ(session().Game(), nullptr);
  EXPECT_EQ(session().GRL().RandomNum, 1234567);
  const auto logged = Logged();
  // 1 mode record, 81 of number 3, 2 players and 1 scenario make 85. The indexes checked below
  // follow from that order.
  ASSERT_EQ(logged.size(), 85U);
  EXPECT_EQ(logged[0], (std::pair<std::string, int>{"1", 1}));
  for (int i = 1; i <= 81; ++i) EXPECT_EQ(logged[i], (std::pair<std::string, int>{"3", 2}));
  EXPECT_EQ(logged[82], (std::pair<std::string, int>{"550", 3}));
  EXPECT_EQ(logged[83], (std::pair<std::string, int>{"550", 3}));
  EXPECT_EQ(logged[84], (std::pair<std::string, int>{"2", 4}));
  const TPlayer& a = *session().players->GetItem(0);
  const TPlayer& b = *session().players->GetItem(1);
  EXPECT_EQ(a.Name(), "A");
  EXPECT_TRUE(a.FGameOriginator && a.FMyself && !b.FMyself);
  EXPECT_EQ(a.CountrySet(), MajorSetOf(TMajorCountries::mcGermany));
  EXPECT_EQ(b.CountrySet(), MajorSetOf(TMajorCountries::mcUSSR));
  EXPECT_TRUE(a.TeamLeader() && b.TeamLeader());  // the USSR leads in Barbarossa
  EXPECT_EQ(a.FBid, kNoBid);
  EXPECT_TRUE(Texts().empty());
}

TEST_F(StartFormModelTest, TheNamesAreCheckedInOrder) {
  // The registered name is in lower case while the cases type "Ann", so acceptance depends on a
  // match that ignores case.
  folder.AddFile("NetPlayReg.txt", "ann\r\n");
  struct Case {
    // As the refusals show, 0 is solitaire, 1 head-to-head, 2 Internet play and 3 the AI opponent.
    int mode;
    TScenarioType scenario;
    // Some lists break two rules at once to pin the order. Three names in solitaire Barbarossa are
    // too many for both, and the scenario's maximum is reported. "Ann" in third place is not
    // found, because only the first two names are matched. "Ann" and "ann" pass as unique, so that
    // check heeds case.
    std::vector<std::string> lines;
    std::string refusal;  // empty: accepted
  } cases[] = {
      {0, TScenarioType::scBarbarossa, {}, "You need to enter at least one player name."},
      {0, TScenarioType::scBarbarossa, {"", ""}, "You need to enter at least one player name."},
      {1, TScenarioType::scBarbarossa, {"A", "A"}, "Player names must be unique."},
      {0,
       TScenarioType::scBarbarossa,
       {"A", "B", "C"},
       "This scenario has a maximum of 2 players."},
      {1, TScenarioType::scGlobalWar, {"A,B", "C"}, "Player names cannot contain commas."},
      {0, TScenarioType::scGlobalWar, {"A", "B"}, "Enter only 1 player name for Solitaire play."},
      {1, TScenarioType::scGlobalWar, {"A"}, "Enter 2 player names for Head-to-head play."},
      {3,
       TScenarioType::scGlobalWar,
       {"A", "B"},
       "Enter only 1 player name when playing against the AI Opponent"},
      {2,
       TScenarioType::scGlobalWar,
       {"A"},
       "There must be at least 2 player names for Internet play."},
      {2,
       TScenarioType::scGlobalWar,
       {"A", "B", "Ann"},
       "ann, (from NetPlayRegistration.txt), not found in list of player names."},
      {1, TScenarioType::scGlobalWar, {"Ann", "ann"}, ""},
      {2, TScenarioType::scGlobalWar, {"B", "Ann", "C"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    computer.messages().ClearShown();
    // A new form for each case keeps mode, scenario and boxes from carrying over; the session and
    // its player table are shared.
    TStartFormModel fresh(session());
    fresh.GameNumberSource = [] { return 7; };
    fresh.ChooseMode(c.mode);
    fresh.ShowScenario(static_cast<int>(c.scenario) + 1);
    fresh.ScenarioOK();
    fresh.OptionalRulesOK();
    const bool accepted = fresh.NamesOK(c.lines);
    EXPECT_EQ(accepted, c.refusal.empty());
    // At most one text is expected, so checking must stop at the first rule broken.
    EXPECT_EQ(Texts(),
              c.refusal.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.refusal});
    // A refusal must leave no half-filled table. The accepted cases stand last, so no players from
    // an earlier success are there to upset this count.
    if (!accepted) {
      EXPECT_EQ(session().players->Count(), 0);
    }
  }
  // The Internet game's local player is the registered one, first in the table.
  const TPlayer& local = *session().players->GetItem(0);
  EXPECT_EQ(local.Name(), "Ann");
  EXPECT_TRUE(local.FGameOriginator && local.FMyself);
  // The case before had "ann" as its second name, so "B" here shows that the table was filled anew
  // and not added to.
  EXPECT_EQ(session().players->GetItem(1)->Name(), "B");
}

// Internet play: the registered name, matched without regard to case among
// the first two names, sits here; the records wait for the online forum.
TEST_F(StartFormModelTest, AnInternetGameTakesItsTwoPlayersAndGoesToTheForum) {
  UpToNames(2, TScenarioType::scGlobalWar);
  // No registration file: the check of the name says why.
  EXPECT_FALSE(form.NamesOK({"Ann", "Ben"}));
  ASSERT_EQ(computer.messages().Shown().size(), 1U);
  EXPECT_EQ(computer.messages().Shown()[0].id, file_check_ids::kFileNotFound);
  EXPECT_EQ(session().players->Count(), 0);

  // The file appears only after the refused attempt, so the same form must look for it again on
  // the next NamesOK. Both names are registered; the first line, "BEN", decides who is local.
  folder.AddFile("NetPlayReg.txt", "BEN\r\nAnn\r\n");
  computer.messages().ClearShown();
  ASSERT_TRUE(form.NamesOK({"Ann", "Ben", "Cid"}));
  ASSERT_EQ(session().players->Count(), 2);
  const TPlayer& local = *session().players->GetItem(0);
  const TPlayer& remote = *session().players->GetItem(1);
  // The player keeps the spelling typed in the form, not the "BEN" of the file.
  EXPECT_EQ(local.Name(), "Ben");
  EXPECT_TRUE(local.FGameOriginator && local.FMyself);
  EXPECT_EQ(remote.Name(), "Ann");
  EXPECT_FALSE(remote.FGameOriginator || remote.FMyself);
  EXPECT_TRUE(form.MajorPowersPanelShown);
  form.MajorPowersOK();
  // The same MajorPowersOK that requests a game in head-to-head play only closes the form here and
  // leaves the log empty.
  EXPECT_FALSE(form.NewGameRequested);
  EXPECT_TRUE(form.Closed);
  EXPECT_EQ(session().control.OpeningState, 4);
  EXPECT_TRUE(Logged().empty());
  EXPECT_TRUE(Texts().empty());
}

TEST_F(StartFormModelTest, TheHelpButtonsAndARightPressOnARuleShowTheirTexts) {
  using H = TStartFormModel::THelpButton;
  struct Case {
    H Button;
    const char* Entry;
  } cases[] = {{H::Mode, "0"},  {H::Scenario, "1"},    {H::OptionalRules, "2"},
               {H::Names, "3"}, {H::MajorPowers, "4"}};
  for (const Case& c : cases) {
    form.HelpClick(c.Button);
    EXPECT_TRUE(standIns().Has("ShowHelpMessage", {"DialogHelpTexts", c.Entry, "0"})) << c.Entry;
  }
  form.RuleBoxHelp(Pilots);
  form.RuleBoxHelp(ExtendedGame);
  EXPECT_TRUE(standIns().Has("ShowHelpMessage", {"OptionalRulesHelp", "25", "0"}));
  // Only the extended game offers to change the end of the game.
  EXPECT_TRUE(standIns().Has("ShowHelpMessage", {"OptionalRulesHelp", "78", "1"}));
}

TEST_F(StartFormModelTest, AllLeavesBlitzBonusAndTheAlwaysOffRulesOffWithoutAMessage) {
  UpToNames(0, TScenarioType::scGlobalWar);
  form.SelectAll();
  // Blitz bonus and the 2D10 land CRT exclude each other. Setting both would make the dependency
  // check turn one off with a message, so All leaves this one off from the start.
  EXPECT_FALSE(On(BlitzBonus));
  EXPECT_TRUE(On(TwoD10LandCRT));
  EXPECT_FALSE(On(RecruitmentLimits));
  EXPECT_FALSE(On(NavalOffensiveChit));
  EXPECT_TRUE(On(Divisions));
  EXPECT_TRUE(Texts().empty());
}

TEST_F(StartFormModelTest, DependenciesTurnRulesOnAndOffWithTheirMessages) {
  UpToNames(0, TScenarioType::scGlobalWar);
  form.ChoosePreset(TRulePreset::Standard);
  EXPECT_TRUE(Texts().empty());
  // A click alone does not run the dependency check: SelectNone clears this box again, and no
  // message about it is among those expected below.
  form.ClickBox(BlitzBonus, true);
  form.SelectNone();
  form.ClickBox(Artillery, true);
  form.ClickBox(Internment, true);
  // Here the dependencies are settled: the missing rules are turned on, one message for each, and
  // the boxes are then copied to the session's options.
  form.OptionalRulesOK();
  EXPECT_TRUE(On(Divisions));
  EXPECT_TRUE(On(Pilots));
  EXPECT_TRUE(OptionOn(session(), Divisions));
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{
                "Optional rule Artillery requires optional rule Divisions.  Therefore the latter "
                "has been turned ON.",
                "Optional rule Internment requires optional rule Pilots.  Therefore the latter has "
                "been turned ON."}));
  computer.messages().ClearShown();
  form.ChoosePreset(TRulePreset::Standard);
  // The preset has the 2D10 land CRT on, so this click makes a forbidden pair. The blitz bonus
  // gives way although it was chosen last.
  form.ClickBox(BlitzBonus, true);
  form.OptionalRulesOK();
  EXPECT_FALSE(On(BlitzBonus));
  EXPECT_FALSE(OptionOn(session(), BlitzBonus));
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Optional rule 2D10 land CRT is mutually exlusive with optional rule "
                         "Blitz bonus.  Therefore the latter has been turned OFF."}));
}

TEST_F(StartFormModelTest, GuadalcanalDisablesOilAndSavingForTheRestOfTheForm) {
  form.ShowScenario(2);
  form.ScenarioOK();
  EXPECT_EQ(form.ScenarioLabel(), "Guadalcanal Selected");
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the memo begins with this text.
  EXPECT_EQ(TStartFormModel::ScenarioMemo(TScenarioType::scGuadalcanal)
                .rfind("Guadalcanal\nMay/June 1942 to January/February 1943; 5 turns.\n\n", 0),
            0U);
  // Choosing another scenario replaces the first in the session, but the boxes that Guadalcanal
  // disabled stay disabled.
  form.ShowScenario(1);
  form.ScenarioOK();
  EXPECT_EQ(session().setup.scenario, TScenarioType::scBarbarossa);
  // All must pass over a disabled box, and saving resources stays off along with oil.
  form.SelectAll();
  form.OptionalRulesOK();
  EXPECT_FALSE(form.Box(OilRules).Enabled);
  EXPECT_FALSE(On(OilRules) || On(SavingResources));
  EXPECT_FALSE(OptionOn(session(), OilRules) || OptionOn(session(), SavingResources));
}

TEST_F(StartFormModelTest, TheHalfMapScenariosAreRefused) {
  for (int n : {3, 4}) {
    form.ShowScenario(n);
    form.ScenarioOK();
  }
  EXPECT_FALSE(form.RulesPanelsShown);
  // Each refused ScenarioOK gives its own message, and the form can still be used after the first.
  EXPECT_EQ(Texts().size(), 2U);
  EXPECT_EQ(Texts()[0],
            "The two half map scenarios, Fascist Tide and Day of Infamy are not presently "
            "available.");
}

TEST_F(StartFormModelTest, ARuleFileKeepsTheBoxesAsTheyStoodBeforeTheDependencies) {
  UpToNames(0, TScenarioType::scGlobalWar);
  form.ClickBox(Artillery, true);
  form.ClickBox(Keelrun, true);
  // The file is written first and the dependencies run afterwards, so Artillery's need for
  // Divisions changes the boxes but not the file.
  form.SaveAsPersonalSet();
  EXPECT_TRUE(On(Divisions));  // turned on after the file was written
  form.SelectNone();
  // Drops the message given while saving, so that the count at the end covers the reading alone.
  computer.messages().ClearShown();
  form.PersonalSet();
  EXPECT_TRUE(On(Artillery) && On(Keelrun) && On(Divisions));
  TOptions read{};
  ASSERT_TRUE(ReadRuleFile(session(), PersonalDefaultsFileName(session()), read));
  EXPECT_FALSE(read[static_cast<std::size_t>(Divisions)]);
  // Artillery and Keelrun only; Divisions comes back on reading because the dependency check runs
  // again.
  EXPECT_EQ(std::count(read.begin(), read.end(), true), 2);
  EXPECT_EQ(Texts().size(), 1U);  // the dependency, once more on reading
}

TEST_F(StartFormModelTest, SwappingGroupsGivesEachPlayerTheGroupItsRowShows) {
  UpToNames(1, TScenarioType::scMissedTheBus);
  ASSERT_TRUE(form.NamesOK({"A", "B"}));
  ASSERT_EQ(form.GroupCount(), 2);
  const std::string axis = form.GroupCaptions()[0];
  // Acts on the selected grid row, at first that of player 1. A group belongs to one player at a
  // time, so its former holder gets the other group in exchange.
  form.ChooseGroup(1);  // player 1 takes player 2's group
  EXPECT_EQ(form.AssignedCaption(0), form.GroupCaptions()[1]);
  EXPECT_EQ(form.AssignedCaption(1), axis);
  // Grid rows count players from one while AssignedGroup counts from zero, so row 2 is player
  // index 1.
  form.SelectGridRow(2);
  form.ChooseGroup(0);  // already its own: nothing
  EXPECT_EQ(form.AssignedGroup(1), 0);
  EXPECT_EQ(form.AssignedGroup(0), 1);
  form.MajorPowersOK();
  // Membership is tested and not equality, since a group may hold more than one major power.
  EXPECT_TRUE(InMajorSet(session().players->GetItem(0)->CountrySet(), TMajorCountries::mcUSSR));
  EXPECT_TRUE(InMajorSet(session().players->GetItem(1)->CountrySet(), TMajorCountries::mcGermany));
}

TEST_F(StartFormModelTest, OneSolitaireNameStartsTheGameAtNamesOK) {
  UpToNames(0, TScenarioType::scGlobalWar);
  ASSERT_TRUE(form.NamesOK({"Solo"}));
  // With one player there are no groups to share out, so NamesOK does the work that MajorPowersOK
  // does for two players.
  EXPECT_FALSE(form.MajorPowersPanelShown);
  EXPECT_TRUE(form.NewGameRequested);
  const TPlayer& solo = *session().players->GetItem(0);
  EXPECT_EQ(solo.CountrySet(), session().setup.legalMajorCountries);
  EXPECT_TRUE(solo.TeamLeader());
  // One player record fewer than in the two-player game: 1 + 81 + 1 + 1 = 84.
  EXPECT_EQ(Logged().size(), 85U - 1U);
}

// Against the computer opponent one name makes the game's decision maker,
// kept in the session until the game goes; the next such game replaces it.
TEST_F(StartFormModelTest, OneNameAgainstTheComputerMakesTheDecisionMaker) {
  UpToNames(3, TScenarioType::scGlobalWar);
  // A refused list must not leave a decision maker behind, so it is made only once the names pass.
  EXPECT_FALSE(form.NamesOK({"A", "B"}));
  EXPECT_EQ(session().decisionMaker, nullptr);
  ASSERT_TRUE(form.NamesOK({"Solo"}));
  ASSERT_NE(session().decisionMaker, nullptr);
  EXPECT_EQ(session().decisionMaker->DMType, TDMTypes::dmtGS);
  EXPECT_TRUE(form.NewGameRequested);
  // Marks the first object. Comparing pointers would prove little, because a new object may be
  // given the address of the freed one.
  session().decisionMaker->Name = "first game's";
  TStartFormModel again(session());
  again.GameNumberSource = [] { return 99; };
  again.ChooseMode(3);
  again.ShowScenario(static_cast<int>(TScenarioType::scGlobalWar) + 1);
  again.ScenarioOK();
  again.OptionalRulesOK();
  ASSERT_TRUE(again.NamesOK({"Solo"}));
  ASSERT_NE(session().decisionMaker, nullptr);
  EXPECT_TRUE(session().decisionMaker->Name.empty()) << "the first one was replaced";
  session().FreeGame();
  EXPECT_EQ(session().decisionMaker, nullptr);
}

// Record 9 then starts the game from the form's records: they are not
// written a second time.
TEST_F(StartFormModelTest, TheGameStartedFromTheFormKeepsOneSetOfOpeningRecords) {
  // The program folder is the temporary one, so the link puts the real game data under it, where
  // starting a game needs it.
  std::filesystem::create_directory_symlink(std::filesystem::path(VELTRANA_DATA),
                                            folder.Path() / "Data");
  UpToNames(1, TScenarioType::scBarbarossa);
  ASSERT_TRUE(form.NamesOK({"A", "B"}));
  form.MajorPowersOK();
  // Unlike the form's own records, this one is applied as well as logged, and the game exists
  // afterwards.
  MakeGRLRecord(session(), TRL_InGa{}, TGRLTransaction::Zero, true);
  ASSERT_NE(session().Game(), nullptr);
  const auto logged = Logged();
  // Stops the test before index 86 is read from a log that is too short.
  ASSERT_GT(logged.size(), 86U);
  // The opening records fill indexes 0 to 84, so record 9 must come directly after them.
  EXPECT_EQ(logged[85].first, "9");
  EXPECT_EQ(logged[86].first, "17");
  EXPECT_EQ(std::count(logged.begin(), logged.end(), std::pair<std::string, int>{"1", 1}), 1);
}

}  // namespace
}  // namespace veltrana::testing
