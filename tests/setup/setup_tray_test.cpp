// The set-up tray's model: the statuses a click gives a unit, the lines of
// the air list and their slot figures, the last-slot and reserve questions,
// the choice of the group shown, an empty tray, a press on the map that
// drops the units in hand only on a hex where they may go, and the arrival
// check of reinforcements.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "countries/major_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/game_subphases.h"
#include "game/options.h"
#include "game/phase_obj.h"
#include "world/map.h"
#include "movement/move_control.h"
#include "movement/move_execution.h"
#include "units/move_results.h"
#include "units/moving_stack.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_units.h"
#include "savegame/saved_setup_file.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "support/game_fixture.h"
#include "support/fake_map_windows.h"
#include "mapview/map_mouse.h"
#include "mapview/map_windows.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace {

using UT = TUnitType;

constexpr TUnitLocation kInSetUp{TUnitPlacement::upSetup, 0, 0, TTurn::tJanFeb};

class SetupTrayTest : public GameTest {
 protected:
  void SetUp() override {
    BuildTwoPlayerGame(computer, 0);
    session().gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(session());
    game().BypassPhase(TPhase::pSetup);
    Option(TOptionalRule::Pilots, true);
    tray = std::make_unique<TSetupForm>(session());
  }
  void TearDown() override { tray.reset(); }

  void Option(TOptionalRule rule, bool on) {
    session().setup.optionalRules[static_cast<std::size_t>(rule)] = on;
  }
  TAirUnit* Plane(UT type = UT::utFighter, std::uint8_t cost = 3) {
    auto* plane = new TAirUnit("Bf 109", 1940, type, fixture::Germany);
    plane->SetCost(cost);
    plane->MoveInto(kInSetUp, false);
    return plane;
  }
  TLandUnit* Corps() {
    auto* corps = new TLandUnit("Corps", false, fixture::Germany, UT::utInfantry, 1940);
    corps->MoveInto(kInSetUp, false);
    return corps;
  }
  TNavalUnit* Carrier() {
    auto* carrier = new TNavalUnit("Graf Zeppelin", fixture::Germany, UT::utCarrier, 1940);
    carrier->MoveInto(kInSetUp, false);
    return carrier;
  }
  // A group of the tray holding the units, with free fighter (cost 3)
  // slots; its line is added to the tray.
  TSetupStack& Group(const std::vector<TUnit*>& units, std::uint8_t f3Slots = 0) {
    TSetupGroups& groups = SetupGroups(session());
    const auto id = static_cast<std::uint16_t>(groups.SetupStackTable.size() + 1);
    auto stack = std::make_unique<TSetupStack>(TSetupLocation{}, id);
    stack->AirUnitType[static_cast<std::size_t>(TSetupAirUnitType::aF3)] = f3Slots;
    auto start = std::make_unique<TSetupStack>(TSetupLocation{}, id);
    start->AirUnitType = stack->AirUnitType;
    for (TUnit* u : units) {
      u->SetSetupGroupIndex(id);
      u->SetSetupStatus(1);
      stack->TUnitStack::Add(u);
      start->TUnitStack::Add(u);
    }
    groups.SetupStackTable.push_back(std::move(stack));
    groups.StartingUnitsStacks.push_back(std::move(start));
    tray->Groups.push_back("Group " + std::to_string(id));
    return *groups.SetupStackTable.back();
  }
  std::int32_t Entries() { return session().GRL().GRLEntryNum; }

  std::unique_ptr<TSetupForm> tray;
};

// One click on a unit of each kind in each status, by the plain click and
// by the control click.
TEST_F(SetupTrayTest, AClickMovesEachKindOfUnitThroughItsStatuses) {
  Option(TOptionalRule::CarrierPlanes, true);
  struct Case {
    const char* kind;
    bool control;
    std::uint8_t after[8];  // by old status 1 to 7 (index 0 unused)
  };
  const Case cases[] = {
      {"carrier air", false, {0, 2, 5, 4, 5, 2, 1, 7}},
      {"carrier air", true, {0, 1, 1, 2, 3, 2, 1, 2}},
      {"other air", false, {0, 4, 4, 4, 5, 4, 4, 7}},
      {"other air", true, {0, 1, 1, 1, 1, 4, 1, 4}},
      {"carrier", false, {0, 5, 5, 5, 5, 1, 5, 7}},
      {"carrier", true, {0, 1, 1, 1, 1, 1, 1, 1}},
      {"land", false, {0, 4, 4, 4, 5, 4, 4, 7}},
      {"land", true, {0, 4, 4, 4, 4, 4, 4, 4}},
  };
  for (const Case& c : cases) {
    for (std::uint8_t old = 1; old <= 7; ++old) {
      SCOPED_TRACE(std::string(c.kind) + (c.control ? " control " : " click ") +
                   std::to_string(old));
      tray = std::make_unique<TSetupForm>(session());
      SetupGroups(session()).SetupStackTable.clear();
      SetupGroups(session()).StartingUnitsStacks.clear();
      TUnit* unit = nullptr;
      const std::string kind = c.kind;
      if (kind == "carrier air") unit = Plane(UT::utCarrierAir);
      if (kind == "other air") unit = Plane();
      if (kind == "carrier") unit = Carrier();
      if (kind == "land") unit = Corps();
      Group({unit}, 5);
      SetupGroups(session()).SetupStackTable[0]->AirUnitType.fill(5);
      SetupGroups(session()).StartingUnitsStacks[0]->AirUnitType.fill(5);
      tray->GroupsItemIndex = 0;
      unit->SetSetupStatus(old);
      EXPECT_TRUE(tray->ChangeStatus(*unit, c.control));
      EXPECT_EQ(unit->SetupStatus(), c.after[old]);
    }
  }
  // Without carrier planes a carrier plane given a pilot is assigned at once.
  Option(TOptionalRule::CarrierPlanes, false);
  TUnit* plane = Plane(UT::utCarrierAir);
  Group({plane}, 5);
  SetupGroups(session()).SetupStackTable.back()->AirUnitType.fill(5);
  tray->GroupsItemIndex = static_cast<std::int32_t>(tray->Groups.size()) - 1;
  plane->SetSetupStatus(1);
  tray->ChangeStatus(*plane, false);
  EXPECT_EQ(plane->SetupStatus(), 4);
}

// The air list shows the free slots and the fighters still undecided; with
// enough slots an undecided fighter reads "Ready"; the line only reads.
TEST_F(SetupTrayTest, AnUndecidedFighterShowsItsFreeSlotsAndTheUndecidedOnes) {
  std::vector<TUnit*> fighters{Plane(), Plane(), Plane()};
  Group(fighters, 2);
  tray->SelectLocationGroup();
  ASSERT_EQ(tray->AirViewer.Count(), 3);
  EXPECT_EQ(tray->SetupStatusText(*fighters[0]), "F3 2/3");
  EXPECT_EQ(fighters[0]->SetupStatus(), 1);

  SetupGroups(session())
      .SetupStackTable[0]
      ->AirUnitType[static_cast<std::size_t>(TSetupAirUnitType::aF3)] = 3;
  EXPECT_EQ(tray->SetupStatusText(*fighters[0]), "Ready");
  tray->SettleSetupStatus(*fighters[0]);
  EXPECT_EQ(fighters[0]->SetupStatus(), 4);
}

// Taking the last slot asks first: Yes sends the other undecided fighters
// to the air reserve, one record each, and assigns a pilot; No changes
// nothing.
TEST_F(SetupTrayTest, TheLastSlotIsTakenOnlyWhenThePlayerConfirms) {
  std::vector<TUnit*> fighters{Plane(), Plane(), Plane()};
  TSetupStack& group = Group(fighters, 1);
  tray->SelectLocationGroup();
  ASSERT_EQ(tray->AirViewer.Count(), 3);
  TUnit* chosen = tray->AirViewer.Unit(0);

  const std::int32_t before = Entries();
  messages().ExpectYesNo("setup.last_air_slot", false);
  EXPECT_FALSE(tray->ChangeStatus(*chosen, false));
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(group.AirUnitType[static_cast<std::size_t>(TSetupAirUnitType::aF3)], 1);
  for (TUnit* f : fighters) EXPECT_EQ(f->SetupStatus(), 1);

  messages().ExpectYesNo("setup.last_air_slot", true);
  EXPECT_TRUE(tray->ChangeStatus(*chosen, false));
  EXPECT_EQ(chosen->SetupStatus(), 4);
  EXPECT_EQ(group.AirUnitType[static_cast<std::size_t>(TSetupAirUnitType::aF3)], 0);
  EXPECT_EQ(Entries(), before + 3) << "two placements in the reserve and one pilot";
  EXPECT_EQ(session().GRL().Record<TRL_PPlc>().UNum, chosen->ID);
  for (TUnit* f : fighters) {
    if (f == chosen) continue;
    EXPECT_EQ(f->SetupStatus(), 6);
    EXPECT_TRUE(f->InReservePool);
    EXPECT_FALSE(group.UnitInStack(f));
  }
  EXPECT_EQ(tray->AirViewer.Count(), 1);

  // Letting the slot go brings the others back from the reserve, each
  // through a record, so that the other computers see them back.
  const std::int32_t beforeRelease = Entries();
  EXPECT_TRUE(tray->ChangeStatus(*chosen, true));
  EXPECT_EQ(chosen->SetupStatus(), 1);
  EXPECT_EQ(Entries(), beforeRelease + 3) << "the pilot freed and two placements in set-up";
  for (TUnit* f : fighters) {
    EXPECT_EQ(f->SetupStatus(), 1);
    EXPECT_FALSE(f->InReservePool);
    EXPECT_TRUE(group.UnitInStack(f));
  }
  EXPECT_EQ(tray->AirViewer.Count(), 3);
  // The message names the type, not the line's counts.
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text,
            "Air units of the 'F3' type were moved back to the setup list.");
}

// A later tray of the phase (an earlier power's groups stand ahead of its
// own in the full stacks, with the same ids) whose first group was placed
// whole: letting a slot go in its second group, now its first line, brings
// back that group's own fighter from the reserve, never the earlier tray's,
// and the free count never rises above what the group started with.
TEST_F(SetupTrayTest, ASlotLetGoAfterAnEarlierGroupLeftUsesTheGroupsOwnStart) {
  TSetupGroups& groups = SetupGroups(session());
  TUnit* earlier = Plane();
  earlier->SetSetupGroupIndex(1);
  earlier->SetSetupStatus(6);
  for (std::uint16_t id : {1, 2}) {
    auto start = std::make_unique<TSetupStack>(TSetupLocation{}, id);
    start->AirUnitType[static_cast<std::size_t>(TSetupAirUnitType::aF3)] = 3;
    if (id == 1) start->TUnitStack::Add(earlier);
    groups.StartingUnitsStacks.push_back(std::move(start));
  }
  TUnit* corps = Corps();
  Group({corps});
  std::vector<TUnit*> fighters{Plane(), Plane()};
  TSetupStack& second = Group(fighters, 1);
  groups.SetupStackTable[0]->TUnitStack::DeleteUnit(corps);
  tray->DeleteGroupLine(0);
  ASSERT_EQ(tray->GroupsItemIndex, 0);
  ASSERT_EQ(tray->SelectedGroup(), &second);
  ASSERT_EQ(tray->AirViewer.Count(), 2);

  TUnit* chosen = tray->AirViewer.Unit(0);
  TUnit* other = chosen == fighters[0] ? fighters[1] : fighters[0];
  messages().ExpectYesNo("setup.last_air_slot", true);
  ASSERT_TRUE(tray->ChangeStatus(*chosen, false));
  ASSERT_EQ(other->SetupStatus(), 6);
  const auto f3 = static_cast<std::size_t>(TSetupAirUnitType::aF3);
  ASSERT_EQ(second.AirUnitType[f3], 0);

  EXPECT_TRUE(tray->ChangeStatus(*chosen, true));
  EXPECT_EQ(second.AirUnitType[f3], 1);
  EXPECT_EQ(other->SetupStatus(), 1);
  EXPECT_EQ(other->SetupGroupIndex(), 2);
  EXPECT_TRUE(second.UnitInStack(other));
  EXPECT_EQ(earlier->SetupStatus(), 6);
  EXPECT_FALSE(second.UnitInStack(earlier));
  EXPECT_EQ(tray->AirViewer.Count(), 2);

  tray->ReleaseAirSlot(*chosen, false);
  EXPECT_EQ(second.AirUnitType[f3], 1) << "the group started with one fighter slot";
}

// "Res" on an air unit the set-up needs asks; No stops the command, Yes
// frees its pilot before the unit goes to the reserve, and the emptied
// group leaves the tray.
TEST_F(SetupTrayTest, ResOnANeededAirUnitAsksAndFreesItsPilotFirst) {
  TUnit* fighter = Plane();
  TUnit* other = Plane();
  Group({fighter, other}, 1);
  tray->SelectLocationGroup();
  ASSERT_EQ(tray->AirViewer.Count(), 2);
  messages().ExpectYesNo("setup.last_air_slot", true);
  ASSERT_TRUE(tray->ChangeStatus(*fighter, false));
  ASSERT_EQ(fighter->SetupStatus(), 4);
  ASSERT_EQ(other->SetupStatus(), 6);
  tray->AirViewer.SelectOnly(tray->AirViewer.LineOf(fighter));

  const std::int32_t before = Entries();
  messages().ExpectYesNo("setup.required_air_unit_to_reserve", false);
  tray->ButReserveMouseDown(false);
  EXPECT_EQ(Entries(), before);
  EXPECT_EQ(fighter->SetupStatus(), 4);

  messages().ExpectYesNo("setup.required_air_unit_to_reserve", true);
  tray->ButReserveMouseDown(false);
  EXPECT_EQ(Entries(), before + 2) << "the pilot freed, then the unit placed";
  const TRL_PPlc& pilot = session().GRL().Record<TRL_PPlc>();
  const TRL_UPlc& placed = session().GRL().Record<TRL_UPlc>();
  EXPECT_EQ(pilot.UNum, fighter->ID);
  EXPECT_FALSE(pilot.Value);
  EXPECT_EQ(placed.UNum, fighter->ID);
  EXPECT_LT(pilot.EntryNum, placed.EntryNum);
  EXPECT_TRUE(fighter->InReservePool);
  EXPECT_EQ(fighter->SetupStatus(), 6);
  EXPECT_TRUE(SetupGroups(session()).SetupStackTable.empty());
  EXPECT_TRUE(tray->Groups.empty());
  EXPECT_FALSE(tray->Visible);
}

// The group shown is the selected one or the next with units, wrapping
// once; with none the tray lets the phase end; a group of reserve-pool air
// units alone is dropped.
TEST_F(SetupTrayTest, SelectingAGroupSkipsEmptyOnesWrapsOnceAndEndsWithDone) {
  TUnit* corps = Corps();
  Group({});
  Group({});
  Group({corps});
  tray->GroupsItemIndex = 1;
  tray->SelectLocationGroup();
  EXPECT_EQ(tray->GroupsItemIndex, 2);
  EXPECT_EQ(tray->LandNavalViewer.Count(), 1);

  SetupGroups(session()).SetupStackTable[2]->TUnitStack::DeleteUnit(corps);
  shell().doneEnabled = false;
  tray->GroupsItemIndex = 2;
  tray->SelectLocationGroup();
  EXPECT_TRUE(shell().doneEnabled);

  TUnit* reserved = Plane();
  reserved->InReservePool = true;
  Group({reserved});
  const std::size_t lines = tray->Groups.size();
  tray->GroupsItemIndex = static_cast<std::int32_t>(lines) - 1;
  tray->SelectLocationGroup();
  EXPECT_EQ(tray->Groups.size(), lines - 1);
  EXPECT_EQ(SetupGroups(session()).SetupStackTable.size(), lines - 1);
}

// A corps clicked goes in hand; a cancelled move puts it back in the tray,
// ready again.
TEST_F(SetupTrayTest, ACancelledMoveGivesTheUnitsInHandBackToTheTray) {
  TUnit* corps = Corps();
  Group({corps});
  corps->SetSetupStatus(4);
  tray->SelectLocationGroup();
  ASSERT_EQ(tray->LandNavalViewer.Count(), 1);
  tray->LandNavalViewerClick(0, false);
  ASSERT_EQ(corps->SetupStatus(), 5);
  ASSERT_TRUE(corps->OnTheMove);
  ASSERT_TRUE(tray->SetupStackMoving);
  SetupGroups(session()).SetupForm = std::move(tray);
  TSetupForm& open = *SetupFormOf(session());
  CancelStackMove(session());
  EXPECT_FALSE(corps->OnTheMove);
  EXPECT_EQ(corps->SetupStatus(), 4);
  EXPECT_FALSE(open.SetupStackMoving);
  EXPECT_EQ(open.TrayUnitsInHand.Count(), 0);
  EXPECT_EQ(open.LandNavalViewer.Lines.at(0), "Ready");
}

// A land line shows selected exactly while its unit is in hand: a second
// click puts the corps back and unselects the line, and so does a cancelled
// move.
TEST_F(SetupTrayTest, ALandLineIsSelectedOnlyWhileItsUnitIsInHand) {
  TUnit* corps = Corps();
  TUnit* other = Corps();
  Group({corps, other});
  for (TUnit* u : {corps, other}) u->SetSetupStatus(4);
  tray->SelectLocationGroup();
  ASSERT_EQ(tray->LandNavalViewer.Count(), 2);
  const auto selected = [this] { return tray->LandNavalViewer.Selected; };
  tray->LandNavalViewerClick(0, false);
  ASSERT_EQ(corps->SetupStatus(), 5);
  EXPECT_EQ(selected(), (std::vector<bool>{true, false}));
  tray->LandNavalViewerClick(0, false);
  ASSERT_EQ(corps->SetupStatus(), 4);
  EXPECT_EQ(selected(), (std::vector<bool>{false, false}));
  tray->LandNavalViewerClick(1, false);
  tray->LandNavalViewerClick(0, false);
  EXPECT_EQ(selected(), (std::vector<bool>{true, true}));
  SetupGroups(session()).SetupForm = std::move(tray);
  TSetupForm& open = *SetupFormOf(session());
  CancelStackMove(session());
  EXPECT_EQ(open.LandNavalViewer.Selected, (std::vector<bool>{false, false}));
}

// Each click on the tray gathers the hand afresh, picking the units already
// in hand up again: cancelling still puts every unit back once, in order.
TEST_F(SetupTrayTest, UnitsTakenOneClickAtATimeGoBackOnceWhenTheMoveIsCancelled) {
  TUnit* first = Corps();
  TUnit* second = Corps();
  TUnit* third = Corps();
  Group({first, second, third});
  for (TUnit* u : {first, second, third}) u->SetSetupStatus(4);
  tray->SelectLocationGroup();
  ASSERT_EQ(tray->LandNavalViewer.Count(), 3);
  tray->LandNavalViewerClick(0, false);
  tray->LandNavalViewerClick(1, false);
  tray->LandNavalViewerClick(2, false);
  ASSERT_EQ(session().unitStacks->MovingStack->Count(), 3);
  EXPECT_EQ(session().unitStacks->MovingStack->PickUpPlaces.size(), 3u);
  SetupGroups(session()).SetupForm = std::move(tray);
  TSetupForm& open = *SetupFormOf(session());
  ASSERT_NO_THROW(CancelStackMove(session()));
  for (TUnit* u : {first, second, third}) {
    EXPECT_FALSE(u->OnTheMove);
    EXPECT_EQ(u->SetupStatus(), 4);
  }
  EXPECT_EQ(open.TrayUnitsInHand.Count(), 0);
  EXPECT_EQ(session().unitStacks->MovingStack->Count(), 0);
}

// A fighter taken in hand and put back by a cancel no longer reads as in
// hand on its line.
TEST_F(SetupTrayTest, ACancelledFighterLineNoLongerReadsInStack) {
  TUnit* plane = Plane();
  Group({plane}, 1);
  tray->SelectLocationGroup();
  ASSERT_EQ(tray->AirViewer.Count(), 1);
  for (int click = 0; click < 3 && !plane->OnTheMove; ++click) tray->AirViewerClick(0, false);
  ASSERT_TRUE(plane->OnTheMove);
  ASSERT_EQ(tray->AirViewer.Lines.at(0), "In Stack");
  SetupGroups(session()).SetupForm = std::move(tray);
  TSetupForm& open = *SetupFormOf(session());
  CancelStackMove(session());
  EXPECT_FALSE(plane->OnTheMove);
  EXPECT_NE(open.AirViewer.Lines.at(0), "In Stack");
}

// Without the optional rule Pilots a fighter put back by a cancel is
// undecided again, and the slot it took is free again (its pilot freed by a
// record).
TEST_F(SetupTrayTest, ACancelledFighterGivesItsSlotBack) {
  Option(TOptionalRule::Pilots, false);
  std::vector<TUnit*> fighters{Plane(), Plane(), Plane()};
  TSetupStack& group = Group(fighters, 2);
  const auto f3 = static_cast<std::size_t>(TSetupAirUnitType::aF3);
  tray->SelectLocationGroup();
  TUnit* plane = tray->AirViewer.Unit(0);
  for (int click = 0; click < 3 && !plane->OnTheMove; ++click) tray->AirViewerClick(0, false);
  ASSERT_TRUE(plane->OnTheMove);
  ASSERT_EQ(group.AirUnitType[f3], 1);
  SetupGroups(session()).SetupForm = std::move(tray);
  CancelStackMove(session());
  EXPECT_EQ(plane->SetupStatus(), 1);
  EXPECT_EQ(group.AirUnitType[f3], 2);
  EXPECT_EQ(session().GRL().Record<TRL_PPlc>().UNum, plane->ID);
  EXPECT_FALSE(session().GRL().Record<TRL_PPlc>().Value);
}

// A transport in hand pressed on an inland hex stays in hand: a ship has
// no room there. Pressed on a port of the same country it is set up.
TEST_F(SetupTrayTest, APressDropsAShipInHandOnlyWhereItMayBeSetUp) {
  TMap& map = *session().map;
  for (TSmallPoint hex : {kLand, kOtherLand}) map.SetHexControlID(hex.x, hex.y, fixture::Germany);
  map.SetPort(kOtherLand.x, kOtherLand.y, TPortTypes::ptMajor);
  auto* transport = new TNavalUnit("1st Transport", fixture::Germany, UT::utNavalTransport, 1940);
  transport->MoveInto(kInSetUp, false);
  Group({transport});
  transport->SetSetupStatus(4);
  tray->SelectLocationGroup();
  tray->LandNavalViewerClick(0, false);
  ASSERT_TRUE(transport->OnTheMove);
  SetupGroups(session()).SetupForm = std::move(tray);
  session().view.setupFormExists = true;
  // A left press on the map window, as its mouse gives it.
  testing::FakeMapWindowHost host;
  AttachMapWindowHost(session(), &host);
  ANewMapWindowExecute(session())->SetVisible(true);
  const auto press = [this](TSmallPoint hex) {
    TMapMouseArgs args;
    args.Hex = hex;
    args.Shift = mouse_shift::ssLeft;
    MapMouseDown(session(), args);
  };

  press(kLand);
  EXPECT_TRUE(transport->OnTheMove);
  EXPECT_EQ(UnitStacks(session()).MovingStack->Count(), 1);

  press(kOtherLand);
  TruncateDetailedMaps(session(), 0);
  AttachMapWindowHost(session(), nullptr);
  EXPECT_TRUE(transport->OnMap);
  EXPECT_EQ(transport->Hex(), kOtherLand);
  EXPECT_EQ(transport->SetupStatus(), 7);
}

// Germany places reinforcements; kLand is its one city, and no port.
class ArrivalTest : public SetupTrayTest {
 protected:
  void SetUp() override {
    SetupTrayTest::SetUp();
    TMap& map = *session().map;
    for (TSmallPoint hex : {kLand, kOtherLand}) map.SetHexControlID(hex.x, hex.y, fixture::Germany);
    map.SetCity(kLand.x, kLand.y, TCityTypes::cyCity);
    map.FCityList.Add(TSiteClass::City, kLand.x, kLand.y, nullptr);
    game().BypassDate(TDate(TTurn::tJulAug, 1941));
    game().BypassPhase(TPhase::pReinforcement);
    game().FLocalMajorPower = session().countries->Major(TMajorCountries::mcGermany);
    game().PhaseObject(TPhase::pReinforcement)
        ->SetCurrentSubPhase(TMajorCountries::mcGermany,
                             static_cast<std::uint8_t>(TReinforceSubPhase::RspPlaceUnits));
  }
  // The group with its units in set-up, shown by the tray.
  void Arriving(const std::vector<TUnit*>& units) {
    Group(units);
    for (TUnit* u : units) u->SetSetupStatus(4);
    SetupGroups(session()).SetupLocationTable.assign(1, TSetupLocation{});
    tray->SelectLocationGroup();
  }
};

// A submarine and an infantry: no port takes the submarine, the city takes
// the infantry. Only the submarine leaves the tray, listed under the no-room
// words, and arrives a turn later.
TEST_F(ArrivalTest, ASubmarineWithNoOpenPortIsPutOffAndTheInfantryStays) {
  auto* sub = new TNavalUnit("U-47", fixture::Germany, UT::utSubmarine, 1940);
  sub->MoveInto(kInSetUp, false);
  TUnit* corps = Corps();
  Arriving({sub, corps});
  messages().ExpectChoices("setup.no_room", std::vector<int>{});
  tray->CheckReinforcements();
  ASSERT_EQ(messages().multiListRequests.size(), 1u);
  const auto& request = messages().multiListRequests.front();
  EXPECT_EQ(request.caption, "There is no place for these units to arrive.");
  EXPECT_EQ(request.prompt,
            "There is no place for these units to arrive.  Press OK.  These units will try to "
            "arrive next turn.");
  EXPECT_EQ(request.items, std::vector<std::string>{"U-47"});
  EXPECT_EQ(sub->UnitPlace(), TUnitPlacement::upProduction);
  EXPECT_EQ(sub->ProductionTurn, TTurn::tSepOct);
  ASSERT_EQ(SetupGroups(session()).SetupStackTable.size(), 1u);
  const TSetupStack& group = *SetupGroups(session()).SetupStackTable.front();
  EXPECT_EQ(group.Count(), 1);
  EXPECT_EQ(group.GetItem(0), corps);
  EXPECT_EQ(tray->LandNavalViewer.LineOf(sub), -1);
}

// With off-city arrival, a group the only own city cannot take (three corps
// stand there) may arrive next to it: the own land beside that city is
// collected, the own land that only touches an enemy city is not, and
// nothing is removed.
TEST_F(ArrivalTest, OffCityHexesAreOnlyThoseNextToOwnCities) {
  Option(TOptionalRule::OffCityReinforcement, true);
  TMap& map = *session().map;
  const TSmallPoint enemyCity{57, 21};
  const TSmallPoint besideEnemy{56, 21};
  for (TSmallPoint hex : {enemyCity, besideEnemy}) {
    map.SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    map.SetHexCountryID(hex.x, hex.y, fixture::Germany);
  }
  map.SetHexControlID(besideEnemy.x, besideEnemy.y, fixture::Germany);
  map.SetHexControlID(enemyCity.x, enemyCity.y, fixture::France);
  map.SetCity(enemyCity.x, enemyCity.y, TCityTypes::cyCity);
  map.FCityList.Add(TSiteClass::City, enemyCity.x, enemyCity.y, nullptr);
  for (int i = 0; i < 3; ++i) {
    auto* there = new TLandUnit("Garrison", false, fixture::Germany, UT::utInfantry, 1940);
    there->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
  }
  TUnit* corps = Corps();
  Arriving({corps});
  session().setup.OffCityInEffect[0] = true;
  tray->CheckReinforcements();
  EXPECT_TRUE(messages().multiListRequests.empty());
  EXPECT_EQ(corps->UnitPlace(), TUnitPlacement::upSetup);
  const auto& offCity = SetupGroups(session()).OffCity[0];
  ASSERT_TRUE(offCity.has_value());
  ASSERT_EQ(offCity->size(), 1u);
  EXPECT_EQ(offCity->front(), std::vector<TSmallPoint>{kOtherLand});
}

TEST_F(SetupTrayTest, ATrayWithNothingToPlaceIsMadeButNotShown) {
  game().BypassPhase(TPhase::pPartisan);
  ShowSetupTray(session());
  TSetupForm* shown = SetupFormOf(session());
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(SetupGroups(session()).SetupLocationTable.empty());
  EXPECT_FALSE(shown->Visible);
  FreeSetupTray(session());
  EXPECT_EQ(SetupFormOf(session()), nullptr);
  EXPECT_FALSE(session().view.setupFormExists);
}

// A game left while a power sets up (File > New Game, Close, a restore)
// takes its tray off the screen with it: the window lists units that go.
TEST_F(SetupTrayTest, LeavingTheGameTakesTheTrayAway) {
  struct View : TSetupTrayView {
    explicit View(bool& H) : hidden(H) {}
    void Show() override {}
    void Hide() override { hidden = true; }
    void Refresh() override {}
    bool& hidden;
  };
  bool hidden = false;
  TSetupGroups& groups = SetupGroups(session());
  groups.SetupForm = std::make_unique<TSetupForm>(session());
  groups.SetupForm->View = std::make_unique<View>(hidden);
  groups.SetupForm->AirViewer.Stack.Add(Plane());
  session().view.setupFormExists = true;
  session().FreeGame();
  EXPECT_EQ(SetupFormOf(session()), nullptr);
  EXPECT_TRUE(hidden);
  EXPECT_FALSE(session().view.setupFormExists);
}

// "Setup Rules" shows the game's scenario's text for the power setting up.
TEST_F(SetupTrayTest, SetupRulesShowsTheScenariosTextForThePowerSettingUp) {
  session().setup.scenario = TScenarioType::scGuadalcanal;
  const TMajorCountry* power = CurrSetupCountry(session(), game());
  ASSERT_NE(power, nullptr);
  session().view.scenarioSetupRules[1][static_cast<std::size_t>(power->Value)] = " No ships.";
  tray->ButSpecialRulesClick();
  EXPECT_EQ(shell().helpTexts, std::vector<std::string>{" No ships."});
}

// A saved set-up holds the named units placed, in the tray's group order,
// then the power's own sites and convoys on the map or in the tray; the
// named units still in the tray and another power's units are not written.
TEST_F(SetupTrayTest, ASavedSetupHoldsThePlacedNamedUnitsThenTheSitesThenTheConvoys) {
  Option(TOptionalRule::Fortifications, true);
  Option(TOptionalRule::Seawrack, true);
  constexpr TUnitLocation kOnLand{TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb};
  auto* placed = new TLandUnit("Rommel", false, fixture::Germany, UT::utArmorHQ, 1940);
  auto* waiting = new TLandUnit("Guderian", false, fixture::Germany, UT::utInfantryHQ, 1940);
  placed->MoveInto(kInSetUp, false);
  waiting->MoveInto(kInSetUp, false);
  placed->SetUnitIDRead(345);
  waiting->SetUnitIDRead(346);
  Group({placed, waiting});
  placed->MoveInto(kOnLand, false);
  auto* fort = new TSpecialUnit(fixture::Germany, 1940, UT::utFort);
  fort->SetSetupGroupIndex(3);
  fort->SetFortHexsides(0b001100);
  fort->MoveInto(kOnLand, false);
  auto* factory = new TSpecialUnit(fixture::Germany, 1940, UT::utFactory);
  factory->SetSetupGroupIndex(1);
  factory->MoveInto(kInSetUp, false);
  factory->InSetupTray = true;
  auto* convoy = new TNavalUnit("Convoy", fixture::Germany, UT::utConvoy, 1940);
  convoy->SetConvoy(2);
  convoy->SetSetupGroupIndex(5);
  convoy->MoveInto(kInSetUp, false);
  convoy->InSetupTray = true;
  auto* russian = new TSpecialUnit(fixture::USSR, 1940, UT::utFactory);
  russian->MoveInto(kOnLand, false);

  const std::string abbrev = game().FLocalMajorPower->Abbrev;
  const std::string land = std::to_string(kLand.x) + "," + std::to_string(kLand.y);
  EXPECT_EQ(SetupFileText(session()), abbrev + ",F,F,T,F,F,T\r\n" +
                                          "12,345," + land + "\r\n" +
                                          "64,3,0," + land + ",2,3,-1\r\n" +
                                          "63,1,2,0,0\r\n" +
                                          "51,5,2,2,0,0\r\n");

  // Save Setup names the file in the scenario's folder and writes it there.
  shell().fileChoices.push_back(std::string("/games/Opening.SET"));
  tray->ButSaveSetupClick();
  ASSERT_EQ(shell().fileRequests.size(), 1u);
  EXPECT_EQ(shell().fileRequests[0].fileName, "*.SET");
  EXPECT_EQ(shell().fileRequests[0].folder, SetupFilesFolder(session()));
  EXPECT_EQ(files().files["/games/Opening.SET"], SetupFileText(session()));
}

}  // namespace
}  // namespace veltrana::testing
