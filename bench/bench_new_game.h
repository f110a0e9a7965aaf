#pragma once
// A game of "Global War" made from its opening records, as a computer that
// receives them makes it: for the benchmarks of creating a game and of what
// follows in a new game.

#include <string>
#include <vector>

#include "countries/country_types.h"

namespace veltrana {
class Session;
}

namespace veltrana::bench {

// Anna and Ben, with the major powers each commands.
void AddPlayers(Session& session, TMajorCountrySet first, TMajorCountrySet second);

// The opening records of an Internet game of Global War, Anna the Axis, as
// the originator sends them from the program folder.
std::vector<std::string> GlobalWarOpeningLines(const std::string& folder);

// A receiving computer before the game: it knows the players and waits.
void PrepareReceiver(Session& session);

// Applies the opening records on a receiving computer, creating the game;
// false when the creation failed.
bool ApplyOpeningLines(Session& session, const std::vector<std::string>& lines);

// A receiving computer's new game of Global War from the program folder's
// opening records; false when the creation failed.
bool CreateGlobalWarGame(Session& session, const std::string& folder);

}  // namespace veltrana::bench
