// The claims on hexes whose control changed: the factors each country puts
// on a hex, the winning claim, and the records kept by hex.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "../countries/country_fixture.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "standins/rule_not_built.h"
#include "units/change_control_table.h"
#include "world/game_res.h"
#include "world/map.h"

namespace veltrana::testing {
namespace {

using namespace fixture;
using MC = TMajorCountries;

class ChangeControlTest : public CountryTest {
 protected:
  TSubCountry* sub(TCountryID id) { return country(id)->AsSubCountry(); }
};

TEST_F(ChangeControlTest, ClaimsGrowShrinkAndGoAndADominionClaimsForTheCommonwealth) {
  TChangeControlData record(54, 21, sub(Australia), 0x05, true);
  EXPECT_EQ(record.COldCountry, Commonwealth);
  EXPECT_FALSE(record.CNoControl);

  record.Add(sub(Germany), 2, true);
  record.Add(sub(Australia), 3, false);
  record.Add(sub(Germany), 4, false);  // a further claim keeps the flag
  ASSERT_EQ(record.CCountryData.Count(), 2);
  EXPECT_EQ(record.CCountryData.GetItem(0).Country, Germany);
  EXPECT_EQ(record.CCountryData.GetItem(0).Factors, 6);
  EXPECT_EQ(record.CCountryData.GetItem(1).Country, Commonwealth);
  EXPECT_FALSE(record.CNoControl);

  EXPECT_FALSE(record.Delete(sub(Germany), 1));
  EXPECT_EQ(record.CCountryData.GetItem(0).Factors, 5);
  EXPECT_TRUE(record.Delete(sub(UnitedKingdom), 3));  // the Commonwealth's claim
  EXPECT_FALSE(record.Delete(sub(Italy), 1));         // no claim at all
  ASSERT_EQ(record.CCountryData.Count(), 1);
  EXPECT_EQ(record.CCountryData.GetItem(0).Country, Germany);
  // Taking more than is left takes the whole claim; it never wraps round
  // to a huge claim that would keep the hex.
  EXPECT_TRUE(record.Delete(sub(Germany), 9));
  EXPECT_EQ(record.CCountryData.Count(), 0);
}

TEST_F(ChangeControlTest, TheLargestClaimWins) {
  major(MC::mcGermany)->Production = 20;
  major(MC::mcUSSR)->Production = 30;
  major(MC::mcItaly)->Production = 10;
  struct Case {
    const char* name;
    std::vector<TChangeControlClaim> claims;
    TCountryID winner;
  };
  const Case cases[] = {
      {"none", {}, kNoCountryID},
      {"most factors", {{Germany, 2}, {USSR, 3}}, USSR},
      {"most factors first", {{USSR, 3}, {Germany, 2}}, USSR},
      {"a tie to the stronger producer", {{Germany, 2}, {USSR, 2}}, USSR},
      {"a tie kept by the stronger", {{Germany, 2}, {Italy, 2}}, Germany},
      {"Communist China displaces China", {{China, 5}, {CommunistChina, 1}}, CommunistChina},
      {"China displaces Communist China", {{CommunistChina, 5}, {China, 1}}, China},
      {"then counts go on", {{China, 5}, {CommunistChina, 1}, {Germany, 3}}, Germany},
  };
  for (const Case& c : cases) {
    TChangeControlCountryTable claims;
    for (const TChangeControlClaim& claim : c.claims) claims.Add(claim.Country, claim.Factors);
    const TSubCountry* winner = claims.FindLargest();
    EXPECT_EQ(winner != nullptr ? winner->ID : kNoCountryID, c.winner) << c.name;
  }
}

TEST_F(ChangeControlTest, RecordsAreKeptAndFoundByRowThenColumn) {
  session().CreateGame();
  TChangeControlTable& table = *session().hexControlChanges;
  table.Add(new TChangeControlData(10, 7, sub(Poland), 0, false));
  table.Add(new TChangeControlData(300, 5, sub(Poland), 0, false));
  table.Add(new TChangeControlData(2, 7, sub(Poland), 0, false));
  ASSERT_EQ(table.Count(), 3);
  EXPECT_EQ(table.GetItem(0)->CColumn, 300);
  EXPECT_EQ(table.GetItem(1)->CColumn, 2);
  EXPECT_EQ(table.GetItem(2)->CColumn, 10);

  std::int32_t index = -1;
  EXPECT_TRUE(table.Find(10, 7, index));
  EXPECT_EQ(index, 2);
  EXPECT_EQ(table.Find(2, 7), table.GetItem(1));
  EXPECT_EQ(table.Find(7, 10), nullptr);

  table.DeleteItem(1);
  EXPECT_EQ(table.Find(2, 7), nullptr);
  EXPECT_EQ(table.Count(), 2);

  // The claims are part of the game every computer holds alike.
  const std::uint64_t before = StateDigest(session());
  table.GetItem(0)->Add(sub(Germany), 1, false);
  EXPECT_NE(StateDigest(session()), before);

  session().FreeGame();
  EXPECT_EQ(session().hexControlChanges, nullptr);
}

// A recorded change of a hex's control that goes gives the hex's resources
// their receiving country back when it is undone; otherwise the change stands.
TEST_F(ChangeControlTest, ARecordOfAHexWithResourcesGivesTheirReceiverBackOnlyWhenUndone) {
  session().CreateGame();
  session().map = std::make_unique<TMap>();
  session().map->Bind(session().countries.get(), nullptr);
  TGameResList& resources = session().map->FResourceList;
  TGameRes* mine =
      resources.GetItem(resources.AddResource(TSiteClass::GameRes, 10, 7, nullptr, 1, false))
          ->AsResource();
  TMajorCountry* germany = session().countries->Major(TMajorCountries::mcGermany);
  TMajorCountry* italy = session().countries->Major(TMajorCountries::mcItaly);
  TChangeControlTable& table = *session().hexControlChanges;
  for (const bool undoing : {true, false}) {
    mine->OldDestinationCountry = germany;
    mine->FCurrentCountry = italy;
    session().control.UndoInProgress = undoing;
    table.Add(new TChangeControlData(10, 7, sub(Poland), 0, false));
    table.DeleteItem(0);
    EXPECT_EQ(mine->FCurrentCountry, undoing ? germany : italy);
    EXPECT_EQ(mine->OldDestinationCountry, undoing ? germany : nullptr);
  }
  session().control.UndoInProgress = false;
}

}  // namespace
}  // namespace veltrana::testing
