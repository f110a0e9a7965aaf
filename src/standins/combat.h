#pragma once
// Stand-ins of the land and naval combat rules not built yet.

#include <cstdint>
#include <string>
#include <string_view>

#include "countries/country_types.h"
#include "standins/rule_not_built.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TUnit;

// --- Naval combats ----------------------------------------------------------------------
// The leading major power of the side in every naval combat of the impulse:
// none while no naval combat exists. Passes by.
TMajorCountrySet NavalCombatSideLeaders(Session& session, TSides Side);
// The sea area of the game's current naval combat; -1 while there is none.
// Passes by.
std::int32_t CurrNavalCombatSeaArea(Session& session);
// The Done of a major power in a naval combat's steps, by the handler that
// owns it. Passes by.
void NavalCombatMajorPowerDone(Session& session, TMajorCountries MajPow);
// The naval combats of a naval combat phase, one for each sea area where
// one can take place, and the naval combat step that fights them.
[[noreturn]] void PendingNavalCombats(std::string_view Asker);
// The game's current naval combat: its sides, its stack, the units it
// includes.
[[noreturn]] void PendingCurrentNavalCombat(std::string_view Asker);
// The naval combat a task force fights after it chose to fight through an
// interception in the sea area, with the search roll and the submarines
// committed. Passes by: no combat is fought (the interception then ends as
// found, not stopped).
void FightThroughNavalCombat(Session& session, std::int32_t SeaArea, std::uint8_t SearchRoll,
                             bool CommitSubs);
// The player chooses the unit that initiates a naval combat (or an
// interception, where the sea area has no interception unit of the side).
[[noreturn]] void PendingNavalCombatInitiator(std::string_view Asker);

// --- Air-to-air combat -----------------------------------------------------------------
// The decision of a surprise winner: how the surprise points are used.
[[noreturn]] void PendingSurpriseDecision(std::string_view Asker);
// The temporary carrier planes of a carrier leave play.
[[noreturn]] void PendingTempCarrierPlaneRemoval(std::string_view Asker);

// --- Surprise -------------------------------------------------------------------------
// The game's current surprise and its winning major power.
[[noreturn]] void PendingCurrentSurprise(std::string_view Asker);

// The stack of the current naval combat and the units taking part in it.
[[noreturn]] void PendingNavalCombatStack(std::string_view Asker);

// Whether the unit takes part, for its side, in the game's current naval
// combat. Passes by: there is no current naval combat.
enum class TNavalCombatInclusion : std::uint8_t { nciNoCombat, nciIncluded, nciNotIncluded };
TNavalCombatInclusion UnitInCurrentNavalCombat(Session& session, const TUnit& U);

// The naval replacements dialog of the reinforcement phase (game dialog 4)
// opens for the local major power. Passes by: no replacement is built.
void OpenNavalReplacementsDialog(Session& session);
}  // namespace veltrana
