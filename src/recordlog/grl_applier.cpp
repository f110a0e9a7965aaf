#include "recordlog/grl_applier.h"

#include <algorithm>
#include <optional>

#include "game/deciders.h"
#include "game/game_control.h"
#include "game/session.h"
#include "game/session_check.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"
#include "recordlog/record_log_file.h"

namespace veltrana {

TGRLKindId KindOfLine(std::string_view line) {
  // At most three digits up to the first comma or the line's end.
  std::size_t at = 0;
  int id = 0;
  while (at < line.size() && at < 4 && static_cast<unsigned char>(line[at] - '0') < 10) {
    id = id * 10 + (line[at] - '0');
    ++at;
  }
  if (at < line.size() && line[at] != ',') {
    // A sign or a long run of digits: the general reading decides.
    std::int64_t value = 0;
    if (!ParseGRLNumber(line.substr(0, line.find(',')), value) || value < 1 ||
        value > kMaxGRLKind) {
      return 0;
    }
    return static_cast<TGRLKindId>(value);
  }
  if (at == 0 || id < 1 || id > kMaxGRLKind) return 0;
  return id;
}

namespace {

std::string Shortened(std::string_view line) {
  constexpr std::size_t kShown = 120;
  return line.size() <= kShown ? std::string(line) : std::string(line.substr(0, kShown)) + "...";
}

// The closing step runs on every way out, exceptions included.
class EndUseGRL {
 public:
  EndUseGRL(TGRLState& grl, bool local) : grl_(grl), local_(local) {
    if (!local_) ++grl_.ReceivedGRLDepth;
  }
  ~EndUseGRL() {
    if (!local_ && grl_.ReceivedGRLDepth > 0) --grl_.ReceivedGRLDepth;
  }
  EndUseGRL(const EndUseGRL&) = delete;
  EndUseGRL& operator=(const EndUseGRL&) = delete;

 private:
  TGRLState& grl_;
  bool local_;
};

// A received line's numbers become this computer's when the line is applied,
// not when it arrives: the records its effect makes then follow the line's
// entry number, as they followed it on the computer that made the line, even
// when later lines have arrived meanwhile. Afterwards each counter keeps the
// higher of the two, so a number this computer gave meanwhile to an action of
// its own is not given again. A line that writes 0 as its transaction (the
// phase and decision records) leaves the transaction counter alone.
class TReceivedNumbering {
 public:
  TReceivedNumbering(TGRLState& grl, const TGRLRecord& record)
      : grl_(grl), entry_(grl.GRLEntryNum), transaction_(grl.GRLTransNum) {
    grl_.GRLEntryNum = record.EntryNum;
    if (record.TransNum != 0) grl_.GRLTransNum = record.TransNum;
  }
  ~TReceivedNumbering() {
    grl_.GRLEntryNum = std::max(entry_, grl_.GRLEntryNum);
    grl_.GRLTransNum = std::max(transaction_, grl_.GRLTransNum);
  }
  TReceivedNumbering(const TReceivedNumbering&) = delete;
  TReceivedNumbering& operator=(const TReceivedNumbering&) = delete;

 private:
  TGRLState& grl_;
  std::int32_t entry_;
  std::int32_t transaction_;
};

// Only the master computer writes the kind; in an Internet game a line of it
// from another computer is one no correct peer sends, and the master
// refuses it.
bool SentToTheMaster(const Session& session, const TGRLKind& kind) {
  constexpr std::uint8_t kInternetGame = 2;
  return kind.MasterOnly() && session.GRL().GameMode == kInternetGame && IsMasterComputer(session);
}

// A record read whole (or made here, as its line would read) becomes the
// kind's record variable and takes effect.
void ApplyReadRecord(Session& session, const TGRLKind& kind, const TGRLRecord& record, bool Local,
                     TUnit** created) {
  TGRLState& grl = session.GRL();
  grl.SetRecord(kind, record);
  std::optional<TReceivedNumbering> numbering;
  if (!Local) numbering.emplace(grl, record);
  if (kind.HasApplier()) {
    ++grl.RecordsApplied;
    TGRLEffectScope effect(grl.GRLEffect);
    TUnit* unit = kind.Apply(session, record);
    if (created != nullptr) *created = unit;
    ++grl.RecordsApplied;
  } else {
    session.Trace().Line("[UseGRL]: kind " + std::to_string(kind.Id()) + " (" + kind.Code() +
                         ") has no effect yet");
  }
}

}  // namespace

bool UseGRL(Session& session, TGRLKindId Id, std::string_view line, bool Local, TUnit** created) {
  RequireCurrentSession(session);
  TGRLState& grl = session.GRL();
  if (Id < 1 || Id > kMaxGRLKind) return false;
  EndUseGRL end(grl, Local);
  const TGRLKind* kind = GRLKinds().Find(Id);
  if (kind == nullptr || !kind->HasLineForm()) return false;
  // The applier works on a record of its own, which a nested record of the
  // same kind cannot pull away; it goes back to the kind's spares after.
  TGRLSpareRecord record(grl, *kind);
  std::string error;
  if (!kind->ReadInto(line, record.Get(), error)) {
    session.Trace().Line("[UseGRL]: refused line of kind " + std::to_string(Id) + " (" + error +
                         "): " + Shortened(line));
    return false;
  }
  ApplyReadRecord(session, *kind, record.Get(), Local, created);
  return true;
}

bool UseGRLRecord(Session& session, TGRLKindId Id, const TGRLRecord& Written, TUnit** created) {
  RequireCurrentSession(session);
  TGRLState& grl = session.GRL();
  if (Id < 1 || Id > kMaxGRLKind) return false;
  EndUseGRL end(grl, true);
  const TGRLKind* kind = GRLKinds().Find(Id);
  if (kind == nullptr || !kind->AppliedAsWritten() || Written.MsgID != Id) return false;
  TGRLSpareRecord record(grl, *kind);
  kind->CopyRecord(record.Get(), Written);
  ApplyReadRecord(session, *kind, record.Get(), true, created);
  return true;
}

namespace {

// The kind of a line that has a line form (its number in Id), or null with
// the reason in Error.
const TGRLKind* LineFormKind(std::string_view line, TGRLKindId& Id, std::string& Error) {
  Id = KindOfLine(line);
  const TGRLKind* kind = Id == 0 ? nullptr : GRLKinds().Find(Id);
  if (kind == nullptr || !kind->HasLineForm()) {
    Error = kind == nullptr ? "unknown kind" : "kind " + std::to_string(Id) + " has no line form";
    return nullptr;
  }
  return kind;
}

// Whether the line reads as a record of its kind: a line of plain fields is
// checked in one pass, any other read in full into a spare record.
bool LineReads(TGRLState& grl, const TGRLKind& kind, std::string_view line, std::string& Error) {
  if (kind.ReadsAsWritten(line)) return true;
  TGRLSpareRecord record(grl, kind);
  return kind.ReadInto(line, record.Get(), Error);
}

}  // namespace

bool GRLLineReads(Session& session, std::string_view line, std::string& Error) {
  TGRLKindId id = 0;
  const TGRLKind* kind = LineFormKind(line, id, Error);
  return kind != nullptr && LineReads(session.GRL(), *kind, line, Error);
}

bool ReceiveGRLLine(Session& session, std::string_view line) {
  TGRLState& grl = session.GRL();
  TGRLKindId id = 0;
  std::string error;
  const TGRLKind* kind = LineFormKind(line, id, error);
  if (kind == nullptr || !LineReads(grl, *kind, line, error)) {
    session.Trace().Line("[ReceiveGRLLine]: refused (" + error + "): " + Shortened(line));
    return false;
  }
  if (SentToTheMaster(session, *kind)) {
    session.Trace().Line("[ReceiveGRLLine]: refused (kind " + std::to_string(id) + " (" +
                         kind->Code() +
                         ") is written by the master computer alone): " + Shortened(line));
    return false;
  }
  if (grl.RecordLogOn) AppendRecordLogLine(session, line);
  grl.MessageGRLsReceived.push_back(grl.NewReceivedItem(id, line));
  return true;
}

void MessageDispatch(Session& session) {
  TGRLState& grl = session.GRL();
  if (!grl.NetPlayActive || !grl.ProcessingGRLsOK) return;
  platform::Timers& timers = session.Timers();
  timers.SetEnabled(platform::TimerId::GameDataControlTimer, false);
  while (grl.LastGRLDispatched + 1 < static_cast<std::int32_t>(grl.MessageGRLsReceived.size())) {
    ++grl.LastGRLDispatched;
    grl.DispatchedGRLs.push_back(grl.MessageGRLsReceived[grl.LastGRLDispatched]);
  }
  timers.SetEnabled(platform::TimerId::GameDataControlTimer, true);
}

void DecisionTransfer(Session& session) {
  TGRLState& grl = session.GRL();
  while (grl.LastGRLTransferred + 1 < static_cast<std::int32_t>(grl.DispatchedGRLs.size())) {
    ++grl.LastGRLTransferred;
    grl.DecisionGRLs.push_back(grl.DispatchedGRLs[grl.LastGRLTransferred]);
  }
}

}  // namespace veltrana
