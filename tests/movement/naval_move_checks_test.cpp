// How deep into a sea area the moving stack may go, and whether the enemy
// may intercept it there. The stack world's sea area 3 has the Allied boxes
// 0 to 4 in row 60 and the Axis boxes in row 61; the British move.

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "../units/relations_fixture.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "movement/move_cursors.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "standins/rule_not_built.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace naval_move_checks_test {

using namespace fixture;
using enum TUnitType;

// The Allied box of the section, and a sea hex of another sea area.
constexpr TSmallPoint AlliedBox(int Section) {
  return {static_cast<std::int16_t>(38 + Section), 60};
}
constexpr TSmallPoint AxisBox(int Section) {
  return {static_cast<std::int16_t>(38 + Section), 61};
}
constexpr TSmallPoint kOtherSeaArea{10, 10};

class NavalMoveChecksTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    TakeSides();
    SetPhase(TPhase::pNavalMovement);
  }

  TMovingStack& moving() { return *stacks().MovingStack; }
  TSeaArea& area() { return *session().seaAreas->GetItem(kSeaArea); }

  TNavalUnit* British(TUnitType Type, std::uint8_t Move = 4) {
    TNavalUnit* ship = Ship(Type, UnitedKingdom);
    ship->SetMove(Move);
    return ship;
  }
  // The stack picked up in the hex with the units.
  void PickUp(TSmallPoint At, const std::vector<TUnit*>& Units) {
    moving().PickUpPoint = MapLocationFull(At);
    moving().StartedAtSea = moving().PickUpPoint.AtSea;
    for (TUnit* u : Units) moving().Add(u);
  }
  void Digress(TDigression D) {
    session().Game()->DigressionInProgress = true;
    session().Game()->CurrentDigression = static_cast<std::uint8_t>(D);
  }
  // Both limits, as {normal, extended}.
  std::pair<std::int32_t, std::int32_t> Sections(TSmallPoint To, std::int32_t MPUsed) {
    std::int32_t extended = -99;
    const std::int32_t normal = moving().MaxNewSection(To.x, To.y, MPUsed, extended);
    return {normal, extended};
  }
  TNavalUnit* GermanAtSea(TUnitType Type, int Section) {
    TNavalUnit* ship = Ship(Type, Germany);
    Place(*ship, AxisBox(Section));
    return ship;
  }
};

using Limits = std::pair<std::int32_t, std::int32_t>;

TEST_F(NavalMoveChecksTest, TheMovementLeftAndTheStartingSectionLimitTheDepth) {
  struct Case {
    const char* what;
    std::function<void()> set;
    TSmallPoint from;
    TSmallPoint to;
    std::int32_t mpUsed;
    std::int32_t limit;
    std::uint8_t move = 4;
  };
  const Case cases[] = {
      {"picked up in section 3 and not moved: up from there only", [] {}, AlliedBox(3),
       AlliedBox(0), 0, 2},
      {"picked up in section 3 after a move", [] {}, AlliedBox(3), AlliedBox(0), 1, 3},
      {"once units were dropped off", [this] { moving().DroppedOff = true; }, AlliedBox(3),
       AlliedBox(0), 0, 4},
      {"from a port: the movement left", [] {}, kLand, AlliedBox(0), 1, 3},
      {"never deeper than section 4", [] {}, kLand, AlliedBox(0), 1, 4, 9},
      {"movement spent: never below 0", [] {}, kLand, AlliedBox(0), 6, 0},
      {"started at sea, into another sea area", [] {}, AlliedBox(2), kOtherSeaArea, 1, 0},
      {"a convoy stays in section 0",
       [this] {
         TNavalUnit* convoy = British(utConvoy);
         convoy->SetConvoy(1);
         moving().Add(convoy);
       },
       kLand, AlliedBox(0), 0, 0},
      {"returning to base", [this] { SetPhase(TPhase::pReturnToBaseA); }, kLand, AlliedBox(0), 0,
       0},
      {"in an overrun digression", [this] { Digress(TDigression::digOverrun); }, kLand,
       AlliedBox(0), 0, 0},
      {"a naval combat's abort", [this] { Digress(TDigression::digNavalCombatAbort); }, kLand,
       AlliedBox(0), 0, 0},
      {"set up with 5 movement points: sections 0 to 3", [this] { SetPhase(TPhase::pSetup); },
       kLand, AlliedBox(0), 0, 3, 5},
      {"set up with 2 movement points", [this] { SetPhase(TPhase::pSetup); }, kLand,
       AlliedBox(0), 0, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetPhase(TPhase::pNavalMovement);
    session().Game()->DigressionInProgress = false;
    moving().Clear();
    PickUp(c.from, {British(utCruiser, c.move)});
    c.set();
    EXPECT_EQ(Sections(c.to, c.mpUsed), Limits(c.limit, c.limit));
  }
}

TEST_F(NavalMoveChecksTest, AStackTheEnemyWasAskedToInterceptMayStayAsDeepAsItWent) {
  TNavalUnit* cruiser = British(utCruiser);
  cruiser->SetSection(3);
  PickUp(AlliedBox(3), {cruiser});
  EXPECT_EQ(Sections(AlliedBox(0), 3), Limits(1, 1));
  moving().InterceptAsked = true;
  EXPECT_EQ(Sections(AlliedBox(0), 3), Limits(3, 3));
  // Only in the sea area it was picked up in.
  EXPECT_EQ(Sections(kOtherSeaArea, 3), Limits(0, 0));
}

// Only an interception that returns to the naval movement phase lets the
// stack go deeper; one inside an overrun keeps it in box 0.
TEST_F(NavalMoveChecksTest, OnlyAnInterceptionOfTheNavalMovementPhaseLetsTheStackDeeper) {
  PickUp(kLand, {British(utCruiser)});
  Digress(TDigression::digNavalInterception);
  session().Game()->DigNIReturn = static_cast<std::uint8_t>(TDigressionReturns::drOverrun);
  EXPECT_EQ(Sections(AlliedBox(0), 0), Limits(0, 0));
  session().Game()->DigNIReturn = static_cast<std::uint8_t>(TDigressionReturns::drNavalMovePhase);
  EXPECT_NE(Sections(AlliedBox(0), 0), Limits(0, 0));
  moving().StartedAtSea = true;
  EXPECT_EQ(Sections(AlliedBox(0), 0), Limits(0, 0));
}

// Naval air flies as deep as the air range left reaches: 1 or 2 hexes left
// reach section 1, 3 to 5 section 2, 6 to 9 section 3, 10 and more 4.
TEST_F(NavalMoveChecksTest, NavalAirFliesAsDeepAsItsRangeLeftReaches) {
  SetPhase(TPhase::pNavalAir);
  // An airfield two hexes from the edge of the sea area.
  const TSmallPoint field{40, 55};
  session().map->SetTerrain(field.x, field.y, TTerrainTypes::teClear);
  session().map->SetHexCountryID(field.x, field.y, UnitedKingdom);
  session().map->SetHexControlID(field.x, field.y, UnitedKingdom);
  area().EdgeHexes().AddHex({40, 57});
  const auto plane = [](std::uint16_t Range, bool Extended) {
    auto* air = new TAirUnit("Air", 1941, utNavalAir, UnitedKingdom);
    air->SetRange(Range);
    air->SetExtended(Extended);
    return air;
  };
  struct Case {
    std::uint16_t range1;
    bool extended1;
    std::uint16_t range2;
    Limits limits;
  };
  // Ranges 6 (12 extended) and 9: 4 and 7 left after 2 hexes.
  for (const Case& c : {Case{6, true, 9, {2, 3}}, Case{3, true, 3, {1, 1}},
                        Case{1, true, 1, {-1, -1}}, Case{12, true, 12, {4, 4}}}) {
    SCOPED_TRACE(c.range1);
    moving().Clear();
    PickUp(field, {plane(c.range1, c.extended1), plane(c.range2, false)});
    EXPECT_EQ(Sections(AlliedBox(4), 0), c.limits);
  }
  // Starting at sea: up from the section only.
  moving().Clear();
  PickUp(AlliedBox(2), {plane(6, true)});
  EXPECT_EQ(Sections(AlliedBox(0), 0), Limits(1, 1));
  moving().Clear();
  PickUp(AlliedBox(0), {plane(6, true)});
  EXPECT_EQ(Sections(AlliedBox(0), 0), Limits(-1, -1));
}

TEST_F(NavalMoveChecksTest, TheEnemyInterceptsWhereItSearchesBetterThanTheSeaAreaAllows) {
  struct Case {
    const char* what;
    std::vector<TUnitType> moving;
    TUnitType enemy;
    int enemySection;
    bool intercepts;
  };
  const Case cases[] = {
      {"an enemy cruiser searching from section 2", {utCruiser}, utCruiser, 2, true},
      {"an enemy cruiser in section 0 does not find it", {utCruiser}, utCruiser, 0, false},
      {"an enemy convoy does not fight", {utCruiser}, utConvoy, 2, false},
      {"a submarine leads the stack", {utSubmarine, utCruiser}, utCruiser, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    moving().Clear();
    std::vector<TUnit*> ships;
    for (TUnitType t : c.moving) ships.push_back(British(t));
    PickUp(kLand, ships);
    TNavalUnit* enemy = GermanAtSea(c.enemy, c.enemySection);
    if (c.enemy == utConvoy) enemy->SetConvoy(1);
    EXPECT_EQ(moving().EnemyCanInterceptInSeaArea(kSeaArea), c.intercepts);
    // The cursor over the area shows "E" just where the enemy may intercept:
    // never for a stack a submarine leads.
    const std::string_view cursor =
        MoveCursorName(MovingCursor(session(), moving(), TMoveResult::mvOK, AlliedBox(2)));
    EXPECT_TRUE(cursor.starts_with("SECTION")) << cursor;
    EXPECT_EQ(cursor.ends_with('E'), c.intercepts) << cursor;
    // Nobody waits in another sea area.
    EXPECT_FALSE(moving().EnemyCanInterceptInSeaArea(0));
    enemy->MoveInto(Pool(TUnitPlacement::upForcePool), false);
  }
}

}  // namespace naval_move_checks_test
}  // namespace veltrana::testing
