#include "standins/mapview.h"

#include <string>

namespace veltrana {

void AttackHexWithAllUncommitted(Session& session, TSmallPoint Hex, bool ExcludeHQs) {
  PassByRuleNotBuilt(session, "AttackHexWithAllUncommitted",
                     {std::to_string(Hex.x), std::to_string(Hex.y), ExcludeHQs ? "True" : "False"});
}

void ToggleGlobalMap(Session& session) {
  PassByRuleNotBuilt(session, "ToggleGlobalMap");
}

void LoadMapViews(Session& session, std::int32_t MajorPower,
                  const std::vector<std::string>& Names) {
  PassByRuleNotBuilt(session, "LoadMapViews",
                     {std::to_string(MajorPower), std::to_string(Names.size())});
}

}  // namespace veltrana
