#pragma once
// Small services of the main window that the rules of other parts call.

#include <string>
#include <string_view>

#include "countries/country_types.h"

namespace veltrana {

class Session;

// A counted hold on United States entry actions: while it is above 0 the
// actions wait in the game's table. Setting true raises the hold, false
// lowers it (never below 0); when it is back at 0 and actions wait, they are
// replayed as records in one batch with the idle check off.
bool DelayEntryActions(const Session& session);
void SetDelayEntryActions(Session& session, bool value);

// Record 107: the major power takes control of the minor country.
void AddToForcePool(Session& session, TCountryID MajorPower, TCountryID MinorCountry);

// A caption naming the acting major power: "%s (%s)." with Caption and the
// local major power's name ("Communist China" while its units are set up);
// with no local major power, Caption as it is.
std::string CurrCountryCaption(const Session& session, std::string_view Caption);

// The global map's German flag picture: always the plain one.
constexpr bool NoSwastika() {
  return true;
}

}  // namespace veltrana
