#pragma once
// Counter colours of a country, and how the country files write a colour.

#include <cstdint>
#include <optional>
#include <string_view>

namespace veltrana {

// A colour as the country files and saved games hold it: 0x00BBGGRR, or one of
// the platform's special values (system colours have the top byte 0xFF).
using TColor = std::int32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// The seven counter colours, read and written together.
struct TUnitColors {
  TColor UnitColor = 0;
  TColor IconColor = 0;
  TColor LandIconFColor = 0;
  TColor LandIconBColor = 0;
  TColor TextColor1 = 0;
  TColor TextColor2 = 0;
  TColor TextColor3 = 0;
  friend bool operator==(const TUnitColors&, const TUnitColors&) = default;
};

// A colour name ("clRed", any letter case) or an integer, decimal or
// hexadecimal after "$"; nothing when the text is neither.
std::optional<TColor> StringToColor(std::string_view text);

}  // namespace veltrana
