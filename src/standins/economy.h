#pragma once
// Stand-ins of the economy rules not built yet: the resource lists, trade
// and production.

#include <cstdint>
#include <string_view>

#include "countries/country_types.h"
#include "standins/rule_not_built.h"

namespace veltrana {

class Session;
class TUnit;

// The resources of a hex that changes hands back take their destinations
// from before the change (the resource list's RestoreDestination).
[[noreturn]] void PendingResourceDestinations(std::string_view Asker);
// A resource is taken out of a major power's traded resources.
[[noreturn]] void PendingTradeResourceTables(std::string_view Asker);
// The naval units waiting for repair, which the repair phase lists.
[[noreturn]] void PendingNavalRepairList(std::string_view Asker);
// On a new turn: the production is to be computed again, and the Soviet
// resources of Barbarossa are to be added again. Passes by.
void NewTurnEconomy(Session& session);
// The resource-route hex grid is cleared. Passes by.
void ResetResourceRouteHexGrid(Session& session);
// The oil-point units of every map stack that holds a special unit of the
// side are merged. Passes by.
void MergeOilPointUnitsOfSide(Session& session, TSides Side);

// The resources of a hex pass to a new owner (the resource list's
// ChangeOwner).
[[noreturn]] void PendingResourceOwner(std::string_view Asker);
// The scrap dialog of the reinforcement phase (game dialog 3) opens for the
// local major power. Passes by: nothing is scrapped.
void OpenReinforcementScrapDialog(Session& session);

}  // namespace veltrana
