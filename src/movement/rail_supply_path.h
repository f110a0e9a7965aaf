#pragma once
// The railway paths of secondary sources: how far a rail search from a
// secondary source may reach and whether it is worth running at all, the
// search to a primary source, and what the list a search leaves tells of the
// ports and aligned capitals it passed.

#include <cstdint>

#include "countries/country_types.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TGovernedArea;
class TSupply_Source;
struct TSupplyNode;

// Sets the search's RailSearchRange for the power and answers whether a rail
// search from Hex (a secondary source's hex) is worth running. UseSearchMaps:
// the hex must lie in a region the power's searches may enter.
bool RailSearchScope(Session& session, TMajorCountries Power, TSmallPoint Hex, bool UseSearchMaps);

// The railway search from the secondary source SSIndex (at StartNode) to a
// primary source of SubC (of its major power when SubC is one). True when
// the source is joined: by a path of its own that still holds (KeptOld; not
// while a game is restored, which searches every path again), or by a new
// connection ConnOut. A failed search leaves its list for the caller.
bool FindRailwaySupplyPath(Session& session, TGovernedArea& SubC, const TSupplyNode& StartNode,
                           std::int32_t SSIndex, bool& KeptOld, std::int32_t& ConnOut);

// Reads the list a rail search (from Source, none for a port's search) left:
// the ports it reached by rail are flagged for SubC, and with RecordPorts
// each port (and an HQ's own coastal hex) becomes a reachable port of Source
// with a path in the sea path table; the aligned capitals on the railway
// (all of them with AllSecondaries, else only while no partner's city was
// met) are marked failed and take over Source's ports.
void RecordRailSearchResults(Session& session, TSupply_Source* Source, TGovernedArea& SubC,
                             const TSupplyNode& StartNode, bool RecordPorts, bool AllSecondaries);

}  // namespace veltrana
