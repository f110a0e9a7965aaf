// The effects of the placement records read strictly from their lines: a
// placement without an operation changes nothing, a line naming no unit or
// no hex is refused, and a ship's own planes stay aboard when it moves.

#include <gtest/gtest.h>

#include "recordlog/grl_builder.h"
#include "recordlog/records_unit_move.h"
#include "stack_fixture.h"
#include "units/air_unit.h"
#include "units/placement_record_effects.h"
#include "units/recording_procedures.h"

namespace veltrana {
namespace {

using namespace testing;

// Sends placement, move and destroy records to their effects and checks where the unit, its stack,
// the trace and the control flags end up. Some records go straight to ApplyUPlc or ApplyUDes,
// others through MakeGRLRecord, and the rest come from unit calls such as MoveAUnitTo and
// MoveToMovingStack. Refused lines are recognised by their trace text together with an unmoved
// unit. The ID 4000 serves as the one that belongs to no unit.
class PlacementRecordsTest : public StackTest {};

TEST_F(PlacementRecordsTest, RecordThirtyEightToAPlaceWithoutItsOperationChangesNothing) {
  TUnit* u = Infantry();
  for (TUnitPlacement place :
       {TUnitPlacement::upMoving, TUnitPlacement::upConstruction, TUnitPlacement::upRepair,
        TUnitPlacement::upInternment, TUnitPlacement::upConquered, TUnitPlacement::upScrapped,
        TUnitPlacement::upDestroyed}) {
    SCOPED_TRACE(static_cast<int>(place));
    // The unit stays in the future force pool after each refused place, so all seven passes start
    // from the same location.
    RecordUnitPlacement(session(), *u, u->GetUnitLocation(), Pool(place), false);
    EXPECT_EQ(u->UnitPlace(), TUnitPlacement::upFutureForcePool);
    EXPECT_TRUE(stacks().FutureForcePoolStack->UnitInStack(u));
  }
  // Those with an operation take the unit there.
  for (auto [place, stack] :
       {std::pair{TUnitPlacement::upReserve, stacks().ReservePoolStack.get()},
        std::pair{TUnitPlacement::upTransferPool, stacks().TransferPoolStack.get()},
        std::pair{TUnitPlacement::upBrokenDown, stacks().BrokenDownStack.get()},
        std::pair{TUnitPlacement::upLendLeasePool, stacks().LendLeasePoolStack.get()},
        std::pair{TUnitPlacement::upSetup, stacks().SetupTrayStack.get()},
        std::pair{TUnitPlacement::upForcePool, stacks().ForcePoolStack.get()},
        std::pair{TUnitPlacement::upRemoved, stacks().RemovedStack.get()}}) {
    SCOPED_TRACE(static_cast<int>(place));
    // Here the old location differs on each pass: the unit goes to the reserve pool first, and the
    // transfer pool record then starts from there.
    RecordUnitPlacement(session(), *u, u->GetUnitLocation(), Pool(place), false);
    EXPECT_EQ(u->UnitPlace(), place);
    EXPECT_TRUE(stack->UnitInStack(u));
  }
}

TEST_F(PlacementRecordsTest, ALineNamingNoUnitOrNoHexIsRefused) {
  TUnit* u = Infantry();
  TRL_UPlc place;
  place.UNum = 4000;
  place.NewLoc = At(kLand);
  ApplyUPlc(session(), place);
  EXPECT_TRUE(trace().Has("UPlc names no unit 4000"));
  // With a real unit named, only the location is left to refuse: column 500 has no hex.
  place.UNum = static_cast<std::uint16_t>(u->ID);
  place.NewLoc = {TUnitPlacement::upOnMap, 500, 21, TTurn::tJanFeb};
  ApplyUPlc(session(), place);
  EXPECT_TRUE(trace().Has("UPlc names no hex"));
  EXPECT_FALSE(u->OnMap);
  TRL_UMov move;
  move.ToColumn = kLand.x;
  move.ToRow = kLand.y;
  move.UnitCount = 1;
  move.Units.push_back({4000, 0, 0});
  MakeGRLRecord(session(), move, TGRLTransaction::New, true);
  EXPECT_TRUE(trace().Has("[ApplyUnitMove]: no unit 4000"));
  // A hex without units answers with the shared EmptyMapStack, so comparing addresses shows that
  // the refused move left no stack behind at its target.
  EXPECT_EQ(grid().GetItem(kLand.x, kLand.y), &stacks().EmptyMapStack);
}

TEST_F(PlacementRecordsTest, AMoveNamingAnUnknownUnitMovesNoneOfItsUnits) {
  TUnit* u = Infantry();
  Place(*u, kLand);
  TRL_UMov move;
  move.ToColumn = kOtherLand.x;
  move.ToRow = kOtherLand.y;
  move.UnitCount = 2;
  // The known unit stands first. Were the entries applied one by one, it would already be on the
  // other hex when 4000 is met, so its unchanged hex proves that the whole move is dropped.
  move.Units = {{static_cast<std::uint16_t>(u->ID), 0, 0}, {4000, 0, 0}};
  MakeGRLRecord(session(), move, TGRLTransaction::New, true);
  EXPECT_TRUE(trace().Has("[ApplyUnitMove]: no unit 4000; the move is refused"));
  EXPECT_EQ(u->Hex(), kLand);
  // The waiting actors go on all the same.
  EXPECT_TRUE(session().control.MoveApplied);
}

TEST_F(PlacementRecordsTest, AnAppliedMoveSetsTheThreeAppliedFlags) {
  TUnit* u = Infantry();
  Place(*u, kLand);
  // Cleared beforehand, so that finding them true later can only come from the move.
  session().control.AirMoveApplied = false;
  session().control.LandMoveApplied = false;
  TUnitLocationFull there;
  there.Column = kOtherLand.x;
  there.Row = kOtherLand.y;
  u->MoveAUnitTo(there);
  EXPECT_EQ(u->Hex(), kOtherLand);
  EXPECT_TRUE(session().control.AirMoveApplied);
  EXPECT_TRUE(session().control.LandMoveApplied);
  EXPECT_TRUE(session().control.MoveApplied);
}

TEST_F(PlacementRecordsTest, ASecondDestroyRecordLeavesTheUnitAndSaysNothing) {
  TUnit* u = Infantry();
  Place(*u, kLand);
  TRL_UDes destroy;
  destroy.UNum = static_cast<std::uint16_t>(u->ID);
  // Asks for the message, so a second one would show up in the count if the repeated record were
  // carried out again.
  destroy.ShowMess = true;
  ApplyUDes(session(), destroy);
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_TRUE(u->Destroyed());
  EXPECT_EQ(grid().GetItem(kLand.x, kLand.y), &stacks().EmptyMapStack);
  ApplyUDes(session(), destroy);
  EXPECT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(stacks().DestroyedStack->Count(), 1);
}

TEST_F(PlacementRecordsTest, ACarrierPlaneStaysAboardWhenItsCarrierMoves) {
  TNavalUnit* carrier = Ship(TUnitType::utCarrier);
  auto* plane = new TAirUnit("Zero", 1940, TUnitType::utCarrierAir, fixture::Germany);
  Place(*carrier, kSea);
  Place(*plane, kSea);
  // The link is set from both ends: the carrier holds the plane in slot 1, and the plane names the
  // carrier in its own slot 1.
  carrier->SetTransType(TTransType::trtyIng1);
  carrier->SetTransLink(1, plane);
  plane->SetTransType(TTransType::trtyBy1);
  plane->SetTransLink(1, carrier);
  SetPhase(TPhase::pPortAttack);
  // Only the carrier is told to move. The plane follows through the link, which gives two units in
  // the moving stack and none in the sea area.
  carrier->MoveToMovingStack(false);
  EXPECT_TRUE(carrier->OnTheMove);
  EXPECT_TRUE(plane->OnTheMove);
  EXPECT_EQ(plane->TransType(), TTransType::trtyBy1);
  EXPECT_EQ(stacks().MovingStack->Count(), 2);
  EXPECT_EQ(stacks().SeaAreaStack(kSeaArea)->Count(), 0);
  // Flying a mission alone, it leaves its carrier.
  plane->MoveToLoc(At(kSea), false);
  // The plane was put back at sea without its carrier, so this time it is picked up by itself and
  // its transport type changes from trtyBy1 to trtyFromCarrier.
  plane->MoveToMovingStack(false);
  EXPECT_EQ(plane->TransType(), TTransType::trtyFromCarrier);
}

}  // namespace
}  // namespace veltrana
