// The production computation on a small world: a rail corridor of German
// hexes in row 80 with German factories, resources along it. Where the
// resources go by their views and by the nearest factory, what the
// scenarios change, the figures each power gets, and the flags the
// computation leaves.

#include "economy/production_compute.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "countries/country_names.h"
#include "countries/major_country.h"
#include "countries/political_state.h"
#include "economy/resource_routes.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "route_world.h"
#include "world/factory_list.h"
#include "world/game_res.h"
#include "world/map.h"
#include "world/route_hex_list.h"
#include "world/site.h"

namespace veltrana {
namespace production_compute_test {

using namespace testing;
using enum THexsideTerrainTypes;
using enum TResourceAction;

class ProductionComputeTest : public RouteWorldTest {
 protected:
  void SetUp() override {
    RouteWorldTest::SetUp();
    session().tradeAgreements = std::make_unique<TTradeAgreementTable>();
    UseScenario(TScenarioType::scGlobalWar);
    session().Game()->BypassPhase(TPhase::pProdPlanningFinal);
    for (int i = 0; i < kLength; ++i) {
      LandHex(At(i));
      if (i > 0) Link(At(i - 1), At(i), HexsideBit(hsRail));
    }
  }

  static constexpr std::int16_t kRow = 80, kFirst = 60;
  static constexpr int kLength = 6;
  static TSmallPoint At(int i) { return {static_cast<std::int16_t>(kFirst + i), kRow}; }

  TFactoryHex* Factory(TSmallPoint hex, int reds) {
    TFactoryList& factories = session().map->FFactoryList;
    factories.FactoryAdd(hex.x, hex.y, false);
    constexpr TFactoryTypes kReds[] = {TFactoryTypes::ftN, TFactoryTypes::ftR, TFactoryTypes::ftRR,
                                       TFactoryTypes::ftRRR};
    factories.SetFactoryType(hex.x, hex.y, kReds[reds]);
    return factories.Search(hex.x, hex.y);
  }
  TGameRes* Resource(TSiteClass kind, TSmallPoint hex, TMajorCountry* owner) {
    TGameResList& list = session().map->FResourceList;
    const std::int32_t i = list.AddResource(kind, hex.x, hex.y, owner, list.Count() + 1, false);
    return list.GetItem(i)->AsResource();
  }
  std::vector<TGameRes*> Resources(TSiteClass kind, TSmallPoint hex, TMajorCountry* owner, int n) {
    std::vector<TGameRes*> made;
    for (int i = 0; i < n; ++i) made.push_back(Resource(kind, hex, owner));
    return made;
  }
  // The resources as the list holds them now (resources of one hex stand
  // in the list's order, not in the order they were made).
  std::vector<TGameRes*> InListOrder(const std::vector<TGameRes*>& made) {
    std::vector<TGameRes*> ordered;
    const TGameResList& list = session().map->FResourceList;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      TGameRes* r = list.GetItem(i)->AsResource();
      if (std::find(made.begin(), made.end(), r) != made.end()) ordered.push_back(r);
    }
    return ordered;
  }
  TMinorCountry* Named(const std::string& name, TNamedCountry nc) {
    if (TMinorCountry* known = countries().NamedMinor(nc)) return known;
    return AddCountry<TMinorCountry>(name);
  }
  // Back to the corridor alone: no resources, factories or agreements, the
  // rules off, Global War, nothing computed.
  void Reset() {
    TMap& map = *session().map;
    map.FResourceList.Clear();
    map.FFactoryList.Clear();
    session().tradeAgreements = std::make_unique<TTradeAgreementTable>();
    for (TOptionalRule rule : {TOptionalRule::OilRules, TOptionalRule::SavingResources}) {
      SetOption(rule, false);
    }
    UseScenario(TScenarioType::scGlobalWar);
    for (int i = 0; i < kLength; ++i) LandHex(At(i));
    map.SetCity(kLand.x, kLand.y, TCityTypes::cyNone);
    ResetResourceRouteHexGrid(session());
    political().NeedsProductionCompute = false;
    political().ProductionComputed = false;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) major(static_cast<MC>(mc))->Prod_Data = {};
  }
  TPoliticalState& political() { return session().Game()->Political; }
  const TProductionData& data(MC mc) { return major(mc)->Prod_Data; }
  bool Compute() {
    std::string failure;
    const bool done = ProductionCompute(session(), &failure);
    EXPECT_TRUE(done) << failure;
    return done;
  }
};

// The computation's cases, each on the corridor alone: what each
// resource does, and the figures and flags the computation leaves.
TEST_F(ProductionComputeTest, Cases) {
  const std::vector<std::pair<std::string, std::function<void()>>> cases{
      // Two producing factories take two resources; the third goes on to the next
      // factory in order. The figures count what produces.
      {"AFactoryTakesAsManyResourcesAsItHasProducingFactories",
       [&] {
         TFactoryHex* nearer = Factory(At(3), 2);
         TFactoryHex* farther = Factory(At(0), 1);
         TMajorCountry* germany = major(MC::mcGermany);
         const std::vector<TGameRes*> mines = Resources(TSiteClass::GameRes, At(2), germany, 3);
         political().NeedsProductionCompute = true;

         ASSERT_TRUE(Compute());
         std::vector<TFactoryHex*> went;
         for (const TGameRes* r : mines) {
           EXPECT_EQ(r->FAction, raProduction);
           went.push_back(r->FCurrentFactory);
         }
         EXPECT_EQ(went, (std::vector<TFactoryHex*>{nearer, nearer, farther}));
         EXPECT_EQ(nearer->UsableCount, 0);
         EXPECT_EQ(farther->UsableCount, 0);
         const TProductionData& d = data(MC::mcGermany);
         EXPECT_EQ(d.FControlled, 3);
         EXPECT_EQ(d.FProducing, 3);
         EXPECT_EQ(d.FIdle, 0);
         EXPECT_EQ(d.RControlled, 3);
         EXPECT_EQ(d.RProducing, 3);
         EXPECT_EQ(d.TRProducing, 3);
         EXPECT_GT(d.PMultiple, 0);
         EXPECT_EQ(d.BPProduced, static_cast<int>(std::floor(3 * d.PMultiple + 0.5L)));
         EXPECT_EQ(d.BPAvailable, d.BPProduced);
         EXPECT_TRUE(political().ProductionComputed);
         EXPECT_FALSE(political().NeedsProductionCompute);
       }},
      // A player's override to a factory its receiving power no longer holds is
      // switched off, and the resource is decided by the later views.
      {"AnOverrideToALostFactoryIsDroppedAndTheResourceGoesElsewhere",
       [&] {
         TFactoryHex* lost = Factory(At(5), 1);
         TFactoryHex* held = Factory(At(0), 1);
         session().map->SetHexControlID(At(5).x, At(5).y, fixture::Commonwealth);
         TGameRes* mine = Resource(TSiteClass::GameRes, At(3), major(MC::mcGermany));
         mine->OverrideActive = true;
         mine->OverrideAction = raProduction;
         mine->OverrideFactory = lost;
         mine->OverrideDestination = lost->Location;

         ASSERT_TRUE(Compute());
         EXPECT_FALSE(mine->OverrideActive);
         EXPECT_EQ(mine->OverrideRoutePtr().Count(), 0);
         EXPECT_EQ(mine->FAction, raProduction);
         EXPECT_EQ(mine->FCurrentFactory, held);
       }},
      // A stored route of more than 1,000 steps loses its view; one the game
      // still allows keeps it and is used.
      {"AStoredRouteOfMoreThanAThousandStepsLosesItsView",
       [&] {
         TFactoryHex* works = Factory(At(4), 2);
         TMajorCountry* germany = major(MC::mcGermany);
         TGameRes* longWay = Resource(TSiteClass::GameRes, At(1), germany);
         TGameRes* shortWay = Resource(TSiteClass::GameRes, At(1), germany);
         const auto step = [](TSmallPoint hex) {
           TRouteHex s;
           s.Column = hex.x;
           s.Row = hex.y;
           s.LandHex = true;
           return s;
         };
         for (TGameRes* r : {longWay, shortWay}) {
           r->DefaultActive = true;
           r->FDefaultAction = raProduction;
           r->DefaultFactory = works;
           r->FDefaultDestination = works->Location;
         }
         // The long one marks time at the resource's hex before it sets off.
         while (longWay->DefaultRoutePtr().Count() < kMaxCopiedRouteSteps - 2) {
           longWay->DefaultRoutePtr().Add(step(At(1)));
         }
         for (TGameRes* r : {longWay, shortWay}) {
           for (int i = 1; i <= 4; ++i) r->DefaultRoutePtr().Add(step(At(i)));
         }
         ASSERT_GT(longWay->DefaultRoutePtr().Count(), kMaxCopiedRouteSteps);

         ASSERT_TRUE(Compute());
         EXPECT_FALSE(longWay->DefaultActive);
         EXPECT_EQ(longWay->DefaultRoutePtr().Count(), 0);
         EXPECT_TRUE(shortWay->DefaultActive);
         EXPECT_EQ(shortWay->FCurrentFactory, works);
         // The resource that lost its view still finds the factory's other place.
         EXPECT_EQ(longWay->FCurrentFactory, works);
       }},
      // Oil saved in its own hex fills the points the hex may hold (a city: 4);
      // the fifth finds the hex full and, with no factory to reach, stays idle.
      {"SavingInAFullHexLeavesTheResourceIdle",
       [&] {
         SetOption(TOptionalRule::OilRules, true);
         SetOption(TOptionalRule::SavingResources, true);
         TMap& map = *session().map;
         map.SetCity(kLand.x, kLand.y, TCityTypes::cyCity);
         const std::vector<TGameRes*> wells =
             Resources(TSiteClass::OilResource, kLand, major(MC::mcGermany), 5);
         for (TGameRes* r : wells) {
           r->OverrideActive = true;
           r->OverrideAction = raSave;
           r->OverrideDestination = kLand;
         }

         ASSERT_TRUE(Compute());
         // Which four save depends on the order the list is decided in.
         const auto count = [&](TResourceAction A) {
           return std::count_if(wells.begin(), wells.end(),
                                [A](const TGameRes* r) { return r->FAction == A; });
         };
         EXPECT_EQ(count(raSave), 4);
         EXPECT_EQ(count(raIdle), 1);
         EXPECT_EQ(data(MC::mcGermany).ORSavedEnd, 4);
         EXPECT_EQ(data(MC::mcGermany).ORIdle, 1);
       }},
      // Production lost to strategic bombing beyond what the factories produce
      // leaves no build points, never fewer than none.
      {"BuildPointsProducedBelowZeroReadZero",
       [&] {
         TFactoryHex* works = Factory(At(4), 1);
         works->ProductionLost[static_cast<std::size_t>(MC::mcGermany)] = 3;
         Resource(TSiteClass::GameRes, At(2), major(MC::mcGermany));

         ASSERT_TRUE(Compute());
         const TProductionData& d = data(MC::mcGermany);
         EXPECT_EQ(d.FProducing, 1);
         EXPECT_EQ(d.FProductionLostSB, 3);
         EXPECT_EQ(d.BPProduced, 0);
         EXPECT_EQ(d.BPAvailable, 0);
       }},
      // In Guadalcanal nothing is decided after the preparation and the figures
      // stay cleared; the computation still counts as done.
      {"GuadalcanalStopsAfterThePreparation",
       [&] {
         UseScenario(TScenarioType::scGuadalcanal);
         Factory(At(4), 1);
         TGameRes* mine = Resource(TSiteClass::GameRes, At(2), major(MC::mcGermany));
         major(MC::mcGermany)->Prod_Data.BPProduced = 7;

         ASSERT_TRUE(Compute());
         EXPECT_FALSE(mine->DecidedDest);
         EXPECT_EQ(mine->FAction, raIdle);
         EXPECT_EQ(data(MC::mcGermany), TProductionData{});
         EXPECT_TRUE(political().ProductionComputed);
       }},
      // In Barbarossa Turkish resources go, as a trade to Germany, to the first of
      // the five German factory hexes that still has room.
      {"BarbarossaTurkishResourcesFillTheFirstGermanHexWithRoom",
       [&] {
         UseScenario(TScenarioType::scBarbarossa);
         TMinorCountry* turkey = Named("Turkey", TNamedCountry::ncTurkey);
         const TSmallPoint first{39, 52}, second{35, 55}, third{34, 52};
         for (TSmallPoint hex : {first, second, third}) LandHex(hex);
         TFactoryHex* one = Factory(first, 1);
         Factory(second, 1);
         // Its one factory damaged: no room.
         session().map->FFactoryList.SetFactoryDamaged(second.x, second.y, 0, true);
         TFactoryHex* two = Factory(third, 2);
         const TSmallPoint ankara{90, 70};
         LandHex(ankara, turkey->ID);
         const std::vector<TGameRes*> mines =
             InListOrder(Resources(TSiteClass::GameRes, ankara, nullptr, 4));

         ASSERT_TRUE(Compute());
         std::vector<TFactoryHex*> went;
         for (const TGameRes* r : mines) {
           went.push_back(r->FCurrentFactory);
           if (r->FCurrentFactory == nullptr) continue;
           EXPECT_EQ(r->FAction, raProduction);
           EXPECT_EQ(r->Curr_Country(), major(MC::mcGermany));
           EXPECT_EQ(r->ReceivingTradeCountry, major(MC::mcGermany));
           EXPECT_EQ(r->FSpecial, TGameResSpecial::resTrade);
         }
         EXPECT_EQ(went, (std::vector<TFactoryHex*>{one, two, two, nullptr}));
       }},
      // With a Netherlands-to-Japan agreement the first two Netherlands East
      // Indies oils (in list order) go to Japan, the rest to the Commonwealth
      // while the Netherlands are neutral.
      {"EastIndiesOilGoesTwiceToJapanAndThenToTheCommonwealth",
       [&] {
         TMinorCountry* netherlands = Named("Netherlands", TNamedCountry::ncNetherlands);
         TMinorCountry* indies =
             Named("Netherlands East Indies", TNamedCountry::ncNetherlandsEastIndies);
         ASSERT_TRUE(netherlands->Neutral());
         session().tradeAgreements->Add(netherlands, major(MC::mcJapan), 2, 2, 0,
                                        TTradeLength::tlPermanent);
         const TSmallPoint borneo{150, 100};
         LandHex(borneo, indies->ID);
         const std::vector<TGameRes*> wells =
             InListOrder(Resources(TSiteClass::OilResource, borneo, nullptr, 4));

         ASSERT_TRUE(Compute());
         std::vector<TMajorCountry*> receivers;
         for (const TGameRes* r : wells) receivers.push_back(r->Curr_Country());
         TMajorCountry* japan = major(MC::mcJapan);
         TMajorCountry* cw = major(MC::mcCommonwealth);
         EXPECT_EQ(receivers, (std::vector<TMajorCountry*>{japan, japan, cw, cw}));
       }},
  };
  for (const auto& [name, run] : cases) {
    SCOPED_TRACE(name);
    Reset();
    run();
  }
}

// A computation that cannot run says why and leaves both flags as they were.
TEST_F(ProductionComputeTest, AFailedComputationSetsNeitherFlag) {
  political().NeedsProductionCompute = true;
  political().ProductionComputed = false;
  session().tradeAgreements.reset();
  std::string failure;
  EXPECT_FALSE(ProductionCompute(session(), &failure));
  EXPECT_FALSE(failure.empty());
  EXPECT_TRUE(political().NeedsProductionCompute);
  EXPECT_FALSE(political().ProductionComputed);
}

// A save in a production planning phase computes first when the decisions
// changed, and only then; a new turn clears the computed flag.
TEST_F(ProductionComputeTest, ASaveInPlanningComputesOnlyWhenTheDecisionsChanged) {
  Factory(At(4), 1);
  TGameRes* mine = Resource(TSiteClass::GameRes, At(2), major(MC::mcGermany));
  ComputeProductionBeforeSave(session());
  EXPECT_FALSE(mine->DecidedDest);
  political().NeedsProductionCompute = true;
  session().Game()->BypassPhase(TPhase::pReinforcement);
  ComputeProductionBeforeSave(session());
  EXPECT_FALSE(mine->DecidedDest);
  session().Game()->BypassPhase(TPhase::pProdPlanningPrelim);
  ComputeProductionBeforeSave(session());
  EXPECT_EQ(mine->FAction, raProduction);
  EXPECT_FALSE(political().NeedsProductionCompute);
  EXPECT_TRUE(political().ProductionComputed);
  NewTurnEconomy(session());
  EXPECT_FALSE(political().ProductionComputed);
}

}  // namespace production_compute_test
}  // namespace veltrana
