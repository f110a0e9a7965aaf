// Placement records on two computers: what one computer records the other
// applies from the same lines, and both end with the same stacks and pools.

#include <gtest/gtest.h>

#include "../countries/country_fixture.h"
#include "game/krov_game.h"
#include "game/session_check.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_unit_move.h"
#include "recordlog/records_units.h"
#include "stack_fixture.h"
#include "support/two_computers.h"
#include "units/air_unit.h"
#include "units/recording_procedures.h"
#include "units/special_unit.h"

namespace veltrana {
namespace placement_two_computers_test {

using namespace testing;

// The same game on both computers: the world, and six German units made in
// the same order.
std::vector<TUnit*> BuildGame(Computer& c) {
  SessionScope scope(c.session);
  LoadSessionCountries(c.session, CountryFixtureFolder());
  c.session.gameUnits = std::make_unique<TUnitTable>();
  c.session.CreateGame();
  c.session.control.NoGameActive = false;
  BuildStackWorld(c.session);
  std::vector<TUnit*> units;
  for (int i = 0; i < 3; ++i) {
    units.push_back(new TLandUnit("Inf", false, fixture::Germany, TUnitType::utInfantry, 1941));
  }
  auto* convoy = new TNavalUnit("Convoy", fixture::Germany, TUnitType::utConvoy, 1940);
  convoy->SetConvoy(4);
  units.push_back(convoy);
  units.push_back(new TNavalUnit("Hipper", fixture::Germany, TUnitType::utCruiser, 1940));
  units.push_back(new TOilPoints(fixture::Germany, 2));
  return units;
}

TEST(PlacementOnTwoComputers, TheSamePlacementRecordsLeaveBothAlike) {
  TwoComputers net;
  net.GoOnline();
  const std::vector<TUnit*> units = BuildGame(net.a);
  BuildGame(net.b);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    const auto at = [](TSmallPoint hex) {
      return TUnitLocation{TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb};
    };
    units[0]->MoveToLocation(at(kLand));
    units[1]->MoveToLocationTop(at(kLand));
    units[3]->MoveToLocation(at(kSea));
    units[4]->MoveToLocation(at(kSea));
    TUnitLocationFull other;
    other.Column = kOtherLand.x;
    other.Row = kOtherLand.y;
    units[0]->MoveAUnitTo(other);
    units[1]->MoveToDestroyStack(" (Test)", true, false);
    units[2]->MoveToRelocateStack(false);
    units[2]->MoveToRetreatStack(false);
    PlaceUnitInForcePool(net.a.session, *units[4]);
    // Its points leave one hex and enter the other (record 86).
    units[5]->MoveToLocation(at(kLand));
    units[5]->MoveToLocation(at(kOtherLand));
  }
  ASSERT_GT(TwoComputers::Waiting(net.b), 0);
  // What each applies may go back to the other; both run until all is done.
  while (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) > 0) {
    if (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
    if (TwoComputers::Waiting(net.a) > 0) TwoComputers::Step(net.a);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  // Both hold the same map stacks and pools.
  SessionScope scope(net.b.session);
  const TUnitStacks& b = UnitStacks(net.b.session);
  EXPECT_EQ(b.UnitStackTable->GetItem(kOtherLand.x, kOtherLand.y)->Count(), 2);
  EXPECT_EQ(b.SeaAreaStack(kSeaArea)->Count(), 1);
  EXPECT_EQ(b.DestroyedStack->Count(), 1);
  EXPECT_EQ(b.ForcePoolStack->Count(), 1);
  EXPECT_TRUE(b.RelocateStack.UnitInStack(net.b.session.gameUnits->GetItem(2)));
}

TEST(PlacementOnTwoComputers, TheDigestSeesTheOrderOfAStack) {
  TwoComputers net;
  const std::vector<TUnit*> units = BuildGame(net.a);
  const std::vector<TUnit*> other = BuildGame(net.b);
  for (auto [c, list] : {std::pair{&net.a, &units}, std::pair{&net.b, &other}}) {
    SessionScope scope(c->session);
    for (int i = 0; i < 2; ++i) {
      (*list)[static_cast<std::size_t>(i)]->MoveInto(
          {TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, c == &net.b);
    }
  }
  EXPECT_NE(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// A computer's step run while the other computer's session is current (its
// SessionScope forgotten) would let the effect reach the wrong game through
// the ambient session: the applier refuses it loudly, and neither game
// changes.
TEST(PlacementOnTwoComputers, ALineAppliedUnderTheOtherComputersSessionFailsLoudly) {
  TwoComputers net;
  net.GoOnline();
  const std::vector<TUnit*> units = BuildGame(net.a);
  BuildGame(net.b);
  {
    SessionScope scope(net.a.session);
    units[0]->MoveToLocation({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb});
  }
  ASSERT_GT(TwoComputers::Waiting(net.b), 0);
  const std::uint64_t a = TwoComputers::Digest(net.a);
  const std::uint64_t b = TwoComputers::Digest(net.b);
  {
    SessionScope wrong(net.a.session);
    EXPECT_THROW(CentralControl(net.b.session), EWrongSession);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), a);
  EXPECT_EQ(TwoComputers::Digest(net.b), b);
  // With its own session current the next line applies.
  {
    SessionScope scope(net.a.session);
    units[1]->MoveToLocation({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb});
  }
  TwoComputers::Step(net.b);
  SessionScope scope(net.b.session);
  EXPECT_EQ(UnitStacks(net.b.session).UnitStackTable->GetItem(kLand.x, kLand.y)->Count(), 1);
}

// Both computers run every line the other sent until none is left.
void Settle(TwoComputers& net) {
  while (TwoComputers::Waiting(net.a) + TwoComputers::Waiting(net.b) > 0) {
    if (TwoComputers::Waiting(net.b) > 0) TwoComputers::Step(net.b);
    if (TwoComputers::Waiting(net.a) > 0) TwoComputers::Step(net.a);
  }
}

TEST(PlacementOnTwoComputers, PropertyFortAndMoveRecordsLeaveBothAlike) {
  TwoComputers net;
  net.GoOnline();
  const std::vector<TUnit*> units = BuildGame(net.a);
  BuildGame(net.b);
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    auto* plane = new TAirUnit("Me 109", 1939, TUnitType::utFighter, fixture::Germany);  // unit 6
    plane->FLendLeaseGroup = 1;
    plane->FLendLeaseStatus = TLLStatus::llAvailable;
    auto* counter = new TSpecialUnit(fixture::Germany, 1941, TUnitType::utPilot);  // unit 7
    counter->MoveIntoPool(TUnitPlacement::upProduction, TTurn::tJanFeb);
  }
  {
    SessionScope scope(net.a.session);
    Session& s = net.a.session;
    const auto make = [&s](auto record) { MakeGRLRecord(s, record, TGRLTransaction::New, true); };
    TRL_LLRq request;
    request.Request = true;
    request.UNum = 6;
    make(request);
    TRL_PSel pilot;
    pilot.CNum = fixture::Germany;
    pilot.UNum = 7;
    make(pilot);
    TRL_PPlc assign;
    assign.UNum = 6;
    assign.Value = true;
    make(assign);
    TRL_UnAl undoAll;
    undoAll.Flag = true;
    make(undoAll);
    TRL_FPlc fort;
    fort.Loc = {TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb};
    fort.Hexside = 3;
    make(fort);
    TRL_FDel fortGone;
    fortGone.Loc = fort.Loc;
    fortGone.Hexside = 0;
    make(fortGone);  // none stands there
    TRL_URep replace;
    replace.UNum = 4;
    replace.Value = true;
    make(replace);
    TRL_DRoS disrupted;
    disrupted.UNum = 0;
    disrupted.Value = true;
    make(disrupted);
    TRL_UMov move;
    move.ToColumn = kOtherLand.x;
    move.ToRow = kOtherLand.y;
    move.UnitCount = 2;
    move.Units = {{0, 0, 0}, {1, 0, 0}};
    make(move);
  }
  Settle(net);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.b.session);
    EXPECT_EQ(net.b.session.gameUnits->GetItem(1)->Hex(), kOtherLand);
    EXPECT_TRUE(net.b.session.map->GetHexsideTerrain(kLand.x, kLand.y, 3,
                                                     THexsideTerrainTypes::hsTempFortR));
  }
  // A move naming a unit neither has changes neither; only the entry
  // number moves on.
  const std::uint64_t before = TwoComputers::Digest(net.b);
  const std::int32_t entry = net.b.session.GRL().GRLEntryNum;
  {
    SessionScope scope(net.a.session);
    TRL_UMov move;
    move.ToColumn = kLand.x;
    move.ToRow = kLand.y;
    move.UnitCount = 2;
    move.Units = {{2, 0, 0}, {4000, 0, 0}};
    MakeGRLRecord(net.a.session, move, TGRLTransaction::New, true);
  }
  Settle(net);
  EXPECT_NE(net.b.session.GRL().GRLEntryNum, entry);
  for (Computer* c : {&net.a, &net.b}) c->session.GRL().GRLEntryNum = entry;
  EXPECT_EQ(TwoComputers::Digest(net.a), before);
  EXPECT_EQ(TwoComputers::Digest(net.b), before);
  EXPECT_EQ(units[2]->UnitPlace(), TUnitPlacement::upFutureForcePool);
}

// A unit deleted on one computer leaves play on both: the oil points, which
// have no force pool to go back to, by their deletion and removal records,
// and a Polish partisan destroyed there, whose deletion every computer
// makes itself. The minor country counts its units alike on both.
TEST(PlacementOnTwoComputers, AUnitDeletedOnOneComputerLeavesPlayOnBoth) {
  TwoComputers net;
  net.GoOnline();
  const std::vector<TUnit*> units = BuildGame(net.a);
  BuildGame(net.b);
  std::uint16_t partisan = 0;
  for (Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    auto* unit = new TLandUnit("Partisan", false, fixture::Poland, TUnitType::utPartisan, 1941);
    partisan = static_cast<std::uint16_t>(unit->ID);
  }
  const TUnitLocation land{TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb};
  {
    SessionScope scope(net.a.session);
    units[5]->MoveToLocation(land);
    net.a.session.gameUnits->GetItem(partisan)->MoveToLocation(land);
  }
  Settle(net);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const auto poland = [](Computer& c) {
    return c.session.countries->AllCountries.GetItem(fixture::Poland)->AsMinorCountry();
  };
  ASSERT_EQ(poland(net.b)->UnitsOnMap, 1);
  {
    SessionScope scope(net.a.session);
    units[5]->MoveToForcePool();
    net.a.session.gameUnits->GetItem(partisan)->MoveToDestroyStack(" (Test)", true, false);
  }
  Settle(net);
  for (Computer* c : {&net.a, &net.b}) {
    SCOPED_TRACE(c == &net.a ? "a" : "b");
    for (const std::uint16_t id : {static_cast<std::uint16_t>(units[5]->ID), partisan}) {
      EXPECT_EQ(c->session.gameUnits->GetItem(id)->UnitPlace(), TUnitPlacement::upRemoved);
    }
    EXPECT_EQ(UnitStacks(c->session).UnitStackTable->GetItem(kLand.x, kLand.y)->Count(), 0);
    EXPECT_EQ(poland(*c)->UnitsOnMap, 0);
  }
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace placement_two_computers_test
}  // namespace veltrana
