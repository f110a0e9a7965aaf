#pragma once
// Names of counters that rules look up by name; the unit data name them the
// same way.

#include <array>
#include <string_view>

namespace veltrana {

inline constexpr const char* kFreeFrenchLeaderHQ =
    "Forces Fran\xC3\xA7"
    "aises Libres";
inline constexpr const char* kAmericanHQInChina = "CBI Command";

// The main window's reserved names (TMainForm.ReservedNames): no unit is
// renamed to one, and a unit bearing one keeps it.
inline constexpr std::array<const char*, 7> kReservedUnitNames{
    "B\xC3\xA9"
    "arn",
    kFreeFrenchLeaderHQ,
    "Langley",
    "Notional",
    kAmericanHQInChina,
    "Dravek",
    "Selvira"};

inline bool IsReservedUnitName(std::string_view Name) {
  for (const char* reserved : kReservedUnitNames) {
    if (Name == reserved) return true;
  }
  return false;
}

}  // namespace veltrana
