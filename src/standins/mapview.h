#pragma once
// Stand-ins of the map display not built yet. Each passes by.

#include <cstdint>

#include "standins/rule_not_built.h"

namespace veltrana {

class Session;

// The unit's counter is drawn again wherever it shows.
void RedrawUnit(Session& session, std::uint16_t UnitID);
// In every map stack the units before the first selectable one lose their
// selectable flags, and the stack is drawn again.
void ClearSelectableInMapStacks(Session& session);
// Every map window is centred on the hex.
void CenterMapsOnHex(Session& session, std::int32_t Column, std::int32_t Row);

}  // namespace veltrana
