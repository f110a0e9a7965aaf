// The recording procedures: each numbers its entry, fills its record from its
// arguments and takes the one road (line, log, send, apply). Their lines are
// checked byte-exact; on two computers both hold the same lines and states.

#include "units/recording_procedures.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "../countries/country_fixture.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "recordlog/grl_builder.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/unit_table.h"

namespace veltrana {
namespace {

// A unit of Germany on the map at column 102, row 52, unit number 0.
TUnit& AddInfantry(Session& session) {
  // The table is made on the first call and kept after that, so a second call in the same session
  // yields unit number 1 beside number 0.
  if (!session.gameUnits) session.gameUnits = std::make_unique<TUnitTable>();
  auto* unit = new TLandUnit("Inf", false, testing::fixture::Germany, TUnitType::utInfantry, 1941);
  unit->SetUnitPlace(TUnitPlacement::upOnMap);
  unit->SetColumn(102);
  unit->SetRow(52);
  return *unit;
}

// Gives the tests a created game with known counters and one German infantry unit on the map, so
// that whole lines can be compared as text.
class GRLEntryPoints : public testing::SessionTest {
 protected:
  // The base class is built before the member, so session() can already be used to make the unit.
  // The counters are set after CreateGame. From 40 and 20 the next entry is 41, and its
  // transaction is 21 if the record opens one or 20 if it joins the current one. The 5 in GRLBy
  // comes back as the fourth value of lines such as 85 and 273, while others carry 0 there.
  GRLEntryPoints() : unit(AddInfantry(session())) {
    session().CreateGame();
    session().GRL().GRLEntryNum = 40;
    session().GRL().GRLTransNum = 20;
    session().GRL().GRLBy = 5;
  }
  TGRLState& grl() { return session().GRL(); }
  TUnit& unit;
};

// Runs a table of calls against one session and compares the line each leaves. A true is written
// as -1 and a false as 0.
TEST_F(GRLEntryPoints, EachWritesItsKindWithItsValues) {
  struct Case {
    const char* name;
    std::function<void(Session&, TUnit&)> record;
    std::string line;
  };
  // Writes a unit type as its number in the enum, so the expected lines follow the enum if its
  // order changes.
  const auto type = [](TUnitType t) { return std::to_string(static_cast<int>(t)); };
  // Production and repair count from Nov/Dec 1941.
  session().Game()->BypassDate(TDate(TTurn::tNovDec, 1941));
  session().Game()->VichySubPhase = TVichySubPhase::vspSetup;
  const Case cases[] = {
      {"RecordUnitPlacement",
       [](Session& s, TUnit& u) {
         // The line holds the old location and then the new one, each as place, row, column and
         // production turn. Here 0,52,102,0 is followed by 3,0,0,0, and the closing -1 is the true
         // argument.
         RecordUnitPlacement(s, u, u.GetUnitLocation(), {TUnitPlacement::upReserve, 0, 0, {}},
                             true);
       },
       "38,41,21,0,2,0,0,52,102,0,3,0,0,0,-1"},
      {"PlaceUnitInForcePool", [](Session& s, TUnit& u) { PlaceUnitInForcePool(s, u); },
       "38,41,21,0,2,0,0,52,102,0,8,0,0,0,0"},
      {"PlaceUnitInConstruction", [](Session& s, TUnit& u) { PlaceUnitInConstruction(s, u); },
       "78,41,21,0,2,0,0,52,102,0,6,0,0,0"},
      {"RemoveConqueredUnit", [](Session& s, TUnit& u) { RemoveConqueredUnit(s, u); },
       "444,41,21,0,2,0,0,52,102,0,13,0,0,0"},
      {"PlaceUnitRemoved", [](Session& s, TUnit& u) { PlaceUnitRemoved(s, u); },
       "38,41,20,0,2,0,0,52,102,0,15,0,0,0,0"},
      {"RecordNavalCombatDamage", [](Session& s, TUnit& u) { RecordNavalCombatDamage(s, u); },
       "211,41,20,0,2,0,0,52,102,0,7,0,0,0"},
      {"RecordSupplyStatus",
       [](Session& s, TUnit& u) { RecordSupplyStatus(s, u, true, false, true); },
       "40,41,21,0,0,-1,0"},
      {"RecordUnitTag", [](Session& s, TUnit& u) { RecordUnitTag(s, u, 1200); },
       "41,41,21,0,0,1200"},
      {"RecordUnitDeleted", [](Session& s, TUnit& u) { RecordUnitDeleted(s, u); }, "87,41,21,0,0"},
      {"RecordUnitMoved", [](Session& s, TUnit& u) { RecordUnitMoved(s, u, true, false, 3, 4); },
       "85,41,21,5,0,-1,0,3,4"},
      {"RecordUnitCountryChange",
       [](Session& s, TUnit& u) { RecordUnitCountryChange(s, u, testing::fixture::Italy, true); },
       "84,41,21,5,0,4,0,-1"},
      {"RecordUnitSourceCountryChange",
       [](Session& s, TUnit& u) {
         // Shares record 84 with the country change before it. The value after the new country 4
         // tells them apart: -1 for the source country, 0 for the country itself. The last value
         // is the bool argument.
         RecordUnitSourceCountryChange(s, u, testing::fixture::Italy, false);
       },
       "84,41,21,5,0,4,-1,0"},
      {"RecordHexControlChange",
       [](Session& s, TUnit&) {
         // The hex is given as column and row but written row first, 52,102. Of the two countries
         // the line carries the new one, 17; the old one, 2, is left out.
         RecordHexControlChange(s, {102, 52}, 2, 17);
       },
       "273,41,21,5,52,102,17"},
      {"RecordSentry", [](Session& s, TUnit& u) { RecordSentry(s, u, true); }, "269,41,21,0,0,-1"},
      {"RecordUnitRename", [](Session& s, TUnit& u) { RecordUnitRename(s, u, "Afrika, Korps"); },
       "556,41,21,0,0,|Afrika, Korps|"},
      {"RecordFactoryDestroyed", [](Session& s, TUnit&) { RecordFactoryDestroyed(s, 102, 52, 1); },
       "523,41,21,0,0,52,102,0,1"},
      {"RecordPilots", [](Session& s, TUnit&) { RecordPilots(s, TMajorCountries::mcJapan, 300); },
       "568,41,21,0,2,300"},
      // Unit creation carries the maker; only a convoy names a second
      // country, and one made within a transaction opens none.
      {"CreateUnitOfType",
       [](Session& s, TUnit&) { CreateUnitOfType(s, 2, TUnitType::utInfantry); },
       "25,41,21,5,2,2,0,0,0,0"},
      {"CreateConvoyUnit", [](Session& s, TUnit&) { CreateConvoyUnit(s, 2, 4, 3, true); },
       "25,41,21,5,2,4," + type(TUnitType::utConvoy) + ",-1,3,0"},
      {"CreateUnitInTransaction",
       [](Session& s, TUnit&) { CreateUnitInTransaction(s, 2, TUnitType::utArmor, 5, 4); },
       "25,41,20,5,2,2," + type(TUnitType::utArmor) + ",0,5,4"},
      {"CreateBuildPointsUnit", [](Session& s, TUnit&) { CreateBuildPointsUnit(s, 2, 9); },
       "25,41,21,5,2,2," + type(TUnitType::utBuildPoints) + ",0,9,0"},
      {"CreateOilPointsUnit", [](Session& s, TUnit&) { CreateOilPointsUnit(s, 2, 2); },
       "25,41,21,5,2,2," + type(TUnitType::utOilPoints) + ",0,2,0"},
      {"CreateFortUnit", [](Session& s, TUnit&) { CreateFortUnit(s, 2); },
       "25,41,21,5,2,2," + type(TUnitType::utFort) + ",0,0,0"},
      {"CreateFactoryUnit",
       [](Session& s, TUnit&) { CreateFactoryUnit(s, 2, true, false, true, 7); },
       "27,41,21,0,2,-1,0,-1,7"},
      {"RecordAnnualAddition", [](Session& s, TUnit& u) { RecordAnnualAddition(s, u); },
       "51,41,20,0,2,0,0,52,102,0,8,0,0,0"},
      {"RecordCarrierEmptied", [](Session& s, TUnit& u) { RecordCarrierEmptied(s, u); },
       "42,41,21,0,2,10000,0"},
      // Three turns after Nov/Dec 1941 is May/Jun 1942; an infantry
      // division has no first cycle.
      {"RecordBuildUnit", [](Session& s, TUnit& u) { RecordBuildUnit(s, u, 3, 0, true); },
       "413,41,21,0,2,0,0,52,102,0,5,0,0,2,0,3,0,1942"},
      // Each build and repair takes effect: the next line's old location
      // carries the production turn the last one gave (May/Jun here).
      {"RecordBuildUnitDue",
       [](Session& s, TUnit& u) { RecordBuildUnitDue(s, u, TTurn::tJanFeb, 1943, false); },
       "413,41,21,0,2,0,0,52,102,2,5,0,0,0,0,7,0,1943"},
      // A repair of six turns arrives in Nov/Dec of the next year, not two
      // years on.
      {"RecordUnitToRepair later",
       [](Session& s, TUnit& u) { RecordUnitToRepair(s, u, false, 2, 6); },
       "414,41,20,0,2,0,0,52,102,0,5,0,0,5,2,6,1942"},
      {"RecordUnitToRepair in place",
       [](Session& s, TUnit& u) { RecordUnitToRepair(s, u, true, 0, 0); },
       "211,41,20,0,2,0,0,52,102,5,0,52,102,5"},
      {"RecordWaitForVichy", [](Session& s, TUnit&) { RecordWaitForVichy(s, true); },
       "116,41,21,0,-1,11"},
  };
  // The cases share one session and their effects stay in it. The reset below leaves the
  // production turn alone, so the order of the build and repair cases matters: they find the old
  // turns 0, 2, 0 and 5.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this reset the second case would be numbered 42 and no expected line after the first
    // would match.
    grl().GRLEntryNum = 40;
    grl().GRLTransNum = 20;
    // Emptied so that the search for the missing effect message below sees what this case alone
    // has traced.
    trace().lines.clear();
    // Each case starts from the hex: the placement kinds move the unit.
    unit.SetUnitPlace(TUnitPlacement::upOnMap);
    unit.SetColumn(102);
    unit.SetRow(52);
    // ... and with its own country: record 84 gives it another.
    unit.SetCountry(testing::fixture::Germany);
    c.record(session(), unit);
    EXPECT_EQ(grl().LastGRLLine, c.line);
    // One call makes exactly one entry, whether or not it opened a transaction.
    EXPECT_EQ(grl().GRLEntryNum, 41);
    // Applied from its line: a kind without its effect yet says so.
    const TGRLKind* kind = GRLKinds().Find(static_cast<TGRLKindId>(std::stoi(c.line)));
    // The kind is read back from the line itself: stoi stops at the first comma, so "38,41,21"
    // gives 38. The test must stop here on null, since the next check dereferences the pointer.
    ASSERT_NE(kind, nullptr);
    // Checks both directions: a kind with an applier must not trace the message, and a kind
    // without one must.
    EXPECT_EQ(trace().Has("has no effect yet"), !kind->HasApplier());
  }
}

TEST_F(GRLEntryPoints, AStackRecordsOneEntryPerUnitInOneTransaction) {
  TUnit& second = AddInfantry(session());
  // This value returns as the last number of the list in the 553 line below, where the second
  // unit's part ends in 2. The first unit's bits are left unset and give 0.
  second.SetWorking8Bits(static_cast<std::uint8_t>(TMajorCountries::mcJapan));
  const TUnit* stack[] = {&unit, &second};

  // A span of length one takes just the first unit; passing the array itself, as the next call
  // does, takes both.
  RecordAbortQueueStack(session(), std::span<const TUnit* const>(stack, 1));
  EXPECT_EQ(grl().LastGRLLine, "106,41,21,0,-1,0");
  RecordAbortQueueStack(session(), stack);
  // Two units add two entries, 41 to 43, but a single transaction, 21 to 22. The last line is
  // therefore that of the second unit, number 1.
  EXPECT_EQ(grl().GRLEntryNum, 43);
  EXPECT_EQ(grl().GRLTransNum, 22);
  EXPECT_EQ(grl().LastGRLLine, "106,43,22,0,0,1");

  RecordNewNavalOwners(session(), stack);
  // Unlike the abort records, the new owners of a whole stack go into one entry, 44, with the
  // units listed between the bars.
  EXPECT_EQ(grl().LastGRLLine, "553,44,23,0,2,|2,0,0,0,1,0,2|");
}

class GRLFlyOn : public testing::CountryTest {};

TEST_F(GRLFlyOn, APlaneFliesOnOnlyForThePlayerCommandingIt) {
  session().CreateGame();
  session().gameUnits = std::make_unique<TUnitTable>();
  auto* carrier =
      new TLandUnit("Carrier", false, testing::fixture::Germany, TUnitType::utInfantry, 1941);
  auto* plane =
      new TLandUnit("Plane", false, testing::fixture::Germany, TUnitType::utInfantry, 1941);
  TPlayer player("Player", false, false);
  major(TMajorCountries::mcGermany)->Player = &player;
  session().Game()->SetLocalMajorPower(major(TMajorCountries::mcGermany));
  TGRLState& grl = session().GRL();

  // The plane is German but the local player commands Japan, so the call must leave the counter at
  // its starting 0.
  player.FCountrySet = MajorSetOf(TMajorCountries::mcJapan);
  RecordFlyOnCarrier(session(), *plane, *carrier);
  EXPECT_EQ(grl.GRLEntryNum, 0);

  player.FCountrySet = MajorSetOf(TMajorCountries::mcGermany);
  // Sending is off beforehand so that the check after the call can show the record leaves the
  // switch as it found it.
  grl.SendGRLOn = false;
  RecordFlyOnCarrier(session(), *plane, *carrier);
  // The line ends with the plane, number 1, and then the carrier, number 0, in the order they were
  // made. The emptied carrier's line of the same kind has 10000 where the plane stands.
  EXPECT_EQ(grl.LastGRLLine, "42,1,1,0,2,1,0");
  EXPECT_FALSE(grl.SendGRLOn);
  // The player is a local of this test while the major power belongs to the fixture and outlives
  // it, so the pointer is cleared before it would dangle.
  major(TMajorCountries::mcGermany)->Player = nullptr;
}

TEST_F(GRLEntryPoints, GuardedOnesRecordNothingWhenTheGameHoldsTheValue) {
  const std::function<void()> already[] = {
      [&] { RecordUnitCountryChange(session(), unit, testing::fixture::Germany, false); },
      [&] { RecordUnitSourceCountryChange(session(), unit, unit.SourceCountry(), false); },
      [&] {
        // Old and new controller are both 17, so there is no change to record.
        RecordHexControlChange(session(), {102, 52}, 17, 17);
      },
      [&] { RecordOverrun(session(), unit, unit.Overrunning()); },
  };
  for (const auto& record : already) {
    record();
    // A guard has to act before anything is numbered: neither an entry nor a transaction may be
    // used up, and no line may be left behind.
    EXPECT_EQ(grl().GRLEntryNum, 40);
    EXPECT_EQ(grl().GRLTransNum, 20);
    EXPECT_TRUE(grl().LastGRLLine.empty());
  }
  unit.SetUnitPlace(TUnitPlacement::upForcePool);
  PlaceUnitInForcePool(session(), unit);
  EXPECT_EQ(grl().GRLEntryNum, 40);
  // The future force pool has no such guard.
  unit.SetUnitPlace(TUnitPlacement::upFutureForcePool);
  PlaceUnitInFutureForcePool(session(), unit);
  // The unit already stands in that pool, yet the call still takes entry 41.
  EXPECT_EQ(grl().GRLEntryNum, 41);
}

TEST_F(GRLEntryPoints, ForcedOnesGoOutWhileAReceivedEntryAppliesAndSendingIsRestored) {
  grl().NetPlayActive = true;
  grl().SendGRLOn = true;
  grl().GameMode = 2;
  // A reference to the live list, so the sizes checked below are running totals over the whole
  // test.
  auto& sent = computer.transport().sent;

  // A depth above zero stands for being inside the application of a received entry, when ordinary
  // records are held back from the network.
  grl().ReceivedGRLDepth = 1;
  RecordReturnToBase(session(), unit, true);  // not forced
  EXPECT_TRUE(sent.empty());
  RecordStayAtSea(session(), unit, true);  // forced
  ASSERT_EQ(sent.size(), 1u);
  // Numbered 42 and 22 because the return to base before it was recorded as 41 and 21 although it
  // was not sent.
  EXPECT_EQ(sent[0], "270,42,22,0,0,-1");

  // A supply status goes out in an online game only when asked to.
  grl().ReceivedGRLDepth = 0;
  // The last argument asks for sending and is not part of the line. Without it the total stays at
  // 1, and the switch must be on again afterwards.
  RecordSupplyStatus(session(), unit, false, true, false);
  EXPECT_EQ(sent.size(), 1u);
  EXPECT_TRUE(grl().SendGRLOn);
  RecordSupplyStatus(session(), unit, false, true, true);
  EXPECT_EQ(sent.size(), 2u);

  // A tag goes out only while oil is used.
  RecordUnitTag(session(), unit, 7);
  EXPECT_EQ(sent.size(), 2u);
  // The same call as before, now in the oil phase, raises the total from 2 to 3.
  session().Game()->BypassPhase(TPhase::pUseOil);
  RecordUnitTag(session(), unit, 7);
  EXPECT_EQ(sent.size(), 3u);
  EXPECT_TRUE(grl().SendGRLOn);

  // Sending switched on for the record, then put back off.
  grl().SendGRLOn = false;
  RecordHQEmergencySupply(session(), unit);
  EXPECT_EQ(sent.size(), 4u);
  EXPECT_FALSE(grl().SendGRLOn);
}

// Computer A records four changes, B receives and applies them, and the two games are then
// compared.
TEST(GRLEntryPointsOnTwoComputers, BothLogTheSameLinesAndEndAlike) {
  testing::TwoComputers net;
  net.GoOnline();
  TUnit* unitOnA = nullptr;
  // Both computers build the same game with the same unit number 0, because the lines name a unit
  // by its number and B has to find its own copy.
  for (testing::Computer* c : {&net.a, &net.b}) {
    SessionScope scope(c->session);
    c->session.control.NoGameActive = false;
    c->session.CreateGame();
    TUnit& u = AddInfantry(c->session);
    if (c == &net.a) unitOnA = &u;
  }
  {
    SessionScope scope(net.a.session);
    PlaceUnitInForcePool(net.a.session, *unitOnA);
    RecordSupplyStatus(net.a.session, *unitOnA, true, true, true);
    RecordHexControlChange(net.a.session, {102, 52}, 2, 17);
    RecordUnitRename(net.a.session, *unitOnA, "Panzer Lehr");
  }
  const auto& sent = net.a.transport().sent;
  ASSERT_EQ(sent.size(), 4u);
  // The entries wait on B until it is stepped, so all four are still there before the loop drains
  // them.
  EXPECT_EQ(testing::TwoComputers::Waiting(net.b), 4);
  while (testing::TwoComputers::Waiting(net.b) > 0) testing::TwoComputers::Step(net.b);

  const auto& received = net.b.session.GRL().MessageGRLsReceived;
  // Guards the index below, where subtracting 4 from a smaller unsigned size would wrap round. The
  // last four are compared, so with six received the indexes run from 2 to 5.
  ASSERT_GE(received.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(received[received.size() - 4 + i]->GRL, sent[i]);
  }
  EXPECT_FALSE(net.b.trace().Has("kind 273 (HexC) has no effect yet"));
  // B takes over the numbering of the entries it receives, so that its next own entry would follow
  // on from A's.
  EXPECT_EQ(net.b.session.GRL().GRLEntryNum, net.a.session.GRL().GRLEntryNum);
  // Compares the resulting states as well, since equal lines alone do not show that B applied
  // them.
  EXPECT_EQ(testing::TwoComputers::Digest(net.a), testing::TwoComputers::Digest(net.b));
}

}  // namespace
}  // namespace veltrana
