/*
 * Checks how file names are split and completed, for paths with backslashes, slashes or both. An
 * extension starts at the last dot of the final name part, so dots in folder names must not count.
 */
#include "tables/file_names.h"

#include <gtest/gtest.h>

namespace veltrana {
namespace {

TEST(FileNames, AddDefaultExtOnlyWhenTheNameHasNone) {
  const struct {
    const char* name;
    const char* ext;
    const char* expected;
  } cases[] = {
      {"game.sav", ".bak", "game.sav"},
      {"game", ".bak", "game.bak"},
      {"C:\\Games\\game", ".GAM", "C:\\Games\\game.GAM"},
      {"C:\\My.Games\\game", ".GAM", "C:\\My.Games\\game.GAM"},
      {"/home/player/.local/share/veltrana/game", ".GAM",
       "/home/player/.local/share/veltrana/game.GAM"},
      {"/home/player/.local/share/veltrana/game.GAM", ".bak",
       "/home/player/.local/share/veltrana/game.GAM"},
  };
  for (const auto& c : cases) EXPECT_EQ(AddDefaultExt(c.name, c.ext), c.expected) << c.name;
}

// Only the last extension is dropped, so name.tar.gz leaves name.tar, and a space before the dot
// stays. FileNameWithExt drops the folder as well, and ExtractFilePath answers without the closing
// separator.
TEST(FileNames, NamePartsTreatBothSeparators) {
  EXPECT_EQ(FileNameWithoutExt("C:\\Games\\Global War.GAM"), "Global War");
  EXPECT_EQ(FileNameWithoutExt("/data/Map Data/Standard Map .CSV"), "Standard Map ");
  EXPECT_EQ(FileNameWithoutExt("/home/p/.local/share/game"), "game");
  EXPECT_EQ(FileNameWithoutExt("mixed/folder\\name.tar.gz"), "name.tar");
  EXPECT_EQ(FileNameWithoutExt("plain"), "plain");
  EXPECT_EQ(FileNameWithExt("C:\\Games\\Global War.GAM", ".SET"), "Global War.SET");
  EXPECT_EQ(FileNameWithExt("/x/.local/layout", ".SLY"), "layout.SLY");
  EXPECT_EQ(ExtractFilePath("C:\\Games\\a.GAM"), "C:\\Games");
  EXPECT_EQ(ExtractFilePath("a.GAM"), "");
  EXPECT_EQ(ExtractFileExt("/x/.local/share"), "");
}

// A root keeps its separator: without it, C: would mean the drive's current folder and / would
// become empty. Forward slashes are removed as well, despite the function's name.
TEST(FileNames, RemoveTrailingBackslashKeepsADriveRoot) {
  EXPECT_EQ(RemoveTrailingBackslash("C:\\"), "C:\\");
  EXPECT_EQ(RemoveTrailingBackslash("C:\\Games\\"), "C:\\Games");
  EXPECT_EQ(RemoveTrailingBackslash("C:\\Games"), "C:\\Games");
  EXPECT_EQ(RemoveTrailingBackslash("/"), "/");
  EXPECT_EQ(RemoveTrailingBackslash("/veltrana/"), "/veltrana");
  EXPECT_EQ(RemoveTrailingBackslash(""), "");
}

}  // namespace
}  // namespace veltrana
