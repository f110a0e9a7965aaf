#include "recordlog/grl_state.h"

namespace veltrana {

TGRLState::TGRLState() : records_(kMaxGRLKind + 1), spares_(kMaxGRLKind + 1) {}
TGRLState::~TGRLState() = default;

const TGRLRecord& TGRLState::Record(const TGRLKind& kind) {
  auto& slot = records_[static_cast<std::size_t>(kind.Id())];
  if (!slot) slot = kind.NewRecord();
  return *slot;
}

void TGRLState::SetRecord(const TGRLKind& kind, const TGRLRecord& record) {
  auto& slot = records_[static_cast<std::size_t>(kind.Id())];
  if (!slot) slot = kind.NewRecord();
  kind.CopyRecord(*slot, record);
}

std::unique_ptr<TGRLRecord> TGRLState::TakeSpare(const TGRLKind& kind) {
  auto& spares = spares_[static_cast<std::size_t>(kind.Id())];
  if (spares.empty()) return kind.NewRecord();
  std::unique_ptr<TGRLRecord> record = std::move(spares.back());
  spares.pop_back();
  return record;
}

void TGRLState::GiveBackSpare(const TGRLKind& kind, std::unique_ptr<TGRLRecord> record) {
  if (record) spares_[static_cast<std::size_t>(kind.Id())].push_back(std::move(record));
}

}  // namespace veltrana
