// The file keeps the weather roll in force, not the zones' weather: the
// restore looks the zones up in the weather table. The game in hand changes
// its weather only with a roll, so from a new turn's start to that turn's
// first roll it still has the last turn's weather; a restore there that
// looked the old roll up in the new turn's row would give the game other
// weather, and with it other supply ranges, than the game that was saved.

#include <gtest/gtest.h>

#include <string>

#include "game/krov_game.h"
#include "game/session.h"
#include "game/weather.h"
#include "game/weather_phase.h"
#include "savegame/saved_game.h"
#include "setup/new_game_fixture.h"
#include "game/scenario_data.h"
#include "support/restore_text.h"
#include "support/shared_game_text.h"
#include "support/temp_folder.h"
#include "support/text_difference.h"

namespace veltrana::testing {
namespace restored_weather_test {

constexpr const char* kSavedAt = "|Sunday, Jan 1, 2024 1:00 pm|";

TTurn NextTurn(TTurn Turn) {
  return static_cast<TTurn>((static_cast<int>(Turn) + 1) % kTurnsPerYear);
}

// Where the game stands when it is saved.
enum class TMoment {
  // The scenario's first turn, impulse 1: its given roll, from its own row.
  FirstTurn,
  // The next turn has begun (its reinforcement phase); the weather of the
  // turn before holds until the roll.
  NewTurnBeforeItsRoll,
  // The next turn's weather was rolled in its impulse 1.
  NewTurnAfterItsRoll,
};

struct TCase {
  const char* name;
  TMoment moment;
  // The turn whose row the zones come from: 0 the first turn, 1 the next.
  int rowOfTurn;
};

class RestoredWeather : public ::testing::TestWithParam<TCase> {};

TEST_P(RestoredWeather, IsTheWeatherTheSavedGameHadAndSoIsItsSupply) {
  const TCase& param = GetParam();
  ShippedProgramFolder shipped;
  TempFolder folder;
  Computer first;
  Computer second;
  TTurn start = TTurn::tJanFeb;
  // A roll whose rows differ in the two turns, so that the restore shows
  // which one it took.
  std::uint8_t roll = 0;
  std::string text;
  std::string saved;
  TWeather before;
  {
    SessionScope scope(first.session);
    NewSoloGame(first, shipped, TScenarioType::scBarbarossa);
    TKROVGame& game = *first.session.Game();
    start = game.Turn();
    ASSERT_EQ(start, first.session.setup.currentScenario.StartTurn);
    for (std::uint8_t r = 1; r <= kWeatherRolls && roll == 0; ++r)
      if (WeatherTableEntry(start, r).Zones != WeatherTableEntry(NextTurn(start), r).Zones) roll = r;
    ASSERT_NE(roll, 0);
    WeatherSetRoll(first.session, roll);
    if (param.moment != TMoment::FirstTurn) {
      if (NextTurn(start) == TTurn::tJanFeb) game.SetYear(static_cast<std::uint16_t>(game.Date().Year + 1));
      game.SetTurn(NextTurn(start));
    }
    game.SetImpulse(1);
    game.BypassPhase(param.moment == TMoment::FirstTurn ? TPhase::pInitiative : TPhase::pReinforcement);
    if (param.moment == TMoment::NewTurnAfterItsRoll) {
      game.BypassPhase(TPhase::pDeclareWar);
      WeatherSetRoll(first.session, roll);
    }
    const TTurn row = param.rowOfTurn == 0 ? start : NextTurn(start);
    ASSERT_EQ(first.session.weather.Current(), WeatherTableEntry(row, roll).Zones);
    before = first.session.weather;
    text = SavedGameText(first.session, false, kSavedAt);
    saved = SharedSavedGameText(first.session);
  }
  ASSERT_TRUE(RestoreSavedText(second, shipped, folder, "Weather.GAM", text));
  SessionScope scope(second.session);
  EXPECT_EQ(second.session.weather.Current(), before.Current());
  EXPECT_EQ(second.session.weather.FRoll, roll);
  // The whole game alike, the supply paths the restore checked against
  // the weather among them.
  const std::string restored = SharedTextOf(second);
  EXPECT_TRUE(restored == saved) << FirstDifference(saved, restored, "saved", "restored");
}

INSTANTIATE_TEST_SUITE_P(
    AtATurnsStart, RestoredWeather,
    ::testing::Values(TCase{"ScenariosFirstTurn", TMoment::FirstTurn, 0},
                      TCase{"NewTurnBeforeItsRoll", TMoment::NewTurnBeforeItsRoll, 0},
                      TCase{"NewTurnAfterItsRoll", TMoment::NewTurnAfterItsRoll, 1}),
    [](const ::testing::TestParamInfo<TCase>& info) { return std::string(info.param.name); });

// The turn of the roll in force, by the game's place alone.
TEST(TurnOfWeatherRoll, IsTheTurnBeforeOnlyFromANewTurnsStartToItsRoll) {
  TScenarioData scenario = ScenarioTable()[static_cast<std::size_t>(TScenarioType::scBarbarossa)];
  scenario.StartYear = 1941;
  scenario.StartTurn = TTurn::tMayJun;
  struct TRow {
    TTurn turn;
    std::uint16_t year;
    std::uint8_t impulse;
    bool rolled;
    TTurn expected;
  };
  const TRow rows[] = {
      {TTurn::tMayJun, 1941, 1, false, TTurn::tMayJun},  // the scenario's first turn
      {TTurn::tJulAug, 1941, 1, false, TTurn::tMayJun},
      {TTurn::tJulAug, 1941, 1, true, TTurn::tJulAug},
      {TTurn::tJulAug, 1941, 3, false, TTurn::tJulAug},  // a later impulse: rolled this turn
      {TTurn::tJanFeb, 1942, 1, false, TTurn::tNovDec},  // across the new year
      {TTurn::tMayJun, 1942, 1, false, TTurn::tMarApr},  // the first turn's season a year on
  };
  for (const TRow& row : rows) {
    TKROVGame game;
    game.FDate = TDate(row.turn, row.year);
    game.BypassImpulse(row.impulse);
    game.WeatherRolled = row.rolled;
    EXPECT_EQ(TurnOfWeatherRoll(game, scenario), row.expected)
        << static_cast<int>(row.turn) << " " << row.year << " impulse " << static_cast<int>(row.impulse);
  }
}

}  // namespace restored_weather_test
}  // namespace veltrana::testing
