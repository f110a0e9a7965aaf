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
// The relocation and overrun digressions an overrun starts.
[[noreturn]] void PendingOverrunDigressions(std::string_view Asker);

// --- The steps of the supply recompute (each passes by) --------------------------
// The tertiary search's targets: the sources of List with a path of Kind
// (0 pure, 1 coop, 2 aligned, 3 mixed). Passes by: adds none.
void BuildSecondarySupplySources(Session& session, const TSupplySourcesList& List, int Kind,
                                 bool OverseasOK);
// The basic land (or overseas) link of candidate S to a target. Passes by:
// finds nothing.
bool FindBasicSupplyPath3rd2nd(Session& session, TMajorCountry& MajPow, TSupply_Source& S,
                               int ListKind, const TSupplyNode& StartNode, bool Overseas,
                               bool CheckExisting);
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
