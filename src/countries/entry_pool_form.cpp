/*
 * Runs the choices about United States entry markers: drawing them, moving them to a tension pool,
 * removing them or leaving them. A dialog action becomes marker records. ApplyMarkerSelection
 * applies them to the pools, then counts each move twice: in the open dialog's own copy of the
 * task and in the game's open task. Game tasks open one at a time from a queue. The deciders are
 * saved when the queue starts and come back when it runs empty, while the United States decides
 * alone in between. A tension cost that is not a whole number of markers holds its task at the
 * front until a die roll has been recorded and applied.
 */
#include "countries/entry_pool_form.h"

#include <algorithm>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/political_state.h"
#include "countries/us_entry_option_rules.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/session.h"
#include "recordlog/records_us_entry.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_turn.h"
#include "recordlog/records_units.h"
#include "game/dialog_manager.h"
#include "game/message_pump.h"

namespace veltrana {

namespace {

using enum TEntryMoves;

bool Has(TEntryMovesSet set, TEntryMoves move) {
  return (set & EntryMoveBit(move)) != 0;
}

// The cast brings the complement back to the set's own type, since ~ may work in a wider integer.
void Drop(TEntryMovesSet& set, std::initializer_list<TEntryMoves> moves) {
  for (TEntryMoves m : moves) set &= static_cast<TEntryMovesSet>(~EntryMoveBit(m));
}

TEntryMovesSet SetOfMoves(std::initializer_list<TEntryMoves> moves) {
  TEntryMovesSet set = 0;
  for (TEntryMoves m : moves) set |= EntryMoveBit(m);
  return set;
}

// Index 0 of either pool array is Germany and Italy, index 1 is Japan. The last case leaves the
// switch so that the function returns on every path.
const TEntryPool& PoolOf(const TUSEntry& e, TEntryPoolList list) {
  switch (list) {
    case TEntryPoolList::GE:
      return e.EntryPool[0];
    case TEntryPoolList::GT:
      return e.TensionPool[0];
    case TEntryPoolList::JE:
      return e.EntryPool[1];
    case TEntryPoolList::JT:
      break;
  }
  return e.TensionPool[1];
}

// Without the countries, or without either power, the answer is false, so callers asking about
// peace take the two as being at peace.
bool USAtWarWith(const Session& session, TMajorCountries mc) {
  if (!session.countries) return false;
  const TMajorCountry* us = session.countries->Major(TMajorCountries::mcUnitedStates);
  const TMajorCountry* power = session.countries->Major(mc);
  return us != nullptr && power != nullptr && us->GetRelations(power->ID) == TRelations::crWar;
}

bool USLocal(const Session& session) {
  const TMajorCountry* us =
      session.countries ? session.countries->Major(TMajorCountries::mcUnitedStates) : nullptr;
  return us != nullptr && us->Local();
}

// Replaces whatever form the session held. The old one dies here unless someone else holds a
// pointer to it, as ProcessAction does for itself.
std::shared_ptr<TEntryPoolForm> NewEntryPoolForm(Session& session) {
  session.view.entryPoolForm = std::make_shared<TEntryPoolForm>(session);
  return session.view.entryPoolForm;
}

// Shows the form and, when modal, waits until it closes; the form goes then.
void ShowEntryPoolForm(Session& session, const std::shared_ptr<TEntryPoolForm>& form, bool Modal) {
  // The model is made ready before the view opens, so the view finds captions, buttons and legal
  // moves already set.
  form->FormShow(Modal);
  OpenGameDialog(session, TEntryPoolForm::kDialogNumber);
  if (!Modal) return;
  // The destructor lets go of the form when the wait ends, by an exception too. It compares
  // pointers first, because another form may have taken the session's place meanwhile and must
  // stay.
  struct TForget {
    Session& s;
    const TEntryPoolForm* f;
    ~TForget() {
      if (s.view.entryPoolForm.get() == f) s.view.entryPoolForm.reset();
    }
  } forget{session, form.get()};
  // The wait reads a flag inside the form. The caller's own shared pointer keeps that flag alive
  // even when the session drops or replaces its pointer.
  WaitUntilSet(form->ClosedFlag(), true);
}

// The budgets and the legal moves of a task: the shared moves with a shared
// budget, each side's own with its budget.
TEntryPoolTask BudgetTask(std::int32_t Total, std::int32_t G, std::int32_t J,
                          std::initializer_list<TEntryMoves> Shared, TEntryMoves OwnG,
                          TEntryMoves OwnJ) {
  TEntryPoolTask t;
  // A move is legal only if a budget above zero pays for it. With Total 0, G 2 and J 0 the shared
  // moves are left out and the set holds just OwnG.
  if (Total >= 1) t.LegalMoves |= SetOfMoves(Shared);
  if (G > 0) t.LegalMoves |= EntryMoveBit(OwnG);
  if (J > 0) t.LegalMoves |= EntryMoveBit(OwnJ);
  t.TotalMoves = Total;
  t.TotalMovesG = G;
  t.TotalMovesJ = J;
  return t;
}

TEntryPoolTask DrawTask(std::int32_t Total, std::int32_t G, std::int32_t J) {
  return BudgetTask(Total, G, J, {leDrawAGE, leDrawAJE}, leDrawGE, leDrawJE);
}

TEntryPoolTask RemoveTask(std::int32_t Total, std::int32_t G, std::int32_t J) {
  return BudgetTask(Total, G, J, {leRemoveAGE, leRemoveAJE}, leRemoveGE, leRemoveJE);
}

void OpenTaskForm(Session& session, const TEntryPoolTask& task, bool Modal) {
  auto form = NewEntryPoolForm(session);
  form->Task = task;
  // Must come before the form is shown, since FormShow builds the year text from DrawYear.
  form->DrawYear = task.DrawYear;
  ShowEntryPoolForm(session, form, Modal);
}

}  // namespace

// Kinds are the numeric values of the moves, as ApplyMarkerSelection reads them. Draws for one
// side spend that side's budget, while kinds 2, 3, 10 and 11 spend the shared one.
void CountEntryMove(TEntryPoolTask& t, std::uint8_t Kind) {
  const auto lower = [](std::int32_t& budget) { --budget; };
  switch (Kind) {
    case 0:
      lower(t.TotalMovesG);
      break;
    case 1:
      lower(t.TotalMovesJ);
      break;
    case 2:
    case 3:
    case 10:
    case 11:
      lower(t.TotalMoves);
      break;
    case 4:
    case 6:
    case 8:
      // The shared budget pays first, except when the task began as exactly one entry removal plus
      // one tension removal. There the shared budget belongs to the tension marker: with Total 1
      // and G 1, kind 6 lowers G to 0 and leaves Total 1 for kind 10. The conditional yields the
      // budget itself, not a copy, so the lambda changes the task.
      lower(t.TotalMoves > 0 && t.OriginalLegalMoves != SetOfMoves({leRemoveGE, leRemoveGT})
                ? t.TotalMoves
                : t.TotalMovesG);
      break;
    case 5:
    case 7:
    case 9:
      lower(t.TotalMoves > 0 && t.OriginalLegalMoves != SetOfMoves({leRemoveJE, leRemoveJT})
                ? t.TotalMoves
                : t.TotalMovesJ);
      break;
    default:
      // Declining a move (kind 12) uses up a side's budget, Germany and Italy's first, and never
      // the shared one.
      lower(t.TotalMovesG > 0 ? t.TotalMovesG : t.TotalMovesJ);
      break;
  }
}

// Works only by dropping, so a move once gone does not return to this set. OriginalLegalMoves is
// left alone, because the captions, the budget choice and the never-declare-war check need the
// moves the task began with.
void PruneEntryMoves(TEntryPoolTask& t, const TUSEntry& e) {
  TEntryMovesSet& legal = t.LegalMoves;
  if (t.TotalMoves == 0) {
    Drop(legal, {leDrawAGE, leDrawAJE, leRemoveAGE, leRemoveAJE, leRemoveGT, leRemoveJT, leNone});
  }
  if (t.TotalMovesG == 0) {
    Drop(legal, {leDrawGE, leRemoveGE});
    // A move to tension can be paid from either budget, so it goes only when both are spent. With
    // G 0 and Total 1 it stays legal.
    if (t.TotalMoves == 0) Drop(legal, {leMoveGEGT});
  }
  if (t.TotalMovesJ == 0) {
    Drop(legal, {leDrawJE, leRemoveJE});
    if (t.TotalMoves == 0) Drop(legal, {leMoveJEJT});
  }
  // Empty pools take away moves even while budgets remain. That is how a task can end with part of
  // its budget unspent.
  if (e.EntryPool[0].Count() == 0) Drop(legal, {leMoveGEGT, leRemoveGE, leRemoveAGE});
  if (e.EntryPool[1].Count() == 0) Drop(legal, {leMoveJEJT, leRemoveJE, leRemoveAJE});
  if (e.TensionPool[0].Count() == 0) Drop(legal, {leRemoveGT});
  if (e.TensionPool[1].Count() == 0) Drop(legal, {leRemoveJT});
}

bool EntryMovesLeft(const TEntryPoolTask& t) {
  return t.TotalMoves > 0 || t.TotalMovesG > 0 || t.TotalMovesJ > 0;
}

TEntryPoolForm* EntryPoolForm(Session& session) {
  return session.view.entryPoolForm.get();
}

// True only when the local player commands the United States. Besides hiding marker values, this
// decides in FormShow whether the dialog offers moves at all.
bool TEntryPoolForm::CanSeeChits() const {
  const TKROVGame* game = FSession.Game();
  if (game == nullptr || game->LocalMajorPower() == nullptr) return false;
  const TPlayer* player = game->LocalMajorPower()->Player;
  return player != nullptr && InMajorSet(player->CountrySet(), TMajorCountries::mcUnitedStates);
}

void TEntryPoolForm::FormShow(bool Modal) {
  IsModal = Modal;
  FClosed = false;
  // Without legal moves OK is enabled at once, whatever the budgets say, so a player who may only
  // look is not held in the dialog.
  if (!CanSeeChits()) Task.LegalMoves = 0;
  const TPoliticalState* p = FSession.Game() != nullptr ? &Politics(FSession) : nullptr;
  NeverDOWGermanyItalyVisible = p != nullptr && p->USCannotDeclareWarGermanyItaly;
  NeverDOWJapanVisible = p != nullptr && p->USCannotDeclareWarJapan;
  YearText = DrawYear != 0 ? "Year: " + std::to_string(DrawYear) : std::string();
  // Taken after the clearing above and before RefreshControls prunes the set. Taken later, it
  // would miss moves that the pools already rule out, and the never-declare-war check would not
  // notice them as gone.
  Task.OriginalLegalMoves = Task.LegalMoves;
  RefreshControls(false);
  ModResult = 2;
}

// Gives false for leNone on purpose: that button follows DontMoveVisible and DontMoveEnabled,
// which ButtonClick tests instead.
bool TEntryPoolForm::ButtonVisible(TEntryMoves Move) const {
  return Move != leNone && Has(Task.LegalMoves, Move);
}

// Without the right to see values there is still one "X" per marker, so the length of the list
// shows the count.
std::vector<std::string> TEntryPoolForm::ListLines(TEntryPoolList List) const {
  std::vector<std::string> lines;
  const TUSEntry* entry = USEntry(FSession);
  if (entry == nullptr) return lines;
  const bool known = CanSeeChits();
  for (std::uint8_t value : PoolOf(*entry, List).Items()) {
    lines.push_back(known ? std::to_string(value) : "X");
  }
  return lines;
}

std::string TEntryPoolForm::TotalText(TEntryPoolList List) const {
  const TUSEntry* entry = USEntry(FSession);
  if (entry == nullptr) return {};
  const TEntryPool& pool = PoolOf(*entry, List);
  if (!CanSeeChits()) return "Count: " + std::to_string(pool.Count());
  const bool germany = List == TEntryPoolList::GE || List == TEntryPoolList::GT;
  const bool entryList = List == TEntryPoolList::GE || List == TEntryPoolList::JE;
  return std::string(germany ? "Ge/It" : "Japan") +
         (entryList ? " Entry Level:" : " Tension Level:") + " " + std::to_string(pool.Total());
}

// Callers check that the pool holds a marker first; an empty one would ask for a roll from 0 to
// -1. With four markers the roll runs from 0 to 3, matching the positions that GetItem and Delete
// take.
std::uint8_t TEntryPoolForm::RandomIndex(const TEntryPool& Pool, bool Removing) {
  return static_cast<std::uint8_t>(RollDice(
      FSession, Removing ? "Remove US entry marker" : "Move US entry marker", 0, Pool.Count() - 1));
}

// Index means two things: for a draw it is the value of the drawn marker, otherwise the position
// in the pool the marker leaves. FirstOfAction starts true and is cleared here, so later records
// of the same action join the first one's transaction.
void TEntryPoolForm::SendMarkerSelection(TEntryMoves Move, std::uint8_t Index,
                                         bool& FirstOfAction) {
  const TUSEntry* entry = USEntry(FSession);
  if (entry == nullptr) return;
  TRL_MSel record;
  record.MarkerKind = static_cast<std::uint8_t>(Move);
  record.Marker = Index;
  // The value is looked up before the record is made, because its effect takes the marker out of
  // the pool. A position outside the pool gives 0.
  const auto at = [&](const TEntryPool& pool) {
    return Index < pool.Count() ? pool.GetItem(Index) : std::uint8_t{0};
  };
  switch (Move) {
    case leDrawGE:
    case leDrawJE:
    case leDrawAGE:
    case leDrawAJE:
      record.MarkerValue = Index;
      break;
    case leMoveGEGT:
    case leRemoveGE:
    case leRemoveAGE:
      record.MarkerValue = at(entry->EntryPool[0]);
      break;
    case leMoveJEJT:
    case leRemoveJE:
    case leRemoveAJE:
      record.MarkerValue = at(entry->EntryPool[1]);
      break;
    case leRemoveGT:
      record.MarkerValue = at(entry->TensionPool[0]);
      break;
    case leRemoveJT:
      record.MarkerValue = at(entry->TensionPool[1]);
      break;
    case leNone:
      record.MarkerValue = 0;
      break;
  }
  // One action is one transaction.
  MakeGRLRecord(FSession, record, FirstOfAction ? TGRLTransaction::New : TGRLTransaction::Same,
                true);
  FirstOfAction = false;
}

void TEntryPoolForm::ButtonClick(TEntryMoves Move) {
  // Checked again here, so a click that arrives after the move has become illegal or the budget
  // has run out does nothing.
  if (Move == leNone ? !(DontMoveVisible && DontMoveEnabled) : !ButtonVisible(Move)) return;
  ProcessAction(Move);
}

void TEntryPoolForm::ProcessAction(TEntryMoves Move) {
  const TUSEntry* entry = USEntry(FSession);
  if (entry == nullptr) return;
  // The last move of a task may open the next task's dialog in its place:
  // this one lives on until its action is done.
  const std::shared_ptr<TEntryPoolForm> keep =
      FSession.view.entryPoolForm.get() == this ? FSession.view.entryPoolForm : nullptr;
  bool first = true;
  const auto draw = [&] { return PickEntryMarker(FSession, DrawYear, true); };
  switch (Move) {
    case leDrawGE:
      // The limit is copied before the loop because each record's effect lowers the budget.
      // Comparing with the live budget would stop a draw of four after two.
      for (std::int32_t i = 0, n = Task.TotalMovesG; i < n; ++i) {
        SendMarkerSelection(leDrawGE, draw(), first);
      }
      break;
    case leDrawJE:
      for (std::int32_t i = 0, n = Task.TotalMovesJ; i < n; ++i) {
        SendMarkerSelection(leDrawJE, draw(), first);
      }
      break;
    case leDrawAGE:
    case leDrawAJE:
      SendMarkerSelection(Move, draw(), first);
      break;
    case leMoveGEGT:
    case leMoveJEJT: {
      const std::size_t side = Move == leMoveGEGT ? 0 : 1;
      const std::int32_t markers = entry->EntryPool[side].Count();
      if (markers == 0) break;
      const std::int32_t budget = side == 0 ? Task.TotalMovesG : Task.TotalMovesJ;
      // An optional move sends everything on one click, up to what the pool holds: a budget of 3
      // with 2 markers gives 2 moves. Otherwise one click moves one marker.
      const std::int32_t times = Task.Optional ? std::min(budget, markers) : 1;
      // The pool is counted again each time round, since each record applied takes a marker from
      // it and the next random position must fit what is left.
      for (std::int32_t i = 0; i < times && entry->EntryPool[side].Count() > 0; ++i) {
        SendMarkerSelection(Move, RandomIndex(entry->EntryPool[side], false), first);
      }
      break;
    }
    case leRemoveGE:
    case leRemoveAGE:
      if (entry->EntryPool[0].Count() > 0) {
        SendMarkerSelection(Move, RandomIndex(entry->EntryPool[0], true), first);
      }
      break;
    case leRemoveJE:
    case leRemoveAJE:
      if (entry->EntryPool[1].Count() > 0) {
        SendMarkerSelection(Move, RandomIndex(entry->EntryPool[1], true), first);
      }
      break;
    case leRemoveGT:
      if (entry->TensionPool[0].Count() > 0) {
        SendMarkerSelection(Move, RandomIndex(entry->TensionPool[0], true), first);
      }
      break;
    case leRemoveJT:
      if (entry->TensionPool[1].Count() > 0) {
        SendMarkerSelection(Move, RandomIndex(entry->TensionPool[1], true), first);
      }
      break;
    case leNone:
      // One record is sent for each move declined. With G 2 and J 0 two go out, each lowering G by
      // one through CountEntryMove, so the task ends with nothing left.
      for (std::int32_t i = 0, n = std::max(Task.TotalMovesG, Task.TotalMovesJ); i < n; ++i) {
        SendMarkerSelection(leNone, 0, first);
      }
      break;
  }
  // Runs once after the whole action, with the never-declare-war check on. The refreshes made
  // while its records take effect pass false, so applying a record does not write another one.
  RefreshControls(true);
}

void TEntryPoolForm::RefreshLists(std::uint8_t Kind) {
  CountEntryMove(Task, Kind);
  RefreshControls(false);
}

// Sets captions from the budgets, prunes the moves, then derives the buttons from what is left.
// The order matters: captions go by the moves the task began with, while OK and the war check need
// the pruned set.
void TEntryPoolForm::RefreshControls(bool CheckNeverDeclareWar) {
  const TUSEntry* entry = USEntry(FSession);
  const TEntryPoolTask& t = Task;
  const auto caption = [&](TEntryMoves m, const char* format, std::int32_t n) {
    if (!Has(t.OriginalLegalMoves, m)) return;
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<int>(n));
    FCaptions[static_cast<std::size_t>(m)] = text;
  };
  caption(leDrawGE, "Draw (%d)", t.TotalMovesG);
  caption(leDrawJE, "Draw (%d)", t.TotalMovesJ);
  caption(leDrawAGE, "Draw (%d)", t.TotalMoves);
  caption(leDrawAJE, "Draw (%d)", t.TotalMoves);
  // Adds both budgets, because CountEntryMove lets a move to tension spend either one.
  caption(leMoveGEGT, "Move (%d)", t.TotalMoves + t.TotalMovesG);
  caption(leMoveJEJT, "Move (%d)", t.TotalMoves + t.TotalMovesJ);
  caption(leRemoveGE, "Remove (%d)", t.TotalMovesG);
  caption(leRemoveJE, "Remove (%d)", t.TotalMovesJ);
  for (TEntryMoves m : {leRemoveAGE, leRemoveAJE, leRemoveGT, leRemoveJT}) {
    caption(m, "Remove (%d)", t.TotalMoves);
  }
  caption(leNone, "Don't Move (%d)", t.TotalMovesG + t.TotalMovesJ);
  if (entry != nullptr) PruneEntryMoves(Task, *entry);
  const bool left = MovesLeft();
  // OK stays shut while a move is both affordable and possible. With a budget of 2 and an empty
  // pool no move is legal, so the player can close the dialog.
  OKEnabled = !(left && Task.LegalMoves != 0);
  DontMoveVisible = Task.Optional;
  DontMoveEnabled = left;
  if (CheckNeverDeclareWar && FSession.Game() != nullptr) {
    // The moves that cost the United States markers, as the task first offered them. If such a
    // move has gone while its budget remains, the pools could not pay the full cost, and the sides
    // at peace get the never-declare-war record. With G 2 and one marker in the pool, the first
    // move leaves G 1 and an empty pool, which triggers it.
    const TEntryMovesSet L =
        t.OriginalLegalMoves &
        SetOfMoves({leMoveGEGT, leMoveJEJT, leRemoveGE, leRemoveJE, leRemoveGT, leRemoveJT});
    const bool peaceGI = !USAtWarWith(FSession, TMajorCountries::mcGermany) &&
                         !USAtWarWith(FSession, TMajorCountries::mcItaly);
    const bool peaceJ = !USAtWarWith(FSession, TMajorCountries::mcJapan);
    const auto gone = [&](TEntryMoves m) { return !Has(t.LegalMoves, m); };
    if (L == EntryMoveBit(leMoveGEGT)) {
      if (gone(leMoveGEGT) && peaceGI && left) RecordNeverDeclareWar(FSession, true, false);
    } else if (L == EntryMoveBit(leMoveJEJT)) {
      if (gone(leMoveJEJT) && peaceJ && left) RecordNeverDeclareWar(FSession, false, true);
    } else if (L == EntryMoveBit(leRemoveGE)) {
      if (gone(leRemoveGE) && peaceGI && left) RecordNeverDeclareWar(FSession, true, false);
    } else if (L == EntryMoveBit(leRemoveJE)) {
      if (gone(leRemoveJE) && peaceJ && left) RecordNeverDeclareWar(FSession, false, true);
    } else if (L == SetOfMoves({leRemoveGE, leRemoveGT})) {
      // Each removal is matched with the budget that pays for it: the entry marker with the side's
      // own, the tension marker with the shared one. One unpaid half is enough.
      if (((gone(leRemoveGE) && t.TotalMovesG > 0) || (gone(leRemoveGT) && t.TotalMoves > 0)) &&
          peaceGI) {
        RecordNeverDeclareWar(FSession, true, false);
      }
    } else if (L == SetOfMoves({leRemoveJE, leRemoveJT})) {
      if (((gone(leRemoveJE) && t.TotalMovesJ > 0) || (gone(leRemoveJT) && t.TotalMoves > 0)) &&
          peaceJ) {
        RecordNeverDeclareWar(FSession, false, true);
      }
    } else if (L == SetOfMoves({leMoveGEGT, leMoveJEJT})) {
      // A shared cost counts as unpaid only when both entry pools are empty, since either side's
      // markers could have met it.
      if (gone(leMoveGEGT) && gone(leMoveJEJT) && left) {
        RecordNeverDeclareWar(FSession, peaceGI, peaceJ);
      }
    }
  }
  const TKROVGame* game = FSession.Game();
  OptionsButtonEnabled = !left && FSession.view.usEntryOptionsForm == nullptr &&
                         (game == nullptr || game->Phase() != TPhase::pUSEntry);
  Notify();
}

void TEntryPoolForm::OKButClick() {
  if (!OKEnabled) return;
  ModResult = 1;
  // Setting the flag is what ends the wait of a modal opening.
  FClosed = true;
  Notify();
  // A modal opening lets go of its dialog itself once it has been told.
  if (!IsModal) FormDestroy();
}

void TEntryPoolForm::FormDestroy() {
  // A second call does nothing, so the session's pointer and the idle check are touched only once.
  if (FDestroyed) return;
  FDestroyed = true;
  FClosed = true;
  // The session lets go of the dialog first: what waited for it (the end of
  // the US entry phase once its choices are made) sees none any more.
  const std::shared_ptr<TEntryPoolForm> keep =
      FSession.view.entryPoolForm.get() == this ? FSession.view.entryPoolForm : nullptr;
  if (keep) FSession.view.entryPoolForm.reset();
  const bool closing = FSession.control.FreeingGame || FSession.control.ProgramClosing;
  // A modal form skips this because the code that opened it is still running and carries on by
  // itself. Nothing is restarted while the game is being freed or the program closes.
  if (!closing && !IsModal && FSession.Game() != nullptr) SetIdleCheckOn(FSession);
}

void DrawEntryChits(Session& session, std::int32_t Total, std::int32_t GermanyItaly,
                    std::int32_t Japan, bool Direct, std::uint16_t Year) {
  // With no budget at all there is nothing to choose, so no dialog opens and the caller goes
  // straight on.
  if (Total == 0 && GermanyItaly == 0 && Japan == 0) return;
  TEntryPoolTask task = DrawTask(Total, GermanyItaly, Japan);
  task.DrawYear = Year;
  (void)Direct;  // shown modally either way
  OpenTaskForm(session, task, true);
}

void DrawGermanyItalyEntryChits(Session& session, std::int32_t n) {
  DrawEntryChits(session, 0, n, 0, true, 0);
}

void DrawJapanEntryChits(Session& session, std::int32_t n) {
  DrawEntryChits(session, 0, 0, n, true, 0);
}

namespace {

// n markers of the side's entry pool, each chosen at random, go to its
// tension pool before the dialog shows them.
void DrawChitsToTension(Session& session, std::int32_t n, bool Japan) {
  if (n == 0) return;
  auto form = NewEntryPoolForm(session);
  // The moves are charged to the shared budget, since the form is already on the session when
  // their records take effect. It has counted down by the time the dialog shows, so OK is
  // available.
  form->Task.TotalMoves = n;
  for (std::int32_t i = 0; i < n; ++i) {
    form->ProcessAction(Japan ? leDrawJE : leDrawGE);
    form->ProcessAction(Japan ? leMoveJEJT : leMoveGEGT);
  }
  ShowEntryPoolForm(session, form, true);
}

}  // namespace

void DrawGermanyItalyChitsToTension(Session& session, std::int32_t n) {
  DrawChitsToTension(session, n, false);
}

void DrawJapanChitsToTension(Session& session, std::int32_t n) {
  DrawChitsToTension(session, n, true);
}

void MoveEntryChitsToTension(Session& session, std::int32_t Total, std::int32_t GermanyItaly,
                             std::int32_t Japan, bool Optional) {
  if (Total == 0 && GermanyItaly == 0 && Japan == 0) return;
  TEntryPoolTask task =
      BudgetTask(Total, GermanyItaly, Japan, {leMoveGEGT, leMoveJEJT}, leMoveGEGT, leMoveJEJT);
  // This bit makes RefreshControls caption the button with the number of moves that can be
  // declined. Whether the button shows depends on Optional.
  if (Optional) task.LegalMoves |= EntryMoveBit(leNone);
  task.Optional = Optional;
  OpenTaskForm(session, task, true);
}

void RemoveEntryChits(Session& session, std::int32_t Total, std::int32_t GermanyItaly,
                      std::int32_t Japan) {
  if (Total == 0 && GermanyItaly == 0 && Japan == 0) return;
  OpenTaskForm(session, RemoveTask(Total, GermanyItaly, Japan), true);
}

void RemoveEntryAndTensionChit(Session& session, bool Japan) {
  OpenTaskForm(session,
               BudgetTask(1, Japan ? 0 : 1, Japan ? 1 : 0, {Japan ? leRemoveJT : leRemoveGT},
                          leRemoveGE, leRemoveJE),
               true);
}

void ShowEntryPools(Session& session) {
  // An empty task has no budgets and no moves, so OK is enabled from the start.
  OpenTaskForm(session, TEntryPoolTask{}, false);
}

void ViewEntryPoolsModal(Session& session) {
  OpenTaskForm(session, TEntryPoolTask{}, true);
}

namespace {

// The pools task is open, or tasks wait for it.
bool PoolsTaskBusy(const TUSEntry& entry) {
  return entry.ActionTask.Open || !entry.WaitingTasks.empty();
}

void RestoreDeciders(Session& session, TMajorCountrySet Group) {
  // An empty group stands for nobody deciding and needs its own call.
  if (Group == 0) {
    SetDeciders(session, kDecideNobody, nullptr, 0, TSides::sdNone);
  } else {
    SetDeciderGroup(session, Group, nullptr);
  }
}

// Pools becomes the game's open task, alike on every computer: the United
// States decides alone while it lasts and its computer shows the dialog.
// False when the budgets or the pools leave nothing to do.
bool StartPoolsTask(Session& session, TUSEntry& entry, const TEntryPoolTask& Pools) {
  TUSEntryActionTask& task = entry.ActionTask;
  task.Pools = Pools;
  // Kept before pruning, for the same reason as in FormShow.
  task.Pools.OriginalLegalMoves = task.Pools.LegalMoves;
  PruneEntryMoves(task.Pools, entry);
  if (!EntryMovesLeft(task.Pools) || task.Pools.LegalMoves == 0) {
    // Cleared so that a task with nothing to do leaves no remains. The caller then tries the next
    // one or gives up.
    task = {};
    return false;
  }
  task.Open = true;
  task.SavedDeciderGroup = entry.WaitingSavedDeciderGroup;
  SetDeciderMajorPowerIndex(session, static_cast<int>(TMajorCountries::mcUnitedStates));
  // Every computer reaches the state above, but only that of the United States opens a dialog, and
  // not while a game is being restored.
  if (USLocal(session) && !session.control.RestoringGame) {
    TEntryPoolTask shown = task.Pools;
    // The dialog gets the full set back because FormShow takes what it is given as the original
    // moves, then prunes it by itself.
    shown.LegalMoves = shown.OriginalLegalMoves;
    OpenTaskForm(session, shown, false);
  }
  return true;
}

// No task is open: the next waiting one opens, or waits for its roll with
// the United States deciding; with none left the deciders come back.
void NextPoolsTask(Session& session, TUSEntry& entry) {
  std::vector<TUSEntryWaitingTask>& waiting = entry.WaitingTasks;
  while (!waiting.empty()) {
    // A move still waiting for its roll blocks those behind it, which keeps the order.
    // ApplyTensionMoveRoll calls this function again once the number of markers is known.
    if (waiting.front().NeedsRoll) {
      SetDeciderMajorPowerIndex(session, static_cast<int>(TMajorCountries::mcUnitedStates));
      return;
    }
    // Copied because the erase destroys the element. It leaves the queue before it starts, so a
    // task with nothing to do is skipped and the loop goes on.
    const TEntryPoolTask pools = waiting.front().Pools;
    waiting.erase(waiting.begin());
    if (StartPoolsTask(session, entry, pools)) return;
  }
  // Both values are read out and cleared before the deciders change, so nothing saved for this run
  // is left for the next.
  const TMajorCountrySet group = entry.WaitingSavedDeciderGroup;
  const std::uint8_t phase = entry.WaitingSavedPhase;
  entry.WaitingSavedDeciderGroup = 0;
  entry.WaitingSavedPhase = 0;
  // A phase begun meanwhile chose its own deciders: they stay.
  if (session.Game() != nullptr && static_cast<std::uint8_t>(session.Game()->Phase()) == phase) {
    RestoreDeciders(session, group);
  }
}

// The deciders (and the phase they belong to) that come back when the
// tasks beginning now are done.
void SaveDeciders(Session& session, TUSEntry& entry) {
  const TKROVGame* game = session.Game();
  entry.WaitingSavedDeciderGroup = game->DeciderMPGroup();
  entry.WaitingSavedPhase = static_cast<std::uint8_t>(game->Phase());
}

TEntryPoolTask TensionTask(TUSEntryTarget Side, std::int32_t n, bool Optional) {
  const bool japan = Side == TUSEntryTarget::usetJapan;
  // The shared budget is 0, so only the chosen side's move can become legal. With n 0 there is
  // none, and StartPoolsTask turns the task down.
  TEntryPoolTask task = BudgetTask(0, japan ? 0 : n, japan ? n : 0, {leMoveGEGT, leMoveJEJT},
                                   leMoveGEGT, leMoveJEJT);
  task.Optional = Optional;
  return task;
}

// The markers a tension cost in tenths asks for with the die's roll (0: no
// roll was needed).
std::int32_t TensionMarkers(std::int32_t Tenths, std::int32_t Roll) {
  if (Tenths <= 0) return 0;
  // The whole tens are certain and the rest is a chance out of ten. A cost of 25 gives 3 markers
  // on a roll of 1 to 5 and 2 on 6 to 10. Roll 0 would always add the extra marker, so it is for
  // whole costs only: 30 gives 3.
  return Tenths / 10 + (Tenths % 10 > 0 && Tenths % 10 >= Roll ? 1 : 0);
}

}  // namespace

void OpenUSEntryActionTask(Session& session, TUSEntryTarget Pool, std::int32_t n, bool Remove) {
  TUSEntry* entry = USEntry(session);
  TKROVGame* game = session.Game();
  if (entry == nullptr || game == nullptr || n <= 0) return;
  const std::int32_t total = Pool == TUSEntryTarget::usetAll ? n : 0;
  const std::int32_t g = Pool == TUSEntryTarget::usetGermanyItaly ? n : 0;
  const std::int32_t j = Pool == TUSEntryTarget::usetJapan ? n : 0;
  const TEntryPoolTask pools = Remove ? RemoveTask(total, g, j) : DrawTask(total, g, j);
  if (PoolsTaskBusy(*entry)) {
    // It waits for the tasks before it.
    TUSEntryWaitingTask waiting;
    waiting.Side = Pool;
    waiting.Pools = pools;
    entry->WaitingTasks.push_back(waiting);
    return;
  }
  SaveDeciders(session, *entry);
  // Markers that cannot be removed from an empty pool leave no task.
  if (!StartPoolsTask(session, *entry, pools)) entry->WaitingSavedDeciderGroup = 0;
}

// True means a task is open, even on a computer that shows no dialog for it.
bool ShowOpenPoolsTask(Session& session) {
  TUSEntry* entry = USEntry(session);
  if (entry == nullptr || !entry->ActionTask.Open) return false;
  TEntryPoolForm* form = EntryPoolForm(session);
  if (USLocal(session) && (form == nullptr || form->Closed())) {
    TEntryPoolTask shown = entry->ActionTask.Pools;
    OpenTaskForm(session, shown, false);
  }
  return true;
}

void QueueUSEntryTensionMove(Session& session, TUSEntryTarget Side, TUSEntryOption Option,
                             bool Optional) {
  TUSEntry* entry = USEntry(session);
  TKROVGame* game = session.Game();
  if (entry == nullptr || game == nullptr || Side == TUSEntryTarget::usetAll ||
      session.control.FreeingGame || session.control.ProgramClosing) {
    return;
  }
  // Must come before the push below: once the new task is in the queue, PoolsTaskBusy would be
  // true and the deciders would not be saved.
  if (!PoolsTaskBusy(*entry)) SaveDeciders(session, *entry);
  TUSEntryWaitingTask waiting;
  waiting.Option = static_cast<std::uint8_t>(Option);
  waiting.Side = Side;
  // Kept even when the roll is still to come, since ApplyTensionMoveRoll reads it back when it
  // builds the real task.
  waiting.Pools.Optional = Optional;
  const std::int32_t tenths = USEntryOptionData(Option).Tension;
  waiting.NeedsRoll = tenths % 10 > 0;
  // A cost in whole markers needs no die, so its task is ready at once: 20 tenths become a budget
  // of 2.
  if (!waiting.NeedsRoll) waiting.Pools = TensionTask(Side, TensionMarkers(tenths, 0), Optional);
  entry->WaitingTasks.push_back(waiting);
  if (!entry->ActionTask.Open) NextPoolsTask(session, *entry);
}

// Rolls only for the front of the queue, and only while no task is open. It changes no pool or
// budget itself: the result goes into a record, and ApplyTensionMoveRoll does the rest.
void USEntryTensionControlStep(Session& session) {
  TUSEntry* entry = USEntry(session);
  if (entry == nullptr || session.Game() == nullptr || entry->RollingTension ||
      entry->ActionTask.Open || entry->WaitingTasks.empty() ||
      !entry->WaitingTasks.front().NeedsRoll || !USLocal(session) ||
      session.control.RestoringGame || session.control.FreeingGame ||
      session.control.ProgramClosing) {
    return;
  }
  const TUSEntryWaitingTask waiting = entry->WaitingTasks.front();
  const auto option = static_cast<TUSEntryOption>(waiting.Option);
  // While this is set, a control step that runs during the roll returns at the first check and
  // does not roll a second time. It is cleared on an exception too, or the waiting move would
  // never be rolled.
  entry->RollingTension = true;
  std::int32_t roll = 0;
  try {
    roll = RollD10(session, std::string("Tension - ") + USEntryOptionData(option).Name);
  } catch (...) {
    entry->RollingTension = false;
    throw;
  }
  // Looked up again, as the entry is not taken to have outlasted the roll. What the record needs
  // was copied from the waiting task beforehand.
  entry = USEntry(session);
  if (entry == nullptr) return;
  entry->RollingTension = false;
  TRL_EORo record;
  record.Byte1 = waiting.Option;
  record.Byte2 = static_cast<std::uint8_t>(roll);
  record.Bool1 = false;
  record.Byte3 = kTensionMoveRoll;
  record.Byte4 = static_cast<std::uint8_t>(waiting.Side);
  const TSendGRLScope sending(session, true);
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

void ApplyTensionMoveRoll(Session& session, const TRL_EORo& record) {
  TUSEntry* entry = USEntry(session);
  // The record must match the front task in option and side, and the roll must be 1 to 10. A
  // repeated record fails here, because the first one cleared NeedsRoll or took the task off the
  // queue.
  if (entry == nullptr || entry->WaitingTasks.empty() || !entry->WaitingTasks.front().NeedsRoll ||
      entry->WaitingTasks.front().Option != record.Byte1 ||
      static_cast<std::uint8_t>(entry->WaitingTasks.front().Side) != record.Byte4 ||
      record.Byte2 < 1 || record.Byte2 > 10) {
    session.Trace().Line("[UseGRL]: EORo rolls for no tension move that waits");
    return;
  }
  TUSEntryWaitingTask& waiting = entry->WaitingTasks.front();
  const auto option = static_cast<TUSEntryOption>(waiting.Option);
  const std::int32_t n = TensionMarkers(USEntryOptionData(option).Tension, record.Byte2);
  waiting.Pools = TensionTask(waiting.Side, n, waiting.Pools.Optional);
  waiting.NeedsRoll = false;
  // NextPoolsTask may erase the front element, so the waiting reference must not be used after
  // this call. If a task is open, the move stays queued with its budget set.
  if (!entry->ActionTask.Open) NextPoolsTask(session, *entry);
}

void RecordNeverDeclareWar(Session& session, bool GermanyItaly, bool Japan) {
  const TPoliticalState& p = Politics(session);
  // The flags are checked first because the dialog can ask again after each action while the cost
  // is still unpaid.
  if ((GermanyItaly && p.USCannotDeclareWarGermanyItaly) || (Japan && p.USCannotDeclareWarJapan)) {
    return;
  }
  bool first = true;
  // The first record written opens a transaction and a second one joins it, whichever side comes
  // first.
  const auto transaction = [&] {
    const TGRLTransaction t = first ? TGRLTransaction::New : TGRLTransaction::Same;
    first = false;
    return t;
  };
  if (GermanyItaly) MakeGRLRecord(session, TRL_DWNG{}, transaction(), false);
  if (Japan) MakeGRLRecord(session, TRL_DWNJ{}, transaction(), false);
}

void ApplyNeverDeclareWarGermanyItaly(Session& session, const TRL_DWNG&) {
  if (session.Game() != nullptr) Politics(session).USCannotDeclareWarGermanyItaly = true;
}

void ApplyNeverDeclareWarJapan(Session& session, const TRL_DWNJ&) {
  if (session.Game() != nullptr) Politics(session).USCannotDeclareWarJapan = true;
}

// Checks the whole record before changing anything, then updates the pools, the dialog and the
// game's task in that order.
void ApplyMarkerSelection(Session& session, const TRL_MSel& record) {
  TUSEntry* entry = USEntry(session);
  TKROVGame* game = session.Game();
  if (entry == nullptr || game == nullptr) {
    session.Trace().Line("[UseGRL]: MSel without the United States entry");
    return;
  }
  const std::uint8_t kind = record.MarkerKind;
  const std::uint8_t marker = record.Marker;
  // The pool a marker leaves, for kinds 4 to 11.
  TEntryPool* from = nullptr;
  TEntryPool* to = nullptr;
  const char* message = nullptr;
  switch (kind) {
    case 1:
    case 3:
      to = &entry->EntryPool[1];
      message = "US drew a (Ja) marker.";
      break;
    case 4:
      from = &entry->EntryPool[0];
      to = &entry->TensionPool[0];
      message = "US moved a (Ge/It) marker to the Tension Pool.";
      break;
    case 5:
      from = &entry->EntryPool[1];
      to = &entry->TensionPool[1];
      message = "US moved a (Ja) marker to the Tension Pool.";
      break;
    case 6:
    case 8:
      from = &entry->EntryPool[0];
      message = "US removed a (Ge/It) marker from the US Entry Pool.";
      break;
    case 7:
    case 9:
      from = &entry->EntryPool[1];
      message = "US removed a (Ja) marker from the US Entry Pool.";
      break;
    case 10:
      from = &entry->TensionPool[0];
      message = "US removed a (Ge/It) marker from the US Tension Pool.";
      break;
    case 11:
      from = &entry->TensionPool[1];
      message = "US removed a (Ja) marker from the US Tension Pool.";
      break;
    // Kinds 0 and 2 draw for Germany and Italy. Above 11, as when a move is declined, no pool
    // changes and no message is set, but the move is still counted below.
    default:
      if (kind <= 11) {
        to = &entry->EntryPool[0];
        message = "US drew a (Ge/It) marker.";
      }
      break;
  }
  // For a marker leaving a pool the number is a position, which must lie inside that pool. For a
  // draw it is the marker's value, and above 6 is refused.
  if ((from != nullptr && marker >= from->Count()) ||
      (from == nullptr && to != nullptr && marker > 6)) {
    session.Trace().Line("[UseGRL]: MSel names no marker (kind " + std::to_string(kind) +
                         ", marker " + std::to_string(marker) + ")");
    return;
  }
  if (from != nullptr) {
    // Read before the delete, since afterwards the position names another marker or none.
    const std::uint8_t value = from->GetItem(marker);
    from->Delete(marker);
    if (to != nullptr) to->Add(value);
  } else if (to != nullptr) {
    to->Add(marker);
  }
  // Must follow the pool change, because pruning looks at the pools. It must also come before
  // NextPoolsTask below, which may put a new dialog on the session that would then be charged for
  // this move.
  if (TEntryPoolForm* form = EntryPoolForm(session)) form->RefreshLists(kind);
  if (game->Phase() == TPhase::pUSEntry) {
    game->USEntryChitPicked = true;
  } else if (message != nullptr && session.GRL().GameMode == 2 && game->LocalMajorPower() &&
             game->LocalMajorPower()->Player != nullptr &&
             !InMajorSet(game->LocalMajorPower()->Player->CountrySet(),
                         TMajorCountries::mcUnitedStates)) {
    session.Messages().Show(platform::MessageKind::Information, "us_entry.marker_moved", message);
  }
  TUSEntryActionTask& task = entry->ActionTask;
  if (!task.Open) return;
  CountEntryMove(task.Pools, kind);
  PruneEntryMoves(task.Pools, *entry);
  // The task goes on only while a budget and a legal move both remain. One marker moved out of a
  // budget of 2 still ends it if that emptied the pool.
  if (EntryMovesLeft(task.Pools) && task.Pools.LegalMoves != 0) return;
  // The task is done: the next one waiting opens, or the deciding group
  // before them comes back, alike on every computer.
  task = {};
  NextPoolsTask(session, *entry);
}

}  // namespace veltrana
