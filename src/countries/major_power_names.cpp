/*
 * Gives the name of a major power, taken from its loaded country object when there is one and
 * otherwise from a fixed table.
 */
#include "countries/major_power_names.h"

#include <array>

#include "countries/country_state.h"
#include "game/session.h"

namespace veltrana {

namespace {

// The entries must stay in TMajorCountries order, since the enum value is the index.
constexpr std::array<std::string_view, kMajorCountryCount> kStandardNames = {
    "Germany",      "Italy",  "Japan",         "Vichy France", "China",
    "Commonwealth", "France", "United States", "USSR",
};

}  // namespace

std::string_view StandardMajorPowerName(TMajorCountries mc) {
  return kStandardNames[static_cast<std::size_t>(mc)];
}

std::string MajorPowerName(TMajorCountries mc) {
  if (HasCurrentSession() && HasCountries()) {
    if (const TMajorCountry* power = Countries().Major(mc)) return power->Name();
  }
  return std::string(StandardMajorPowerName(mc));
}

}  // namespace veltrana
