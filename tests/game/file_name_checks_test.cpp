/*
 * Exercises the checks a file name must pass before a game file is opened or created. A refused
 * name returns false and leaves one error message, which the fixture's OnlyMessage hands back as
 * id and text. Shown messages pile up in the session, so a test clears them before it provokes the
 * next refusal. Opening depends on what is on disk and works in a temporary folder, while creation
 * accepts names for which no file was added.
 */
#include "game/file_name_checks.h"

#include <gtest/gtest.h>

#include "support/session_fixture.h"
#include "support/temp_folder.h"

namespace veltrana {
namespace {

namespace ids = file_check_ids;

class FileNameChecks : public testing::SessionTest {
 protected:
  // The id and text of the only message shown; empty when none was.
  std::pair<std::string, std::string> OnlyMessage() {
    const auto& shown = messages().Shown();
    if (shown.empty()) return {};
    // EXPECT is used because ASSERT cannot be used in a function that returns a value. With
    // several messages the failure is recorded and the newest one is still returned.
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.back().kind, platform::MessageKind::Error);
    return {shown.back().id, shown.back().text};
  }

  testing::TempFolder root;
};

TEST_F(FileNameChecks, OpenAcceptsAnExistingFileInAnyCase) {
  root.AddFile("Saved Games/Global War.GAM");
  // Opening must match the disk without regard to case, even on a case-sensitive file system, and
  // take backslashes as separators: the second path changes the case of both folder and file.
  EXPECT_TRUE(ValidFileNameToOpen(root.Str() + "/Saved Games/Global War.GAM"));
  EXPECT_TRUE(ValidFileNameToOpen(root.Str() + "\\SAVED GAMES\\global war.gam"));
  EXPECT_TRUE(messages().Shown().empty());
}

// Our own folders may carry periods (~/.local): only the file name counts.
TEST_F(FileNameChecks, PeriodsCountInTheFileNameOnly) {
  root.AddFile(".local/share/game.GAM");
  // The file with two periods does exist, so its refusal below can come only from the period rule.
  root.AddFile(".local/share/game.old.GAM");
  EXPECT_TRUE(ValidFileNameToOpen(root.Str() + "/.local/share/game.GAM"));
  EXPECT_TRUE(ValidFileNameToCreate(root.Str() + "/.local/share/new.GAM"));
  EXPECT_TRUE(messages().Shown().empty());

  EXPECT_FALSE(ValidFileNameToOpen(root.Str() + "/.local/share/game.old.GAM"));
  EXPECT_EQ(OnlyMessage(),
            std::make_pair(std::string(ids::kOnePeriod),
                           std::string("Only one period is permitted in this filename.")));
  // Passing false as the second argument lifts the one-period rule, and the same path then opens.
  EXPECT_TRUE(ValidFileNameToOpen(root.Str() + "/.local/share/game.old.GAM", false));
}

TEST_F(FileNameChecks, OpenReportsAMissingFolderThenAMissingFile) {
  root.AddFolder("Saves");
  const std::string missingFolder = root.Str() + "/Nowhere/x.GAM";
  EXPECT_FALSE(ValidFileNameToOpen(missingFolder));
  EXPECT_EQ(OnlyMessage(),
            std::make_pair(std::string(ids::kFolderNotFound),
                           "Directory (folder) not found " + root.Str() + "/Nowhere."));

  messages().ClearShown();
  // Slashes from the root and backslashes from the tail are mixed on purpose: the message must
  // repeat the name exactly as it was given.
  const std::string missingFile = root.Str() + "\\Saves\\x.GAM";
  EXPECT_FALSE(ValidFileNameToOpen(missingFile));
  EXPECT_EQ(OnlyMessage(),
            std::make_pair(std::string(ids::kFileNotFound), "File not found: " + missingFile));

  messages().ClearShown();
  EXPECT_FALSE(ValidFileNameToOpen("x.GAM"));  // no folder part
  EXPECT_EQ(OnlyMessage().first, ids::kFolderNotFound);
}

TEST_F(FileNameChecks, NamesOverTwoHundredFiftyCharactersAreRefused) {
  // 5 characters of folder, 241 letters and 4 of extension make 250, the longest name accepted;
  // one more letter gives 251.
  const std::string name250 = "/tmp/" + std::string(241, 'a') + ".GAM";
  const std::string name251 = "/tmp/" + std::string(242, 'a') + ".GAM";
  ASSERT_EQ(name250.size(), 250u);
  EXPECT_TRUE(ValidFileNameToCreate(name250));
  EXPECT_FALSE(ValidFileNameToCreate(name251));
  EXPECT_EQ(OnlyMessage(),
            std::make_pair(std::string(ids::kNameTooLong),
                           "The file cannot be opened because the name is too long.  Shorten the "
                           "name of the directory or file: " +
                               name251));
  messages().ClearShown();
  // No such file was added either, yet the length is what gets reported, so it is tested before
  // existence.
  EXPECT_FALSE(ValidFileNameToOpen(name251));
  EXPECT_EQ(OnlyMessage().first, ids::kNameTooLong);
}

TEST_F(FileNameChecks, CreateRefusesIllegalCharactersAndASecondPeriod) {
  for (const char c : std::string_view("<>\"|?*#,+;!")) {
    messages().ClearShown();
    const std::string name = "C:\\Games\\bad" + std::string(1, c) + "name.GAM";
    EXPECT_FALSE(ValidFileNameToCreate(name)) << name;
    EXPECT_EQ(OnlyMessage(),
              std::make_pair(std::string(ids::kIllegalCharacter),
                             "The file cannot be created because the name contains an illegal "
                             "character for filenames: " +
                                 std::string(1, c)));
  }
  messages().ClearShown();
  EXPECT_FALSE(ValidFileNameToCreate("C:\\Games\\game.old.GAM"));
  EXPECT_EQ(OnlyMessage().first, ids::kOnePeriod);
  EXPECT_TRUE(ValidFileNameToCreate("C:\\Games\\game.old.GAM", false));
  // The first offence in the name is the one reported.
  messages().ClearShown();
  // The second period stands before the #, so the period is reported although both rules are
  // broken.
  EXPECT_FALSE(ValidFileNameToCreate("a.b.c#"));
  EXPECT_EQ(OnlyMessage().first, ids::kOnePeriod);
  // Separators, the drive colon and folders with periods are fine.
  messages().ClearShown();
  // Two periods in the whole path, but only one after the last separator.
  EXPECT_TRUE(ValidFileNameToCreate("C:\\My.Games/Global War.GAM"));
  EXPECT_TRUE(messages().Shown().empty());
}

}  // namespace
}  // namespace veltrana
