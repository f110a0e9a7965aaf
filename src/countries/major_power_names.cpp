#include "countries/major_power_names.h"

#include <array>
#include <string_view>

namespace veltrana {

namespace {

constexpr std::array<std::string_view, kMajorCountryCount> kStandardNames = {
    "Germany",      "Italy",  "Japan",         "Vichy France", "China",
    "Commonwealth", "France", "United States", "USSR",
};

}  // namespace

// The country table does not exist yet; when it does, a loaded table's name
// for the power goes before the standard one.
std::string MajorPowerName(TMajorCountries mc) {
  return std::string(kStandardNames[static_cast<std::size_t>(mc)]);
}

}  // namespace veltrana
