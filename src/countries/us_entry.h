#pragma once
// The United States entry object (TUSEntry): the four pools of entry markers
// (an entry and a tension pool against Germany and Italy, the same two
// against Japan), the extra markers each side draws in a US entry phase, the
// flags the options set, and the pools task an entry action leaves: the
// markers the United States must still draw into or remove from a pool.
// One per game, made with the game and freed with it.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "countries/neutrality_pacts.h"
#include "countries/us_entry_options.h"

namespace veltrana {

class Session;
class TStateDigest;
class TMajorCountry;

// The pool an option or an action works on. Its ordinal travels in record
// 370.
enum class TUSEntryTarget : std::uint8_t { usetGermanyItaly, usetJapan, usetAll };

// "Ge/It", "Ja", "All".
std::string_view USEntryTargetText(TUSEntryTarget Target);

// The moves of the pools dialog; their ordinals are the kinds of record 37.
enum class TEntryMoves : std::uint8_t {
  leDrawGE,
  leDrawJE,
  leDrawAGE,
  leDrawAJE,
  leMoveGEGT,
  leMoveJEJT,
  leRemoveGE,
  leRemoveJE,
  leRemoveAGE,
  leRemoveAJE,
  leRemoveGT,
  leRemoveJT,
  leNone,
};
using TEntryMovesSet = std::uint16_t;
constexpr TEntryMovesSet EntryMoveBit(TEntryMoves Move) {
  return static_cast<TEntryMovesSet>(1u << static_cast<unsigned>(Move));
}

// What the pools dialog is opened for: its legal moves and budgets (shared,
// Germany/Italy, Japan), whether the moves to tension may be declined, and
// the year of the draws (0: the game's).
struct TEntryPoolTask {
  TEntryMovesSet OriginalLegalMoves = 0;
  TEntryMovesSet LegalMoves = 0;
  std::int32_t TotalMoves = 0;
  std::int32_t TotalMovesG = 0;
  std::int32_t TotalMovesJ = 0;
  bool Optional = false;
  std::uint16_t DrawYear = 0;
};

// The markers an entry action gives the United States to place: open from
// the effect of record 379 until its records 37 are applied, on every
// computer alike. The United States decides alone meanwhile; the deciders
// before it come back when the task ends.
struct TUSEntryActionTask {
  bool Open = false;
  TEntryPoolTask Pools;
  TMajorCountrySet SavedDeciderGroup = 0;
};

// A pools task that waits for the one open before it: a move of tension
// markers whose number the United States' computer still has to roll (the
// die travels in record 371, whose effect opens the task), or an entry
// action's markers that came while another task was open.
struct TUSEntryWaitingTask {
  bool NeedsRoll = false;
  std::uint8_t Option = 0;  // whose tension cost is rolled
  TUSEntryTarget Side = TUSEntryTarget::usetGermanyItaly;
  TEntryPoolTask Pools;     // the budgets, once known
};

// The die roll of an entry action that travels ahead of its record 379
// (record 380).
struct TUSEntryActionRoll {
  bool Set = false;
  std::uint8_t Action = 0;
  std::uint8_t Roll = 0;
};

class TUSEntry {
 public:
  // The pools by side (usetGermanyItaly, usetJapan).
  std::array<TEntryPool, 2> EntryPool;
  std::array<TEntryPool, 2> TensionPool;
  std::array<std::uint8_t, 2> ExtraChits{};
  // Set by options and read by other rules.
  bool GearUpThisTurn = false;
  bool CWReinforcesPacific = false;
  bool USReinforcesGuam = false;
  bool USReinforcesPhilippines = false;
  bool CWReinforcesNEI = false;
  bool BurmaRoadClosedByJapan = false;
  TUSEntryActionRoll PendingRoll;
  // The tension markers a choice cost, carried by record 371 just ahead of
  // its record 370, whose effect counts the pick.
  TUSEntryActionRoll PendingPick;
  TUSEntryActionTask ActionTask;
  // The tasks after the open one, in order, alike on every computer; the
  // deciders before the first of them come back when the last one ends.
  std::vector<TUSEntryWaitingTask> WaitingTasks;
  TMajorCountrySet WaitingSavedDeciderGroup = 0;
  std::uint8_t WaitingSavedPhase = 0;
  // This computer is rolling a waiting task's tension (not game state).
  bool RollingTension = false;

  void ExtraChitAction(TUSEntryTarget Target);
  void Digest(TStateDigest& d) const;
};

// The session's entry object; null before a game made it.
TUSEntry* USEntry(Session& session);
const TUSEntry* USEntry(const Session& session);

void CreateUSEntry(Session& session);
void FreeUSEntry(Session& session);

// The total of a pool: in Fascist Tide and Day of Infamy twice the sum of
// its markers; otherwise (3 own + partner + 1) div 2, the partner being the
// other side's pool of the same kind; the plain sum while the game is freed
// or before the entry object exists.
std::int32_t USEntryPoolTotal(const Session& session, TUSEntryTarget Side, bool Tension);

// The United States is in the game and Germany, Italy or Japan may still
// become its enemy (legal, not conquered, neutral to it; during the
// declaration-of-war phase not already named in a pending declaration).
bool USEntryNeeded(const Session& session);
// The same for the powers of one side (usetGermanyItaly: Germany or Italy;
// any other: Japan).
bool USEntryPoolNeeded(const Session& session, TUSEntryTarget Side);

// The flags the options' effects set, from the options the game holds: a
// reinforcement option chosen sets its flag (the flags set by choices before
// stay), and gear-up holds for the turn when it is among this turn's
// choices. A saved game keeps the options, not the flags: the restore and
// the start's chosen options set them so.
void SetUSEntryOptionFlags(Session& session);

// At a new turn: the declarations refused this turn, the options chosen and
// the picks of this turn and the gear-up are forgotten; War Appropriations
// count one more year on their turn.
void NewTurnPolitics(Session& session, std::uint8_t NewTurn);

// The United States entry options as other rules ask them.
std::unique_ptr<TUSEntryOptions> MakeUSEntryOptions(Session& session);

}  // namespace veltrana
