#include "countries/delayed_entry_actions.h"

#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_us_entry.h"

namespace veltrana {

void CreateDelayedEntryActions(Session& session) {
  session.delayedEntryActions = std::make_unique<TDelayedEntryActionTable>();
}

void FreeDelayedEntryActions(Session& session) {
  session.delayedEntryActions.reset();
  session.view.delayEntryActionsCount = 0;
}

void ProcessDelayedEntryActions(Session& session) {
  if (!session.delayedEntryActions) return;
  if (session.control.FreeingGame || session.control.ProgramClosing) return;
  // Taken out first: applying a record may queue or replay again.
  std::vector<TDelayedEntryAction> actions = std::move(session.delayedEntryActions->Items);
  session.delayedEntryActions->Items.clear();
  for (const TDelayedEntryAction& a : actions) {
    TRL_EACh record;
    record.Action = a.Action;
    record.MajPow = a.MajPow;
    record.CNum = a.CNum;
    record.ActionValue = a.ActionValue;
    MakeGRLRecord(session, record, TGRLTransaction::Same, true);
  }
}

}  // namespace veltrana
