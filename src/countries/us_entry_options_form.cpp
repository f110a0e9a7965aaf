/*
 * Runs the dialog in which the United States player reads and chooses entry options, and settles
 * what follows when it closes. Opening it creates or reshows the one form held by the session,
 * fills the grid and labels, and lets a clicked row set CurrentOption, on which the requirements
 * and the choose button depend. Choosing confirms the pools, pays the tension and only then writes
 * the records. OK merely marks the choices as made; the destroy step reads that mark and ends the
 * entry choices. The closing functions deal with the French carrier's internment, which one option
 * brings about.
 */
#include "countries/us_entry_options_form.h"

#include <cstdio>

#include "countries/country_state.h"
#include "countries/entry_pool_form.h"
#include "countries/major_country.h"
#include "countries/political_state.h"
#include "countries/us_entry.h"
#include "countries/us_entry_action_form.h"
#include "countries/us_entry_option_rules.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "game/us_entry_phase.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_try_moves.h"
#include "standins/help.h"
#include "game/dialog_manager.h"
#include "units/country_unit_list.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_table.h"

namespace veltrana {

namespace {

using enum TUSEntryOption;

// The order must match the column indexes RefreshGrid fills, since header and cells are paired by
// position alone.
constexpr std::array<const char*, TUSEntryOptionsForm::kColumns> kOptionHeaders{
    "Entry Level", "Chosen", "Description", "Target", "Tension", "Prerequisites"};

// Null before the session has its country table, so callers test the result.
TMajorCountry* OptionsFormMajor(const Session& session, TMajorCountries mc) {
  return session.countries ? session.countries->Major(mc) : nullptr;
}

// A missing country counts as not neutral, so the callers then leave the chance text untouched.
bool OptionsFormUSNeutralTo(const Session& session, TMajorCountries mc) {
  const TMajorCountry* us = OptionsFormMajor(session, TMajorCountries::mcUnitedStates);
  const TMajorCountry* power = OptionsFormMajor(session, mc);
  return us != nullptr && power != nullptr && us->GetRelations(power->ID) == TRelations::crNeutral;
}

std::string IntText(std::int32_t n) {
  return std::to_string(n);
}

// The format must hold exactly one integer placeholder. Text beyond 159 characters is cut off by
// snprintf, not overrun.
std::string Printed(const char* format, std::int32_t n) {
  char text[160];
  std::snprintf(text, sizeof text, format, static_cast<int>(n));
  return text;
}

// "Never", "None" or the chance in percent.
std::string ChanceText(Session& session, TMajorCountries Target, bool Never, TUSEntryTarget Side) {
  if (Never) return "Never";
  // The chance comes from both pool totals of the side, entry first and tension second.
  const std::int32_t chance =
      USDeclarationChance(session, Target, USEntryPoolTotal(session, Side, false),
                          USEntryPoolTotal(session, Side, true));
  // The chance is in tenths, so 3 reads "30%"; -1 is the separate answer for no chance and must be
  // caught before the multiplication.
  return chance == -1 ? "None" : IntText(chance * 10) + "%";
}

// A choice is sent only while the choice is the local player's and the
// game is in the US entry phase.
bool InUSEntryPhase(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr && game->Phase() == TPhase::pUSEntry;
}

}  // namespace

// The buttons for the pools and actions dialogs are offered only if those dialogs did not exist
// when this one was created.
TUSEntryOptionsForm::TUSEntryOptionsForm(Session& session) : FSession(session) {
  CommandsUS = LocalCommandsUS();
  PoolsButtonVisible = EntryPoolForm(session) == nullptr;
  ActionsButtonVisible = USEntryActionForm(session) == nullptr;
}

// True when the local major power's player has the United States in its set of countries, even if
// the local power is another country. A missing game, power or player gives false.
bool TUSEntryOptionsForm::LocalCommandsUS() const {
  const TKROVGame* game = FSession.Game();
  if (game == nullptr || game->LocalMajorPower() == nullptr) return false;
  const TPlayer* player = game->LocalMajorPower()->Player;
  return player != nullptr && InMajorSet(player->CountrySet(), TMajorCountries::mcUnitedStates);
}

// RequiredText is cleared first because RefreshGrid leaves it alone for a player who does not
// command the United States. ChooseVisible is set after the refresh, so the last Notify is the one
// that publishes it.
void TUSEntryOptionsForm::FormShow() {
  Hidden = false;
  RequiredText.clear();
  RefreshGrid();
  ChooseVisible = LocalCommandsUS() && InUSEntryPhase(FSession);
  Notify();
}

// Rebuilds the whole grid from the current option state and puts the selection back on the first
// row. AnyAvailable is gathered along the way and must be complete before RefreshLabels reads it.
void TUSEntryOptionsForm::RefreshGrid() {
  CommandsUS = LocalCommandsUS();
  HighlightedRow = 1;
  for (int c = 0; c < kColumns; ++c) FCells[0][static_cast<std::size_t>(c)] = kOptionHeaders[c];
  AnyAvailable = false;
  TUSEntryOptions& options = USEntryOptions(FSession);
  for (int o = 0; o < kListedOptions; ++o) {
    const auto option = static_cast<TUSEntryOption>(o);
    const TUSEntryOptionData& data = USEntryOptionData(option);
    const bool chosen = options.OptionChosen(option);
    if (!chosen) AnyAvailable = true;
    // Row 0 holds the headers, so the option of ordinal o sits in row o + 1; CellClick reverses
    // this.
    auto& row = FCells[static_cast<std::size_t>(o) + 1];
    row[0] = IntText(data.EntryLevel);
    // These two options also show half their level in brackets, rounded down: a level of 25 would
    // read "25 (12)".
    if (option == useGearUp || option == useWarAppropriations) {
      row[0] += " (" + IntText(data.EntryLevel / 2) + ")";
    }
    row[1] = chosen ? "Yes" : "No";
    row[2] = data.Name;
    row[3] = std::string(USEntryTargetText(data.Target));
    row[4] = IntText(data.Tension);
    // The rules are asked only for an open option and a player commanding the United States;
    // otherwise the column stays blank.
    row[5] = !chosen && CommandsUS
                 ? OptionCodeShortText(FSession, option, CanChooseOption(FSession, option))
                 : std::string();
  }
  // Ordinal 0 belongs to row 1, in step with HighlightedRow. It also stands as the default when
  // RefreshLabels returns early.
  CurrentOption = useChineseBuildAC;
  RefreshLabels();
  Notify();
}

void TUSEntryOptionsForm::RefreshLabels() {
  if (!CommandsUS) return;
  const TPoliticalState& p = Politics(FSession);
  // One neutral power of the two is enough, and Germany serves as the target of the calculation in
  // either case.
  if (OptionsFormUSNeutralTo(FSession, TMajorCountries::mcGermany) ||
      OptionsFormUSNeutralTo(FSession, TMajorCountries::mcItaly)) {
    ChanceGI = ChanceText(FSession, TMajorCountries::mcGermany, p.USCannotDeclareWarGermanyItaly,
                          TUSEntryTarget::usetGermanyItaly);
  }
  if (OptionsFormUSNeutralTo(FSession, TMajorCountries::mcJapan)) {
    ChanceJ = ChanceText(FSession, TMajorCountries::mcJapan, p.USCannotDeclareWarJapan,
                         TUSEntryTarget::usetJapan);
  }
  const auto total = [&](TUSEntryTarget side, bool tension) {
    return USEntryPoolTotal(FSession, side, tension);
  };
  GIEntry = Printed("Germany/Italy Entry: %d", total(TUSEntryTarget::usetGermanyItaly, false));
  GITension = Printed("Germany/Italy Tension: %d", total(TUSEntryTarget::usetGermanyItaly, true));
  JEntry = Printed("Japan Entry: %d", total(TUSEntryTarget::usetJapan, false));
  JTension = Printed("Japan Tension: %d", total(TUSEntryTarget::usetJapan, true));
  // Outside the entry phase, or with every listed option chosen, nothing can be picked, so the
  // search for an open option is skipped.
  if (!InUSEntryPhase(FSession) || !AnyAvailable) {
    ChooseEnabled = false;
    return;
  }
  // The highlight stays on the first row; the requirements are those of
  // the first option still open.
  TUSEntryOptions& options = USEntryOptions(FSession);
  for (int o = 0; o < kListedOptions; ++o) {
    if (!options.OptionChosen(static_cast<TUSEntryOption>(o))) {
      CurrentOption = static_cast<TUSEntryOption>(o);
      break;
    }
  }
  UpdateRequirements();
}

// Clicks on the header row or past the last option are ignored, which keeps the cast to an option
// in range.
void TUSEntryOptionsForm::CellClick(int Row) {
  if (Row < 1 || Row > kListedOptions) return;
  CurrentOption = static_cast<TUSEntryOption>(Row - 1);
  HighlightedRow = Row;
  UpdateRequirements();
  Notify();
}

// Sets the requirement text and the choose button together for CurrentOption, so it must run after
// each change of that field. A chosen option, or a player without the United States, gets no text
// and no button.
void TUSEntryOptionsForm::UpdateRequirements() {
  if (USEntryOptions(FSession).OptionChosen(CurrentOption) || !LocalCommandsUS()) {
    ChooseEnabled = false;
    RequiredText.clear();
    return;
  }
  const std::int32_t code = CanChooseOption(FSession, CurrentOption);
  RequiredText = OptionCodeLongText(FSession, CurrentOption, code);
  // Code 0 with a text: the prerequisite is missing or too recent.
  ChooseEnabled = code == 0 && RequiredText.empty();
}

// Warns when the entry pool may not cover a markers, and returns whether to go on. With enough
// markers, or no entry data, it returns true without asking.
bool TUSEntryOptionsForm::ConfirmPools(std::int32_t a) {
  const TUSEntry* entry = USEntry(FSession);
  const TPoliticalState& p = Politics(FSession);
  if (entry == nullptr) return true;
  const std::int32_t gi = entry->EntryPool[0].Count();
  const std::int32_t ja = entry->EntryPool[1].Count();
  static constexpr const char* kShortGI =
      "There may not be enough entry markers in the Germany/Italy entry pool to move to the "
      "Germany/Italy tension pool.  Choose anyway?";
  static constexpr const char* kShortJ =
      "There may not be enough entry markers in the Japan entry pool to move to the Japan "
      "tension pool.  Choose anyway?";
  bool shortGI = false;
  bool shortJ = false;
  switch (USEntryOptionData(CurrentOption).Target) {
    case TUSEntryTarget::usetAll:
      // Both pools count together here: with 1 and 1 markers against a cost of 3 the question is
      // asked, since 2 is less than 3. It is dropped only when war is barred against both sides.
      shortGI = gi + ja < a && (!p.USCannotDeclareWarGermanyItaly || !p.USCannotDeclareWarJapan);
      break;
    case TUSEntryTarget::usetGermanyItaly:
      shortGI = gi < a && !p.USCannotDeclareWarGermanyItaly;
      break;
    case TUSEntryTarget::usetJapan:
      shortJ = ja < a && !p.USCannotDeclareWarJapan;
      break;
  }
  if (shortGI) return FSession.Messages().AskYesNo("us_entry.short_pool", kShortGI);
  if (shortJ) return FSession.Messages().AskYesNo("us_entry.short_pool", kShortJ);
  return true;
}

void TUSEntryOptionsForm::ChooseButClick() {
  if (!ChooseVisible || !ChooseEnabled) return;
  const TUSEntryOption option = CurrentOption;
  const TUSEntryOptionData& data = USEntryOptionData(option);
  std::int32_t t = data.Tension;
  std::int32_t adjustment = 0;
  // Only options aimed at Japan can be adjusted, and only with the fleet at Honolulu. The range of
  // -3 to 3 is in tenths of a marker, like the tension itself.
  if (data.Target == TUSEntryTarget::usetJapan && USPacificFleetAtHonolulu(FSession)) {
    platform::Messages::NumberRequest request;
    request.caption = "US Entry Options";
    request.prompt = Printed("Amount to adjust tension cost (current tension cost is %d):", t);
    request.low = -3;
    request.high = 3;
    const std::optional<int> answer =
        FSession.Messages().AskNumber("us_entry.adjust_tension", request);
    // A cancelled adjustment cancels the choice.
    if (!answer) return;
    adjustment = *answer;
    t += adjustment;
  }
  // Rounds tenths up to the most markers the choice can cost, because the odd tenths are a die
  // roll: 12 gives 2, 10 gives 1, and zero or less gives 0.
  const std::int32_t a = t > 0 ? (t + 9) / 10 : 0;
  if (!ConfirmPools(a)) return;
  const bool occupation = option == useOccupyGreenland || option == useOccupyNorthernIreland;
  // The form is hidden before the tension is paid, as CheckTension works through the pools dialog.
  Hidden = true;
  Notify();
  const std::int32_t cost = CheckTension(FSession, option, false, adjustment);
  // The Béarn's question is this computer's; its answer travels in the
  // records written after the choice.
  bool replaceBearn = false;
  if (option == useInternFrenchCV && BearnReplacement(FSession) != nullptr &&
      !FSession.control.CreatingNewGame) {
    replaceBearn = FSession.Messages().AskYesNo("us_entry.replace_bearn",
                                                "Replace the Béarn with a US naval transport?");
  }
  // Cleared before the records go out, so FormDestroy no longer reports that nothing was chosen.
  NoneChosen = false;
  SendEntryOptionRecords(FSession, option, cost);
  // Asked again because the option stays unchosen when its effect fails, and then the carrier must
  // not be touched.
  if (option == useInternFrenchCV && USEntryOptions(FSession).OptionChosen(option)) {
    InternBearn(FSession, replaceBearn);
  }
  if (FDestroyed) return;
  // After an occupation option the form stays hidden; OpenUSEntryOptions later finds Hidden set
  // and shows it afresh.
  if (!occupation) {
    Hidden = false;
    RefreshGrid();
  }
  Notify();
}

// AllChoicesMade is set only when the local power is the United States itself, a narrower test
// than LocalCommandsUS. The phase is not ended here but in FormDestroy.
void TUSEntryOptionsForm::OKButClick() {
  TKROVGame* game = FSession.Game();
  const TMajorCountry* us = OptionsFormMajor(FSession, TMajorCountries::mcUnitedStates);
  if (game != nullptr && us != nullptr && game->LocalMajorPower() == us) {
    game->AllChoicesMade = true;
  }
  FClosed = true;
  Notify();
}

void TUSEntryOptionsForm::USEntryChitsClick() {
  ViewEntryPoolsModal(FSession);
}

void TUSEntryOptionsForm::USEntryActionsButClick() {
  ShowUSEntryActionsModal(FSession);
}

void TUSEntryOptionsForm::USEntryHelpButClick() {
  ShowHelpMessage(FSession, "DialogHelpTexts", kDialogNumber);
}

// Runs once; FDestroyed turns later calls into no-ops. It announces an empty turn where needed and
// ends the entry choices if OK was pressed.
void TUSEntryOptionsForm::FormDestroy() {
  if (FDestroyed) return;
  FDestroyed = true;
  FClosed = true;
  Session& session = FSession;
  // The session lets go of the dialog first: nothing below reaches it.
  std::shared_ptr<TUSEntryOptionsForm> keep = session.view.usEntryOptionsForm;
  // The local pointer keeps the form alive to the end of this method even if the session held the
  // last reference. The comparison spares a different form the session may hold by now.
  if (keep.get() == this) session.view.usEntryOptionsForm.reset();
  TKROVGame* game = session.Game();
  const TMajorCountry* us = OptionsFormMajor(session, TMajorCountries::mcUnitedStates);
  const bool closing = session.control.FreeingGame || session.control.ProgramClosing;
  // Nothing is sent or ended while the program or game is shutting down, while the pools dialog
  // exists, or outside the entry phase.
  if (game != nullptr && us != nullptr && !closing && EntryPoolForm(session) == nullptr &&
      game->Phase() == TPhase::pUSEntry) {
    const bool internet = session.GRL().GameMode == 2;
    if (game->LocalMajorPower() == us && !OpenedByChooseCommand && NoneChosen && internet &&
        session.players) {
      TRL_Mess message;
      message.MessageString = "No US Entry Options were chosen this turn.";
      const std::int32_t players = session.players->Count();
      for (std::size_t i = 0; i < message.PlayersReceiving.size(); ++i) {
        const TPlayer* player = static_cast<std::int32_t>(i) < players
                                    ? session.players->GetItem(static_cast<std::int32_t>(i))
                                    : nullptr;
        // Receivers are the players without the United States. With three players and the United
        // States at index 1, slots 0 and 2 are true and all others false.
        message.PlayersReceiving[i] =
            player != nullptr && !InMajorSet(player->CountrySet(), TMajorCountries::mcUnitedStates);
      }
      MakeGRLRecord(session, message, TGRLTransaction::New, true);
    }
    // In an internet game the phase is ended only where the United States passes LegalCountry; in
    // other modes AllChoicesMade is enough.
    if (game->AllChoicesMade && (!internet || us->LegalCountry())) {
      EndUSEntryChoices(session);
    }
  }
  OpenedByChooseCommand = false;
  Notify();
}

TUSEntryOptionsForm* USEntryOptionsForm(Session& session) {
  return session.view.usEntryOptionsForm.get();
}

// The form is stored in the session before FormShow runs, so lookups during the first fill already
// find it. An existing form is returned without a refresh.
TUSEntryOptionsForm& EnsureUSEntryOptionsForm(Session& session) {
  if (!session.view.usEntryOptionsForm) {
    session.view.usEntryOptionsForm = std::make_shared<TUSEntryOptionsForm>(session);
    session.view.usEntryOptionsForm->FormShow();
  }
  return *session.view.usEntryOptionsForm;
}

// The flag is only ever raised here, so a plain opening does not clear one set earlier;
// FormDestroy lowers it.
void OpenUSEntryOptions(Session& session, bool ByChooseCommand) {
  TUSEntryOptionsForm& form = EnsureUSEntryOptionsForm(session);
  if (ByChooseCommand) form.OpenedByChooseCommand = true;
  if (form.Hidden) form.FormShow();
  OpenGameDialog(session, TUSEntryOptionsForm::kDialogNumber);
}

// Takes the first naval transport in the force pool, in list order, or null when there is none.
const TUnit* BearnReplacement(const Session& session) {
  const TMajorCountry* us = OptionsFormMajor(session, TMajorCountries::mcUnitedStates);
  if (us == nullptr) return nullptr;
  const TCountryUnitList& units = us->CUnits();
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    const TUnit* unit = units.GetItem(i);
    if (unit != nullptr && unit->UnitType() == TUnitType::utNavalTransport &&
        unit->UnitPlace() == TUnitPlacement::upForcePool) {
      return unit;
    }
  }
  return nullptr;
}

// Either swaps the carrier for a transport or hands it to the United States. Without the carrier
// or either country, nothing happens.
void InternBearn(Session& session, bool Replace) {
  TMajorCountry* france = OptionsFormMajor(session, TMajorCountries::mcFrance);
  const TMajorCountry* us = OptionsFormMajor(session, TMajorCountries::mcUnitedStates);
  TUnit* bearn = france != nullptr ? france->CUnits().FindNamedUnit("Béarn") : nullptr;
  if (bearn == nullptr || us == nullptr) return;
  // What it carries goes to its force pool first.
  if (const TUnitTable* all = session.gameUnits.get()) {
    for (std::int32_t i = 0; i < all->Count(); ++i) {
      const TUnit* unit = all->GetItem(i);
      if (unit != nullptr &&
          (unit->ParentCarrier() == bearn || unit->TransportedByWhom() == bearn)) {
        PlaceUnitInForcePool(session, *unit);
      }
    }
  }
  // Looked up again instead of passed in, so a transport that is no longer available leads to the
  // transfer below.
  const TUnit* transport = Replace ? BearnReplacement(session) : nullptr;
  if (transport != nullptr) {
    // In a swap the carrier leaves the game and the transport is built in its place, so no change
    // of country is recorded.
    RecordUnitPlacement(session, *bearn, bearn->GetUnitLocation(),
                        TUnitLocation{TUnitPlacement::upRemoved, 0, 0, TTurn::tJanFeb}, false);
    RecordBuildUnit(session, *transport, 1, 0, false);
    return;
  }
  if (session.control.CreatingNewGame) return;
  RecordUnitCountryChange(session, *bearn, us->ID, false);
  RecordNavalCombatDamage(session, *bearn);
}

}  // namespace veltrana
