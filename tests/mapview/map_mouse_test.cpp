// The map's mouse: which shift values are gestures and how "Move Ctrl Key"
// swaps Ctrl; on a small world, what the presses pick up, rotate and open
// (a carried unit's transport, the pick-up hex's top unit, a transport's
// block, the unit menu's second unit, the hover windows); and on two
// computers a land move made by mouse, after each step of which both hold
// the same game, undo data and entry numbers.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../movement/land_paths.h"
#include "../units/stack_fixture.h"
#include "game/land_combat.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "mapview/map_key_commands.h"
#include "mapview/map_mouse.h"
#include "mapview/map_windows.h"
#include "mapview/screen_layouts.h"
#include "mapview/status_feedback.h"
#include "movement/move_control.h"
#include "movement/move_cursors.h"
#include "units/moving_stack.h"
#include "support/fake_map_windows.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "tables/undo_data.h"
#include "panels/game_stack_viewer.h"
#include "ui/main_form.h"
#include "ui/undo_commands.h"
#include "panels/units_in_hex.h"
#include "units/unit_location_text.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {
namespace map_mouse_test {

using namespace testing;
using namespace mouse_shift;
using MC = TMajorCountries;

TEST(MouseGestures, EachShiftValueIsOneGestureOrNone) {
  struct Case {
    std::uint16_t shift;
    TMouseGesture gesture;
  } cases[] = {
      {8, TMouseGesture::LeftClick},        {12, TMouseGesture::CtrlClick},
      {9, TMouseGesture::NextUnitToTop},    {10, TMouseGesture::BottomUnitToTop},
      {72, TMouseGesture::DoubleClick},     {16, TMouseGesture::UnitMenu},
      {20, TMouseGesture::UnitMenu},        {18, TMouseGesture::UnitMenuSecond},
      {17, TMouseGesture::ToggleSelectable}, {11, TMouseGesture::None},
      {32, TMouseGesture::None},            {40, TMouseGesture::None},
      {0, TMouseGesture::None},             {13, TMouseGesture::None},
  };
  for (const Case& c : cases) EXPECT_EQ(MouseGestureOf(c.shift), c.gesture) << c.shift;
}

TEST(MouseGestures, MoveCtrlKeySwapsCtrlOnlyOverALegalMove) {
  struct Case {
    bool option;
    int cursor;
    std::uint16_t in, out;
  } cases[] = {
      {true, kCursorCrosshair, 8, 12},  {true, kCursorCrosshair, 12, 8},
      {true, 140, 8, 12},               {true, kCursorCrosshair, 9, 13},
      {true, kCursorCrosshair, 16, 16}, {true, kCursorX, 8, 8},
      {true, kCursorX, 12, 12},         {true, kCursorCrosshairX, 8, 8},
      {false, kCursorCrosshair, 8, 8},  {false, kCursorCrosshair, 12, 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyMoveCtrlKey(c.in, c.option, c.cursor), c.out)
        << c.option << " " << c.cursor << " " << c.in;
  }
}

// --- One computer ----------------------------------------------------------------------------

class MapMouse : public GameTest {
 protected:
  void SetUp() override {
    Build(1);
    session().gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(session());
    AttachMapWindowHost(session(), &host);
    map = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
    map->visible = true;
  }
  void TearDown() override {
    TruncateDetailedMaps(session(), 0);
    AttachMapWindowHost(session(), nullptr);
  }
  void Press(TSmallPoint hex, std::uint16_t shift) {
    TMapMouseArgs args;
    args.Hex = hex;
    args.Shift = shift;
    MapMouseDown(session(), args);
  }
  TLandUnit* Corps(TSmallPoint hex) {
    auto* u = new TLandUnit("Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
    u->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    u->SetSelectable(true);
    return u;
  }
  // A transport at sea carrying the given units, in the hex's stack right
  // after it.
  TNavalUnit* TransportCarrying(std::vector<TUnit*> cargo) {
    auto* ship = new TNavalUnit("Ship", fixture::Germany, TUnitType::utNavalTransport, 1940);
    ship->MoveInto({TUnitPlacement::upOnMap, kSea.x, kSea.y, TTurn::tJanFeb}, false);
    ship->SetTransType(TTransType::trtyIng1);
    for (std::size_t i = 0; i < cargo.size(); ++i) {
      ship->SetTransLink(static_cast<int>(i) + 1, cargo[i]);
      cargo[i]->SetTransType(TTransType::trtyBy1);
      cargo[i]->SetTransLink(1, ship);
    }
    return ship;
  }
  // The display order of the hex, top first, by unit number.
  std::vector<std::int32_t> Shown(TSmallPoint hex) {
    std::vector<std::int32_t> ids;
    for (const TUnit* U : DisplayOrderOf(session(), *UnitStacks(session()).UnitStackTable->GetItem(hex.x, hex.y))) {
      ids.push_back(U->ID);
    }
    return ids;
  }
  void ShowInOrder(TSmallPoint hex, std::vector<TUnit*> units) {
    std::vector<std::int32_t>& order = MapMouseStateOf(session()).DisplayOrder[hex.x * 1000 + hex.y];
    order.clear();
    for (const TUnit* U : units) order.push_back(U->ID);
  }
  TMovingStack& Moving() { return *UnitStacks(session()).MovingStack; }

  FakeMapWindowHost host;
  FakeMapWindow* map = nullptr;
};

// Shift+left on T carrying A and B, and C: the transport's block passes as
// one, so C comes up, then T; a carried unit is never left on top. Alt+left
// brings the bottom block back. Only this computer's display order changes.
TEST_F(MapMouse, RotatingAStackMovesATransportWithItsCargo) {
  auto* a = Corps(kSea);
  auto* b = Corps(kSea);
  TNavalUnit* t = TransportCarrying({a, b});
  auto* c = Corps(kSea);
  ShowInOrder(kSea, {t, a, b, c});
  const TMapStack& stack = *UnitStacks(session()).UnitStackTable->GetItem(kSea.x, kSea.y);
  std::vector<const TUnit*> gameOrder;
  for (std::int32_t i = 0; i < stack.Count(); ++i) gameOrder.push_back(stack.GetItem(i));

  Press(kSea, ssShift | ssLeft);
  EXPECT_EQ(Shown(kSea), (std::vector<std::int32_t>{c->ID, t->ID, a->ID, b->ID}));
  Press(kSea, ssShift | ssLeft);
  EXPECT_EQ(Shown(kSea), (std::vector<std::int32_t>{t->ID, a->ID, b->ID, c->ID}));
  Press(kSea, ssAlt | ssLeft);
  EXPECT_EQ(Shown(kSea), (std::vector<std::int32_t>{c->ID, t->ID, a->ID, b->ID}));
  Press(kSea, ssAlt | ssLeft);
  EXPECT_EQ(Shown(kSea), (std::vector<std::int32_t>{t->ID, a->ID, b->ID, c->ID}));
  for (std::int32_t i = 0; i < stack.Count(); ++i) EXPECT_EQ(stack.GetItem(i), gameOrder[static_cast<std::size_t>(i)]);
}

// Shift+left shows the next unit on the map: the unit data panel names it
// too, not the game's first unit of the stack.
TEST_F(MapMouse, TheUnitDataPanelNamesTheUnitTurnedToTheTop) {
  Corps(kLand);
  Corps(kLand);
  const TMapStack& stack = *UnitStacks(session()).UnitStackTable->GetItem(kLand.x, kLand.y);
  Press(kLand, ssShift | ssLeft);
  const TUnit* top = DisplayTopUnit(session(), stack);
  ASSERT_NE(top, stack.GetItem(0));
  TMouseShift leftShift;
  leftShift.Left = leftShift.Shift = true;
  ShowHexStatusUnits(session(), kLand.x, kLand.y, leftShift);
  EXPECT_EQ(UnitPanelsOf(session()).UniversalUnitData.OldUnitID, top->ID);
  // The order is the game's: a game left (a restore, a new game) forgets it.
  EndGameScreenLayout(session());
  EXPECT_EQ(DisplayTopUnit(session(), stack), stack.GetItem(0));
}

// The pointer leaves the map with a unit in hand: the hint line and the
// panels of the hex under the cursor empty, the theatre, area and land
// region panels keep theirs, no hex is under the cursor and the moving
// stack's picture is taken off.
TEST_F(MapMouse, LeavingTheMapEmptiesTheHexStatusPanels) {
  TMainForm form(session());
  host.mainForm = &form;
  Corps(kLand);
  Press(kLand, ssLeft);
  ASSERT_EQ(Moving().Count(), 1);
  MapMouseMove(session(), kOtherLand, false, TShiftState{});
  const TStatusPanels over = form.Status;
  ASSERT_FALSE(over.HexName.empty());
  ASSERT_FALSE(over.Terrain.empty());
  ASSERT_FALSE(form.HelpText.empty());
  MapMouseLeave(session());
  const TStatusPanels& left = form.Status;
  for (const std::string* panel : {&left.Adjacent, &left.Weather, &left.WeatherZone, &left.Terrain,
                                   &left.HexName, &left.Control, &left.FactRes}) {
    EXPECT_EQ(*panel, "");
  }
  EXPECT_EQ(left.TheaterOfOperations, over.TheaterOfOperations);
  EXPECT_EQ(left.AreaOfOperations, over.AreaOfOperations);
  EXPECT_EQ(left.LandRegion, over.LandRegion);
  EXPECT_EQ(form.HelpText, "");
  EXPECT_EQ(MapMouseStateOf(session()).HelpTextColor, kStatusGrey);
  EXPECT_EQ(MapWindowsOf(session()).HexUnderCursor, (TSmallPoint{-1, -1}));
  ASSERT_NE(MapAreaTableOf(session()), nullptr);
  EXPECT_FALSE(MapAreaTableOf(session())->ShowMovingStack());
  // The unit stays in hand; back over the map the panels fill again.
  EXPECT_EQ(Moving().Count(), 1);
  MapMouseMove(session(), kOtherLand, false, TShiftState{});
  EXPECT_EQ(form.Status.HexName, over.HexName);
  host.mainForm = nullptr;
}

TEST_F(MapMouse, AltRightNamesTheSecondUnitWhenTheThirdCarriesIt) {
  auto* x = Corps(kSea);
  auto* a = Corps(kSea);
  TNavalUnit* t = TransportCarrying({a});
  ShowInOrder(kSea, {x, a, t});
  Press(kSea, ssAlt | ssRight);
  EXPECT_EQ(MapMouseStateOf(session()).UnitMenuUnit, a->ID);
  Press(kSea, ssRight);
  EXPECT_EQ(MapMouseStateOf(session()).UnitMenuUnit, x->ID);
  ASSERT_TRUE(MapMouseStateOf(session()).UnitMenuPress.has_value());
  EXPECT_EQ(MapMouseStateOf(session()).UnitMenuPress->Shift, ssRight);
}

// Double-clicks on an empty hex switch the hover windows: the flyout on
// land, the naval review at sea, each closing the other.
TEST_F(MapMouse, DoubleClicksSwitchTheHoverWindows) {
  TMapMouseState& state = MapMouseStateOf(session());
  state.FlyoutOn = true;
  state.NavalReviewOn = true;
  Press(kOtherLand, ssLeft | ssDouble);
  EXPECT_FALSE(state.FlyoutOn);
  Press(kOtherLand, ssLeft | ssDouble);
  EXPECT_TRUE(state.FlyoutOn);
  EXPECT_FALSE(state.NavalReviewOn);
  Press(kSea, ssLeft | ssDouble);
  EXPECT_TRUE(state.NavalReviewOn);
  EXPECT_FALSE(state.FlyoutOn);
  Press(kSea, ssLeft | ssDouble);
  EXPECT_FALSE(state.NavalReviewOn);
}

TEST_F(MapMouse, ALeftPressOnACarriedUnitPicksUpItsTransport) {
  auto* a = Corps(kSea);
  a->SetSelectable(false);
  TNavalUnit* t = TransportCarrying({a});
  t->SetSelectable(true);
  ShowInOrder(kSea, {a, t});
  Press(kSea, ssLeft);
  EXPECT_TRUE(Moving().UnitInStack(t));
  EXPECT_FALSE(Moving().Updating());
}

// Ctrl-click on the hex the stack was picked up from adds that hex's top
// unit; the other presses with Shift and Alt held do nothing.
TEST_F(MapMouse, CtrlClickOnThePickUpHexAddsTheTopUnit) {
  Corps(kLand);
  Corps(kLand);
  Corps(kLand);
  Press(kLand, ssLeft);
  ASSERT_EQ(Moving().Count(), 1);
  EXPECT_EQ(Moving().PickUpPoint.Hex, kLand);
  Press(kLand, ssShift | ssAlt | ssLeft);
  Press(kLand, ssMiddle);
  EXPECT_EQ(Moving().Count(), 1);
  Press(kLand, ssCtrl | ssLeft);
  EXPECT_EQ(Moving().Count(), 2);
  // Hovering over a hex in hand changes nothing and says what a press does.
  TMapMouseArgs over;
  over.Hex = kLand;
  MapMouseMove(session(), over);
  EXPECT_EQ(Moving().Count(), 2);
  EXPECT_NE(map->Cursor, kCursorDefault);
}

TEST_F(MapMouse, WithNothingInHandTheHandShowsOverSelectableUnits) {
  auto* u = Corps(kLand);
  TMapMouseArgs over;
  over.Hex = kLand;
  MapMouseMove(session(), over);
  EXPECT_EQ(map->Cursor, kCursorHandPoint);
  EXPECT_EQ(MapMouseStateOf(session()).HelpTextColor, 0x739E00);
  u->SetSelectable(false);
  MapMouseMove(session(), over);
  EXPECT_EQ(map->Cursor, kCursorDefault);
  over.Hex = kOtherLand;
  MapMouseMove(session(), over);
  EXPECT_EQ(map->Cursor, kCursorDefault);
  EXPECT_EQ(MapMouseStateOf(session()).HelpTextColor, 0x808080);
}


// Esc puts the stack in hand back, and the hint line and the cursor show the
// hex under the mouse for the empty hand at once, as a move of the mouse
// there would.
TEST_F(MapMouse, EscShowsTheEmptyHandsHintAtOnce) {
  TMainForm form(session());
  host.mainForm = &form;
  Corps(kLand);
  Press(kLand, ssLeft);
  ASSERT_EQ(Moving().Count(), 1);
  MapMouseMove(session(), kOtherLand, false, TShiftState{});
  const std::string held = form.HelpText;
  const int heldCursor = map->Cursor;
  EXPECT_TRUE(MapKeyPress(session(), '\x1b'));
  EXPECT_EQ(Moving().Count(), 0);
  const std::string afterEsc = form.HelpText;
  const int cursorAfterEsc = map->Cursor;
  MapMouseMove(session(), kOtherLand, false, TShiftState{});
  EXPECT_EQ(afterEsc, form.HelpText);
  EXPECT_EQ(cursorAfterEsc, map->Cursor);
  EXPECT_NE(held + std::to_string(heldCursor), afterEsc + std::to_string(cursorAfterEsc));
  host.mainForm = nullptr;
}


// A stack put down by a click: the hint line is that of the empty hand at
// once, not the hint of the move just made.
TEST_F(MapMouse, APutDownShowsTheEmptyHandsHintAtOnce) {
  TMainForm form(session());
  host.mainForm = &form;
  for (TSmallPoint hex : {kLand, kOtherLand}) {
    session().map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    session().map->SetHexCountryID(hex.x, hex.y, fixture::Germany);
    session().map->SetHexControlID(hex.x, hex.y, fixture::Germany);
  }
  game().BypassPhase(TPhase::pLandMovement);
  TMajorCountry* germany = major(MC::mcGermany);
  TLimits limits = germany->CurrLimits();
  limits.LandMoves = 3;
  germany->SetCurrLimits(limits);
  TLandUnit* corps = Corps(kLand);
  corps->SetMove(6);
  corps->SetOutOfSupply(false);
  Press(kLand, ssLeft);
  ASSERT_EQ(Moving().Count(), 1);
  MapMouseMove(session(), kOtherLand, false, TShiftState{});
  const std::string held = form.HelpText;
  Press(kOtherLand, ssLeft);
  ASSERT_EQ(Moving().Count(), 0);
  ASSERT_EQ(corps->Hex(), kOtherLand);
  const std::string afterDrop = form.HelpText;
  MapMouseMove(session(), kOtherLand, false, TShiftState{});
  EXPECT_EQ(afterDrop, form.HelpText);
  EXPECT_NE(held, afterDrop);
  host.mainForm = nullptr;
}


// In the declaration phase a Ctrl-click on an enemy hex attacks it with
// every uncommitted neighbour but the HQs, a double-click with the HQs too;
// a press on a hex no unit may attack declares nothing.
TEST_F(MapMouse, InTheDeclarationPhaseThePressesAttackWithAllUnits) {
  struct Case {
    const char* what;
    std::uint16_t shift;
    TSmallPoint target;
    bool withHQ;
    bool declared;
  } cases[] = {
      {"Ctrl-click", ssCtrl | ssLeft, kOtherLand, false, true},
      {"double-click", ssLeft | ssDouble, kOtherLand, true, true},
      {"a hex of one's own", ssCtrl | ssLeft, kLand, false, false},
  };
  TMajorCountry* germany = major(MC::mcGermany);
  TMajorCountry* commonwealth = major(MC::mcCommonwealth);
  germany->SetSide(TSides::sdAxis);
  commonwealth->SetSide(TSides::sdAllied);
  germany->SetRelations(commonwealth->ID, TRelations::crWar);
  commonwealth->SetRelations(germany->ID, TRelations::crWar);
  TLimits limits = germany->TotalLimits();
  limits.LandAttacks = 2;
  germany->SetTotalLimits(limits);
  limits = germany->CurrLimits();
  limits.LandAttacks = 2;
  germany->SetCurrLimits(limits);
  session().map->SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::Commonwealth);
  game().FPhasingSide = TSides::sdAxis;
  game().FNonPhasingSide = TSides::sdAllied;
  game().BypassPhase(TPhase::pLandCombatDeclaration);
  const auto unit = [](TCountryID country, TSmallPoint hex, TUnitType type) {
    auto* u = new TLandUnit("Corps", false, country, type, 1941);
    u->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    u->SetMove(4);
    u->SetCombat(3);
    u->SetOutOfSupply(false);
    return u;
  };
  const TUnit* a = unit(fixture::Germany, kLand, TUnitType::utInfantry);
  const TUnit* b = unit(fixture::Germany, kLand, TUnitType::utInfantry);
  const TUnit* hq = unit(fixture::Germany, kLand, TUnitType::utInfantryHQ);
  unit(fixture::Commonwealth, kOtherLand, TUnitType::utInfantry);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Press(c.target, c.shift);
    const TLandCombatHex* combat = session().landCombats->FindCombat(kOtherLand);
    ASSERT_EQ(combat != nullptr, c.declared);
    EXPECT_EQ(MapMouseStateOf(session()).ReferenceHex, c.target);
    if (combat == nullptr) continue;
    EXPECT_EQ(MapMouseStateOf(session()).TargetHex, kOtherLand);
    std::vector<const TUnit*> attackers;
    for (std::int32_t i = 0; i < combat->CombatHexUnits.Count(); ++i) {
      attackers.push_back(combat->CombatHexUnits.GetItem(i));
    }
    EXPECT_EQ(attackers, c.withHQ ? (std::vector<const TUnit*>{a, b, hq}) : (std::vector<const TUnit*>{a, b}));
    AUndoAllExecute(session());
  }
}

// A Ctrl-click at sea under a legal cursor that makes no sense is refused
// with its error, and the ship stays in hand: all must stop at the end of
// its range with Germany's last naval move; with that last move and range
// left, the stack cannot split; a stack that started at sea drops nothing
// off there.
TEST_F(MapMouse, CtrlClickRefusalsAtSea) {
  constexpr TSmallPoint kOpenSea{45, 59};
  struct Case {
    const char* what;
    std::uint8_t navalMovesLeft;
    std::uint8_t rangeLeft;
    bool startedAtSea;
    const char* text;
  } cases[] = {
      {"at the end of its range", 1, 0, false,
       "Using Ctrl-Left-Click doesn't make any sense since all the units must stop in the hex."},
      {"the last naval move", 1, 5, false,
       "There are insufficient naval moves to drop off some units while others continue moving.  "
       "Either all must stop, or all must continue moving."},
      {"a stack that started at sea", 5, 5, true,
       "There is no reason to Ctrl-Left-Click on this sea area."},
  };
  // Germany at war, so its fleet may sail.
  major(MC::mcGermany)->SetSide(TSides::sdAxis);
  major(MC::mcCommonwealth)->SetSide(TSides::sdAllied);
  major(MC::mcGermany)->SetRelations(major(MC::mcCommonwealth)->ID, TRelations::crWar);
  major(MC::mcCommonwealth)->SetRelations(major(MC::mcGermany)->ID, TRelations::crWar);
  auto* ship = new TNavalUnit("Ship", fixture::Germany, TUnitType::utCruiser, 1940);
  ship->MoveInto({TUnitPlacement::upOnMap, kSea.x, kSea.y, TTurn::tJanFeb}, false);
  game().BypassPhase(TPhase::pNavalMovement);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TLimits limits = major(MC::mcGermany)->CurrLimits();
    limits.NavalMoves = c.navalMovesLeft;
    major(MC::mcGermany)->SetCurrLimits(limits);
    Moving().PickUpPoint = MapLocationFull(kSea);
    ship->MoveToMovingStack(false);
    Moving().StartedAtSea = c.startedAtSea;
    Moving().MaxNavalRange = Moving().MaxNavalMovement = c.rangeLeft;
    const TUnitLocationFull to = MapLocationFullForSide(TSides::sdAxis, kOpenSea);
    TNavalHexRecord record;
    record.X = static_cast<std::uint16_t>(to.RefCol);
    record.Y = static_cast<std::uint16_t>(to.RefRow);
    record.HexFull = to;
    record.ValidMove = true;
    Moving().NavalHexList()->Add(record);
    messages().ClearShown();
    MapMouseMove(session(), kOpenSea, false, TShiftState{});
    ASSERT_TRUE(InLegalMoveSet(map->Cursor)) << map->Cursor;
    ASSERT_FALSE(InEnemyInterceptionSet(map->Cursor)) << map->Cursor;
    Press(kOpenSea, ssCtrl | ssLeft);
    ASSERT_EQ(messages().Shown().size(), 1u);
    EXPECT_EQ(messages().Shown().back().text, c.text);
    EXPECT_TRUE(Moving().UnitInStack(ship));
    CancelStackMove(session());
    EXPECT_EQ(ship->Hex(), kSea);
  }
}

// The Units-in-Hex window locked on a hex with two of its three units
// chosen: a left press on that hex takes just those two and unlocks the
// window; locked on another hex, the press picks up as usual.
TEST_F(MapMouse, APressOnTheLockedHexTakesTheUnitsChosenInTheUnitsInHexWindow) {
  Corps(kLand);
  Corps(kLand);
  Corps(kLand);
  Corps(kOtherLand);
  AUnitsInHexExecute(session());
  TUnitsInHexForm& form = *UnitPanelsOf(session()).UnitsInHexForm;
  form.SetLockedStack(kLand.x, kLand.y);
  ASSERT_TRUE(form.Visible);
  ASSERT_TRUE(form.Locked());
  ASSERT_EQ(form.StackViewerUPanel.Count(), 3);
  form.StackViewerUPanel.SelectItem(0, true);
  form.StackViewerUPanel.SelectItem(2, true);
  const TUnit* first = form.Viewer().ItemUnit(0);
  const TUnit* third = form.Viewer().ItemUnit(2);

  Press(kOtherLand, ssLeft);
  EXPECT_EQ(Moving().Count(), 1);
  EXPECT_EQ(Moving().PickUpPoint.Hex, kOtherLand);
  CancelStackMove(session());
  form.SetLockedStack(kLand.x, kLand.y);
  form.StackViewerUPanel.SelectItem(0, true);
  form.StackViewerUPanel.SelectItem(2, true);

  Press(kLand, ssLeft);
  ASSERT_EQ(Moving().Count(), 2);
  EXPECT_TRUE(Moving().UnitInStack(first));
  EXPECT_TRUE(Moving().UnitInStack(third));
  EXPECT_EQ(Moving().PickUpPoint.Hex, kLand);
  EXPECT_FALSE(Moving().Updating());
  EXPECT_FALSE(form.Locked());
  CancelStackMove(session());
  UnitPanelsOf(session()).UnitsInHexForm.reset();
}

// A factory moved by rail within Siberia in the scenario "Fascist Tide"
// always costs 3 rail moves; elsewhere, in another scenario or for another
// unit the cost is the unit's own.
TEST_F(MapMouse, AFactoryRailMovedWithinSiberiaInFascistTideCostsThree) {
  session().countries->NamedIDs[static_cast<std::size_t>(TNamedCountry::ncSiberia)] = fixture::USSR;
  session().map->SetHexCountryID(kOtherLand.x, kOtherLand.y, fixture::USSR);
  game().BypassPhase(TPhase::pRailMovement);
  struct Case {
    const char* what;
    TScenarioType scenario;
    TUnitType type;
    TSmallPoint to;
    bool three;
  } cases[] = {
      {"a factory in Siberia", TScenarioType::scFascistTide, TUnitType::utFactory, kOtherLand, true},
      {"another scenario", TScenarioType::scGlobalWar, TUnitType::utFactory, kOtherLand, false},
      {"outside Siberia", TScenarioType::scFascistTide, TUnitType::utFactory, kLand, false},
      {"not a factory", TScenarioType::scFascistTide, TUnitType::utInfantry, kOtherLand, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    session().setup.scenario = c.scenario;
    auto* u = new TLandUnit("Unit", false, fixture::Germany, c.type, 1941);
    u->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
    Moving().PickUpPoint = MapLocationFull(kLand);
    u->MoveToMovingStack(false);
    const TStatusInputs in = StatusInputsFor(session(), c.to, 0, TMoveResult::mvOK, MapLocationFull(c.to));
    const std::int32_t own = u->RailMoveCost(in.RailHexes);
    ASSERT_NE(own, 3);
    EXPECT_EQ(in.RailCost, c.three ? 3 : own);
    if (c.three) {
      EXPECT_EQ(StatusFeedback(in, kCursorCrosshair).Text.rfind("3 rail moves (", 0), 0u);
    }
    CancelStackMove(session());
  }
}

// "d" moves the view a column east with a stack in hand: the feedback is
// that of the hex now under the mouse, one column east.
TEST_F(MapMouse, TheViewMovedByKeyShowsTheFeedbackOfTheNewHex) {
  Corps(kLand);
  Press(kLand, ssLeft);
  ASSERT_EQ(Moving().Count(), 1);
  map->Cursor = kCursorDefault;
  ASSERT_EQ(MapWindowsOf(session()).HexUnderCursor, kLand);
  EXPECT_TRUE(MapKeyPress(session(), 'd'));
  EXPECT_EQ(MapWindowsOf(session()).HexUnderCursor, kOtherLand);
  EXPECT_TRUE(map->Cursor == kCursorX || InLegalMoveSet(map->Cursor)) << map->Cursor;
  CancelStackMove(session());
}

// --- Two computers ---------------------------------------------------------------------------

constexpr std::uint8_t kInternetMode = 2;

TUnitLocation AtHex(TSmallPoint hex) {
  return {TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb};
}

void BuildLandMoveGame(Computer& c, std::int32_t localPlayer, const std::vector<TSmallPoint>& strip) {
  SessionScope scope(c.session);
  BuildTwoPlayerGame(c, kInternetMode, localPlayer);
  c.session.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(c.session);
  for (TSmallPoint hex : strip) {
    c.session.map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    c.session.map->SetHexCountryID(hex.x, hex.y, fixture::Germany);
    c.session.map->SetHexControlID(hex.x, hex.y, fixture::Germany);
  }
  c.session.Game()->BypassPhase(TPhase::pLandMovement);
  TMajorCountry* germany = c.session.countries->Major(MC::mcGermany);
  TLimits limits = germany->CurrLimits();
  limits.LandMoves = 3;
  germany->SetCurrLimits(limits);
}

// Pick-up, a Ctrl-click step, a plain click, then a pick-up put back with
// Esc and a rotation by Shift+left: after each step both computers hold the
// same game and entry number, and the undo of the step move leads back to
// the hex of the last plain click on both.
TEST(MapMouseOnTwoComputers, ALandMoveByMouseKeepsTheComputersTogether) {
  const std::vector<TSmallPoint> strip = Strip(kLand, 6);
  TwoComputers net;
  BuildLandMoveGame(net.a, 0, strip);
  BuildLandMoveGame(net.b, 1, strip);
  net.b.session.Game()->FDeciderP = net.b.session.players->GetItem(0);
  net.GoOnline();
  std::vector<std::int32_t> ids;
  for (int i = 0; i < 2; ++i) {
    for (Computer* c : {&net.a, &net.b}) {
      SessionScope scope(c->session);
      auto* unit = new TLandUnit("Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
      unit->MoveInto(AtHex(kLand), false);
      unit->SetMove(6);
      unit->SetOutOfSupply(false);
      unit->SetSelectable(true);
      if (c == &net.a) ids.push_back(unit->ID);
    }
  }
  FakeMapWindowHost host;
  AttachMapWindowHost(net.a.session, &host);
  FakeMapWindow* map = nullptr;
  {
    SessionScope scope(net.a.session);
    map = static_cast<FakeMapWindow*>(ANewMapWindowExecute(net.a.session));
    map->visible = true;
  }
  // While A holds units its map stacks lack them: the held units are
  // compared one by one with B's until the move is over.
  auto sameEntries = [&net](const char* step) {
    SCOPED_TRACE(step);
    net.Settle();
    EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
  };
  auto same = [&net](const char* step) {
    SCOPED_TRACE(step);
    net.Settle();
    EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  };
  auto press = [&net](TSmallPoint hex, std::uint16_t shift) {
    SessionScope scope(net.a.session);
    TMapMouseArgs args;
    args.Hex = hex;
    args.Shift = shift;
    MapMouseDown(net.a.session, args);
  };
  TMovingStack& moving = *UnitStacks(net.a.session).MovingStack;
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));

  const std::int32_t before = net.a.session.GRL().GRLEntryNum;
  const std::uint64_t onB = TwoComputers::Digest(net.b);
  press(kLand, ssCtrl | ssLeft);
  EXPECT_EQ(moving.Count(), 2);
  sameEntries("pick-up");
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, before);
  EXPECT_EQ(TwoComputers::Digest(net.b), onB);

  press(strip[2], ssCtrl | ssLeft);
  EXPECT_EQ(map->Cursor, kCursorDefault);
  EXPECT_EQ(moving.Count(), 2);
  EXPECT_EQ(moving.PickUpPoint.Hex, strip[2]);
  sameEntries("Ctrl-click step");
  for (const std::int32_t id : ids) {
    const TUnit& onA = *net.a.session.gameUnits->GetItem(id);
    const TUnit& onBUnit = *net.b.session.gameUnits->GetItem(id);
    EXPECT_TRUE(onA.OnTheMove);
    EXPECT_EQ(onBUnit.Hex(), strip[2]);
    EXPECT_EQ(onA.MPUsed(), onBUnit.MPUsed());
    ASSERT_NE(onA.UndoData, nullptr);
    ASSERT_NE(onBUnit.UndoData, nullptr);
    EXPECT_EQ(onA.UndoData->UUL, onBUnit.UndoData->UUL);
  }

  press(strip[4], ssLeft);
  EXPECT_EQ(moving.Count(), 0);
  same("plain click");
  for (Computer* c : {&net.a, &net.b}) {
    for (const std::int32_t id : ids) {
      const TUnit& U = *c->session.gameUnits->GetItem(id);
      EXPECT_EQ(U.Hex(), strip[4]);
      ASSERT_NE(U.UndoData, nullptr);
      EXPECT_EQ(U.UndoData->UUL.Column, kLand.x);
      EXPECT_EQ(U.UndoData->UUL.Row, kLand.y);
    }
  }

  const std::int32_t afterMove = net.a.session.GRL().GRLEntryNum;
  for (Computer* c : {&net.a, &net.b}) {
    for (const std::int32_t id : ids) c->session.gameUnits->GetItem(id)->SetSelectable(true);
  }
  press(strip[4], ssLeft);
  EXPECT_EQ(moving.Count(), 1);
  {
    SessionScope scope(net.a.session);
    EXPECT_TRUE(EscMovingStack(net.a.session));
  }
  EXPECT_EQ(moving.Count(), 0);
  same("Esc");
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, afterMove);

  press(strip[4], ssShift | ssLeft);
  same("Shift+left");
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, afterMove);
  {
    SessionScope scope(net.a.session);
    const TMapStack& stack = *UnitStacks(net.a.session).UnitStackTable->GetItem(strip[4].x, strip[4].y);
    EXPECT_NE(DisplayTopUnit(net.a.session, stack), stack.GetItem(0));
    TruncateDetailedMaps(net.a.session, 0);
  }
  AttachMapWindowHost(net.a.session, nullptr);
}

}  // namespace map_mouse_test
}  // namespace veltrana
