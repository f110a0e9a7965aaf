#pragma once
// Stand-ins of the phase objects and digression handlers not built yet: the
// Done of a major power in a digression, by the handler that owns it (each
// passes by), who may act in an impulse phase whose own rules are not built,
// and what the phases keep for the units' eligibility (each refuses).

#include <string_view>

#include "countries/country_types.h"
#include "phases/phase_types.h"
#include "standins/rule_not_built.h"

namespace veltrana {

class Session;
class TMinorCountry;

// A major power that has an activity left may act in an impulse phase when
// that phase's own rules say so (its activity limit, a unit that may act).
bool ImpulsePhaseMajorPowerCanAct(Session& session, TPhase Phase, TMajorCountries MajPow);

// --- What the phase objects keep for the units' eligibility ---------------------------
// Each refuses: the phase objects and the digressions are not built yet.
// The unit is among the air-mission phase's candidate units.
[[noreturn]] void PendingAirPhaseCandidates(std::string_view Asker);
// The air-mission phase found anti-aircraft fire possible in a subphase.
[[noreturn]] void PendingAntiAirFirePossible(std::string_view Asker);
// The units that choose to abort a naval combat.
[[noreturn]] void PendingNavalCombatAbortChoice(std::string_view Asker);
// The minor country entering the war whose forces the declaration-of-war
// phase sets up.
[[noreturn]] TMinorCountry& PendingWarMinorCountry(std::string_view Asker);
// The fix-overstacking digression (StartDigression with digFixOverstacking):
// passes by, and the caller goes on as when the digression has returned.
void StartOverstackingDigression(Session& session, std::string_view Asker);
// The overstacked-correction dialog (game dialog 20) and its list of
// overstacked hexes, through which the fix-overstacking digression has
// each player remove units.
[[noreturn]] void PendingOverstackedCorrection(std::string_view Asker);
// The partisan phase's end, to which its overrun digression returns.
[[noreturn]] void PendingPartisanPhase(std::string_view Asker);
// The air-to-air and anti-aircraft combat windows, to which their return
// to base digressions return.
[[noreturn]] void PendingAirCombatWindow(std::string_view Asker);
}  // namespace veltrana
