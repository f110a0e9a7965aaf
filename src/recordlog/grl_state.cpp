/*
 * Keeps record objects and received lines for reuse. Each kind has a slot for its last entry and a
 * stack of spares, both found by the kind's id. Received lines come from shared blocks, whose
 * reference counts show when a block is free again.
 */
#include "recordlog/grl_state.h"

namespace veltrana {

// Ids start at 1 and index directly, hence one place more than kMaxGRLKind.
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

// A spare still holds the values of its last use; nothing here clears it.
std::unique_ptr<TGRLRecord> TGRLState::TakeSpare(const TGRLKind& kind) {
  auto& spares = spares_[static_cast<std::size_t>(kind.Id())];
  if (spares.empty()) return kind.NewRecord();
  std::unique_ptr<TGRLRecord> record = std::move(spares.back());
  spares.pop_back();
  return record;
}

struct TGRLState::TReceivedBlock {
  static constexpr std::size_t kItems = 256;
  TGRLObject Items[kItems];
};

std::shared_ptr<const TGRLObject> TGRLState::NewReceivedItem(TGRLKindId id,
                                                             std::string_view line) {
  if (receivedBlocks_.empty() || receivedTaken_ == TReceivedBlock::kItems) {
    // The next block that only this state holds, from the one after the
    // last; a new block when every one has items still held.
    const std::size_t count = receivedBlocks_.size();
    std::size_t free = count;
    for (std::size_t i = 1; i <= count; ++i) {
      const std::size_t at = (receivedBlock_ + i) % count;
      // A count of 1 means only receivedBlocks_ holds the block. With three blocks and the last
      // one current, the order tried is 0, 1, 2.
      if (receivedBlocks_[at].use_count() == 1) {
        free = at;
        break;
      }
    }
    if (free == count) receivedBlocks_.push_back(std::make_shared<TReceivedBlock>());
    receivedBlock_ = free;
    receivedTaken_ = 0;
  }
  const std::shared_ptr<TReceivedBlock>& block = receivedBlocks_[receivedBlock_];
  TGRLObject& item = block->Items[receivedTaken_++];
  item.ID = id;
  item.GRL.assign(line);
  // The pointer leads to the item but shares the block's count, so one held item keeps the whole
  // block from reuse.
  return std::shared_ptr<const TGRLObject>(block, &item);
}

void TGRLState::GiveBackSpare(const TGRLKind& kind, std::unique_ptr<TGRLRecord> record) {
  if (record) spares_[static_cast<std::size_t>(kind.Id())].push_back(std::move(record));
}

}  // namespace veltrana
