#pragma once
// Stand-ins of the main window's commands not built yet. Each passes by.

#include <cstdint>
#include <string_view>

#include "game/phase_types.h"
#include "tables/small_point.h"
#include "standins/rule_not_built.h"

namespace veltrana {

class Session;
class TUnit;
class TMainForm;
class TGameRes;

// A main window command whose form is not built yet (Caption without its
// "&"). Passes by: a trace line, and the hint bar says "<Caption> is not
// available yet.".
void CommandNotBuilt(Session& session, TMainForm& Form, std::string_view Caption);

}  // namespace veltrana
