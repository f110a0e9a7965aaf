// Trade agreements: their order by the names of lender and receiver, finding
// one with either side left open, and their end, which takes the lent build
// points off the map; and Italy or the USSR turning neutral towards its side
// ends its trade with the other powers of that side.

#include "economy/trade_agreement.h"

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "game/state_digest.h"
#include "support/small_world.h"
#include "world/changed_terrain.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

// Checks the order, the lookups and the deletion of trade agreements, and how a change of
// relations between major powers ends their trade. The fixture places lent build resources on the
// map by hand and counts them, so a test can tell whether a deletion has cleared the map as well.
// SideTradeTest adds five powers at peace with each other and never deletes an agreement itself:
// there SetRelations has to do it. Relations and control flags stay as earlier calls left them, so
// the order of the steps within a test matters.
class TradeAgreementTest : public testing::SmallWorldTest {
 protected:
  void SetUp() override {
    SmallWorldTest::SetUp();
    session().CreateGame();
  }
  TTradeAgreementTable& agreements() { return *session().tradeAgreements; }
  // A build resource on the map, lent by Source to Dest.
  TGameRes* Lent(TMinorCountry* Source, TMajorCountry* Dest, std::int32_t Column) {
    TGameResList& list = map().FResourceList;
    const std::int32_t index =
        list.AddResource(TSiteClass::BuildResource, Column, 10, nullptr, 0, false);
    TGameRes* res = list.GetItem(index)->AsResource();
    // Lender and receiver together tie the resource to its agreement. The deletion test below
    // shows that a resource sharing only one of the two stays on the map.
    res->Source_Country = Source;
    res->Curr_Country = Dest;
    return res;
  }
  // Counts the build resources of the whole list, whoever lends or receives them.
  std::int32_t BuildResources() {
    std::int32_t count = 0;
    const TGameResList& list = session().map->FResourceList;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      if (list.GetItem(i)->ClassKind() == TSiteClass::BuildResource) ++count;
    }
    return count;
  }
};

TEST_F(TradeAgreementTest, AgreementsKeepTheOrderOfTheirNames) {
  TMajorCountry* germany = major(MC::mcGermany);
  TMajorCountry* ussr = major(MC::mcUSSR);
  agreements().Add(ussr, germany, 4, 2, 0, TTradeLength::tlPermanent);
  agreements().Add(minor(Spain), germany, 1, 0, 0, TTradeLength::tlOneTurn);
  agreements().Add(minor(Spain), major(MC::mcItaly), 2, 0, 0, TTradeLength::tlTemporary);
  ASSERT_EQ(agreements().Count(), 3);
  EXPECT_EQ(agreements().GetItem(0)->CountryDest, germany);  // Spain, Germany
  EXPECT_EQ(agreements().GetItem(1)->CountryDest, major(MC::mcItaly));
  EXPECT_EQ(agreements().GetItem(2)->CountrySource, ussr);  // "USSR" after "Spain"

  // A null side matches any country, and the first match in table order wins: Spain's agreement
  // with Germany at index 0, not the Soviet one at index 2.
  EXPECT_EQ(agreements().FindTA(nullptr, germany), 0);
  EXPECT_EQ(agreements().FindTA(ussr, nullptr), 2);
  EXPECT_EQ(agreements().FindTA(nullptr, nullptr), 0);
  // Both countries occur in the table but not in one agreement, so the result is -1.
  EXPECT_EQ(agreements().FindTA(ussr, major(MC::mcItaly)), -1);
  EXPECT_EQ(agreements().CountResourcesLent(ussr, germany), 4);
  // The direction counts: Germany lends the USSR nothing, although the USSR lends Germany 4.
  EXPECT_EQ(agreements().CountResourcesLent(germany, ussr), 0);

  // Made this turn in play; a temporary one stays open to change.
  EXPECT_TRUE(agreements().GetItem(2)->CanModify());
  // The new turn closes the permanent agreement at index 2, while Spain's temporary one at index 1
  // can still be changed.
  agreements().NewTurn();
  EXPECT_FALSE(agreements().GetItem(2)->CanModify());
  EXPECT_TRUE(agreements().GetItem(1)->CanModify());

  // By production: the USSR lends more than Spain, a minor country.
  ussr->Production = 20;
  // Sorting by production moves the Soviet agreement from index 2 to 0, so indexes found before
  // this call no longer hold.
  agreements().SetTraceSort(true);
  EXPECT_EQ(agreements().GetItem(0)->CountrySource, ussr);
}

TEST_F(TradeAgreementTest, EndingAnAgreementTakesItsBuildPointsOffTheMap) {
  TMajorCountry* germany = major(MC::mcGermany);
  TMajorCountry* italy = major(MC::mcItaly);
  TMinorCountry* spain = minor(Spain);
  agreements().Add(spain, germany, 1, 0, 0, TTradeLength::tlPermanent);
  agreements().Add(spain, italy, 1, 0, 0, TTradeLength::tlPermanent);
  TTradeAgreement* toGermany = agreements().GetItem(agreements().FindTA(spain, germany));
  // Lent build points stand on the map; those of other agreements stay.
  Lent(spain, germany, 1);
  Lent(spain, germany, 2);
  Lent(spain, italy, 3);
  Lent(minor(Poland), germany, 4);
  toGermany->SetTradeBuildPoints(2);
  // Setting the build points of an agreement puts nothing on the map: the count is still the four
  // resources placed by hand.
  EXPECT_EQ(BuildResources(), 4);
  agreements().Delete(toGermany);
  EXPECT_EQ(agreements().FindTA(spain, germany), -1);
  // Of the four, the two lent by Spain to Germany are gone. Spain's to Italy and Poland's to
  // Germany each share one side with the deleted agreement and stay.
  EXPECT_EQ(BuildResources(), 2);
  // The deletion leaves the resource list in this sort order, so code that deletes an agreement
  // cannot keep using indexes into the list from before.
  EXPECT_EQ(map().FResourceList.SortType(), TSiteSortType::ssFactorySource);

  // Removing by lender and receiver leaves the build resources be.
  Lent(spain, italy, 5);
  // Spain's agreement with Italy is the only one left and so stands at index 0. It is given no
  // build points, although two resources with these countries are on the map.
  agreements().GetItem(0)->SetTradeBuildPoints(0);
  agreements().Delete(spain, italy);
  EXPECT_EQ(agreements().Count(), 0);
  // The 2 left over from before and the one just placed make 3: none was taken away.
  EXPECT_EQ(BuildResources(), 3);
  agreements().Delete(spain, italy);  // nothing left: nothing happens
}

TEST_F(TradeAgreementTest, TheDigestSeesTheAgreementsAndTheMapsLog) {
  const std::uint64_t before = StateDigest(session());
  agreements().Add(minor(Spain), major(MC::mcGermany), 1, 0, 0, TTradeLength::tlPermanent);
  // Taken between the two changes, so that the last check compares against the agreement already
  // made and sees the terrain log alone.
  const std::uint64_t traded = StateDigest(session());
  EXPECT_NE(traded, before);
  session().changedTerrain->Add(TChangedTerrainTypes::ctOilDamaged, {3, 4}, 0, 0);
  EXPECT_NE(StateDigest(session()), traded);
}

// Five legal powers, each neutral towards the other four in both directions. The table is still
// empty while the relations are set, so this setup cannot end any trade.
class SideTradeTest : public TradeAgreementTest {
 protected:
  void SetUp() override {
    TradeAgreementTest::SetUp();
    UseScenario(TScenarioType::scGlobalWar);
    session().setup.legalMajorCountries =
        MajorSetOf(MC::mcGermany, MC::mcItaly, MC::mcCommonwealth, MC::mcUnitedStates, MC::mcUSSR);
    for (MC mc : {MC::mcGermany, MC::mcItaly, MC::mcCommonwealth, MC::mcUnitedStates, MC::mcUSSR}) {
      for (MC other :
           {MC::mcGermany, MC::mcItaly, MC::mcCommonwealth, MC::mcUnitedStates, MC::mcUSSR}) {
        // A power is not given a relation to itself.
        if (mc != other) major(mc)->SetRelations(major(other)->ID, TRelations::crNeutral);
      }
    }
  }
};

TEST_F(SideTradeTest, TheUSSRNeutralAgainEndsItsTradeWithItsSideButTheUnitedStates) {
  TMajorCountry* ussr = major(MC::mcUSSR);
  TMajorCountry* uk = major(MC::mcCommonwealth);
  TMajorCountry* us = major(MC::mcUnitedStates);
  TMajorCountry* germany = major(MC::mcGermany);
  // This war is what keeps the USSR from being neutral until the test ends it further down.
  ussr->SetRelations(germany->ID, TRelations::crWar);
  agreements().Add(ussr, uk, 2, 0, 0, TTradeLength::tlPermanent);
  agreements().Add(uk, ussr, 1, 0, 0, TTradeLength::tlPermanent);
  agreements().Add(ussr, us, 3, 0, 0, TTradeLength::tlPermanent);
  agreements().Add(ussr, germany, 4, 0, 0, TTradeLength::tlPermanent);
  agreements().Add(minor(Spain), ussr, 1, 0, 0, TTradeLength::tlPermanent);

  // Still at war with Germany: not neutral, nothing ends.
  ussr->SetRelations(uk->ID, TRelations::crWar);
  ussr->SetRelations(uk->ID, TRelations::crNeutral);
  EXPECT_EQ(agreements().Count(), 5);

  // With its last war over, the USSR loses both agreements with the Commonwealth, one in each
  // direction. Germany is not on its side and Spain is a minor country, so their trade goes on, as
  // does that with the United States.
  ussr->SetRelations(germany->ID, TRelations::crNeutral);
  EXPECT_EQ(agreements().FindTA(ussr, uk), -1);
  EXPECT_EQ(agreements().FindTA(uk, ussr), -1);
  EXPECT_NE(agreements().FindTA(ussr, us), -1);
  EXPECT_NE(agreements().FindTA(ussr, germany), -1);
  EXPECT_NE(agreements().FindTA(minor(Spain), ussr), -1);
}

TEST_F(SideTradeTest, OnlyItalyAndTheUSSRAndNeverWhileANewGameIsMade) {
  TMajorCountry* italy = major(MC::mcItaly);
  TMajorCountry* germany = major(MC::mcGermany);
  agreements().Add(italy, germany, 2, 0, 0, TTradeLength::tlPermanent);
  agreements().Add(germany, major(MC::mcItaly), 1, 0, 0, TTradeLength::tlPermanent);
  // Going to war and back to neutral would otherwise end this trade, as the last lines of the test
  // show. While a new game is being made, relations can be set without touching the agreements.
  session().control.CreatingNewGame = true;
  italy->SetRelations(germany->ID, TRelations::crWar);
  italy->SetRelations(germany->ID, TRelations::crNeutral);
  EXPECT_EQ(agreements().Count(), 2);
  session().control.CreatingNewGame = false;

  // Germany neutral again keeps its trade with Italy.
  germany->SetRelations(italy->ID, TRelations::crWar);
  germany->SetRelations(italy->ID, TRelations::crNeutral);
  EXPECT_EQ(agreements().Count(), 2);
  // The same two steps as Germany's above, now taken by Italy, end the trade in both directions.
  // It matters whose relation is changed, not only between which two powers.
  italy->SetRelations(germany->ID, TRelations::crWar);
  italy->SetRelations(germany->ID, TRelations::crNeutral);
  EXPECT_EQ(agreements().Count(), 0);
}

TEST_F(SideTradeTest, ACompletelyConqueredCountryIsNeutralUnlessInTheForcePool) {
  TMajorCountry* germany = major(MC::mcGermany);
  germany->SetRelations(Poland, TRelations::crWar);
  germany->SetRelations(Spain, TRelations::crForcePool);
  EXPECT_EQ(germany->GetRelations(Poland), TRelations::crWar);
  // Poland and Spain are conquered alike, so the different answers below come from their
  // relations: war reads as neutral, while crForcePool stays as it is.
  minor(Poland)->CompletelyConquered = true;
  minor(Spain)->CompletelyConquered = true;
  EXPECT_EQ(germany->GetRelations(Poland), TRelations::crNeutral);
  EXPECT_EQ(germany->GetRelations(Spain), TRelations::crForcePool);
  // The conquest does not overwrite the relation: crWar is still stored, and GetRelations works
  // out the neutral answer when asked. Code that needs the value as it was set must read
  // StoredRelation.
  EXPECT_EQ(germany->StoredRelation(Poland), TRelations::crWar);
  germany->CompletelyConquered = true;
  EXPECT_EQ(germany->GetRelations(USSR), TRelations::crNeutral);
}

}  // namespace
}  // namespace veltrana
