/*
 * Turns colour text from the country files into a TColor. StringToColor tries the table of names
 * first, then a hexadecimal number after "$", then a decimal one, and the first form that fits
 * decides. The two helpers that compare names fold only ASCII letters, so the result does not
 * depend on the locale. Nothing here keeps state.
 */
#include "countries/unit_colors.h"

#include <array>
#include <cstdint>
#include <utility>

#include "countries/country_fields.h"

namespace veltrana {

namespace {

constexpr TColor kSystemColor = static_cast<TColor>(0xFF000000u);

// The declared size must equal the number of rows: a larger one would still compile, but would
// leave entries with an empty name that match empty text.
constexpr std::array<std::pair<std::string_view, TColor>, 52> kColorNames{{
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", kSystemColor | 0},
    {"clBackground", kSystemColor | 1},
    {"clActiveCaption", kSystemColor | 2},
    {"clInactiveCaption", kSystemColor | 3},
    {"clMenu", kSystemColor | 4},
    {"clWindow", kSystemColor | 5},
    {"clWindowFrame", kSystemColor | 6},
    {"clMenuText", kSystemColor | 7},
    {"clWindowText", kSystemColor | 8},
    {"clCaptionText", kSystemColor | 9},
    {"clActiveBorder", kSystemColor | 10},
    {"clInactiveBorder", kSystemColor | 11},
    {"clAppWorkSpace", kSystemColor | 12},
    {"clHighlight", kSystemColor | 13},
    {"clHighlightText", kSystemColor | 14},
    {"clBtnFace", kSystemColor | 15},
    {"clBtnShadow", kSystemColor | 16},
    {"clGrayText", kSystemColor | 17},
    {"clBtnText", kSystemColor | 18},
    {"clInactiveCaptionText", kSystemColor | 19},
    {"clBtnHighlight", kSystemColor | 20},
    {"cl3DDkShadow", kSystemColor | 21},
    {"cl3DLight", kSystemColor | 22},
    {"clInfoText", kSystemColor | 23},
    {"clInfoBk", kSystemColor | 24},
    {"clHotLight", kSystemColor | 26},
    {"clGradientActiveCaption", kSystemColor | 27},
    {"clGradientInactiveCaption", kSystemColor | 28},
    {"clMenuHighlight", kSystemColor | 29},
    {"clMenuBar", kSystemColor | 30},
}};

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// The sizes are compared first, which keeps b[i] in range inside the loop.
bool SameTextAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<TColor> StringToColor(std::string_view text) {
  for (const auto& [name, value] : kColorNames) {
    if (SameTextAscii(name, text)) return value;
  }
  if (!text.empty() && text.front() == '$') {
    std::uint32_t value = 0;
    const std::string_view digits = text.substr(1);
    // Eight digits fill 32 bits exactly; a ninth would push the first one out of value.
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    for (char c : digits) {
      int nibble = -1;
      if (c >= '0' && c <= '9') nibble = c - '0';
      if (c >= 'a' && c <= 'f') nibble = c - 'a' + 10;
      if (c >= 'A' && c <= 'F') nibble = c - 'A' + 10;
      if (nibble < 0) return std::nullopt;
      // Earlier digits move up four bits for the new one: "$1F" gives 1, then 1 * 16 + 15 = 31.
      value = (value << 4) | static_cast<std::uint32_t>(nibble);
    }
    // The cast keeps the bit pattern, so "$FF00000F" becomes the negative number that clBtnFace
    // holds.
    return static_cast<TColor>(value);
  }
  const auto decimal = ParseDecimalInteger(text);
  // The range is that of the signed type: 4278190095 is refused here, though the same bits are
  // accepted when written "$FF00000F".
  if (!decimal || *decimal < INT32_MIN || *decimal > INT32_MAX) return std::nullopt;
  return static_cast<TColor>(*decimal);
}

}  // namespace veltrana
