// A supply trial: the searches of a question run on a search state of their
// own, and what they wrote into the shared tables is taken back, also when a
// call inside throws.

#include <gtest/gtest.h>

#include <stdexcept>

#include "countries/major_country.h"
#include "game/state_digest.h"
#include "movement/supply_search.h"
#include "game/supply_trial.h"
#include "game/unit_supply_search.h"
#include "supply_fixture.h"

namespace veltrana {
namespace {

using namespace testing::fixture;

class SupplyTrialTest : public testing::SupplyWorldTest {
 protected:
  void SetUp() override {
    SupplyWorldTest::SetUp();
    for (std::int32_t c = 10; c <= 40; ++c)
      for (std::int32_t r = 10; r <= 30; ++r) Own(c, r, Germany);
    TSupply_Source& source = tables().Sources.Create(tables().Paths, "City", 24, 20, -1,
                                                     major(TMajorCountries::mcGermany), true);
    major(TMajorCountries::mcGermany)->PriSupCities.Add(source.MasterIndex);
  }
  bool Search(TUnit& U) { return FindSupplyPathU(U, false, nullptr, -1, -1); }
};

TEST_F(SupplyTrialTest, TakesBackTheSearchStateConnectionsAndPathsAlsoWhenACallThrows) {
  TLandUnit* settled = Unit(TUnitType::utLeader, 26, 22, Germany);
  TLandUnit* asked = Unit(TUnitType::utLeader, 20, 20, Germany);
  // The game's own search, as a recompute left it.
  ASSERT_TRUE(Search(*settled));
  const TSupplySearch* game = &tables().Search();
  const std::int32_t nodes = game->HSL.Count();
  const std::int32_t connections = tables().Connections.Count();
  const std::uint64_t before = StateDigest(session());
  for (bool throws : {false, true}) {
    SCOPED_TRACE(throws ? "a call inside throws" : "the trial ends");
    try {
      TSupplyTrial trial(session());
      trial.Keep(*asked);
      ASSERT_TRUE(Search(*asked));
      EXPECT_NE(&tables().Search(), game);
      EXPECT_EQ(tables().Connections.Count(), connections + 1);
      EXPECT_EQ(PathOf(*asked).Connection, connections);
      if (throws) throw std::runtime_error("refused");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(&tables().Search(), game);
    EXPECT_EQ(tables().Search().HSL.Count(), nodes);
    EXPECT_EQ(tables().Connections.Count(), connections);
    EXPECT_EQ(PathOf(*asked).Connection, -1);
    EXPECT_EQ(PathOf(*settled).Connection, connections - 1);
    EXPECT_EQ(StateDigest(session()), before);
  }
  // The same search, asked for the game, finds the same path the trial did.
  ASSERT_TRUE(Search(*asked));
  EXPECT_EQ(PathOf(*asked).Connection, connections);
}

TEST_F(SupplyTrialTest, TablesMadeForATrialGoAgain) {
  session().supplyTables.reset();
  {
    TSupplyTrial trial(session());
    EXPECT_NE(session().supplyTables, nullptr);
  }
  EXPECT_EQ(session().supplyTables, nullptr);
}

}  // namespace
}  // namespace veltrana
