#include "recordlog/grl_builder.h"

#include "game/game_control.h"
#include "recordlog/record_log_file.h"
#include "recordlog/records_setup.h"

namespace veltrana {

bool ShouldSendGRL(Session& session) {
  TGRLState& grl = session.GRL();
  // The online monitor form is part of online play; it exists whenever an
  // online game does.
  if (!grl.NetPlayActive || !grl.SendGRLOn) return false;
  if (grl.ReceivedGRLDepth != 0 && !grl.ForceSendGRL) return false;
  if (grl.ForceSendGRL) {
    // After a forced line the rest of the received entry's lines go too.
    grl.ReceivedGRLDepth = 0;
    grl.ForceSendGRL = false;
  }
  return true;
}

bool BuildGRLEntry(Session& session, const TGRLRecord& record, bool force) {
  const TGRLKind* kind = GRLKinds().Find(record.MsgID);
  if (kind == nullptr || !kind->HasLineForm()) return false;
  TGRLState& grl = session.GRL();
  grl.ForceSendGRL = force;
  if (record.MsgID == TRL_Mode::Kind && !grl.RecordLogOpen && OpenRecordLog(session)) {
    return false;
  }
  grl.LastGRLLine = kind->Write(record);
  if (grl.RecordLogOn && !session.control.RestoringGame) {
    AppendRecordLogLine(session, grl.LastGRLLine);
  }
  if (ShouldSendGRL(session) && !session.control.ReviewingGame) {
    session.Transport().SendGRL(grl.LastGRLLine);
  }
  return true;
}

bool MakeGRLEntry(Session& session, TGRLRecord& record, TGRLKindId kind,
                  TGRLTransaction transaction, bool force, bool apply, TUnit** created) {
  TGRLState& grl = session.GRL();
  if (transaction != TGRLTransaction::Again) ++grl.GRLEntryNum;
  if (transaction == TGRLTransaction::New) ++grl.GRLTransNum;
  record.MsgID = kind;
  record.EntryNum = grl.GRLEntryNum;
  record.TransNum = transaction == TGRLTransaction::Zero ? 0 : grl.GRLTransNum;
  if (!BuildGRLEntry(session, record, force)) return false;
  if (!apply) return true;
  if (const TGRLKind* made = GRLKinds().Find(kind); made != nullptr && made->AppliedAsWritten())
    return UseGRLRecord(session, kind, record, created);
  // The line is read whole before the effect runs, so the records the effect
  // makes may write LastGRLLine anew.
  return UseGRL(session, kind, grl.LastGRLLine, true, created);
}

void SkipGRLEntry(Session& session) {
  ++session.GRL().GRLEntryNum;
}

}  // namespace veltrana
