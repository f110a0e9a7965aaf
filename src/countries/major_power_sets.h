#pragma once
// Sets of major powers as the game set-up makes them: the powers of each side
// that take part in the game, and a set as text.

#include <string>

#include "countries/country_types.h"

namespace veltrana {

// The legal Axis powers (Germany to Vichy France). In Barbarossa the scan
// ends at a legal Italy, so Italy and the powers after it are left out.
TMajorCountrySet AxisMajorPowersInGame();

// The legal Allied powers (China to the USSR).
TMajorCountrySet AlliedMajorPowersInGame();

// The side a major power fights on in this game: the one of the two sets
// above that holds it, sdNone when neither does. One power's answer without
// building either set.
TSides MajorPowerSideInGame(TMajorCountries Power);

// The powers' names in TMajorCountries order joined by "/" ("Italy/CW/USA");
// the empty text for the empty set.
std::string MajorPowerSetToText(TMajorCountrySet set);

}  // namespace veltrana
