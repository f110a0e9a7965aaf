// Putting a picked-up stack back (CancelStackMove): each unit keeps its
// disorganisation, a factory of a rail move leaves play instead, a stack
// that dropped units off on its way goes back to where it dropped them, and
// every cancel selects the hex it put the units on. Nothing is recorded
// but a factory leaving play.

#include <gtest/gtest.h>

#include <algorithm>

#include "../units/stack_fixture.h"
#include "game/krov_game.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "recordlog/grl_state.h"
#include "support/game_fixture.h"
#include "tables/undo_data.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {
namespace {

using namespace testing;

TUnitLocation At(TSmallPoint hex) {
  return {TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb};
}

class CancelStackMoveTest : public GameTest {
 protected:
  void Build(std::uint8_t mode) {
    BuildTwoPlayerGame(computer, mode);
    session().gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(session());
    game().BypassPhase(TPhase::pLandMovement);
  }
  TMovingStack& moving() { return *UnitStacks(session()).MovingStack; }
  void PickUp(TUnit& U) {
    if (moving().Count() == 0) moving().PickUpPoint = GetUnitLocationFull(U);
    U.MoveToMovingStack(false);
  }
  void CancelAfterDropOff(bool ExpectTie);
  bool Noticed(const std::string& notice) {
    return std::find(views().notices.begin(), views().notices.end(), notice) !=
           views().notices.end();
  }
};

TEST_F(CancelStackMoveTest, UnitsKeepTheirDisorganisationAndARailMovedFactoryLeavesPlay) {
  Build(0);
  auto* disrupted = new TLandUnit("Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
  disrupted->MoveInto(At(kLand), false);
  disrupted->ChangeDisOrgStatus(true, true);
  PickUp(*disrupted);
  views().Clear();
  const std::int32_t entry = session().GRL().GRLEntryNum;
  CancelStackMove(session());
  EXPECT_TRUE(disrupted->OnMap);
  EXPECT_TRUE(disrupted->Disrupted());
  EXPECT_EQ(session().GRL().GRLEntryNum, entry);
  EXPECT_TRUE(Noticed("SelectHex " + std::to_string(kLand.x) + "," + std::to_string(kLand.y)));

  game().BypassPhase(TPhase::pRailMovement);
  auto* factory = new TLandUnit("Factory", false, fixture::Germany, TUnitType::utFactory, 1939);
  factory->MoveInto(At(kLand), false);
  PickUp(*factory);
  CancelStackMove(session());
  EXPECT_FALSE(factory->OnMap);
  EXPECT_EQ(factory->UnitPlace(), TUnitPlacement::upRemoved);
  EXPECT_GT(session().GRL().GRLEntryNum, entry);  // its deletion and removal
}

// A carrier plane that exists only for its mission leaves play when the
// move is cancelled, and its carrier is organised again in an air mission
// phase.
TEST_F(CancelStackMoveTest, ATemporaryCarrierPlaneLeavesPlayAndItsCarrierIsOrganisedAgain) {
  Build(0);
  game().BypassPhase(TPhase::pGroundStrike);
  auto* carrier = new TNavalUnit("Akagi", fixture::Germany, TUnitType::utCarrier, 1940);
  carrier->MoveInto(At(kLand), false);
  carrier->ChangeDisOrgStatus(true, true);
  auto* plane = new TAirUnit("A6M", 1941, TUnitType::utCarrierAir, fixture::Germany);
  plane->MoveInto(At(kLand), false);
  plane->SetTransType(TTransType::trtyFromCarrier);
  plane->SetTransLink(1, carrier);
  ASSERT_TRUE(plane->IsTempCarrierPlane());
  ASSERT_EQ(plane->ParentCarrier(), carrier);
  PickUp(*plane);
  const std::int32_t entry = session().GRL().GRLEntryNum;
  CancelStackMove(session());
  EXPECT_EQ(moving().Count(), 0);
  EXPECT_FALSE(plane->OnMap);
  EXPECT_EQ(plane->UnitPlace(), TUnitPlacement::upRemoved);
  EXPECT_FALSE(carrier->Disrupted());
  EXPECT_GT(session().GRL().GRLEntryNum, entry);  // the plane's deletion is shared
}

// A stack that dropped units off on its way is put back where it dropped
// them; ExpectTie: its ship's undo is tied to the dropped ship's.
void CancelStackMoveTest::CancelAfterDropOff(bool ExpectTie) {
  auto* kept = new TNavalUnit("Kept", fixture::Germany, TUnitType::utCruiser, 1940);
  auto* dropped = new TNavalUnit("Dropped", fixture::Germany, TUnitType::utCruiser, 1940);
  kept->MoveInto(At(kLand), false);
  dropped->MoveInto(At(kLand), false);
  kept->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(kept->ID));
  dropped->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(dropped->ID));
  dropped->UndoData->AddAffectedItem(static_cast<std::uint16_t>(kept->ID), 0);
  PickUp(*kept);
  moving().DroppedOff = true;
  const std::int32_t entry = session().GRL().GRLEntryNum;
  CancelStackMove(session());
  EXPECT_EQ(session().GRL().GRLEntryNum, entry);
  EXPECT_EQ(moving().Count(), 0);
  EXPECT_TRUE(kept->OnMap);
  EXPECT_EQ(kept->Column(), kLand.x);
  EXPECT_FALSE(moving().StackMoving());
  TAffectedUnitRecord tie;
  const bool tied = kept->UndoData->UAffected != nullptr &&
                    kept->UndoData->UAffected->Find(static_cast<std::uint16_t>(dropped->ID), tie);
  EXPECT_EQ(tied, ExpectTie);
}

TEST_F(CancelStackMoveTest, AfterADropOffOnOneComputerTheShipsUndoIsTiedToTheDroppedShips) {
  Build(0);
  CancelAfterDropOff(true);
}

// Online the tie would be this computer's alone, so none is made.
TEST_F(CancelStackMoveTest, AfterADropOffOnlineNoTieIsMade) {
  Build(2);
  CancelAfterDropOff(false);
}

}  // namespace
}  // namespace veltrana
