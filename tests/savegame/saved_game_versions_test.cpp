#include "savegame/saved_game_versions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "ui/program_version.h"

namespace veltrana {
namespace {

using enum TSavedBefore;

// The questions that hold for a saved version and build; every other one
// must not.
std::set<TSavedBefore> TrueFor(std::string_view version, std::int32_t build) {
  std::set<TSavedBefore> holding;
  for (int q = 0; q < kSavedBeforeCount; ++q) {
    if (SavedBefore(version, build, static_cast<TSavedBefore>(q))) {
      holding.insert(static_cast<TSavedBefore>(q));
    }
  }
  return holding;
}

std::set<TSavedBefore> FromOnward(TSavedBefore first) {
  std::set<TSavedBefore> questions;
  for (int q = static_cast<int>(first); q < kSavedBeforeCount; ++q) {
    questions.insert(static_cast<TSavedBefore>(q));
  }
  return questions;
}

TEST(SavedGameVersions, TheTablesHoldEveryQuestionAndRelease) {
  ASSERT_EQ(SavedBeforeBounds().size(), 72u);
  ASSERT_EQ(KnownReleases().size(), 155u);
  EXPECT_EQ(KnownReleases().front(), "0.0.12");
  EXPECT_EQ(KnownReleases().back(), "3.0.4");
  EXPECT_EQ(SavedBeforeBounds()[static_cast<int>(SavedBefore_2_7_5_Build6)].Name,
            "SavedBefore_2_7_5_Build6");
  // Each name spells its release and build.
  for (const TSavedBeforeBound& b : SavedBeforeBounds()) {
    std::string spelled = "SavedBefore_" + std::string(b.Release);
    std::replace(spelled.begin(), spelled.end(), '.', '_');
    if (b.Build != kNoBuildBound) spelled += "_Build" + std::to_string(b.Build);
    EXPECT_EQ(b.Name, spelled);
  }
}

TEST(SavedGameVersions, QuestionsAnswerByPlaceInTheListOfReleases) {
  const struct {
    const char* version;
    std::int32_t build;
    std::set<TSavedBefore> holding;
  } cases[] = {
      {"0.0.11", 0, {SavedBefore_0_0_12}},
      {"0.0.12", 9, FromOnward(SavedBefore_0_0_12_Build10)},
      {"0.0.12", 10, FromOnward(SavedBefore_0_1_0_Build2)},
      {"3.0.4", 0, {SavedBefore_4_0_0_Build42}},
      {"3.0.4", 99, {SavedBefore_4_0_0_Build42}},
      {"4.0.0", 41, {SavedBefore_4_0_0_Build42}},
      {"4.0.0", 42, {}},
      // Releases missing from the list, an empty text, four numbers.
      {"3.1.0", 0, {}},
      {"3.2.0", 0, {}},
      {"", 0, {}},
      {"2.4.4.5", 0, {}},
      // A negative build is below every bound.
      {"0.5.2", -1, FromOnward(SavedBefore_0_5_2_Build2)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TrueFor(c.version, c.build), c.holding) << c.version << " build " << c.build;
  }
  // 2.4.4 build 5: the build-9 question and every later release hold; the
  // build-4 question and every earlier release do not.
  EXPECT_EQ(TrueFor("2.4.4", 5),
            (std::set<TSavedBefore>{SavedBefore_2_4_4_Build9, SavedBefore_2_7_2,
                                    SavedBefore_2_7_5_Build6, SavedBefore_4_0_0_Build42}));
}

// Each question at its own bound: how many known releases count as earlier
// (whatever their build), and its release with the builds on either side of
// the bound, or with any build where it has none.
TEST(SavedGameVersions, EachQuestionAtItsBound) {
  constexpr std::array<int, kSavedBeforeCount> kEarlierReleases{
      0,  0,  1,  2,  3,  3,  4,  4,  5,  6,  7,  7,  8,  8,  9,  10, 10, 11,
      11, 11, 11, 11, 12, 12, 13, 14, 14, 14, 14, 16, 18, 18, 18, 19, 19, 19,
      20, 21, 22, 22, 23, 23, 23, 24, 26, 30, 30, 30, 31, 31, 31, 32, 32, 34,
      35, 36, 37, 37, 39, 45, 67, 69, 80, 82, 90, 97, 109, 112, 112, 126, 129, 155};
  constexpr std::int32_t kHighest = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
  for (int q = 0; q < kSavedBeforeCount; ++q) {
    const auto question = static_cast<TSavedBefore>(q);
    const TSavedBeforeBound& bound = SavedBeforeBounds()[static_cast<std::size_t>(q)];
    int earlier = 0;
    for (std::string_view release : KnownReleases()) {
      if (SavedBefore(release, kHighest, question)) ++earlier;
    }
    EXPECT_EQ(earlier, kEarlierReleases[static_cast<std::size_t>(q)]) << bound.Name;
    if (bound.Build == kNoBuildBound) {
      EXPECT_FALSE(SavedBefore(bound.Release, kLowest, question)) << bound.Name;
    } else {
      EXPECT_TRUE(SavedBefore(bound.Release, bound.Build - 1, question)) << bound.Name;
      EXPECT_FALSE(SavedBefore(bound.Release, bound.Build, question)) << bound.Name;
    }
  }
}

class NewGameVersion : public testing::GameTest {};

// This program's own version is no known release, so its new games and its
// own files read as no older release.
TEST_F(NewGameVersion, ANewGameMakesEveryQuestionFalse) {
  program().version = {};  // the program's own version
  const std::string own = ProgramVersionText(true, true, false);
  EXPECT_EQ(std::find(KnownReleases().begin(), KnownReleases().end(), own),
            KnownReleases().end());
  EXPECT_GT(SplitVersionText(own), SplitVersionText("4.0.0.42"));
  session().saving.SavedVersion = "1.0.0";
  session().saving.SavedBuild = -5;
  SetSavedVersionOfNewGame(session());
  EXPECT_EQ(session().saving.SavedVersion, own);
  EXPECT_EQ(session().saving.SavedBuild, -5);
  EXPECT_TRUE(TrueFor(session().saving.SavedVersion, session().saving.SavedBuild).empty());
}

TEST(SavedGameVersions, VersionTextsSplitIntoFourNumbers) {
  // A valid text is three or four decimal numbers joined by "." (with the
  // program's debug or demo mark after them); the last number counts its
  // leading digits either way.
  const struct {
    const char* text;
    std::int64_t a, b, c, d;
    bool valid;
  } cases[] = {{"2.7.5.6", 2, 7, 5, 6, true},
               {"2.7.5", 2, 7, 5, 0, true},
               {"4.1.0 (Debug)", 4, 1, 0, 0, true},
               {"4.1.0.3 (Debug) (Demo)", 4, 1, 0, 3, true},
               {"10.2x", 10, 2, 0, 0, false},
               {"2.7", 2, 7, 0, 0, false},
               {"1.2.3.4.5", 1, 2, 3, 4, false},
               {"four", 0, 0, 0, 0, false},
               {"", 0, 0, 0, 0, false},
               {"-1.0.0", -1, 0, 0, 0, false},
               {"1..3", 1, 0, 3, 0, false},
               {"a.1.2", 0, 1, 2, 0, false},
               {"1.2x.3", 1, 2, 3, 0, false},
               {"1.2.3x", 1, 2, 3, 0, false},
               {"2147483648.0.0", 214748364, 0, 0, 0, false}};
  for (const auto& c : cases) {
    bool valid = !c.valid;
    const TVersionNumbers n = SplitVersionText(c.text, &valid);
    EXPECT_EQ(std::vector<std::int64_t>(n.Part, n.Part + 4),
              (std::vector<std::int64_t>{c.a, c.b, c.c, c.d}))
        << c.text;
    EXPECT_EQ(valid, c.valid) << c.text;
  }
  // A saved 2.7.5.6 is newer than 2.7.5 build 5, not newer than build 6.
  EXPECT_GT(SplitVersionText("2.7.5.6"), SplitVersionText("2.7.5.5"));
  EXPECT_FALSE(SplitVersionText("2.7.5.6") > SplitVersionText("2.7.5.6"));
  EXPECT_LT(SplitVersionText("2.7.5.6"), SplitVersionText("2.8.0"));
}

}  // namespace
}  // namespace veltrana
