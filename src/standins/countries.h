#pragma once
// Stand-ins of the country and politics rules not built yet.

#include <cstdint>
#include <string_view>

#include "countries/us_entry_options.h"
#include "standins/rule_not_built.h"

namespace veltrana {

class Session;

// The neutrality of a sub-country, and of a minor country.
[[noreturn]] void PendingSubCountryNeutrality(std::string_view Asker);
[[noreturn]] void PendingMinorCountryNeutrality(std::string_view Asker);
// The major powers' rule for defaulting on the Japan-United States trade.
[[noreturn]] void PendingTradeDefault(std::string_view Asker);
// Whether a major power may move a factory by rail.
[[noreturn]] void PendingFactoryRailMoves(std::string_view Asker);
// On a new turn: the minor countries refused a declaration of war this turn
// and the US entry options chosen this turn are forgotten; the US gear-up
// counts a step when NewTurn is its turn. Passes by.
void NewTurnPolitics(Session& session, std::uint8_t NewTurn);
// An Axis land move takes a United States entry option (its political flag)
// while the United States entry does not exist. Passes by.
void TakeUSEntryOption(Session& session, TUSEntryOption Option);

}  // namespace veltrana
