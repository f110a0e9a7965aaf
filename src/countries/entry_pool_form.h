#pragma once
// The "US Entry Pools" dialog (TEntryPoolForm) as a model: the four pools of
// markers, the moves the player still may make and their budgets. Every move
// is a record 37, whose effect changes the pools on every computer and
// counts the move against the budgets of an open dialog. A player who does
// not command the United States sees counts and "X" and makes no moves.
//
// The opening procedures give the dialog its task and show it through the
// dialog seam; those the rules call as modal wait until it closes. An entry
// action's markers are a pools task in the game (TUSEntry::ActionTask):
// every computer counts its records 37, the United States' computer opens
// the dialog for it, and the deciders come back when the task is done.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "countries/us_entry.h"

namespace veltrana {

class Session;
struct TRL_MSel;
struct TRL_EORo;
struct TRL_DWNG;
struct TRL_DWNJ;

// The lists of the dialog, in the order of the pools.
enum class TEntryPoolList : std::uint8_t { GE, GT, JE, JT };

// Counts an applied move of the kind against the budgets.
void CountEntryMove(TEntryPoolTask& Task, std::uint8_t Kind);
// Drops the moves that the budgets and the pools no longer allow.
void PruneEntryMoves(TEntryPoolTask& Task, const TUSEntry& Entry);
bool EntryMovesLeft(const TEntryPoolTask& Task);

class TEntryPoolForm {
 public:
  // The pools dialog is opened directly, not by the dialog manager's
  // numbers; the view finds its model on the session.
  static constexpr int kDialogNumber = 1089;

  explicit TEntryPoolForm(Session& session) : FSession(session) {}

  std::uint16_t DrawYear = 0;
  bool IsModal = false;
  std::int32_t ModResult = 2;
  TEntryPoolTask Task;  // legal moves, budgets, Optional

  // FormShow: takes the legal moves as the original ones.
  void FormShow(bool Modal);
  // A move button (its tag).
  void ButtonClick(TEntryMoves Move);
  void ProcessAction(TEntryMoves Move);
  // The effect of record 37 calls it while the dialog exists.
  void RefreshLists(std::uint8_t Kind);
  void OKButClick();
  // The dialog goes: the session lets go of it and, unless it was modal, the
  // control steps come back.
  void FormDestroy();
  bool CloseQuery() const { return OKEnabled; }

  bool CanSeeChits() const;
  bool MovesLeft() const { return EntryMovesLeft(Task); }

  // What the view shows.
  std::vector<std::string> ListLines(TEntryPoolList List) const;
  std::string TotalText(TEntryPoolList List) const;
  const std::string& Caption(TEntryMoves Move) const {
    return FCaptions[static_cast<std::size_t>(Move)];
  }
  bool ButtonVisible(TEntryMoves Move) const;
  bool OKEnabled = true;
  bool DontMoveVisible = false;
  bool DontMoveEnabled = false;
  bool OptionsButtonEnabled = false;
  bool NeverDOWGermanyItalyVisible = false;
  bool NeverDOWJapanVisible = false;
  std::string YearText;  // empty: hidden

  bool Closed() const { return FClosed; }
  // The flag a modal opening waits on.
  const bool& ClosedFlag() const { return FClosed; }
  std::function<void()> Changed;

 private:
  void RefreshControls(bool CheckNeverDeclareWar);
  void SendMarkerSelection(TEntryMoves Move, std::uint8_t Index, bool& FirstOfAction);
  std::uint8_t RandomIndex(const TEntryPool& Pool, bool Removing);
  void Notify() const {
    if (Changed) Changed();
  }

  Session& FSession;
  std::array<std::string, 13> FCaptions{"Draw",   "Draw",   "Draw",      "Draw",   "Move",
                                        "Move",   "Remove", "Remove",    "Remove", "Remove",
                                        "Remove", "Remove", "Don't Move"};
  bool FClosed = false;
  bool FDestroyed = false;
};

// The open pools dialog of this computer, or null.
TEntryPoolForm* EntryPoolForm(Session& session);

// The opening procedures (modal: they return once the dialog is closed).
void DrawEntryChits(Session& session, std::int32_t Total, std::int32_t GermanyItaly,
                    std::int32_t Japan, bool Direct, std::uint16_t Year);
void DrawGermanyItalyEntryChits(Session& session, std::int32_t n);
void DrawJapanEntryChits(Session& session, std::int32_t n);
void DrawGermanyItalyChitsToTension(Session& session, std::int32_t n);
void DrawJapanChitsToTension(Session& session, std::int32_t n);
void MoveEntryChitsToTension(Session& session, std::int32_t Total, std::int32_t GermanyItaly,
                             std::int32_t Japan, bool Optional);
void RemoveEntryChits(Session& session, std::int32_t Total, std::int32_t GermanyItaly,
                      std::int32_t Japan);
// One marker of the side's entry pool and one of its tension pool (a failed
// declaration of war by the United States).
void RemoveEntryAndTensionChit(Session& session, bool Japan);
// View only, not modal.
void ShowEntryPools(Session& session);
// View only, modal: returns once the player closes it.
void ViewEntryPoolsModal(Session& session);

// The effect of record 379 leaves the task of n markers drawn into (or
// removed from) the pool; the United States decides alone until it is done.
// A task already open makes it wait its turn.
void OpenUSEntryActionTask(Session& session, TUSEntryTarget Pool, std::int32_t n, bool Remove);

// A pools task is open: on the United States' computer its dialog shows
// again when it is not showing. False when none is open.
bool ShowOpenPoolsTask(Session& session);

// A move of the side's entry markers to its tension pool, costing the
// option's tension (a declaration of war by or on the United States):
// it waits behind the open pools task; the United States' computer rolls
// its die at a control step and writes it in record 371, whose effect opens
// the task. The United States decides alone meanwhile. Optional: the
// markers may be left where they are (Don't Move).
void QueueUSEntryTensionMove(Session& session, TUSEntryTarget Side, TUSEntryOption Option,
                             bool Optional);
// On the United States' computer: rolls the tension of the waiting move.
void USEntryTensionControlStep(Session& session);
// Record 371 marked so carries the roll of a waiting tension move.
inline constexpr std::uint8_t kTensionMoveRoll = 1;
void ApplyTensionMoveRoll(Session& session, const TRL_EORo& record);

// Records 99 and 100 for the sides asked, once each.
void RecordNeverDeclareWar(Session& session, bool GermanyItaly, bool Japan);

// The effects of records 37, 99 and 100.
void ApplyMarkerSelection(Session& session, const TRL_MSel& record);
void ApplyNeverDeclareWarGermanyItaly(Session& session, const TRL_DWNG& record);
void ApplyNeverDeclareWarJapan(Session& session, const TRL_DWNJ& record);

}  // namespace veltrana
