#pragma once
// The saved game's naval combats: every field of each combat of the list,
// its included sections under the tags "ISAxis" and "ISAllied", then the
// game's current combat id and the last abort queue number. A game without
// a list writes the section absent, as files written before it did.

namespace veltrana {

class Session;
class TSavedGameReader;
class TSavedGameWriter;

void WriteNavalCombatSection(const Session& session, TSavedGameWriter& w);
// Reads the whole section into a new list, which replaces the session's only
// when every line read; a malformed section is refused with the list in hand
// untouched.
void ReadNavalCombatSection(TSavedGameReader& r, Session& session);

}  // namespace veltrana
