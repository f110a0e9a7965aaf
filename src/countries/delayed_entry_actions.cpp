/*
 * Holds United States entry actions in a queue that belongs to the session and later sends them in
 * order. The queue must be created before it can be used; without one, both processing functions
 * return at once. SendEntryActionsOfReceivedRecord checks that sending is allowed now, turns
 * sending on and hands over to ProcessDelayedEntryActions.
 */
#include "countries/delayed_entry_actions.h"

#include "countries/us_entry_actions.h"
#include "game/deciders.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"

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
  // A moved-from vector has no guaranteed content, so it is cleared explicitly. Actions queued
  // during the loop then wait for a later pass.
  session.delayedEntryActions->Items.clear();
  // Each goes the sender's road: its roll first, then its record 379.
  for (const TDelayedEntryAction& a : actions) {
    SendUSEntryAction(session, static_cast<TUSEntryAction>(a.Action), a.MajPow, a.CNum,
                      a.ActionValue);
  }
}

void SendEntryActionsOfReceivedRecord(Session& session) {
  if (!session.delayedEntryActions || session.delayedEntryActions->Items.empty()) return;
  if (session.GRL().ReceivedGRLDepth != 0 || session.view.delayEntryActionsCount > 0 ||
      !IsMasterComputer(session))
    return;
  TSendGRLScope sending(session, true);
  ProcessDelayedEntryActions(session);
}

}  // namespace veltrana
