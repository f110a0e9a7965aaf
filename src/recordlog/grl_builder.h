#pragma once
// The one road of every action: MakeGRLRecord numbers the record, writes its
// line, logs it, sends it as the send rules say and applies it from the line
// (UseGRL), and answers the record as applied.
//
//   TRL_PhDo record;                       // By 0 unless the kind carries a maker
//   record.NewPhase = ...;
//   const TRL_PhDo* applied =
//       MakeGRLRecord(session, record, TGRLTransaction::New, /*force=*/true);
//
// A kind whose effect creates a unit is made with MakeGRLUnit, which answers
// that unit.

#include "game/session.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"

namespace veltrana {

// How a new entry is numbered: every entry takes the next entry number; a new
// action opens the next transaction, the rest of an action stays in the
// current one, and the phase and decision records write 0 there. An entry
// made Again restates the last one and keeps both of its numbers.
enum class TGRLTransaction { New, Same, Zero, Again };

// Sets SendGRLOn for the time of one record and puts it back on every way out.
class TSendGRLScope {
 public:
  TSendGRLScope(Session& session, bool on) : FGRL(session.GRL()), FSaved(FGRL.SendGRLOn) {
    FGRL.SendGRLOn = on;
  }
  ~TSendGRLScope() { FGRL.SendGRLOn = FSaved; }
  TSendGRLScope(const TSendGRLScope&) = delete;
  TSendGRLScope& operator=(const TSendGRLScope&) = delete;

 private:
  TGRLState& FGRL;
  bool FSaved;
};

// Writes the record's line into LastGRLLine, appends it to the record log and
// sends it when the send test passes. False when nothing was built: the kind
// is unknown or has no line, or (record 1) the record log cannot be opened.
// The entry points below call it; on its own it serves the opening records of
// a game, which this computer does not apply (RecordNewGameStart).
bool BuildGRLEntry(Session& session, const TGRLRecord& record, bool force);

// The send test for a finished line.
bool ShouldSendGRL(Session& session);

// Numbers the record (its MsgID, EntryNum and TransNum; its By stays as the
// caller set it), builds it and, unless `apply` is false, applies it from its
// line. `created` receives the unit the effect created.
bool MakeGRLEntry(Session& session, TGRLRecord& record, TGRLKindId kind,
                  TGRLTransaction transaction, bool force, bool apply, TUnit** created);

// The one entry point of a record: the record as applied (the kind's record
// variable), or null when nothing was built or its line was refused.
template <class R>
const R* MakeGRLRecord(Session& session, R record, TGRLTransaction transaction, bool force) {
  if (!MakeGRLEntry(session, record, R::Kind, transaction, force, true, nullptr)) return nullptr;
  return &session.GRL().template Record<R>();
}

// The same for a kind whose effect creates a unit: that unit, or null.
template <class R>
TUnit* MakeGRLUnit(Session& session, R record, TGRLTransaction transaction, bool force) {
  TUnit* created = nullptr;
  MakeGRLEntry(session, record, R::Kind, transaction, force, true, &created);
  return created;
}

// Numbered, built, logged and sent like any record, but not applied here.
template <class R>
bool MakeGRLRecordUnapplied(Session& session, R record, TGRLTransaction transaction, bool force) {
  return MakeGRLEntry(session, record, R::Kind, transaction, force, false, nullptr);
}

// An action that takes an entry number and then, on some way, records
// nothing: the number is spent all the same, so that the entries after it
// are numbered alike on every computer.
void SkipGRLEntry(Session& session);

}  // namespace veltrana
