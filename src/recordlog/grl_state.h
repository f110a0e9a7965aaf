#pragma once
// What one computer keeps of the record road: the entry and transaction
// counters, the game's identity, the send control, the record log file, the
// lists of received lines, the record variables (each holds the last entry of
// its kind) and the spare records that lines are read into.

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "recordlog/grl_kind.h"

namespace veltrana {

// A received line and its kind.
struct TGRLObject {
  TGRLKindId ID = 0;
  std::string GRL;
};

// Sets the effect flag for its lifetime and puts the old value back.
class TGRLEffectScope {
 public:
  explicit TGRLEffectScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
  ~TGRLEffectScope() { flag_ = saved_; }
  TGRLEffectScope(const TGRLEffectScope&) = delete;
  TGRLEffectScope& operator=(const TGRLEffectScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

struct TGRLState {
  TGRLState();
  ~TGRLState();

  // The entry and transaction counters (numbered by MakeGRLRecord) and the
  // maker that the kinds carrying one write.
  std::int32_t GRLEntryNum = 0;
  std::int32_t GRLTransNum = 0;
  std::uint8_t GRLBy = 0;

  // The game's identity and mode (record 1).
  std::int32_t RandomNum = 0;
  std::uint8_t GameMode = 0;  // 0 solitaire, 1 hot seat, 2 Internet, 3 AI, 4 PBEM
  bool OnlineGame = false;
  // This computer started the online game (seam of online play).
  bool LocalPlayerIsOriginator = true;

  // The effect flag: set while a record's effect runs, so that operations
  // that would otherwise record act directly.
  bool GRLEffect = false;
  // Grows as each record's effect begins and ends: what was worked out from
  // the game between two of its values saw the same game.
  std::uint64_t RecordsApplied = 0;

  // Send control.
  bool SendGRLOn = false;
  bool ForceSendGRL = false;
  std::int32_t ReceivedGRLDepth = 0;
  bool NetPlayActive = false;

  // The line of the last record made here.
  std::string LastGRLLine;

  // The record log file.
  std::string RecordLogFileName;
  bool RecordLogOn = false;
  bool RecordLogOpen = false;
  std::ofstream RecordLogFile;
  // Open TRecordLogBatch scopes: while any is open, lines are not flushed
  // one by one.
  std::int32_t RecordLogBatches = 0;

  // Received lines: all that arrived, those moved on, and the queue the
  // control step applies from, one per step. Items are never removed.
  std::vector<std::shared_ptr<const TGRLObject>> MessageGRLsReceived;
  std::vector<std::shared_ptr<const TGRLObject>> DispatchedGRLs;
  std::vector<std::shared_ptr<const TGRLObject>> DecisionGRLs;
  std::int32_t LastGRLDispatched = -1;
  std::int32_t LastGRLTransferred = -1;
  std::int32_t LastGRLApplied = -1;
  bool ProcessingGRLsOK = false;
  bool ExecutingUseGRL = false;
  bool MessControlCreated = false;

  // The record variable of a kind: the last entry of that kind applied here.
  const TGRLRecord& Record(const TGRLKind& kind);
  template <class R>
  const R& Record() {
    return static_cast<const R&>(Record(*GRLKinds().Find(R::Kind)));
  }
  void SetRecord(const TGRLKind& kind, const TGRLRecord& record);

  // Records to read lines into, kept per kind so that reading a line makes
  // no new record once a kind has been read (see TGRLSpareRecord).
  std::unique_ptr<TGRLRecord> TakeSpare(const TGRLKind& kind);
  void GiveBackSpare(const TGRLKind& kind, std::unique_ptr<TGRLRecord> record);

  // A received line as an item of the received lists. Items are made in
  // blocks that their pointers share; a block that no list holds any more
  // is used again, with its lines' memory, so that receiving allocates
  // nothing once the lines' lists have grown.
  std::shared_ptr<const TGRLObject> NewReceivedItem(TGRLKindId id, std::string_view line);

 private:
  struct TReceivedBlock;

  std::vector<std::unique_ptr<TGRLRecord>> records_;
  std::vector<std::vector<std::unique_ptr<TGRLRecord>>> spares_;
  std::vector<std::shared_ptr<TReceivedBlock>> receivedBlocks_;
  std::size_t receivedBlock_ = 0;  // the block items are taken from
  std::size_t receivedTaken_ = 0;  // items of it taken
};

// The game is played between computers (Internet or PBEM): each player's
// decisions travel as records, and a computer acts for its own powers only.
inline bool OnlinePlay(const TGRLState& grl) {
  return grl.GameMode == 2 || grl.GameMode == 4;
}

// A spare record of a kind for the time of one reading and applying; nested
// readings of the same kind each get their own.
class TGRLSpareRecord {
 public:
  TGRLSpareRecord(TGRLState& grl, const TGRLKind& kind)
      : grl_(grl), kind_(kind), record_(grl.TakeSpare(kind)) {}
  ~TGRLSpareRecord() { grl_.GiveBackSpare(kind_, std::move(record_)); }
  TGRLSpareRecord(const TGRLSpareRecord&) = delete;
  TGRLSpareRecord& operator=(const TGRLSpareRecord&) = delete;

  TGRLRecord& Get() { return *record_; }

 private:
  TGRLState& grl_;
  const TGRLKind& kind_;
  std::unique_ptr<TGRLRecord> record_;
};

}  // namespace veltrana
