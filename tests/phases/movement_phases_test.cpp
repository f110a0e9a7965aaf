// The movement phases: who decides, the naval move numbers the naval phase
// hands out (and their rebuild after a restore), and what each phase's end
// does to the units: ships come into port disorganised, unmoved land units
// have used their movement, factories moved by rail go to production.

#include <gtest/gtest.h>

#include "game/game_control.h"
#include "units/unit_move_apply.h"
#include "phases/impulse_fixture.h"
#include "phases/movement_phases.h"
#include "units/special_unit.h"

namespace veltrana::testing {
namespace {

using enum TPhase;
using enum TUnitType;

class MovementPhases : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    for (MC mc : {MC::mcGermany, MC::mcItaly}) {
      major(mc)->SetTotalLimits({2, 2, 2, 2, 2});
      major(mc)->SetCurrLimits({2, 2, 2, 2, 2});
    }
  }
  bool Free(MC MajPow, int Number) {
    return session().control.NavalMoveNumberFree[static_cast<std::size_t>(MajPow) * 3 + Number - 1];
  }
};

// A limit of two naval moves frees the numbers 1 and 2; a third move is
// numbered 3 though 3 is not free. Undoing the first move frees its
// number again. A power without a limit keeps the flags it had.
TEST_F(MovementPhases, TheNavalMoveNumbersFollowTheNavalLimit) {
  Ship(utCruiser, fixture::Germany, kLand);
  Ship(utCruiser, fixture::Italy, kLand);
  major(MC::mcItaly)->SetTotalLimits({2, 255, 2, 2, 2});
  session().control.NavalMoveNumberFree[static_cast<std::size_t>(MC::mcItaly) * 3 + 2] = true;
  Enter(pNavalMovement);
  ASSERT_EQ(game().Phase(), pNavalMovement);
  ASSERT_TRUE(InMajorSet(game().NeedToDecideMajorPowers, MC::mcGermany));
  EXPECT_TRUE(Free(MC::mcGermany, 1));
  EXPECT_TRUE(Free(MC::mcGermany, 2));
  EXPECT_FALSE(Free(MC::mcGermany, 3));
  EXPECT_EQ(NextNavalMoveNumber(session(), MC::mcGermany), 1);
  EXPECT_EQ(NextNavalMoveNumber(session(), MC::mcGermany), 2);
  EXPECT_EQ(NextNavalMoveNumber(session(), MC::mcGermany), 3);
  EXPECT_FALSE(Free(MC::mcGermany, 3));
  ReleaseNavalMoveNumber(session(), MC::mcGermany, 1);
  EXPECT_EQ(NextNavalMoveNumber(session(), MC::mcGermany), 1);
  // Italy's flags are as they were.
  EXPECT_FALSE(Free(MC::mcItaly, 1));
  EXPECT_TRUE(Free(MC::mcItaly, 3));
}

// A restore works the numbers in use out again from the ships' numbers.
TEST_F(MovementPhases, ARestoreRebuildsTheNavalMoveNumbersFromTheShips) {
  TNavalUnit* moved = Ship(utCruiser, fixture::Germany, kLand);
  Ship(utCruiser, fixture::Germany, kLand);
  major(MC::mcItaly)->SetTotalLimits({2, 255, 2, 2, 2});
  moved->SetNavalMoveNumber(2);
  session().control.NavalMoveNumberFree.fill(false);
  RebuildNavalMoveNumbers(session());
  EXPECT_TRUE(Free(MC::mcGermany, 1));
  EXPECT_FALSE(Free(MC::mcGermany, 2));
  EXPECT_FALSE(Free(MC::mcGermany, 3));
  EXPECT_FALSE(Free(MC::mcItaly, 1)) << "no naval limit: nothing to rebuild";
  EXPECT_EQ(NextNavalMoveNumber(session(), MC::mcGermany), 1);
}

// A power whose ships carry no number has none free after a restore, as in
// a game that never numbered them; in a naval movement phase the phasing
// side's powers are worked out from their limits.
TEST_F(MovementPhases, ARestoreFreesNumbersOnlyWhereANavalMoveCouldHaveTakenThem) {
  Ship(utCruiser, fixture::Germany, kLand);
  session().control.NavalMoveNumberFree.fill(false);
  game().BypassPhase(pLandMovement);
  RebuildNavalMoveNumbers(session());
  EXPECT_FALSE(Free(MC::mcGermany, 1));
  game().BypassPhase(pNavalMovement);
  game().FPhasingSide = TSides::sdAxis;
  RebuildNavalMoveNumbers(session());
  EXPECT_TRUE(Free(MC::mcGermany, 1));
  EXPECT_TRUE(Free(MC::mcGermany, 2));
  EXPECT_FALSE(Free(MC::mcGermany, 3));
}

// Nobody of the phasing side can move: the phase ends at once, with no
// clean-up outside Internet play.
TEST_F(MovementPhases, APhaseNobodyCanUseEndsAtOnce) {
  for (MC mc : {MC::mcGermany, MC::mcItaly, MC::mcJapan}) major(mc)->SetTotalLimits({2, 2, 0, 2, 2});
  Infantry(fixture::Germany, kLand);
  Enter(pRailMovement);
  EXPECT_EQ(game().NeedToDecideMajorPowers, 0);
  EXPECT_TRUE(game().PhaseChanging);
  EXPECT_EQ(game().PendingPhase, pLandMovement);
}

// Only a ship that used movement in the phase comes into port disorganised.
TEST_F(MovementPhases, AShipThatMovedIntoAPortIsDisorganised) {
  TNavalUnit* moved = Ship(utCruiser, fixture::Germany, kLand);
  TNavalUnit* stayed = Ship(utCruiser, fixture::Germany, kLand);
  Enter(pNavalMovement);
  ASSERT_EQ(game().Phase(), pNavalMovement);
  moved->SetMPUsed(2);
  game().PhaseObject(pNavalMovement)->Terminate(false);
  EXPECT_TRUE(moved->Disrupted());
  EXPECT_FALSE(stayed->Disrupted());
  EXPECT_EQ(game().PendingPhase, pNavalCombatA);
}

// At the end of naval movement a plane and a land unit aboard transports
// in port go ashore, and the transports keep no link to them: a game
// saved then holds what its restored copy holds.
TEST_F(MovementPhases, TransportsInPortPutTheirUnitsAshoreAndForgetThem) {
  TNavalUnit* first = Ship(utNavalTransport, fixture::Germany, kLand);
  TNavalUnit* second = Ship(utAmphibious, fixture::Germany, kLand);
  TAirUnit* plane = Plane(utNavalAir, fixture::Germany, kLand);
  TLandUnit* troops = Infantry(fixture::Germany, kLand);
  for (auto [ship, cargo] : {std::pair<TUnit*, TUnit*>{first, plane}, std::pair<TUnit*, TUnit*>{second, troops}}) {
    ship->SetTransType(TTransType::trtyIng1);
    ship->SetTransLink(1, cargo);
    cargo->SetTransType(TTransType::trtyBy1);
    cargo->SetTransLink(1, ship);
  }
  TNavalUnit* cruiser = Ship(utCruiser, fixture::Germany, kLand);
  Enter(pNavalMovement);
  ASSERT_EQ(game().Phase(), pNavalMovement);
  game().PhaseObject(pNavalMovement)->Terminate(false);
  for (TUnit* cargo : std::initializer_list<TUnit*>{plane, troops}) {
    EXPECT_FALSE(cargo->AboardTransport()) << cargo->GetName();
    EXPECT_EQ(cargo->TransType(), TTransType::trtyNone) << cargo->GetName();
  }
  for (TUnit* ship : std::initializer_list<TUnit*>{first, second, cruiser}) {
    EXPECT_EQ(ship->TransType(), TTransType::trtyNone);
    EXPECT_EQ(ship->GetTransLinkID(1), kNoUnitID);
    EXPECT_EQ(ship->GetTransLinkID(2), kNoUnitID);
  }
}

// At the end of land movement every land unit of the acting side has used
// all its movement, whether it moved or not.
TEST_F(MovementPhases, UnmovedLandUnitsEndLandMovementWithAllTheirMovementUsed) {
  TLandUnit* unmoved = Infantry(fixture::Germany, kLand, 4);
  TLandUnit* british = Infantry(fixture::UnitedKingdom, kOtherLand, 3);
  Enter(pLandMovement);
  ASSERT_EQ(game().Phase(), pLandMovement);
  if (!game().PhaseChanging) game().PhaseObject(pLandMovement)->Terminate(false);
  EXPECT_EQ(unmoved->MPUsed(), 4);
  EXPECT_EQ(british->MPUsed(), 0) << "not of the acting side";
}

// A factory that moved by rail is off the map at the end of the phase, in
// production two turns ahead, no longer permanent.
TEST_F(MovementPhases, AFactoryMovedByRailGoesToProductionTwoTurnsAhead) {
  Infantry(fixture::Germany, kLand);
  auto* factory = new TMovingFactoryUnit(fixture::Germany, 1, 1941, false);
  Place(*factory, kOtherLand);
  factory->SetPermanent(true);
  game().BypassDate(TDate(TTurn::tMarApr, 1941));
  Enter(pRailMovement);
  game().PhaseObject(pRailMovement)->Terminate(false);
  EXPECT_FALSE(factory->OnMap);
  EXPECT_EQ(factory->UnitPlace(), TUnitPlacement::upProduction);
  EXPECT_EQ(factory->ProductionTurn, TTurn::tJulAug);
  EXPECT_FALSE(factory->Permanent());
}

}  // namespace
}  // namespace veltrana::testing
