// The air-to-air window's model: the values of both sides ("No Units" and
// "N/A" once a side has nothing left), "Surprise" outside a port attack,
// the results grid growing from round 4, the sequence label of each step,
// the arrow keys on the player's own order, and the chart of the table.

#include <gtest/gtest.h>

#include <numeric>

#include "combat/air_to_air_decisions.h"
#include "combat/air_to_air_dialog.h"
#include "combat/air_to_air_step.h"
#include "air_fliers.h"
#include "phases/impulse_fixture.h"

namespace veltrana::testing {
namespace air_to_air_dialog_test {

using enum TUnitType;
using enum TA2ASubSubPhase;

// Checks the air-to-air window's text and selection without drawing a window. A test places
// fighters first, because the step is built from what is on the map, then starts the step and
// wraps the session in a model. The model keeps no snapshot: tests change the step or its stacks,
// refresh the shown values where needed, and read the same model again. The chart test at the end
// needs no game, as its rows depend on the pilots flag alone.
TAirUnit* Flier(TUnitType Type, TCountryID Country, std::uint8_t AirAir) {
  return AirFlier(Type, Country, kLand, AirAir);
}

class AirToAirDialogTest : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().BypassPhase(TPhase::pStrategicBombardment);
    game().FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAirAir);
    session().countries->SetRankedCountries();
  }
  // Dereferences the session's step with no null check, so call it after Start.
  TAirToAirStep& step() { return *session().airToAir; }
  // Runs the control step once, enough to reach the first arrangement or roll. A failed ASSERT
  // here leaves this helper only; the calling test goes on.
  void Start() {
    ASSERT_TRUE(StartAirToAirStep(session()));
    AirToAirControlStep(session());
  }
};

TEST_F(AirToAirDialogTest, ASideWithNothingLeftReadsNoUnitsAndItsOddsNotApplicable) {
  Flier(utFighter, fixture::Germany, 4);
  Flier(utFighter, fixture::UnitedKingdom, 4);
  Start();
  // One fighter a side leaves no order to arrange, so the defender's roll comes first.
  ASSERT_EQ(step().SubSubPhase, sspRollDef);
  AirToAirDialogModel model(session());
  EXPECT_TRUE(model.AttackerValueLabel().starts_with("Air-to-air = ")) << model.AttackerValueLabel();
  auto grid = model.ResultsGrid();
  // One header row plus two rows a round, Axis then Allied: 1 + 2 * 3 = 7.
  ASSERT_EQ(grid.size(), 7u) << "three rounds";
  EXPECT_EQ(grid[0], (std::array<std::string, 6>{"Round", "Roller", "Surprise", "Odds", "Die", "Result"}));
  EXPECT_EQ(grid[1][1], "Axis");
  EXPECT_EQ(grid[2][1], "Allied");
  EXPECT_EQ(grid[1][2], "N/A") << "no surprise outside a port attack or naval combat";
  EXPECT_EQ(grid[2][2], "N/A");
  EXPECT_NE(grid[2][3], "N/A");
  // Emptying the combat's line directly bypasses the step's own updates, so the viewers are synced
  // first and the values shown after that, before the model is read.
  step().CurrAirCombat()->DFighter->Clear();
  SyncA2AViewers(step());
  ShowAirToAirValues(session());
  EXPECT_EQ(model.DefenderValueLabel(), "No Units");
  EXPECT_EQ(model.ResultsGrid()[2][3], "N/A");
  EXPECT_EQ(model.StackLabels()[2], "Allied Fighters (defending)");
  EXPECT_EQ(model.StackLabels()[0], "Axis Fighters (attacking)");
}

TEST_F(AirToAirDialogTest, TheGridGrowsFromRoundFourAndEachStepHighlightsItsLabel) {
  Flier(utFighter, fixture::Germany, 4);
  Flier(utFighter, fixture::UnitedKingdom, 4);
  Start();
  AirToAirDialogModel model(session());
  // Rows are 1 + 2 * max(3, round): round 3 gives 7, round 4 gives 9, round 5 gives 11.
  for (const auto& [round, rows] : {std::pair{3, 7u}, std::pair{4, 9u}, std::pair{5, 11u}}) {
    step().A2ACombatRound = static_cast<std::uint8_t>(round);
    ShowAirToAirValues(session());
    EXPECT_EQ(model.ResultsGrid().size(), rows) << "round " << round;
  }
  // A roll, the choice of its unit and that unit's disposition share one label, so several phases
  // map to the same index.
  const std::pair<TA2ASubSubPhase, int> labels[] = {
      {sspLocation, 0},       {sspRollDef, 3},      {ssp1stUnit, 3},      {ssp1stDisposition, 3},
      {sspRollAtt, 4},        {ssp2ndUnit, 4},      {ssp2ndDisposition, 4}, {sspAttAbortStay, 5},
      {sspDefAbortStay, 6},   {sspBothStaying, 6}};
  for (const auto& [phase, label] : labels) {
    step().SubSubPhase = phase;
    EXPECT_EQ(model.HighlightedLabel(), label) << static_cast<int>(phase);
  }
  // While arranging, the phase alone does not settle the label; the arrangement index does, so
  // this case stands outside the table.
  step().SubSubPhase = sspArrange;
  step().ArrangeUnitsSeqIndex = 2;
  EXPECT_EQ(model.HighlightedLabel(), 2);
  EXPECT_EQ(AirToAirDialogModel::SequenceLabels()[2], "Arr. Allied Units =>");
  step().SubSubPhase = ssp2ndDisposition;
  EXPECT_EQ(model.RollStepCaptions(), (std::pair<std::string, std::string>{"Def. Roll", "Move 2nd Unit"}));
}

// The arrow keys move the selected unit only in a viewer that may be
// reordered, and not beyond its front or rear; the combat's line is left
// alone until the order is sent.
TEST_F(AirToAirDialogTest, TheArrowKeysMoveTheSelectedUnitInAReorderableViewerOnly) {
  // Two German fighters make an order to arrange; the single British one does not.
  TAirUnit* g5 = Flier(utFighter, fixture::Germany, 5);
  TAirUnit* g3 = Flier(utFighter, fixture::Germany, 3);
  Flier(utFighter, fixture::UnitedKingdom, 4);
  Start();
  AirToAirDialogModel model(session());
  ASSERT_EQ(step().SubSubPhase, sspArrange);
  EXPECT_EQ(model.Prompt(),
            "Up arrow moves selected unit towards the front; down arrow moves selected unit towards the rear.");
  // The attacker's front is the end of its viewer.
  ASSERT_EQ(model.ViewerUnits(TA2AViewer::vrAF), (std::vector<const TUnit*>{g3, g5}));
  model.ViewerClicked(TA2AViewer::vrDF, 0);
  EXPECT_FALSE(model.KeyDown(true)) << "the defender's viewer is not the Axis player's";
  // Index 1 is the last place, held by g5, so it is the front and the up arrow has nowhere to go.
  model.ViewerClicked(TA2AViewer::vrAF, 1);
  EXPECT_FALSE(model.KeyDown(true)) << "already at the front";
  EXPECT_TRUE(model.KeyDown(false));
  EXPECT_EQ(model.ViewerUnits(TA2AViewer::vrAF), (std::vector<const TUnit*>{g5, g3}));
  // The selection follows the unit: g5 went from index 1 to 0, so a second down arrow is refused.
  EXPECT_EQ(model.SelectedIndex(TA2AViewer::vrAF), 0);
  EXPECT_FALSE(model.KeyDown(false)) << "already at the rear";
  EXPECT_EQ(step().CurrAirCombat()->AFighter->FrontUnit(), g5) << "the line waits for the order";
  // The label is worked out from the viewer's order, now with g3 in front, and not from the
  // combat's line, where g5 still leads.
  EXPECT_EQ(model.AttackerValueLabel(), AirToAirDialogModel::ValueText(ViewerA2AValue(session(), TSides::sdAxis)));
}

TEST(AirToAirChart, TheProbabilitiesSumToAHundredAndPilotCodesShowOnlyUnderPilots) {
  for (const bool pilots : {false, true}) {
    const auto rows = AirToAirChartRows(pilots);
    // A header and one row for each dice total from 2 to 20, so row r holds total r + 1.
    ASSERT_EQ(rows.size(), 20u);
    EXPECT_EQ(rows[0][13], "Prob.");
    int sum = 0;
    bool pilotCodes = false;
    bool bareAX = false;
    for (std::size_t r = 1; r < rows.size(); ++r) {
      // stoi stops at the percent sign, so "10%" adds 10.
      sum += std::stoi(rows[r][13]);
      for (int c = 1; c <= 12; ++c) {
        const std::string& cell = rows[r][static_cast<std::size_t>(c)];
        // The pilot code follows the result after a space, as in "DX PX"; the space keeps the
        // match off other text.
        if (cell.find(" P") != std::string::npos) pilotCodes = true;
        if (cell == "AX" || cell == "DX") bareAX = true;
      }
    }
    EXPECT_EQ(sum, 100);
    EXPECT_EQ(pilotCodes, pilots);
    // Under pilots no AX or DX may stand without its code, so one bare cell fails the test.
    EXPECT_EQ(bareAX, !pilots);
    EXPECT_EQ(rows[1][0], "2");
    // Row 10 is total 11, which two ten-sided dice give in 10 of 100 ways.
    EXPECT_EQ(rows[10][13], "10%");
  }
}

}  // namespace air_to_air_dialog_test
}  // namespace veltrana::testing
