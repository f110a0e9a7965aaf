#pragma once
// Stand-ins of the set-up rules not built yet. Each passes by, but for the
// set-up checks, which refuse.

#include <string_view>

#include "countries/country_types.h"

#include "standins/rule_not_built.h"

namespace veltrana {

class Session;

// The set-up tray closes when it is in use.
void FreeSetupTray(Session& session);
// The set-up tray rewrites the lines of its lists (the units' set-up
// statuses changed).
void RefreshSetupTrayTexts(Session& session);
// The set-up tray of the power setting up (or placing partisans) opens.
void ShowSetupTray(Session& session);
// The lend-lease air dialog of the set-up opens for the local side.
void ShowLendLeaseAirDialog(Session& session, TSides Side);
// The factory counters placed on the map become factories of the map, and
// the placed factory and fort counters go.
void DeleteAllUnits(Session& session);
// Whether the set-up uses set-up groups (the set-up flag).
[[noreturn]] void PendingSetupGroups(std::string_view Asker);

// The country whose partisans are being placed outside the set-up.
[[noreturn]] TCountryID CurrentPartisanCountry(const Session& session);
// How many of Count partisans of Country can be placed now.
[[noreturn]] int PendingCreatePartisans(std::string_view Asker);
// Record 509: the special Polish units join the Commonwealth's force pool.
void ApplyPolishUnitsToForcePool(Session& session);
// The main window's unit filter of the new game (the unit lists' filter
// data) is made.
void CreateGameFilterData(Session& session);
// A game played by e-mail: the standing orders of both sides at their
// defaults, from the e-mail play's own data.
void SetDefaultStandingOrders(Session& session);

}  // namespace veltrana
