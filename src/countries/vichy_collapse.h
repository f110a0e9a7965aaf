#pragma once
// The collapse of Vichy France: because an Axis power entered it (the
// collapser), or without one when France is liberated. Its countries go to
// the Axis or back to France, France may come back with a new home, the
// hexes and units change hands (the master's records, then 464), and Vichy
// France leaves the game.

namespace veltrana {

class Session;
class TMajorCountry;

void CollapseVichyFrance(Session& session, TMajorCountry* Collapser);

}  // namespace veltrana
