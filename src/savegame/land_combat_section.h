#pragma once
// The land combats of a saved game (the section tagged "LandCombatHexes"):
// each combat's two stacks, its hex, its attacking major powers, its
// hexsides and one line of values, HQs by unit number and the defending
// major power by country id.

namespace veltrana {

class Session;
class TSavedGameReader;
class TSavedGameWriter;

// Older releases kept no stack of every attacker (before 0.4.2 b7) and no
// snow flags (before 0.8.0 b3): false leaves them out.
void WriteLandCombatSection(const Session& session, TSavedGameWriter& w,
                            bool WithAllAttackers = true, bool WithSnow = true);
// Makes the list afresh from the section; a malformed section is refused
// (ESavedGameSection) and leaves the session's list as it was.
void ReadLandCombatSection(TSavedGameReader& r, Session& session);

// The line of the game's land combat result (the section "land combat
// result"); the invading units are counted afresh on every computer when a
// result is shown, so the file has no place for them.
void WriteLandCombatResultSection(const Session& session, TSavedGameWriter& w);
// Reads that line into the game's result; a value out of its range is
// refused (ESavedGameSection) and leaves the result as it was.
void ReadLandCombatResultSection(TSavedGameReader& r, Session& session);

}  // namespace veltrana
