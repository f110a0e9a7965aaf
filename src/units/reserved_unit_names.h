#pragma once
// Names of counters that rules look up by name; the unit data name them the
// same way.

namespace veltrana {

inline constexpr const char* kFreeFrenchLeaderHQ =
    "Forces Fran\xC3\xA7"
    "aises Libres";
inline constexpr const char* kAmericanHQInChina = "CBI Command";

}  // namespace veltrana
