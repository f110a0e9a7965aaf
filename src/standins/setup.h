#pragma once
// Stand-ins of the set-up rules not built yet. Each passes by, but for the
// set-up checks, which refuse.

#include <string_view>

#include "countries/country_types.h"

#include "standins/rule_not_built.h"

namespace veltrana {

class Session;

// A game played by e-mail: the standing orders of both sides at their
// defaults, from the e-mail play's own data.
void SetDefaultStandingOrders(Session& session);

}  // namespace veltrana
