#pragma once
// Which countries take part in a new game (LegalCountries), which of them
// are active at the start (ActiveCountries), which lie in the area of play
// without taking part (ExtraCountries) and which lie in it at all
// (GameAreaCountries), by the scenario; each neutral minor country that
// takes part gets its convoy. The sets are the session's (GameSetup).

#include <initializer_list>
#include <string_view>

#include "countries/country_types.h"

namespace veltrana {

class Session;

// Run once by the political set-up, after the starting relations.
void SetLegalCountries(Session& session);

// Each named country joins the set ("Country not found: %s." for a name the
// table lacks); a major power brings the sub-countries and territories
// aligned with it or in its force pool.
void AddLegalCountries(Session& session, std::initializer_list<std::string_view> Names);
void AddActiveCountries(Session& session, std::initializer_list<std::string_view> Names);
// Each named country leaves LegalCountries; a name the table lacks takes
// nothing out.
void RemoveLegalCountries(Session& session, std::initializer_list<std::string_view> Names);

namespace legal_countries_ids {
inline constexpr std::string_view kUnknownScenario = "setup.legal_countries_unknown_scenario";
}

}  // namespace veltrana
