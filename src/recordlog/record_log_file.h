#pragma once
// The record log: one line per record, in the order built here or received,
// in the user's data folder. A journal the program writes and never reads.

#include <string>
#include <string_view>

namespace veltrana {

class Session;

// "RecordLog <game number>_<entry number>.CSV" in the user's data folder; sets
// RecordLogOn.
void FormRecordLogFileName(Session& session);

// Opens the log for appending; an existing file keeps its lines. True when
// the log could not be opened ("Unable to open the game record log file."
// has then been shown), false otherwise: also when no log is in use, and when
// the name fails the check of names to create (which shows its own message
// and leaves the log unopened).
bool OpenRecordLog(Session& session);

void CloseRecordLog(Session& session);

// Appends one line when the log is open.
void AppendRecordLogLine(Session& session, std::string_view line);

// While it lives, the lines appended to the log are flushed together when it
// ends, not one by one: for work that writes a line per unit (the supply
// recompute). The lines and their order are the same.
class TRecordLogBatch {
 public:
  explicit TRecordLogBatch(Session& session);
  ~TRecordLogBatch();
  TRecordLogBatch(const TRecordLogBatch&) = delete;
  TRecordLogBatch& operator=(const TRecordLogBatch&) = delete;

 private:
  Session& FSession;
};

}  // namespace veltrana
