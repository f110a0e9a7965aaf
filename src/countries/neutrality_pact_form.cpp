/*
 * Shows the neutrality pacts in a grid and leads the local major power through its entry markers:
 * pick a pact for each, choose offensive or defensive, then optionally move one marker. The pact
 * dialog runs this as stages 1 to 4, and its Pacts list, filled in stage 1, is read in the same
 * order in stage 2. Choices leave as game log records through MakeGRLRecord; the dialogs don't
 * write to the marker pools themselves. Grid rows count from 1 and pact indexes from 0, so row 0
 * is the heading or means no pact.
 */
#include "countries/neutrality_pact_form.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "countries/neutrality_pacts.h"
#include "countries/political_state.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_us_entry.h"
#include "game/country_question.h"
#include "game/dialog_manager.h"
#include "game/main_form_services.h"
#include "units/unit_game_moment.h"

namespace veltrana {

namespace {

// The %.15g format drops trailing zeros: 3.0 becomes "3" and 2.5 stays "2.5".
std::string Real(double Value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.15g", Value);
  return text;
}

std::string Markers(const TEntryPool& Pool) { return std::to_string(Pool.Count()) + " M"; }

TNeutralityPactTable* PactTable(const Session& session) { return session.neutralityPacts.get(); }

// Turns a grid row into a table index: row 1 is item 0. Gives null when there is no pact table.
TNeutralityPact* PactOfRow(const Session& session, int Row) {
  const TNeutralityPactTable* pacts = PactTable(session);
  return pacts != nullptr ? pacts->GetItem(Row - 1) : nullptr;
}

int PactCount(const Session& session) {
  const TNeutralityPactTable* pacts = PactTable(session);
  return pacts != nullptr ? pacts->Count() : 0;
}

TMajorCountry* LocalPower(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? game->FLocalMajorPower : nullptr;
}

// The row of the first pact of the local major power; 0 when none.
int FirstLocalRow(const Session& session, int Except = 0) {
  const TMajorCountry* local = LocalPower(session);
  for (int row = 1; row <= PactCount(session); ++row) {
    // Except leaves out one row, which is how a destination other than the source is found. Its
    // default of 0 matches no row, as rows start at 1.
    if (row != Except && local != nullptr && PactOfRow(session, row)->InPact(local)) return row;
  }
  return 0;
}

bool AnyMarker(const TNeutralityPact& Pact) {
  return Pact.Country1->OEntry.Count() + Pact.Country1->DEntry.Count() +
             Pact.Country2->OEntry.Count() + Pact.Country2->DEntry.Count() >
         0;
}

// The side's pool into its list: a value per marker, "X" where not known.
std::vector<std::string> PoolList(const TEntryPool& Pool, bool Known) {
  std::vector<std::string> items;
  // An unknown pool still gives one "X" per marker, so the number of markers shows but not their
  // values.
  for (std::uint8_t value : Pool.Items()) items.push_back(Known ? std::to_string(value) : "X");
  return items;
}

// Markers of 1 and 3 give "Total: 4" when known, but only "Count: 2" when not.
std::string PoolTotal(const TEntryPool& Pool, bool Known) {
  return Known ? "Total: " + std::to_string(Pool.Total())
               : "Count: " + std::to_string(Pool.Count());
}

// One side's five cells against the other side, from the two sides' border
// garrisons (this side's first).
void SideCells(const Session& session, const TNeutralityPactCountry& Side, bool NaziSoviet,
               std::int64_t Border, std::int64_t OtherBorder, std::string* Cells) {
  const TNeutralityPactCountry& other = *Side.OtherCountry();
  // Covers the offensive side only: when it is false, the offensive points and the break cell are
  // withheld, while the defensive points are shown to everyone.
  const bool known = Side.Known(session);
  Cells[0] = MajorPowerName(Side.PactCountry->Value);
  // The border garrison is kept doubled, so 5 is shown as 2.5.
  Cells[1] = Real(static_cast<double>(Border) / 2.0);
  const double off = Side.OGarrison(Border).Points();
  Cells[2] = known ? Real(off) + " (" + Markers(Side.OEntry) + ")" : Markers(Side.OEntry);
  Cells[3] = Real(Side.DGarrison(session, NaziSoviet, Border).Points()) + " (" +
             Markers(Side.DEntry) + ")";
  // How far the offensive points fall short of twice the other side's defensive points, never
  // below 0. With 7 against a defence of 5 it is 10 - 7 = 3; with 12 it is 0. As it would give the
  // offensive points away, it is shown only when they are known.
  const double margin =
      std::max(0.0, 2 * other.DGarrison(session, NaziSoviet, OtherBorder).Points() - off);
  Cells[4] = known ? Side.BreakText(session, Border, OtherBorder) + " (" + Real(margin) + ")" : "?";
}

}  // namespace

// --- The pact grid ---------------------------------------------------------------

void TPactGrid::Fill(const Session& session) {
  // Drops the old cells and makes one empty row per pact before FillRow, which writes only into
  // rows that exist.
  rows_.assign(static_cast<std::size_t>(PactCount(session)), {});
  for (int row = 1; row < RowCount(); ++row) FillRow(session, row);
}

void TPactGrid::FillRow(const Session& session, int Row) {
  const TNeutralityPact* pact = PactOfRow(session, Row);
  if (pact == nullptr || Row < 1 || Row >= RowCount()) return;
  auto& cells = rows_[static_cast<std::size_t>(Row - 1)];
  const bool naziSoviet = pact->NaziSoviet();
  const std::array<std::int64_t, 2> borders = pact->BorderGarrisons(session);
  // Cells 0 to 4 are the first country's, 5 to 9 the second's and 10 the date. The second call
  // swaps the garrisons, because SideCells expects the side's own one first.
  SideCells(session, *pact->Country1, naziSoviet, borders[0], borders[1], &cells[0]);
  SideCells(session, *pact->Country2, naziSoviet, borders[1], borders[0], &cells[5]);
  cells[10] = pact->EffectiveDate().AsString();
}

std::string TPactGrid::Cell(int Row, int Column) const {
  static constexpr std::array<const char*, kColumns> kHeadings{
      "Major Power 1", "Gar", "Off Gar", "Def Gar", "Off Break (?)", "Major Power 2",
      "Gar",           "Off Gar", "Def Gar", "Off Break (?)", "Eff Date"};
  // A column or row outside the grid gives an empty text, so the caller needn't check. Row 0 gives
  // the headings.
  if (Column < 0 || Column >= kColumns) return {};
  if (Row == 0) {
    const std::string heading = kHeadings[static_cast<std::size_t>(Column)];
    return leadingBlank_ && Column == 2 ? " " + heading : heading;
  }
  if (Row < 1 || Row >= RowCount()) return {};
  return rows_[static_cast<std::size_t>(Row - 1)][static_cast<std::size_t>(Column)];
}

// --- The markers of one pact ---------------------------------------------------------

TPactMarkersForm::TPactMarkersForm(const Session& session, const TNeutralityPact& Pact) {
  Name1Lab = MajorPowerName(Pact.Country1->PactCountry->Value);
  Name2Lab = MajorPowerName(Pact.Country2->PactCountry->Value);
  // Each side takes two places, offensive then defensive: 0 and 1 for the first country, 2 and 3
  // for the second. Defensive values are passed as known for both.
  std::size_t i = 0;
  for (const TNeutralityPactCountry* side : {Pact.Country1.get(), Pact.Country2.get()}) {
    const bool known = side->Known(session);
    Lists[i] = PoolList(side->OEntry, known);
    Totals[i] = PoolTotal(side->OEntry, known);
    Lists[i + 1] = PoolList(side->DEntry, true);
    Totals[i + 1] = PoolTotal(side->DEntry, true);
    i += 2;
  }
}

// --- The move dialog -----------------------------------------------------------------

TPactMarkerMoveForm::TPactMarkerMoveForm(Session& session) : session_(session) {}

bool TPactMarkerMoveForm::LocalInPact(int Row) const {
  const TNeutralityPact* pact = PactOfRow(session_, Row);
  return pact != nullptr && pact->InPact(LocalPower(session_));
}

void TPactMarkerMoveForm::FormShow() {
  Grid1.Fill(session_);
  SourcePactIndex = FirstLocalRow(session_);
  // Falls back to row 1 when the local power is in no pact or there is only one to show.
  if (SourcePactIndex == 0 || PactCount(session_) == 1) SourcePactIndex = 1;
  SelectSource();
  Grid2.Fill(session_);
  Grid2Visible = PactCount(session_) >= 2;
  // The rows are shown unselected; the destination may be chosen anew.
  SourcePactIndex = 0;
  DestPactIndex = 0;
  // SourceRow still holds the row whose lists are shown, so the destination is picked away from it
  // and MoveMarker still knows its source although SourcePactIndex is 0.
  PickDestination();
  Notify();
}

void TPactMarkerMoveForm::SelectSource() {
  SourceRow = SourcePactIndex;
  const TNeutralityPact* pact = PactOfRow(session_, SourcePactIndex);
  // Only the local power's own side of the pact is listed, hence the values are always passed as
  // known. MoveMarker relies on this when it reads a value back from the text.
  const TNeutralityPactCountry* side = pact != nullptr ? pact->PactCountry(LocalPower(session_)) : nullptr;
  OffList1 = side != nullptr ? PoolList(side->OEntry, true) : std::vector<std::string>{};
  DefList1 = side != nullptr ? PoolList(side->DEntry, true) : std::vector<std::string>{};
  L1OTotal = side != nullptr ? PoolTotal(side->OEntry, true) : "Total: 0";
  L1DTotal = side != nullptr ? PoolTotal(side->DEntry, true) : "Total: 0";
  PickDestination();
  // Comes after PickDestination, which sets these two from the lists. With an empty list
  // MoveMarker still refuses, as no Item is in range.
  MoveODEnabled = true;
  MoveDOEnabled = true;
}

// Another pact than the one whose lists are shown.
void TPactMarkerMoveForm::PickDestination() {
  DestPactIndex = FirstLocalRow(session_, SourceRow);
  SelectDestination();
}

void TPactMarkerMoveForm::SelectDestination() {
  DestRow = DestPactIndex;
  // Emptied first, so that nothing of the former destination remains when there is no valid new
  // one.
  OffList2.clear();
  DefList2.clear();
  L2OTotal.clear();
  L2DTotal.clear();
  const TNeutralityPact* pact = PactOfRow(session_, DestPactIndex);
  Grid2Enabled = DestPactIndex != 0 && pact != nullptr;
  if (Grid2Enabled) {
    const TNeutralityPactCountry* side = pact->PactCountry(LocalPower(session_));
    if (side != nullptr) {
      OffList2 = PoolList(side->OEntry, true);
      DefList2 = PoolList(side->DEntry, true);
      L2OTotal = PoolTotal(side->OEntry, true);
      L2DTotal = PoolTotal(side->DEntry, true);
    }
  }
  // Turning a marker over within its pact needs only a marker in the source list; moving it to
  // another pact needs a destination as well.
  MoveODEnabled = !OffList1.empty();
  MoveDOEnabled = !DefList1.empty();
  MoveOEnabled = Grid2Enabled && !OffList1.empty();
  MoveDEnabled = Grid2Enabled && !DefList1.empty();
}

void TPactMarkerMoveForm::PactGrid1MouseDown(int Row) {
  // Once a marker has moved the choice is fixed. Before that, only a pact of the local power can
  // be the source, and not the one chosen as destination.
  if (Moved || Row < 1 || Row > PactCount(session_) || Row == DestPactIndex || !LocalInPact(Row)) {
    return;
  }
  SourcePactIndex = Row;
  SelectSource();
  Notify();
}

void TPactMarkerMoveForm::PactGrid2MouseDown(int Row) {
  if (Moved || Row < 1 || Row > PactCount(session_) || Row == SourcePactIndex ||
      !LocalInPact(Row)) {
    return;
  }
  DestPactIndex = Row;
  SelectDestination();
  Notify();
}

// Kind 0 turns an offensive marker defensive and 1 the reverse, both within the source pact; 2
// moves an offensive and 3 a defensive marker to the destination pact. Item is the marker's place
// in the matching source list, counted from 0.
void TPactMarkerMoveForm::MoveMarker(int Kind, int Item) {
  const bool enabled = (Kind == 0 && MoveODEnabled) || (Kind == 1 && MoveDOEnabled) ||
                       (Kind == 2 && MoveOEnabled) || (Kind == 3 && MoveDEnabled);
  const std::vector<std::string>& list = Kind == 0 || Kind == 2 ? OffList1 : DefList1;
  const TMajorCountry* local = LocalPower(session_);
  const int source = SourceRow;
  if (!enabled || Moved || local == nullptr || source == 0 || Item < 0 ||
      Item >= static_cast<int>(list.size())) {
    return;
  }
  // Everything is locked before the record is made, so one showing of the dialog gives one move at
  // most.
  MoveODEnabled = MoveDOEnabled = MoveOEnabled = MoveDEnabled = false;
  GridsEnabled = false;
  Moved = true;
  const TNeutralityPact* pact = PactOfRow(session_, source);
  TRL_NPMM record;
  record.MajPow = static_cast<std::uint8_t>(local->Value);
  record.PactIndex = static_cast<std::uint8_t>(source - 1);
  // Tells which of the pact's two sides the local power is; DestCountry1 does the same for the
  // destination, where it may be the other side.
  record.Country1 = pact->Country1->PactCountry == local;
  record.MoveKind = static_cast<std::uint8_t>(Kind);
  record.MarkerIndex = static_cast<std::uint8_t>(Item);
  // The list holds plain numbers here; an "X" would make std::stoi throw.
  record.Value = static_cast<std::uint8_t>(std::stoi(list[static_cast<std::size_t>(Item)]));
  const bool toOther = Kind == 2 || Kind == 3;
  const TNeutralityPact* dest = toOther ? PactOfRow(session_, DestRow) : nullptr;
  record.DestCountry1 = dest != nullptr && dest->Country1->PactCountry == local;
  // -1 marks a move within the same pact. Otherwise it is the row less one, as with PactIndex: row
  // 3 is written as 2.
  record.DestPactIndex = dest != nullptr ? DestRow - 1 : -1;
  MakeGRLRecord(session_, record, TGRLTransaction::New, false);
  if (toOther) {
    Grid1.FillRow(session_, source);
    SelectDestination();
    // SelectDestination has just set the flags from the lists again, so they must be cleared once
    // more to keep the dialog locked.
    MoveODEnabled = MoveDOEnabled = MoveOEnabled = MoveDEnabled = false;
  }
  Notify();
}

// --- The pact dialog -------------------------------------------------------------------

TNeutralityPactForm::TNeutralityPactForm(Session& session) : session_(session) {}

void TNeutralityPactForm::FormShow() {
  EnableDone(session_, false);
  NewPact = true;
  Grid.Fill(session_);
  const int count = PactCount(session_);
  int row = 0;
  if (count >= 2) {
    // With several pacts the local power's first one is shown, or row 1 if it has none.
    row = FirstLocalRow(session_);
    if (row == 0) row = 1;
  } else if (count == 1) {
    row = 1;
  }
  TKROVGame* game = session_.Game();
  // Only the deciding local player in the entry phase gets the steps; in other cases the dialog
  // just shows the pacts.
  EntryMode = game != nullptr && game->Phase() == TPhase::pEntry && game->LocalDeciding;
  if (EntryMode) {
    NewReconfirmVisible = false;
    StepsVisible = true;
    Caption = CurrCountryCaption(session_, kCaption);
    ShownRow = row;
    // A restored form keeps the stage and the chits it had; counting anew would restart the steps.
    if (!Restored) SetChitCount();
    if (game->ModelessFormActive > 0) --game->ModelessFormActive;
  } else {
    StepsVisible = false;
    const TNeutralityPact* pact = SelectedPact();
    if (count == 0 || pact == nullptr || !AnyMarker(*pact)) {
      MarkersEnabled = false;
      ShownRow = 0;
    } else {
      ShownRow = row;
    }
  }
  Notify();
}

void TNeutralityPactForm::SetChitCount() {
  const TMajorCountry* local = LocalPower(session_);
  const TNeutralityPactTable* pacts = PactTable(session_);
  // One chit is the rule. Germany has two, and Japan has one only while JapanCanPick is set.
  TotalChits = 1;
  if (local != nullptr && local->Value == TMajorCountries::mcGermany) {
    TotalChits = 2;
  } else if (local != nullptr && local->Value == TMajorCountries::mcJapan) {
    TotalChits = pacts != nullptr && pacts->JapanCanPick ? 1 : 0;
  }
  SetChitsLeft(TotalChits);
  // Without chits there is nothing to pick or place, so the dialog goes straight to the move step.
  SetStage(TotalChits > 0 ? 1 : 3);
}

void TNeutralityPactForm::SetStage(int Value) {
  // With a single pact there is nothing to choose, so each chit is given index 0 and stage 1 is
  // skipped. Germany then has Pacts {0, 0} and begins at stage 2.
  if (Value == 1 && PactCount(session_) < 2) {
    for (int i = 0; i < TotalChits; ++i) Pacts.push_back(0);
    Value = TotalChits > 0 ? 2 : 3;
  }
  FStage = Value;
  PickEnabled = FStage == 1;
  OffDefEnabled = FStage == 2;
  MoveConvEnabled = FStage == 3;
  // The dialog can be closed only from stage 3 on, after all chits have been placed; moving a
  // marker isn't required.
  CloseEnabled = FStage > 2;
  if (FStage == 2) {
    SelectedPactIndex = 0;
    // The count ran down to 0 while picking and starts again here, as BOffDefClick works out its
    // place in Pacts from it.
    SetChitsLeft(TotalChits);
  }
  Notify();
}

void TNeutralityPactForm::SetChitsLeft(int Value) {
  FChitsLeft = Value;
  if (FStage == 2) PickCaption = "1. Pick Entry Markers (" + std::to_string(Value) + ")";
  if (FStage == 1) OffDefCaption = "2. Choose Offensive/Defensive (" + std::to_string(Value) + ")";
  Notify();
}

TNeutralityPact* TNeutralityPactForm::SelectedPact() const {
  // No selection stands for the first pact.
  return PactOfRow(session_, SelectedPactIndex == 0 ? 1 : SelectedPactIndex);
}

void TNeutralityPactForm::PactGridMouseDown(int Row) {
  const TNeutralityPact* pact = PactOfRow(session_, Row);
  if (pact == nullptr) return;
  SelectedPactIndex = Row;
  ShownRow = Row;
  const TPlayer* player = GetLocalPlayer(session_);
  const TKROVGame* game = session_.Game();
  const bool commands =
      player != nullptr && (InMajorSet(player->CountrySet(), pact->Country1->PactCountry->Value) ||
                            InMajorSet(player->CountrySet(), pact->Country2->PactCountry->Value));
  // A pact can be reconfirmed only from the year after it took effect: one dated 1939 in 1940, but
  // not one dated 1940. The local player must also command one of its two powers.
  ReconfirmEnabled = NewReconfirmVisible && commands && game != nullptr &&
                     pact->EffectiveDate().Year < game->Year();
  MarkersEnabled = AnyMarker(*pact);
  Notify();
}

void TNeutralityPactForm::BPickClick() {
  if (FStage != 1) return;
  const TMajorCountry* local = LocalPower(session_);
  const TNeutralityPactTable* pacts = PactTable(session_);
  if (local == nullptr || pacts == nullptr) return;
  TMajorCountrySet others = 0;
  for (std::int32_t i = 0; i < pacts->Count(); ++i) {
    if (const TMajorCountry* other = pacts->GetItem(i)->OtherCountry(local)) {
      others = static_cast<TMajorCountrySet>(others | MajorSetOf(other->Value));
    }
  }
  std::uint8_t chosen = 0;
  TCountryQuestion question;
  question.Caption = "Country To Apply Marker To";
  if (!ChooseMajorPowerNotIn(session_, chosen, others, question)) return;
  const TMajorCountry* other = session_.countries->Major(static_cast<TMajorCountries>(chosen));
  const TNeutralityPact* pact = pacts->FindPact(local, other);
  // Leaving the question or naming a power without a pact with the local one uses up no chit, and
  // the step can be tried again.
  if (pact == nullptr) return;
  // Stored as a table index, not a grid row. The same pact may be entered twice.
  Pacts.push_back(pacts->IndexOf(pact));
  SetChitsLeft(FChitsLeft - 1);
  if (FChitsLeft == 0) SetStage(2);
}

void TNeutralityPactForm::BOffDefClick() {
  if (FStage != 2 || FChitsLeft <= 0) return;
  const TMajorCountry* local = LocalPower(session_);
  // Walks Pacts from the front as the chits run down: with 2 in all, 2 left gives slot 0 and 1
  // left gives slot 1.
  const std::size_t slot = static_cast<std::size_t>(TotalChits - FChitsLeft);
  if (local == nullptr || slot >= Pacts.size()) return;
  // The marker is drawn before the question, since the player is told its value in order to
  // choose.
  const std::uint8_t value = PickEntryMarker(session_, 0, false);
  auto od = std::make_shared<TPactODForm>();
  od->LText = "The value of the marker is " + std::to_string(value) + ".  Apply it to:";
  // The view holds the form only while the modal dialog runs; the local pointer keeps it alive so
  // that ModResult can be read after the reset.
  session_.view.pactODForm = od;
  const int result = ShowGameDialogModal(session_, TPactODForm::kDialogNumber);
  session_.view.pactODForm.reset();
  TRL_NPMS record;
  record.PactIndex = static_cast<std::uint8_t>(Pacts[slot]);
  record.MajPow = local->ID;
  record.Value = value;
  // A negative result means the dialog gave no answer itself, and the form's ModResult is used.
  // Only 1 means offensive; any other value makes the marker defensive.
  record.Offensive = (result < 0 ? od->ModResult : result) == 1;
  MakeGRLRecord(session_, record, TGRLTransaction::New, false);
  ChitsDrawn = true;
  SetChitsLeft(FChitsLeft - 1);
  if (FChitsLeft == 0) SetStage(3);
}

void TNeutralityPactForm::BMoveConvClick() {
  if (FStage != 3) return;
  auto move = std::make_shared<TPactMarkerMoveForm>(session_);
  move->FormShow();
  session_.view.pactMarkerMoveForm = move;
  ShowGameDialogModal(session_, TPactMarkerMoveForm::kDialogNumber);
  session_.view.pactMarkerMoveForm.reset();
  // Goes on whether or not a marker was moved, so the move dialog opens once. Stage 4 leaves only
  // closing enabled.
  SetStage(4);
}

void TNeutralityPactForm::BMarkersClick() {
  const TNeutralityPact* pact = SelectedPact();
  if (pact == nullptr || !MarkersEnabled) return;
  // Built anew at each click, because the form copies the pools into texts and doesn't follow
  // later changes.
  session_.view.pactMarkersForm = std::make_shared<TPactMarkersForm>(session_, *pact);
  ShowGameDialogModal(session_, TPactMarkersForm::kDialogNumber);
  session_.view.pactMarkersForm.reset();
}

void TNeutralityPactForm::FormDestroy() {
  // Closing may be reported more than once, but the power must be marked done only once.
  if (destroyed_) return;
  destroyed_ = true;
  Pacts.clear();
  TKROVGame* game = session_.Game();
  // While the game itself is closing, no phase may be ended and no button changed.
  if (game == nullptr || session_.control.ClosingGame) return;
  const TMajorCountry* local = LocalPower(session_);
  const bool entry = game->Phase() == TPhase::pEntry;
  const bool pactSubphase = game->Phase() == TPhase::pDeclareWar &&
                            DOWSubPhaseNow(session_) == TDOWSubPhase::DspNeutralityPacts &&
                            local != nullptr && local->Side() == game->FPhasingSide;
  // In the entry phase, or in the pact subphase for the phasing side, closing the dialog ends the
  // local power's part. At other times it was only being viewed, and the Done button that FormShow
  // disabled is put back if conditions allow.
  if (entry || pactSubphase) {
    MajorPowerDone(session_);
    if (entry) game->PactDialogFinished = true;
  } else {
    EnableDoneConditionally(session_);
  }
}

std::shared_ptr<TNeutralityPactForm> EnsureNeutralityPactForm(Session& session) {
  // A form still in use is handed back with its stage and picks. A destroyed one is replaced, as
  // its FormDestroy wouldn't run a second time.
  if (!session.view.pactForm || session.view.pactForm->Destroyed()) {
    session.view.pactForm = std::make_shared<TNeutralityPactForm>(session);
  }
  return session.view.pactForm;
}

}  // namespace veltrana
