#pragma once
// The passages that supply and ships use where the land beside them decides:
// the canals and straits between a port and a sea area or between two sea
// areas, the border of a neutrality pact, and Germany's way through neutral
// Sweden.

#include <cstdint>
#include <utility>
#include <vector>

#include "countries/country_types.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TSubCountry;

// The country may move (or trace) between the port hex and the sea area:
// Kiel and the North Sea, Suez and the Eastern Mediterranean, the two
// Panama ports and their seas depend on who holds the canal.
bool CanMoveBetweenPortSeaArea(const Session& session, const TSubCountry& Country,
                               TSmallPoint MPort, std::uint8_t MSeaArea);
// The country may move (or trace) between the two sea areas, in either order.
bool CanMoveBetweenSeaAreas(const Session& session, const TSubCountry& Country,
                            std::uint8_t MSeaArea1, std::uint8_t MSeaArea2, bool IsSubmarine);

// The neutrality pacts in force, each between two major powers.
using TNeutralityPactPairs = std::vector<std::pair<TMajorCountries, TMajorCountries>>;
// The game's pacts; none while no pact has been made.
const TNeutralityPactPairs& GameNeutralityPacts(const Session& session);

// The land hex is held by a major power of Power's side, other than Power,
// that has a pact with a power at war with Power which holds a hex within
// three hexes of it.
bool HexViolatesPact(const Session& session, const TMajorCountry& Power, TSmallPoint Hex,
                     const TNeutralityPactPairs& Pacts);

// Germany may trace through neutral Sweden: Norway is not neutral and
// German units stand both in Finland and in Norway. StacksSeen is the map
// scan's part (units in both), which callers may keep while no unit moves.
bool AllowTraceThroughSweden(const Session& session, const TMajorCountry& Power);
bool GermanUnitsInFinlandAndNorway(const Session& session);
bool AllowTraceThroughSweden(const Session& session, const TMajorCountry& Power, bool StacksSeen);

}  // namespace veltrana
