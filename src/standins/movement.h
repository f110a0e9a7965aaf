#pragma once
// Stand-ins of the movement and supply rules not built yet.

#include <cstdint>
#include <string_view>

#include "standins/rule_not_built.h"

namespace veltrana {

class Session;
class TGovernedArea;
class TMajorCountry;
class TSupply_Source;
class TSupplySourcesList;
class TUnit;
struct TSupplyNode;

// --- Movement -------------------------------------------------------------------------
// The supply sources display, shown modally on the supply command.
void ShowSupplySourcesDisplay(Session& session);
}  // namespace veltrana
