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
class TUnit;
struct TSupplyNode;

// --- Movement -------------------------------------------------------------------------
// The movement values of a moving stack: the hexes it reaches, whether it
// is back at base, whether it has dropped its load.
[[noreturn]] void PendingMovingStackValues(std::string_view Asker);
// The stacking limits a moving stack is held to.
[[noreturn]] void PendingStackingLimits(std::string_view Asker);
// Whether a moving stack may move a minor country's units into a hex.
[[noreturn]] void PendingMinorCountryMoves(std::string_view Asker);
// The zones a unit may be set up in.
[[noreturn]] void PendingSetupZones(std::string_view Asker);
// The stack of units that a major power moved is emptied. Passes by.
void ClearMovedUnitsStack(Session& session, TMajorCountry& MajorPower);

// --- The steps of the supply recompute (each passes by) --------------------------
void IdentifyAllValidTertiary(Session& session, bool LookingForLandPath, bool OverseasOK,
                              bool OwnSourcesOnly);
void InitSeaAreaSupplyStatus(Session& session);
void IdentifySeaAreasSupply(Session& session, bool Majors, bool PrimarySources, bool BasicPath,
                            bool AllPorts);
void IdentifyOverseasSupplySources(Session& session);
// The railway search from the secondary source SSIndex (at StartNode) to a
// primary source of SubC. Passes by: finds nothing, keeps no old path.
bool FindRailwaySupplyPath(Session& session, TGovernedArea& SubC, const TSupplyNode& StartNode,
                           std::int32_t SSIndex, bool& KeptOld, std::int32_t& ConnOut);
// What the list of a rail search tells of ports and aligned capitals it
// passed. Passes by.
void RecordRailSearchResults(Session& session, TSupply_Source* Source, TGovernedArea& SubC,
                             const TSupplyNode& StartNode, bool RecordPorts, bool AllSecondaries);
// The supply sources display, shown modally on the supply command.
void ShowSupplySourcesDisplay(Session& session);
}  // namespace veltrana
