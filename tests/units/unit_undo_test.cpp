// A unit's undo record: what it keeps of the unit before its move, how a
// unit put aboard keeps the record of its own move, the shore bombardment's
// target in place of the start, and when the move can still be taken back.

#include <gtest/gtest.h>

#include <string>

#include "stack_fixture.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "movement/unit_actions_by_phase.h"
#include "tables/undo_data.h"

namespace veltrana::testing {
namespace {

class UnitUndoTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    SetPhase(TPhase::pLandMovement);
    corps = Infantry();
    Place(*corps, kLand);
  }
  TLandUnit* corps = nullptr;
};

TEST_F(UnitUndoTest, TheRecordKeepsTheUnitAsItWasBeforeItsMove) {
  corps->SetMPUsed(2);
  corps->SetSentry(true);
  corps->UndoSave(4, 0, 0, false);
  ASSERT_NE(corps->UndoData, nullptr);
  const TUndoData& data = *corps->UndoData;
  EXPECT_EQ(data.UUL, At(kLand));
  EXPECT_EQ(data.UMPUsed, 2);
  EXPECT_TRUE(data.USentry);
  EXPECT_EQ(data.UTransportedBy, kNoUnitID);
  EXPECT_EQ(data.UStraitsUsed, 4);
  // A save while the record is marked to stay changes nothing.
  corps->UndoData->UNoChange = true;
  Place(*corps, kOtherLand);
  corps->UndoSave(-1, 0, 0, false);
  EXPECT_EQ(corps->UndoData->UUL, At(kLand));
}

// A unit on sentry taken up by hand (a plane for its return to base, which
// takes it off sentry, or a ship picked up for its naval move) is in the
// hand, but its move's record keeps its sentry, as every computer that
// never held it sees it before the move: an undo puts it back alike
// everywhere.
TEST_F(UnitUndoTest, AUnitTakenUpByHandKeepsItsSentryInItsRecord) {
  const struct {
    const char* way;
    void (*takeUp)(Session&, TUnit&);
  } ways[] = {
      {"returned to base", [](Session& s, TUnit& u) { ReturnAirUnitToBase(s, u, true); }},
      {"picked up", [](Session&, TUnit& u) { u.MoveToMovingStack(false); }},
  };
  for (const auto& way : ways) {
    for (const bool sentry : {true, false}) {
      SCOPED_TRACE(std::string(way.way) + (sentry ? ", on sentry" : ""));
      Place(*corps, kLand);
      corps->UndoData.reset();
      corps->SetSentry(sentry);
      way.takeUp(session(), *corps);
      ASSERT_EQ(corps->UnitPlace(), TUnitPlacement::upMoving);
      corps->UndoSave(-1, 0, 0, false);
      ASSERT_NE(corps->UndoData, nullptr);
      EXPECT_EQ(corps->UndoData->USentry, sentry);
    }
  }
}

// A unit picked up on the map keeps no production turn in its record, even
// when the pick-up point holds one an earlier place left there.
TEST_F(UnitUndoTest, AMoveFromTheMapKeepsNoProductionTurn) {
  TUnitLocationFull from = GetUnitLocationFull(*corps);
  from.ProdTurn = static_cast<TTurn>(5);
  stacks().MovingStack->PickUpPoint = from;
  corps->OnTheMove = true;
  corps->UndoSave(-1, 0, 0, false);
  corps->OnTheMove = false;
  ASSERT_NE(corps->UndoData, nullptr);
  EXPECT_EQ(corps->UndoData->UUL, At(kLand));
}

TEST_F(UnitUndoTest, AUnitPutAboardKeepsTheRecordOfItsOwnMove) {
  corps->UndoSave(-1, 0, 0, false);
  const TUndoData* before = corps->UndoData.get();
  TNavalUnit* transport = Ship(TUnitType::utNavalTransport);
  corps->SetTransLink(1, transport);
  corps->SetTransType(TTransType::trtyBy1);
  corps->UndoSave(-1, 0, 0, false);
  EXPECT_EQ(corps->UndoData.get(), before);
  EXPECT_EQ(corps->UndoData->UUL, At(kLand));
  EXPECT_EQ(corps->UndoData->UTransportedBy, transport->ID);
}

TEST_F(UnitUndoTest, InShoreBombardmentTheRecordHoldsTheTargetAndNoStraitsEntry) {
  SetPhase(TPhase::pShoreBombardmentA);
  const std::int32_t target = kOtherLand.x | (kOtherLand.y << 16);
  corps->UndoSave(target, 0, 0, false);
  EXPECT_EQ(corps->UndoData->UUL, At(kOtherLand));
  EXPECT_EQ(corps->UndoData->UStraitsUsed, -1);
}

TEST_F(UnitUndoTest, AnAffectedUnitThatMovedSinceStopsTheUndoUnlessAllAreUndone) {
  // The declaration of land combats asks nothing of the moving stack.
  SetPhase(TPhase::pLandCombatDeclaration);
  auto* other = Infantry();
  Place(*other, kOtherLand);
  other->SetMPUsed(1);
  corps->UndoSave(-1, 0, 0, false);
  corps->UndoData->AddAffectedItem(static_cast<std::uint16_t>(other->ID), 1);
  EXPECT_TRUE(corps->CanUndo(false));
  other->SetMPUsed(2);
  EXPECT_FALSE(corps->CanUndo(false));
  EXPECT_TRUE(corps->CanUndo(true));
  // One carried by the unit goes back with it whatever it did.
  other->SetTransLink(1, corps);
  other->SetTransType(TTransType::trtyBy1);
  EXPECT_TRUE(corps->CanUndo(false));
  // Off the map it cannot be put back.
  other->SetTransType(TTransType::trtyNone);
  other->MoveToRemovedPool();
  EXPECT_FALSE(corps->CanUndo(true));
}

TEST_F(UnitUndoTest, AUnitGoesBackWhereItMayStandAndKeepsItsType) {
  corps->UndoSave(-1, 0, 0, false);
  EXPECT_TRUE(corps->CanUndo(false));
  EXPECT_EQ(corps->StoredUnitType(), TUnitType::utInfantry);
  // Without a record or off the map there is nothing to ask.
  auto* other = Infantry();
  EXPECT_FALSE(other->CanUndo(false));
}

TEST_F(UnitUndoTest, ClearingTheAffectedUndoReleasesTheirRecordsAndTheList) {
  auto* other = Infantry();
  other->UndoSave(-1, 0, 0, false);
  corps->UndoSave(-1, 0, 0, false);
  corps->UndoData->AddAffectedItem(static_cast<std::uint16_t>(other->ID), 0);
  corps->UndoData->AddAffectedItem(9000, 0);  // names no unit: skipped
  corps->UndoClearAffectedUndo();
  EXPECT_EQ(other->UndoData, nullptr);
  ASSERT_NE(corps->UndoData, nullptr);
  EXPECT_EQ(corps->UndoData->UAffected, nullptr);
}

}  // namespace
}  // namespace veltrana::testing
