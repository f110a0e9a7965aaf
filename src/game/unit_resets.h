#pragma once
// What the forward movement of the game does to every unit: the undo of
// moves cleared, the starting country that the foreign-troop commitment is
// checked against, and the flags a new impulse clears.

#include <cstdint>

namespace veltrana {

class Session;
class TUnit;

// Releases the unit's undo record and its entry of the straits undo table.
void UndoClearUnit(Session& session, TUnit& Unit);
// Clears the undo record of every unit on the map and in the moving stack and
// empties the table of pending control changes; online nothing is sent
// meanwhile.
void UndoClearAll(Session& session);

// The country id of the foreign-troop-commitment country of a hex; 255 for
// none or while the map is not loaded.
std::uint8_t GetHexFTCCountryID(const Session& session, std::int32_t Column, std::int32_t Row);
// Every unit on the map takes its hex's commitment country as its starting
// country.
void SetStartingCountriesFromHexes(Session& session);

// The unit flags of a new impulse; true when a land unit changed (its
// supply must be traced again).
bool ResetUnitsForImpulse(Session& session, std::uint8_t NewImpulse);

}  // namespace veltrana
