// Trade agreements: their order by the names of lender and receiver, finding
// one with either side left open, the lent build points that stand on the map
// until the agreement ends, the text the players see; and Italy or the USSR
// turning neutral towards its side ends its trade with the other powers of
// that side.

#include "countries/trade_agreement.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "game/state_digest.h"
#include "standins/rule_not_built.h"
#include "support/small_world.h"
#include "world/changed_terrain.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

// The helpers work on the map's resource list directly. Lent places a site by hand without making
// an agreement, while LentBy and BuildResources read the list back, so a test can tell what an
// agreement itself put on the map or took off it.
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
    // Row 10 is fixed. The tests pass a different Column for each site they place, which keeps the
    // hand-made sites on separate hexes.
    const std::int32_t index =
        list.AddResource(TSiteClass::BuildResource, Column, 10, nullptr, 0, false);
    TGameRes* res = list.GetItem(index)->AsResource();
    // These two fields are the pair LentBy matches on. The trade fields, such as
    // SendingTradeCountry, stay as AddResource left them.
    res->Source_Country = Source;
    res->FCurrentCountry = Dest;
    return res;
  }
  // The build resources lent by Source to Dest, in list order.
  std::vector<TGameRes*> LentBy(const TMinorCountry* Source, const TMajorCountry* Dest) {
    // The pointers still belong to the map's list, so call this again after the number of build
    // points changes instead of keeping an old result. Sites of class BuildPointResource are
    // passed over even when lender and receiver match.
    std::vector<TGameRes*> lent;
    TGameResList& list = map().FResourceList;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      TGameRes* resource = list.GetItem(i)->AsResource();
      if (resource->ClassKind() == TSiteClass::BuildResource &&
          resource->Source_Country == Source && resource->FCurrentCountry == Dest) {
        lent.push_back(resource);
      }
    }
    return lent;
  }
  // Counts build resources whoever lends or receives them, which shows whether the sites of other
  // agreements were touched too.
  std::int32_t BuildResources() {
    std::int32_t count = 0;
    const TGameResList& list = session().map->FResourceList;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      if (list.GetItem(i)->ClassKind() == TSiteClass::BuildResource) ++count;
    }
    return count;
  }
};

// The agreements are added out of order on purpose. Lender names are compared first and receiver
// names second, so USSR to Germany, added first, ends at index 2 behind Spain to Germany (0) and
// Spain to Italy (1).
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

  // A null side matches any country and the first match in list order wins. Germany as receiver
  // fits indexes 0 and 2 and gives 0, and two nulls give 0 as well. A pair without an agreement
  // gives -1.
  EXPECT_EQ(agreements().FindTA(nullptr, germany), 0);
  EXPECT_EQ(agreements().FindTA(ussr, nullptr), 2);
  EXPECT_EQ(agreements().FindTA(nullptr, nullptr), 0);
  EXPECT_EQ(agreements().FindTA(ussr, major(MC::mcItaly)), -1);
  // The direction counts: lender first, receiver second. The 2 oil are part of the 4 resources and
  // are not added to them.
  EXPECT_EQ(agreements().CountResourcesLent(ussr, germany), 4);
  EXPECT_EQ(agreements().CountResourcesLent(germany, ussr), 0);

  // Made this turn in play; a temporary one stays open to change.
  EXPECT_TRUE(agreements().GetItem(2)->CanModify());
  // Index 2 is the permanent agreement and index 1 the temporary one. The turn change closes the
  // permanent one to changes.
  agreements().NewTurn();
  EXPECT_FALSE(agreements().GetItem(2)->CanModify());
  EXPECT_TRUE(agreements().GetItem(1)->CanModify());

  // By production: the USSR lends more than Spain, a minor country.
  ussr->Production = 20;
  agreements().SetTraceSort(true);
  EXPECT_EQ(agreements().GetItem(0)->CountrySource, ussr);
}

// Each lent build point becomes a site of its own, so an agreement for 2 adds two build resources.
// Spain's site has the same receiver but another lender, and must not be counted among them.
TEST_F(TradeAgreementTest, LentBuildPointsStandAtTheLendersCapitalBoundForTheReceiver) {
  TMajorCountry* germany = major(MC::mcGermany);
  TMajorCountry* italy = major(MC::mcItaly);
  Lent(minor(Spain), italy, 3);  // another lender's
  agreements().Add(germany, italy, 0, 0, 2, TTradeLength::tlPermanent);
  const std::vector<TGameRes*> lent = LentBy(germany, italy);
  ASSERT_EQ(lent.size(), 2u);
  const TSmallPoint berlin{102, 62}, rome{104, 64};
  for (const TGameRes* resource : lent) {
    EXPECT_EQ(resource->Location, berlin);
    EXPECT_EQ(resource->Owner(), germany);
    // The lender is held in Owner, Source_Country and SendingTradeCountry, the receiver in
    // FTradeCountry, ReceivingTradeCountry and FCurrentCountry. Code that changes one side of a
    // loan has to keep its three fields in step.
    EXPECT_EQ(resource->Source_Country, germany);
    EXPECT_EQ(resource->SendingTradeCountry, germany);
    EXPECT_EQ(resource->FTradeCountry, italy);
    EXPECT_EQ(resource->ReceivingTradeCountry, italy);
    EXPECT_EQ(resource->FCurrentCountry, italy);
    // The current order and the default order are the same: save the point at the receiver's
    // capital.
    EXPECT_EQ(resource->FAction, TResourceAction::raSave);
    EXPECT_EQ(resource->FDestination, rome);
    EXPECT_TRUE(resource->DefaultActive);
    EXPECT_EQ(resource->FDefaultAction, TResourceAction::raSave);
    EXPECT_EQ(resource->FDefaultDestination, rome);
  }
  EXPECT_EQ(map().FResourceList.SortType(), TSiteSortType::ssFactorySource);
}

TEST_F(TradeAgreementTest, MoreBuildPointsAreNumberedWithTheOthersAndFewerTakeTheLastAway) {
  TMajorCountry* germany = major(MC::mcGermany);
  TMajorCountry* italy = major(MC::mcItaly);
  // A build point Germany saved for Italy is traded with the new ones.
  TGameResList& list = map().FResourceList;
  // This site is a BuildPointResource, not a BuildResource. LentBy therefore never counts it,
  // although its lender and receiver are those of the agreement.
  TGameRes* saved =
      list.GetItem(list.AddResource(TSiteClass::BuildPointResource, 102, 62, germany, 0, false))
          ->AsResource();
  // Both countries are set before Add runs. The checks below show that Add also fills in the trade
  // fields and the default action of a site already standing in the list for this lender and
  // receiver.
  saved->Source_Country = germany;
  saved->FCurrentCountry = italy;
  agreements().Add(germany, italy, 0, 0, 2, TTradeLength::tlPermanent);
  TTradeAgreement* agreement = agreements().GetItem(agreements().FindTA(germany, italy));
  EXPECT_EQ(saved->FTradeCountry, italy);
  EXPECT_EQ(saved->ReceivingTradeCountry, italy);
  EXPECT_TRUE(saved->DefaultActive);
  EXPECT_EQ(saved->FDefaultAction, TResourceAction::raSave);

  // The argument is the new total, not an increase: going from 2 to 5 adds three sites. With the
  // saved point Germany then has six, numbered 0 to 5 without a gap, and the list holds them in
  // that order.
  agreement->SetTradeBuildPoints(5);
  std::vector<std::int32_t> numbers;
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const TGameRes* resource = list.GetItem(i)->AsResource();
    if (resource->Source_Country == germany) numbers.push_back(resource->ResourceIndex);
  }
  EXPECT_EQ(numbers, (std::vector<std::int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(LentBy(germany, italy).size(), 5u);

  // Going from 5 to 3 removes two of the lent sites. Three remain, and the saved point makes the
  // list's count 4.
  agreement->SetTradeBuildPoints(3);
  EXPECT_EQ(LentBy(germany, italy).size(), 3u);
  EXPECT_EQ(list.Count(), 4);  // the saved point stays
}

TEST_F(TradeAgreementTest, ChinaTakesItsBuildPointsAtAFixedHexAndAMinorOwnsNone) {
  TMinorCountry* spain = minor(Spain);
  agreements().Add(spain, major(MC::mcChina), 0, 0, 1, TTradeLength::tlPermanent);
  const std::vector<TGameRes*> lent = LentBy(spain, major(MC::mcChina));
  ASSERT_EQ(lent.size(), 1u);
  // A loan to China is not sent to a capital looked up on the map but to this fixed hex. The
  // location is still the lender's capital.
  EXPECT_EQ(lent[0]->FDestination, (TSmallPoint{130, 89}));
  EXPECT_EQ(lent[0]->Location, (TSmallPoint{121, 61}));
  // Owner and SendingTradeCountry are null when a minor country lends, so Source_Country is the
  // field that still tells who the lender is.
  EXPECT_EQ(lent[0]->Owner(), nullptr);
  EXPECT_EQ(lent[0]->SendingTradeCountry, nullptr);
  EXPECT_EQ(lent[0]->Source_Country, spain);
}

TEST_F(TradeAgreementTest, EndingAnAgreementTakesItsBuildPointsOffTheMap) {
  TMajorCountry* germany = major(MC::mcGermany);
  TMajorCountry* italy = major(MC::mcItaly);
  TMinorCountry* spain = minor(Spain);
  agreements().Add(spain, germany, 1, 0, 2, TTradeLength::tlPermanent);
  agreements().Add(spain, italy, 1, 0, 0, TTradeLength::tlPermanent);
  TTradeAgreement* toGermany = agreements().GetItem(agreements().FindTA(spain, germany));
  // Those of other agreements stay.
  Lent(spain, italy, 3);
  // One hand-made site shares the lender with the agreement to be ended and the other shares its
  // receiver, so a removal that looked at one side only would take too many. Two sites from the
  // agreement and these two make 4.
  Lent(minor(Poland), germany, 4);
  EXPECT_EQ(BuildResources(), 4);
  // Deleting through the agreement's pointer also removes its two sites, 4 down to 2, and leaves
  // the list sorted by ssFactorySource.
  agreements().Delete(toGermany);
  EXPECT_EQ(agreements().FindTA(spain, germany), -1);
  EXPECT_EQ(BuildResources(), 2);
  EXPECT_EQ(map().FResourceList.SortType(), TSiteSortType::ssFactorySource);

  // Removing by lender and receiver leaves the build resources be.
  Lent(spain, italy, 5);
  agreements().Delete(spain, italy);
  EXPECT_EQ(agreements().Count(), 0);
  // Three sites remain: Spain's two for Italy, at columns 3 and 5, and Poland's for Germany.
  EXPECT_EQ(BuildResources(), 3);
  agreements().Delete(spain, italy);  // nothing left: nothing happens
}

TEST_F(TradeAgreementTest, TheDescriptionNamesResourcesOilBuildPointsAndLength) {
  struct Case {
    std::uint8_t resources, oil, buildPoints;
    TTradeLength length;
    const char* text;
  };
  // A count of 1 takes the singular, and a part that is zero is left out. Only a one-turn
  // agreement shows its length; permanent and temporary ones add nothing. With nothing traded, the
  // space before the bracket remains.
  const Case cases[] = {
      {5, 2, 3, TTradeLength::tlOneTurn, "5 resources (at least 2 oil), 3 build points [1 turn]"},
      {1, 0, 0, TTradeLength::tlPermanent, "1 resource"},
      {1, 1, 1, TTradeLength::tlTemporary, "1 resource (at least 1 oil), 1 build point"},
      {0, 0, 4, TTradeLength::tlPermanent, "4 build points"},
      {0, 0, 0, TTradeLength::tlOneTurn, " [1 turn]"},
  };
  for (const Case& c : cases) {
    TTradeAgreement agreement(minor(Spain), major(MC::mcItaly), c.resources, c.oil, 0, c.length);
    agreement.SetTradeBuildPoints(c.buildPoints);
    EXPECT_EQ(agreement.Description(), c.text);
    // Setting build points places sites on the map, so they are set back to 0 before this
    // agreement goes out of scope and the next case trades between the same two countries.
    agreement.SetTradeBuildPoints(0);
  }
  // The trade of Japan and the United States also tells who defaults on it;
  // an agreement outside the game's table binds no convoys.
  TTradeAgreement pacific(major(MC::mcJapan), major(MC::mcUnitedStates), 1, 0, 0,
                          TTradeLength::tlPermanent);
  EXPECT_EQ(pacific.Description(), "1 resource");
}

TEST_F(TradeAgreementTest, TheListShowsEveryAgreementUnderItsCaptions) {
  agreements().Add(minor(Spain), major(MC::mcGermany), 2, 1, 0, TTradeLength::tlPermanent);
  agreements().Add(major(MC::mcUSSR), major(MC::mcGermany), 0, 0, 1, TTradeLength::tlOneTurn);
  // The grid starts with an old row to show that TAFillList replaces the contents and does not
  // append to them.
  std::vector<std::array<std::string, 3>> grid{{"stale", "", ""}};
  agreements().TAFillList(grid);
  using Row = std::array<std::string, 3>;
  EXPECT_EQ(grid, (std::vector<Row>{{"Lender", "Recipient", "Resources"},
                                    {"Spain", "Germany", "2 resources (at least 1 oil)"},
                                    {"USSR", "Germany", "1 build point [1 turn]"}}));
}

TEST_F(TradeAgreementTest, ANewAgreementListsNoResourcesUntilTheLendingDialogDoes) {
  agreements().Add(minor(Spain), major(MC::mcGermany), 2, 0, 0, TTradeLength::tlPermanent);
  const TTradeAgreement& agreement = *agreements().GetItem(0);
  // The number of resources promised, here 2, is kept apart from the list of which resources they
  // are.
  EXPECT_EQ(agreement.Trade_Res_Count, 0);
  EXPECT_TRUE(agreement.Trade_Res.empty());
}

TEST_F(TradeAgreementTest, TheDigestSeesTheAgreementsAndTheMapsLog) {
  const std::uint64_t before = StateDigest(session());
  agreements().Add(minor(Spain), major(MC::mcGermany), 1, 0, 0, TTradeLength::tlPermanent);
  const std::uint64_t traded = StateDigest(session());
  EXPECT_NE(traded, before);
  // Each change is compared with the digest taken just before it, so the second difference can
  // come only from the terrain log and not from the agreement.
  session().changedTerrain->Add(TChangedTerrainTypes::ctOilDamaged, {3, 4}, 0, 0);
  EXPECT_NE(StateDigest(session()), traded);
}

// Five powers start neutral towards one another, so a test sets only the relation whose change it
// watches.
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
        // Both directions of each pair are set, 5 x 4 = 20 relations; a power's relation to itself
        // is left alone. No agreement exists yet that a turn to neutral could end.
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

  // The relation that changes is the one with Germany, yet the trade that ends is with the
  // Commonwealth, in both directions. Of the five agreements three stay: with the United States,
  // with Germany on the other side, and with Spain, a minor country.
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
  session().control.CreatingNewGame = true;
  // SetUp left the two neutral, so war comes first to give Italy a turn back to neutral. With
  // CreatingNewGame set, that turn ends nothing.
  italy->SetRelations(germany->ID, TRelations::crWar);
  italy->SetRelations(germany->ID, TRelations::crNeutral);
  EXPECT_EQ(agreements().Count(), 2);
  session().control.CreatingNewGame = false;

  // Germany neutral again keeps its trade with Italy.
  germany->SetRelations(italy->ID, TRelations::crWar);
  germany->SetRelations(italy->ID, TRelations::crNeutral);
  EXPECT_EQ(agreements().Count(), 2);
  italy->SetRelations(germany->ID, TRelations::crWar);
  // The same steps as Germany's above, but now Italy's own relation changes, and both agreements
  // go: 2 down to 0.
  italy->SetRelations(germany->ID, TRelations::crNeutral);
  EXPECT_EQ(agreements().Count(), 0);
}

TEST_F(SideTradeTest, ACompletelyConqueredCountryIsNeutralUnlessInTheForcePool) {
  TMajorCountry* germany = major(MC::mcGermany);
  germany->SetRelations(Poland, TRelations::crWar);
  germany->SetRelations(Spain, TRelations::crForcePool);
  EXPECT_EQ(germany->GetRelations(Poland), TRelations::crWar);
  minor(Poland)->CompletelyConquered = true;
  minor(Spain)->CompletelyConquered = true;
  EXPECT_EQ(germany->GetRelations(Poland), TRelations::crNeutral);
  EXPECT_EQ(germany->GetRelations(Spain), TRelations::crForcePool);
  // Conquest does not overwrite the relation. GetRelations answers neutral on reading, while
  // StoredRelation still gives the war set before.
  EXPECT_EQ(germany->StoredRelation(Poland), TRelations::crWar);
  germany->CompletelyConquered = true;
  EXPECT_EQ(germany->GetRelations(USSR), TRelations::crNeutral);
}

// The traded-resource tables keep only what a trade still carries: a site
// given a destination stays whatever it does; one without a destination
// stays only when it was lost or used.
TEST_F(TradeAgreementTest, ClearingDropsTradedResourcesWithNothingToCarry) {
  TMajorCountry* germany = countries().Major(TMajorCountries::mcGermany);
  TGameResList& list = map().FResourceList;
  struct Case {
    const char* name;
    TResourceAction action;
    bool destination;
    bool kept;
  };
  const Case cases[] = {
      {"idle", TResourceAction::raIdle, false, false},
      {"producing, no destination", TResourceAction::raProduction, false, false},
      {"saving, no destination", TResourceAction::raSave, false, false},
      {"producing at a factory hex", TResourceAction::raProduction, true, true},
      {"lost for want of a path", TResourceAction::raLost_NoPath, false, true},
      {"used", TResourceAction::raUsed, false, true},
  };
  std::int16_t column = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Sites from earlier cases stay in the list, so each case gets a fresh hex, columns 20 to 25
    // in row 12.
    const TSmallPoint hex{column++, 12};
    TGameRes* r = list.GetItem(list.AddResource(TSiteClass::GameRes, hex.x, hex.y, germany, 1, false))
                      ->AsResource();
    r->FAction = c.action;
    r->FDestination = c.destination ? TSmallPoint{5, 5} : kNoHex;
    TTradeResourceTable& traded = agreements().TradeResources(TMajorCountries::mcItaly);
    // The table is emptied for each case, because the oil entry and the entries that were kept
    // would otherwise carry over.
    traded.Clear();
    // An entry names its site by class, hex, number and country. The number 1 is the one given to
    // AddResource above, so the entry and the site belong together.
    traded.Add(TSiteClass::GameRes, hex, 1, germany);
    // An entry whose site is gone is left alone.
    traded.Add(TSiteClass::OilResource, {90, 90}, 1, germany);
    // The site list is passed in because the entries added above carry neither action nor
    // destination; those stand on the sites.
    agreements().ClearInvalidTradeResources(list);
    EXPECT_EQ(traded.Search(TSiteClass::GameRes, hex, 1, germany) != nullptr, c.kept);
    EXPECT_NE(traded.Search(TSiteClass::OilResource, {90, 90}, 1, germany), nullptr);
  }
}

}  // namespace
}  // namespace veltrana
