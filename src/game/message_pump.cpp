#include "game/message_pump.h"

#include <cstdint>

#include "game/central_control.h"
#include "game/flag_scope.h"
#include "game/session.h"
#include "platform/event_loop.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_state.h"

namespace veltrana {

namespace {

void WaitFor(const bool& flag, bool wanted, bool blocking) {
  platform::EventLoop& events = CurrentSession().Events();
  while (flag != wanted && !events.Terminating()) {
    if (!events.ProcessMessages(blocking)) break;
  }
}

}  // namespace

void WaitUntilSet(const bool& flag, bool blocking) {
  WaitFor(flag, true, blocking);
}

void WaitWhileSet(const bool& flag, bool blocking) {
  WaitFor(flag, false, blocking);
}

void WaitUntilSet(Session& session, const bool& Flag, std::string_view Name, bool Blocking) {
  // A rule that makes its lines alike on every computer keeps them from
  // travelling; the received ones are still to be taken in while it waits.
  TGRLState& grl = session.GRL();
  const TFlagScope online(grl.NetPlayActive, grl.NetPlayActive || OnlinePlay(grl));
  platform::EventLoop& events = session.Events();
  try {
    while (!Flag && !events.Terminating()) {
      if (ApplyReceivedLineWhileWaiting(session)) continue;
      if (!events.ProcessMessages(Blocking)) break;
    }
  } catch (const platform::DeadlockError& caught) {
    platform::ThrowNamedDeadlock(caught, Name);
  }
}

bool ApplyReceivedLineWhileWaiting(Session& session) {
  TGRLState& grl = session.GRL();
  if (!grl.NetPlayActive) return false;
  MessageDispatch(session);
  DecisionTransfer(session);
  if (grl.LastGRLApplied >= static_cast<std::int32_t>(grl.DecisionGRLs.size()) - 1) return false;
  // The line whose effect waits here is spent: the next one may be applied.
  const TFlagScope nested(grl.ExecutingUseGRL, false);
  ProcessDecisionMade(session);
  return true;
}

}  // namespace veltrana
