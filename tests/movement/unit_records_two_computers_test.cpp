// The unit, trade, straits, warlord, corps, supply and factory records on two
// computers of an online game: computer A makes each record, computer B
// applies the line it receives, and both end in the same state, which is
// the state the record asks for. Records that every computer makes inside
// an effect (the tag and sentry of broken-down divisions, the warlord's
// force-pool move) are kept in each computer's log and never sent.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../countries/country_fixture.h"
#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "countries/trade_agreement.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_factory_supply.h"
#include "recordlog/records_toggles.h"
#include "recordlog/records_units.h"
#include "support/logged_lines.h"
#include "support/two_computers.h"
#include "tables/undo_data.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_table.h"
#include "world/factory_list.h"
#include "world/map.h"
#include "world/rail_hex_table.h"

namespace veltrana {
namespace unit_records_two_computers_test {

using namespace testing;
using MC = TMajorCountries;

// Units 0 to 4 on both computers: a German corps at kLand and two divisions
// in the force pool, a German HQ at kLand, and a German fighter.
void BuildGame(Computer& c) {
  LoadSessionCountries(c.session, CountryFixtureFolder());
  c.session.setup.legalCountries.set();
  c.session.setup.legalMajorCountries = 0x1FF;
  c.session.setup.scenario = TScenarioType::scGlobalWar;
  // A fresh table makes the numbers start at 0. The raw pointers created below are not handed to
  // the table here, yet UnitOf later finds those units in it by number, so construction enters
  // them and the order of the new expressions fixes each number.
  c.session.gameUnits = std::make_unique<TUnitTable>();
  c.session.CreateGame().BypassPhase(TPhase::pLandMovement);
  c.session.Game()->BypassDate(TDate(TTurn::tJanFeb, 1941));
  c.session.control.NoGameActive = false;
  c.session.tradeAgreements = std::make_unique<TTradeAgreementTable>();
  c.session.straitsUndo = std::make_unique<TStraitsUndoTable>();
  BuildStackWorld(c.session);
  c.session.map->SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  auto* corps = new TLandUnit("Corps", false, fixture::Germany, TUnitType::utInfantry, 1939);
  corps->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  // These two take numbers 1 and 2. The true in the second argument sets them apart from the corps
  // and the HQ, which pass false there.
  for (int i = 0; i < 2; ++i) {
    auto* division = new TLandUnit("Div", true, fixture::Germany, TUnitType::utInfantry, 1939);
    division->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  }
  auto* hq = new TLandUnit("HQ", false, fixture::Germany, TUnitType::utInfantryHQ, 1939);
  hq->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  // The air unit's constructor takes the year, the type and then the country, while the land
  // unit's takes a flag, the country, the type and then the year.
  auto* fighter = new TAirUnit("Fighter", 1939, TUnitType::utFighter, fixture::Germany);
  fighter->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
}

// These numbers repeat the creation order in BuildGame, so a unit inserted there shifts every
// later one. The fighter has no constant and appears as a plain 4 below; units that a case adds in
// its before step start at 5.
constexpr std::uint16_t kCorps = 0, kDivision1 = 1, kDivision2 = 2, kHQ = 3;

// The result of GetItem is dereferenced at once, so the number must belong to a unit that
// BuildGame or the case's before step has created.
TUnit& UnitOf(Computer& c, std::uint16_t id) { return *c.session.gameUnits->GetItem(id); }

// Makes one record as the given computer. The record comes in by value, so a caller can alter its
// own copy afterwards and make a second one from it, as the factory case does.
template <class R>
void Make(Computer& c, R record) {
  // The scope makes this computer's session the current one while the record is made; two sessions
  // live side by side in the test, and the scope ends with the function.
  SessionScope scope(c.session);
  MakeGRLRecord(c.session, record, TGRLTransaction::New, true);
}

// One row of the table that Run works through. A null before means that the plain game of
// BuildGame is enough, while make and check are called without a test and must be set.
struct RecordCase {
  const char* name;
  std::function<void(Computer&)> before;  // on both computers
  std::function<void(Computer&)> make;    // on computer A
  std::function<void(Computer&)> check;   // on both computers
};

class UnitRecordsOnTwoComputers : public ::testing::Test {
 protected:
  // Builds the same game on both computers, makes the record on A alone, lets the line reach B,
  // and then compares the two states with each other and with what the case expects.
  void Run(const RecordCase& c) {
    SCOPED_TRACE(c.name);
    TwoComputers net;
    net.SameGame([&](Computer& computer) {
      BuildGame(computer);
      if (c.before) c.before(computer);
      return 0;
    });
    // A difference already present here would make the later comparison meaningless, so the case
    // stops. The fatal assertion leaves only this call of Run, and the caller's loop goes on to
    // the next case.
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
    c.make(net.a);
    // Computer B has its turn to apply the line here; comparing the digests before this would set
    // A's new state against B's old one.
    net.Settle();
    // Equal digests alone would also pass if both computers were wrong in the same way, so the
    // check below still looks at the values. This expectation is not fatal, so that check runs
    // even after a mismatch.
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
    net.OnBoth([&](Computer& computer) {
      c.check(computer);
      return 0;
    });
  }
};

TEST_F(UnitRecordsOnTwoComputers, EachRecordChangesBothComputersAlike) {
  // Makes a trade record from Germany to Italy on one computer. The minimum of oil follows from
  // the resources: 5 resources ask for 1 oil, and 0 resources ask for 0.
  const auto trade = [](Computer& c, std::uint8_t resources, bool modify) {
    TRL_Trad record;
    record.Source = fixture::Germany;
    record.Dest = fixture::Italy;
    record.Resources = resources;
    record.MinOilResources = resources > 0 ? 1 : 0;
    record.Modify = modify;
    Make(c, record);
  };
  // Puts a permanent agreement for 3 resources straight into the table without a record. It runs
  // as a before step, so both computers hold it when the record arrives.
  const auto germanyToItaly = [](Computer& c) {
    CountryState& cs = *c.session.countries;
    c.session.tradeAgreements->Add(cs.Major(MC::mcGermany), cs.Major(MC::mcItaly), 3, 0, 0,
                                   TTradeLength::tlPermanent);
  };
  const RecordCase cases[] = {
      {"79 with no resources and no build points deletes even when modifying", germanyToItaly,
       [&](Computer& c) { trade(c, 0, true); },
       [](Computer& c) { EXPECT_EQ(c.session.tradeAgreements->Count(), 0); }},
      {"79 modifying changes the agreement", germanyToItaly,
       [&](Computer& c) { trade(c, 5, true); },
       [](Computer& c) {
         // The count is asserted first because GetItem(0) below needs an entry. One entry also
         // shows that the modified agreement took the place of the old one: 3 resources became 5.
         ASSERT_EQ(c.session.tradeAgreements->Count(), 1);
         const TTradeAgreement& a = *c.session.tradeAgreements->GetItem(0);
         EXPECT_EQ(a.TradeResources(), 5);
         EXPECT_EQ(a.MinOilResources(), 1);
         EXPECT_TRUE(a.MadeThisTurn);
       }},
      {"79 not modifying adds one", germanyToItaly, [&](Computer& c) { trade(c, 2, false); },
       [](Computer& c) {
         // The agreement from the before step stays and the record adds its own, 1 + 1 = 2,
         // although both run from Germany to Italy.
         EXPECT_EQ(c.session.tradeAgreements->Count(), 2);
         // A lending form open on either computer shows the new list.
         EXPECT_EQ(std::count(c.scripted.views().notices.begin(),
                              c.scripted.views().notices.end(), "RefreshTradeList"),
                   1);
       }},
      {"31 sends a leased plane back and puts its group's planes on offer again",
       [](Computer& c) {
         // The German fighter (4) lent to Italy, which holds it as its
         // leased plane (5); a third plane of the group (6) waits.
         auto& lent = static_cast<TAirUnit&>(UnitOf(c, 4));
         // The shared group number 1 ties the three planes together. The record names just planes
         // 5 and 4, so plane 6 can be reached only through this group.
         lent.FLendLeaseGroup = 1;
         lent.FLendLeaseStatus = TLLStatus::llLent;
         lent.MoveToLendLeasePool();
         // The order of the two statuses gives the numbers: the leased plane is created first and
         // becomes 5, the one not available becomes 6.
         for (TLLStatus status : {TLLStatus::llLeased, TLLStatus::llNotAvailable}) {
           auto* plane = new TAirUnit("Fighter", 1939, TUnitType::utFighter, fixture::Italy);
           plane->FLendLeaseGroup = 1;
           plane->FLendLeaseSource = fixture::Germany;
           plane->FLendLeaseStatus = status;
           plane->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
         }
       },
       [](Computer& c) {
         TRL_LLDd record;
         // UNum is the plane that Italy holds and UNum2 the German one that was lent. The check
         // expects different ends for them, so they can't be exchanged.
         record.UNum = 5;
         record.UNum2 = 4;
         Make(c, record);
       },
       [](Computer& c) {
         const auto& leased = static_cast<TAirUnit&>(UnitOf(c, 5));
         const auto& lent = static_cast<TAirUnit&>(UnitOf(c, 4));
         EXPECT_EQ(leased.FLendLeaseStatus, TLLStatus::llAvailable);
         EXPECT_EQ(leased.UnitPlace(), TUnitPlacement::upLendLeasePool);
         EXPECT_EQ(lent.FLendLeaseStatus, TLLStatus::llNone);
         EXPECT_EQ(lent.UnitPlace(), TUnitPlacement::upForcePool);
         // The record does not name this plane. It goes from llNotAvailable to llAvailable because
         // the return of plane 5 frees its group.
         EXPECT_EQ(static_cast<TAirUnit&>(UnitOf(c, 6)).FLendLeaseStatus, TLLStatus::llAvailable);
       }},
      {"263 returns a permanent factory to its hex",
       [](Computer& c) {
         c.session.map->FFactoryList.Add(TSiteClass::FactoryHex, kLand.x, kLand.y, nullptr);
       },
       [](Computer& c) {
         TRL_RaiA record;
         record.CNum = fixture::Germany;
         record.FromHex = kLand;
         record.ToHex = kLand;
         Make(c, record);
         TRL_RaiA green = record;
         // The second record is the same except that it has no starting hex, and that is what
         // makes its factory count as green instead of blue.
         green.FromHex = kNoHex;
         Make(c, green);
       },
       [](Computer& c) {
         // The first record has kLand at both ends and the second has no start. One blue and one
         // green after both show that the second left the blue count alone.
         EXPECT_EQ(c.session.map->FFactoryList.GetFactoriesBlue(kLand.x, kLand.y), 1);
         EXPECT_EQ(c.session.map->FFactoryList.GetFactoriesGreen(kLand.x, kLand.y), 1);
       }},
      {"546 passes a warlord to the city's captor and into its force pool", nullptr,
       [](Computer& c) {
         // The German HQ plays the warlord. It starts on the map under Germany, so the country and
         // the place must both change for the check to pass.
         TRL_CWCX record;
         record.CNum = fixture::Japan;
         record.UNum = kHQ;
         Make(c, record);
       },
       [](Computer& c) {
         EXPECT_EQ(UnitOf(c, kHQ).Country(), fixture::Japan);
         EXPECT_EQ(UnitOf(c, kHQ).UnitPlace(), TUnitPlacement::upForcePool);
       }},
      {"30 refused puts the requested plane back on offer", nullptr,
       [](Computer& c) {
         TRL_LLDe record;
         record.Permit = false;
         record.UNum = 4;
         Make(c, record);
       },
       [](Computer& c) {
         EXPECT_EQ(static_cast<TAirUnit&>(UnitOf(c, 4)).FLendLeaseStatus, TLLStatus::llAvailable);
       }},
      {"527 moves its unit", nullptr,
       [](Computer& c) {
         TRL_BrkD record;
         record.UNum = kDivision1;
         record.NewLoc = {TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb};
         Make(c, record);
       },
       [](Computer& c) {
         // The division starts in the force pool, so being on the map at kOtherLand can come only
         // from the record's NewLoc.
         EXPECT_TRUE(UnitOf(c, kDivision1).OnMap);
         EXPECT_EQ(UnitOf(c, kDivision1).Column(), kOtherLand.x);
       }},
      {"536 tells that the build points are placed", nullptr,
       [](Computer& c) { Make(c, TRL_BPsL{}); },
       [](Computer& c) { EXPECT_TRUE(c.session.control.BuildPointsPlaced); }},
      {"316 passes the move check's answer", nullptr,
       [](Computer& c) {
         TRL_CnMo record;
         record.Value = true;
         Make(c, record);
       },
       [](Computer& c) {
         EXPECT_TRUE(c.session.control.StackChecked);
         EXPECT_TRUE(c.session.control.TryMoveSucceeded);
       }},
      {"538 gives emergency supply", nullptr,
       [](Computer& c) {
         TRL_ESup record;
         record.UNum = kCorps;
         Make(c, record);
       },
       [](Computer& c) {
         EXPECT_TRUE(UnitOf(c, kCorps).EmergencySupply());
         EXPECT_EQ(UnitOf(c, kCorps).SupplyStatus(), TSupplyStatus::ussInSupply);
       }},
      {"539 marks the HQ", nullptr,
       [](Computer& c) {
         TRL_ESHQ record;
         record.UNum = kHQ;
         Make(c, record);
       },
       [](Computer& c) { EXPECT_TRUE(UnitOf(c, kHQ).EmergencySupplyHQ()); }},
      {"540 with Primary false takes the HQ off as a primary source",
       [](Computer& c) { UnitOf(c, kHQ).SetPrimarySupplySource(true); },
       [](Computer& c) {
         TRL_SpHQ record;
         record.UNum = kHQ;
         record.Primary = false;
         Make(c, record);
       },
       [](Computer& c) { EXPECT_FALSE(UnitOf(c, kHQ).PrimarySupplySource()); }},
      {"265 and 270 keep returning to base and staying at sea opposite",
       [](Computer&) {
         // Two German cruisers at sea (5 and 6).
         for (int i = 0; i < 2; ++i) {
           // BuildGame has used the numbers 0 to 4, so these ships become 5 and 6, the numbers
           // used in the two records below.
           auto* ship = new TNavalUnit("Ship", fixture::Germany, TUnitType::utCruiser, 1940);
           ship->MoveInto({TUnitPlacement::upOnMap, kSea.x, kSea.y, TTurn::tJanFeb}, false);
         }
       },
       [](Computer& c) {
         TRL_RtoB back;
         back.UNum = 5;
         back.Value = true;
         Make(c, back);
         TRL_Stay stay;
         stay.UNum = 6;
         stay.Value = true;
         Make(c, stay);
       },
       [](Computer& c) {
         // Each ship gets one of the two records, and both flags are read on both ships, so a
         // record that set the wrong flag or the wrong ship would show.
         EXPECT_TRUE(UnitOf(c, 5).ReturningToBase());
         EXPECT_FALSE(UnitOf(c, 5).StayingAtSea());
         EXPECT_TRUE(UnitOf(c, 6).StayingAtSea());
         EXPECT_FALSE(UnitOf(c, 6).ReturningToBase());
       }},
      {"262 and 274 change nothing", nullptr,
       [](Computer& c) {
         // The location is copied into a local before the records are made, so it still holds the
         // old place when computer A is compared with it below.
         const auto where = UnitOf(c, kCorps).Location();
         TRL_RaiL rail;
         rail.CNum = fixture::Germany;
         rail.UNum = kCorps;
         rail.FromHex = kLand;
         // The destination differs from the corps's hex on purpose: if the rail record moved the
         // unit, its column or location would give it away.
         rail.ToHex = kOtherLand;
         Make(c, rail);
         TRL_USup unsupplied;
         unsupplied.UNum = kCorps;
         Make(c, unsupplied);
         EXPECT_EQ(UnitOf(c, kCorps).Location(), where);
       },
       [](Computer& c) { EXPECT_EQ(UnitOf(c, kCorps).Column(), kLand.x); }},
      {"a line naming no unit is refused on every computer with a logged error", nullptr,
       [](Computer& c) {
         TRL_RtoB back;
         // The game holds units 0 to 4 here, so 4000 names none. The record is still made and
         // sent, and each computer must log the refusal itself.
         back.UNum = 4000;
         back.Value = true;
         Make(c, back);
       },
       [](Computer& c) { EXPECT_TRUE(c.trace().Has("RtoB names no unit 4000")); }},
      {"80 marks the straits for the side and keeps them for undo", nullptr,
       [](Computer& c) {
         TRL_StrX record;
         record.Side = static_cast<std::uint8_t>(TSides::sdAllied);
         // Each crossing is a column, a row and a number that serves as a bit position in the
         // hex's straits mask. Count is set separately and must agree with the length of this
         // list.
         record.Crossings = {{kLand.x, kLand.y, 2}, {kOtherLand.x, kOtherLand.y, 5}};
         record.Count = 2;
         Make(c, record);
       },
       [](Computer& c) {
         // Both crossings came in one record, so they form one undo entry holding two items
         // instead of two entries.
         ASSERT_EQ(c.session.straitsUndo->Count(), 1);
         EXPECT_EQ(c.session.straitsUndo->GetItem(0)->Count(), 2);
         const TRailHexData* node = c.session.map->GetRailHexData(kLand.x, kLand.y);
         if (node != nullptr) {
           // Crossing number 2 at kLand sets bit 2, so the mask is 1 << 2 = 4 and no other bit may
           // be set. The Allied side is read from element 1.
           EXPECT_EQ(node->RStraitsUsed[1], 1u << 2);
         }
       }},
  };
  // Each case gets a new pair of computers inside Run, so the cases do not see one another's units
  // or agreements and their order does not matter.
  for (const RecordCase& c : cases) Run(c);
}

// A corps broken down: the divisions take its hex, its disruption and its
// tag; the corps goes to the force pool (the break-down pool only under the
// optional rule). Each computer makes the divisions' tag and sentry records
// itself: computer A sends only the break-down.
TEST_F(UnitRecordsOnTwoComputers, ACorpsBrokenDownGivesTwoDivisionsInItsPlace) {
  for (const bool unlimited : {false, true}) {
    SCOPED_TRACE(unlimited ? "unlimited breakdown" : "force pool");
    Run({"526",
         [&](Computer& c) {
           SetOption(TOptionalRule::UnlimitedBreakdown, unlimited);
           // Disruption and the tag 7 are put on the corps alone, so finding them on the divisions
           // later proves that the break-down carried them over.
           UnitOf(c, kCorps).SetDisrupted(true);
           UnitOf(c, kCorps).SetWorking8Bits(7);
         },
         [](Computer& c) {
           TRL_BrkC record;
           record.UNum = kCorps;
           record.UNum2 = kDivision1;
           record.UNum3 = kDivision2;
           // The number of lines already sent is noted first, so SentKinds looks only at those
           // that this one record adds.
           const std::size_t sent = c.transport().sent.size();
           Make(c, record);
           // An exact list is compared: a tag or sentry record sent along with the break-down
           // would add an entry and fail here, even if both states matched.
           EXPECT_EQ(SentKinds(c, sent), std::vector<std::string>{"526"});
         },
         [&](Computer& c) {
           EXPECT_EQ(UnitOf(c, kCorps).UnitPlace(), unlimited ? TUnitPlacement::upBrokenDown
                                                              : TUnitPlacement::upForcePool);
           for (std::uint16_t id : {kDivision1, kDivision2}) {
             TUnit& division = UnitOf(c, id);
             EXPECT_TRUE(division.OnMap);
             // The divisions came from the force pool and the record gives no hex, so this column
             // must have been taken from the corps.
             EXPECT_EQ(division.Column(), kLand.x);
             EXPECT_TRUE(division.Disrupted());
             EXPECT_EQ(division.Working8Bits(), 7);
           }
           // The before step switched the option on in the second round; it is put back to off
           // here so that it does not outlast the case.
           SetOption(TOptionalRule::UnlimitedBreakdown, false);
         }});
  }
}

}  // namespace unit_records_two_computers_test
}  // namespace veltrana
