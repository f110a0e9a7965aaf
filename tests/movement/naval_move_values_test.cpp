// The naval movement values: five sea areas in a row, 0 to 4, a German home
// port on sea area 0 and ports on sea areas 2 and 4; what a German stack
// reaches, at what cost, on which path, and which records survive the
// rules that end a move in port. Then the set-up naval values: the ports a
// stack may be set up in and the sea areas within its reach from them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../units/relations_fixture.h"
#include "game/game_subphases.h"
#include "game/options.h"
#include "units/moving_stack.h"
#include "units/unit_location_text.h"
#include "standins/rule_not_built.h"
#include "support/small_world.h"
#include "units/naval_unit.h"
#include "world/coast.h"
#include "world/named_places.h"
#include "world/sea_area.h"

namespace veltrana {
namespace {

using namespace testing;
using enum TUnitType;

constexpr TSmallPoint kHome{150, 30};
constexpr TSmallPoint kPort2{160, 30};
constexpr TSmallPoint kPort4{170, 30};

// A ship in port has a movement point and a range fewer to spend at sea
// (TUnitStack::NavalSeaAreaMovement): the ships below that start in port
// have one more of each than the steps they take.

// The Axis and the Allied box zero of sea area Id.
TSmallPoint Box(std::uint8_t Id, TSides Side = TSides::sdAxis) {
  return {static_cast<std::int16_t>(100 + 10 * Id), Side == TSides::sdAxis ? std::int16_t{81}
                                                                          : std::int16_t{80}};
}

class NavalMoveValuesTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    TSeaAreaTable& areas = *session().seaAreas;
    for (std::uint8_t id = 0; id < 5; ++id) {
      TSeaArea& area = *areas.GetItem(id);
      area.LegalSeaArea = true;
      for (int box = 0; box < 5; ++box) {
        for (TSides side : {TSides::sdAxis, TSides::sdAllied}) {
          const TSmallPoint hex{static_cast<std::int16_t>(Box(id, side).x + box), Box(id, side).y};
          area.SeaBoxes().SetBox(side, box, hex);
          map().SetHexSeaArea(hex.x, hex.y, id);
        }
      }
      area.AdjacentPorts().SetMap(&map());
      if (id > 0) area.SetAdjacent(static_cast<std::uint8_t>(id - 1), true, areas);
    }
    Port(kHome, 0);
    Port(kPort2, 2);
    Port(kPort4, 4);
    SetPhase(TPhase::pNavalMovement);
    GermanyActsForThePhasingAxis();
  }

  TMap& map() { return *session().map; }
  TMovingStack& moving() { return *stacks().MovingStack; }

  void Port(TSmallPoint Hex, std::uint8_t Sea) {
    map().SetTerrain(Hex.x, Hex.y, TTerrainTypes::teClear);
    map().SetHexCountryID(Hex.x, Hex.y, fixture::Germany);
    map().SetHexControlID(Hex.x, Hex.y, fixture::Germany);
    CoastalPort(session(), Hex, Sea);
  }
  TNavalUnit* Naval(TUnitType Type, std::uint8_t Move = 4, std::uint8_t Range = 4,
                    TCountryID Country = fixture::Germany) {
    TNavalUnit* ship = Ship(Type, Country);
    ship->SetMove(Move);
    ship->SetRange(Range);
    return ship;
  }
  // The ships picked up in port.
  void FromPort(const std::vector<TUnit*>& Ships, TSmallPoint At = kHome) {
    for (TUnit* u : Ships) Place(*u, At);
    moving().PickUpPoint = MapLocationFull(At);
    for (TUnit* u : Ships) moving().Add(u);
  }
  // The ships picked up at sea, in a section of a sea area.
  void FromSea(const std::vector<TUnit*>& Ships, std::uint8_t Sea, std::uint8_t Section) {
    const TUnitLocationFull at = session().seaAreas->SeaAreaLocation(Sea, Section, TSides::sdAxis);
    for (TUnit* u : Ships) Place(*u, at.Hex);
    moving().PickUpPoint = at;
    moving().StartedAtSea = true;
    for (TUnit* u : Ships) moving().Add(u);
  }
  // Computes the values; a failure naming the rule when one refuses.
  ::testing::AssertionResult Values() {
    try {
      moving().SetStackValues(false, false);
      return ::testing::AssertionSuccess();
    } catch (const ERuleNotBuilt& e) {
      return ::testing::AssertionFailure() << "the values were refused: " << e.what();
    }
  }
  const TNavalHexRecord* Record(TSmallPoint Hex) {
    std::int32_t index;
    TNavalHexRecord* r = nullptr;
    moving().NavalHexList()->SearchForData(Hex.x, Hex.y, index, r);
    return r;
  }
  // The record of Hex: reached for MP movement points and as much range,
  // from Last, on the avoiding path too, and expanded.
  void ExpectRecord(TSmallPoint Hex, int MP, TSmallPoint Last) {
    SCOPED_TRACE(std::to_string(Hex.x) + "," + std::to_string(Hex.y));
    const TNavalHexRecord* r = Record(Hex);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->DirectMP, MP);
    EXPECT_EQ(r->DirectRange, MP);
    EXPECT_EQ(r->DirectLast, Last);
    EXPECT_EQ(r->AvoidMP, MP);
    EXPECT_TRUE(r->ValidMove);
    EXPECT_FALSE(r->NeedsExpansion) << "every record was expanded";
  }
  // The list's keys in its order.
  std::vector<TSmallPoint> Keys() {
    std::vector<TSmallPoint> keys;
    const TNavalHexRecordList& list = *moving().NavalHexList();
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      keys.push_back({static_cast<std::int16_t>(list.GetItem(i).X),
                      static_cast<std::int16_t>(list.GetItem(i).Y)});
    }
    return keys;
  }
  // An enemy cruiser at sea in section 2 of the sea area (its search
  // number 2): the enemy can intercept there.
  TNavalUnit* Enemy(std::uint8_t Sea) {
    TNavalUnit* cruiser = Naval(utCruiser, 4, 4, fixture::UnitedKingdom);
    const TSmallPoint box = Box(Sea, TSides::sdAllied);
    Place(*cruiser, {static_cast<std::int16_t>(box.x + 2), box.y});
    return cruiser;
  }
};

TEST_F(NavalMoveValuesTest, FromPortEachSeaAreaCostsOneMoreOnTheCheapestPath) {
  FromPort({Naval(utCruiser, 5, 5)});
  ASSERT_TRUE(Values());
  EXPECT_EQ(moving().MaxNavalMovement, 4);
  EXPECT_EQ(moving().MaxNavalRange, 4);
  EXPECT_EQ(Keys(), (std::vector<TSmallPoint>{kHome, Box(0), Box(1), Box(2), Box(3), kPort2}))
      << "in the order found, sea areas before ports; the fifth sea area is too far";
  struct Case {
    TSmallPoint hex;
    int mp;
    TSmallPoint last;
    bool port;
  };
  const Case cases[] = {
      {kHome, 0, kNoHex, false},  {Box(0), 1, kHome, false}, {Box(1), 2, Box(0), false},
      {Box(2), 3, Box(1), false}, {kPort2, 4, Box(2), true}, {Box(3), 4, Box(2), false},
  };
  // No interception anywhere: the avoiding path is the same.
  for (const Case& c : cases) {
    ExpectRecord(c.hex, c.mp, c.last);
    if (const TNavalHexRecord* r = Record(c.hex)) {
      EXPECT_EQ(r->PortFound, c.port);
    }
  }
  EXPECT_TRUE(Record(Box(0))->HexFull.AtSea);
  EXPECT_EQ(Record(Box(0))->HexFull.SeaAreaID, 0);
  EXPECT_EQ(Record(Box(0))->HexFull.Section, 0);

  // The shorter range of a ship limits it.
  moving().Clear();
  FromPort({Naval(utCruiser, 5, 3)});
  ASSERT_TRUE(Values());
  ASSERT_EQ(moving().MaxNavalRange, 3);
  EXPECT_EQ(Keys(), (std::vector<TSmallPoint>{kHome, Box(0), Box(1), Box(2)}));
}

TEST_F(NavalMoveValuesTest, AStartInSectionTwoCostsTwo) {
  FromSea({Naval(utCruiser, 3, 4)}, 2, 2);
  ASSERT_TRUE(Values());
  const TNavalHexRecord* start = Record(Box(2));
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->DirectMP, 2);
  EXPECT_EQ(start->AvoidMP, 2);
  EXPECT_EQ(start->DirectRange, 0);
  // One sea area on either side, and the ports of sea area 2, but no farther.
  EXPECT_EQ(Record(Box(1))->DirectMP, 3);
  EXPECT_EQ(Record(Box(3))->DirectMP, 3);
  EXPECT_EQ(Record(kPort2)->DirectMP, 3);
  EXPECT_EQ(Record(Box(0)), nullptr);
  EXPECT_EQ(Record(Box(4)), nullptr);

  // From section 0 the start itself is no destination.
  moving().Clear();
  FromSea({Naval(utCruiser, 3, 4)}, 2, 0);
  ASSERT_TRUE(Values());
  EXPECT_EQ(Record(Box(2)), nullptr);
  EXPECT_EQ(Record(Box(0))->DirectMP, 2);
  EXPECT_EQ(Record(Box(4))->DirectMP, 2);
}

TEST_F(NavalMoveValuesTest, ASeaAreaBehindInterceptionHasNoAvoidingPath) {
  Enemy(1);
  FromPort({Naval(utCruiser, 5, 5)});
  ASSERT_TRUE(Values());
  const TNavalHexRecord* guarded = Record(Box(1));
  ASSERT_NE(guarded, nullptr);
  EXPECT_TRUE(guarded->In_Enemy_ZOC);
  EXPECT_TRUE(guarded->ValidMove) << "an interception area may itself end an avoiding path";
  for (TSmallPoint behind : {Box(2), kPort2, Box(3)}) {
    const TNavalHexRecord* r = Record(behind);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->ValidMove);
    EXPECT_EQ(r->AvoidLast, kNoHex);
    EXPECT_FALSE(r->In_Enemy_ZOC);
  }
  EXPECT_TRUE(Record(Box(0))->ValidMove);
}

TEST_F(NavalMoveValuesTest, InThePresenceOfTheEnemyEnteringCostsAPointMore) {
  SetOption(TOptionalRule::InThePresenceOfTheEnemy, true);
  Enemy(1);
  struct Case {
    const char* name;
    bool friendUnmoved;  // a German cruiser in sea area 1 that has not moved
    bool friendMoved;    // one that has
    int mp;              // of sea area 1
  };
  const Case cases[] = {
      {"alone against the enemy", false, false, 3},
      {"beside a friend that has not moved", true, false, 2},
      {"beside a friend that has moved", false, true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<TNavalUnit*> friends;
    if (c.friendUnmoved || c.friendMoved) {
      TNavalUnit* f = Naval(utCruiser);
      Place(*f, Box(1));
      f->SetMovedInImpulse(c.friendMoved);
      friends.push_back(f);
    }
    moving().Clear();
    FromPort({Naval(utCruiser, 5, 5)});
    ASSERT_TRUE(Values());
    ASSERT_NE(Record(Box(1)), nullptr);
    EXPECT_EQ(Record(Box(1))->DirectMP, c.mp);
    EXPECT_EQ(Record(Box(0))->DirectMP, 1) << "no enemy there";
    for (TNavalUnit* f : friends) Place(*f, kOtherLand);
  }
}

TEST_F(NavalMoveValuesTest, ShipsAndSubmarinesTogetherGetNoValues) {
  FromPort({Naval(utCruiser), Naval(utSubmarine)});
  ASSERT_TRUE(Values());
  EXPECT_TRUE(moving().NavalHexList()->Empty());
}

TEST_F(NavalMoveValuesTest, FrogmenKeepOnlyPortsAndThePathsToThem) {
  TNavalUnit* transport = Naval(utNavalTransport, 5, 5);
  FromPort({transport, Naval(utFrogmen, 5, 5)});
  ASSERT_TRUE(Values());
  EXPECT_EQ(Keys(), (std::vector<TSmallPoint>{kHome, Box(0), Box(1), Box(2), kPort2}))
      << "sea area 3 leads to no port";
  for (TSmallPoint hex : Keys()) EXPECT_TRUE(Record(hex)->PortFound);
}

// At the end of the turn a ship at sea with no way home is lost. The test
// starts the ship from its section, as its player's pick-up does: a ship
// the test let live must find a port once picked up. Sea area 1 has no
// port; the ports of sea areas 0 and 2 are two steps away.
TEST_F(NavalMoveValuesTest, AShipAtSeaReachesNoBaseAsItsPickUpFinds) {
  SetPhase(TPhase::pReturnToBaseA);
  struct TCase {
    const char* Name;
    std::uint8_t Section;
    bool NoBase;
  };
  const TCase cases[] = {
      {"section 1 leaves two points for the way home", 1, false},
      {"section 2 leaves one point: sea areas 0 and 2, but no port", 2, true},
      {"section 3 takes all three points", 3, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TNavalUnit* ship = Naval(utCruiser, 3, 4);
    Place(*ship, session().seaAreas->SeaAreaLocation(1, c.Section, TSides::sdAxis).Hex);
    TMovingStack scratch(true);
    EXPECT_EQ(ship->CanReachNoBase(scratch), c.NoBase);
    FromSea({ship}, 1, c.Section);
    ASSERT_TRUE(Values());
    bool port = false;
    for (TSmallPoint hex : Keys()) port = port || Record(hex)->PortFound;
    EXPECT_EQ(port, !c.NoBase) << "the picked-up ship finds a port exactly when the test finds a base";
    moving().Clear();
  }
}

TEST_F(NavalMoveValuesTest, AShipOverrunInPortMustReachAnotherPort) {
  session().Game()->DigressionInProgress = true;
  session().Game()->CurrentDigression = static_cast<std::uint8_t>(TDigression::digOverrun);
  FromPort({Naval(utCruiser, 5, 5)});
  ASSERT_TRUE(Values());
  EXPECT_EQ(Keys(), (std::vector<TSmallPoint>{kHome, Box(0), Box(1), Box(2), kPort2}))
      << "only the way to the other port";
  for (TSmallPoint hex : Keys()) EXPECT_TRUE(Record(hex)->PortFound);

  // With no other port in reach the port it is overrun in is no way out.
  moving().Clear();
  FromPort({Naval(utCruiser, 3, 3)});
  ASSERT_TRUE(Values());
  EXPECT_TRUE(moving().NavalHexList()->Empty());
  EXPECT_TRUE(moving().OverrunUnitHasNowhereToGo());
}

TEST_F(NavalMoveValuesTest, APortWhereTheStackMustStopIsRecordedButNotExpanded) {
  // Sea area 2 is the Black Sea, sea area 4 the Eastern Mediterranean, no
  // longer beside sea area 3; Panderma lies on both.
  TSeaAreaTable& areas = *session().seaAreas;
  areas.GetItem(4)->SetAdjacent(3, false, areas);
  session().seaAreaIDs = std::make_unique<TSeaAreaIDs>();
  for (std::size_t i = 0; i < TSeaAreaIDs::kCount; ++i) {
    const std::string name = TSeaAreaIDs::kNames[i];
    if (name == "Black Sea") session().seaAreaIDs->ids[i] = 2;
    if (name == "Eastern Mediterranean Sea") session().seaAreaIDs->ids[i] = 4;
  }
  const TSmallPoint panderma{165, 32};
  const TSmallPoint istanbul{166, 33};
  map().NamedPlaces = std::make_unique<TNamedPlaces>();
  for (std::size_t i = 0; i < TNamedPlaces::kCount; ++i) {
    if (TNamedPlaces::kNames[i] == "Panderma") map().NamedPlaces->Hexes[i] = panderma;
    if (TNamedPlaces::kNames[i] == "Istanbul") map().NamedPlaces->Hexes[i] = istanbul;
  }
  Port(panderma, 2);
  TCoastalData coast = map().GetAdjacentSeaAreaData(panderma.x, panderma.y);
  coast.AdjacentTotal = 2;
  coast.Adjacent[1] = 4;
  map().SetAdjacentSeaAreaData(panderma.x, panderma.y, coast);
  areas.GetItem(4)->AdjacentPorts().Add(panderma);
  map().SetTerrain(istanbul.x, istanbul.y, TTerrainTypes::teClear);
  map().SetHexCountryID(istanbul.x, istanbul.y, fixture::Germany);

  struct Case {
    const char* name;
    TCountryID istanbulHeldBy;
    bool mustStop;
  };
  for (const Case& c : {Case{"the Axis holds the straits", fixture::Germany, false},
                        Case{"the Allies hold them", fixture::UnitedKingdom, true}}) {
    SCOPED_TRACE(c.name);
    map().SetHexControlID(istanbul.x, istanbul.y, c.istanbulHeldBy);
    moving().Clear();
    FromPort({Naval(utCruiser, 6, 6)});
    ASSERT_TRUE(Values());
    const TNavalHexRecord* port = Record(panderma);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(port->DirectMP, 4);
    EXPECT_EQ(port->MustStopHere, c.mustStop);
    EXPECT_FALSE(port->NeedsExpansion);
    const TNavalHexRecord* beyond = Record(Box(4));
    if (c.mustStop) {
      EXPECT_EQ(beyond, nullptr) << "the port is never expanded";
    } else {
      ASSERT_NE(beyond, nullptr);
      EXPECT_EQ(beyond->DirectMP, 5);
      EXPECT_EQ(beyond->DirectLast, panderma);
    }
  }
}

TEST_F(NavalMoveValuesTest, TheNearestPortOnlyKeepsThePathsOfTheCheapestPorts) {
  SetPhase(TPhase::pVichy);
  session().Game()->VichySubPhase = TVichySubPhase::vspMoveNonFrenchNaval;
  session().Game()->DigressionInProgress = true;
  session().Game()->CurrentDigression = static_cast<std::uint8_t>(TDigression::digOverrun);
  FromSea({Naval(utCruiser, 8, 8)}, 3, 1);
  ASSERT_TRUE(Values());
  // Port 2 and port 4 are both two steps away; the home port four.
  EXPECT_EQ(Keys(), (std::vector<TSmallPoint>{Box(3), Box(2), Box(4), kPort2, kPort4}))
      << "the ports two steps away; the sea areas beyond them dropped";
}

// --- Set-up ------------------------------------------------------------------------------

// Set up, a ship has a movement point fewer than at sea; from every port it
// may be set up in, the sea areas beside it are one point and one range
// away, and each step on costs one more of each.
TEST_F(NavalMoveValuesTest, SetUpTheSeaAreasInReachOfEveryOpenPort) {
  SetPhase(TPhase::pSetup);
  moving().Add(Naval(utCruiser, 3, 9));
  ASSERT_TRUE(Values());
  EXPECT_EQ(moving().MaxNavalMovement, 2);
  EXPECT_EQ(Keys(), (std::vector<TSmallPoint>{kHome, Box(0), kPort2, Box(2), kPort4, Box(4),
                                             Box(1), Box(3)}))
      << "the ports in the port list's order, each with its sea area; then the steps on";
  struct Case {
    TSmallPoint hex;
    int mp;
    TSmallPoint last;
  };
  const Case cases[] = {
      {kHome, 0, kNoHex}, {Box(0), 1, kHome},  {Box(2), 1, kPort2},
      {Box(1), 2, Box(0)}, {Box(3), 2, Box(2)},
  };
  for (const Case& c : cases) {
    ExpectRecord(c.hex, c.mp, c.last);
    if (const TNavalHexRecord* r = Record(c.hex)) {
      EXPECT_EQ(r->AvoidLast, c.mp > 1 ? c.last : kNoHex) << "a sea area beside a port has none";
    }
  }
  // A sea area beside a port is the side's general box of it.
  EXPECT_TRUE(Record(Box(0))->HexFull.AtSea);
  EXPECT_EQ(Record(Box(0))->HexFull.Section, 0);
  // The set-up check reads the values.
  EXPECT_EQ(moving().CanSetup(Box(3).x, Box(3).y), TMoveResult::mvOK);

  // The range limits the steps as the movement does.
  moving().Clear();
  moving().Add(Naval(utCruiser, 9, 1));
  ASSERT_TRUE(Values());
  EXPECT_EQ(Keys(), (std::vector<TSmallPoint>{kHome, Box(0), kPort2, Box(2), kPort4, Box(4)}));
  EXPECT_EQ(moving().CanSetup(Box(3).x, Box(3).y), TMoveResult::mvSetupThisSeaArea);

  // A port the stack may not be set up in offers nothing of its own.
  map().SetHexControlID(kPort2.x, kPort2.y, fixture::UnitedKingdom);
  moving().Clear();
  moving().Add(Naval(utCruiser, 3, 9));
  ASSERT_TRUE(Values());
  EXPECT_EQ(Record(kPort2), nullptr);
  EXPECT_EQ(Record(Box(2)), nullptr) << "two steps from either other port: beyond 2 points";
}

// A minor port takes 4 ships, a convoy counting as half its convoy points
// rounded up, and more with an active naval supply unit in it; a major port
// takes any number.
TEST_F(NavalMoveValuesTest, SetUpAMinorPortTakesTheShipsItsLimitAllows) {
  SetPhase(TPhase::pSetup);
  map().SetPort(kPort4.x, kPort4.y, TPortTypes::ptMajor);
  SetOption(TOptionalRule::NavalSupplyUnits, true);
  TNavalUnit* supply = Naval(utNavalSupply);
  supply->SetNavalSupply(1);
  Place(*supply, kHome);
  struct Case {
    const char* what;
    std::vector<TUnitType> ships;
    std::uint8_t convoyPoints;
    bool supplyActive;
    bool inMinorPort;
  };
  const Case cases[] = {
      {"one ship and 3 convoy points need 3", {utCruiser}, 3, false, true},
      {"3 ships and 2 convoy points need 4", {utCruiser, utCruiser, utCruiser}, 2, false, true},
      {"3 ships and 3 convoy points need 5", {utCruiser, utCruiser, utCruiser}, 3, false, false},
      {"a naval supply of 1 makes room for the fifth", {utCruiser, utCruiser, utCruiser}, 3,
       true, true},
      {"frogmen are never set up at sea", {utFrogmen}, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    supply->SetSupplyActive(c.supplyActive);
    moving().Clear();
    for (TUnitType t : c.ships) moving().Add(Naval(t, 3, 9));
    if (c.convoyPoints > 0) {
      TNavalUnit* convoy = Naval(utConvoy, 3, 9);
      convoy->SetConvoy(c.convoyPoints);
      moving().Add(convoy);
    }
    ASSERT_TRUE(Values());
    EXPECT_EQ(Record(kHome) != nullptr, c.inMinorPort) << "the port with the supply unit";
    EXPECT_EQ(Record(kPort2) != nullptr, c.inMinorPort && !c.supplyActive);
    EXPECT_EQ(Record(kPort4) != nullptr, c.ships.front() != utFrogmen) << "the major port";
  }
}

}  // namespace
}  // namespace veltrana
