/*
 * Notes each online request, with its file name or text where it has one, and returns normally, so
 * callers must not expect any state to have changed.
 */
#include "standins/online.h"

namespace veltrana {

void PrepareOnlineRestore(Session& session, const std::string& FileName) {
  PassByRuleNotBuilt(session, "PrepareOnlineRestore", {FileName});
}

void ReceiveLobbyHandshake(Session& session, const std::string& Text) {
  PassByRuleNotBuilt(session, "ReceiveLobbyHandshake", {Text});
}

void ForumHandOver(Session& session) { PassByRuleNotBuilt(session, "ForumHandOver"); }

}  // namespace veltrana
