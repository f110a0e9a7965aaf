/*
 * Turns the session's weather into the texts and grids of the weather report: the weather in force
 * in each zone, and the chance of every result at the next roll. FormShow fills them once from the
 * session, so a report that is already open keeps its figures until FormShow runs again. OKClick
 * closes the report and, during the weather phase, passes the local power's acknowledgement on to
 * MajorPowerDone.
 */
#include "game/weather_form.h"

#include <algorithm>

#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/weather.h"
#include "standins/help.h"

namespace veltrana {

namespace {

// Each of the ten die results is worth 10 percent, so a count of 3 gives "30%".
std::string Percent(int count) {
  return std::to_string(10 * count) + "%";
}

// The turn whose table the next roll uses: this turn's until its impulses
// are over, then the next one's.
TTurn NextRollTurn(const TKROVGame* game) {
  if (game == nullptr) return TTurn::tJanFeb;
  const TTurn turn = game->Turn();
  // The comparison relies on the declared order of TPhase: phases up to pEndOfAction belong to the
  // current turn.
  if (game->Phase() <= TPhase::pEndOfAction) return turn;
  return turn == TTurn::tNovDec ? TTurn::tJanFeb : static_cast<TTurn>(static_cast<int>(turn) + 1);
}

}  // namespace

TWeatherForm::TWeatherForm(Session& session) : session_(session) {}

void TWeatherForm::FormShow() {
  const TWeather& weather = session_.weather;
  RollText = "Current Weather (die roll = " + std::to_string(weather.FRoll) + ")";
  for (int zone = 0; zone < kWeatherZoneCount; ++zone) {
    const auto z = static_cast<std::size_t>(zone);
    ZoneNames[z] = WeatherZoneName(static_cast<TWeatherZones>(zone));
    ZoneWeather[z] = WeatherName(weather[z]);
  }
  ModifierText = weather.FModifier == 0 ? "None" : "+" + std::to_string(weather.FModifier);
  ImpulseAdvanceText = std::to_string(weather.FImpulseAdvance);

  // Every die result 1 to 10 counts once, on the row its sum selects.
  const TTurn turn = NextRollTurn(session_.Game());
  int weatherCount[kWeatherZoneCount][5] = {};
  int advanceCount[4] = {};
  int modifierCount[4] = {};
  for (int die = 1; die <= 10; ++die) {
    // The sum is capped as in WeatherRecordForDie, or the chances would not match the roll. With a
    // modifier of 3, dies 9 and 10 both select row 12, which then counts for 20%.
    const TWeatherTableEntry& e =
        WeatherTableEntry(turn, std::min(die + weather.FModifier, kWeatherRolls));
    for (int zone = 0; zone < kWeatherZoneCount; ++zone) {
      ++weatherCount[zone][static_cast<int>(e.Zones[static_cast<std::size_t>(zone)])];
    }
    // The limits keep the index inside the four columns; a larger advance or modifier counts in
    // the last one.
    ++advanceCount[std::clamp(static_cast<int>(e.ImpulseAdvance), 1, 4) - 1];
    ++modifierCount[std::min(static_cast<int>(e.Modifier), 3)];
  }

  // Starting again from the heading row drops the rows of an earlier showing.
  WeatherGrid.assign(1, {"Weather Zone"});
  for (int w = 0; w < 5; ++w) WeatherGrid[0].push_back(WeatherName(static_cast<TWeatherTypes>(w)));
  for (int zone = 0; zone < kWeatherZoneCount; ++zone) {
    std::vector<std::string> row{ZoneNames[static_cast<std::size_t>(zone)]};
    for (int w = 0; w < 5; ++w) row.push_back(Percent(weatherCount[zone][w]));
    WeatherGrid.push_back(std::move(row));
  }
  AdvanceGrid = {{"Impulse Advance"}, {"Chance"}};
  ModifierGrid = {{"Modifier"}, {"Chance"}};
  for (int i = 0; i < 4; ++i) {
    AdvanceGrid[0].push_back(std::to_string(i + 1));
    AdvanceGrid[1].push_back(Percent(advanceCount[i]));
    ModifierGrid[0].push_back(std::to_string(i));
    ModifierGrid[1].push_back(Percent(modifierCount[i]));
  }
}

void TWeatherForm::OKClick() {
  // A report that is already closed must not acknowledge the phase a second time.
  if (Closed()) return;
  Close();
  TKROVGame* game = session_.Game();
  // Only the power this computer decides for acknowledges.
  if (game != nullptr && game->Phase() == TPhase::pWeather && game->LocalDeciding &&
      !session_.control.ProgramClosing) {
    MajorPowerDone(session_);
  }
}

void TWeatherForm::WeatherHelpButClick() {
  ShowHelpMessage(session_, "DialogHelpTexts", kDialogNumber);
}

}  // namespace veltrana
