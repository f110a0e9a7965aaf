#pragma once
// What the phase objects and the main window ask of the whole game before a
// phase goes on or ends: can a unit still move, has every phasing major power
// passed, the end-of-turn roll values, and the check of a finished set-up.

#include <cstdint>
#include <vector>

#include "countries/country_types.h"
#include "tables/small_point.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

class Session;

namespace phase_control_ids {
inline constexpr const char* kUSSRStartLine = "setup.ussr_start_line";
inline constexpr const char* kSiberiansLeft = "setup.siberians_left";
inline constexpr const char* kLinersLeft = "setup.liners_left";
inline constexpr const char* kTrayNotEmpty = "setup.tray_not_empty";
inline constexpr const char* kMinorSetup = "setup.minor_in_borders";
inline constexpr const char* kGermanStartLine = "setup.german_start_line";
inline constexpr const char* kSovietStartLine = "setup.soviet_start_line";
inline constexpr const char* kPartisanOverrun = "setup.partisan_overrun";
inline constexpr const char* kMarshalls = "setup.marshalls";
inline constexpr const char* kTradeDefault = "setup.trade_default";
inline constexpr const char* kShipWithoutPort = "setup.ship_without_port";
}  // namespace phase_control_ids

// The numbers the end-of-turn rolls must beat, by impulse and map count.
struct TEndOfTurnRollValues {
  std::uint8_t First = 0;
  std::uint8_t Second = 0;
  std::uint8_t Third = 0;
  friend bool operator==(const TEndOfTurnRollValues&, const TEndOfTurnRollValues&) = default;
};
TEndOfTurnRollValues GetEndOfTurnRollValues(const Session& session);

// Every legal major power of the phasing side that plays and is not
// conquered has chosen to pass (true as well when there is none).
bool AllPhasingMPsPassed(const Session& session);
// Of the phasing side's playing, unconquered major powers (legal or not),
// all but one have passed.
bool OnlyOnePhasingMPActing(const Session& session);

// A unit may still move in the phase: on the map, column by column; unless
// AllUnits only bombers and the artillery kinds count. In the rail phase a
// factory that may move by rail counts too.
bool AnyUnitCanMove(Session& session, TAirSubPhase SP, bool AllUnits);

// Which of the Soviet start line's two fronts a hex lies on: within two
// hexes of Germany or of a German-controlled Polish hex, and within two
// hexes of Rumania. A hex may lie on both.
struct TStartLineFronts {
  bool German = false;
  bool Rumanian = false;
};
TStartLineFronts USSRStartLineFronts(const Session& session, std::int32_t Column,
                                     std::int32_t Row);

// Where Germany and the USSR set up facing each other: the hexes of the
// other power's start line that no land combat unit of the setting-up
// power's side stands beside yet, row by row.
std::vector<TSmallPoint> UnguardedStartLineHexes(Session& session, TMajorCountries Setter);

// The check behind the main window's Check Setup and Done commands: false
// refuses the set-up (told to the player); ContinueAnyway is the player's
// wish to go on all the same where a question allowed it.
bool CheckSetupDone(Session& session, bool& ContinueAnyway);

}  // namespace veltrana
