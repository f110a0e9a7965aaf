#pragma once
// Stand-ins for the services that the control of the game calls in
// subsystems not built yet: each keeps its place in the order of steps and
// goes when its subsystem brings the real one. Those that the state of the
// game depends on leave a trace line, so that a test can see the call.

#include <cstdint>

#include "countries/country_types.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TUnit;

// Movement and supply: supply recomputed for the whole map; the supply state
// of both sides flagged as changed.
void DetermineSupply(Session& session);
void MarkSupplyChangedBothSides(Session& session);

// Main window: the automatic save on entering a phase (the saved-game
// rules decide whether it saves), and the Save command after it.
void AutoSaveGame(Session& session, bool Override, bool PhaseChange);
void EnableSaveCommand(Session& session);

// Politics, on a new turn: the minor countries refused a declaration of
// war this turn and the US entry options chosen this turn are forgotten;
// the US gear-up counts a step when NewTurn is its turn.
void NewTurnPolitics(Session& session, std::uint8_t NewTurn);
// Economy, on a new turn: the production is to be computed again, and the
// Soviet resources of Barbarossa are to be added again.
void NewTurnEconomy(Session& session);

// Naval combat: the leading major power of the side in every naval combat
// of the impulse (none until the naval combats exist).
TMajorCountrySet NavalCombatSideLeaders(const Session& session, TSides Side);

// Production planning: the resource-route hex grid is cleared.
void ResetResourceRouteHexGrid(Session& session);

// Map display: the unit's counter is drawn again wherever it shows.
void RedrawUnit(Session& session, std::uint16_t UnitID);

// Map display: a stack move that is prepared but not started is cancelled.
void CancelStackMove(Session& session);
// Map display: in every map stack the units before the first selectable
// one lose their selectable flags, and the stack is drawn again.
void ClearSelectableInMapStacks(Session& session);
// Economy: the oil-point units of every map stack that holds a special unit
// of the side are merged.
void MergeOilPointUnitsOfSide(Session& session, TSides Side);
// Set-up: the set-up tray closes when it is in use.
void FreeSetupTray(Session& session);
// Movement: the stack of units that a major power moved is emptied.
void ClearMovedUnitsStack(Session& session, TMajorCountry& MajorPower);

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
