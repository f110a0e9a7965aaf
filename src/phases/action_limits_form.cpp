/*
 * Builds the table of activities for the phasing side: a column for each power shown, with its
 * action and its current and total limits. ShowActivities replaces the form held by the phase, has
 * FormShow fill the new one and opens the dialog. FormShow only reads game state, and AddColumn
 * and LimitLeft turn the figures into text. Communist China has a column of its own, taken from
 * limits that the game keeps apart from China's.
 */
#include "phases/action_limits_form.h"

#include <array>
#include <span>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "phases/action_choice.h"
#include "phases/action_form.h"
#include "standins/help.h"
#include "game/dialog_manager.h"

namespace veltrana {

namespace {

constexpr std::uint8_t kNoLimit = 255;

// The total alone decides between words and figures: a total of 0 reads "None" whatever the
// current value, while 2 and 5 read "2 of 5".
std::string LimitLeft(std::uint8_t Current, std::uint8_t Total) {
  if (Total == kNoLimit) return "Unlimited";
  if (Total == 0) return "None";
  return std::to_string(Current) + " of " + std::to_string(Total);
}

// Adds one cell to each of seven rows, which must already exist. The order of the pairs must match
// the row labels set in FormShow, since nothing else ties a figure to its label.
void AddColumn(std::vector<std::vector<std::string>>& grid, const std::string& name,
               const std::string& action, const TLimits& current, const TLimits& total) {
  grid[0].push_back(name);
  grid[1].push_back(action);
  const std::array<std::pair<std::uint8_t, std::uint8_t>, 5> limits{{
      {current.AirMissions, total.AirMissions},
      {current.NavalMoves, total.NavalMoves},
      {current.RailMoves, total.RailMoves},
      {current.LandMoves, total.LandMoves},
      {current.LandAttacks, total.LandAttacks},
  }};
  for (std::size_t row = 0; row < limits.size(); ++row) {
    grid[row + 2].push_back(LimitLeft(limits[row].first, limits[row].second));
  }
}

}  // namespace

TActionLimitsForm::TActionLimitsForm(Session& session) : session_(session) {}

void TActionLimitsForm::FormShow() {
  // The labels are set before the early return, so without a game the grid still has its rows,
  // just no columns for powers.
  Grid = {{""},           {"Action Type"}, {"Air Missions"}, {"Naval Moves"},
          {"Rail Moves"}, {"Land Moves"},  {"Land Attacks"}};
  Footnotes.clear();
  const TKROVGame* game = session_.Game();
  if (game == nullptr || !session_.countries) return;
  const CountryState& countries = *session_.countries;
  const bool allied = game->FPhasingSide == TSides::sdAllied;
  using enum TMajorCountries;
  static constexpr std::array kAllied{mcChina, mcUSSR, mcCommonwealth, mcFrance, mcUnitedStates};
  static constexpr std::array kAxis{mcGermany, mcItaly, mcJapan, mcVichyFrance};
  const TGovernedArea* communists = countries.Named(TNamedCountry::ncCommunistChina);
  const bool communistsInGame = communists != nullptr && communists->LegalCountry();
  const TMajorCountry* ussr = countries.Major(mcUSSR);
  const TMajorCountry* vichy = countries.Major(mcVichyFrance);
  // A completely conquered power is let through even when it is no longer a legal major country,
  // but one without a player is not. Null is allowed here.
  auto shown = [](const TMajorCountry* power) {
    return power != nullptr && power->Player != nullptr &&
           (power->LegalMajorCountry() || power->CompletelyConquered);
  };
  const auto order =
      allied ? std::span<const TMajorCountries>(kAllied) : std::span<const TMajorCountries>(kAxis);
  for (const TMajorCountries mc : order) {
    const TMajorCountry* power = countries.Major(mc);
    const bool conquered = power != nullptr && power->CompletelyConquered;
    // China is the one power that loses its column when completely conquered; the Communist column
    // below is then shown without it.
    if (shown(power) && !(mc == mcChina && conquered)) {
      // A completely conquered power is shown as if it chose land.
      const TMPAction action = conquered ? TMPAction::aLand : power->Action_Choice;
      AddColumn(Grid, power->Name() + (mc == mcVichyFrance ? " *" : ""), ActionName(action),
                power->CurrLimits(), power->TotalLimits());
    }
    // The rest of the loop body is for China alone, which is why the Communist column lands
    // directly after China's place.
    if (mc != mcChina) continue;
    // Communist China's own column follows China's.
    const bool ussrPassed = ussr != nullptr && ussr->Action_Choice == TMPAction::aPass;
    if (conquered) {
      TLimits current = game->CommunistChinaCurrLimits;
      TLimits total = game->CommunistChinaTotalLimits;
      // Changes local copies, so the game's own limits stay as they are. The totals must be zeroed
      // too, because LimitLeft writes "None" only for a total of 0.
      current.AirMissions = current.NavalMoves = total.AirMissions = total.NavalMoves = 0;
      AddColumn(Grid, "Com. China **", ussrPassed ? "Pass" : "Land", current, total);
    } else if (communistsInGame) {
      const TMPAction chinese = power != nullptr ? power->Action_Choice : TMPAction::aNone;
      // A Soviet pass overrides China's action in the heading: if China chose land and the USSR
      // passed, the column reads "Pass". The figures come from the game's limits either way.
      AddColumn(Grid, "Com. China **", ussrPassed ? "Pass" : ActionName(chinese),
                game->CommunistChinaCurrLimits, game->CommunistChinaTotalLimits);
    }
  }
  if (allied && communistsInGame && ussr != nullptr && !ussr->CompletelyConquered) {
    Footnotes.emplace_back(
        "** Communist Chinese activities count against the activity limits of the USSR.");
  }
  if (!allied && vichy != nullptr && vichy->LegalMajorCountry()) {
    const TMajorCountry* controller = game->VichyFranceController;
    // The controller may be null; its name is then left empty instead of being read through the
    // pointer.
    Footnotes.push_back("* Vichy France's activities count against the activity limits of " +
                        (controller != nullptr ? controller->Name() : std::string()) + ".");
  }
  // Comes last, so that the view hears of the change when columns and footnotes are complete.
  Notify();
}

void TActionLimitsForm::ActionLimitsHelpButClick() {
  ShowHelpMessage(session_, "DialogHelpTexts", kDialogNumber);
}

void ShowActivities(Session& session) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  auto* phase = static_cast<TPhaseChooseAction*>(game->PhaseObject(TPhase::pChooseAction));
  if (phase == nullptr) return;
  // The old form is closed while the phase still holds it; after the next line this pointer leads
  // to the new one.
  if (phase->Limits) phase->Limits->Close();
  phase->Limits = std::make_shared<TActionLimitsForm>(session);
  // Filled before the dialog is opened, so the grid is ready when the view first reads it.
  phase->Limits->FormShow();
  OpenGameDialog(session, TActionLimitsForm::kDialogNumber);
}

}  // namespace veltrana
