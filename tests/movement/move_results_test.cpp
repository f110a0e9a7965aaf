// The messages of refused moves: the fixed texts and those whose words
// depend on the phase, the sub-phase, the destination or the stack.

#include "units/move_results.h"

#include <gtest/gtest.h>

#include <functional>

namespace veltrana {
namespace {

using R = TMoveResult;

// The ordinals are sampled at points along the enumeration, so a result inserted or removed shifts
// the ones after it and fails the next sampled check. An extra result between mvStackingNoCoop and
// mvNoHomeCity, for example, would turn 75 into 76 and 122 into 123.
TEST(MoveResultsTest, ValuesKeepTheirOrdinals) {
  EXPECT_EQ(static_cast<int>(R::mvOK), 0);
  EXPECT_EQ(static_cast<int>(R::mvQattara), 18);
  EXPECT_EQ(static_cast<int>(R::mvStackingNoCoop), 21);
  EXPECT_EQ(static_cast<int>(R::mvNoHomeCity), 75);
  EXPECT_EQ(static_cast<int>(R::mvCWNEI), 122);
  // mvEnterVichy must stay the last result: the loop of the next test runs up to kMoveResultCount
  // and reaches the final one only while the count is exactly one past it.
  EXPECT_EQ(static_cast<int>(R::mvEnterVichy), kMoveResultCount - 1);
  EXPECT_TRUE(MoveResultLegal(R::mvOK));
  // Two results count as legal, so comparing with mvOK alone is not the same as asking
  // MoveResultLegal.
  EXPECT_TRUE(MoveResultLegal(R::mvDisruptedExt));
  EXPECT_FALSE(MoveResultLegal(R::mvMoveThroughEnemySeaArea));
}

TEST(MoveResultsTest, EveryRefusalHasAMessageAndTheLegalAnswersNone) {
  // Facts left at their defaults carry no names and no hexes set by the test, so even the messages
  // built from such values must still answer some text.
  const TMoveMessageFacts facts;
  EXPECT_EQ(MoveResultMessage(R::mvOK, facts), "");
  EXPECT_EQ(MoveResultMessage(R::mvDisruptedExt, facts), "");
  // The loop starts after the two legal results. mvOK is 0, and mvDisruptedExt, which answers an
  // empty text, has to be 1, or the loop would meet it and fail. A new result added without a
  // message fails here, and its ordinal is printed.
  for (int i = 2; i < kMoveResultCount; ++i)
    EXPECT_FALSE(MoveResultMessage(static_cast<R>(i), facts).empty()) << i;
}

TEST(MoveResultsTest, FixedTexts) {
  // One untouched set of facts serves all the rows, since none of these texts needs a phase, a
  // name or a hex to be filled in.
  const TMoveMessageFacts facts;
  const std::pair<R, const char*> cases[] = {
      {R::mvQattara, "No units can move to or set up in the Qattara Depression."},
      {R::mvStackingRailwayGun, "Exceeds stacking limits (Railway Gun)"},
      {R::mvCityCapacityFactory, "Exceeds stacking limits (Factory)"},
      {R::mvStackingBuildPoints, "Exceeds stacking limits (Build Points)"},
      {R::mvSetupPacificAsia,
       "You must place the unit(s) in Asia or the Western/Central Pacific.  See Setup Rules."},
      {R::mvCWNEI,
       "Non-NEI land/air units can't move here until \"CW reinforces NEI\" chosen, Japan && CW at "
       "war, or a non-partisan Axis land unit in NEI."},
      {R::mvWarlordRange, "Warlords cannot move farther that 6 hexes from their home city."},
      {R::mvEnterVichy, "This unit cannot retreat into Vichy France."},
      // The coasts name what the rule reads: the hexes next to a sea area.
      {R::mvSetupUSAWestCoast,
       "You must place the unit(s) on the USA west coast (a USA hex next to the West Coast sea "
       "area)."},
      {R::mvSetupPacificUSAWestCoast,
       "You must place the unit(s) in the Pacific or on the USA west coast (a USA hex next to the "
       "West Coast sea area)."},
      {R::mvSetupUSAEastCoast,
       "You must place the unit(s) on the USA east coast (a USA hex next to the East Coast sea area "
       "or the Caribbean Sea)."},
  };
  for (const auto& [res, text] : cases) EXPECT_EQ(MoveResultMessage(res, facts), text);
}

TEST(MoveResultsTest, TextsThatDependOnTheSituation) {
  // Each row changes only the facts its wording depends on. Rows with the same result and
  // different facts show which fact switches the text and which text is the fallback.
  struct Case {
    R res;
    // A std::function lets one table hold lambdas without captures, lambdas that use the local
    // helper, and the closures that helper returns.
    std::function<void(TMoveMessageFacts&)> set;
    const char* text;
  };
  auto vichy = [](TVichySubPhase sp) {
    // The sub-phase is captured by value because the parameter is gone once the helper returns,
    // while the closure is kept in the table and called later.
    return [sp](TMoveMessageFacts& f) {
      // Phase is set together with the sub-phase, since a sub-phase on its own leaves the text
      // unchanged, as the row with only vspMoveFrenchNavalAxis shows.
      f.Phase = TPhase::pVichy;
      f.VichySubPhase = sp;
    };
  };
  // Leaves the defaults alone, so its rows pin the wording used when no special situation applies.
  auto none = [](TMoveMessageFacts&) {};
  const Case cases[] = {
      {R::mvMP, none, "Not enough movement points."},
      {R::mvMP, [](TMoveMessageFacts& f) { f.NavalUnitsMovingPossible = true; },
       "Not enough movement points or range."},
      {R::mvMoveToPortWithinRange, vichy(TVichySubPhase::vspMoveNonFrenchNaval),
       "You must move to the nearest port within twice the range of the moving stack."},
      {R::mvMoveToPortWithinRange, none,
       "The unit(s) must move to a port within twice its (their) range where it (they) can stack"},
      {R::mvMoveThroughEnemySeaArea, [](TMoveMessageFacts& f) { f.DestinationAtSea = true; },
       "Insufficient MPs or the unit(s) must move through at least 1 enemy occupied sea area "
       "before moving to this sea area"},
      {R::mvMoveThroughEnemySeaArea, none,
       "Insufficient MPs or the unit(s) must move through at least 1 enemy occupied sea area "
       "before moving to this hex"},
      {R::mvNoAbortPort, vichy(TVichySubPhase::vspMoveFrenchAtSea),
       "There is no valid port to which the unit(s) can return."},
      {R::mvNoAbortPort, [](TMoveMessageFacts& f) { f.Phase = TPhase::pReturnToBaseD; },
       "There is no valid port to which the unit(s) can return."},
      {R::mvNoAbortPort, vichy(TVichySubPhase::vspMoveFrenchNavalAllied),
       "There is no valid/nearest port to which the unit(s) can rebase."},
      {R::mvNoAbortPort, none, "There is no valid port to which the unit(s) can abort."},
      // The sub-phase counts only in the Vichy phase.
      {R::mvNoAbortPort,
       [](TMoveMessageFacts& f) { f.VichySubPhase = TVichySubPhase::vspMoveFrenchNavalAxis; },
       "There is no valid port to which the unit(s) can abort."},
      {R::mvNoRelocateHex, vichy(TVichySubPhase::vspMoveFrenchAtSea),
       "There is no valid hex to which the unit(s) can be returned to base."},
      {R::mvNoRelocateHex, none, "There is no valid hex to which the unit(s) can be relocated."},
      {R::mvIllegalSeaArea,
       [](TMoveMessageFacts& f) {
         f.SeaAreaName = "Cape St. Vincent";
         f.ScenarioName = "Barbarossa";
       },
       "Cape St. Vincent is not part of the Barbarossa scenario."},
      {R::mvOutOfRange,
       [](TMoveMessageFacts& f) {
         // This flag selects the sea area's name as the starting place; without it the text gives
         // the pick-up hex in brackets.
         f.PickUpAtSea = true;
         f.PickUpSeaAreaName = "Bay of Biscay";
       },
       "Out of range from Bay of Biscay"},
      {R::mvOutOfRange,
       [&](TMoveMessageFacts& f) {
         // The first call makes the closure and the second applies it to these facts at once, so
         // further facts can be added on top.
         vichy(TVichySubPhase::vspMoveFrenchAtSea)(f);
         // Starting at sea makes no difference here: in this sub-phase the text about returning to
         // a French hex or port comes before any naming of the pick-up place.
         f.PickUpAtSea = true;
       },
       "Units must return to the nearest hex/port controlled by Vichy/Free France."},
      {R::mvOutOfRange,
       [](TMoveMessageFacts& f) {
         // The coordinates are printed in reverse order, the second one first: {12, 34} reads [34,
         // 12].
         f.PickUpHex = {12, 34};
       },
       "Out of range from [34, 12]"},
      {R::mvNoCarrier,
       [&](TMoveMessageFacts& f) {
         // The sub-phase that replaces the text of mvOutOfRange has no effect on mvNoCarrier,
         // which still names the place of pick-up.
         vichy(TVichySubPhase::vspMoveFrenchAtSea)(f);
         f.PickUpAtSea = true;
         f.PickUpSeaAreaName = "Cape Verde";
       },
       "Out of range from Cape Verde or no carrier to rebase to"},
      {R::mvNoCarrier,
       [](TMoveMessageFacts& f) {
         f.PickUpHex = {5, 6};
       },
       "Out of range from [6, 5] or no carrier to rebase to"},
      {R::mvCombatSeaArea, [](TMoveMessageFacts& f) { f.CombatSeaAreaName = "North Sea"; },
       "You can only fly to the North Sea sea area"},
      {R::mvLandAirInSeaArea, [](TMoveMessageFacts& f) { f.CarrierPlanesRule = true; },
       "Non-carrier air units cannot rebase to a sea area"},
      {R::mvLandAirInSeaArea, none, "Air units cannot rebase to a sea area"},
      {R::mvNoTarget, [](TMoveMessageFacts& f) { f.AirSubPhase = TAirSubPhase::AspReturnD; },
       "There is no valid airbase in the hex"},
      {R::mvNoTarget, none, "There is no valid target in the hex"},
      {R::mvMinorLimit, [](TMoveMessageFacts& f) { f.ErrorCountryName = "Hungary"; },
       "There will not be enough minor country units left in Hungary"},
      {R::mvForeignCommitment, [](TMoveMessageFacts& f) { f.ErrorCountryName = "Finland"; },
       "The foreign troop commitment limit for Finland will not be satisfied."},
      {R::mvNoHomeCity, [](TMoveMessageFacts& f) { f.Phase = TPhase::pRailMovement; },
       "You can only rail move a factory to a city hex in your home country"},
      {R::mvNoHomeCity, none,
       "You can only place a new factory in a city hex in your home country (United Kingdom for "
       "the Commonwealth)."},
      {R::mvNotClosest, none, "There is no legal hex to which this unit can move."},
      {R::mvNotClosest,
       [](TMoveMessageFacts& f) {
         // Only the front of the list is named, again with its coordinates swapped: {7, 9} reads
         // [9, 7] and {1, 1} does not appear. The order of the list therefore matters, and an
         // empty list gives the text of the row above.
         f.ClosestLegalHexes = {{7, 9}, {1, 1}};
       },
       "[9, 7] is the closest legal hex for the unit to move to"},
      {R::mvSetupEurope, none, "You must place the unit(s) in Europe."},
      {R::mvSetupEurope, [](TMoveMessageFacts& f) { f.Scenario = TScenarioType::scGuadalcanal; },
       "You must place the unit(s) in Europe, the Mid-East, or Africa."},
      {R::mvSetupEurope,
       [](TMoveMessageFacts& f) {
         f.Scenario = TScenarioType::scGuadalcanal;
         // With the USSR as the local major power the scenario no longer widens the area, and the
         // text falls back to Europe alone.
         f.LocalMajorPowerUSSR = true;
       },
       "You must place the unit(s) in Europe."},
      {R::mvSetupCountryCity, [](TMoveMessageFacts& f) { f.SetupGroupName = "Berlin"; },
       "You must place the unit(s) in Berlin."},
      {R::mvSetupPorts, [](TMoveMessageFacts& f) { f.SetupGroupName = "North Sea"; },
       "You must place the unit(s) in a port on the specified sea areas (North Sea)."},
      {R::mvSetupPartisan,
       [](TMoveMessageFacts& f) {
         f.Phase = TPhase::pReinforcement;
         // In the reinforcement phase the text ends with the unit's country, whereas in the
         // partisan phase it lists hexes.
         f.UnitCountryName = "Yugoslavia";
       },
       "Set up in enemy-controlled home country hex: Yugoslavia"},
      {R::mvSetupPartisan,
       [](TMoveMessageFacts& f) {
         f.Phase = TPhase::pPartisan;
         // At most two hexes are listed: {3, 4} and {5, 6} read (4, 3) and (6, 5), and the third,
         // {7, 8}, is dropped.
         f.PartisanSetupHexes = {{3, 4}, {5, 6}, {7, 8}};
       },
       "Set up in enemy-controlled home country hex: (4, 3) (6, 5)"},
      {R::mvSetupPartisan,
       [](TMoveMessageFacts& f) {
         f.Phase = TPhase::pPartisan;
         f.PartisanSetupHexes = {{3, 4}};
       },
       "Set up in enemy-controlled home country hex: (4, 3)"},
      {R::mvSetupPartisan, [](TMoveMessageFacts& f) { f.Phase = TPhase::pPartisan; },
       "The partisan unit has no place to set up and will be destroyed."},
      {R::mvReinforcementOffCity, none,
       "You can only place one unit in a hex adjacent to a reinforcement city."},
      {R::mvReinforcementOffCity,
       [](TMoveMessageFacts& f) {
         f.OffCityExampleHexText = "Kent [10, 20]";
         // An air unit in the stack removes the words about divisions, which the next row, without
         // one, keeps.
         f.StackHasAirUnit = true;
       },
       "You can only place units in off-city hexes (e.g., Kent [10, 20])."},
      {R::mvReinforcementOffCity, [](TMoveMessageFacts& f) { f.OffCityExampleHexText = "X"; },
       "You can only place units (possibly just divisions) in off-city hexes (e.g., X)."},
      {R::mvSpecificHex, [](TMoveMessageFacts& f) { f.SetupGroupName = "Tobruk"; },
       "This unit must be placed in the specific hex Tobruk."},
      {R::mvWarlordHex, [](TMoveMessageFacts& f) { f.SetupGroupName = "Kunming"; },
       "This unit must be placed in a hex controlled by the warlord's major power and within 6 "
       "of Kunming."},
      {R::mvWarlordHex,
       [](TMoveMessageFacts& f) {
         // The phase alone makes the difference from the row above, which has the same name: in
         // reinforcement the hex itself is demanded and the distance of 6 is not mentioned.
         f.Phase = TPhase::pReinforcement;
         f.SetupGroupName = "Kunming";
       },
       "This unit must be placed in the specific hex Kunming."},
  };
  for (const Case& c : cases) {
    // Fresh facts for each row keep one row's settings from leaking into the next, which relies on
    // the defaults for whatever it does not set.
    TMoveMessageFacts facts;
    c.set(facts);
    // The number printed on failure is the ordinal of the result, which several rows can share;
    // the expected text tells them apart.
    EXPECT_EQ(MoveResultMessage(c.res, facts), c.text) << static_cast<int>(c.res);
  }
}

// Three conditions must hold together: the result is mvSetupPartisan, the phase is pPartisan and
// no set-up hex is known. Each refusal below breaks just one of them.
TEST(MoveResultsTest, OnlyAPartisanWithoutPlacesIsMarked) {
  TMoveMessageFacts facts;
  facts.Phase = TPhase::pPartisan;
  EXPECT_TRUE(PartisanHasNoSetupPlace(R::mvSetupPartisan, facts));
  EXPECT_FALSE(PartisanHasNoSetupPlace(R::mvSetupCommunist, facts));
  facts.PartisanSetupHexes = {{1, 2}};
  EXPECT_FALSE(PartisanHasNoSetupPlace(R::mvSetupPartisan, facts));
  // The list has to be emptied again before the phase changes; otherwise the remaining hex would
  // already give false and the last check would prove nothing about the phase.
  facts.PartisanSetupHexes.clear();
  facts.Phase = TPhase::pReinforcement;
  EXPECT_FALSE(PartisanHasNoSetupPlace(R::mvSetupPartisan, facts));
}

}  // namespace
}  // namespace veltrana
