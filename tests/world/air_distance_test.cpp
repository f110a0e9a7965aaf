// Air distance: a sea area is one place, land hexes next to a sea area are
// one hex from it, and a major power's cached answers are only those a
// fresh search would give.

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <utility>

#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "world/hex_control_fixture.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

class AirDistanceTest : public testing::HexControlTest {
 protected:
  void SetUp() override {
    HexControlTest::SetUp();
    // Sea area 1 fills rows 0 to 9, sea area 2 rows 100 to 109; the rest
    // is sea area 0. A land strip runs along row 50.
    for (std::int32_t c = 0; c < kMapColumns; ++c) {
      for (std::int32_t r = 0; r < 10; ++r) map().SetHexSeaArea(c, r, 1);
      for (std::int32_t r = 100; r < 110; ++r) map().SetHexSeaArea(c, r, 2);
    }
    area(0).SetAdjacent(1, true, *session().seaAreas);
    for (std::int32_t c = 10; c < 40; ++c) {
      Land(c, 50, Germany);
      map().SetHexControlID(c, 50, Germany);
    }
    area(0).LandHexes().AddHex({10, 50});
    area(0).EdgeHexes().AddHex({20, 49});
    area(0).EdgeHexes().AddHex({35, 49});
  }
  TSeaArea& area(std::uint8_t id) { return *session().seaAreas->GetItem(id); }
  std::uint16_t Distance(TSmallPoint a, TSmallPoint b, std::uint16_t max,
                         TSubCountry* checking = nullptr, bool fully = true) {
    return map().AirDistance(session().Game()->Phase(), nullptr, a, b, checking, max, false, fully);
  }
  void Phase(TPhase phase) { session().Game()->BypassPhase(phase); }
};

TEST_F(AirDistanceTest, ASeaAreaIsOnePlace) {
  struct Case {
    const char* name;
    TSmallPoint from, to;
    std::uint16_t expected;
  };
  const Case cases[] = {
      {"one sea area", {0, 20}, {200, 90}, 0},
      {"adjacent sea areas", {0, 20}, {5, 5}, 1},
      {"sea areas not adjacent", {0, 20}, {5, 105}, 11},
      {"from a sea area to a land hex on its coast", {0, 20}, {10, 50}, 1},
      {"from a sea area through its nearest edge",
       {0, 20},
       {23, 50},
       PlainHexDistance({20, 49}, {23, 50})},
      {"to a sea area from a land hex on its coast", {10, 50}, {0, 20}, 1},
      {"to a sea area from inland outside the naval phases", {23, 50}, {0, 20}, 11},
      {"two land hexes", {12, 50}, {18, 50}, 6},
      {"two land hexes beyond the maximum", {10, 50}, {39, 50}, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Distance(c.from, c.to, 10), c.expected);
  }
  Phase(TPhase::pNavalAir);
  EXPECT_EQ(Distance({23, 50}, {0, 20}, 10), PlainHexDistance({20, 49}, {23, 50}));
}

TEST_F(AirDistanceTest, InAPortAttackAMaximumOfNoneReachesTheNextHex) {
  Phase(TPhase::pPortAttack);
  EXPECT_EQ(Distance({12, 50}, {13, 50}, 0), 1);
  Phase(TPhase::pLandMovement);
  EXPECT_EQ(Distance({12, 50}, {13, 50}, 0), 1);  // beyond: the maximum plus one
  EXPECT_EQ(Distance({12, 50}, {14, 50}, 0), 1);
}

// A cached route answers a smaller maximum as a fresh search does; a
// change of control or of relations empties every power's cache.
TEST_F(AirDistanceTest, CachedAnswersAreThoseOfAFreshSearch) {
  TMajorCountry& germany = *major(MC::mcGermany);
  EXPECT_EQ(Distance({12, 50}, {18, 50}, 10, &germany), 6);
  EXPECT_EQ(germany.AirDistances.Count(), 1);
  EXPECT_EQ(Distance({18, 50}, {12, 50}, 4, &germany), 5);
  EXPECT_EQ(Distance({12, 50}, {18, 50}, 6, &germany), 6);
  EXPECT_EQ(Distance({12, 50}, {30, 50}, 5, &germany), 6);
  EXPECT_EQ(Distance({12, 50}, {30, 50}, 20, &germany), 18);

  major(MC::mcItaly)->AirDistances.Add({}, {}, 1, true, false);
  map().SetHexControl(12, 50, minor(Germany));  // no change: the caches stay
  EXPECT_EQ(germany.AirDistances.Count(), 2);
  map().SetHexControl(12, 50, minor(Italy));
  EXPECT_EQ(germany.AirDistances.Count(), 0);
  EXPECT_EQ(major(MC::mcItaly)->AirDistances.Count(), 0);

  Distance({12, 50}, {18, 50}, 10, &germany);
  TMajorCountry& italy = *major(MC::mcItaly);
  italy.SetRelations(Spain, italy.StoredRelation(Spain) == TRelations::crAligned
                                ? TRelations::crNeutral
                                : TRelations::crAligned);
  EXPECT_EQ(germany.AirDistances.Count(), 0);
}

// Aircraft fly around neutral ground; a neutral start or target is out of
// reach but in a relocation or overrun, where the search starts from it.
TEST_F(AirDistanceTest, NeutralGroundIsFlownAround) {
  TMajorCountry& germany = *major(MC::mcGermany);
  germany.SetRelations(Spain, TRelations::crNeutral);
  minor(Spain)->SetControllingMajorPower(nullptr);
  EXPECT_EQ(Distance({18, 50}, {22, 50}, 10, &germany), 4);
  // A neutral wall from row 40 to row 60: the way round is too long.
  for (std::int32_t r = 40; r <= 60; ++r) {
    Land(20, r, Spain);
    map().SetHexControl(20, r, minor(Spain));  // the caches go with the change
  }
  ASSERT_TRUE(germany.Country_Neutral_Hex({20, 50}));
  EXPECT_EQ(Distance({18, 50}, {22, 50}, 10, &germany), 11);
  // A plain breadth-first walk round the wall gives the shortest way.
  std::map<std::pair<int, int>, int> steps{{{18, 50}, 0}};
  std::deque<TSmallPoint> queue{{18, 50}};
  while (!queue.empty()) {
    const TSmallPoint hex = queue.front();
    queue.pop_front();
    for (THexsideRange i = 0; i < 6; ++i) {
      TSmallPoint next;
      if (!TMap::AdjacentHexLegal(hex.x, hex.y, i, next)) continue;
      if (next.x == 20 && next.y >= 40 && next.y <= 60) continue;
      if (steps.emplace(std::pair{int{next.x}, int{next.y}}, steps[{hex.x, hex.y}] + 1).second) {
        queue.push_back(next);
      }
    }
  }
  EXPECT_EQ(Distance({18, 50}, {22, 50}, 30, &germany), (steps[{22, 50}]));
  // A fresh search finds the way round at exactly the maximum, not below.
  const std::uint16_t round = static_cast<std::uint16_t>(steps[{22, 50}]);
  germany.AirDistances.Clear();
  EXPECT_EQ(Distance({18, 50}, {22, 50}, round, &germany), round);
  germany.AirDistances.Clear();
  EXPECT_EQ(Distance({18, 50}, {22, 50}, round - 1, &germany), round);
  EXPECT_EQ(Distance({20, 50}, {24, 50}, 10, &germany), 11);
  TKROVGame& game = *session().Game();
  game.DigressionInProgress = true;
  game.CurrentDigression = static_cast<std::uint8_t>(TDigression::digRelocate);
  EXPECT_EQ(Distance({20, 50}, {24, 50}, 10, &germany), 4);
  EXPECT_EQ(Distance({24, 50}, {20, 50}, 10, &germany), 11);
}

}  // namespace
}  // namespace veltrana
