#include "recordlog/grl_state.h"

namespace veltrana {

TGRLState::TGRLState() : records_(kMaxGRLKind + 1) {}
TGRLState::~TGRLState() = default;

const TGRLRecord& TGRLState::Record(const TGRLKind& kind) {
  auto& slot = records_[static_cast<std::size_t>(kind.Id())];
  if (!slot) slot = kind.NewRecord();
  return *slot;
}

void TGRLState::SetRecord(TGRLKindId id, std::shared_ptr<const TGRLRecord> record) {
  records_[static_cast<std::size_t>(id)] = std::move(record);
}

}  // namespace veltrana
