/*
 * Loads nothing; the note it leaves gives the power and the number of names, not the names
 * themselves.
 */
#include "standins/mapview.h"

#include <string>

namespace veltrana {

void LoadMapViews(Session& session, std::int32_t MajorPower,
                  const std::vector<std::string>& Names) {
  PassByRuleNotBuilt(session, "LoadMapViews",
                     {std::to_string(MajorPower), std::to_string(Names.size())});
}

}  // namespace veltrana
