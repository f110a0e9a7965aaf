#pragma once
// The parts of a unit's eligibility in a phase that live in files of their
// own: the air-mission phases and the destruction of factories.

#include "game/phase_types.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;
class TKROVGame;
class TMajorCountry;
class TUnit;

// Steps of an air-mission phase, for the deciding power P.
bool CanActInAirPhase(const TUnit& U, const Session& session, const TKROVGame& game,
                      const TMajorCountry& P, TAirSubPhase SP);
// The unit may destroy factories or oil where it stands, for P.
bool CanDestroyFactories(const TUnit& U, const Session& session, const TMajorCountry& P);

}  // namespace veltrana
