#pragma once
// The one road of every action: build the record, write its line, log it,
// send it, then apply it from the line (UseGRL).
//
//   auto& grl = session.GRL();
//   ++grl.GRLEntryNum; ++grl.GRLTransNum;            // a new action
//   TRL_PhDo record = NewGRLRecord<TRL_PhDo>(session);
//   record.NewPhase = ...;
//   if (BuildGRLEntry(session, record, /*force=*/true)) UseGRL(session, TRL_PhDo::Kind, true);

#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"

namespace veltrana {

// A record of kind R with its header from the record-log globals.
template <class R>
R NewGRLRecord(Session& session) {
  R record;
  record.MsgID = R::Kind;
  record.EntryNum = session.GRL().GRLEntryNum;
  record.TransNum = session.GRL().GRLTransNum;
  record.By = session.GRL().GRLBy;
  return record;
}

enum class TGRLTransaction { New, Same };

// Numbers the entry (and, for a new action, the transaction) and gives the
// record its header. Most recorded actions write 0 as their maker; the few
// that carry GRLBy say so.
template <class R>
R NewGRLEntry(Session& session, TGRLTransaction transaction, bool carriesBy = false) {
  TGRLState& grl = session.GRL();
  ++grl.GRLEntryNum;
  if (transaction == TGRLTransaction::New) ++grl.GRLTransNum;
  R record = NewGRLRecord<R>(session);
  if (!carriesBy) record.By = 0;
  return record;
}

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
bool BuildGRLEntry(Session& session, const TGRLRecord& record, bool force);

// The send test for a finished line.
bool ShouldSendGRL(Session& session);

// Builds the record and applies it from its line on this computer.
template <class R>
void RecordAndApply(Session& session, const R& record, bool force);

}  // namespace veltrana

#include "recordlog/grl_applier.h"

namespace veltrana {
template <class R>
void RecordAndApply(Session& session, const R& record, bool force) {
  if (BuildGRLEntry(session, record, force)) {
    UseGRL(session, R::Kind, session.GRL().LastGRLLine, true);
  }
}
}  // namespace veltrana
