// The selectable-units window: which steps use it, whose units it offers,
// its rows and height, the click that picks a unit up or cancels the move,
// the press beside a counter that centres the map, and its life with the
// phase display and the clearing of the list.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/air_mission_state.h"
#include "game/game_subphases.h"
#include "mapview/map_windows.h"
#include "units/moving_stack.h"
#include "phases/impulse_fixture.h"
#include "game/phase_obj.h"
#include "support/fake_map_windows.h"
#include "panels/game_stack_viewer.h"
#include "ui/main_form.h"
#include "ui/phase_display.h"
#include "panels/selectable_units.h"
#include "units/recording_procedures.h"
#include "units/unit_selection.h"

namespace selectable_units_test {

using namespace veltrana;
using namespace veltrana::testing;
using enum TPhase;
using enum TUnitType;

class SelectableUnits : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().FLocalMajorPower = major(MC::mcGermany);
  }
  TUnitPanels& panels() { return UnitPanelsOf(session()); }
  TUnitStack& list() { return stacks().SelectableUnits; }
  TUnitStack& local() { return panels().LocalSelectableUnits; }
  std::vector<const TUnit*> Offered() {
    std::vector<const TUnit*> units;
    for (std::int32_t i = 0; i < local().Count(); ++i) units.push_back(local().GetItem(i));
    return units;
  }
  // The units the window shows, in their rows.
  std::vector<const TUnit*> Shown() {
    std::vector<const TUnit*> units;
    const TUnitStack* shown = panels().GetItem(kSelectableUnitsViewer).SVStack();
    for (std::int32_t i = 0; shown != nullptr && i < shown->Count(); ++i) {
      units.push_back(shown->GetItem(i));
    }
    return units;
  }
  TSelectableUnitsForm* window() { return SelectableUnitsForm(session()); }
  void Monitor(int Height) { computer.scripted.monitors().rects = {{0, 0, 1024, Height}}; }
  void AirSubPhase(TAirSubPhase SP) { game().FAirSubPhase = static_cast<std::uint8_t>(SP); }
  void ReinforceSubPhase(MC Power, TReinforceSubPhase SP) {
    TPhaseObj* reinforce = game().PhaseObject(pReinforcement);
    ASSERT_NE(reinforce, nullptr);
    reinforce->SetCurrentSubPhase(Power, static_cast<std::uint8_t>(SP));
  }
};

// Land movement lists nobody: the list is emptied and an open window
// closes. Unloading uses the window, for the local power's units only.
TEST_F(SelectableUnits, OnlyTheStepsWithAListUseTheWindow) {
  TLandUnit* german = Infantry(fixture::Germany, kLand);
  TLandUnit* british = Infantry(fixture::UnitedKingdom, kOtherLand);
  game().BypassPhase(pUnloadLandUnits);
  list().Add(german);
  list().Add(british);
  ShowSelectableUnits(session());
  ASSERT_NE(window(), nullptr);
  EXPECT_TRUE(window()->Visible);
  EXPECT_EQ(Shown(), (std::vector<const TUnit*>{german}));
  EXPECT_TRUE(german->Selectable());
  EXPECT_EQ(local().Count(), 0) << "the window took the local list";

  game().BypassPhase(pLandMovement);
  list().Add(german);
  EXPECT_FALSE(DetermineSelectableUnits(session()));
  EXPECT_EQ(list().Count(), 0);
  EXPECT_FALSE(window()->Visible);

  // Without a local major power nothing is collected either.
  game().BypassPhase(pUnloadLandUnits);
  list().Add(german);
  game().FLocalMajorPower = nullptr;
  EXPECT_FALSE(DetermineSelectableUnits(session()));
  EXPECT_EQ(list().Count(), 0);
}

// The removal of air units uses the window only with the optional rule
// "Pilots".
TEST_F(SelectableUnits, RemovingAirUsesTheWindowOnlyWithPilots) {
  TAirUnit* fighter = Plane(utFighter, fixture::Germany, kLand);
  game().BypassPhase(pReinforcement);
  ReinforceSubPhase(MC::mcGermany, TReinforceSubPhase::RspRemoveAir);
  for (bool pilots : {false, true}) {
    SCOPED_TRACE(pilots ? "with Pilots" : "without Pilots");
    Option(TOptionalRule::Pilots, pilots);
    list().Clear();
    list().Add(fighter);
    EXPECT_EQ(DetermineSelectableUnits(session()), pilots);
    EXPECT_EQ(list().Count(), pilots ? 1 : 0);
  }
  // Another subphase of the reinforcement phase does not, even with Pilots.
  ReinforceSubPhase(MC::mcGermany, TReinforceSubPhase::RspPlaceUnits);
  list().Add(fighter);
  EXPECT_FALSE(DetermineSelectableUnits(session()));
}

// A Vichy French unit is offered to the player of Vichy France's controller
// in naval air, and to Vichy France's own player in the reinforcement phase.
TEST_F(SelectableUnits, AVichyFrenchUnitGoesByThePhase) {
  Option(TOptionalRule::Pilots, true);
  TAirUnit* vichy = Plane(utFighter, fixture::VichyFrance, kLand);
  struct Case {
    const char* what;
    TPhase phase;
    MC local;
    MC controller;
    bool offered;
  };
  const Case cases[] = {
      {"naval air, the controller plays here", pNavalAir, MC::mcGermany, MC::mcGermany, true},
      {"naval air, another controller", pNavalAir, MC::mcGermany, MC::mcItaly, false},
      {"naval air, Vichy France plays here", pNavalAir, MC::mcVichyFrance, MC::mcGermany, false},
      {"reinforcement, Vichy France plays here", pReinforcement, MC::mcVichyFrance, MC::mcGermany,
       true},
      {"reinforcement, the controller plays here", pReinforcement, MC::mcGermany, MC::mcGermany,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game().BypassPhase(c.phase);
    game().FLocalMajorPower = major(c.local);
    game().VichyFranceController = major(c.controller);
    if (c.phase == pReinforcement) ReinforceSubPhase(c.local, TReinforceSubPhase::RspRemoveAir);
    list().Clear();
    list().Add(vichy);
    EXPECT_EQ(DetermineSelectableUnits(session()), c.offered);
    EXPECT_EQ(Offered().size(), c.offered ? 1u : 0u);
  }
}

// In the air missions the list counts only in the return subphases, read
// from its end, kamikazes left out with the rule "Kamikazes"; the other
// subphases read the air-mission stacks.
TEST_F(SelectableUnits, AirMissionsOfferTheirReturningUnitsLastFirst) {
  TAirUnit* first = Plane(utFighter, fixture::Germany, kLand);
  TAirUnit* second = Plane(utLandAir, fixture::Germany, kLand);
  TAirUnit* kamikaze = Plane(utNavalAir, fixture::Germany, kLand);
  kamikaze->SetKamikaze(true);
  game().BypassPhase(pGroundStrike);
  for (TUnit* U : std::vector<TUnit*>{first, second, kamikaze}) list().Add(U);

  AirSubPhase(TAirSubPhase::AspReturnA);
  EXPECT_TRUE(DetermineSelectableUnits(session()));
  EXPECT_EQ(Offered(), (std::vector<const TUnit*>{kamikaze, second, first}));
  Option(TOptionalRule::Kamikazes, true);
  EXPECT_TRUE(DetermineSelectableUnits(session()));
  EXPECT_EQ(Offered(), (std::vector<const TUnit*>{second, first}));

  // The combat air patrol comes from its own stack, not from the list.
  AirSubPhase(TAirSubPhase::AspCAP);
  EXPECT_FALSE(DetermineSelectableUnits(session()));
  AirSubPhase(TAirSubPhase::AspAttack);
  EXPECT_FALSE(DetermineSelectableUnits(session()));
}

// A plane back at its base is no longer one the return subphase lets be
// selected: it leaves the list, and the window (told to refresh) shows only
// the planes still in the air.
TEST_F(SelectableUnits, APlaneBackAtItsBaseLeavesTheListAndTheWindow) {
  TAirUnit* landing = Plane(utFighter, fixture::Germany, kLand);
  TAirUnit* flying = Plane(utLandAir, fixture::Germany, kLand);
  game().BypassPhase(pGroundStrike);
  AirSubPhase(TAirSubPhase::AspReturnA);
  for (TAirUnit* U : {landing, flying}) {
    U->SetActiveUnit(true);
    U->CheckSelectable();
    ASSERT_TRUE(U->Selectable());
  }
  ASSERT_EQ(list().Count(), 2);
  ShowSelectableUnits(session());
  ASSERT_EQ(Shown(), (std::vector<const TUnit*>{flying, landing}));

  views().Clear();
  RecordUnitSelected(session(), *landing, false);
  EXPECT_FALSE(landing->Selectable());
  EXPECT_FALSE(list().UnitInStack(landing));
  EXPECT_NE(std::find(views().notices.begin(), views().notices.end(), "RefreshSelectableUnits"),
            views().notices.end());
  ShowSelectableUnits(session());
  EXPECT_EQ(Shown(), (std::vector<const TUnit*>{flying}));
  EXPECT_FALSE(landing->Selectable()) << "the window made it selectable again";
}

// The other subphases offer the air-mission stacks of the subphase, in
// stack order, this computer's units only, out-of-supply units left out;
// the anti-aircraft units only while they are being chosen.
TEST_F(SelectableUnits, AirMissionsOfferTheStacksOfTheSubphase) {
  using enum TAirSubPhase;
  TAirUnit* patrol = Plane(utFighter, fixture::Germany, kLand);
  TAirUnit* unsupplied = Plane(utFighter, fixture::Germany, kLand);
  unsupplied->SetOutOfSupply(true);
  TAirUnit* british = Plane(utFighter, fixture::UnitedKingdom, kOtherLand);
  TAirUnit* bomber = Plane(utLandAir, fixture::Germany, kLand);
  TAirUnit* escort = Plane(utFighter, fixture::Germany, kLand);
  TLandUnit* flak = Infantry(fixture::Germany, kLand);
  for (TUnit* U : std::vector<TUnit*>{patrol, british, bomber, escort, flak}) {
    U->SetOutOfSupply(false);
  }
  game().BypassPhase(pStrategicBombardment);
  TAirMissionState& st = AirMissions(session());
  for (TUnit* U : std::vector<TUnit*>{unsupplied, british, patrol}) st.CAPUnits.Add(U);
  st.MissionUnits.Add(bomber);
  st.EscortUnits.Add(escort);
  st.DefendingInterceptors.Add(escort);
  st.AttackingInterceptors.Add(patrol);
  st.AntiAirUnits.Add(flak);
  // The list is not read outside the return subphases.
  list().Add(british);
  list().Add(bomber);

  struct Case {
    TAirSubPhase sub;
    bool choosingAntiAir;
    std::vector<const TUnit*> offered;
  };
  const Case cases[] = {
      {AspCAP, false, {patrol}},
      {AspFlyA, false, {bomber, escort}},
      {AspInterceptD, false, {escort}},
      {AspInterceptA, false, {patrol}},
      {AspAntiAirD, false, {}},
      {AspAntiAirD, true, {flak}},
      {AspAntiAirA, true, {flak}},
      {AspAirAir, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.sub));
    AirSubPhase(c.sub);
    st.AntiAirSelecting = c.choosingAntiAir;
    EXPECT_EQ(DetermineSelectableUnits(session()), !c.offered.empty());
    EXPECT_EQ(Offered(), c.offered);
  }
  EXPECT_FALSE(unsupplied->Selectable());
  EXPECT_TRUE(bomber->Selectable());
}

// The rows follow the monitor and the units: 768 pixels give 10 rows at
// most; fewer than three rows keep the window 194 high.
TEST_F(SelectableUnits, TheWindowHasARowPerUnitUpToTheMonitor) {
  Monitor(768);
  game().BypassPhase(pAirRebase);
  const auto show = [&](int Units) {
    list().Clear();
    for (int i = 0; i < Units; ++i) list().Add(Plane(utFighter, fixture::Germany, kLand));
    ShowSelectableUnits(session());
  };
  struct Case {
    int units, rows, height;
  };
  for (const Case c : {Case{2, 2, 194}, Case{3, 3, 261}, Case{12, 10, 730}}) {
    SCOPED_TRACE(c.units);
    show(c.units);
    ASSERT_NE(window(), nullptr);
    EXPECT_EQ(panels().SelectableRows, c.rows);
    EXPECT_EQ(window()->Height, c.height);
    EXPECT_EQ(window()->ItemCount, c.units);
    EXPECT_EQ(window()->SelectedUnitsViewer.Rows(), c.rows);
  }
  // A window made smaller keeps two rows at least.
  window()->Height = 100;
  window()->FormResize();
  EXPECT_EQ(panels().SelectableRows, 2);
}

// A left press on a counter picks the unit up; the moving stack is left
// neither busy nor marked; a second press on it, now in hand, cancels the
// move. A right press opens the unit menu and picks nothing up.
TEST_F(SelectableUnits, APressOnACounterPicksTheUnitUpOrPutsItBack) {
  TAirUnit* fighter = Plane(utFighter, fixture::Germany, kLand);
  major(MC::mcGermany)->SetTotalLimits({2, 2, 2, 2, 2});
  major(MC::mcGermany)->SetCurrLimits({2, 2, 2, 2, 2});
  game().BypassPhase(pAirRebase);
  list().Add(fighter);
  ComputeUnitSelectable(*fighter, TSides::sdNone);
  ASSERT_TRUE(fighter->CanMoveInPhase(TAirSubPhase::AspNone));
  ShowSelectableUnits(session());
  ASSERT_NE(window(), nullptr);
  TMovingStack& moving = *stacks().MovingStack;

  window()->MouseDown(0, 20, true, {300, 400});
  EXPECT_EQ(shell().popupMenus.size(), 1u);
  EXPECT_EQ(panels().PopupUnit, fighter);
  EXPECT_EQ(moving.Count(), 0);

  moving.InterceptAsked = true;
  window()->MouseDown(0, 20, false, {300, 400});
  ASSERT_EQ(moving.Count(), 1);
  EXPECT_TRUE(moving.UnitInStack(fighter));
  EXPECT_FALSE(moving.Updating());
  EXPECT_FALSE(moving.InterceptAsked);
  EXPECT_FALSE(window()->ProcessingClick);
  EXPECT_EQ(moving.PickUpPoint.Hex, kLand);

  window()->MouseDown(0, 20, false, {300, 400});
  EXPECT_EQ(moving.Count(), 0);
  EXPECT_TRUE(fighter->OnMap);
  EXPECT_EQ(fighter->Hex(), kLand);

  // A unit that may no longer act is not picked up; a press on no row does
  // nothing.
  fighter->SetSelectable(false);
  window()->Click();
  window()->MouseDown(5, 20, false, {300, 400});
  EXPECT_EQ(moving.Count(), 0);
}

// A press right of a counter centres the selected map on the unit, or says
// that it has left the map.
TEST_F(SelectableUnits, APressBesideACounterCentresTheMapOnTheUnit) {
  FakeMapWindowHost host;
  AttachMapWindowHost(session(), &host);
  auto* map = static_cast<FakeMapWindow*>(ANewMapWindowExecute(session()));
  ASSERT_NE(map, nullptr);
  map->visible = true;
  TAirUnit* fighter = Plane(utFighter, fixture::Germany, kLand);
  game().BypassPhase(pAirRebase);
  list().Add(fighter);
  ShowSelectableUnits(session());
  ASSERT_NE(window(), nullptr);

  const int redrawn = map->invalidatedWhole;
  window()->MouseDown(0, TSelectableUnitsForm::kCounterRight, false, {0, 0});
  EXPECT_EQ(stacks().MovingStack->Count(), 0) << "nothing picked up";
  EXPECT_TRUE(messages().Shown().empty());
  EXPECT_GT(map->invalidatedWhole, redrawn) << "the map was centred";
  const TMapViewport& view = map->Viewport();
  EXPECT_TRUE(view.FirstColumn() <= kLand.x && kLand.x <= view.LastColumn());
  EXPECT_TRUE(view.FirstRow() <= kLand.y && kLand.y <= view.LastRow());

  fighter->MoveToRemovedPool();
  window()->MouseDown(0, 90, false, {0, 0});
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text, "Unit is no longer on the map.");
  TruncateDetailedMaps(session(), 0);
  AttachMapWindowHost(session(), nullptr);
}

// The phase display shows the window; clearing the list frees it.
TEST_F(SelectableUnits, ThePhaseDisplayShowsTheWindowAndClearingFreesIt) {
  TLandUnit* german = Infantry(fixture::Germany, kLand);
  game().BypassPhase(pUnloadLandUnits);
  list().Add(german);
  TMainForm form(session());
  ShowPhase(session(), form, false);
  ASSERT_NE(window(), nullptr);
  EXPECT_EQ(Shown(), (std::vector<const TUnit*>{german}));
  ClearSelectableUnits(session());
  EXPECT_EQ(window(), nullptr);
  EXPECT_EQ(list().Count(), 0);
  // While a saved game is restored the window waits.
  list().Add(german);
  session().control.RestoringGame = true;
  ShowPhase(session(), form, false);
  EXPECT_EQ(window(), nullptr);
}

}  // namespace selectable_units_test
