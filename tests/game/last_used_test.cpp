// The list of the files used last.

#include "game/last_used.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrana {
namespace last_used_test {

using Names = std::vector<std::string>;

TEST(LastUsed, TheMostRecentStandsFirstAndTheOldestBeyondTheCountDropsOut) {
  TLastUsed list;
  // The list keeps five names unless told otherwise. Each name goes in at the front, so the sixth
  // pushes out "a", the first one added.
  for (const char* name : {"a", "b", "c", "d", "e", "f"}) list.AddFile(name);
  EXPECT_EQ(list.FileNames, (Names{"f", "e", "d", "c", "b"}));

  // A listed name in other letters moves to the front as it was listed.
  list.AddFile("C");
  EXPECT_EQ(list.FileNames, (Names{"c", "f", "e", "d", "b"}));

  // Deleting ignores the case of letters too: "E" removes "e". A name that is not listed changes
  // nothing.
  list.DeleteFile("E");
  list.DeleteFile("absent");
  EXPECT_EQ(list.FileNames, (Names{"c", "f", "d", "b"}));

  // A negative count is stored as 0, and a list that may hold nothing stays empty when a file is
  // added.
  list.SetSavedCount(-3);
  EXPECT_EQ(list.SavedCount(), 0);
  list.Clear();
  list.AddFile("x");
  EXPECT_TRUE(list.FileNames.empty());
}

TEST(LastUsed, TheFirstTenEntriesAreNumberedAndAnAmpersandShowsOnce) {
  TLastUsed list;
  list.SetSavedCount(12);
  // Counting down leaves 1.GAM in front. R&D.GAM then pushes out 12.GAM, so caption i, from 1 on,
  // shows i.GAM.
  for (int i = 12; i >= 1; --i) list.AddFile("/g/" + std::to_string(i) + ".GAM");
  list.AddFile("/g/R&D.GAM");
  const Names captions = list.MenuCaptions();
  ASSERT_EQ(captions.size(), 12u);
  EXPECT_EQ(captions[0], "&1  /g/R&&D.GAM");
  EXPECT_EQ(captions[8], "&9  /g/8.GAM");
  // The tenth entry takes the digit 0, and those after it carry no number.
  EXPECT_EQ(captions[9], "&0  /g/9.GAM");
  EXPECT_EQ(captions[10], "/g/10.GAM");

  list.UseNumbers = false;
  list.RemovePathNames = true;
  EXPECT_EQ(list.MenuCaptions()[0], "R&&D.GAM");
}

}  // namespace last_used_test
}  // namespace veltrana
