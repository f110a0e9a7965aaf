// Convoys: the country's new convoy counter and splitting points off a
// convoy. The records a split writes take effect on every computer.

#include <stdexcept>
#include <string>

#include "countries/country_unit_picks.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_land_combat.h"
#include "stack_fixture.h"
#include "standins/rule_not_built.h"
#include "units/naval_unit.h"
#include "units/unit_reuse.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;

class ConvoySplitTest : public StackTest {
 protected:
  TNavalUnit* Convoy(std::uint8_t Points) {
    TNavalUnit* convoy = PickConvoy(*country(fixture::UnitedKingdom)->AsSubCountry(), Points);
    Place(*convoy, kSea);
    return convoy;
  }
};

TEST_F(ConvoySplitTest, ACountrysNewConvoyCounter) {
  TNavalUnit* convoy = PickConvoy(*country(fixture::UnitedKingdom)->AsSubCountry(), 4);
  EXPECT_EQ(convoy->UnitType(), utConvoy);
  EXPECT_EQ(convoy->Name(), "");
  EXPECT_EQ(convoy->Year(), 1936);
  EXPECT_EQ(convoy->Country(), fixture::UnitedKingdom);
  EXPECT_EQ(convoy->Convoy(), 4);
  EXPECT_EQ(convoy->Attack(), 0);
  EXPECT_EQ(convoy->Defense(), 10);
  EXPECT_EQ(convoy->Move(), 3);
  EXPECT_EQ(convoy->Range(), 3);
  EXPECT_EQ(convoy->Cost2(), 0);
  EXPECT_TRUE(convoy->InFutureForcePool);
}

TEST_F(ConvoySplitTest, ALargeGameTakesASpareConvoyAgain) {
  TNavalUnit* spare = Convoy(2);
  spare->SetSentry(true);
  spare->MoveIntoPool(TUnitPlacement::upRemoved, TTurn::tJanFeb);
  // With fewer units a new counter is made even though a spare waits.
  EXPECT_NE(PickConvoy(*country(fixture::France)->AsSubCountry(), 1), spare);
  const std::int32_t count = units().Count();
  units().SetCount(kReuseUnitCount);
  TNavalUnit* reused = PickConvoy(*country(fixture::France)->AsSubCountry(), 3);
  units().SetCount(count);
  EXPECT_EQ(reused, spare);
  EXPECT_EQ(reused->Country(), fixture::France);
  EXPECT_EQ(reused->Convoy(), 3);
  EXPECT_FALSE(reused->Sentry());
  EXPECT_TRUE(reused->InFutureForcePool);
  EXPECT_EQ(units().Count(), count);
}

TEST_F(ConvoySplitTest, NothingIsSplitWhenNoPointWouldLeaveOrNoneWouldStay) {
  TNavalUnit* convoy = Convoy(3);
  const std::int32_t count = units().Count();
  const std::int32_t entries = session().GRL().GRLEntryNum;
  struct Case {
    TPhase Phase;
    std::uint8_t Points, Working8Bits;
  };
  const Case cases[] = {
      {TPhase::pNavalMovement, 0, 0},
      {TPhase::pNavalMovement, 3, 0},
      {TPhase::pNavalMovement, 5, 0},
      // In reorganisation the points tagged on the convoy count instead.
      {TPhase::pHQReorganization, 1, 0b11001100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Points));
    SetPhase(c.Phase);
    convoy->SetWorking8Bits(c.Working8Bits);
    EXPECT_EQ(convoy->SplitConvoy(c.Points, false), nullptr);
    EXPECT_EQ(convoy->Convoy(), 3);
    EXPECT_EQ(units().Count(), count);
    EXPECT_EQ(session().GRL().GRLEntryNum, entries);
  }
}

// Every record of a split takes effect now: the convoy gives up its points
// to a new convoy in one go, on the way of records.
TEST_F(ConvoySplitTest, ASplitTakesEffectThroughItsRecords) {
  TNavalUnit* convoy = Convoy(4);
  const std::int32_t count = units().Count();
  const std::int32_t entries = session().GRL().GRLEntryNum;
  TNavalUnit* piece = convoy->SplitConvoy(2, false);
  ASSERT_NE(piece, nullptr);
  EXPECT_EQ(convoy->Convoy(), 2);
  EXPECT_EQ(piece->Convoy(), 2);
  EXPECT_EQ(units().Count(), count + 1);
  EXPECT_GT(session().GRL().GRLEntryNum, entries);
}

// The convoy split off another goes where the record says, with the moved
// flags it carries and, in production, its arrival; a line naming no
// convoy changes nothing.
TEST_F(ConvoySplitTest, TheSplitConvoysRecordPlacesIt) {
  TNavalUnit* from = Convoy(4);
  TNavalUnit* split = Convoy(1);
  TRL_CrMo record;
  record.UNum = static_cast<std::uint16_t>(split->ID);
  record.FromUnit = static_cast<std::uint16_t>(from->ID);
  record.NewLocPlace = static_cast<std::uint8_t>(TUnitPlacement::upProduction);
  record.NewLocProdTurn = static_cast<std::uint8_t>(TTurn::tMayJun);
  record.YearArrives = 1942;
  record.MovedInImpulse = true;
  split->SetFirstCycle(true);
  MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  EXPECT_EQ(split->UnitPlace(), TUnitPlacement::upProduction);
  EXPECT_EQ(split->ProductionTurn, TTurn::tMayJun);
  EXPECT_EQ(split->YearArrives(), 1942);
  EXPECT_FALSE(split->FirstCycle());
  EXPECT_TRUE(split->MovedThisImpulse());

  record.NewLocPlace = static_cast<std::uint8_t>(TUnitPlacement::upOnMap);
  record.NewLocColumn = kSea.x;
  record.NewLocRow = kSea.y;
  record.MovedInImpulse = false;
  record.MovedInTurn = true;
  MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  EXPECT_TRUE(split->OnMap);
  EXPECT_EQ(split->Column(), kSea.x);
  EXPECT_FALSE(split->MovedThisImpulse());
  EXPECT_TRUE(split->MovedInTurn());

  // From a unit that is no convoy, or to a place no unit can be.
  TRL_CrMo wrong = record;
  wrong.FromUnit = 60000;
  wrong.NewLocColumn = kSea.x + 1;
  MakeGRLRecord(session(), wrong, TGRLTransaction::New, false);
  wrong = record;
  wrong.NewLocPlace = 200;
  MakeGRLRecord(session(), wrong, TGRLTransaction::New, false);
  EXPECT_EQ(split->Column(), kSea.x);
  EXPECT_TRUE(split->OnMap);
}

}  // namespace
}  // namespace veltrana::testing
