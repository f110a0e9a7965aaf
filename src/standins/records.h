#pragma once
// Stand-in of the effects of records not built yet. An operation whose
// records must change every computer alike refuses before it changes
// anything while one of them has no effect.

#include <string_view>

#include "standins/rule_not_built.h"

namespace veltrana {

// Records names the records, e.g. "270 (Stay)".
[[noreturn]] void PendingRecordEffects(std::string_view Asker, std::string_view Records);

}  // namespace veltrana
