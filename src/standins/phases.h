#pragma once
// Stand-ins of the digression handlers not built yet: the Done of a major
// power in a digression, by the handler that owns it. Each passes by.

#include "countries/country_types.h"
#include "standins/rule_not_built.h"

namespace veltrana {

class Session;

void RelocateDigressionDecisionDone(Session& session, TMajorCountries MajPow);
void OverrunDigressionDecisionDone(Session& session, TMajorCountries MajPow);
void ReturnToBaseDigressionDecisionDone(Session& session, TMajorCountries MajPow);

}  // namespace veltrana
