#pragma once
// What the recorded placement operations share: each opens a new entry and
// transaction of the record log for its record, made by nobody in
// particular; some send theirs by a sending switch of their own.

#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"

namespace veltrana {

template <class R>
R NewPlacementRecord(Session& session) {
  TGRLState& grl = session.GRL();
  ++grl.GRLEntryNum;
  ++grl.GRLTransNum;
  R record = NewGRLRecord<R>(session);
  record.By = 0;
  return record;
}

// Sets the send switch for one record and puts it back on every way out.
class TPlacementSending {
 public:
  TPlacementSending(Session& session, bool On) : FGRL(session.GRL()), FSaved(FGRL.SendGRLOn) {
    FGRL.SendGRLOn = On;
  }
  ~TPlacementSending() { FGRL.SendGRLOn = FSaved; }
  TPlacementSending(const TPlacementSending&) = delete;
  TPlacementSending& operator=(const TPlacementSending&) = delete;

 private:
  TGRLState& FGRL;
  bool FSaved;
};

}  // namespace veltrana
