#include "recordlog/record_log_file.h"

#include "game/session.h"
#include "recordlog/grl_state.h"
#include "game/file_name_checks.h"

namespace veltrana {

void FormRecordLogFileName(Session& session) {
  TGRLState& grl = session.GRL();
  // A new game has a log of its own: the log of a game left earlier in this
  // run is closed, and the new game's first record opens the new one.
  CloseRecordLog(session);
  grl.RecordLogFileName = session.Program().UserFolder() + "/RecordLog " +
                          std::to_string(grl.RandomNum) + "_" + std::to_string(grl.GRLEntryNum) +
                          ".CSV";
  grl.RecordLogOn = true;
}

bool OpenRecordLog(Session& session) {
  TGRLState& grl = session.GRL();
  grl.LastGRLLine.clear();
  if (!grl.RecordLogOn) return false;
  if (grl.RecordLogFile.is_open()) grl.RecordLogFile.close();
  grl.RecordLogOpen = false;
  // A name the check refuses has had its message shown; the game goes on
  // without a log.
  if (!ValidFileNameToCreate(grl.RecordLogFileName)) return false;
  // Append, never rewrite: a log of the same name holds another run's lines
  // of this game, which must not be lost.
  grl.RecordLogFile.open(grl.RecordLogFileName, std::ios::out | std::ios::app | std::ios::binary);
  if (!grl.RecordLogFile.is_open()) {
    session.Messages().Show(platform::MessageKind::Error, "recordlog.open_failed",
                            "Unable to open the game record log file.");
    session.Trace().Line("[OpenRecordLog]: cannot open " + grl.RecordLogFileName);
    return true;
  }
  grl.RecordLogOpen = true;
  return false;
}

void CloseRecordLog(Session& session) {
  TGRLState& grl = session.GRL();
  if (grl.RecordLogFile.is_open()) grl.RecordLogFile.close();
  grl.RecordLogOpen = false;
}

void AppendRecordLogLine(Session& session, std::string_view line) {
  TGRLState& grl = session.GRL();
  if (!grl.RecordLogOpen) return;
  grl.RecordLogFile << line << "\r\n";
  if (grl.RecordLogBatches == 0) grl.RecordLogFile.flush();
  if (!grl.RecordLogFile) {
    session.Trace().Line("[AppendRecordLogLine]: writing " + grl.RecordLogFileName + " failed");
    grl.RecordLogFile.clear();
  }
}

TRecordLogBatch::TRecordLogBatch(Session& session) : FSession(session) {
  ++session.GRL().RecordLogBatches;
}

TRecordLogBatch::~TRecordLogBatch() {
  TGRLState& grl = FSession.GRL();
  if (--grl.RecordLogBatches > 0 || !grl.RecordLogOpen) return;
  grl.RecordLogFile.flush();
  if (!grl.RecordLogFile) {
    FSession.Trace().Line("[AppendRecordLogLine]: writing " + grl.RecordLogFileName + " failed");
    grl.RecordLogFile.clear();
  }
}

}  // namespace veltrana
