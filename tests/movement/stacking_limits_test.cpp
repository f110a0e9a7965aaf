// The stacking limits of a moving stack joining a hex: each case builds a
// hex and a stack on the small stack world and expects the first limit
// exceeded, in the order of the checks. Then the scratch stack's test of a
// hex's own units, and a side that leaves the enemy in the hex uncounted.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../units/stack_fixture.h"
#include "units/move_results.h"
#include "units/moving_stack.h"
#include "units/air_unit.h"
#include "units/special_unit.h"
#include "world/hex_grid.h"
#include "world/hexside.h"

namespace veltrana {
namespace {

using namespace testing;
using enum TUnitType;

using enum TMoveResult;

// Each test puts units in a hex with InHex, fills the moving stack with Moving, then asks CanStack
// which limit the two together break. CanStack gives back one result only, so a case that breaks
// several limits also pins down the order of the checks. SetStackValues has to run after the last
// unit joins the stack and before CanStack; Check does both, while tests that pass other arguments
// to CanStack call it themselves.
class StackingLimitsTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    // The base set-up runs first, then every country is made legal, which covers the German units
    // and the British ones of the last test.
    session().setup.legalMajorCountries = kAllMajorCountries;
    session().setup.legalCountries.set();
  }

  TLandUnit* Land(TUnitType type, bool division = false, TCountryID country = fixture::Germany) {
    return new TLandUnit("Land", division, country, type, 1941);
  }
  TAirUnit* Air(TUnitType type = utFighter, TCountryID country = fixture::Germany) {
    return new TAirUnit("Air", 1941, type, country);
  }
  // The optional rule is switched on here and nothing in the case loop switches it off, so the
  // cases after the first flying boat run with it too.
  TAirUnit* FlyingBoat() {
    SetOption(TOptionalRule::FlyingBoats, true);
    TAirUnit* boat = Air(utNavalAir);
    boat->SetFlyingBoat(true);
    return boat;
  }
  TNavalUnit* Convoy(std::uint8_t points) {
    TNavalUnit* convoy = Ship(utConvoy);
    convoy->SetConvoy(points);
    return convoy;
  }
  // A clear German hex of its own for each case.
  void UseHex(std::int16_t column) {
    // Only the hex itself is reset. Its neighbours keep the terrain of the small world, which the
    // coast cases depend on.
    here = {column, 30};
    session().map->SetTerrain(here.x, here.y, TTerrainTypes::teClear);
    session().map->SetHexCountryID(here.x, here.y, fixture::Germany);
  }
  void InHex(TUnit* u) { Place(*u, here); }
  void Moving(TUnit* u) { stack.Add(u); }
  // The stack values are worked out anew on each call, so a test may add units or change a carrier
  // between two checks. A unit passed as ignore is treated as having left the hex.
  TMoveResult Check(const TUnit* ignore = nullptr) {
    stack.SetStackValues(false, false);
    return stack.CanStack(*grid().GetItem(here.x, here.y), false, ignore, false, false,
                          TSides::sdNone);
  }
  void MinorPort() { session().map->SetPort(here.x, here.y, TPortTypes::ptMinor); }

  // Tests that never call UseHex build on kLand, which is why they may look up kLand directly
  // after InHex.
  TSmallPoint here = kLand;
  TMovingStack stack{false};
};

// The build functions run inside the loop, after UseHex has chosen the hex, so the same helpers
// fill a different hex for each case.
TEST_F(StackingLimitsTest, TheFirstLimitExceededDecides) {
  struct Case {
    const char* name;
    std::function<void()> build;
    TMoveResult expected;
  };
  const Case cases[] = {
      {"two corps and a corps", [&] {
         InHex(Land(utInfantry));
         InHex(Land(utInfantry));
         Moving(Land(utInfantry));
       }, mvStackingLand},
      {"two corps and a division", [&] {
         InHex(Land(utInfantry));
         InHex(Land(utInfantry));
         Moving(Land(utInfantry, true));
       }, mvOK},
      {"a fourth land unit of any kind", [&] {
         // Two corps and a division are three units, which the case before allows; the engineer is
         // the fourth and breaks the limit whatever its size.
         InHex(Land(utInfantry));
         InHex(Land(utInfantry));
         InHex(Land(utInfantry, true));
         Moving(Land(utEngineer));
       }, mvStackingLand},
      {"a land unit into an unfrozen lake", [&] {
         session().map->SetTerrain(here.x, here.y, TTerrainTypes::teLake);
         Moving(Land(utInfantry));
       }, mvStackingLand},
      {"the Qattara Depression before every limit", [&] {
         // The gun is also off the railway here, so getting mvQattara rather than
         // mvStackingRailwayGun proves which check comes first.
         session().map->SetTerrain(here.x, here.y, TTerrainTypes::teQattaraDepression);
         Moving(Land(utRailwayGun));
       }, mvQattara},
      {"a railway gun off the railway", [&] { Moving(Land(utRailwayGun)); },
       mvStackingRailwayGun},
      {"a railway gun on the railway", [&] {
         session().map->SetHexsideTerrain(here.x, here.y, 0, THexsideTerrainTypes::hsRail, true);
         Moving(Land(utRailwayGun));
       }, mvOK},
      {"a second aircraft over a clear hex's one", [&] {
         InHex(Air());
         Moving(Air());
       }, mvStackingAir},
      {"an engineer's bonus makes room", [&] {
         // A clear hex takes one aircraft, and the engineer raises that to two: 1 in the hex + 1
         // moving = 2 fits.
         InHex(Land(utEngineer));
         InHex(Air());
         Moving(Air());
       }, mvOK},
      {"a second flying boat", [&] {
         InHex(FlyingBoat());
         Moving(FlyingBoat());
         InHex(Land(utEngineer));  // room for two aircraft
       }, mvStackingFlyingBoat},
      {"a flying boat off the coast", [&] {
         // A flying boat needs a coast, so all six neighbours are made land to take it away.
         for (THexsideRange side = 0; side < 6; ++side) {
           const TSmallPoint next = AdjacentHex(here.x, here.y, side);
           session().map->SetTerrain(next.x, next.y, TTerrainTypes::teClear);
         }
         Moving(FlyingBoat());
       }, mvStackingFlyingBoat},
      {"a flying boat on the coast", [&] { Moving(FlyingBoat()); }, mvOK},
      {"one convoy point and one in port count one ship", [&] {
         MinorPort();
         // Convoy points are added up before they are turned into ships: 1 + 1 = 2 points make one
         // ship, and with three cruisers that is four, which the port holds. Rounding each convoy
         // by itself would give five.
         for (int i = 0; i < 3; ++i) InHex(Ship(utCruiser));
         InHex(Convoy(1));
         Moving(Convoy(1));
       }, mvOK},
      {"three convoy points count two ships", [&] {
         MinorPort();
         for (int i = 0; i < 3; ++i) InHex(Ship(utCruiser));
         InHex(Convoy(1));
         // 1 + 2 = 3 points round up to two ships, so the port would hold 3 + 2 = 5, one too many.
         Moving(Convoy(2));
       }, mvStackingNaval},
      {"oil points past a port's four", [&] {
         SetOption(TOptionalRule::SavingResources, true);
         MinorPort();
         // 3 + 2 = 5 oil points, one over the four.
         InHex(new TOilPoints(fixture::Germany, 3));
         Moving(new TOilPoints(fixture::Germany, 2));
       }, mvStackingOil},
      {"build points past a port's four", [&] {
         SetOption(TOptionalRule::SavingResources, true);
         MinorPort();
         InHex(new TBuildPoints(fixture::Germany, 4));
         Moving(new TBuildPoints(fixture::Germany, 1));
       }, mvStackingBuildPoints},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Columns three apart keep the neighbours of the cases separate. The case off the coast is at
    // index 10, column 130, and changes columns 129 to 131; the next one, at column 133, touches
    // 132 to 134 and still has its coast. A step of 1 or 2 would let the cases share neighbours.
    UseHex(static_cast<std::int16_t>(100 + 3 * (&c - cases)));
    c.build();
    EXPECT_EQ(Check(), c.expected);
    // A scan of many hexes answers alike.
    EXPECT_EQ(TStackingScan(stack).CanStack(*grid().GetItem(here.x, here.y), false, nullptr,
                                            false, false, TSides::sdNone),
              c.expected);
    // The stack belongs to the fixture and would carry its units into the next case. The units in
    // the hex can stay, since the next case has a hex of its own.
    stack.Clear();
  }
}

TEST_F(StackingLimitsTest, AnEngineerLeavingTakesItsAirBonusWithIt) {
  TLandUnit* engineer = Land(utEngineer);
  InHex(engineer);
  InHex(Air());
  Moving(Air());
  EXPECT_EQ(Check(), mvOK);
  // Without the engineer the clear hex is back to one aircraft, and 1 + 1 = 2 is too many.
  EXPECT_EQ(Check(engineer), mvStackingAir);
  EXPECT_EQ(Check(Land(utInfantry)), mvOK) << "only an engineer or HQ leaving counts";
}

// The port's two aircraft places are already full, so the plane fits only if the carrier takes it:
// capacity 1 is enough for its class 1, capacity 0 is not.
TEST_F(StackingLimitsTest, ACarrierPlaneThatCanLandOnACarrierInTheHexTakesNoRoom) {
  MinorPort();  // two aircraft
  TNavalUnit* carrier = Ship(utCarrier);
  InHex(carrier);
  InHex(Air());
  InHex(Air());
  TAirUnit* plane = Air(utCarrierAir);
  plane->SetClass1(1);
  plane->OnTheMove = true;  // picked up: a carrier plane of the moving stack
  Moving(plane);
  carrier->SetAirCapacity(1);
  EXPECT_EQ(Check(), mvOK);
  stack.CheckingStackingBeforeCarrierLoad = true;
  EXPECT_EQ(Check(), mvStackingAir) << "the move asks before it offers the carrier";
  stack.CheckingStackingBeforeCarrierLoad = false;
  carrier->SetAirCapacity(0);
  EXPECT_EQ(Check(), mvStackingAir) << "a carrier without room";
  plane->OnTheMove = false;
}

TEST_F(StackingLimitsTest, SeaHexesAndHexesWithoutAColumnHaveNoLimit) {
  // Five corps would break the land limit on any ordinary land hex, so mvOK shows that the limit
  // was not applied.
  for (int i = 0; i < 5; ++i) Moving(Land(utInfantry));
  stack.SetStackValues(false, false);
  EXPECT_EQ(stack.CanStack(*grid().GetItem(kSea.x, kSea.y), false, nullptr, false, false,
                           TSides::sdNone),
            mvOK);
  TMapStack nowhere(-1, -1);
  EXPECT_EQ(stack.CanStack(nowhere, false, nullptr, false, false, TSides::sdNone), mvOK);
}

TEST_F(StackingLimitsTest, InvadingUnitsCountAloneAndEndTheCheck) {
  InHex(Land(utInfantry));
  InHex(Land(utInfantry));
  InHex(Air());
  Moving(Land(utInfantry));
  Moving(Air());
  stack.SetStackValues(false, false);
  const TMapStack& hex = *grid().GetItem(kLand.x, kLand.y);
  EXPECT_EQ(stack.CanStack(hex, false, nullptr, false, false, TSides::sdNone), mvStackingLand);
  // With the invasion argument set, the two corps already there are not counted, so one invading
  // corps fits. The check then ends before the air limit, which 1 + 1 aircraft in a clear hex
  // would break.
  EXPECT_EQ(stack.CanStack(hex, true, nullptr, false, false, TSides::sdNone), mvOK)
      << "no invader in the hex, and no air limit";
}

TEST_F(StackingLimitsTest, TheScratchStackHoldsAHexToItsOwnLimits) {
  InHex(Land(utInfantry));
  InHex(Land(utInfantry));
  InHex(Land(utInfantry));
  EXPECT_TRUE(grid().GetItem(kLand.x, kLand.y)->CheckOverStacked(nullptr)) << "three corps";
  // The check must leave the shared scratch stack empty, or leftover units would count in the next
  // one.
  EXPECT_EQ(stacks().TestMovingStacks[1]->Count(), 0);
  Place(*Air(), kOtherLand);
  EXPECT_FALSE(grid().GetItem(kOtherLand.x, kOtherLand.y)->CheckOverStacked(nullptr));
  Place(*Air(), kOtherLand);
  TMapStack& other = *grid().GetItem(kOtherLand.x, kOtherLand.y);
  EXPECT_TRUE(other.CheckOverStacked(nullptr)) << "two aircraft in a clear hex";
  // The infantry would fit by itself; the answer is no because the hex is already over its air
  // limit.
  EXPECT_FALSE(other.CanStackUnit(*Land(utInfantry), false));
  EXPECT_EQ(stacks().TestMovingStacks[1]->Count(), 0);
  // An ordinary stack with no land or air units leaves those limits alone.
  TMovingStack ships(false);
  ships.Add(Ship(utCruiser));
  ships.SetStackValues(false, false);
  // As a scratch stack, the cruiser's stack is held to the air limit although it carries no
  // aircraft. The plain stack below skips the land limit over three corps and fails only on the
  // naval one.
  ships.MakeScratchStack();
  EXPECT_EQ(ships.CanStack(other, false, nullptr, false, false, TSides::sdNone), mvStackingAir);
  TMovingStack plain(false);
  plain.Add(Ship(utCruiser));
  plain.SetStackValues(false, false);
  EXPECT_EQ(plain.CanStack(*grid().GetItem(kLand.x, kLand.y), false, nullptr, false, false,
                           TSides::sdNone),
            mvStackingNaval)
      << "no land limit for a stack without land units; no port for a ship";
}

TEST_F(StackingLimitsTest, ACheckingSideLeavesTheOtherSidesUnitsOut) {
  InHex(Land(utInfantry, false, fixture::UnitedKingdom));
  InHex(Land(utInfantry, false, fixture::UnitedKingdom));
  InHex(Land(utInfantry, false, fixture::UnitedKingdom));
  Moving(Land(utInfantry));
  stack.SetStackValues(false, false);
  const TMapStack& hex = *grid().GetItem(kLand.x, kLand.y);
  EXPECT_EQ(stack.CanStack(hex, false, nullptr, false, false, TSides::sdNone), mvStackingLand);
  // With sdNone all units count, 3 + 1 = 4 corps. With sdAxis the three British corps are left out
  // and only the moving one remains.
  EXPECT_EQ(stack.CanStack(hex, false, nullptr, false, false, TSides::sdAxis), mvOK);
}

}  // namespace
}  // namespace veltrana
