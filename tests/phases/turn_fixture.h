#pragma once
// A game played phase by phase with the fewest decisions: every control
// step is taken, the dialogs of a turn's start are answered as simply as
// they allow (every power passes), the lending dialog is closed with
// "OK - Done", and wherever a computer's Done command
// is enabled its player presses it. Each computer notes the phases it enters, and its
// record log keeps the records it made and applied.

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/entry_pool_form.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/setup_record_effects.h"
#include "phases/action_choice.h"
#include "phases/action_form.h"
#include "phases/initiative_form.h"
#include "phases/initiative_phase.h"
#include "phases/move_first_form.h"
#include "game/us_entry_phase.h"
#include "game/weather_form.h"
#include "game/weather_phase.h"
#include "recordlog/grl_state.h"
#include "recordlog/record_log_file.h"
#include "support/entry_pools_player.h"
#include "support/lending_player.h"
#include "support/game_fixture.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"

namespace veltrana::testing {

// The game stands where its set-up leaves it, pSetup at impulse 1, with the
// sides as the initiative roll would leave them: the Axis moves first.
inline void StandAfterSetup(Session& s) {
  TKROVGame& game = *s.Game();
  game.BypassPhase(TPhase::pSetup);
  game.BypassImpulse(1);
  game.FFirstSide = TSides::sdAxis;
  game.FPhasingSide = TSides::sdAxis;
  game.FNonPhasingSide = TSides::sdAllied;
}

// Anna, at this computer, commands every major power of the session's
// countries (for fixtures that make their game without players).
inline void OnePlayerCommandsEveryPower(Session& s) {
  CreatePlayerTable(s);
  auto* anna = new TPlayer("Anna", false, false);
  anna->FCountrySet = kAllMajorCountries;
  s.players->Add(anna);
  s.view.localPlayerIndex = 0;
  s.countries->LinkPlayersToMPs(s.players.get());
}

// A solitaire game: Anna, at this computer, commands every major power.
inline void BuildSolitaireGame(Computer& computer, TScenarioType scenario) {
  Session& s = computer.session;
  BuildTwoPlayerGame(computer, 0, 0, scenario);
  s.players->GetItem(0)->FCountrySet = kAllMajorCountries;
  s.players->GetItem(1)->FCountrySet = 0;
  s.countries->LinkPlayersToMPs(s.players.get());
  StandAfterSetup(s);
  PlayEntryPoolsDialogs(computer);
  PlayLendingDialogs(computer);
}

// Phases as their ordinals, "3 4 5", for readable failures.
inline std::string Ordinals(const std::vector<TPhase>& Phases) {
  std::string text;
  for (TPhase p : Phases) text += (text.empty() ? "" : " ") + std::to_string(static_cast<int>(p));
  return text;
}

// The record log of a computer, written to a folder of its own.
inline void KeepRecordLog(Computer& computer, const TempFolder& folder) {
  Session& s = computer.session;
  s.GRL().RecordLogFileName = folder.Str() + "/RecordLog.CSV";
  s.GRL().RecordLogOn = true;
  OpenRecordLog(s);
}

inline std::vector<std::vector<std::string>> RecordLogLines(Computer& computer, int kind) {
  CloseRecordLog(computer.session);
  std::ifstream file(computer.session.GRL().RecordLogFileName, std::ios::binary);
  std::vector<std::vector<std::string>> lines;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> fields;
    std::stringstream split(line);
    for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
    if (!fields.empty() && fields[0] == std::to_string(kind)) lines.push_back(fields);
  }
  return lines;
}

// The phases that records 12 made pending, subphase changes left out.
inline std::vector<TPhase> PhaseChangeRecords(Computer& computer) {
  std::vector<TPhase> phases;
  for (const auto& fields : RecordLogLines(computer, 12)) {
    // Kind, entry, transaction, By, the new phase, the subphase flag, ...
    const bool subPhase = fields.at(5) != "0" && fields.at(5) != "F" && fields.at(5) != "False";
    if (!subPhase) phases.push_back(static_cast<TPhase>(std::stoi(fields.at(4))));
  }
  return phases;
}

// The player answers the dialog of a turn's start that waits for it: no
// reroll, its side moves first, the weather seen, every power passes.
// False when none waits.
inline bool AnswerTurnStartDialog(Session& s) {
  TKROVGame* game = s.Game();
  if (game == nullptr) return false;
  if (TPhaseInitiative* initiative = InitiativePhase(s)) {
    if (TInitiativeForm* form = initiative->Form.get(); form != nullptr && !form->Closed()) {
      if (form->NoRerollEnabled) {
        form->BNoRerollClick();
      } else {
        form->OKButtonClick();
      }
      return true;
    }
    if (TMoveFirstForm* form = initiative->MoveFirst.get(); form != nullptr && !form->Closed()) {
      form->YesClick();
      return true;
    }
  }
  auto* weather = static_cast<TPhaseWeather*>(game->PhaseObject(TPhase::pWeather));
  if (weather != nullptr && weather->Report && !weather->Report->Closed() &&
      game->Phase() == TPhase::pWeather && game->LocalDeciding) {
    weather->Report->OKClick();
    return true;
  }
  // A pools dialog left open for the markers of an entry action: the United
  // States' player makes its moves and closes it.
  if (TEntryPoolForm* pools = EntryPoolForm(s); pools != nullptr && !pools->IsModal && !pools->Closed()) {
    for (int move = 0; move < static_cast<int>(TEntryMoves::leNone); ++move) {
      if (pools->ButtonVisible(static_cast<TEntryMoves>(move))) {
        pools->ButtonClick(static_cast<TEntryMoves>(move));
        return true;
      }
    }
    if (pools->OKEnabled) {
      pools->OKButClick();
      return true;
    }
  }
  // The US entry options dialog: the United States chooses none and closes
  // it (its markers were drawn through the pools dialog's player).
  const TMajorCountry* local = game->LocalMajorPower();
  if (game->Phase() == TPhase::pUSEntry && game->USEntryChitPicked && !game->AllChoicesMade &&
      game->LocalDeciding && local != nullptr && local->Value == TMajorCountries::mcUnitedStates) {
    EndUSEntryChoices(s);
    return true;
  }
  auto* action = static_cast<TPhaseChooseAction*>(game->PhaseObject(TPhase::pChooseAction));
  if (action != nullptr && action->Form && !action->Form->Closed()) {
    action->Form->ButtonCheck(TMPAction::aPass);
    action->Form->OKClick();
    return true;
  }
  return false;
}

// One step of the game on a computer: its player's answer to a dialog or
// its Done when it may give one and has seen every line, else a control
// step. Notes the phase when it changed (entered holds the phase the
// computer stood in first).
inline void PlayStep(Computer& computer, std::vector<TPhase>& entered) {
  Session& s = computer.session;
  SessionScope scope(s);
  // A player answers what the screen shows once every line that came is in.
  const TGRLState& grl = s.GRL();
  const bool linesWaiting =
      grl.LastGRLApplied < static_cast<std::int32_t>(grl.MessageGRLsReceived.size()) - 1;
  if (!linesWaiting && AnswerTurnStartDialog(s)) {
    // answered
  } else if (s.view.doneEnabled && !linesWaiting) {
    DoneCommand(s);
  } else {
    CentralControl(s);
  }
  if (s.Game() != nullptr && entered.back() != s.Game()->Phase()) {
    entered.push_back(s.Game()->Phase());
  }
}

// Plays until Stop holds (at most Limit steps); the phases entered.
inline std::vector<TPhase> Play(Computer& computer, const std::function<bool()>& Stop,
                                int Limit = 20000) {
  std::vector<TPhase> entered{computer.session.Game()->Phase()};
  for (int i = 0; i < Limit && !Stop(); ++i) PlayStep(computer, entered);
  entered.erase(entered.begin());
  return entered;
}

}  // namespace veltrana::testing
