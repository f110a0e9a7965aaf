// The trade agreements after a political change: neutral suppliers that take
// a side, the USSR's trade with Germany shrinking once per minor country,
// wars, Iraq's oil following Syria, Spain's trade following Paris, and the
// agreements of countries that are gone.

#include <gtest/gtest.h>

#include <stdexcept>

#include "countries/major_country.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "standins/rule_not_built.h"
#include "support/small_world.h"
#include "world/named_places.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;
using enum TTradeChange;

// Fills the table of trade agreements by hand, reports one political change after another to
// CheckToDeleteAll, and looks up which agreements are left and how large they are. The fixture
// first makes the major powers neutral, so a test that needs a war or a conquest sets it itself.
// Within a test the calls build on each other: reductions add up, deleted agreements stay gone,
// and a minor country that has already reduced the Soviet trade does not do so again. The order of
// the calls is therefore part of each test.
constexpr auto kPermanent = TTradeLength::tlPermanent;

class TradeChangeTest : public testing::SmallWorldTest {
 protected:
  void SetUp() override {
    SmallWorldTest::SetUp();
    session().CreateGame();
    germany = major(MC::mcGermany);
    italy = major(MC::mcItaly);
    japan = major(MC::mcJapan);
    ussr = major(MC::mcUSSR);
    commonwealth = major(MC::mcCommonwealth);
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      major(static_cast<MC>(mc))->SetAllRelations(TRelations::crNeutral);
    }
  }
  TTradeAgreementTable& agreements() { return *session().tradeAgreements; }
  // FindTA returns the index of the agreement or -1, so index 0 counts as found.
  bool Has(const TMinorCountry* Source, const TMajorCountry* Dest) {
    return agreements().FindTA(Source, Dest) >= 0;
  }
  // The agreement must exist, because the index goes to GetItem unchecked; use Has first where a
  // check may have deleted it. It is looked up anew on each call, since a deletion can shift the
  // indexes.
  TTradeAgreement& Agreement(const TMinorCountry* Source, const TMajorCountry* Dest) {
    return *agreements().GetItem(agreements().FindTA(Source, Dest));
  }

  TMajorCountry* germany = nullptr;
  TMajorCountry* italy = nullptr;
  TMajorCountry* japan = nullptr;
  TMajorCountry* ussr = nullptr;
  TMajorCountry* commonwealth = nullptr;
};

TEST_F(TradeChangeTest, ANeutralSupplierTakingASideStopsAndTheSovietTradeShrinksOnce) {
  TMinorCountry* hungary = AddCountry<TMinorCountry>("Hungary");
  TMinorCountry* bulgaria = AddCountry<TMinorCountry>("Bulgaria");
  agreements().Add(ussr, germany, 3, 3, 0, kPermanent);
  agreements().Add(hungary, germany, 2, 0, 0, kPermanent);
  agreements().Add(hungary, italy, 1, 0, 0, kPermanent);
  agreements().Add(minor(Spain), germany, 1, 0, 0, kPermanent);

  // Germany's alignment ends both of Hungary's agreements, Italy's too, but not Spain's. The
  // Soviet trade falls from 3 to 2, and its oil minimum goes down with it.
  agreements().CheckToDeleteAll(germany, hungary, tcAlign);
  EXPECT_FALSE(Has(hungary, germany));
  EXPECT_FALSE(Has(hungary, italy));
  EXPECT_TRUE(Has(minor(Spain), germany));
  EXPECT_EQ(Agreement(ussr, germany).TradeResources(), 2);
  EXPECT_EQ(Agreement(ussr, germany).MinOilResources(), 2);

  // Once per minor country; an Allied alignment costs nothing.
  agreements().CheckToDeleteAll(italy, hungary, tcWar);
  // France's alignment does not use up Bulgaria's one reduction either: when Italy aligns the same
  // country next, the trade still falls from 2 to 1.
  agreements().CheckToDeleteAll(major(MC::mcFrance), bulgaria, tcAlign);
  EXPECT_EQ(Agreement(ussr, germany).TradeResources(), 2);
  agreements().CheckToDeleteAll(italy, bulgaria, tcAlign);
  EXPECT_EQ(Agreement(ussr, germany).TradeResources(), 1);
  EXPECT_EQ(Agreement(ussr, germany).MinOilResources(), 1);
  // One bit for each minor country, indexed by its ID, remembers that it has had its effect. This
  // is what kept Italy's war on Hungary from costing a second point.
  EXPECT_TRUE(agreements().AgreementReduced.test(hungary->ID));

  // The last resource point ends it.
  agreements().CheckToDeleteAll(ussr, minor(Poland), tcClaim);
  // The claim on Poland takes the trade from 1 to 0, and an agreement without resources is
  // deleted, not kept at zero.
  EXPECT_FALSE(Has(ussr, germany));
}

TEST_F(TradeChangeTest, AnAllowedSovietClaimIsCountedAsTheClaimNotAsTheWar) {
  TMinorCountry* finland = AddCountry<TMinorCountry>("Finland");
  TMinorCountry* rumania = AddCountry<TMinorCountry>("Rumania");
  agreements().Add(ussr, germany, 5, 0, 0, kPermanent);
  // With this state the claim on Finland is allowed. Germany's alignment of Finland then leaves
  // the 5 resources alone, and the Soviet claim itself brings them down to 4.
  session().Game()->FinnishClaimState = 1;
  agreements().CheckToDeleteAll(germany, finland, tcAlign);
  EXPECT_EQ(Agreement(ussr, germany).TradeResources(), 5);
  agreements().CheckToDeleteAll(ussr, finland, tcClaim);
  EXPECT_EQ(Agreement(ussr, germany).TradeResources(), 4);
  // Not yet allowed for Rumania: its war counts.
  agreements().CheckToDeleteAll(germany, rumania, tcWar);
  EXPECT_EQ(Agreement(ussr, germany).TradeResources(), 3);
}

TEST_F(TradeChangeTest, AWarEndsTheTradeBothWaysAndJapansWarEndsTheDutchTrade) {
  TMinorCountry* netherlands = AddCountry<TMinorCountry>("Netherlands");
  agreements().Add(ussr, germany, 2, 0, 0, kPermanent);
  agreements().Add(germany, ussr, 1, 0, 0, kPermanent);
  agreements().Add(ussr, italy, 1, 0, 0, kPermanent);
  agreements().Add(netherlands, japan, 2, 2, 0, kPermanent);
  // One call ends the trade in both directions between the two enemies. The Soviet trade with
  // Italy stays, as Italy is not a party to this war.
  agreements().CheckToDeleteAll(germany, ussr, tcWar);
  EXPECT_FALSE(Has(ussr, germany));
  EXPECT_FALSE(Has(germany, ussr));
  EXPECT_TRUE(Has(ussr, italy));
  EXPECT_TRUE(Has(netherlands, japan));  // Japan is at peace

  japan->SetRelations(commonwealth->ID, TRelations::crWar);
  agreements().CheckToDeleteAll(japan, commonwealth, tcWar);
  EXPECT_FALSE(Has(netherlands, japan));
  // Neutral Netherlands then send the Commonwealth more.
  agreements().Add(netherlands, commonwealth, 1, 0, 0, kPermanent);
  agreements().CheckToDeleteAll(japan, commonwealth, tcWar);
  ASSERT_TRUE(Has(netherlands, commonwealth));
  // The agreement was added with 1 resource and ends at 4, so the Dutch send three more.
  EXPECT_EQ(Agreement(netherlands, commonwealth).TradeResources(), 4);
}

TEST_F(TradeChangeTest, IraqsOilGoesToWhoeverHoldsSyria) {
  TMinorCountry* iraq = AddCountry<TMinorCountry>("Iraq");
  TGovernedArea* syria = AddCountry<TGovernedArea>("Syria", major(MC::mcFrance));
  TMajorCountry* france = major(MC::mcFrance);
  TMajorCountry* vichy = major(MC::mcVichyFrance);
  // In the second case below Vichy France holds Syria without being among the legal powers, and
  // the oil goes to Italy as its controller, not to Vichy France.
  session().Game()->VichyFranceController = italy;
  agreements().Add(iraq, france, 2, 2, 0, kPermanent);
  agreements().Add(minor(Spain), major(MC::mcUnitedStates), 1, 0, 0, kPermanent);
  // The state to set before each check and the power that must then get the oil. The field
  // conqueror belongs to Syria and franceConqueror to France.
  struct Case {
    const char* name;
    TMajorCountry* conqueror;
    TMajorCountry* franceConqueror;
    bool vichyInGame;
    TMajorCountry* controller;
    TTradeChange change;
    TMajorCountry* receiver;
  };
  // The cases share one table, so each starts from the receiver that the case before has left:
  // France, then Germany, Italy, the Commonwealth, France and Germany again. Each case thus has to
  // move the oil; in another order a case could pass without any move.
  const Case cases[] = {
      {"Syria conquered", germany, nullptr, false, france, tcControl, germany},
      {"held by Vichy France", nullptr, germany, false, vichy, tcVichy, italy},
      {"taken from Vichy France", nullptr, nullptr, true, commonwealth, tcAlign, commonwealth},
      {"France whole and Vichy out", nullptr, nullptr, false, commonwealth, tcLiberate, france},
      {"France conquered", nullptr, germany, false, germany, tcConquer, germany},
  };
  for (const Case& c : cases) {
    // Conquerors, legal powers and controller are written in each pass, nulls and zero included,
    // so that no state is carried over from the case before.
    syria->Conqueror = c.conqueror;
    france->Conqueror = c.franceConqueror;
    session().setup.legalMajorCountries = c.vichyInGame ? MajorSetOf(MC::mcVichyFrance) : 0;
    syria->SetControllingMajorPower(c.controller);
    // The country reported depends on the change: France for tcConquer, none for tcVichy and Syria
    // for the others.
    TGovernedArea* concerned = c.change == tcConquer ? france : syria;
    agreements().CheckToDeleteAll(nullptr, c.change == tcVichy ? nullptr : concerned, c.change);
    EXPECT_TRUE(Has(iraq, c.receiver)) << c.name;
    // Spain's agreement and a single one for Iraq make 2, so the oil has been moved to its new
    // receiver and not given out twice.
    EXPECT_EQ(agreements().Count(), 2) << c.name;
  }
}

TEST_F(TradeChangeTest, OnlyAChangeOfControlInParisConcernsSpain) {
  map().NamedPlaces = std::make_unique<TNamedPlaces>();
  // Names and hexes share their index, so the place of Paris is found by its name and only that
  // hex is filled in.
  for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
    if (TNamedPlaces::kNames[i] == "Paris") map().NamedPlaces->Hexes[i] = {113, 40};
  }
  Land(113, 40, France);
  Land(114, 40, France);
  // Both hexes are French land under German control, so the two checks below differ only in the
  // hex they report.
  map().SetHexControlID(113, 40, Germany);
  map().SetHexControlID(114, 40, Germany);
  agreements().Add(minor(Spain), italy, 1, 0, 0, kPermanent);
  agreements().CheckToDeleteAll(nullptr, germany, tcHexControl, 114, 40);
  EXPECT_TRUE(Has(minor(Spain), italy));
  // In Paris a neutral Spain's trade goes to the Axis power holding it.
  agreements().CheckToDeleteAll(nullptr, germany, tcHexControl, 113, 40);
  EXPECT_TRUE(Has(minor(Spain), germany));
  EXPECT_FALSE(Has(minor(Spain), italy));
}

TEST_F(TradeChangeTest, ACountryGoneFromTheMapNeitherLendsNorReceives) {
  TMinorCountry* turkey = AddCountry<TMinorCountry>("Turkey");
  TMinorCountry* iraq = AddCountry<TMinorCountry>("Iraq");
  agreements().Add(turkey, italy, 1, 0, 0, kPermanent);
  agreements().Add(turkey, germany, 1, 0, 0, kPermanent);
  agreements().Add(minor(Poland), germany, 1, 0, 0, kPermanent);
  agreements().Add(iraq, germany, 1, 0, 0, kPermanent);
  agreements().Add(germany, italy, 2, 0, 0, kPermanent);

  // Italy conquered: Turkey's first agreement goes, and not yet Italy's.
  agreements().CheckToDeleteAll(germany, italy, tcConquer);
  // The first agreement is the first in the table's order by names, not the first one added:
  // Germany comes before Italy, so Turkey loses its trade with Germany although the one with Italy
  // was added earlier.
  EXPECT_FALSE(Has(turkey, germany));
  EXPECT_TRUE(Has(turkey, italy));
  EXPECT_TRUE(Has(germany, italy));

  // Completely conquered: everything it lends or receives.
  italy->CompletelyConquered = true;
  // The same call as before; only the flag has changed. Now the agreements in which Italy receives
  // go, while Poland's trade with Germany has no part in this and stays.
  agreements().CheckToDeleteAll(germany, italy, tcConquer);
  EXPECT_FALSE(Has(turkey, italy));
  EXPECT_FALSE(Has(germany, italy));
  EXPECT_TRUE(Has(minor(Poland), germany));

  // A country made of another's territory takes its old parent along when
  // that is gone too.
  TMinorCountry* memel = AddCountry<TMinorCountry>("Memel", minor(Poland));
  agreements().Add(memel, germany, 1, 0, 0, kPermanent);
  memel->CompletelyConquered = true;
  agreements().CheckToDeleteAll(germany, memel, tcConquer);
  EXPECT_FALSE(Has(memel, germany));
  EXPECT_TRUE(Has(minor(Poland), germany));
  // The check above has deleted this agreement, so it is added again. The second round then
  // differs only in Poland's flag, which makes Poland's own agreement go as well.
  agreements().Add(memel, germany, 1, 0, 0, kPermanent);
  minor(Poland)->CompletelyConquered = true;
  agreements().CheckToDeleteAll(germany, memel, tcConquer);
  EXPECT_FALSE(Has(memel, germany));
  EXPECT_FALSE(Has(minor(Poland), germany));
  EXPECT_TRUE(Has(iraq, germany));
}

TEST_F(TradeChangeTest, TheDutchAlignedFixTheEastIndiesShareForJapan) {
  TMinorCountry* netherlands = AddCountry<TMinorCountry>("Netherlands");
  TGovernedArea* indies = AddCountry<TGovernedArea>("Netherlands East Indies", netherlands);
  Land(250, 100, indies->ID);
  Land(251, 100, Poland);
  TGameResList& list = map().FResourceList;
  // Without sorting, the list keeps the order of adding: index 0 is the resource on Polish land
  // and 1 to 3 are the oil in the Indies. The checks below rely on these indexes.
  list.SetSortType(TSiteSortType::ssNone);
  list.AddResource(TSiteClass::GameRes, 251, 100, nullptr, 1, false);
  for (int i = 0; i < 3; ++i)
    list.AddResource(TSiteClass::OilResource, 250, 100, nullptr, i, false);
  agreements().Add(netherlands, japan, 2, 2, 0, kPermanent);
  agreements().Add(netherlands, commonwealth, 2, 0, 0, kPermanent);

  agreements().CheckToDeleteAll(commonwealth, netherlands, tcAlign);
  const auto receiving = [&](std::int32_t i) {
    return list.GetItem(i)->AsResource()->ReceivingTradeCountry;
  };
  EXPECT_EQ(receiving(0), nullptr);  // outside the Indies
  EXPECT_EQ(receiving(1), japan);
  EXPECT_EQ(list.GetItem(1)->AsResource()->FCurrentCountry, japan);
  EXPECT_EQ(receiving(2), japan);
  // The agreement with Japan covers 2 resources, so two of the three oil resources are marked for
  // Japan and the third stays free.
  EXPECT_EQ(receiving(3), nullptr);
  EXPECT_FALSE(Has(netherlands, commonwealth));
  // Unlike Hungary's alignment above, this one does not end all of the supplier's trade: Japan's
  // agreement outlives it.
  EXPECT_TRUE(Has(netherlands, japan));
}

TEST_F(TradeChangeTest, NothingChangesWhileTheGameIsClosed) {
  TMinorCountry* hungary = AddCountry<TMinorCountry>("Hungary");
  agreements().Add(hungary, germany, 2, 0, 0, kPermanent);
  session().control.FreeingGame = true;
  // The same alignment deletes Hungary's trade in the first test, so here it is the flag alone
  // that keeps it.
  agreements().CheckToDeleteAll(germany, hungary, tcAlign);
  // Cleared before the test ends, so that the fixture is not taken down with the flag still set.
  session().control.FreeingGame = false;
  EXPECT_TRUE(Has(hungary, germany));
}

}  // namespace
}  // namespace veltrana
