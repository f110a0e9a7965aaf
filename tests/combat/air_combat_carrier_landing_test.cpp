// Carrier planes leaving an air-to-air combat over a land hex on one
// computer, the master: a plane aborted by a result lands at once on its
// only viable carrier; a side that aborts lands its planes after the
// combat (unasked where a plane and a carrier match alone, else through
// the choose-carrier window), reports the landing by record 44, and the
// combat ends once, after the landing and the return to base.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "airmissions/carrier_landing.h"
#include "combat/air_to_air_decisions.h"
#include "combat/air_to_air_step.h"
#include "air_fliers.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_air_combat.h"
#include "recordlog/records_units.h"

namespace veltrana::testing {
namespace air_combat_carrier_landing_test {

using enum TUnitType;

constexpr TSmallPoint kAxisBox0{38, 61};

// A dice total that gives the code in the column of a differential.
int TotalFor(int Differential, std::uint8_t Code) {
  const std::uint8_t column = AirToAirColumn(Differential, 0);
  for (int total = 2; total <= 20; ++total) {
    if (AirToAirResultsTable(column, total).Result == Code) return total;
  }
  return 0;
}

class CarrierPlanesLeaveAirCombat : public ImpulseTest {
 protected:
  void SetUp() override {
    Build(0);
    Option(TOptionalRule::CarrierPlanes, true);
    game().BypassPhase(TPhase::pStrategicBombardment);
    game().FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAirAir);
    session().countries->SetRankedCountries();
    session().view.options.PickDice = true;
    game().SetLocalMajorPower(major(MC::mcGermany));
  }
  TAirToAirStep& step() { return *session().airToAir; }
  TNavalUnit* Carrier(std::uint8_t Capacity = 2) {
    TNavalUnit* carrier = Ship(utCarrier, fixture::Germany, kAxisBox0);
    carrier->AtSea = true;
    carrier->SetAirCapacity(Capacity);
    return carrier;
  }
  // A German carrier plane from Carrier in the combat over kLand.
  TAirUnit* FromCarrier(TNavalUnit* Carrier) {
    TAirUnit* plane = AirFlier(utCarrierAir, fixture::Germany, kLand, 4);
    plane->SetClass1(1);
    plane->SetTransType(TTransType::trtyFromCarrier);
    plane->SetTransLink(1, Carrier);
    return plane;
  }
  // The step runs a round in which neither roll hits (the Germans keep
  // their order); the attacker decides.
  void StartWithARoundWithoutHits() {
    messages().ExpectNumber("dice.number", TotalFor(0, 4));
    messages().ExpectNumber("dice.number", TotalFor(0, 4));
    ASSERT_TRUE(StartAirToAirStep(session()));
    Run();
    if (step().ArrangeUnitsSeqIndex == 1) {
      DecisionButtonClick(session());  // the German order as it stands
      Run();
    }
    ASSERT_EQ(step().SubSubPhase, TA2ASubSubPhase::sspAttAbortStay);
  }
  void Run() {
    for (int i = 0; i < 50 && session().airToAir && step().TimerOn; ++i) AirToAirControlStep(session());
  }
  bool Aboard(const TUnit* Plane, const TUnit* Carrier) {
    return Plane->AboardTransport() && Plane->GetTransLink(1) == Carrier;
  }
  bool Said(const std::string& Text) {
    const auto& shown = messages().Shown();
    return std::any_of(shown.begin(), shown.end(), [&](const auto& m) { return m.text == Text; });
  }
  static std::string LandedText(const TUnit& Plane, const TUnit& Carrier) {
    return Plane.ViewName() + " landed on " + Carrier.ViewName() +
           " since that was the only viable carrier on which it could land.";
  }
  std::ptrdiff_t At(const std::string& Kind) {
    const std::vector<std::string> all = kinds();
    return std::find(all.begin(), all.end(), Kind) - all.begin();
  }
};

// A result that aborts a carrier plane lands it at once on its only viable
// carrier (its power plays here), and the round goes on.
TEST_F(CarrierPlanesLeaveAirCombat, AnAbortedPlaneLandsOnItsOnlyViableCarrier) {
  TNavalUnit* carrier = Carrier();
  TAirUnit* plane = FromCarrier(carrier);
  AirFlier(utFighter, fixture::UnitedKingdom, kLand, 4);
  StartWithARoundWithoutHits();
  // The defender's roll aborted the plane.
  step().SubSubPhase = TA2ASubSubPhase::sspRollDef;
  step().Roll.Displayed = 2;
  TRL_ACAA record;
  record.Side = static_cast<std::uint8_t>(TSides::sdAxis);
  record.UNum = static_cast<std::uint16_t>(plane->ID);
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  EXPECT_EQ(Count("42"), 1);
  EXPECT_TRUE(Aboard(plane, carrier));
  EXPECT_TRUE(Said(LandedText(*plane, *carrier)));
  EXPECT_FALSE(stacks().ReturnToBaseStack.UnitInStack(plane)) << "it does not fly back to base";
  EXPECT_FALSE(game().DigressionInProgress);
  EXPECT_EQ(step().SubSubPhase, TA2ASubSubPhase::ssp1stDisposition);
}

// The Germans abort with one carrier plane and one carrier: it lands
// unasked (42, its role reset), record 44 reports the landing, and the combat
// goes on to its end once (the British bomber cleared through, then 131).
TEST_F(CarrierPlanesLeaveAirCombat, AnAbortingSidesLonePlaneLandsUnaskedAndTheCombatEndsOnce) {
  TNavalUnit* carrier = Carrier();
  TAirUnit* plane = FromCarrier(carrier);
  AirFlier(utFighter, fixture::UnitedKingdom, kLand, 4);
  AirFlier(utLandAir, fixture::UnitedKingdom, kLand, 1);
  shell().dialogFakes[TChooseCarrierForm::kDialogNumber] = [] {
    ADD_FAILURE() << "nothing to choose";
    return 0;
  };
  StartWithARoundWithoutHits();
  A2AAbortButtonClick(session());
  A2AStayButtonClick(session());
  EXPECT_TRUE(Aboard(plane, carrier));
  EXPECT_TRUE(Said(LandedText(*plane, *carrier)));
  EXPECT_EQ(Count("212"), 0) << "a carrier plane does not fly back to base";
  EXPECT_EQ(Count("44"), 1);
  EXPECT_EQ(plane->Role(), TAirRole::rUndecided);
  EXPECT_LT(At("42"), At("44"));
  EXPECT_LT(At("44"), At("137"));
  EXPECT_EQ(Count("131"), 1);
  EXPECT_TRUE(session().airToAir == nullptr || step().ReturnsOutstanding == 0);
}

// Two planes that could each land only on the one carrier do not land
// unasked: the window lands them, then 44 follows. With a fighter also
// flying back to base the combat ends once, after both returns.
TEST_F(CarrierPlanesLeaveAirCombat, PlanesSharingTheirOnlyCarrierLandThroughTheWindow) {
  TNavalUnit* carrier = Carrier(2);
  TAirUnit* a = FromCarrier(carrier);
  TAirUnit* b = FromCarrier(carrier);
  AirFlier(utFighter, fixture::Germany, kLand, 4);
  AirFlier(utFighter, fixture::UnitedKingdom, kLand, 4);
  int shown = 0;
  shell().dialogFakes[TChooseCarrierForm::kDialogNumber] = [this, &shown] {
    ++shown;
    TChooseCarrierForm& form = *session().view.chooseCarrierForm;
    EXPECT_EQ(form.CarrierAir.size(), 2u);
    EXPECT_FALSE(form.CloseQuery());
    EXPECT_TRUE(Said(TChooseCarrierForm::kMustLand));
    for (int i = 0; i < 2 && !form.Closed(); ++i) form.BLandClick();
    EXPECT_TRUE(form.Closed());
    return 1;
  };
  StartWithARoundWithoutHits();
  A2AAbortButtonClick(session());
  A2AStayButtonClick(session());
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(Count("42"), 2);
  EXPECT_TRUE(Aboard(a, carrier));
  EXPECT_TRUE(Aboard(b, carrier));
  EXPECT_EQ(Count("44"), 1);
  ASSERT_TRUE(game().DigressionInProgress) << "the fighter flies back to base";
  EXPECT_EQ(Count("131"), 0);
  MajorPowerDone(session());
  EXPECT_EQ(Count("131"), 1);
}

// With no viable carrier the plane is lost at once (145, its pilot counts
// as lost); a report nobody waits for is refused and changes nothing.
TEST_F(CarrierPlanesLeaveAirCombat, APlaneWithNoViableCarrierIsLostAndAStrayReportIsRefused) {
  TAirUnit* plane = FromCarrier(Carrier(0));
  AirFlier(utFighter, fixture::UnitedKingdom, kLand, 4);
  StartWithARoundWithoutHits();
  A2AAbortButtonClick(session());
  A2AStayButtonClick(session());
  EXPECT_EQ(Count("145"), 1);
  EXPECT_TRUE(plane->Destroyed());
  EXPECT_EQ(major(MC::mcGermany)->Pilots_Lost_This_Turn, 1);
  EXPECT_EQ(Count("131"), 1);

  const std::int32_t before = Count("131");
  TRL_FyDo stray;
  stray.Value = 3;
  MakeGRLRecord(session(), stray, TGRLTransaction::New, true);
  EXPECT_EQ(Count("131"), before);
}

}  // namespace air_combat_carrier_landing_test
}  // namespace veltrana::testing
