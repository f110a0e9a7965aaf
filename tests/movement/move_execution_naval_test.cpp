// The naval side of carrying out a move: whether the enemy may intercept a
// task force where it arrives, and the tried naval move (578) that every
// computer checks again before the move itself (340). The stack world's sea
// area 3 has the Allied boxes 0 to 4 in row 60 and the Axis boxes in row 61.

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "../units/relations_fixture.h"
#include "game/land_combat.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/major_power_colours.h"
#include "mapview/global_map_window.h"
#include "mapview/map_mouse.h"
#include "movement/move_control.h"
#include "movement/move_execution.h"
#include "movement/move_execution_naval.h"
#include "movement/move_execution_steps.h"
#include "units/moving_stack.h"
#include "movement/naval_interception_offer.h"
#include "movement/naval_move_record_effects.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/record_log_file.h"
#include "recordlog/records_unit_move.h"
#include "standins/rule_not_built.h"
#include "support/game_fixture.h"
#include "support/logged_lines.h"
#include "support/temp_folder.h"
#include "support/two_computers.h"
#include "ui/drop_off_form.h"
#include "ui/section_form.h"
#include "game/unit_dialog.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/coast.h"

namespace veltrana::testing {
namespace move_execution_naval_test {

using namespace fixture;
using enum TUnitType;

constexpr TSmallPoint AlliedBox(int Section) {
  return {static_cast<std::int16_t>(38 + Section), 60};
}
constexpr TSmallPoint AxisBox(int Section) {
  return {static_cast<std::int16_t>(38 + Section), 61};
}

class NavalMoveTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    TakeSides();
    SetPhase(TPhase::pNavalMovement);
    session().GRL().RecordLogFileName = folder.Str() + "/RecordLog.CSV";
    session().GRL().RecordLogOn = true;
    OpenRecordLog(session());
  }
  void TearDown() override { CloseRecordLog(session()); }

  TMovingStack& moving() { return *stacks().MovingStack; }
  TNavalUnit* ShipOf(TUnitType Type, TCountryID Country, std::uint8_t Move = 4) {
    TNavalUnit* ship = Ship(Type, Country);
    ship->SetMove(Move);
    return ship;
  }
  void PickUp(TSmallPoint At, const std::vector<TUnit*>& Units) {
    moving().PickUpPoint = MapLocationFullForSide(TSides::sdAllied, At);
    moving().StartedAtSea = moving().PickUpPoint.AtSea;
    for (TUnit* u : Units) moving().Add(u);
  }
  std::vector<std::string> logged() {
    CloseRecordLog(session());
    std::vector<std::string> lines = LoggedLinesWithoutNumbers(session());
    OpenRecordLog(session());
    return lines;
  }

  static std::string Id(const TUnit* U) { return std::to_string(U->ID); }

  TempFolder folder;
};

// --- Whether the enemy may intercept -------------------------------------------------

class NavalInterceptionOfferTest : public NavalMoveTest {
 protected:
  struct Answer {
    bool result;
    bool possible;
    bool droppingOff;
    friend bool operator==(const Answer&, const Answer&) = default;
  };
  // Asked with Possible and DroppingOff both true beforehand.
  Answer Ask(TSmallPoint To, bool EnemyMove, std::int32_t MPUsed = 0) {
    Answer a{false, true, true};
    a.result = NavalInterceptionPossible(moving(), MapLocationFullForSide(TSides::sdAllied, To),
                                         moving().PickUpPoint, a.possible, a.droppingOff, MPUsed,
                                         EnemyMove, TSides::sdAxis);
    return a;
  }
};

TEST_F(NavalInterceptionOfferTest, AnEnemyThatSearchesWellEnoughStopsTheTaskForce) {
  TNavalUnit* enemy = Ship(utCruiser, Germany);
  Place(*enemy, AxisBox(2));
  struct Case {
    const char* what;
    std::function<void()> set;
    TSmallPoint from;
    TSmallPoint to;
    bool enemyMove;
    std::int32_t mpUsed;
    bool possible;
  };
  const Case cases[] = {
      {"from a port into the sea area", [] {}, kLand, AlliedBox(1), true, 0, true},
      {"not chosen as a move the enemy may intercept", [] {}, kLand, AlliedBox(1), false, 0,
       false},
      {"a section change that has not moved", [] {}, AlliedBox(3), AlliedBox(1), true, 0, false},
      {"a section change after moving", [] {}, AlliedBox(3), AlliedBox(1), true, 2, true},
      {"led by a submarine",
       [this] { moving().Insert(0, ShipOf(utSubmarine, UnitedKingdom)); }, kLand, AlliedBox(1),
       true, 0, false},
      {"the enemy searches from section 0 only", [enemy] { Place(*enemy, AxisBox(0)); }, kLand,
       AlliedBox(1), true, 0, false},
      {"an enemy convoy does not fight",
       [enemy] {
         enemy->MoveInto(Pool(TUnitPlacement::upForcePool), false);
         TNavalUnit* convoy = new TNavalUnit("Convoy", Germany, utConvoy, 1940);
         convoy->SetConvoy(1);
         Place(*convoy, AxisBox(2));
       },
       kLand, AlliedBox(1), true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    moving().Clear();
    Place(*enemy, AxisBox(2));
    PickUp(c.from, {ShipOf(utCruiser, UnitedKingdom)});
    c.set();
    const Answer a = Ask(c.to, c.enemyMove, c.mpUsed);
    // An interception that may come ends the dropping off.
    EXPECT_EQ(a, (Answer{c.possible, c.possible, !c.possible}));
  }
}

TEST_F(NavalInterceptionOfferTest, ALandDestinationLeavesBothFlagsAsTheyWere) {
  Place(*Ship(utCruiser, Germany), AxisBox(2));
  PickUp(AlliedBox(1), {ShipOf(utCruiser, UnitedKingdom)});
  EXPECT_EQ(Ask(kLand, true, 3), (Answer{false, true, true}));
}

// --- The tried naval move ----------------------------------------------------------

class TryNavalMoveTest : public NavalMoveTest {
 protected:
  // A move of the ships from kLand to the Allied box of section 1.
  TRL_TNM Tried(const std::vector<TUnit*>& Ships, std::uint8_t NavalMoves) {
    TRL_TNM r;
    r.Player = 2;
    r.ToUnitPlace = 0;
    r.ToColumn = AlliedBox(1).x;
    r.ToRow = AlliedBox(1).y;
    r.FromColumn = kLand.x;
    r.FromRow = kLand.y;
    r.SM = 1;
    r.SaveUndo = true;
    r.MaxMP = 2;
    r.MaxRange = 3;
    r.ClearAffectedUndo = true;
    r.NavalMoves = NavalMoves;
    r.UnitCount = static_cast<std::uint8_t>(Ships.size());
    for (TUnit* u : Ships) r.Units.push_back({static_cast<std::uint16_t>(u->ID), 2, 3});
    return r;
  }
  bool Try(const TRL_TNM& r) {
    session().control.TryMoveSucceeded = false;
    session().control.StackChecked = false;
    MakeGRLRecord(session(), r, TGRLTransaction::New, false);
    EXPECT_TRUE(session().control.StackChecked);
    EXPECT_TRUE(session().control.NavalMoveTried);
    return session().control.TryMoveSucceeded;
  }
  void NavalMovesLeft(MC Power, std::uint8_t Left) {
    TLimits limits = major(Power)->CurrLimits();
    limits.NavalMoves = Left;
    major(Power)->SetCurrLimits(limits);
  }
};

// The United States moves its fleet as a neutral: each move counts against
// the naval moves left to it.
TEST_F(TryNavalMoveTest, ANeutralPowersMoveNeedsTheNavalMovesItCounts) {
  struct Case {
    const char* what;
    MC power;
    std::uint8_t left;
    std::uint8_t counted;
    bool digressing;
    bool holds;
  };
  const Case cases[] = {
      {"enough left", MC::mcUnitedStates, 2, 2, false, true},
      {"one too few", MC::mcUnitedStates, 1, 2, false, false},
      {"unlimited", MC::mcUnitedStates, 255, 9, false, true},
      {"in a digression nothing is counted", MC::mcUnitedStates, 0, 2, true, true},
      {"a power at war is not counted here", MC::mcGermany, 0, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TNavalUnit* ship = ShipOf(utCruiser, c.power == MC::mcGermany ? Germany : UnitedStates);
    Place(*ship, kLand);
    NavalMovesLeft(c.power, c.left);
    session().Game()->DigressionInProgress = c.digressing;
    EXPECT_EQ(Try(Tried({ship}, c.counted)), c.holds);
    EXPECT_EQ(ship->Hex(), c.holds ? AlliedBox(1) : kLand);
    // A refused try leaves the ship's movement as it was.
    if (!c.holds) {
      EXPECT_EQ(ship->MPUsed(), 0);
    }
  }
}

TEST_F(TryNavalMoveTest, AMoveThatHoldsIsRecordedAsTheMoveOfItsStack) {
  TNavalUnit* cruiser = ShipOf(utCruiser, UnitedStates);
  TNavalUnit* transport = ShipOf(utNavalTransport, UnitedStates);
  Place(*cruiser, kLand);
  Place(*transport, kLand);
  NavalMovesLeft(MC::mcUnitedStates, 3);
  TRL_TNM r = Tried({cruiser, transport}, 2);
  r.EntersVichy = true;
  r.StartedAtSea = true;
  r.LoadedInPort = true;
  ASSERT_TRUE(Try(r));
  const std::string units = "|2," + std::to_string(cruiser->ID) + ",2,3," +
                            std::to_string(transport->ID) + ",2,3|";
  const std::string noHex = "-1,-1,";
  std::string path;
  for (int i = 0; i < 10; ++i) path += noHex;
  // The move's own effects follow it.
  const std::vector<std::string> lines = logged();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(lines[0].starts_with("578,"));
  // Saved for undo, no straits, started at sea, no rail, no interception, no
  // production; from the port to box 1; no minor port; sentry mode 1, into
  // Vichy, two units, no air distance, two naval moves, loaded in port, the
  // movement and range used, clearing the undo of others, no path.
  EXPECT_EQ(lines[1], "340,0,0,-1,-1,-1,0,0,0,0,54,21,0," + noHex + "0,39,60,0,1,-1,2,0,2,-1,2,3,-1,0," +
                          path + "0," + units);
}

TEST_F(TryNavalMoveTest, ALineNamingAnUnknownUnitIsRefusedWithoutAMove) {
  TNavalUnit* ship = ShipOf(utCruiser, UnitedStates);
  Place(*ship, kLand);
  TRL_TNM r = Tried({ship}, 1);
  r.Units.push_back({4000, 0, 0});
  r.UnitCount = 2;
  EXPECT_FALSE(Try(r));
  EXPECT_TRUE(trace().Has("[ApplyTryNavalMove]: no unit 4000; the move is refused"));
  EXPECT_EQ(ship->Hex(), kLand);
}

// The move is made and the interception follows it: record 564 puts the
// task force aside for the enemy's decision.
TEST_F(TryNavalMoveTest, AnInterceptionFollowsTheMove) {
  TNavalUnit* ship = ShipOf(utCruiser, UnitedKingdom);
  Place(*ship, kLand);
  TRL_TNM r = Tried({ship}, 1);
  r.InterceptionPossible = true;
  EXPECT_TRUE(Try(r));
  const std::vector<std::string> lines = logged();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[1].rfind("340,", 0), 0u) << lines[1];
  const auto intercepted = std::find_if(lines.begin() + 2, lines.end(), [](const std::string& l) {
    return l.rfind("564,", 0) == 0;
  });
  EXPECT_NE(intercepted, lines.end()) << "after the move";
}


// --- Carrying out a naval move ----------------------------------------------------------

// Five sea areas in a row, 0 to 4, each with its boxes in row 80 (Allied)
// and 81 (Axis) from column 100 + 10 x its number, and a German port on sea
// area 0. Germany acts for the phasing Axis.
constexpr TSmallPoint kHome{150, 30};

TSmallPoint Box(std::uint8_t Id, TSides Side, int Section = 0) {
  return {static_cast<std::int16_t>(100 + 10 * Id + Section),
          Side == TSides::sdAxis ? std::int16_t{81} : std::int16_t{80}};
}

// The sea lanes of the naval move tests, on a session whose stack world is
// built.
void BuildSeaLanes(Session& session) {
  TSeaAreaTable& areas = *session.seaAreas;
  TMap& map = *session.map;
  for (std::uint8_t id = 0; id < 5; ++id) {
    TSeaArea& area = *areas.GetItem(id);
    area.LegalSeaArea = true;
    for (int box = 0; box < 5; ++box) {
      for (TSides side : {TSides::sdAxis, TSides::sdAllied}) {
        const TSmallPoint hex = Box(id, side, box);
        area.SeaBoxes().SetBox(side, box, hex);
        map.SetHexSeaArea(hex.x, hex.y, id);
      }
    }
    area.AdjacentPorts().SetMap(&map);
    if (id > 0) area.SetAdjacent(static_cast<std::uint8_t>(id - 1), true, areas);
  }
  map.SetTerrain(kHome.x, kHome.y, TTerrainTypes::teClear);
  map.SetHexCountryID(kHome.x, kHome.y, Germany);
  map.SetHexControlID(kHome.x, kHome.y, Germany);
  map.SetPort(kHome.x, kHome.y, TPortTypes::ptMinor);
  TCoastalData coast;
  coast.Column = kHome.x;
  coast.Row = kHome.y;
  coast.AdjacentTotal = 1;
  coast.Adjacent[0] = 0;
  map.SetAdjacentSeaAreaData(kHome.x, kHome.y, coast);
  areas.GetItem(0)->AdjacentPorts().Add(kHome);
}

class NavalMoveToTest : public NavalMoveTest {
 protected:
  void SetUp() override {
    NavalMoveTest::SetUp();
    BuildSeaLanes(session());
    GermanyActsForThePhasingAxis();
  }

  TNavalUnit* Naval(TUnitType Type, TCountryID Country = Germany) {
    TNavalUnit* ship = Ship(Type, Country);
    ship->SetMove(5);
    ship->SetRange(5);
    return ship;
  }
  // The ships placed in port and picked up there, with their values.
  void PickUpInPort(const std::vector<TUnit*>& Ships) {
    for (TUnit* u : Ships) Place(*u, kHome);
    moving().PickUpPoint = MapLocationFull(kHome);
    for (TUnit* u : Ships) u->MoveToMovingStack(false);
    moving().SetStackValues(false, false);
  }
  const TNavalHexRecord& ValuesAt(TSmallPoint Hex) {
    std::int32_t index = -1;
    TNavalHexRecord* r = nullptr;
    moving().NavalHexList()->SearchForData(Hex.x, Hex.y, index, r);
    EXPECT_NE(r, nullptr);
    static TNavalHexRecord none;
    return r != nullptr ? *r : none;
  }
  void MoveToSea(std::uint8_t Id, bool Ask4Section, bool DroppingOff = false,
                 bool EnemyMove = false) {
    const TSmallPoint to = Box(Id, TSides::sdAxis);
    MoveTo(session(), {to.x, to.y, Ask4Section, DroppingOff, EnemyMove, false});
  }
  // The kinds of the first two lines logged (the try and the move; the
  // move's own effects follow), or of all when fewer.
  std::vector<std::string> loggedKinds() {
    std::vector<std::string> kinds;
    for (const std::string& line : logged()) {
      if (kinds.size() < 2) kinds.push_back(line.substr(0, line.find(',')));
    }
    return kinds;
  }
};

using Kinds = std::vector<std::string>;

TEST_F(NavalMoveToTest, AMoveFromPortIsTriedThenMadeIntoTheChosenBox) {
  TNavalUnit* cruiser = Naval(utCruiser);
  PickUpInPort({cruiser});
  const TNavalHexRecord there = ValuesAt(Box(0, TSides::sdAxis));
  ASSERT_GT(there.AvoidMP, 0);
  messages().ExpectNumber("move.choose_naval_section_box", 2);
  MoveToSea(0, true);
  ASSERT_EQ(messages().numberRequests.size(), 1u);
  EXPECT_EQ(messages().numberRequests[0].caption, "Choose Sea Section Box (Sea 0)");
  EXPECT_FALSE(messages().numberRequests[0].canCancel == false);
  const std::vector<std::string> lines = logged();
  ASSERT_EQ(loggedKinds(), (Kinds{"578", "340"}));
  const std::string used = std::to_string(there.AvoidMP) + "," + std::to_string(there.AvoidRange);
  // Into Axis box 2 from the port; no sentry, no Vichy, not from sea, saved
  // for undo, no interception, not loaded in port; the movement and range
  // the move uses; a naval move; one ship, one unit.
  EXPECT_EQ(lines[0], "578,0,0,0,102,81,0,0,150,30,0,0,0,0,-1,0,0," + used + ",-1,1,1,|1," +
                          Id(cruiser) + "," + used + "|");
  EXPECT_EQ(cruiser->Hex(), Box(0, TSides::sdAxis, 2));
  EXPECT_EQ(moving().Count(), 0);
  EXPECT_FALSE(moving().StackMoving());
}

// A click on the global map moves the stack in hand as a click on the
// detailed map does: a click anywhere in the sea area (here on the other
// side's box) gives the same tried move and move into the chosen box of the
// mover's side as the detailed map's click on that side's box.
class NavalGlobeClickTest : public NavalMoveToTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NavalGlobeClickTest, TheGlobeAndTheDetailedMapGiveTheSameLines) {
  const bool onGlobe = GetParam();
  TNavalUnit* cruiser = Naval(utCruiser);
  PickUpInPort({cruiser});
  const TNavalHexRecord there = ValuesAt(Box(0, TSides::sdAxis));
  messages().ExpectNumber("move.choose_naval_section_box", 2);
  if (onGlobe) {
    TGlobalMapWindow& globe = CreateGlobalMap(session());
    ASSERT_TRUE(GlobeMoveActive(session()));
    TGlobeDisplay& g = *globe.GlobeDisplay;
    g.FirstColumn = 0;
    g.FirstRow = 0;
    const TSmallPoint allied = Box(0, TSides::sdAllied);
    const TPoint at = g.HexToPixel(allied.x, allied.y);
    globe.GlobeMouseDown(at.x + 1, at.y + 1, mouse_shift::ssLeft);
  } else {
    MoveToSea(0, true);
  }
  ASSERT_EQ(messages().numberRequests.size(), 1u);
  EXPECT_EQ(messages().numberRequests[0].caption, "Choose Sea Section Box (Sea 0)");
  const std::vector<std::string> lines = logged();
  ASSERT_EQ(loggedKinds(), (Kinds{"578", "340"}));
  const std::string used = std::to_string(there.AvoidMP) + "," + std::to_string(there.AvoidRange);
  EXPECT_EQ(lines[0], "578,0,0,0,102,81,0,0,150,30,0,0,0,0,-1,0,0," + used + ",-1,1,1,|1," +
                          Id(cruiser) + "," + used + "|");
  EXPECT_EQ(cruiser->Hex(), Box(0, TSides::sdAxis, 2));
  EXPECT_EQ(moving().Count(), 0);
  FreeGlobalMap(session());
}

INSTANTIATE_TEST_SUITE_P(MapOrGlobe, NavalGlobeClickTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& Info) {
                           return std::string(Info.param ? "Globe" : "DetailedMap");
                         });

// A ship's naval move is its move of the phase: in the box it entered it
// cannot be taken up again, even with movement points left (only its undo
// lets it move once more).
TEST_F(NavalMoveToTest, AShipThatEnteredABoxCannotBeTakenUpAgainInThePhase) {
  TNavalUnit* cruiser = Naval(utCruiser);
  cruiser->SetSelectable(true);
  PickUpInPort({cruiser});
  ASSERT_TRUE(cruiser->Selectable());
  messages().ExpectNumber("move.choose_naval_section_box", 1);
  MoveToSea(0, true);
  ASSERT_EQ(cruiser->Hex(), Box(0, TSides::sdAxis, 1));
  EXPECT_FALSE(cruiser->Selectable());
  EXPECT_TRUE(cruiser->MovedInImpulse());
}

// Cancelling the section box window takes the move back: nothing is
// recorded and the ship is in port again, out of hand.
TEST_F(NavalMoveToTest, ACancelledSectionChoiceTakesTheMoveBack) {
  TNavalUnit* cruiser = Naval(utCruiser);
  PickUpInPort({cruiser});
  messages().ExpectNumber("move.choose_naval_section_box", std::nullopt);
  MoveToSea(0, true);
  EXPECT_TRUE(logged().empty());
  EXPECT_EQ(moving().Count(), 0);
  EXPECT_EQ(cruiser->Hex(), kHome);
  EXPECT_FALSE(moving().Moving());
  EXPECT_FALSE(moving().StackMoving());
  EXPECT_EQ(stacks().InterceptMovingStack->Count(), 0);
}

// The other player spent the last naval move of the neutral United States
// meanwhile: its computer refuses the try, and so does this one.
TEST_F(NavalMoveToTest, ANeutralPowerWithoutNavalMovesLeftKeepsTheStackInHand) {
  TNavalUnit* cruiser = Naval(utCruiser, UnitedStates);
  PickUpInPort({cruiser});
  TLimits limits = major(MC::mcUnitedStates)->CurrLimits();
  limits.NavalMoves = 0;
  major(MC::mcUnitedStates)->SetCurrLimits(limits);
  MoveToSea(0, false);
  EXPECT_EQ(loggedKinds(), (Kinds{"578"}));
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text,
            "Insufficient naval moves available for this neutral major power.");
  EXPECT_EQ(moving().Count(), 1);
  EXPECT_TRUE(moving().Moving());
  EXPECT_EQ(stacks().DropOffSourceStack ? stacks().DropOffSourceStack->Count() : 0, 0);
}

TEST_F(NavalMoveToTest, DroppedOffUnitsMoveAndTheRestStaysInHandThere) {
  TNavalUnit* stays = Naval(utCruiser);
  TNavalUnit* goesOn = Naval(utCruiser);
  PickUpInPort({stays, goesOn});
  const TNavalHexRecord there = ValuesAt(Box(0, TSides::sdAxis));
  messages().ExpectChoices("move.drop_off", std::vector<int>{0});
  MoveToSea(0, false, true);
  ASSERT_EQ(messages().multiListRequests.size(), 1u);
  EXPECT_EQ(messages().multiListRequests[0].items.size(), 2u);
  const std::vector<std::string> lines = logged();
  ASSERT_EQ(loggedKinds(), (Kinds{"578", "340"}));
  // Only the dropped ship is in the record, which no longer saves undo.
  EXPECT_NE(lines[0].find(",0,0,0,0,0,"), std::string::npos);
  EXPECT_NE(lines[0].find("|1," + Id(stays) + ","), std::string::npos);
  EXPECT_EQ(stays->Hex(), Box(0, TSides::sdAxis));
  // The other is picked up again where the first stopped, having spent
  // what getting there cost.
  ASSERT_EQ(moving().Count(), 1);
  EXPECT_EQ(moving().GetItem(0), goesOn);
  EXPECT_TRUE(moving().DroppedOff);
  EXPECT_TRUE(moving().CantCancelMove());
  EXPECT_TRUE(moving().Moving());
  EXPECT_EQ(moving().PickUpPoint.Hex, Box(0, TSides::sdAxis));
  EXPECT_EQ(goesOn->MPUsed(), there.AvoidMP);
  EXPECT_EQ(goesOn->RangeUsed(), there.AvoidRange);
  EXPECT_EQ(stacks().DropOffSourceStack->Count(), 0);
  EXPECT_EQ(stacks().InterceptMovingStack->Count(), 0);
}

TEST_F(NavalMoveToTest, ChoosingNoUnitToDropOffMovesTheWholeStack) {
  TNavalUnit* a = Naval(utCruiser);
  TNavalUnit* b = Naval(utCruiser);
  PickUpInPort({a, b});
  messages().ExpectChoices("move.drop_off", std::vector<int>{});
  MoveToSea(0, false, true);
  EXPECT_EQ(loggedKinds(), (Kinds{"578", "340"}));
  EXPECT_EQ(a->Hex(), Box(0, TSides::sdAxis));
  EXPECT_EQ(b->Hex(), Box(0, TSides::sdAxis));
  EXPECT_EQ(moving().Count(), 0);
  EXPECT_FALSE(moving().DroppedOff);
}

// --- The drop-off window -------------------------------------------------------------------

// Two cruisers picked up in port on their way to sea area 0's Axis box 0,
// with the window over them there.
class DropOffFormTest : public NavalMoveToTest {
 protected:
  void SetUp() override {
    NavalMoveToTest::SetUp();
    ships = {Naval(utCruiser), Naval(utCruiser)};
    PickUpInPort({ships[0], ships[1]});
    moving().NavalMoveLocation = Box(0, TSides::sdAxis);
  }
  TDropOffForm Form() {
    return TDropOffForm(session(), moving(), MapLocationFull(Box(0, TSides::sdAxis)));
  }
  std::vector<TNavalUnit*> ships;
};

// Ships with no movement left beyond the box must stop there: they start
// chosen, stay chosen, and Cancel drops them off all the same.
TEST_F(DropOffFormTest, UnitsThatMustStopStayChosen) {
  for (bool spent : {false, true}) {
    SCOPED_TRACE(spent ? "no movement left" : "movement left");
    const std::uint8_t cost = ValuesAt(Box(0, TSides::sdAxis)).AvoidMP;
    for (TNavalUnit* ship : ships) ship->SetMove(spent ? cost : 5);
    TDropOffForm form = Form();
    form.FormShow();
    ASSERT_EQ(form.Units.size(), 2u);
    EXPECT_EQ(form.ForceDrop, (std::vector<bool>{spent, spent}));
    form.UnitClick(0, false);
    form.SelectNoneClick();
    EXPECT_EQ(form.Selected, (std::vector<bool>{spent, spent}));
    EXPECT_EQ(form.CountText(),
              spent ? "2 units being dropped off." : "0 units being dropped off.");
    EXPECT_FALSE(form.LoadVisible) << "no loading at sea";

    messages().dropOffScript = [](TDropOffForm& shown) { EXPECT_TRUE(shown.CancelButClick()); };
    std::uint8_t cancelled = 9;
    EXPECT_EQ(ChooseUnitsToDropOff(session(), MapLocationFull(Box(0, TSides::sdAxis)), cancelled),
              spent);
    EXPECT_EQ(cancelled, spent ? 0 : 1);
    EXPECT_EQ(stacks().DropOffStack.Count(), spent ? 2 : 0);
  }
}

// With Germany's last naval move the stack moves as a whole: OK with one
// ship of two chosen is refused with the error, the whole stack may stop.
TEST_F(DropOffFormTest, AStackThatMovesTogetherStopsWholeOrNotAtAll) {
  TLimits limits = major(MC::mcGermany)->CurrLimits();
  limits.NavalMoves = 1;
  major(MC::mcGermany)->SetCurrLimits(limits);
  TDropOffForm form = Form();
  form.FormShow();
  EXPECT_TRUE(form.AllTogether);
  form.UnitClick(1, true);
  EXPECT_FALSE(form.OKButClick());
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text,
            "There are insufficient naval moves to drop off some units while others continue "
            "moving.  Either all must stop, or all must continue moving.");
  EXPECT_FALSE(form.Closed);
  form.SelectAllClick();
  EXPECT_EQ(form.SelectedCount(), 2);
  EXPECT_TRUE(form.OKButClick());
}

// A ship that stops while the other goes on cannot be taken back.
TEST_F(DropOffFormTest, StoppingWhileOthersGoOnClearsTheUndo) {
  for (TNavalUnit* ship : ships) ship->UndoSave(-1, 0, 0, false);
  TDropOffForm form = Form();
  form.FormShow();
  form.UnitClick(0, true);
  EXPECT_TRUE(form.OKButClick());
  EXPECT_EQ(ships[0]->UndoData, nullptr);
  EXPECT_NE(ships[1]->UndoData, nullptr);
}

// In a port the load button shows; it is enabled on a transport that a
// corps of the port can board, and pressing it runs the load command:
// Cancel loads nothing; a chosen corps boards once the stack has moved to
// the port, which the stack then remembers as loaded in port.
TEST_F(DropOffFormTest, TheLoadButtonLoadsOntoATransportInPort) {
  CancelStackMove(session());
  TNavalUnit* transport = Naval(utNavalTransport);
  TNavalUnit* cruiser = Naval(utCruiser);
  Place(*transport, Box(0, TSides::sdAxis));
  Place(*cruiser, Box(0, TSides::sdAxis));
  moving().PickUpPoint = MapLocationFull(Box(0, TSides::sdAxis));
  transport->MoveToMovingStack(false);
  cruiser->MoveToMovingStack(false);
  moving().SetStackValues(false, false);
  TLandUnit* corps = new TLandUnit("Corps", false, Germany, utInfantry, 1941);
  Place(*corps, kHome);
  moving().NavalMoveLocation = kHome;
  moving().NewLocation = MapLocationFull(kHome);
  TDropOffForm form(session(), moving(), MapLocationFull(kHome));
  form.FormShow();
  EXPECT_TRUE(form.LoadVisible);
  ASSERT_EQ(form.Units[0], transport);
  EXPECT_TRUE(form.LoadEnabled);
  form.SetCurrentRow(1);
  EXPECT_FALSE(form.LoadEnabled) << "a cruiser carries nothing";
  form.SetCurrentRow(0);
  std::vector<std::string> prompts;
  messages().unitDialogScript = [&prompts](TUnitDlg& dialog) {
    prompts.push_back(dialog.Dialog.Caption + "|" + dialog.Dialog.Prompt);
    ASSERT_EQ(dialog.Units.size(), 1u);
    dialog.CancelButClick();
  };
  form.LoadButtonClick();
  EXPECT_FALSE(form.AnyLoaded);
  EXPECT_EQ(corps->TransportedByWhom(), nullptr);
  EXPECT_FALSE(moving().LoadedInPort);
  messages().unitDialogScript = [&prompts](TUnitDlg& dialog) {
    prompts.push_back(dialog.Dialog.Caption + "|" + dialog.Dialog.Prompt);
    dialog.OKButClick();
  };
  form.LoadButtonClick();
  EXPECT_TRUE(form.AnyLoaded);
  EXPECT_EQ(corps->TransportedByWhom(), transport);
  EXPECT_EQ(transport->Hex(), kHome);
  EXPECT_TRUE(moving().LoadedInPort);
  EXPECT_EQ(prompts, (std::vector<std::string>(
                         2, "Select Unit To Be Transported|Select unit to be transported by:")));
}

// A move the enemy may intercept is recorded as such: the task force
// waits in the moving stack table while the enemy decides, and the stack
// in hand is empty.
TEST_F(NavalMoveToTest, AnInterceptedTaskForceWaitsForTheEnemysDecision) {
  TNavalUnit* enemy = Naval(utCruiser, UnitedKingdom);
  Place(*enemy, Box(0, TSides::sdAllied, 2));
  TNavalUnit* cruiser = Naval(utCruiser);
  PickUpInPort({cruiser});
  MoveToSea(0, false, false, true);
  bool intercepted = false;
  for (const std::string& line : logged()) intercepted = intercepted || line.rfind("564,", 0) == 0;
  EXPECT_TRUE(intercepted);
  EXPECT_EQ(moving().Count(), 0);
  EXPECT_FALSE(moving().StackMoving());
  ASSERT_NE(UnitStacks(session()).CurrentMovingStack(), nullptr);
  EXPECT_TRUE(UnitStacks(session()).CurrentMovingStack()->UnitInStack(cruiser));
}

TEST_F(NavalMoveToTest, ATaskForceMovedDuringAnInterceptionCarriesWhatItUsed) {
  TNavalUnit* cruiser = Naval(utCruiser);
  cruiser->SetMPUsed(1);
  cruiser->SetRangeUsed(2);
  PickUpInPort({cruiser});
  const TNavalHexRecord there = ValuesAt(Box(0, TSides::sdAxis));
  TMoveRequest request{Box(0, TSides::sdAxis).x, Box(0, TSides::sdAxis).y};
  TMoveExecution X(session(), moving(), request);
  X.Dest = MapLocationFullForSide(TSides::sdAxis, Box(0, TSides::sdAxis));
  ASSERT_TRUE(InterceptionMoveStep(X));
  const TRL_UMov& move = session().GRL().Record<TRL_UMov>();
  EXPECT_TRUE(move.InterceptionPossible);
  EXPECT_FALSE(move.SaveUndo);
  EXPECT_EQ(move.MaxMP, 1 + there.AvoidMP);
  EXPECT_EQ(move.MaxRange, 2 + there.AvoidRange);
  ASSERT_EQ(move.Units.size(), 1u);
  EXPECT_EQ(move.Units[0].Byte1, 1 + there.AvoidMP);
  EXPECT_EQ(move.Units[0].Byte2, 2 + there.AvoidRange);
  EXPECT_EQ(cruiser->Hex(), Box(0, TSides::sdAxis));
}

// --- Declarations made by moving a stack ---------------------------------------------------

TEST(ShoreBombardment, ThePlayerIsAskedOnlyWhenTheWeakestShipStillOverCommits) {
  struct Case {
    double land;
    double total;
    double smallest;
    bool asks;
  };
  // Land factors 5: a bombardment of 7 with a weakest ship of 2 still
  // reaches 5 without it; of 6.5 it does not.
  for (const Case& c : {Case{5, 7, 2, true}, Case{5, 6.5, 2, false}, Case{5, 5, 1, false},
                        Case{5, 4, 1, false}, Case{0, 1, 1, true}}) {
    SCOPED_TRACE(c.total);
    EXPECT_EQ(ShoreBombardmentOverCommits(c.land, c.total, c.smallest), c.asks);
  }
}

class DeclarationTest : public NavalMoveTest {
 protected:
  TLandUnit* PickedUpInfantry(TSmallPoint At) {
    TLandUnit* inf = Infantry();
    Place(*inf, At);
    moving().PickUpPoint = MapLocationFull(At);
    inf->MoveToMovingStack(false);
    return inf;
  }
};

// A unit retreating after a land combat moves alone: the first unit of the
// stack, one hex, whatever the try's check answers.
TEST_F(DeclarationTest, ARetreatTriesTheMoveOfTheStacksFirstUnitAlone) {
  GermanyActsForThePhasingAxis();
  // The retreat subphase is the land combats'; the record is what matters.
  SetPhase(TPhase::pLandMovement);
  TLandUnit* a = PickedUpInfantry(kLand);
  TLandUnit* b = Infantry();
  Place(*b, kLand);
  b->MoveToMovingStack(false);
  TMoveRequest request{kOtherLand.x, kOtherLand.y};
  TMoveExecution X(session(), moving(), request);
  ASSERT_TRUE(RetreatStep(X));
  const std::vector<std::string> lines = logged();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "577,0,0,0,55,21,0,0,54,21,0,0,0,0,1,1,21,55,|1," + Id(a) + ",1,0|");
}

// Land units dropped by paradrop join the attack on the hex: one undo save
// per unit, the units put back, then the attack, all one transaction.
TEST_F(DeclarationTest, ParadroppedLandUnitsJoinTheAttackInOneTransaction) {
  SetPhase(TPhase::pParadrop);
  TLandUnit* a = PickedUpInfantry(kLand);
  TLandUnit* b = Infantry();
  Place(*b, kLand);
  b->MoveToMovingStack(false);
  moving().NewLocation = MapLocationFull(kOtherLand);
  TMoveRequest request{kOtherLand.x, kOtherLand.y};
  TMoveExecution X(session(), moving(), request);
  X.First = moving().FirstMovingUnit();
  const std::int32_t trans = session().GRL().GRLTransNum;
  ASSERT_TRUE(ParadropLandUnitsStep(X));
  CloseRecordLog(session());
  std::ifstream in(session().GRL().RecordLogFileName, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
  OpenRecordLog(session());
  // The attack's number, then the undo saves' own, which the attack shares.
  const std::string t = std::to_string(trans + 2);
  // Joining the attack records its own lines after these.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_TRUE(lines[0].starts_with("584,")) << lines[0];
  EXPECT_NE(lines[0].find("," + t + ",0," + Id(a) + ",-1,0,0,0"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("," + t + ",0," + Id(b) + ",-1,0,0,0"), std::string::npos) << lines[1];
  EXPECT_EQ(lines[2].substr(lines[2].find(',', lines[2].find(',') + 1)),
            "," + t + ",0,21,55,2,|2," + Id(a) + ",0,0," + Id(b) + ",0,0|");
  EXPECT_EQ(moving().Count(), 0);
  EXPECT_EQ(a->Hex(), kLand);
  // Both joined the attack on the hex.
  const TLandCombatHex* combat = session().landCombats->FindCombat(kOtherLand);
  ASSERT_NE(combat, nullptr);
  EXPECT_EQ(combat->CombatHexUnits.Count(), 2);
}


// --- A naval move on two computers ----------------------------------------------------

// The move record a computer applied last, as its line.
std::string LineOf(Computer& c) {
  return GRLKinds().Find(TRL_UMov::Kind)->Write(c.session.GRL().Record<TRL_UMov>());
}

// The two-player game online in the naval movement phase on the sea lanes,
// Germany with three naval moves and the ships in its home port; answers
// their ids.
std::vector<std::uint16_t> BuildNavalMoveGame(Computer& c, std::int32_t LocalPlayer,
                                              const std::vector<TUnitType>& Ships, bool AtWar) {
  SessionScope scope(c.session);
  BuildTwoPlayerGame(c, 2, LocalPlayer);
  c.session.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(c.session);
  BuildSeaLanes(c.session);
  c.session.Game()->BypassPhase(TPhase::pNavalMovement);
  TMajorCountry* germany = c.session.countries->Major(TMajorCountries::mcGermany);
  germany->SetCurrLimits({5, 3, 5, 5, 5});
  if (AtWar) {
    TMajorCountry* france = c.session.countries->Major(TMajorCountries::mcFrance);
    germany->SetRelations(france->ID, TRelations::crWar);
    france->SetRelations(germany->ID, TRelations::crWar);
  }
  std::vector<std::uint16_t> ids;
  for (TUnitType type : Ships) {
    auto* ship = new TNavalUnit("Ship", Germany, type, 1940);
    ship->SetMove(5);
    ship->SetRange(5);
    ship->MoveInto({TUnitPlacement::upOnMap, kHome.x, kHome.y, TTurn::tJanFeb}, false);
    ids.push_back(static_cast<std::uint16_t>(ship->ID));
  }
  return ids;
}

// The deciding computer tries the move (578) and builds the move (340) in
// its effect; only the try travels, and the other computer builds the same
// move from it: the ships, their shared move number, the naval moves left,
// a submarine's starting hex and the undo end alike.
TEST(NavalMoveOnTwoComputers, TheTriedMoveAndTheMoveItBuildsLeaveBothAlike) {
  struct Case {
    const char* what;
    std::vector<TUnitType> ships;
    bool atWar;
    std::uint8_t navalMovesLeft;
  };
  const Case cases[] = {
      // A neutral power pays the record's naval moves, one per ship, once.
      {"a neutral power's two cruisers", {utCruiser, utCruiser}, false, 1},
      // At war the stack is one naval move; the submarine's origin becomes
      // one of its power's starting hexes.
      {"a cruiser and a submarine at war", {utCruiser, utSubmarine}, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TwoComputers net;
    const std::vector<std::uint16_t> ids = BuildNavalMoveGame(net.a, 0, c.ships, c.atWar);
    BuildNavalMoveGame(net.b, 1, c.ships, c.atWar);
    net.b.session.Game()->FDeciderP = net.b.session.players->GetItem(0);
    net.GoOnline();
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
    const TSmallPoint to = Box(0, TSides::sdAxis);
    const std::size_t sentBefore = net.a.transport().sent.size();
    {
      SessionScope scope(net.a.session);
      TMovingStack& moving = *UnitStacks(net.a.session).MovingStack;
      moving.PickUpPoint = MapLocationFull(kHome);
      for (std::uint16_t id : ids) net.a.session.gameUnits->GetItem(id)->MoveToMovingStack(false);
      moving.SetStackValues(false, false);
      MoveTo(net.a.session, {to.x, to.y, false, false, false, false});
      EXPECT_EQ(moving.Count(), 0);
    }
    const auto& sent = net.a.transport().sent;
    ASSERT_EQ(sent.size(), sentBefore + 1);
    EXPECT_TRUE(sent.back().starts_with("578,"));
    net.Settle();
    EXPECT_EQ(LineOf(net.a), LineOf(net.b));
    net.OnBoth([&](Computer& computer) {
      Session& session = computer.session;
      const TMajorCountry* germany = session.countries->Major(TMajorCountries::mcGermany);
      EXPECT_EQ(germany->CurrLimits().NavalMoves, c.navalMovesLeft);
      const auto* first = dynamic_cast<const TNavalUnit*>(session.gameUnits->GetItem(ids[0]));
      const auto* second = dynamic_cast<const TNavalUnit*>(session.gameUnits->GetItem(ids[1]));
      ASSERT_NE(first, nullptr);
      ASSERT_NE(second, nullptr);
      EXPECT_EQ(first->Hex(), to);
      EXPECT_EQ(second->Hex(), to);
      EXPECT_NE(first->NavalMoveNumber(), 0);
      EXPECT_EQ(first->NavalMoveNumber(), second->NavalMoveNumber());
      EXPECT_TRUE(first->UndoData != nullptr);
      const bool subStart = session.Game()->SubStartingHexes[static_cast<std::size_t>(
                                                                 TMajorCountries::mcGermany)]
                                .Find(kHome.x, kHome.y);
      EXPECT_EQ(subStart, c.ships[1] == utSubmarine);
      EXPECT_TRUE(session.control.TryMoveSucceeded);
    });
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
}

// --- The section box window ----------------------------------------------------------------

// A cruiser picked up in port on its way into sea area 0, and the window
// for it there.
class SectionFormTest : public NavalMoveToTest {
 protected:
  void SetUp() override {
    NavalMoveToTest::SetUp();
    cruiser = Naval(utCruiser);
    PickUpInPort({cruiser});
    moving().NewLocation = MapLocationFull(Box(0, TSides::sdAxis));
  }
  TSeaArea& area() { return *session().seaAreas->GetItem(0); }
  std::unique_ptr<TSectionForm> Form(std::uint8_t Kind, std::int32_t Max, std::int32_t Ext,
                                     bool Extended = false) {
    auto form = std::make_unique<TSectionForm>(session(), "test.section", Kind, area(), Max, Ext,
                                               std::uint8_t{1}, Extended);
    form->Prepare(moving());
    return form;
  }
  static std::string Enabled(const TSectionForm& F) {
    std::string on;
    for (bool e : F.SectionEnabled) on += e ? '1' : '0';
    return on;
  }
  TNavalUnit* cruiser = nullptr;
};

// The section buttons follow the reach (capped at 4; an unknown reach, -1,
// is read as a byte and opens boxes 0 to 3); with box 0 alone it is chosen and OK enabled, else nothing is
// chosen until the player clicks, and a button out of reach does nothing.
// The extended-range box shows only for naval air with a longer reach.
TEST_F(SectionFormTest, TheSectionsFollowTheReach) {
  struct Case {
    std::uint8_t kind;
    std::int32_t max, ext;
    bool extendedOnEntry;
    const char* enabled;
    bool extVisible, extEnabled, extChecked;
  };
  using namespace section_kind;
  for (const Case& c : {Case{kNavalMove, 0, 0, false, "10000", false, true, false},
                        Case{kNavalMove, 2, 2, false, "11100", false, true, false},
                        Case{kNavalMove, 7, 7, false, "11111", false, true, false},
                        Case{kNavalAir, 1, 1, false, "11000", false, true, false},
                        Case{kNavalAir, 1, 3, false, "11000", true, true, false},
                        Case{kNavalAir, 1, 3, true, "11110", true, false, true},
                        Case{kNavalAir, -1, 2, false, "11100", true, false, true},
                        Case{kFromMinorPort, -1, -1, false, "11110", false, false, true}}) {
    SCOPED_TRACE(std::to_string(c.kind) + ": " + std::to_string(c.max) + "/" +
                 std::to_string(c.ext) + (c.extendedOnEntry ? " extended" : ""));
    const auto form = Form(c.kind, c.max, c.ext, c.extendedOnEntry);
    EXPECT_EQ(Enabled(*form), c.enabled);
    EXPECT_EQ(form->ExtendedVisible, c.extVisible);
    EXPECT_EQ(form->ExtendedEnabled, c.extEnabled);
    EXPECT_EQ(form->ExtendedChecked, c.extChecked);
    const bool alone = std::string(c.enabled) == "10000";
    EXPECT_EQ(form->Section, alone ? 0 : -1);
    EXPECT_EQ(form->OKEnabled, alone);
    EXPECT_EQ(form->OKClick(), alone);
    if (alone) continue;
    const auto reach = static_cast<std::int32_t>(std::string(c.enabled).find('0'));
    if (reach > 0) {
      form->SectionClick(reach);
      EXPECT_FALSE(form->OKEnabled) << "out of reach";
    }
    form->SectionClick(1);
    EXPECT_EQ(form->Section, 1);
    EXPECT_TRUE(form->OKClick());
    EXPECT_EQ(form->ModResult, 1);
    EXPECT_FALSE(form->Cancelled);
  }
}

// Ticking "Fly at extended range" widens the reach but clears the chosen
// box and disables OK until one is chosen again; unticking narrows it.
TEST_F(SectionFormTest, TickingExtendedRangeClearsTheChoice) {
  const auto form = Form(section_kind::kNavalAir, 1, 3);
  form->SectionClick(1);
  ASSERT_TRUE(form->OKEnabled);
  form->ExtendedClick(true);
  EXPECT_EQ(Enabled(*form), "11110");
  EXPECT_EQ(form->Section, -1);
  EXPECT_FALSE(form->OKEnabled);
  form->SectionClick(3);
  EXPECT_TRUE(form->OKEnabled);
  form->ExtendedClick(false);
  EXPECT_EQ(Enabled(*form), "11000");
  EXPECT_EQ(form->Section, -1);
  EXPECT_FALSE(form->OKClick());
}

// The window takes the theme of this computer's major power: its colours
// for the choices always, for the prompt and list captions too unless the
// power is the United States; without a local power, the first theme.
TEST_F(SectionFormTest, TheWindowTakesTheLocalPowersTheme) {
  TKROVGame& game = *session().Game();
  struct Case {
    std::optional<TMajorCountries> local;
    int theme;
    bool labels;
  };
  for (const Case& c : {Case{TMajorCountries::mcGermany, static_cast<int>(TMajorCountries::mcGermany), true},
                        Case{TMajorCountries::mcUnitedStates,
                             static_cast<int>(TMajorCountries::mcUnitedStates), false},
                        Case{std::nullopt, 0, false}}) {
    SCOPED_TRACE(c.theme);
    game.FLocalMajorPower = c.local ? session().countries->Major(*c.local) : nullptr;
    const auto form = Form(section_kind::kNavalMove, 2, 2);
    EXPECT_EQ(form->PanelColor, MajorPowerColours(c.theme).Panel);
    EXPECT_EQ(form->FontColor, MajorPowerColours(c.theme).Font);
    EXPECT_EQ(form->LabelsInPowerColours, c.labels);
  }
}

// Interceptions cannot be cancelled: Cancel is refused and the window will
// not close before OK; the other kinds may be cancelled.
TEST_F(SectionFormTest, OnlyInterceptionsCannotBeCancelled) {
  for (std::uint8_t kind = 0; kind <= section_kind::kFightThrough; ++kind) {
    SCOPED_TRACE(static_cast<int>(kind));
    const bool intercepting = kind >= section_kind::kInterceptAsked;
    const auto form = Form(kind, 2, 2);
    EXPECT_EQ(form->FCancelAllowed, !intercepting);
    EXPECT_EQ(form->CloseQuery(), !intercepting);
    EXPECT_EQ(form->CancelClick(), !intercepting);
    EXPECT_EQ(form->ModResult, 2);
    EXPECT_TRUE(form->Cancelled);
    form->SectionClick(2);
    EXPECT_TRUE(form->OKClick());
    EXPECT_TRUE(form->CloseQuery());
  }
}

// The window's sentry mode and extended range are written back with the
// box; extended stays on when it was on. Cancelled, the box is 0 and the
// move is taken back.
TEST_F(SectionFormTest, TheChoicesAreWrittenBack) {
  messages().sectionFormScript = [](TSectionForm& form) {
    form.SentryModeClick(2);
    form.ExtendedClick(true);
    form.SectionClick(3);
    EXPECT_TRUE(form.OKClick());
  };
  std::int32_t max = 1, ext = 9, section = -1;
  std::uint8_t sentry = 1;
  bool extended = false;
  EXPECT_TRUE(ChooseSeaSectionBox(session(), "test.section", section_kind::kNavalAir, area(),
                                  moving(), max, sentry, extended, ext, section));
  EXPECT_EQ(ext, 4) << "capped";
  EXPECT_EQ(section, 3);
  EXPECT_EQ(sentry, 2);
  EXPECT_TRUE(extended);
  EXPECT_EQ(moving().Count(), 1);

  messages().sectionFormScript = [](TSectionForm& form) {
    EXPECT_TRUE(form.ExtendedChecked);
    form.SentryModeClick(0);
    EXPECT_TRUE(form.CancelClick());
  };
  EXPECT_FALSE(ChooseSeaSectionBox(session(), "test.section", section_kind::kNavalAir, area(),
                                   moving(), max, sentry, extended, ext, section));
  EXPECT_EQ(section, 0);
  EXPECT_EQ(sentry, 0);
  EXPECT_TRUE(extended);
  EXPECT_EQ(moving().Count(), 0);
  EXPECT_EQ(cruiser->Hex(), kHome);
}

// The sentry mode chosen travels in the move: a convoy goes on sentry at
// sea by the window's default for a convoy, and stays off it when the
// player chose "No units".
TEST_F(NavalMoveToTest, TheSentryModeChosenTravelsInTheMove) {
  for (const bool none : {false, true}) {
    SCOPED_TRACE(none ? "no units" : "convoy units");
    TNavalUnit* convoy = Naval(utConvoy);
    convoy->SetConvoy(2);
    PickUpInPort({convoy});
    messages().sectionFormScript = [none](TSectionForm& form) {
      EXPECT_EQ(form.SentryMode, 1);
      if (none) form.SentryModeClick(0);
      EXPECT_EQ(form.Reach(), 0) << "a convoy keeps to box 0";
      EXPECT_TRUE(form.OKClick());
    };
    MoveToSea(0, true);
    ASSERT_EQ(convoy->Hex(), Box(0, TSides::sdAxis, 0));
    EXPECT_EQ(convoy->Sentry(), !none);
  }
}

// A transport that picked its corps up in a coastal hex from inside the
// window: OK keeps the corps aboard and in the moving stack; Cancel puts
// it back where it stood, off the transport, by records, and takes the
// move back.
TEST_F(SectionFormTest, LoadingThenCancelPutsTheLoadedUnitsBack) {
  CancelStackMove(session());
  area().AdjacentHexes().AddHex(kHome);
  for (const bool cancel : {false, true}) {
    SCOPED_TRACE(cancel ? "cancelled" : "OK");
    TNavalUnit* transport = Naval(utNavalTransport);
    Place(*transport, Box(0, TSides::sdAxis, 2));
    TLandUnit* corps = new TLandUnit("Corps", false, Germany, utInfantry, 1941);
    Place(*corps, kHome);
    moving().PickUpPoint = MapLocationFull(Box(0, TSides::sdAxis, 2));
    moving().StartedAtSea = true;
    transport->MoveToMovingStack(false);
    moving().SetStackValues(false, false);
    moving().NewLocation = MapLocationFull(Box(0, TSides::sdAxis, 1));
    messages().unitDialogScript = [](TUnitDlg& dialog) { dialog.OKButClick(); };
    std::size_t shown = 0;
    messages().sectionFormScript = [&](TSectionForm& form) {
      EXPECT_FALSE(form.MayNotLoad);
      EXPECT_TRUE(form.LoadEnabled);
      form.MovingUnitClick(0);
      form.LoadButClick();
      EXPECT_TRUE(form.AnyLoaded);
      EXPECT_EQ(form.MStack.Count(), 2);
      shown = logged().size();
      form.SectionClick(1);
      EXPECT_TRUE(cancel ? form.CancelClick() : form.OKClick());
    };
    std::int32_t max = 1, ext = 1, section = -1;
    std::uint8_t sentry = 0;
    bool extended = false;
    EXPECT_EQ(ChooseSeaSectionBox(session(), "test.section", section_kind::kNavalMove, area(),
                                  moving(), max, sentry, extended, ext, section),
              !cancel);
    ASSERT_GT(shown, 0u);
    if (!cancel) {
      EXPECT_EQ(corps->TransportedByWhom(), transport);
      EXPECT_TRUE(moving().UnitInStack(corps));
      EXPECT_EQ(section, 1);
      CancelStackMove(session());
      continue;
    }
    EXPECT_EQ(corps->TransportedByWhom(), nullptr);
    EXPECT_EQ(corps->Hex(), kHome);
    EXPECT_FALSE(corps->MovedInTurn());
    EXPECT_EQ(moving().Count(), 0);
    EXPECT_EQ(transport->Hex(), Box(0, TSides::sdAxis, 2));
    std::vector<std::string> kinds;
    const std::vector<std::string> lines = logged();
    for (std::size_t i = shown; i < lines.size(); ++i) {
      kinds.push_back(lines[i].substr(0, lines[i].find(',')));
    }
    ASSERT_FALSE(kinds.empty());
    EXPECT_EQ(kinds.front(), "399") << "the unload goes first, by its record";
  }
}

}  // namespace move_execution_naval_test
}  // namespace veltrana::testing
