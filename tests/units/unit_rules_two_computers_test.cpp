// The unit state records, the undo records and a ship's overrun on two
// computers: what one computer records, the other applies from the same
// lines, and both end alike.

#include <gtest/gtest.h>

#include "../countries/country_fixture.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_toggles.h"
#include "recordlog/records_units.h"
#include "stack_fixture.h"
#include "support/two_computers.h"
#include "units/special_unit.h"
#include "world/game_res.h"

namespace veltrana {
namespace {

using namespace testing;

// Builds the same small game on two computers in one process and checks that what the first
// records brings the second to the same state. Changes start on net.a, Settle passes the waiting
// lines across and compares digests of both sessions, and the tests then look at the second side's
// own units, since equal digests would also result if neither side had changed. Code that changes
// a unit runs inside a SessionScope for the computer that unit belongs to.
struct Game {
  TLandUnit* corps;
  TNavalUnit* cruiser;
  TOilPoints* oil;
};

Game BuildGame(Computer& c) {
  SessionScope scope(c.session);
  LoadSessionCountries(c.session, CountryFixtureFolder());
  c.session.gameUnits = std::make_unique<TUnitTable>();
  c.session.CreateGame();
  c.session.control.NoGameActive = false;
  BuildStackWorld(c.session);
  // Both computers must create these in the same order: records name a unit by its number, so
  // a.corps->ID has to find the corps on the other side too.
  Game g{new TLandUnit("Inf", false, fixture::Germany, TUnitType::utInfantry, 1941),
         new TNavalUnit("Hipper", fixture::Germany, TUnitType::utCruiser, 1940),
         new TOilPoints(fixture::Germany, 2)};
  const TUnitLocation land{TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb};
  const TUnitLocation sea{TUnitPlacement::upOnMap, kSea.x, kSea.y, TTurn::tJanFeb};
  g.corps->MoveInto(land, false);
  g.cruiser->MoveInto(sea, false);
  g.oil->MoveInto(land, false);
  c.session.Game()->BypassPhase(TPhase::pLandMovement);
  return g;
}

// Runs both computers until neither has a line waiting, then compares.
void Settle(TwoComputers& net) {
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

class UnitRulesOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    net.GoOnline();
    a = BuildGame(net.a);
    b = BuildGame(net.b);
    // Nothing has been settled yet, so equal digests show that building alone gives both the same
    // start. The check is fatal, which keeps a test from running on games that already differ.
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  template <class R>
  void Record(R record) {
    // Made on net.a only; the second computer learns of it when Settle delivers the line.
    SessionScope scope(net.a.session);
    MakeGRLRecord(net.a.session, record, TGRLTransaction::New, false);
  }
  TwoComputers net;
  Game a{};
  Game b{};
};

TEST_F(UnitRulesOnTwoComputers, EachStateRecordLeavesBothAlike) {
  TRL_Snty sentry;
  sentry.UNum = static_cast<std::uint16_t>(a.corps->ID);
  sentry.Value = true;
  Record(sentry);
  Settle(net);
  TRL_ChMo moved;
  moved.UNum = sentry.UNum;
  moved.MPUsed = 2;
  moved.MovedInTurn = true;
  Record(moved);
  Settle(net);
  // Repeats the hex and the 2 points the counter was built with.
  TRL_ChPt points;
  points.Oil = true;
  points.UNum = static_cast<std::uint16_t>(a.oil->ID);
  points.Loc = {TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb};
  points.Points = 2;
  Record(points);
  Settle(net);
  TRL_Sect section;
  section.UNum = static_cast<std::uint16_t>(a.cruiser->ID);
  section.Section = 1;
  Record(section);
  Settle(net);
  TRL_ChCo owner;
  // The same cruiser as in the section record, so the checks below also show that a change of
  // owner keeps section 1.
  owner.UNum = section.UNum;
  owner.CNum = fixture::Italy;
  Record(owner);
  Settle(net);
  EXPECT_EQ(b.corps->MPUsed(), 2);
  EXPECT_EQ(b.cruiser->Country(), fixture::Italy);
  EXPECT_EQ(b.cruiser->Section(), 1);
}

TEST_F(UnitRulesOnTwoComputers, APointsCounterMovedByAReceivedRecordMovesItsPointsOnce) {
  {
    SessionScope scope(net.a.session);
    a.oil->MoveToLocation({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb});
  }
  Settle(net);
  SessionScope scope(net.b.session);
  const TGameResList& resources = *net.b.session.map->ResourceList();
  std::int32_t atOther = 0;
  for (std::int32_t i = 0; i < resources.Count(); ++i) {
    // Deleted entries still take up an index, so they are skipped. The counter was built with 2
    // points, hence two live entries in the new hex.
    if (!resources.GetDeleted(i) && resources.GetItem(i)->Location == kOtherLand) ++atOther;
  }
  EXPECT_EQ(atOther, 2);
}

TEST_F(UnitRulesOnTwoComputers, UndoRecordsAreKeptAndForgottenAlike) {
  {
    SessionScope scope(net.a.session);
    a.corps->Send_Undo_Save(-1, 0, 0, false);
  }
  Settle(net);
  // Fatal, because the next line reads through the pointer.
  ASSERT_NE(b.corps->UndoData, nullptr);
  EXPECT_EQ(b.corps->UndoData->UUL, a.corps->UndoData->UUL);
  {
    SessionScope scope(net.a.session);
    a.corps->UndoClear_Unit();
  }
  Settle(net);
  EXPECT_EQ(a.corps->UndoData, nullptr);
  EXPECT_EQ(b.corps->UndoData, nullptr);
}

TEST_F(UnitRulesOnTwoComputers, AShipsOverrunIsRolledOnceAndAppliedAlike) {
  // The Allied team leader's computer decides.
  TPlayer leader("Ann", false, false);
  leader.FCountrySet = MajorSetOf(TMajorCountries::mcUSSR);
  leader.SetTeamLeader(true);
  {
    SessionScope scope(net.a.session);
    TMajorCountry* ussr = net.a.session.countries->Major(TMajorCountries::mcUSSR);
    ussr->Player = &leader;
    net.a.session.Game()->FLocalMajorPower = ussr;
    a.cruiser->SetDisrupted(true);
    // With PickDice on, the roll is the queued number 3, which fixes the outcome.
    net.a.session.view.options.PickDice = true;
    net.a.messages().ExpectNumber("dice.number", 3);
    TCountrySet overrunners;
    overrunners.set(fixture::USSR);
    a.cruiser->Overrun(overrunners, false);
  }
  {
    // The other computer rolls nothing: its records come from the master.
    SessionScope scope(net.b.session);
    b.cruiser->SetDisrupted(true);
    TCountrySet overrunners;
    overrunners.set(fixture::USSR);
    b.cruiser->Overrun(overrunners, false);
  }
  Settle(net);
  EXPECT_TRUE(UnitStacks(net.b.session).DestroyedStack->UnitInStack(b.cruiser));
  SessionScope scope(net.a.session);
  // leader is a local that dies with this test while the country lives on in net, so the pointer
  // to it is cleared first.
  net.a.session.countries->Major(TMajorCountries::mcUSSR)->Player = nullptr;
}

}  // namespace
}  // namespace veltrana
