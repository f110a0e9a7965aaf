/*
 * Shows the move-first dialog's texts and turns its buttons into a single answer: Yes, No and the
 * close box all run through Answer, which closes the dialog and makes record 90 from the game's
 * state at that moment.
 */
#include "phases/move_first_form.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "phases/initiative_form.h"
#include "game/weather_form.h"
#include "game/weather_phase.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_turn.h"
#include "standins/help.h"
#include "tables/sides.h"

namespace veltrana {

TMoveFirstForm::TMoveFirstForm(Session& session) : session_(session) {}

void TMoveFirstForm::FormShow() {
  const TKROVGame* game = session_.Game();
  if (game == nullptr) return;
  InitiativeText = "Final initiative: " + std::string(SideName(game->FInitiativeSide));
  BonusText = std::string("Final bonus: ") + InitiativeBonusName(game->FInitiativeBonus);
  const TPhaseWeather* weather =
      static_cast<const TPhaseWeather*>(game->PhaseObject(TPhase::pWeather));
  // The weather button is off only while a report is open in a scenario with a nonzero
  // WeatherRoll; without a report it stays on.
  const bool reportOpen = weather != nullptr && weather->Report && !weather->Report->Closed();
  WeatherButEnabled = !(reportOpen && session_.setup.currentScenario.WeatherRoll != 0);
  Notify();
}

void TMoveFirstForm::YesClick() {
  Answer(true);
}

void TMoveFirstForm::NoClick() {
  Answer(false);
}

void TMoveFirstForm::FormClose() {
  Answer(false);
}

void TMoveFirstForm::WeatherClick() {
  if (WeatherButEnabled) OpenWeatherReport(session_);
}

void TMoveFirstForm::MoveFirstHelpButClick() {
  ShowHelpMessage(session_, "DialogHelpTexts", kDialogNumber);
}

void TMoveFirstForm::Answer(bool MoveFirst) {
  // Closing first lets one answer through: a FormClose that follows Yes stops here instead of
  // sending No as well.
  if (Closed()) return;
  Close();
  const TKROVGame* game = session_.Game();
  // If the phase has moved on while the dialog stood open, it closes without sending anything.
  if (game == nullptr || game->Phase() != TPhase::pInitiative || !session_.countries) return;
  const TMajorCountry* decider = session_.countries->Major(game->NeedToDecideMoveFirstMP);
  TRL_Frst record;
  record.By = static_cast<std::uint8_t>(decider != nullptr && session_.players
                                            ? session_.players->IndexOfPlayer(decider->Player)
                                            : 0);
  // The record carries a side, not a yes or no: No names the opponent of the side with the
  // initiative.
  record.Side = static_cast<std::uint8_t>(MoveFirst ? game->FInitiativeSide
                                                    : OppositeSide(game->FInitiativeSide));
  MakeGRLRecord(session_, record, TGRLTransaction::Zero, true);
}

}  // namespace veltrana
