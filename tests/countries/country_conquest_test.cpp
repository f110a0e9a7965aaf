// A conquered country's units leave the game, and a liberated country's
// units come back to the pools, by records that two computers apply alike.

#include <gtest/gtest.h>

#include "../units/stack_fixture.h"
#include "country_fixture.h"
#include "game/krov_game.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_conquest_vichy.h"
#include "recordlog/records_liberation_claims.h"
#include "support/two_computers.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_table.h"

namespace veltrana {
namespace {

using namespace testing;

// Seven units of one computer's game. BuildGame makes them in the same order on both computers, so
// a record naming a unit of one by its ID reaches its twin on the other.
struct Units {
  TLandUnit* corps;
  TNavalUnit* ship;         // Italian, built by Germany
  TNavalUnit* replacement;  // its namesake
  TLandUnit* conquered;     // already out of the game
  TAirUnit* lent;           // an American plane lent to the Commonwealth
  TAirUnit* lentLater;      // the same, of a year to come
  TAirUnit* lender;         // a Commonwealth plane of a group it lends
};

// Puts each unit where its record has to find it: the corps on land, the ship at sea, its namesake
// in a pool, the other four already in the conquered pool.
Units BuildGame(Computer& c) {
  SessionScope scope(c.session);
  LoadSessionCountries(c.session, CountryFixtureFolder());
  c.session.gameUnits = std::make_unique<TUnitTable>();
  c.session.CreateGame().BypassPhase(TPhase::pLandMovement);
  // January/February 1942 lies between the years of the two lent planes: the P-40 of 1941 is due,
  // the P-47 of 1943 is not.
  c.session.Game()->BypassDate(TDate(TTurn::tJanFeb, 1942));
  c.session.control.NoGameActive = false;
  BuildStackWorld(c.session);
  Units u{new TLandUnit("Inf", false, fixture::Italy, TUnitType::utInfantry, 1940),
          new TNavalUnit("Gneisenau", fixture::Italy, TUnitType::utBattleship, 1939),
          new TNavalUnit("Gneisenau", fixture::Italy, TUnitType::utBattleship, 1941),
          new TLandUnit("Mtn", false, fixture::Italy, TUnitType::utMountain, 1940),
          new TAirUnit("P-40", 1941, TUnitType::utFighter, fixture::Commonwealth),
          new TAirUnit("P-47", 1943, TUnitType::utFighter, fixture::Commonwealth),
          new TAirUnit("Spitfire", 1941, TUnitType::utFighter, fixture::Commonwealth)};
  // The lender's plane gets a group but no lend-lease source, unlike the two lent ones below,
  // which get both.
  u.lender->FLendLeaseGroup = 2;
  u.ship->ForceSourceCountry(fixture::Germany);
  u.replacement->ForceSourceCountry(fixture::Germany);
  u.replacement->SetReplacement(true);
  for (TAirUnit* plane : {u.lent, u.lentLater}) {
    plane->FLendLeaseGroup = 1;
    plane->FLendLeaseSource = fixture::UnitedStates;
  }
  const TUnitLocation land{TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb};
  const TUnitLocation sea{TUnitPlacement::upOnMap, kSea.x, kSea.y, TTurn::tJanFeb};
  u.corps->MoveInto(land, false);
  u.conquered->MoveInto(land, false);
  u.ship->MoveInto(sea, false);
  u.replacement->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  u.conquered->MoveToConqueredPool();
  u.conquered->BeenConquered = true;
  u.lent->MoveToConqueredPool();
  u.lentLater->MoveToConqueredPool();
  u.lender->MoveToConqueredPool();
  return u;
}

class ConquestRecordsOnTwoComputers : public ::testing::Test {
 protected:
  // Both games must start equal, or a later difference would say nothing about the records; a
  // fatal failure here keeps the test body from running.
  void SetUp() override {
    net.GoOnline();
    a = BuildGame(net.a);
    b = BuildGame(net.b);
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  // Makes a record of kind R on the first computer alone; the second learns of it when Settle
  // runs. R needs the fields UNum and CNum, and CNum takes the country the unit has at this
  // moment.
  template <class R>
  void Record(const TUnit* unit) {
    R record;
    record.UNum = static_cast<std::uint16_t>(unit->ID);
    record.CNum = static_cast<std::uint8_t>(unit->Country());
    SessionScope scope(net.a.session);
    ASSERT_NE(MakeGRLRecord(net.a.session, record, TGRLTransaction::New, false), nullptr);
  }
  void Settle() {
    net.Settle();
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  TwoComputers net;
  Units a{};
  Units b{};
};

// The ship starts as Italy's and ends as Germany's, its source country. Records name only the
// ship; its replacement has to follow it out of the force pool without one.
TEST_F(ConquestRecordsOnTwoComputers, AConqueredUnitGoesHomeToTheConqueredPoolWithItsNamesake) {
  for (const TUnit* unit : {static_cast<const TUnit*>(a.corps), static_cast<const TUnit*>(a.ship),
                            static_cast<const TUnit*>(a.conquered)}) {
    Record<TRL_CqUX>(unit);
  }
  Settle();
  // Both computers are checked by value, since equal digests would also result if neither had
  // applied the record.
  for (Units* u : {&a, &b}) {
    EXPECT_EQ(u->corps->UnitPlace(), TUnitPlacement::upConquered);
    EXPECT_EQ(u->corps->Country(), fixture::Italy);
    for (const TNavalUnit* ship : {u->ship, u->replacement}) {
      EXPECT_EQ(ship->UnitPlace(), TUnitPlacement::upConquered);
      EXPECT_EQ(ship->Country(), fixture::Germany);
    }
    // A unit already conquered stays where it is.
    EXPECT_EQ(u->conquered->UnitPlace(), TUnitPlacement::upConquered);
  }
}

// One kind of record leads to three pools: the corps and the lender's plane to the force pool, the
// P-40 to the lend-lease pool, the P-47 to the future force pool.
TEST_F(ConquestRecordsOnTwoComputers, ALiberatedUnitReturnsToItsPool) {
  for (const TUnit* unit : {static_cast<const TUnit*>(a.conquered),
                            static_cast<const TUnit*>(a.lent),
                            static_cast<const TUnit*>(a.lentLater),
                            static_cast<const TUnit*>(a.lender)}) {
    Record<TRL_LiFP>(unit);
  }
  Settle();
  for (Units* u : {&a, &b}) {
    EXPECT_EQ(u->conquered->UnitPlace(), TUnitPlacement::upForcePool);
    EXPECT_EQ(u->lent->UnitPlace(), TUnitPlacement::upLendLeasePool);
    EXPECT_EQ(u->lent->FLendLeaseStatus, TLLStatus::llAvailable);
    EXPECT_EQ(u->lentLater->UnitPlace(), TUnitPlacement::upFutureForcePool);
    // The lender's own aircraft of a group is an ordinary unit.
    EXPECT_EQ(u->lender->UnitPlace(), TUnitPlacement::upForcePool);
    EXPECT_EQ(u->lender->FLendLeaseStatus, TLLStatus::llNone);
  }
}

// None of the seven units has the number 999. The record is made directly because the helper takes
// its numbers from a unit.
TEST_F(ConquestRecordsOnTwoComputers, ARecordNamingNoUnitChangesNothing) {
  TRL_CqUX record;
  record.UNum = 999;
  {
    SessionScope scope(net.a.session);
    MakeGRLRecord(net.a.session, record, TGRLTransaction::New, false);
  }
  Settle();
  EXPECT_EQ(b.corps->UnitPlace(), TUnitPlacement::upOnMap);
}

}  // namespace
}  // namespace veltrana
