/*
 * Runs the weather phase and sets the weather from a die roll. On the first mover's impulse the
 * master computer rolls and makes a weather record; ApplyWeat checks such a record, sets the
 * weather through WeatherSetRoll and opens the report. On the other side's impulse, or when the
 * scenario gives the first roll, Initialize only opens the report. Each acknowledgement reaches
 * TerminateMajorPower, which moves to the next power or calls Terminate once all are done. The
 * phase ends only when no overstacking is left to wait for.
 */
#include "game/weather_phase.h"

#include <algorithm>
#include <string>

#include "countries/country_state.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/wait_cursor.h"
#include "game/weather.h"
#include "game/supply_recompute.h"
#include "phases/phase_steps.h"
#include "game/weather_form.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_turn.h"
#include "savegame/saved_game.h"
#include "game/dialog_manager.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

constexpr std::uint8_t kWeatherHotSeat = 1;

// The cast relies on the game keeping a TPhaseWeather under pWeather. Null when there is no game.
TPhaseWeather* WeatherPhase(Session& session) {
  TKROVGame* game = session.Game();
  return game == nullptr ? nullptr
                         : static_cast<TPhaseWeather*>(game->PhaseObject(TPhase::pWeather));
}

// Every hex of a zone whose weather changed takes its new colour on the
// global map's picture of the weather; the first weather of a game colours
// them all.
void RecolourWeatherLayer(Session& session, const std::array<bool, kWeatherZoneCount>& Changed) {
  const TMap* map = session.map.get();
  if (map == nullptr) return;
  platform::ViewNotifications& views = session.Views();
  for (std::int32_t row = 0; row < map->Rows(); ++row) {
    for (std::int32_t column = 0; column < map->Columns(); ++column) {
      const auto zone = static_cast<std::size_t>(map->GetWeatherZone(column, row));
      // A zone number outside the array, including a negative one made huge by the conversion to
      // size_t, fails the size test, and its hex keeps its colour.
      if (zone < Changed.size() && Changed[zone]) {
        views.WeatherMapHexColor(column, row, map->WeatherColor(column, row));
      }
    }
  }
}

// The end of the phase once nothing is left to fix: the master computer
// names the declaration-of-war phase.
// The master, or a computer the fix-overstacking digression has just come
// back to, makes the declarations of war pending.
void EndWeatherPhase(Session& session) {
  TKROVGame* game = session.Game();
  // A late call, after the phase has already moved on, must not name the next phase again.
  if (game == nullptr || game->Phase() != TPhase::pWeather) return;
  game->LocalDeciding = false;
  EnableDone(session, false);
  const bool backFromOverstacking =
      game->NotDigressing &&
      game->CurrentDigression == static_cast<std::uint8_t>(TDigression::digFixOverstacking);
  if (!IsMasterComputer(session) && !backFromOverstacking) {
    SetIdleCheckOn(session);
    return;
  }
  game->SetPendingPhase(TPhase::pDeclareWar);
}

// A correct peer rolls 1 to 10 and limits the sum to 1..12; the typed-in
// roll is 1 to 12 with a modifier of 1 to 3.
bool WeatherRecordValid(const TRL_Weat& record) {
  // A roll of 0 has to be refused here, because WeatherSetRoll takes 0 as "no roll" and would
  // leave the old weather standing. A new modifier of 0 is valid.
  return record.Roll >= 1 && record.Roll <= kWeatherRolls &&
         record.NewModifier <= kMaxWeatherModifier;
}

}  // namespace

// Stores the roll and takes zones, impulse advance and modifier from its row in the current turn's
// table. While a game is being restored, or with a roll of 0, only FRoll changes, so weather
// already loaded is not overwritten. Callers with a modifier of their own must set it afterwards,
// since this writes the table's.
void WeatherSetRoll(Session& session, std::uint8_t R) {
  TWeather& weather = session.weather;
  weather.FRoll = R;
  if (session.control.RestoringGame || R == 0) return;
  TKROVGame* game = session.Game();
  const TTurn turn = game != nullptr ? game->Turn() : TTurn::tJanFeb;
  const TWeatherTableEntry& entry = WeatherTableEntry(turn, R);
  // Until a roll has been applied in this game, every zone counts as changed, even where the
  // weather happens to be equal, so that the whole map gets coloured.
  const bool firstTime = game == nullptr || !game->WeatherSetFirstTime;
  std::array<bool, kWeatherZoneCount> changed{};
  bool anyChanged = firstTime;
  // The comparison must come before the new zones are stored; afterwards no zone would differ and
  // neither map nor supply would be refreshed.
  for (std::size_t zone = 0; zone < changed.size(); ++zone) {
    changed[zone] = firstTime || weather[zone] != entry.Zones[zone];
    anyChanged = anyChanged || changed[zone];
  }
  weather.Current() = entry.Zones;
  weather.FImpulseAdvance = entry.ImpulseAdvance;
  weather.FModifier = entry.Modifier;
  if (anyChanged) {
    TWaitCursor busy(session);
    SetAllSupplyChanged(session);
    RecolourWeatherLayer(session, changed);
    // The new weather is already stored at this point, so the recompute works with it. During the
    // creation of a new game it is left out.
    if (!session.control.CreatingNewGame) DetermineSupply(session);
    session.Views().InvalidateMaps();
  }
  if (game != nullptr) {
    game->WeatherSetFirstTime = true;
    game->WeatherRolled = true;
  }
}

// Tells which turn's table the weather in force came from. At impulse 1, before the roll, that is
// still the previous turn, except on the scenario's first turn, which has none before it.
TTurn TurnOfWeatherRoll(const TKROVGame& Game, const TScenarioData& Scenario) {
  const TDate date = Game.Date();
  const bool firstTurn = date.Year == Scenario.StartYear && date.Turn == Scenario.StartTurn;
  if (firstTurn || Game.Impulse() != 1 || Game.WeatherRolled) return date.Turn;
  // Adding kTurnsPerYear - 1 before the remainder steps back one turn without going below zero:
  // with six turns numbered from 0, turn 0 gives 5 and turn 3 gives 2.
  return static_cast<TTurn>((static_cast<int>(date.Turn) + kTurnsPerYear - 1) % kTurnsPerYear);
}

void FirstTurnWeather(Session& session) {
  const TScenarioData& scenario = session.setup.currentScenario;
  session.weather = TWeather();
  if (scenario.WeatherRoll != 0) {
    WeatherSetRoll(session, scenario.WeatherRoll);
    // The scenario's modifier replaces the one WeatherSetRoll has just taken from the table, so
    // the order matters.
    session.weather.FModifier = scenario.WeatherMod;
    return;
  }
  // Without a given roll, every zone starts in blizzard with an advance of 1. The roll of 0 leaves
  // WeatherSetFirstTime alone, so the first real roll can still colour the whole map.
  WeatherSetRoll(session, 0);
  session.weather.FImpulseAdvance = 1;
  session.weather.FModifier = scenario.WeatherMod;
  session.weather.Current().fill(TWeatherTypes::wBlizzard);
}

void OpenWeatherReport(Session& session) {
  TPhaseWeather* phase = WeatherPhase(session);
  if (phase == nullptr) return;
  // The old report is closed with Close and not OKClick, which could acknowledge the phase.
  if (phase->Report) phase->Report->Close();
  phase->Report = std::make_shared<TWeatherForm>(session);
  phase->Report->FormShow();
  OpenGameDialog(session, TWeatherForm::kDialogNumber);
}

// Works out the result of a die without changing the session. With a modifier of 3, a die of 9
// gives roll 12, and a die of 10 is limited to 12 as well. OldModifier is the one added to this
// die; NewModifier comes from the selected row and counts for the next roll.
TRL_Weat WeatherRecordForDie(const Session& session, std::uint8_t Die) {
  const TWeather& weather = session.weather;
  const TKROVGame* game = session.Game();
  TRL_Weat record;
  record.By = 0;
  record.ShowPhaseDialog = true;
  record.DieRoll = Die;
  record.Roll = static_cast<std::uint8_t>(std::clamp(Die + weather.FModifier, 1, kWeatherRolls));
  record.OldModifier = weather.FModifier;
  const TWeatherTableEntry& entry =
      WeatherTableEntry(game != nullptr ? game->Turn() : TTurn::tJanFeb, record.Roll);
  record.NewModifier = entry.Modifier;
  std::uint8_t* zones[] = {&record.ZoneWeather1, &record.ZoneWeather2, &record.ZoneWeather3,
                           &record.ZoneWeather4, &record.ZoneWeather5, &record.ZoneWeather6};
  for (std::size_t zone = 0; zone < std::size(zones); ++zone) {
    *zones[zone] = static_cast<std::uint8_t>(entry.Zones[zone]);
  }
  record.ImpulseAdvance = entry.ImpulseAdvance;
  return record;
}

void TPhaseWeather::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  AllMajorPowersDecide(session);
  // FirstTurnWeather has already applied a roll given by the scenario, so rolling here would
  // replace it.
  const bool givenFirstRoll =
      game.FirstTurn() && game.Impulse() == 1 && session.setup.currentScenario.WeatherRoll != 0;
  // The weather holds for the pair of impulses that the first mover opens.
  if (givenFirstRoll || game.FPhasingSide != game.FFirstSide) {
    OpenWeatherReport(session);
    return;
  }
  // The other computers wait for the master's roll.
  if (!IsMasterComputer(session)) return;
  const auto die = static_cast<std::uint8_t>(RollD10(session, "Weather"));
  // The weather is not set here: ApplyWeat does that from the record, so it follows the recorded
  // roll.
  MakeGRLRecord(session, WeatherRecordForDie(session, die), TGRLTransaction::New, true);
}

void TPhaseWeather::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  const TNextDecider next = FindNextDecidingMajorPower(session, MajPow);
  if (next.WaitForOthers) return;
  if (next.AllDone) {
    Terminate(false);
    return;
  }
  TKROVGame& game = *session.Game();
  // In hot seat mode the phase goes on to the next power even when NoLocalLeft is set; otherwise
  // this computer has nothing more to decide and waits.
  if (next.NoLocalLeft && session.GRL().GameMode != kWeatherHotSeat) {
    game.LocalDeciding = false;
    EnableDone(session, false);
    SetIdleCheckOn(session);
    return;
  }
  // The next power of this computer acknowledges the weather in its turn.
  ChangeLocalMajorPower(session, session.countries->Major(next.NextMP));
  session.Views().SelectHex(-1, -1);
  ClearSelectableUnits(session);
  session.Shell().ShowPhase(true);
  AutoSaveGame(session, false, false);
  EnableDone(session, false);
  OpenWeatherReport(session);
}

void TPhaseWeather::Terminate(bool /*DidNothing*/) {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != TPhase::pWeather) return;
  // While this answers true the phase stays open, and EndWeatherPhase is not reached from here.
  if (WaitForOverstacking(session)) return;
  EndWeatherPhase(session);
}

void ApplyWeat(Session& session, const TRL_Weat& record) {
  if (!WeatherRecordValid(record)) {
    session.Trace().Line("[ApplyWeat]: refused: roll " + std::to_string(record.Roll) +
                         ", modifier " + std::to_string(record.NewModifier));
    return;
  }
  // Zones and advance are read from the table again by roll; the record's own copies of them are
  // not used. Its modifier is stored after this call, which would otherwise overwrite it with the
  // table's.
  WeatherSetRoll(session, record.Roll);
  session.weather.FModifier = record.NewModifier;
  // The fix-overstacking digression comes first; it ends the phase.
  if (WaitForOverstacking(session)) return;
  if (record.ShowPhaseDialog) OpenWeatherReport(session);
}

}  // namespace veltrana
