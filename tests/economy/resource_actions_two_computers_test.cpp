// The resource and points actions on two computers of an Internet game: each
// record one computer makes (a site's action, destination, trade country and
// factory, the merging of oil points, a hex changing hands) the other applies
// from its line, and both hold the same state after every record.

#include <gtest/gtest.h>

#include <string>

#include "two_player_stack_game.h"
#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "economy/resource_actions.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_dice_resources.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/resource_plan.h"

namespace veltrana {
namespace resource_actions_two_computers_test {

using namespace testing;
using MC = TMajorCountries;
using enum TResourceAction;

// A second hex apart from kLand, so that the Soviet mine and the German one, both of class
// GameRes, can be told apart by their place.
constexpr TSmallPoint kSoviet{56, 21};

// Anna (Germany, Italy, Japan) at the first computer, Ben (the Allies) at the
// second; a German oil well and mine, a German build resource and a Soviet
// mine on the stack world.
void BuildGame(Computer& c, std::int32_t localPlayer) {
  // Both computers run these same steps and differ only in localPlayer. SetUp expects equal
  // digests afterwards, so anything added here has to come out alike whichever player is local.
  SessionScope scope(c.session);
  BuildTwoPlayerStackGame(c, localPlayer, TPhase::pLandMovement);
  TMap& map = *c.session.map;
  TMajorCountry* germany = c.session.countries->Major(MC::mcGermany);
  TMajorCountry* ussr = c.session.countries->Major(MC::mcUSSR);
  map.SetHexControlID(kLand.x, kLand.y, germany->ID);
  map.SetTerrain(kSoviet.x, kSoviet.y, TTerrainTypes::teClear);
  map.SetHexCountryID(kSoviet.x, kSoviet.y, ussr->ID);
  map.SetHexControlID(kSoviet.x, kSoviet.y, ussr->ID);
  // Each hex gets at most one resource of a class: three different classes on kLand and one mine
  // on kSoviet. Site searches by class and hex, so a second resource of the same class on a hex
  // would make its answer ambiguous.
  TGameResList& list = map.FResourceList;
  list.AddResource(TSiteClass::OilResource, kLand.x, kLand.y, germany, 1, false);
  list.AddResource(TSiteClass::GameRes, kLand.x, kLand.y, germany, 1, false);
  list.AddResource(TSiteClass::BuildResource, kLand.x, kLand.y, germany, 1, false);
  list.AddResource(TSiteClass::GameRes, kSoviet.x, kSoviet.y, ussr, 1, false);
}

class ResourceActionsOnTwoComputers : public ::testing::Test {
 protected:
  // The digests must agree before any record is made, otherwise a later difference could not be
  // laid to the record under test. The assertion ends the set-up there if they do not.
  void SetUp() override {
    net.GoOnline();
    BuildGame(net.a, 0);
    BuildGame(net.b, 1);
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  // Runs both computers until no line waits, then compares them.
  void Settle() {
    net.Settle();
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  // Searches the given computer's own list at the time of the call, and gives nullptr when the hex
  // has no resource of that class. Tests that dereference the result directly rely on the resource
  // still being at that hex.
  static TGameRes* Site(Computer& c, TSiteClass kind, TSmallPoint hex = kLand) {
    return c.session.map->FResourceList.SearchTCRR(false, kind, hex.x, hex.y, nullptr, -1);
  }
  static TMajorCountry* Major(Computer& c, MC mc) { return c.session.countries->Major(mc); }
  // On the first computer, with its session current.
  template <class Act>
  void AtA(Act&& act) {
    // The scope lasts only for the act, so callers run Settle after the first computer's session
    // has stopped being the current one.
    SessionScope scope(net.a.session);
    act(net.a.session);
  }
  // A running total since the network was made. Tests take it before and after an act to see
  // whether the act itself put anything on the wire.
  std::size_t SentByA() { return net.a.transport().sent.size(); }

  TwoComputers net;
};

TEST_F(ResourceActionsOnTwoComputers, SavingOilAsTheDefaultMarksThePowersSavedOilHex) {
  // The steps build on each other and must stay in this order. The second sets an override (which
  // 2), so production as the default (which 1) in the third leaves the mark standing. The fourth
  // turns the override itself to production and the mark goes. The last, with which 0, sets the
  // action while leaving both the default and the override inactive, and marks no hex.
  struct Step {
    TResourceAction action;
    std::uint8_t which;
    bool saved;
  };
  // Back to production clears the mark only while no override is active.
  const Step steps[] = {{raSave, 1, true},
                        {raSave, 2, true},
                        {raProduction, 1, true},
                        {raProduction, 2, false},
                        {raSave, 0, false}};
  for (const Step& s : steps) {
    AtA([&](Session& session) {
      SendResourceAction(session, *Site(net.a, TSiteClass::OilResource), s.action, s.which);
    });
    Settle();
    // The checks read the second computer, which made none of the calls, so what they find came
    // from the first computer's records.
    const TMajorCountry& germany = *Major(net.b, MC::mcGermany);
    EXPECT_EQ(germany.SavedAnOilPoint, s.saved);
    EXPECT_EQ(germany.SavedOilPointLocation, s.saved ? kLand : kNoHex);
  }
  const TGameRes& oil = *Site(net.b, TSiteClass::OilResource);
  EXPECT_EQ(oil.FAction, raSave);
  EXPECT_FALSE(oil.DefaultActive);
  EXPECT_FALSE(oil.OverrideActive);
}

TEST_F(ResourceActionsOnTwoComputers, AnOverrideAtHomeKeepsAOneHexRouteAndNoHexEmptiesIt) {
  AtA([&](Session& session) {
    SendResourceDestination(session, *Site(net.a, TSiteClass::GameRes), kLand, 2);
  });
  Settle();
  // The reference is kept across the second Settle, so the later checks look at the same resource
  // object after its override has been taken away.
  const TGameRes& mine = *Site(net.b, TSiteClass::GameRes);
  EXPECT_TRUE(mine.OverrideActive);
  ASSERT_EQ(mine.RouteOf(TValuesShown::vstOverride).Count(), 1);
  const TRouteHex step = mine.RouteOf(TValuesShown::vstOverride).GetItem(0);
  EXPECT_EQ(step.Column, kLand.x);
  EXPECT_TRUE(step.LandHex);
  // Route hexes are numbered from 1 although GetItem counts from 0, so the single hex at index 0
  // has number 1.
  EXPECT_EQ(step.RouteHexNum, 1);
  // Sending kNoHex as the override destination withdraws the override: the flag is cleared and the
  // one-hex route is emptied with it.
  AtA([&](Session& session) {
    SendResourceDestination(session, *Site(net.a, TSiteClass::GameRes), kNoHex, 2);
  });
  Settle();
  EXPECT_FALSE(mine.OverrideActive);
  EXPECT_EQ(mine.RouteOf(TValuesShown::vstOverride).Count(), 0);
}

TEST_F(ResourceActionsOnTwoComputers,
       ATradeCountryPlansProductionAtItsCapitalAndSavingForBuildPoints) {
  AtA([&](Session& session) {
    SendResourceTradeCountry(session, *Site(net.a, TSiteClass::GameRes), Major(net.a, MC::mcItaly));
    SendResourceTradeCountry(session, *Site(net.a, TSiteClass::BuildResource),
                             Major(net.a, MC::mcItaly));
  });
  Settle();
  SessionScope scope(net.b.session);
  const TMajorCountry* italy = Major(net.b, MC::mcItaly);
  // Both resources get Italy's capital as default destination, but the planned action depends on
  // the class: the mine is to produce there, the build resource is to be saved. No factory is
  // picked in either case, so DefaultFactory stays null.
  for (const auto& [kind, action] : {std::pair{TSiteClass::GameRes, raProduction},
                                     std::pair{TSiteClass::BuildResource, raSave}}) {
    const TGameRes& res = *Site(net.b, kind);
    EXPECT_EQ(res.TradeCountry(), italy);
    EXPECT_TRUE(res.DefaultActive);
    EXPECT_EQ(res.FDefaultAction, action);
    EXPECT_EQ(res.FDefaultDestination, italy->Capital());
    EXPECT_EQ(res.DefaultFactory, nullptr);
  }
}

TEST_F(ResourceActionsOnTwoComputers, BuildPointsRelocatedToAFactoryAreFoundThereAndSaved) {
  // The hex and its factory are set directly on both computers, as no record carries them. Were
  // they on the first alone, the second could not find the factory named in the lines and the
  // digests would differ.
  net.OnBoth([](Computer& c) {
    TMap& map = *c.session.map;
    map.SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::Germany);
    map.FFactoryList.Add(TSiteClass::FactoryHex, kOtherLand.x, kOtherLand.y,
                         c.session.countries->Major(MC::mcGermany));
  });
  AtA([&](Session& session) {
    // The two calls differ in kind. This one moves the build resource itself to the factory's hex,
    // so afterwards it is found at kOtherLand and no longer at kLand. The next only names the
    // factory as the mine's default (which 1), and the mine stays where it is.
    SendBuildPointSourceFactory(session, *Site(net.a, TSiteClass::BuildResource),
                                *session.map->FFactoryList.Search(kOtherLand.x, kOtherLand.y));
    SendResourceFactory(session, *Site(net.a, TSiteClass::GameRes),
                        session.map->FFactoryList.Search(kOtherLand.x, kOtherLand.y), 1);
  });
  Settle();
  SessionScope scope(net.b.session);
  const TGameRes* moved = Site(net.b, TSiteClass::BuildResource, kOtherLand);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(Site(net.b, TSiteClass::BuildResource, kLand), nullptr);
  EXPECT_EQ(moved->SendingTradeCountry, Major(net.b, MC::mcGermany));
  EXPECT_EQ(moved->FAction, raSave);
  EXPECT_EQ(moved->FDefaultAction, raSave);
  EXPECT_TRUE(moved->DefaultActive);
  EXPECT_EQ(moved->FDestination, kNoHex);
  const TGameRes& mine = *Site(net.b, TSiteClass::GameRes);
  ASSERT_NE(mine.DefaultFactory, nullptr);
  EXPECT_EQ(mine.DefaultFactory->Location, kOtherLand);
  EXPECT_TRUE(mine.DefaultActive);
}

TEST_F(ResourceActionsOnTwoComputers, MergingOilPointsOfTwoOneAndThreeLeavesOneUnitOfSix) {
  // The counters stand alike on both computers with a saved point each
  // (the test's own set-up).
  net.OnBoth([](Computer& c) {
    TGameResList& list = c.session.map->FResourceList;
    TMajorCountry* germany = c.session.countries->Major(MC::mcGermany);
    // The index runs on across the units and does not start again for each: the unit of two gets 0
    // and 1, the unit of one gets 2, the unit of three gets 3, 4 and 5. Each resource also carries
    // its unit's ID, which ties the points on the hex to the counter that holds them.
    std::int32_t index = 0;
    for (const std::uint8_t points : {2, 1, 3}) {
      auto* unit = new TOilPoints(fixture::Germany, points);
      unit->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
      for (std::uint8_t p = 0; p < points; ++p) {
        list.AddResource(TSiteClass::OilPointResource, kLand.x, kLand.y, germany, index++, false,
                         static_cast<std::uint16_t>(unit->ID));
      }
    }
  });
  Settle();
  AtA([&](Session& session) {
    // Only the first computer merges. The second has to reach the same single unit from the lines,
    // 2 + 1 + 3 = 6 points.
    MergeOilPointUnits(session, *session.unitStacks->UnitStackTable->GetItem(kLand.x, kLand.y));
  });
  Settle();
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    const TMapStack& stack = *c->session.unitStacks->UnitStackTable->GetItem(kLand.x, kLand.y);
    std::int32_t units = 0;
    std::int32_t points = 0;
    for (std::int32_t i = 0; i < stack.Count(); ++i) {
      if (stack.GetItem(i)->UnitType() != TUnitType::utOilPoints) continue;
      ++units;
      // The value is overwritten and not summed, so 6 together with a unit count of 1 shows that
      // one counter holds all the points. Three unmerged counters would fail on the count.
      points = stack.GetItem(i)->Points();
    }
    EXPECT_EQ(units, 1);
    EXPECT_EQ(points, 6);
  }
}

TEST_F(ResourceActionsOnTwoComputers, AnotherPowersResourceIsPlannedHereOnlyWhenTradedToOurs) {
  const std::size_t before = SentByA();
  AtA([&](Session& session) {
    SendResourceAction(session, *Site(net.a, TSiteClass::GameRes, kSoviet), raSave, 1);
  });
  // No Settle is needed before this check: the sending side itself declines to plan a resource
  // that is neither its own nor traded to it, so no record is made.
  EXPECT_EQ(SentByA(), before);
  // Ben trades the Soviet mine to Germany; then Anna plans it.
  {
    // The trade is made on Ben's computer, since the Soviet Union is among his powers. It goes out
    // through his transport, so Anna's total below rises by one only, for her own plan.
    SessionScope scope(net.b.session);
    SendResourceTradeCountry(net.b.session, *Site(net.b, TSiteClass::GameRes, kSoviet),
                             Major(net.b, MC::mcGermany));
  }
  Settle();
  AtA([&](Session& session) {
    SendResourceAction(session, *Site(net.a, TSiteClass::GameRes, kSoviet), raSave, 1);
  });
  EXPECT_EQ(SentByA(), before + 1);
  Settle();
  EXPECT_EQ(Site(net.b, TSiteClass::GameRes, kSoviet)->FDefaultAction, raSave);
}

TEST_F(ResourceActionsOnTwoComputers, ARecordForAResourceNotFoundOrAMissingOilUnitChangesNothing) {
  const std::size_t sent = SentByA();
  // No oil point unit has been placed on kLand in this test, so there is nothing to remove and
  // nothing may be sent.
  AtA([&](Session& session) { RemoveOilPointInHex(session, *Major(net.a, MC::mcGermany), kLand); });
  EXPECT_EQ(SentByA(), sent);
  AtA([&](Session& session) {
    // The record is filled in by hand because SendResourceAction needs an existing resource to
    // refer to. BuildGame puts none at 100, 100, so applying it must find nothing.
    TRL_RsAc record;
    record.RType = static_cast<std::uint8_t>(TResClass::rcNonOilRes);
    record.FindCol = 100;
    record.FindRow = 100;
    record.ROwner = 255;
    record.ResIndex = 1;
    record.Action = static_cast<std::uint8_t>(raSave);
    record.Which = 1;
    MakeGRLRecord(session, record, TGRLTransaction::New, false);
  });
  Settle();
  // Saving as the default is what the record asks for, so these are the marks that would show if
  // it had been applied to a German resource by mistake.
  EXPECT_FALSE(Major(net.b, MC::mcGermany)->SavedAnOilPoint);
  EXPECT_FALSE(Site(net.b, TSiteClass::GameRes)->DefaultActive);
}

TEST_F(ResourceActionsOnTwoComputers, AHexTakenInsideAnEffectChangesAlikeAndSendsNothing) {
  const std::size_t sentA = SentByA();
  const std::size_t sentB = net.b.transport().sent.size();
  // Each computer applies the same move's effect.
  net.OnBoth([](Computer& c) {
    // Inside the effect scope the change counts as part of a move that every computer works out
    // for itself, so ChangeOwner makes no record. The scope must be open before the call, or the
    // hex change would be sent as well as applied on both sides.
    TGRLEffectScope effect(c.session.GRL().GRLEffect);
    ChangeOwner(c.session, kLand.x, kLand.y, c.session.countries->Major(MC::mcItaly));
  });
  EXPECT_EQ(SentByA(), sentA);
  EXPECT_EQ(net.b.transport().sent.size(), sentB);
  Settle();
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(Site(*c, TSiteClass::GameRes)->Owner(), Major(*c, MC::mcItaly));
    EXPECT_EQ(Site(*c, TSiteClass::OilResource)->Owner(), Major(*c, MC::mcItaly));
    // The build resource stays its sender's.
    EXPECT_EQ(Site(*c, TSiteClass::BuildResource)->Owner(), Major(*c, MC::mcGermany));
  }
}

// A well damaged by the factory-destruction question is damaged on both
// computers; once the hex produces no oil, a second damage changes nothing
// on either.
TEST_F(ResourceActionsOnTwoComputers, AnOilWellDamagedOnOneComputerIsDamagedOnBoth) {
  net.OnBoth([](Computer& c) {
    TMap& map = *c.session.map;
    // The hex needs its entry in the permanent list before a number of wells is set for it. With a
    // single well, one damage is enough to bring its production to 0.
    map.FPermResourceList.Add(TSiteClass::GameRes, kLand.x, kLand.y, nullptr);
    map.FPermResourceList.SetOilWells(kLand.x, kLand.y, 1);
  });
  for (int round = 0; round < 2; ++round) {
    AtA([&](Session& session) { DamageOilResource(session, kLand.x, kLand.y); });
    Settle();
    for (Computer* c : {&net.a, &net.b}) {
      // The same numbers hold after both rounds: the damage stays at 1 in the second and does not
      // rise to 2, because production is already 0.
      EXPECT_EQ(c->session.map->GetOilDamaged(kLand.x, kLand.y), 1) << round;
      EXPECT_EQ(c->session.map->GetOilProduction(kLand.x, kLand.y), 0) << round;
    }
  }
  // The total is compared directly, with no earlier count subtracted, so a record sent during the
  // set-up would also show here.
  EXPECT_EQ(SentByA(), 2U);
}

}  // namespace resource_actions_two_computers_test
}  // namespace veltrana
