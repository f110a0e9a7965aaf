#include "standins/mapview.h"

#include <string>

namespace veltrana {

void RedrawUnit(Session& session, std::uint16_t UnitID) {
  PassByRuleNotBuilt(session, "RedrawUnit", {std::to_string(UnitID)});
}
void ClearSelectableInMapStacks(Session& session) {
  PassByRuleNotBuilt(session, "ClearSelectableInMapStacks");
}
void CenterMapsOnHex(Session& session, std::int32_t Column, std::int32_t Row) {
  PassByRuleNotBuilt(session, "CenterMapsOnHex", {std::to_string(Column), std::to_string(Row)});
}

}  // namespace veltrana
