// The records that change one unit's state, made and applied through the
// record road: a unit picked from a force pool (25), sentry (269), movement
// bookkeeping (85), points held in a hex (86), section boxes (82) and the
// owning country (84).

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "world/resource_amounts.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_toggles.h"
#include "recordlog/records_units.h"
#include "stack_fixture.h"
#include "standins/rule_not_built.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "world/game_res.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;

// Fills record structs by hand, sends them down the record road as New transactions and checks
// what they did to the unit, its hex, the messages and the views. Records that change an existing
// unit name it by its ID cut to 16 bits, so the unit has to be made first, and placed where the
// hex matters. The force pool pick runs the other way: MakeGRLUnit returns the unit it made. The
// fixture adds the legal major countries, a count of Germany's resources in a hex and a sender for
// points records.
class UnitStateRecordsTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    session().setup.legalMajorCountries = 0x1FF;
  }
  TGameResList& resources() { return const_cast<TGameResList&>(*session().map->ResourceList()); }
  std::uint8_t Count(TSiteClass kind, TSmallPoint hex) {
    return CountResources(session(), kind, hex.x, hex.y, major(TMajorCountries::mcGermany));
  }
  // The hex is fixed at kLand, so a test places its counter there before calling this. The record
  // carries no kind of point: the oil, build and plant calls differ in UNum, which alone tells
  // them apart.
  void Points(const TUnit& U, bool adding, bool saving, std::uint8_t amount) {
    TRL_ChPt record;
    // The Oil field holds the direction here, true to add and false to remove; it does not say
    // that the points are oil.
    record.Oil = adding;
    record.Flag = saving;
    record.UNum = static_cast<std::uint16_t>(U.ID);
    record.Loc = At(kLand);
    record.Points = amount;
    MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  }
};

TEST_F(UnitStateRecordsTest, PointsRecordsBringTheHexsAmountUpOrDown) {
  TMajorCountry* germany = major(TMajorCountries::mcGermany);
  auto* oil = new TOilPoints(fixture::Germany, 2);
  Place(*oil, kLand);
  // One resource goes in per pass under the counter's ID, so the hex starts with 2, matching the
  // counter's 2 points.
  for (int i = 0; i < 2; ++i) {
    resources().AddResource(TSiteClass::OilPointResource, kLand.x, kLand.y, germany, i, false,
                            static_cast<std::uint16_t>(oil->ID));
  }
  // Removing more than the hex holds leaves none; with none nothing happens.
  Points(*oil, false, false, 3);
  // The result stops at zero: 2 minus 3 kept in an unsigned byte would otherwise read 255.
  EXPECT_EQ(Count(TSiteClass::OilPointResource, kLand), 0);
  EXPECT_EQ(resources().TotalSavedOil[static_cast<std::size_t>(germany->Value)], 0);
  Points(*oil, false, false, 1);
  EXPECT_EQ(Count(TSiteClass::OilPointResource, kLand), 0);
  // Adding oil points adds resources but not to the counter's points.
  Points(*oil, true, false, 3);
  EXPECT_EQ(Count(TSiteClass::OilPointResource, kLand), 3);
  // From an empty hex the record gives 3 resources while the counter stays at 2, so for oil the
  // two numbers may differ.
  EXPECT_EQ(oil->Points(), 2);
  // Build points are the counters' points: adding without saving raises them.
  auto* build = new TBuildPoints(fixture::Germany, 2);
  Place(*build, kLand);
  Points(*build, true, false, 3);
  EXPECT_EQ(build->Points(), 5);
  // The test adds no build resource itself; the 5 comes from the counter's own 2 points and the
  // record's 3.
  EXPECT_EQ(Count(TSiteClass::BuildPointResource, kLand), 5);
  // A synthetic-oil plant adds one plant resource.
  auto* plant = new TSyntheticOilUnit(fixture::Germany, kLand.y, kLand.x, 1941);
  Place(*plant, kLand);
  Points(*plant, true, false, 1);
  EXPECT_EQ(Count(TSiteClass::SynthOilResource, kLand), 1);
  EXPECT_EQ(views().notices.back(), "UnitChanged");
}

TEST_F(UnitStateRecordsTest, SentryChangesOnlyWhenItDiffers) {
  auto* corps = Infantry();
  Place(*corps, kLand);
  // Redraws from placing the unit are dropped here, so a redrawn hex seen below can come only from
  // a record.
  views().Clear();
  TRL_Snty record;
  record.UNum = static_cast<std::uint16_t>(corps->ID);
  // A new unit is not on sentry, so this record asks for the state it already has and must cause
  // no redraw.
  record.Value = false;
  MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  EXPECT_TRUE(views().redrawnHexes.empty());
  record.Value = true;
  MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  EXPECT_TRUE(corps->Sentry());
  EXPECT_FALSE(views().redrawnHexes.empty());
  EXPECT_EQ(views().notices.back(), "AutoCycle");
}

TEST_F(UnitStateRecordsTest, MovementBookkeepingTakesTheRecordsValues) {
  auto* corps = Infantry();
  TRL_ChMo record;
  record.UNum = static_cast<std::uint16_t>(corps->ID);
  record.MovedInImpulse = true;
  record.MovedInTurn = true;
  // The two amounts differ so that a mix-up of movement points and range would show.
  record.MPUsed = 3;
  record.RangeUsed = 5;
  MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  EXPECT_TRUE(corps->MovedThisImpulse());
  EXPECT_EQ(corps->MPUsed(), 3);
  EXPECT_EQ(corps->RangeUsed(), 5);
}

TEST_F(UnitStateRecordsTest, ANewOwnerIsAnnouncedOnlyWhenTheNameChanges) {
  auto* corps = Infantry();
  TRL_ChCo record;
  record.UNum = static_cast<std::uint16_t>(corps->ID);
  // Germany already owns the corps, so applying this record leaves the message list empty.
  record.CNum = fixture::Germany;
  record.Flag = true;
  MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  EXPECT_TRUE(messages().Shown().empty());
  record.CNum = fixture::Italy;
  MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  EXPECT_EQ(corps->Country(), fixture::Italy);
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text, "Inf was transferred from Germany to Italy.");
  // Saved points change their source country only.
  auto* oil = new TOilPoints(fixture::Germany, 1);
  // The record is reused and still names Italy; just the unit and the flag change.
  record.UNum = static_cast<std::uint16_t>(oil->ID);
  record.Flag = false;
  MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  EXPECT_EQ(oil->SourceCountry(), fixture::Italy);
}

TEST_F(UnitStateRecordsTest, AForcePoolPickOfAConvoyOrOilPointsMakesTheUnit) {
  TRL_UCre record;
  record.CNum = fixture::Germany;
  record.CNum2 = fixture::Italy;
  record.UnitType = static_cast<std::uint8_t>(utConvoy);
  // The meaning of Value follows the unit type: convoy points here, oil points next, then the
  // division's combat factor, with Value2 as its movement. The unit made belongs to CNum2, not
  // CNum.
  record.Value = 2;
  auto* convoy =
      dynamic_cast<TNavalUnit*>(MakeGRLUnit(session(), record, TGRLTransaction::New, false));
  ASSERT_NE(convoy, nullptr);
  EXPECT_EQ(convoy->Country(), fixture::Italy);
  EXPECT_EQ(convoy->Convoy(), 2);
  record.UnitType = static_cast<std::uint8_t>(utOilPoints);
  record.Value = 4;
  TUnit* oil = MakeGRLUnit(session(), record, TGRLTransaction::New, false);
  ASSERT_NE(oil, nullptr);
  EXPECT_EQ(oil->Points(), 4);
  // A division takes the record's factors and is never elite.
  record.UnitType = static_cast<std::uint8_t>(utInfantry);
  record.Value = 1;
  record.Value2 = 3;
  auto* division =
      dynamic_cast<TLandUnit*>(MakeGRLUnit(session(), record, TGRLTransaction::New, false));
  ASSERT_NE(division, nullptr);
  EXPECT_EQ(division->Combat(), 1);
  EXPECT_EQ(division->Move(), 3);
  EXPECT_FALSE(division->Elite());
}

TEST_F(UnitStateRecordsTest, ASectionBoxTakesTheShipAndWhatItCarries) {
  TNavalUnit* transport = Ship(utNavalTransport);
  Place(*transport, {38, 61});
  auto* first = Infantry();
  auto* second = Infantry();
  // The links run both ways: the transport holds its cargo in links 1 and 2, and each cargo unit
  // points back through its own link 1.
  transport->SetTransType(TTransType::trtyIng2);
  for (auto [link, unit] : {std::pair{1, first}, std::pair{2, second}}) {
    transport->SetTransLink(link, unit);
    unit->SetTransType(link == 1 ? TTransType::trtyBy1 : TTransType::trtyBy2);
    unit->SetTransLink(1, transport);
    Place(*unit, {38, 61});
  }
  TRL_Sect record;
  record.UNum = static_cast<std::uint16_t>(transport->ID);
  record.Section = 2;
  MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  for (const TUnit* u :
       {static_cast<TUnit*>(transport), static_cast<TUnit*>(first), static_cast<TUnit*>(second)}) {
    // Section 2 takes all three from column 38 to column 40 in the same row, though the record
    // names the transport alone.
    EXPECT_EQ(u->Hex(), (TSmallPoint{40, 61}));
  }
}

}  // namespace
}  // namespace veltrana::testing
