// Resource objects: what a new one of each class plans, the action, owner and
// trade-country writes, the convoys a route needs, routes owned by each
// resource (a long game's identities past the old pool's end), and the list's
// searches by identity and by kind, hex, owner and index.

#include <gtest/gtest.h>

#include <string>

#include "countries/major_country.h"
#include "countries/trade_agreement.h"
#include "support/small_world.h"
#include "world/game_res.h"

namespace veltrana {
namespace resource_objects_test {

using namespace testing::fixture;
using MC = TMajorCountries;
using enum TResourceAction;

constexpr TSmallPoint kHex{30, 40};

// A small world with one German hex, both in country and in control, and a game created for the
// session. The tests here work on the resource objects and their list directly, without a change
// of hex owner.
class ResourceObjectTest : public testing::SmallWorldTest {
 protected:
  void SetUp() override {
    SmallWorldTest::SetUp();
    session().CreateGame();
    Land(kHex.x, kHex.y, Germany);
    // Control is set apart from the land's country because some rules look at who holds the hex;
    // one test later hands control to Italy and leaves the rest alone.
    map().SetHexControlID(kHex.x, kHex.y, Germany);
  }
  TGameResList& list() { return map().FResourceList; }
  TGameRes* Add(TSiteClass kind, TMajorCountry* owner, std::int32_t index = 0,
                TSmallPoint hex = kHex) {
    return list()
        .GetItem(list().AddResource(kind, hex.x, hex.y, owner, index, false))
        ->AsResource();
  }
  TMajorCountry* germany() { return major(MC::mcGermany); }
};

// No owner is given, so what is checked comes from the class alone. Saved oil and saved build
// points begin with their own hex as destination, as they already lie where they are kept; the
// others begin with none.
TEST_F(ResourceObjectTest, EachClassStartsWithItsOwnPlan) {
  struct Case {
    TSiteClass kind;
    TResourceAction action;
    bool atOwnHex;
    TResClass code;
    std::string description;
  };
  const Case cases[] = {
      {TSiteClass::GameRes, raIdle, false, TResClass::rcNonOilRes, "Non-oil Res."},
      {TSiteClass::OilResource, raIdle, false, TResClass::rcOilRes, "Oil Resource"},
      {TSiteClass::SynthOilResource, raProduction, false, TResClass::rcSynthOilRes, "Synth. Oil"},
      {TSiteClass::OilPointResource, raSave, true, TResClass::rcOilPtRes, "Saved Oil"},
      {TSiteClass::BuildResource, raIdle, false, TResClass::rcBuildRes, "Build Point"},
      {TSiteClass::BuildPointResource, raProduction, true, TResClass::rcBuildPtRes,
       "Saved Build Pt."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    const TGameRes* res = Add(c.kind, nullptr);
    EXPECT_EQ(res->FAction, c.action);
    EXPECT_EQ(res->FDestination, c.atOwnHex ? kHex : kNoHex);
    EXPECT_EQ(res->TranslateResourceClass(), c.code);
    EXPECT_EQ(res->Description(), c.description);
    EXPECT_FALSE(res->DefaultActive);
    // The default action is production even while the default plan is inactive, so DefaultActive
    // has to be read before the action means anything.
    EXPECT_EQ(res->FDefaultAction, raProduction);
  }
}

TEST_F(ResourceObjectTest, WritingIdleKeepsOnlyUsableOilSavedInItsOwnHeldHex) {
  struct Case {
    const char* what;
    TSiteClass kind;
    bool damaged;
    bool restoring;
    TSmallPoint expected;
  };
  // Idle normally replaces the destination: undamaged oil gets its own hex, and damaged oil or a
  // non-oil resource gets none. During a restore the stored 7,7 must survive, or loading a game
  // would overwrite saved destinations.
  const Case cases[] = {
      {"undamaged oil", TSiteClass::OilResource, false, false, kHex},
      {"damaged oil", TSiteClass::OilResource, true, false, kNoHex},
      {"non-oil", TSiteClass::GameRes, false, false, kNoHex},
      {"oil in a restore", TSiteClass::OilResource, false, true, TSmallPoint{7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGameRes* res = Add(c.kind, germany());
    if (c.damaged) static_cast<TOilResource*>(res)->Damaged = true;
    // A destination that fits none of the rules, so it shows whether the write below changed it.
    res->FDestination = TSmallPoint{7, 7};
    session().control.RestoringGame = c.restoring;
    res->SetCurr_Action(raIdle);
    // The flag is put back at once so that neither the next row nor the code after the loop runs
    // as a restore.
    session().control.RestoringGame = false;
    EXPECT_EQ(res->FDestination, c.expected);
  }
  // Used always clears the destination.
  TGameRes* saved = Add(TSiteClass::OilPointResource, germany());
  saved->SetCurr_Action(raUsed);
  EXPECT_EQ(saved->FDestination, kNoHex);
  // Held by another power, an oil well has nowhere to be kept.
  TGameRes* elsewhere = Add(TSiteClass::OilResource, germany());
  // The resource still belongs to Germany; only control of its hex has moved, and that is enough
  // to leave idle oil without a destination.
  map().SetHexControlID(kHex.x, kHex.y, Italy);
  elsewhere->SetCurr_Action(raIdle);
  EXPECT_EQ(elsewhere->FDestination, kNoHex);
}

// Two resources that differ in their action go through the same capture. Plan and destination are
// cleared for both, but a loss stays on record while a shortage of build points falls back to
// idle.
TEST_F(ResourceObjectTest, ACapturedResourceKeepsItsLossButNotALackOfBuildPoints) {
  TGameRes* lost = Add(TSiteClass::GameRes, germany());
  TGameRes* short_ = Add(TSiteClass::GameRes, germany(), 1);
  lost->FAction = raLost_EZOC;
  short_->FAction = raInsufficient_BPs;
  for (TGameRes* r : {lost, short_}) {
    r->DefaultActive = true;
    r->FDestination = TSmallPoint{1, 1};
    r->SetOwner(major(MC::mcItaly));
    EXPECT_FALSE(r->DefaultActive);
    EXPECT_EQ(r->FDestination, kNoHex);
    EXPECT_EQ(r->FCurrentCountry, major(MC::mcItaly));
    // The old destination country keeps the former owner, while the current country moves to the
    // new one.
    EXPECT_EQ(r->OldDestinationCountry, germany());
  }
  EXPECT_EQ(lost->FAction, raLost_EZOC);
  EXPECT_EQ(short_->FAction, raIdle);
  // Saved points change hands with their plan.
  TGameRes* point = Add(TSiteClass::OilPointResource, germany());
  // Saved oil is the exception to the clearing above: it keeps raSave and its own hex, so the
  // point is still stored there for its new owner.
  point->SetOwner(major(MC::mcItaly));
  EXPECT_EQ(point->FAction, raSave);
  EXPECT_EQ(point->FDestination, kHex);
}

// Setting a partner also switches on a default plan, with saving as its action, if none was
// active. A null partner does not, so clearing a trade leaves the plan inactive.
TEST_F(ResourceObjectTest, ATradeCountryGivesAResourceWithoutADefaultASavingOne) {
  TGameRes* res = Add(TSiteClass::GameRes, germany());
  res->SetTradeCountry(nullptr);
  EXPECT_FALSE(res->DefaultActive);
  res->SetTradeCountry(major(MC::mcItaly));
  EXPECT_TRUE(res->DefaultActive);
  EXPECT_EQ(res->FDefaultAction, raSave);
  // A default already held stays as it is.
  TGameRes* planned = Add(TSiteClass::GameRes, germany(), 1);
  planned->DefaultActive = true;
  planned->SetTradeCountry(major(MC::mcItaly));
  // The action is still production, which shows that a plan already active is not overwritten with
  // saving.
  EXPECT_EQ(planned->FDefaultAction, raProduction);
}

TEST_F(ResourceObjectTest, ATradeCountryLeftTakesTheResourceOutOfItsTradedResources) {
  session().setup.legalMajorCountries = 0x1FF;
  session().tradeAgreements = std::make_unique<TTradeAgreementTable>();
  // This refers to Italy's table inside the agreements just created, so the later removal shows up
  // here without fetching it again.
  TTradeResourceTable& italy = session().tradeAgreements->TradeResources(MC::mcItaly);
  TGameRes* res = Add(TSiteClass::GameRes, germany(), 2);
  res->SetTradeCountry(major(MC::mcItaly));
  // The two entries agree in kind and hex and differ in index, 2 and 3. Clearing the partner of
  // resource 2 must take out that entry alone, and 3 is the one left.
  italy.Add(TSiteClass::GameRes, kHex, 2, major(MC::mcItaly));
  italy.Add(TSiteClass::GameRes, kHex, 3, major(MC::mcItaly));
  res->SetTradeCountry(nullptr);
  ASSERT_EQ(italy.Count(), 1);
  EXPECT_EQ(italy.Items(0).ResDatIndex, 3);
}

TEST_F(ResourceObjectTest, AnInactiveViewHasNoDestinationWhateverItHolds) {
  TGameRes* res = Add(TSiteClass::GameRes, germany());
  // The destination is stored while the override is off. It is reported only once OverrideActive
  // is set, so callers should ask FindDestinationHex and not read the field.
  res->OverrideDestination = TSmallPoint{5, 5};
  EXPECT_EQ(res->FindDestinationHex(TValuesShown::vstOverride), kNoHex);
  res->OverrideActive = true;
  EXPECT_EQ(res->FindDestinationHex(TValuesShown::vstOverride), (TSmallPoint{5, 5}));
}

// Appends one step for each hex and numbers them from 1. The numbering restarts with every call,
// so a route is meant to be built in one go.
void RouteOver(TRouteHexList& route, std::initializer_list<TSmallPoint> hexes) {
  std::int32_t n = 1;
  for (const TSmallPoint h : hexes) {
    TRouteHex step;
    step.Column = h.x;
    step.Row = h.y;
    step.RouteHexNum = n++;
    route.Add(step);
  }
}

TEST_F(ResourceObjectTest, ConvoysAreOnePerSeaAreaExceptBetweenJapanAndTheUnitedStates) {
  // The two ends are made land and columns 32 and 33 are not, so the route below has two steps at
  // sea.
  Land(31, 40, Germany);
  Land(34, 40, Germany);
  // Land, sea, sea, land: two sea areas crossed.
  TRouteHexList route;
  RouteOver(route, {{31, 40}, {32, 40}, {33, 40}, {34, 40}});
  TGameRes* res = Add(TSiteClass::GameRes, germany());
  // The destination is away from the resource's own hex, which the count depends on, as the last
  // check shows.
  res->FDestination = TSmallPoint{34, 40};
  EXPECT_EQ(res->CountConvoys(&route, germany()), 2);
  EXPECT_EQ(res->CountConvoys(nullptr, germany()), 0);
  res->SendingTradeCountry = major(MC::mcJapan);
  res->ReceivingTradeCountry = major(MC::mcUnitedStates);
  // The same two-area route costs 2 in the ordinary case. With Japan sending to the United States
  // the count depends on who is asked: 1 for Japan and 4 for the United States.
  EXPECT_EQ(res->CountConvoys(&route, major(MC::mcJapan)), 1);
  EXPECT_EQ(res->CountConvoys(&route, major(MC::mcUnitedStates)), 4);
  // With its own hex as destination the resource needs no convoys, although the route passed in
  // still crosses the sea.
  res->FDestination = kHex;  // stays at home
  EXPECT_EQ(res->CountConvoys(&route, major(MC::mcJapan)), 0);
}

// A write adds to what is stored: two steps written twice make four. A caller that wants to
// replace a route has to empty the stored one first.
TEST_F(ResourceObjectTest, ARouteWriteAppendsACopyAndALongRouteIsNotCopied) {
  TGameRes* res = Add(TSiteClass::GameRes, germany());
  TRouteHexList route;
  RouteOver(route, {{1, 1}, {2, 1}});
  res->WriteRoute(TValuesShown::vstDefault, route);
  res->WriteRoute(TValuesShown::vstDefault, route);
  EXPECT_EQ(res->RouteOf(TValuesShown::vstDefault).Count(), 4);
  EXPECT_EQ(route.Count(), 2);  // the caller's stays
  TRouteHexList tooLong;
  // The bound is inclusive, so the route has one step more than the limit. It is then refused
  // whole and not cut short, which leaves the stored route empty.
  for (std::int32_t i = 0; i <= kMaxCopiedRouteSteps; ++i) tooLong.Add(TRouteHex{});
  res->WriteRoute(TValuesShown::vstOverride, tooLong);
  EXPECT_EQ(res->RouteOf(TValuesShown::vstOverride).Count(), 0);
}

TEST_F(ResourceObjectTest, ALongGameKeepsRoutesAndFindsResourcesPastFourThousandIdentities) {
  // Identities are never reused: a long game makes more than 4,000.
  TGameRes* last = nullptr;
  // Hexes repeat after 300 resources and indices after 5, so many resources share both and only
  // the identity singles one out. The first gets 1, so after 4,500 additions the last has 4500.
  for (std::int32_t i = 0; i < 4500; ++i) {
    last = Add(TSiteClass::BuildResource, germany(), i % 5,
               TSmallPoint{static_cast<std::int16_t>(i % 300), 5});
  }
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->UniqID, 4500);
  // One entry at most has the identity sought, so going on after the deletion can't remove
  // another. Count() is read on each pass, which keeps i within the shortened list.
  for (std::int32_t i = 0; i < list().Count(); ++i) {
    if (list().GetItem(i)->AsResource()->UniqID == 4499) list().Delete(i);
  }
  TRouteHexList route;
  RouteOver(route, {{1, 1}});
  last->WriteRoute(TValuesShown::vstLastTurn, route);
  // After the deletion 4,499 entries remain, yet identity 4500 is still found: the search must not
  // treat an identity as a position in the list.
  EXPECT_EQ(list().SearchUniqID(4500), last);
  EXPECT_EQ(list().SearchUniqID(4500)->RouteOf(TValuesShown::vstLastTurn).Count(), 1);
  EXPECT_EQ(list().SearchUniqID(4499), nullptr);  // deleted
  EXPECT_EQ(list().SearchUniqID(99999), nullptr);
}

// Two German mines and two saved oil points share one hex. The mines differ in index, and the oil
// points share index 0 and differ in owner, so each search has one right answer.
TEST_F(ResourceObjectTest, RecordsFindTheirResourceByKindHexOwnerAndIndex) {
  TGameRes* mine1 = Add(TSiteClass::GameRes, germany(), 1);
  TGameRes* mine2 = Add(TSiteClass::GameRes, germany(), 2);
  TGameRes* italianOil = Add(TSiteClass::OilPointResource, major(MC::mcItaly), 0);
  TGameRes* germanOil = Add(TSiteClass::OilPointResource, germany(), 0);
  const auto code = [](TResClass c) { return static_cast<std::uint8_t>(c); };
  EXPECT_EQ(list().SearchTCRR(code(TResClass::rcNonOilRes), kHex.x, kHex.y, nullptr, 2), mine2);
  // The owner counts for saved oil points only.
  EXPECT_EQ(list().SearchTCRR(code(TResClass::rcNonOilRes), kHex.x, kHex.y, major(MC::mcItaly), 1),
            mine1);
  EXPECT_EQ(list().SearchTCRR(code(TResClass::rcOilPtRes), kHex.x, kHex.y, germany(), 0),
            germanOil);
  EXPECT_EQ(list().SearchTCRR(code(TResClass::rcOilPtRes), kHex.x, kHex.y, major(MC::mcItaly), 0),
            italianOil);
  // A search that matches nothing gives a null pointer, so callers must test the result before
  // using it.
  EXPECT_EQ(list().SearchTCRR(6, kHex.x, kHex.y, nullptr, -1), nullptr);
  // The general search: by action, owner and destination.
  mine2->FAction = raProduction;
  std::int32_t index = -1;
  EXPECT_EQ(list().SearchGeneral(false, TSiteClass::GameRes, kHex.x, kHex.y, raProduction, nullptr,
                                 kNoHex, index, -1),
            mine2);
  // The index parameter is an output: on a match it holds the position of the returned resource in
  // the list.
  EXPECT_EQ(list().GetItem(index), mine2);
  // With the first argument true, the kind and action no longer narrow the search. The Italian
  // saved oil has action raSave and another class, but is found by its owner.
  EXPECT_EQ(list().SearchGeneral(true, TSiteClass::GameRes, kHex.x, kHex.y, raIdle,
                                 major(MC::mcItaly), kNoHex, index, -1),
            italianOil);
  EXPECT_EQ(list().SearchGeneral(false, TSiteClass::GameRes, kHex.x + 1, kHex.y, raIdle, nullptr,
                                 kNoHex, index, -1),
            nullptr);
  // A failed search resets the output to -1, so a position from an earlier match can't be mistaken
  // for a new one.
  EXPECT_EQ(index, -1);
}

}  // namespace resource_objects_test
}  // namespace veltrana
