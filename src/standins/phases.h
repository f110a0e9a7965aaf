#pragma once
// Stand-ins of the phase rules not built yet: the Done of a major power in a
// digression, by the handler that owns it (each passes by); and who may act
// in an impulse phase whose own rules are not built (refuses).

#include "countries/country_types.h"
#include "phases/phase_types.h"
#include "standins/rule_not_built.h"

namespace veltrana {

class Session;

void RelocateDigressionDecisionDone(Session& session, TMajorCountries MajPow);
void OverrunDigressionDecisionDone(Session& session, TMajorCountries MajPow);
void ReturnToBaseDigressionDecisionDone(Session& session, TMajorCountries MajPow);

// A major power that has an activity left may act in an impulse phase when
// that phase's own rules say so (its activity limit, a unit that may act).
bool ImpulsePhaseMajorPowerCanAct(Session& session, TPhase Phase, TMajorCountries MajPow);

}  // namespace veltrana
