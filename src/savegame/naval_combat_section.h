#pragma once
// The saved game's naval combats: every field of each combat of the list,
// its included sections under the tags "ISAxis" and "ISAllied". A game
// without a list writes the section absent. The current combat's id and the
// abort queue number being served follow in the next section.

namespace veltrana {

class Session;
class TSavedGameReader;
class TSavedGameWriter;

// WithSubDeciders false writes a combat without the submarine deciders'
// flag, as releases before 0.9.8 b4 did (which a restore of such a file
// takes as False).
void WriteNavalCombatSection(const Session& session, TSavedGameWriter& w,
                             bool WithSubDeciders = true);
// Reads the whole section into a new list, which replaces the session's only
// when every line read; a malformed section is refused with the list in hand
// untouched.
void ReadNavalCombatSection(TSavedGameReader& r, Session& session);

}  // namespace veltrana
