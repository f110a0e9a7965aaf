#pragma once
// The unit steps of the Vichy phase once Vichy France is installed: units
// that may no longer stay move away, powers may destroy the French units
// in their hexes, French production is divided, French units go to the
// Free France force pool, units change control and France is conquered.
// Whatever one computer chooses or draws travels as unit records (84, 38,
// 39, 150, 568) and the step's end as 116.

#include <cstddef>
#include <string_view>
#include <vector>

#include "countries/country_types.h"
#include "countries/vichy_types.h"

namespace veltrana {

class Session;

// The current movement sub-phase's changes (made alike on every computer,
// nothing sent) and the units that must move aside; true when a
// digression moves them (started on the master computer), false when none
// must move.
bool MoveVichyUnits(Session& session);
// The units of the movement sub-phase that must move, moved to their
// stack; the changes that need no move made. True when any moved aside.
bool MarkVichyMovers(Session& session);

// The powers the destruction step asks, in order: from the one after
// Vichy France to the USSR, France and the powers nobody plays or out of
// the game left out.
std::vector<TMajorCountries> DestroyAskOrder(Session& session);
// Waits until the answers hold more than Count (record 116).
void WaitForVichyAnswers(Session& session, const std::vector<bool>& Answers, std::size_t Count,
                         std::string_view Name);

// The step of a sub-phase is done on this computer (production, set-up,
// the move to the Free France force pool, unit control): its done flag is
// set. The effect of 116 and the phase's own steps both come here.
void MarkVichySubPhaseDone(Session& session, TVichySubPhase SubPhase);

// From the power after the game's VichyCountry up to the USSR (France
// left out): each is asked on its own computer whether it destroys the
// French units in its hexes; the first that does ends the step.
void DestroyFrenchUnits(Session& session);
// French production and air units divided (the controller's computer).
void VichyProductionStep(Session& session);
// Half of the French units of each Vichy group, rounded up, chosen for the
// Free France force pool (the controller's computer).
void MoveFrenchUnitsToFreeFrance(Session& session);
// French units become Vichy France's, half of each French force pool kind
// leaves the game, the Free French leader goes to the force pool (the
// controller's computer).
void VichyUnitControl(Session& session);
// Without a new home, France falls to Vichy France's controller.
void ConquerFrance(Session& session);

}  // namespace veltrana
