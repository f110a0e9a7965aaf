#pragma once
// The weather phase (pWeather): at the start of the impulse of the side that
// moves first, the master computer rolls a die, adds the modifier the last
// roll left and looks the sum (1 to 12) up in the weather table of the turn;
// the result travels in record 91, whose effect sets the weather on every
// computer and opens the weather report. Every major power acknowledges the
// report; then the declaration-of-war phase follows.

#include <cstdint>
#include <memory>

#include "game/phase_obj.h"
#include "tables/game_date.h"

namespace veltrana {

class Session;
class TKROVGame;
class TWeatherForm;
struct TScenarioData;
struct TRL_Weat;

class TPhaseWeather : public TPhaseObj {
 public:
  TPhaseWeather() : TPhaseObj(TPhase::pWeather) {}
  void Initialize() override;
  void TerminateMajorPower(TMajorCountries MajPow) override;
  void Terminate(bool DidNothing) override;

  // The weather report while it is open on this computer (what this
  // computer shows: not game state).
  std::shared_ptr<TWeatherForm> Report;
};

// TWeather.Roll := R: the row R of the current turn becomes the weather,
// the impulse advance and the next modifier. When the weather was never set
// or a zone changed, the weather layer of the changed zones is recoloured,
// all supply is marked changed and, outside a new game's creation,
// recomputed. While a saved game is restored, or for R 0, only the roll is
// kept.
void WeatherSetRoll(Session& session, std::uint8_t R);

// The turn whose row of the weather table the roll in force was looked up
// in: the current turn, but from a new turn's start (impulse 1) to its
// first roll the turn before, whose last roll still holds (the weather
// changes only with a roll, not with the date). The scenario's first turn
// has its given roll from its own row. A restore, which keeps the roll and
// not the zones, looks the zones up in this turn's row.
TTurn TurnOfWeatherRoll(const TKROVGame& Game, const TScenarioData& Scenario);

// TPhaseWeather.FirstTurn: a new game's weather, from the scenario's first
// roll when it gives one, else blizzard everywhere until the first roll.
void FirstTurnWeather(Session& session);

// Opens the weather report (game dialog 10) on this computer, a report
// left from before first closed.
void OpenWeatherReport(Session& session);

// The effect of record 91, on every computer.
void ApplyWeat(Session& session, const TRL_Weat& record);

// The weather record of a die rolled by the master computer: the sum with
// the current modifier, limited to 1..12, and that row of the turn's table.
TRL_Weat WeatherRecordForDie(const Session& session, std::uint8_t Die);

}  // namespace veltrana
