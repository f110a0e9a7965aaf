/*
 * Checks how paths written with backslashes and in any letter case are matched to the files really
 * on disk. Each test builds a small tree in a temporary folder and puts that folder's own path in
 * front, so only the part after it is being matched. The expected strings carry the spelling on
 * disk, which ties these tests to a file system that tells upper from lower case.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace veltrana::platform {
namespace {

using testing::TempFolder;

TEST(NativePath, BackslashesBecomeSlashesAndCaseIsResolvedPerComponent) {
  TempFolder root;
  root.AddFile("data/Map Data/Standard Map .CSV", "x");
  root.AddFile("data/Unit Data/Land.csv", "x");
  const std::string base = root.Str();

  EXPECT_EQ(NativePath(base + "/data/Map Data/Standard Map .CSV"),
            base + "/data/Map Data/Standard Map .CSV");
  EXPECT_EQ(NativePath(base + "\\Data\\Map Data\\Standard Map .CSV"),
            base + "/data/Map Data/Standard Map .CSV");
  EXPECT_EQ(NativePath(base + "\\DATA\\map data\\standard map .csv"),
            base + "/data/Map Data/Standard Map .CSV");
  // The trailing separator survives as a slash, so a file name can still be appended.
  EXPECT_EQ(NativePath(base + "\\Data\\Map Data\\"), base + "/data/Map Data/");
  // A file still to be made: its folders are found, its name kept as written.
  EXPECT_EQ(NativePath(base + "\\Data\\Unit Data\\New.SET"), base + "/data/Unit Data/New.SET");
  // Nothing after a missing folder is looked up.
  EXPECT_EQ(NativePath(base + "\\Saves\\Data\\x.GAM"), base + "/Saves/Data/x.GAM");
  EXPECT_EQ(NativePath(""), "");
}

// "MAPS" equals neither folder exactly, and 'M' (0x4D) sorts before 'm' (0x6D), so "Maps" is
// taken; "maps" matches exactly and wins over that order.
TEST(NativePath, SeveralMatchesPickTheFirstByByteOrder) {
  TempFolder root;
  root.AddFile("maps/a.txt");
  root.AddFile("Maps/b.txt");
  EXPECT_EQ(NativePath(root.Str() + "\\MAPS\\x"), root.Str() + "/Maps/x");
  EXPECT_EQ(NativePath(root.Str() + "\\maps\\a.txt"), root.Str() + "/maps/a.txt");
}

TEST(NativePath, ExistenceChecksLookUpWithoutRegardToCase) {
  TempFolder root;
  root.AddFile("data/Setup.txt");
  EXPECT_TRUE(FolderExists(root.Str() + "\\DATA"));
  // The kind of entry counts too: a file is no folder here, and a folder is no file below.
  EXPECT_FALSE(FolderExists(root.Str() + "\\DATA\\setup.txt"));
  EXPECT_TRUE(FileExists(root.Str() + "\\DATA\\setup.txt"));
  EXPECT_FALSE(FileExists(root.Str() + "\\DATA"));
  EXPECT_FALSE(FileExists(root.Str() + "\\DATA\\other.txt"));
  EXPECT_FALSE(FileExists(""));
}

}  // namespace
}  // namespace veltrana::platform
