#pragma once
// Stand-ins of the online play rules not built yet.

#include <string>

#include "standins/rule_not_built.h"

namespace veltrana {

class Session;

// An Internet game chosen for a restore is restored through the online
// forum, with the other player. Until online play exists it passes by and
// the opening screen comes back.
void PrepareOnlineRestore(Session& session, const std::string& FileName);

}  // namespace veltrana
