#pragma once
// United States entry actions held back while the main window delays them
// (DelayEntryActions), to be sent in one batch when the hold ends.

#include <cstdint>
#include <vector>

#include "tables/small_point.h"

namespace veltrana {

class Session;

struct TDelayedEntryAction {
  std::uint8_t Action = 0;
  std::uint8_t MajPow = 0;
  std::uint8_t CNum = 0;
  TSmallPoint ActionValue;
};

// One per game, made with the game and freed with it.
struct TDelayedEntryActionTable {
  std::vector<TDelayedEntryAction> Items;
};

void CreateDelayedEntryActions(Session& session);
// Also ends any hold on the actions.
void FreeDelayedEntryActions(Session& session);

// Unless the game is being closed or the program is ending: every queued
// action, in order, is sent as the sender sends it (its roll, then its
// record 379); then the queue is empty.
void ProcessDelayedEntryActions(Session& session);

// After a record another computer sent is applied, on the master: the
// actions its effect queued (no record goes out inside an effect) are sent
// now, unless a hold keeps them, as the master's own, each roll made here
// before its record.
void SendEntryActionsOfReceivedRecord(Session& session);

}  // namespace veltrana
