/*
 * Checks how ReadSavedGameHeader takes the opening lines of a saved game apart: the texts and the
 * scenario go into the caller's TSavedGameHeader, while release, build, rule flags and file name
 * go into the session. The files are either fixtures or texts made by HeaderWithLine1 and written
 * to a temporary folder, and Read loads them. The session lives on between the reads of one test,
 * so several tests read a good file first and then check what a later read replaces or leaves
 * alone. Refusal takes two forms: a newer release shows a message and returns false, a missing or
 * malformed file throws ESavedGameFile.
 */
#include "savegame/saved_game_header.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/session.h"
#include "recordlog/grl_state.h"
#include "savegame/saved_game.h"
#include "savegame/saved_game_versions.h"
#include "support/game_fixture.h"
#include "support/temp_folder.h"
#include "ui/program_version.h"
#include "support/test_paths.h"

namespace veltrana {
namespace {

// The same text serves as the path to open, as the key of the scripted file time and as the
// expected RestoreFileName, so all of them must be built here to compare equal.
std::string FixturePath(std::string_view name) {
  return (std::filesystem::path(VELTRANA_FIXTURES) / "savegame" / name).string();
}

// A header of the given first line, with players "Anna,Ben," and no rule on.
std::string HeaderWithLine1(std::string_view line1) {
  // Every flag ends in a comma, so the tag OptRules is a field of its own after the 81 flags.
  // Tests that cut or replace part of the rule line count on this layout.
  std::string flags;
  for (int i = 0; i < 81; ++i) flags += "0,";
  return std::string(line1) + "\r\nAnna,Ben,\r\nMay/Jun 1940,2,Production,,Germany,\r\n" +
         "|Friday, Sep 8, 1939 11:59 pm|\r\n1,2,0,0,0,First\r\n" + flags + "OptRules\r\n";
}

class SavedGameHeader : public testing::GameTest {
 protected:
  // An empty version stands for the program's own release. The test of newer releases sets other
  // versions, against which the file's release is then compared.
  void SetUp() override { program().version = {}; }

  // For files that must be accepted. Each call starts from a fresh header, so no field can be left
  // from an earlier read; the session, in contrast, keeps what the last read stored. An
  // ESavedGameFile is not caught here and fails the test.
  TSavedGameHeader Read(const std::string& path) {
    TSavedGameHeader header;
    EXPECT_TRUE(ReadSavedGameHeader(session(), path, header)) << path;
    return header;
  }
  std::string InFolder(std::string_view name, const std::string& text) {
    folder.AddFile(name, text);
    return folder.Str() + "/" + std::string(name);
  }
  // Gives the indexes of the rules that are on, counted from 0, so a failed comparison names the
  // rules that differ. It looks at the flags the header read stores in the session's saving part,
  // not at setup.optionalRules, from which a game is saved.
  std::vector<int> RulesOn() const {
    std::vector<int> on;
    for (int i = 0; i < 81; ++i) {
      if (computer.session.saving.ShownOptionalRules[static_cast<std::size_t>(i)]) on.push_back(i);
    }
    return on;
  }

  testing::TempFolder folder;
};

// Headers as the releases wrote them: the date line missing before 0.2.0
// build 8 (the file's time stands in), then the whole line, between
// backslashes, and between bars; the modes numbered from 1 before 0.8.4
// build 4.
TEST_F(SavedGameHeader, HeadersOfEarlierReleasesReadAsTheyWereWritten) {
  // The fields are year, month, day, weekday with Sunday as 0, hour and minute: this is Friday,
  // Sep 1, 1939 4:45 am. The time is scripted because the fixture's real one depends on when it
  // was copied.
  const platform::LocalDateTime written{1939, 9, 1, 5, 4, 45};
  files().modifiedAt[FixturePath("Release 0.1.1.GAM")] = written;
  const struct {
    const char* file;
    // Filled by position, so each row must keep the order in which the type declares its members;
    // two texts swapped by mistake would still compile.
    TSavedGameHeader expected;
    const char* savedVersion;
    std::int32_t savedBuild;
  } cases[] = {
      {"Release 0.1.1.GAM",
       {SaveTimeText(written), "0.1.1", "Germany", "", "Land Movement", "1", "Sep/Oct 1939",
        "Anna,Ben", "Hot Seat", 2, "57", "4711"},
       "0.1.1",
       0},
      {"Release 0.8.2 build 3.GAM",
       {"Monday, Sep 4, 1939 5:07 am", "0.8.2.3", "Germany,Italy", "Axis", "Naval Movement", "4",
        "Nov/Dec 1939", "Anna", "Solitaire", 1, "120", "815"},
       "0.8.2",
       3},
      {"Release 0.8.2 build 7.GAM",
       {"Tuesday, Sep 5, 1939 6:30 pm", "0.8.2.7", "Germany", "Axis", "Naval Movement", "4",
        "Nov/Dec 1939", "Anna", "Solitaire", 1, "121", "815"},
       "0.8.2",
       7},
      {"Release 0.8.4.GAM",
       {"Wednesday, Sep 6, 1939 12:00 pm", "0.8.4", "Germany", "Axis", "Naval Movement", "4",
        "Nov/Dec 1939", "Anna", "Solitaire", 1, "122", "815"},
       "0.8.4",
       0},
      {"Release 0.8.4 build 2.GAM",
       {"Thursday, Sep 7, 1939 1:00 am", "0.8.4.2", "USSR", "", "Declare War", "2", "Jan/Feb 1940",
        "Anna,Ben", "Internet", 5, "12", "900"},
       "0.8.4",
       2},
      {"Release 0.9.0.GAM",
       {"Friday, Sep 8, 1939 11:59 pm", "0.9.0", "Germany,Japan", "Choose Combats",
        "Land Combat Resolution", "3", "Mar/Apr 1940", "Anna,Computer", "AI Opponent", 3, "4000",
        "31337"},
       "0.9.0",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const TSavedGameHeader h = Read(FixturePath(c.file));
    const TSavedGameHeader& e = c.expected;
    EXPECT_EQ(h.LastMod, e.LastMod);
    EXPECT_EQ(h.TestGameVersion, e.TestGameVersion);
    EXPECT_EQ(h.WhoDec, e.WhoDec);
    EXPECT_EQ(h.Subphas, e.Subphas);
    EXPECT_EQ(h.Phas, e.Phas);
    EXPECT_EQ(h.Impul, e.Impul);
    EXPECT_EQ(h.TurnAndYear, e.TurnAndYear);
    EXPECT_EQ(h.PlayerNames, e.PlayerNames);
    EXPECT_EQ(h.ModeName, e.ModeName);
    EXPECT_EQ(h.Scenari, e.Scenari);
    EXPECT_EQ(h.EntryNumberStr, e.EntryNumberStr);
    EXPECT_EQ(h.GameNumberStr, e.GameNumberStr);
    EXPECT_EQ(session().saving.SavedVersion, c.savedVersion);
    EXPECT_EQ(session().saving.SavedBuild, c.savedBuild);
    EXPECT_EQ(session().control.RestoreFileName, FixturePath(c.file));
  }
}

// Rule flags as releases wrote them: "1", "True" and our own "-1" are on
// (any number but 0 is), "0", an empty field and "False" off.
TEST_F(SavedGameHeader, RuleFlagsReadInEveryFormTheyWereWrittenIn) {
  Read(FixturePath("Release 0.1.1.GAM"));
  EXPECT_EQ(RulesOn(), (std::vector<int>{0, 5, 80}));
  // The second read must replace the whole set: rules 5 and 80, on in the first file, are off
  // again.
  Read(FixturePath("Release 0.9.0.GAM"));
  EXPECT_EQ(RulesOn(), (std::vector<int>{0, 1, 2, 6, 7}));
  // The unreadable flag is the last one, index 80, so 80 good flags come before it. This shows
  // that flags are not stored one by one as they are read.
  EXPECT_THROW(
      {
        TSavedGameHeader header;
        std::string text = HeaderWithLine1("0.9.0,1,1");
        text.replace(text.find("0,0,0,OptRules"), 14, "0,0,Maybe,OptRules");
        ReadSavedGameHeader(session(), InFolder("Maybe.GAM", text), header);
      },
      ESavedGameFile);
  // A flag that does not read leaves the rules shown before.
  EXPECT_EQ(RulesOn(), (std::vector<int>{0, 1, 2, 6, 7}));
}

// A game this program saved, with rules on, reads back whole; its release is
// none of the known ones.
TEST_F(SavedGameHeader, AGameThisProgramSavedReadsBack) {
  // Mode 3 must come back as "AI Opponent". Modes count from 0 in a current file, so shifting them
  // as for an early release would give another name.
  Build(3);
  session().setup.optionalRules[2] = true;
  session().setup.optionalRules[44] = true;
  session().GRL().RandomNum = 2024;
  session().GRL().GRLEntryNum = 77;
  game().FImpulse = 2;
  const std::string path = InFolder(
      "Ours.GAM", SavedGameText(session(), false, SaveTimeText(clock().now)));
  const TSavedGameHeader h = Read(path);
  EXPECT_EQ(RulesOn(), (std::vector<int>{2, 44}));
  EXPECT_EQ(h.TestGameVersion, ProgramVersionText(true, true, false));
  EXPECT_EQ(h.ModeName, "AI Opponent");
  EXPECT_EQ(h.Scenari, static_cast<int>(session().setup.scenario));
  EXPECT_EQ(h.PlayerNames, "Anna,Ben");
  EXPECT_EQ(h.Impul, "2");
  EXPECT_EQ(h.LastMod, SaveTimeText(clock().now));
  EXPECT_EQ(h.GameNumberStr, "2024");
  EXPECT_EQ(h.EntryNumberStr, "77");
  // SavedBefore is given only the session, so this must come after Read, which stores the file's
  // release there.
  for (int q = 0; q < kSavedBeforeCount; ++q) {
    EXPECT_FALSE(SavedBefore(session(), static_cast<TSavedBefore>(q)))
        << SavedBeforeBounds()[static_cast<std::size_t>(q)].Name;
  }
}

// A file of a newer release is refused with the message; the same release
// with a build as high, or any later release, is read.
TEST_F(SavedGameHeader, AFileOfANewerReleaseIsRefused) {
  const std::string path = InFolder("Newer.GAM", HeaderWithLine1("2.7.5.6,1,1"));
  // Marks this and the header's player names with values no file holds, so that a refused read
  // that stored anything would show.
  session().saving.SavedVersion = "before";
  program().version = {2, 7, 5, 5};
  TSavedGameHeader header;
  header.PlayerNames = "untouched";
  EXPECT_FALSE(ReadSavedGameHeader(session(), path, header));
  // Stops the test here if no message came, since the next check takes the first one.
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text,
            "Version number of saved game (2.7.5.6) does not match current version number "
            "(2.7.5.5)");
  EXPECT_EQ(session().saving.SavedVersion, "before");
  EXPECT_EQ(header.PlayerNames, "untouched");

  const platform::VersionInfo accepting[] = {{2, 7, 5, 6}, {2, 7, 6, 0}, {2, 7, 6, 1}, {2, 8, 0, 0}};
  for (const platform::VersionInfo& version : accepting) {
    program().version = version;
    EXPECT_EQ(Read(path).PlayerNames, "Anna,Ben");
    EXPECT_EQ(session().saving.SavedVersion, "2.7.5");
    EXPECT_EQ(session().saving.SavedBuild, 6);
  }
  EXPECT_EQ(messages().Shown().size(), 1u);
}

// The file as named is opened first; else ".gam" becomes ".GAM", any other
// ending has ".GAM" appended. The current folder stays.
TEST_F(SavedGameHeader, TheFileAsNamedOrElseItsGAMName) {
  // Puts a name of its own in the players' line of each file, so the header read tells which file
  // was opened.
  const auto file = [&](std::string_view name, std::string_view players) {
    std::string text = HeaderWithLine1("0.9.0,1,1");
    text.replace(text.find("Anna,Ben,"), 9, std::string(players) + ",");
    folder.AddFile(name, text);
  };
  // The first two names differ only in case, so the test needs a file system that keeps them
  // apart; otherwise the second would overwrite the first.
  file("Named.gam", "lower");
  file("Named.GAM", "upper");
  file("Other.sav.GAM", "appended");
  file("Plain.GAM", "plain");
  file("Upper.GAM", "unchanged");
  const std::filesystem::path before = std::filesystem::current_path();
  const struct {
    const char* given;
    const char* players;
  } cases[] = {{"Named.gam", "lower"},
               {"Other.sav", "appended"},
               {"Plain", "plain"},
               {"Upper.GAM", "unchanged"}};
  for (const auto& c : cases) {
    EXPECT_EQ(Read(folder.Str() + "/" + c.given).PlayerNames, c.players) << c.given;
  }
  // With the exact name gone, the read must fall back on Named.GAM, not on Named.gam.GAM.
  std::filesystem::remove(folder.Path() / "Named.gam");
  EXPECT_EQ(Read(folder.Str() + "/Named.gam").PlayerNames, "upper");
  EXPECT_EQ(std::filesystem::current_path(), before);
}

// What cannot be a saved game is said so, in the restore's words, and
// changes nothing the last header read set.
TEST_F(SavedGameHeader, AFileThatIsNoSavedGameIsRefusedWithItsReason) {
  const std::string missing = folder.Str() + "/Missing.GAM";
  const std::string valid = HeaderWithLine1("0.9.0,1,1");
  const struct {
    const char* name;
    std::string text;
  } invalid[] = {
      {"Empty.GAM", ""},
      {"Short.GAM", valid.substr(0, valid.find("|Friday"))},
      {"Letters.GAM", HeaderWithLine1("x.9.0,1,1")},
      {"Gap.GAM", HeaderWithLine1("0..9,1,1")},
      {"Word.GAM", HeaderWithLine1("four,1,1")},
      {"Two.GAM", HeaderWithLine1("4.1,1,1")},
      {"NoRules.GAM", valid.substr(0, valid.find("First\r\n") + 7)},
  };
  // Sets the state that each refused file below must leave: release 0.9.0, build 0 and the rules
  // of that fixture.
  Read(FixturePath("Release 0.9.0.GAM"));
  const std::vector<int> rulesBefore = RulesOn();
  TSavedGameHeader header;
  // Caught by hand, as both the reason and the wording are checked; the failure after the call
  // reports a read that did not throw.
  try {
    ReadSavedGameHeader(session(), missing, header);
    ADD_FAILURE() << "a missing file read";
  } catch (const ESavedGameFile& error) {
    EXPECT_EQ(error.Reason(), ESavedGameFile::TReason::CannotOpen);
    EXPECT_EQ(std::string(error.what()), "Cannot open the saved game file '" + missing + "'.");
  }
  // Short.GAM ends before the date line and NoRules.GAM before the rule line. A rule line that is
  // there but empty is different: it reads with a warning, as the next test shows.
  for (const auto& c : invalid) {
    const std::string path = InFolder(c.name, c.text);
    try {
      ReadSavedGameHeader(session(), path, header);
      ADD_FAILURE() << c.name << " read";
    } catch (const ESavedGameFile& error) {
      EXPECT_EQ(error.Reason(), ESavedGameFile::TReason::Invalid) << c.name;
      EXPECT_EQ(std::string(error.what()), "\"" + path + "\" is an invalid saved game file.");
    }
    EXPECT_EQ(session().saving.SavedVersion, "0.9.0") << c.name;
    EXPECT_EQ(session().saving.SavedBuild, 0) << c.name;
    EXPECT_EQ(RulesOn(), rulesBefore) << c.name;
  }
  // These refusals reach the caller only as exceptions; no message is shown as well.
  EXPECT_TRUE(messages().Shown().empty());
}

// A rule line that ends before the 81st rule turns the rules it lacks off,
// never its last value on again, and says so once.
TEST_F(SavedGameHeader, ARuleLineThatEndsEarlyLeavesTheRestOff) {
  std::string text = HeaderWithLine1("0.9.0,1,1");
  // Finds the start of the rule line. The search begins at size - 3 to pass over the line end
  // closing the text, which starts at size - 2, and so stops at the one before the rules; adding 2
  // steps past it.
  const std::size_t rules = text.rfind("\r\n", text.size() - 3) + 2;
  const struct {
    const char* line;
    std::vector<int> on;
    std::size_t warnings;
  } cases[] = {{"0,-1", {1}, 1}, {"-1,0,-1,", {0, 2}, 1}, {"", {}, 1}};
  int n = 0;
  for (const auto& c : cases) {
    // Cleared for each case, so that the count below is of this read's warnings alone.
    messages().ClearShown();
    const std::string path =
        InFolder("Short" + std::to_string(++n) + ".GAM", text.substr(0, rules) + c.line + "\r\n");
    Read(path);
    EXPECT_EQ(RulesOn(), c.on) << c.line;
    ASSERT_EQ(messages().Shown().size(), c.warnings) << c.line;
    EXPECT_EQ(messages().Shown()[0].kind, platform::MessageKind::Warning);
    EXPECT_NE(messages().Shown()[0].text.find("the rules missing from it are off"),
              std::string::npos);
  }
  // A whole line warns of nothing, with or without the fields after it.
  messages().ClearShown();
  std::string whole;
  // The 81st flag has neither a comma nor the tag after it, the shortest line that is still whole.
  for (int i = 0; i < 81; ++i) whole += i == 80 ? "-1" : "0,";
  Read(InFolder("Whole.GAM", text.substr(0, rules) + whole + "\r\n"));
  EXPECT_EQ(RulesOn(), std::vector<int>{80});
  Read(InFolder("Fields.GAM", text));
  EXPECT_TRUE(messages().Shown().empty());
}

// A mode without a name, and fields that are no numbers.
TEST_F(SavedGameHeader, AModeWithoutANameReadsUnknown) {
  // Before 0.8.4 build 4 one is taken from the mode, so 5 gives 4, "Play by Email", and 0 gives
  // -1, which has no name. Fields that are no numbers, or a mode too large for 32 bits, read as 0,
  // which is "Solitaire". The scenario is not always returned as written: 130 comes back as 2.
  const struct {
    const char* line1;
    const char* mode;
    std::int32_t scenario;
  } cases[] = {{"0.9.0,1,5", "Unknown", 1},        {"0.9.0,1,-1", "Unknown", 1},
               {"0.8.4.3,1,0", "Unknown", 1},      {"0.8.4.3,1,5", "Play by Email", 1},
               {"0.9.0,x,y", "Solitaire", 0},      {"0.9.0,130,4", "Play by Email", 2},
               {"0.9.0,1,99999999999", "Solitaire", 1}};
  int n = 0;
  for (const auto& c : cases) {
    const TSavedGameHeader h = Read(InFolder("Mode" + std::to_string(++n) + ".GAM",
                                             HeaderWithLine1(c.line1)));
    EXPECT_EQ(h.ModeName, c.mode) << c.line1;
    EXPECT_EQ(h.Scenari, c.scenario) << c.line1;
  }
}

}  // namespace
}  // namespace veltrana
