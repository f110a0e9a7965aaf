#pragma once
// Stand-ins for the services that the control of the game calls in
// subsystems not built yet: each keeps its place in the order of steps and
// goes when its subsystem brings the real one. Those that the state of the
// game depends on leave a trace line, so that a test can see the call.

#include <cstdint>

#include "countries/country_types.h"

namespace veltrana {

class Session;

// Movement and supply: supply recomputed for the whole map; the supply state
// of both sides flagged as changed.
void DetermineSupply(Session& session);
void MarkSupplyChangedBothSides(Session& session);

// Main window: the automatic save on entering a phase (the saved-game
// rules decide whether it saves), and the Save command after it.
void AutoSaveGame(Session& session, bool Override, bool PhaseChange);
void EnableSaveCommand(Session& session);

// Production planning: the resource-route hex grid is cleared.
void ResetResourceRouteHexGrid(Session& session);

// Unit panels: the list of selectable units is cleared.
void ClearSelectableUnits(Session& session);

// The sea area of the game's current naval combat; -1 while there is none
// (the naval combats come with the combat rules).
std::int32_t CurrNavalCombatSeaArea(const Session& session);

// The Done of a major power in a digression or in the set-up, by the
// handler that owns it.
void RelocateDigressionDecisionDone(Session& session, TMajorCountries MajPow);
void OverrunDigressionDecisionDone(Session& session, TMajorCountries MajPow);
void ReturnToBaseDigressionDecisionDone(Session& session, TMajorCountries MajPow);
void NavalCombatMajorPowerDone(Session& session, TMajorCountries MajPow);
void NavalInterceptionDecisionDone(Session& session, TMajorCountries MajPow);
void NavalCombatAbortDecisionDone(Session& session, TMajorCountries MajPow);
void ChangeSetupSubPhase(Session& session, TMajorCountries MajPow);
// A naval interception digression runs (its data comes with the combat
// rules).
bool NavalInterceptionInProgress(const Session& session);

}  // namespace veltrana
