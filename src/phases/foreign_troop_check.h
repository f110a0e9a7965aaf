#pragma once
// The foreign troop commitment check that ends the movement phases and the
// land combat resolution.

namespace veltrana {

class Session;

// Walks every unit of every map stack. A unit other than a headquarters
// that stands in a host country other than the one it started the phase in
// is in breach when its country's commitment there exceeds the limit; once
// the first breach of this check is found, every other such unit of the
// same home country in the first breach's hex is in breach too, and no
// other. Each unit in breach is destroyed with a message (its pilot with it
// under the Pilots rule). Every computer runs the check alike on the state
// they share and keeps its own records unsent. The game's FTCCompliance
// tells whether the last check found no breach.
void CheckFTCCompliance(Session& session);

}  // namespace veltrana
