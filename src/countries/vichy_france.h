#pragma once
// Vichy France installed (by a new game's creation, by record 463 in play,
// again by a restore) and collapsed, and France renamed Free France and
// back.

#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMajorCountry;

// Vichy France takes part under Controller: its side, relations, hex and
// convoy use with the Axis, France conquered by Controller, its capital at
// Vichy, its player, metropolitan Vichy France; the trade agreements that
// can no longer hold go.
void CreateVichyFrance(Session& session, TMajorCountry& Controller);
// Vichy France's capital is the city of Vichy, a major power's capital on
// the map (the map data make it a plain city), with the capital's supply
// source. Answers the hex made a capital, kNoHex for none.
TSmallPoint PlaceVichyCapital(Session& session);
// Vichy France has been created in this game.
bool VichyFranceEverCreated(const Session& session);

// France is named "Free France" (and the flag hints with it).
void RenameFrance(Session& session);
// And back to "France" when Vichy France collapses.
void RenameFreeFrance(Session& session);

}  // namespace veltrana
