#pragma once
// Stand-ins of the map display not built yet. Each passes by.

#include <cstdint>
#include <string>
#include <vector>

#include "standins/rule_not_built.h"

namespace veltrana {

class Session;

// A screen layout's map views of a major power are loaded from their files.
void LoadMapViews(Session& session, std::int32_t MajorPower,
                  const std::vector<std::string>& Names);

}  // namespace veltrana
