// What the player may take up and what taking it up does: selectability by
// phase and digression (and the list of selectable units the previous and
// next commands step through), the stay-at-sea toggle with its section
// boxes and the trade agreement question, an air unit taken up in the
// reinforcement phase, and the reset of transport types.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/game_subphases.h"
#include "units/moving_stack.h"
#include "movement/unit_actions_by_phase.h"
#include "phases/impulse_fixture.h"
#include "game/phase_obj.h"
#include "units/air_unit.h"
#include "units/unit_selection.h"

namespace veltrana::testing {
namespace {

using enum TPhase;
using enum TUnitType;

TSmallPoint AxisBoxHex(int Box) {
  return {static_cast<std::int16_t>(38 + Box), 61};
}

class UnitActionsByPhase : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    for (MC mc : {MC::mcGermany, MC::mcItaly}) {
      major(mc)->SetTotalLimits({2, 2, 2, 2, 2});
      major(mc)->SetCurrLimits({2, 2, 2, 2, 2});
    }
    game().FLocalMajorPower = major(MC::mcGermany);
  }
  bool Listed(const TUnit& U) { return stacks().SelectableUnits.UnitInStack(&U); }
  void Digress(TDigression D) {
    game().DigressionInProgress = true;
    game().NotDigressing = false;
    game().CurrentDigression = static_cast<std::uint8_t>(D);
  }
};

// By phase: a German ship in port may move in naval movement (not listed);
// a damaged one waits for repair; in a digression only the digression's
// units count, and they are listed.
TEST_F(UnitActionsByPhase, SelectabilityFollowsThePhaseAndTheDigression) {
  struct Case {
    const char* what;
    std::function<void(TNavalUnit&)> set;
    bool selectable;
    bool listed;
  };
  const Case cases[] = {
      {"naval movement", [this](TNavalUnit&) { game().BypassPhase(pNavalMovement); }, true, false},
      {"naval movement, not the local power's side",
       [this](TNavalUnit&) {
         game().BypassPhase(pNavalMovement);
         game().FLocalMajorPower = major(MC::mcCommonwealth);
       },
       false, false},
      {"naval repair, undamaged", [this](TNavalUnit&) { game().BypassPhase(pNavalRepair); }, false,
       false},
      {"relocation, in the relocate stack",
       [this](TNavalUnit& S) {
         Digress(TDigression::digRelocate);
         stacks().RelocateStack.Add(&S);
       },
       true, true},
      {"relocation, not in the stack", [this](TNavalUnit&) { Digress(TDigression::digRelocate); },
       false, false},
      {"fix overstacking", [this](TNavalUnit&) { Digress(TDigression::digFixOverstacking); }, false,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TNavalUnit* ship = Ship(utCruiser, fixture::Germany, kLand);
    ship->SetSelectable(!c.selectable);
    c.set(*ship);
    ComputeUnitSelectable(*ship, TSides::sdNone);
    EXPECT_EQ(ship->Selectable(), c.selectable);
    EXPECT_EQ(Listed(*ship), c.listed);
    // Back to a plain naval movement phase, no digression, nothing listed.
    game().DigressionInProgress = false;
    game().NotDigressing = true;
    game().FLocalMajorPower = major(MC::mcGermany);
    stacks().RelocateStack.Clear();
    stacks().SelectableUnits.Clear();
    ship->MoveToRemovedPool();
  }
  // While Vichy France collapses the flag is left as it was.
  TNavalUnit* ship = Ship(utCruiser, fixture::Germany, kLand);
  Digress(TDigression::digCollapseVichy);
  for (bool was : {true, false}) {
    ship->SetSelectable(was);
    ComputeUnitSelectable(*ship, TSides::sdNone);
    EXPECT_EQ(ship->Selectable(), was);
  }
}

// The stay-at-sea toggle: staying in box 2 returns a box up; returning in
// box 2 stays a box down; in box 0 it stays in box 0. Record 81 ends each.
TEST_F(UnitActionsByPhase, TogglingStayAtSeaMovesTheUnitABoxAndRecordsTheConvoyMap) {
  game().BypassPhase(pStayAtSeaA);
  struct Case {
    int box;
    bool staying;
    int boxAfter;
  };
  for (const Case& c : {Case{2, true, 3}, Case{2, false, 1}, Case{0, false, 0}}) {
    SCOPED_TRACE(c.box * 10 + c.staying);
    TNavalUnit* cruiser = Ship(utCruiser, fixture::Germany, AxisBoxHex(c.box));
    cruiser->SetStayingAtSea(c.staying);
    cruiser->SetReturningToBase(!c.staying);
    const std::int32_t maps = Count("81");
    ToggleStayingAtSea(session(), *cruiser);
    EXPECT_EQ(cruiser->StayingAtSea(), !c.staying);
    EXPECT_EQ(cruiser->ReturningToBase(), c.staying);
    EXPECT_EQ(cruiser->Section(), c.boxAfter);
    EXPECT_EQ(Count("81"), maps + 1);
  }
}

// A convoy whose return would break the trade agreement asks first; No
// keeps it staying at sea, and record 81 is written all the same.
TEST_F(UnitActionsByPhase, AConvoyKeptAtSeaByTheTradeAgreementStillRecordsTheConvoyMap) {
  game().BypassPhase(pStayAtSeaA);
  TNavalUnit* convoy = Ship(utConvoy, fixture::Japan, AxisBoxHex(2));
  convoy->SetStayingAtSea(true);
  convoy->SetReturningToBase(false);
  // Japan defaults exactly when the convoy is not staying at sea.
  const TTradeDefaultTest defaults = [convoy](const TMajorCountry&) {
    return !convoy->StayingAtSea();
  };
  messages().ExpectYesNo("units.stay_at_sea_trade_violation", false);
  ToggleStayingAtSea(session(), *convoy, defaults);
  EXPECT_TRUE(convoy->StayingAtSea());
  EXPECT_EQ(Count("270"), 0);
  EXPECT_EQ(Count("81"), 1);
  EXPECT_EQ(messages().questionTexts.back(),
            "Returning this unit to base will put Japan in violation of the Japan-United States "
            "trade agreement.  Continue anyway?");
  // Yes lets it return.
  messages().ExpectYesNo("units.stay_at_sea_trade_violation", true);
  ToggleStayingAtSea(session(), *convoy, defaults);
  EXPECT_FALSE(convoy->StayingAtSea());
  EXPECT_EQ(Count("270"), 1);
  EXPECT_EQ(Count("81"), 2);
}

// In the removal of air units a fighter taken up goes to the reserve pool
// once the player says Yes: its pilot is taken off (39) and given back to
// the local power (568), then the unit is placed (38); No changes nothing.
// In any earlier subphase the unit is picked up, in the last nothing.
TEST_F(UnitActionsByPhase, AnAirUnitTakenUpWhileRemovingAirGoesToTheReservePoolOnYes) {
  Option(TOptionalRule::Pilots, true);
  game().BypassPhase(pReinforcement);
  TPhaseObj* reinforce = game().PhaseObject(pReinforcement);
  ASSERT_NE(reinforce, nullptr);
  const auto subphase = [&](TReinforceSubPhase Sub) {
    reinforce->SetCurrentSubPhase(MC::mcGermany, static_cast<std::uint8_t>(Sub));
  };
  major(MC::mcGermany)->AvailablePilots = 2;
  TAirUnit* fighter = Plane(utFighter, fixture::Germany, kLand);
  fighter->SetName("Me-109");
  fighter->SetPilot(true);
  subphase(TReinforceSubPhase::RspRemoveAir);

  messages().ExpectYesNo("reinforcement.remove_air_to_reserve", false);
  ReturnAirUnitToBase(session(), *fighter);
  EXPECT_EQ(messages().questionTexts.back(), "Move the air unit Me-109 to the reserve pool?");
  EXPECT_TRUE(fighter->OnMap);
  EXPECT_TRUE(fighter->Pilot());
  EXPECT_EQ(Count("39") + Count("568") + Count("38"), 0);

  messages().ExpectYesNo("reinforcement.remove_air_to_reserve", true);
  ReturnAirUnitToBase(session(), *fighter);
  EXPECT_EQ(fighter->UnitPlace(), TUnitPlacement::upReserve);
  EXPECT_FALSE(fighter->Pilot());
  EXPECT_EQ(major(MC::mcGermany)->AvailablePilots, 3);
  const std::vector<std::string> all = kinds();
  const std::vector<std::string> tail(all.end() - 3, all.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"39", "568", "38"}));
  const auto& notices = views().notices;
  EXPECT_NE(std::find(notices.begin(), notices.end(), "AutoCycle"), notices.end())
      << "the main window moves on to the next unit";

  TAirUnit* other = Plane(utFighter, fixture::Germany, kLand);
  subphase(TReinforceSubPhase::RspDone);
  ReturnAirUnitToBase(session(), *other);
  EXPECT_TRUE(other->OnMap);
  EXPECT_EQ(stacks().MovingStack->Count(), 0);
  subphase(TReinforceSubPhase::RspPlaceUnits);
  ReturnAirUnitToBase(session(), *other);
  EXPECT_EQ(stacks().MovingStack->Count(), 1);
}

TEST_F(UnitActionsByPhase, ResettingTransportTypesClearsTheMaskedTypes) {
  TLandUnit* unloaded = Infantry(fixture::Germany, kLand);
  unloaded->SetTransType(TTransType::trtyFromAirRebase);
  TLandUnit* rebased = Infantry(fixture::Germany, kLand);
  rebased->SetTransType(TTransType::trtyByR);
  TLandUnit* other = Infantry(fixture::Germany, kLand);
  other->SetTransType(TTransType::trtyNormalUnload);
  ResetTransportTypes(session(), 1u << static_cast<int>(TTransType::trtyFromAirRebase));
  EXPECT_EQ(unloaded->TransType(), TTransType::trtyNone);
  EXPECT_EQ(rebased->TransType(), TTransType::trtyBy1);
  EXPECT_EQ(other->TransType(), TTransType::trtyNormalUnload);
}

}  // namespace
}  // namespace veltrana::testing
