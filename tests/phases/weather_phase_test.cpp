// The weather: the table by turn and roll, the roll the master makes from
// its die and the modifier, what a roll changes (zones, advance, modifier,
// the weather layer and supply, nothing while a game is restored), a new
// game's first weather, the report's chances, and the weather phase from
// its roll to the declaration of war.

#include "game/weather_phase.h"

#include <gtest/gtest.h>

#include "game/central_control.h"
#include "game/krov_game.h"
#include "game/weather.h"
#include "game/supply_tables.h"
#include "phases/turn_fixture.h"
#include "units/stack_fixture.h"
#include "phases/overstacked_correction_form.h"
#include "game/weather_form.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_turn.h"
#include "world/map.h"

namespace veltrana {
namespace {

using enum TWeatherTypes;
using enum TWeatherZones;
using enum TTurn;

struct TableCase {
  TTurn turn;
  int roll;
  std::uint8_t advance;
  std::uint8_t modifier;
  std::array<TWeatherTypes, 6> zones;
};

// Corners and a few inner cells of the table.
const TableCase kTable[] = {
    {tJanFeb, 1, 1, 0, {wRain, wFine, wFine, wFine, wFine, wFine}},
    {tJanFeb, 12, 4, 3, {wBlizzard, wBlizzard, wBlizzard, wRain, wStorm, wStorm}},
    {tMarApr, 1, 3, 2, {wBlizzard, wBlizzard, wSnow, wRain, wStorm, wStorm}},
    {tMayJun, 2, 2, 1, {wStorm, wRain, wFine, wStorm, wRain, wRain}},
    {tJulAug, 10, 1, 1, {wFine, wFine, wFine, wStorm, wFine, wFine}},
    {tJulAug, 12, 2, 2, {wStorm, wRain, wRain, wStorm, wStorm, wSnow}},
    {tSepOct, 11, 3, 2, {wSnow, wStorm, wRain, wStorm, wRain, wRain}},
    {tNovDec, 12, 3, 2, {wBlizzard, wBlizzard, wBlizzard, wStorm, wStorm, wRain}},
};

TEST(WeatherTable, GivesAdvanceModifierAndZonesByTurnAndRoll) {
  for (const TableCase& c : kTable) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.turn)) + "/" + std::to_string(c.roll));
    const TWeatherTableEntry& e = WeatherTableEntry(c.turn, c.roll);
    EXPECT_EQ(e.ImpulseAdvance, c.advance);
    EXPECT_EQ(e.Modifier, c.modifier);
    EXPECT_EQ(e.Zones, c.zones);
  }
  EXPECT_EQ(WeatherTableEntry(tJulAug, 12).Zones[static_cast<std::size_t>(wzSTemperate)], wSnow);
}

class Weather : public testing::SessionTest {
 protected:
  void Build(TScenarioType scenario = TScenarioType::scGlobalWar) {
    testing::BuildSolitaireGame(computer, scenario);
    session().map = std::make_unique<TMap>();
    // Every hex is of the Arctic zone but these.
    session().map->SetWeatherZone(kMed.x, kMed.y, wzMediterranean);
    session().map->SetWeatherZone(kSouth.x, kSouth.y, wzSTemperate);
  }
  TKROVGame& game() { return *session().Game(); }
  TSupplyFlags& flags() { return SupplyTables(session()).Flags; }
  // The weather was rolled before: zones as the row gives them, the supply
  // flags cleared, nothing recoloured yet.
  void RolledBefore(TTurn turn, int roll) {
    game().BypassDate(TDate(turn, 1942));
    game().WeatherSetFirstTime = true;
    session().weather.Current() = WeatherTableEntry(turn, roll).Zones;
    flags().ClearSupplyChanged();
    views().Clear();
  }
  std::vector<testing::ScriptedViews::Hex> Recoloured() {
    std::vector<testing::ScriptedViews::Hex> hexes;
    for (const auto& c : views().weatherMapColors) hexes.push_back(c.hex);
    return hexes;
  }
  testing::TempFolder folder;
  static constexpr TSmallPoint kMed{100, 60};
  static constexpr TSmallPoint kSouth{200, 150};
};

TEST_F(Weather, TheDieAndTheModifierMakeTheRollLimitedToTwelve) {
  Build();
  game().BypassDate(TDate(tJulAug, 1942));
  struct Case {
    std::uint8_t die;
    std::uint8_t modifier;
    std::uint8_t roll;
  };
  for (const Case c : {Case{10, 3, 12}, Case{10, 0, 10}, Case{1, 0, 1}, Case{9, 2, 11}}) {
    session().weather.FModifier = c.modifier;
    const TRL_Weat record = WeatherRecordForDie(session(), c.die);
    EXPECT_EQ(record.DieRoll, c.die);
    EXPECT_EQ(record.Roll, c.roll) << int{c.die} << "+" << int{c.modifier};
    EXPECT_EQ(record.OldModifier, c.modifier);
    const TWeatherTableEntry& row = WeatherTableEntry(tJulAug, c.roll);
    EXPECT_EQ(record.NewModifier, row.Modifier);
    EXPECT_EQ(record.ZoneWeather6, static_cast<std::uint8_t>(row.Zones[5]));
    EXPECT_EQ(record.ImpulseAdvance, row.ImpulseAdvance);
  }
}

TEST_F(Weather, AnUnchangedWeatherRecoloursNothingAndRecomputesNoSupply) {
  Build();
  RolledBefore(tJulAug, 1);
  // Roll 1 again changes nothing.
  WeatherSetRoll(session(), 1);
  EXPECT_TRUE(Recoloured().empty());
  EXPECT_FALSE(flags().SupplyAllChanged);
  EXPECT_EQ(session().weather.FRoll, 1);
  EXPECT_TRUE(game().WeatherRolled);
}

TEST_F(Weather, AChangedZoneRecoloursItsHexesAndMarksSupply) {
  Build();
  RolledBefore(tJulAug, 1);
  // Roll 12: snow in the South Temperate zone, rain in the Mediterranean,
  // storm in the Arctic: every hex changes.
  WeatherSetRoll(session(), 12);
  EXPECT_EQ(session().weather[static_cast<std::size_t>(wzSTemperate)], wSnow);
  EXPECT_EQ(session().weather.FImpulseAdvance, 2);
  EXPECT_EQ(session().weather.FModifier, 2);
  EXPECT_EQ(Recoloured().size(), static_cast<std::size_t>(kMapColumns * kMapRows));
  EXPECT_TRUE(flags().SupplyAllChanged);

  // From Jul/Aug 9 to 10 only the modifier changes: nothing to recolour.
  RolledBefore(tJulAug, 9);
  WeatherSetRoll(session(), 10);
  EXPECT_TRUE(Recoloured().empty());
  EXPECT_EQ(session().weather.FModifier, 1);

  // Jan/Feb 1 to 2: the N. Temperate zone turns to rain; no hex of it.
  // Jan/Feb 2 to 3: the Arctic to storm, the S. Monsoon to rain.
  RolledBefore(tJanFeb, 2);
  WeatherSetRoll(session(), 3);
  EXPECT_EQ(Recoloured().size(), static_cast<std::size_t>(kMapColumns * kMapRows - 2));
}

TEST_F(Weather, TheFirstWeatherOfAGameColoursEveryHex) {
  Build();
  game().BypassDate(TDate(tMayJun, 1941));
  game().WeatherSetFirstTime = false;
  views().Clear();
  session().weather.Current() = WeatherTableEntry(tMayJun, 5).Zones;
  WeatherSetRoll(session(), 5);
  EXPECT_EQ(Recoloured().size(), static_cast<std::size_t>(kMapColumns * kMapRows));
  EXPECT_TRUE(game().WeatherSetFirstTime);
}

TEST_F(Weather, ARestoreKeepsTheSavedZonesAdvanceAndModifier) {
  Build();
  RolledBefore(tJulAug, 1);
  session().weather.FImpulseAdvance = 3;
  session().weather.FModifier = 2;
  session().control.RestoringGame = true;
  WeatherSetRoll(session(), 12);
  session().control.RestoringGame = false;
  EXPECT_EQ(session().weather.FRoll, 12);
  EXPECT_EQ(session().weather.Current(), WeatherTableEntry(tJulAug, 1).Zones);
  EXPECT_EQ(session().weather.FImpulseAdvance, 3);
  EXPECT_EQ(session().weather.FModifier, 2);
  EXPECT_TRUE(Recoloured().empty());
}

TEST_F(Weather, ANewGameTakesTheScenariosFirstRollOrBlizzardEverywhere) {
  Build();
  TScenarioData& scenario = session().setup.currentScenario;
  scenario.WeatherRoll = 0;
  scenario.WeatherMod = 1;
  FirstTurnWeather(session());
  EXPECT_EQ(session().weather.FRoll, 0);
  EXPECT_EQ(session().weather.FImpulseAdvance, 1);
  EXPECT_EQ(session().weather.FModifier, 1);
  for (TWeatherTypes w : session().weather) EXPECT_EQ(w, wBlizzard);

  game().BypassDate(TDate(tMayJun, 1941));
  scenario.WeatherRoll = 8;
  scenario.WeatherMod = 0;
  FirstTurnWeather(session());
  EXPECT_EQ(session().weather.FRoll, 8);
  EXPECT_EQ(session().weather.Current(), WeatherTableEntry(tMayJun, 8).Zones);
  EXPECT_EQ(session().weather.FModifier, 0) << "the scenario's modifier, not the table's";
}

TEST_F(Weather, TheReportShowsTheChancesOfTheNextRoll) {
  Build();
  game().BypassDate(TDate(tNovDec, 1942));
  session().weather.FRoll = 4;
  session().weather.FModifier = 0;
  session().weather.FImpulseAdvance = 2;
  session().weather.Current() = WeatherTableEntry(tNovDec, 4).Zones;
  TWeatherForm report(session());
  game().BypassPhase(TPhase::pWeather);
  report.FormShow();
  EXPECT_EQ(report.RollText, "Current Weather (die roll = 4)");
  EXPECT_EQ(report.ModifierText, "None");
  EXPECT_EQ(report.ImpulseAdvanceText, "2");
  EXPECT_EQ(report.ZoneWeather[0], "Rain");
  EXPECT_EQ(report.WeatherGrid[0], (std::vector<std::string>{"Weather Zone", "Fine", "Rain",
                                                             "Storm", "Snow", "Blizzard"}));
  // Nov/Dec rows 1 to 10 in the Arctic: F F R R S N N N B B.
  EXPECT_EQ(report.WeatherGrid[1],
            (std::vector<std::string>{"Arctic", "20%", "20%", "10%", "30%", "20%"}));
  // After the impulses of Nov/Dec the next roll is Jan/Feb's: R R S N N N N B B B.
  game().BypassPhase(TPhase::pPartisan);
  report.FormShow();
  EXPECT_EQ(report.WeatherGrid[1],
            (std::vector<std::string>{"Arctic", "0%", "20%", "10%", "40%", "30%"}));
  EXPECT_EQ(report.AdvanceGrid[1], (std::vector<std::string>{"Chance", "10%", "50%", "40%", "0%"}));
  EXPECT_EQ(report.ModifierGrid[1],
            (std::vector<std::string>{"Chance", "30%", "40%", "30%", "0%"}));
  // A modifier of 3 reads rows 4 to 12 (12 twice).
  session().weather.FModifier = 3;
  report.FormShow();
  EXPECT_EQ(report.ModifierText, "+3");
  EXPECT_EQ(report.AdvanceGrid[1], (std::vector<std::string>{"Chance", "0%", "30%", "50%", "20%"}));
}

TEST_F(Weather, AReceivedRollOutsideTheTableIsRefused) {
  Build();
  RolledBefore(tJulAug, 1);
  TRL_Weat record = WeatherRecordForDie(session(), 5);
  record.Roll = 13;
  ApplyWeat(session(), record);
  EXPECT_EQ(session().weather.FRoll, 0);
  EXPECT_TRUE(trace().Has("[ApplyWeat]: refused"));
  record.Roll = 5;
  record.NewModifier = 4;
  ApplyWeat(session(), record);
  EXPECT_EQ(session().weather.FRoll, 0);
}

// The phase on one computer: the first mover's impulse rolls, the report
// opens, its OK is the power's acknowledgement and the declaration of war
// follows; the other side's impulse only shows the report.
TEST_F(Weather, ThePhaseRollsForTheFirstMoverAndEndsWhenTheReportIsClosed) {
  Build();
  testing::KeepRecordLog(computer, folder);
  game().BypassDate(TDate(tJulAug, 1942));
  game().BypassImpulse(3);
  session().weather.FModifier = 3;
  session().view.options.PickDice = true;
  messages().ExpectNumber("dice.number", 10);
  game().BypassPhase(TPhase::pInitiative);
  game().SetPendingPhase(TPhase::pWeather);
  CentralControl(session());
  EXPECT_EQ(messages().numberRequests.back().prompt, "Weather:");
  EXPECT_EQ(session().weather.FRoll, 12);
  EXPECT_EQ(session().weather[static_cast<std::size_t>(wzSTemperate)], wSnow);
  const auto lines = testing::RecordLogLines(computer, 91);
  ASSERT_EQ(lines.size(), 1u);
  // By 0, shown, die 10, roll 12, old modifier 3, new 2, zones S R R S S N, advance 2.
  EXPECT_EQ(std::vector<std::string>(lines[0].begin() + 3, lines[0].end()),
            (std::vector<std::string>{"0", "-1", "10", "12", "3", "2", "2", "1", "1", "2", "2", "3",
                                      "2"}));
  auto* phase = static_cast<TPhaseWeather*>(game().PhaseObject(TPhase::pWeather));
  ASSERT_TRUE(phase->Report);
  EXPECT_EQ(shell().gameDialogs.back(), TWeatherForm::kDialogNumber);
  phase->Report->OKClick();
  EXPECT_TRUE(game().PhaseChanging);
  EXPECT_EQ(game().PendingPhase, TPhase::pDeclareWar);

  // The side that moves second keeps that weather.
  messages().ClearShown();
  game().FPhasingSide = TSides::sdAllied;
  game().BypassPhase(TPhase::pDeclareWar);
  // The next impulse's weather phase follows the end of this action phase.
  game().FPhase = TPhase::pEndOfAction;
  game().PhaseChanging = false;
  game().SetPendingPhase(TPhase::pWeather);
  CentralControl(session());
  EXPECT_EQ(testing::RecordLogLines(computer, 91).size(), 1u) << "no second roll";
  EXPECT_FALSE(phase->Report->Closed());
}

// The report in the first impulse of a scenario that gives the first roll:
// no die, the scenario's weather shown.
TEST_F(Weather, AGivenFirstRollShowsWithoutRolling) {
  Build();
  const TScenarioData& scenario = session().setup.currentScenario;
  ASSERT_NE(scenario.WeatherRoll, 0);
  game().BypassDate(TDate(scenario.StartTurn, scenario.StartYear));
  game().BypassImpulse(1);
  FirstTurnWeather(session());
  game().BypassPhase(TPhase::pInitiative);
  game().SetPendingPhase(TPhase::pWeather);
  CentralControl(session());
  EXPECT_TRUE(messages().numberRequests.empty());
  auto* phase = static_cast<TPhaseWeather*>(game().PhaseObject(TPhase::pWeather));
  ASSERT_TRUE(phase->Report);
  EXPECT_EQ(phase->Report->RollText,
            "Current Weather (die roll = " + std::to_string(scenario.WeatherRoll) + ")");
}

// Three corps in a clear hex: the weather's record hands the hexes to the
// fix-overstacking digression before any report; once the corps too many
// is destroyed and the dialog closed, the phase ends as usual.
class WeatherOverstacked : public testing::StackTest {};

TEST_F(WeatherOverstacked, TheDigressionTakesPrecedenceOverTheReport) {
  session().setup.legalMajorCountries = kAllMajorCountries;
  session().setup.legalCountries.set();
  testing::OnePlayerCommandsEveryPower(session());
  TKROVGame& game = *session().Game();
  game.FLocalMajorPower = major(TMajorCountries::mcGermany);
  game.BypassPhase(TPhase::pWeather);
  session().map->SetHexControlID(testing::kLand.x, testing::kLand.y, testing::fixture::Germany);
  for (int i = 0; i < 3; ++i) {
    Place(*new TLandUnit("Inf", false, testing::fixture::Germany, TUnitType::utInfantry, 1941),
          testing::kLand);
  }
  ApplyWeat(session(), WeatherRecordForDie(session(), 4));
  auto* phase = static_cast<TPhaseWeather*>(game.PhaseObject(TPhase::pWeather));
  EXPECT_FALSE(phase->Report);
  EXPECT_FALSE(game.PhaseChanging) << "the phase waits for the hexes to be fixed";
  ASSERT_TRUE(game.DigressionInProgress);
  const auto dialog = session().view.overstackedCorrection;
  ASSERT_TRUE(dialog);
  dialog->DestroyOverButClick();
  EXPECT_FALSE(game.PhaseChanging);
  ASSERT_TRUE(dialog->OKButClick());
  EXPECT_FALSE(game.DigressionInProgress);
  EXPECT_TRUE(game.PhaseChanging);
  EXPECT_EQ(game.PendingPhase, TPhase::pDeclareWar);
}

}  // namespace
}  // namespace veltrana
