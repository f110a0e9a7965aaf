/*
 * Checks the calendar of two-month turns, six to a year: adding turns, comparing dates and writing
 * them as text.
 */
#include "tables/game_date.h"

#include <gtest/gtest.h>

namespace veltrana {
namespace {

using enum TTurn;

struct AddTurnsCase {
  TDate from;
  int turns;
  const char* expected;
};

// Counting Jan/Feb as 0, Mar/Apr 1940 plus 13 turns is 1 + 13 = 14, two years and turn 2, hence
// May/Jun 1942. The 255 is the most the 8-bit argument holds.
TEST(GameDate, AddTurnsCarriesIntoTheYear) {
  const AddTurnsCase cases[] = {
      {{tNovDec, 1941}, 1, "Jan/Feb 1942"}, {{tMarApr, 1940}, 13, "May/Jun 1942"},
      {{tJanFeb, 1939}, 0, "Jan/Feb 1939"}, {{tSepOct, 1939}, 255, "Mar/Apr 1982"},
      {{tJulAug, 1944}, 3, "Jan/Feb 1945"},
  };
  for (const auto& c : cases) {
    TDate date = c.from;
    date.AddTurns(static_cast<std::uint8_t>(c.turns));
    EXPECT_EQ(date.AsString(), c.expected) << c.from.AsString() << " + " << c.turns;
  }
  TDate next(tNovDec, 1941);
  next.NextTurn();
  EXPECT_TRUE(next.Equal(1942, tJanFeb));
}

// TurnDifference is positive when the date lies later than the argument. After takes a calendar
// month, and a turn containing that month does not count as after it: May/Jun is not after June.
TEST(GameDate, ComparisonsFollowTheTimeLine) {
  const TDate janFeb42(tJanFeb, 1942);
  EXPECT_EQ(janFeb42.TurnDifference(1941, tNovDec), 1);
  EXPECT_EQ(janFeb42.TurnDifference(1942, tMarApr), -1);

  EXPECT_TRUE(TDate(tJulAug, 1941).After(1941, 6));
  EXPECT_FALSE(TDate(tMayJun, 1941).After(1941, 6));
  EXPECT_TRUE(TDate(tJanFeb, 1942).After(1941, 12));
  EXPECT_FALSE(TDate(tNovDec, 1941).After(1941, 12));

  EXPECT_TRUE(TDate(tNovDec, 1940).Before(1941, tJanFeb));
  EXPECT_TRUE(TDate(tJanFeb, 1941).Before(1941, tMarApr));
  EXPECT_FALSE(TDate(tMarApr, 1941).Before(1941, tMarApr));

  EXPECT_TRUE(janFeb42.EqualsDate(TDate(tJanFeb, 1942)));
  EXPECT_FALSE(janFeb42.EqualsDate(TDate(tJanFeb, 1943)));
}

TEST(GameDate, TextNamesTheTurnAndYear) {
  EXPECT_EQ(TDate(tSepOct, 1939).AsString(), "Sep/Oct 1939");
  EXPECT_EQ(TDate().AsString(), "Jan/Feb 0");
}

}  // namespace
}  // namespace veltrana
