#pragma once
// Stand-ins of the phase objects and digression handlers not built yet: the
// Done of a major power in a digression, by the handler that owns it (each
// passes by), who may act in an impulse phase whose own rules are not built,
// and what the phases keep for the units' eligibility (each refuses).

#include <string_view>

#include "countries/country_types.h"
#include "game/phase_types.h"
#include "standins/rule_not_built.h"

namespace veltrana {

class Session;
class TMinorCountry;

// --- What the phase objects keep for the units' eligibility ---------------------------
// Each refuses: the phase objects and the digressions are not built yet.
// A hex overstacked with oil or build points: the excess is split off into
// a points unit of its own (records 25 and 86) before one may be destroyed.
[[noreturn]] void PendingOverstackedPointsSplit(std::string_view Asker);
}  // namespace veltrana
