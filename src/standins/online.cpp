#include "standins/online.h"

namespace veltrana {

void PrepareOnlineRestore(Session& session, const std::string& FileName) {
  PassByRuleNotBuilt(session, "PrepareOnlineRestore", {FileName});
}

}  // namespace veltrana
