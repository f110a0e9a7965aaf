/*
 * Converts the texts of country-file fields and cuts a row into its fields. A conversion must use
 * up the whole text, or it yields nothing. ParseTruth tries the two words first and then leaves
 * the text to ParseDecimal.
 */
#include "countries/country_fields.h"

#include <charconv>
#include <cmath>

namespace veltrana {

std::optional<std::int64_t> ParseDecimalInteger(std::string_view text) {
  // from_chars accepts a leading minus sign but no plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.size() > 19) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseDecimal(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // from_chars would also take "inf" and "nan": only digits may start a number.
  const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
  if (!(first >= '0' && first <= '9') && first != '.') return std::nullopt;
  double value = 0;
  const auto [end, ec] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<bool> ParseTruth(std::string_view text) {
  // Folds the letters of a only, so b must be given in lower case.
  auto same = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      char c = a[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != b[i]) return false;
    }
    return true;
  };
  if (same(text, "true")) return true;
  if (same(text, "false")) return false;
  if (const auto number = ParseDecimal(text)) return *number != 0.0;
  return std::nullopt;
}

std::string_view TFieldSplitter::Next() {
  const auto comma = FRest.find(',');
  // FRest is left as it is: the row "a,b" answers a, b, b.
  if (comma == std::string_view::npos) return FRest;
  const std::string_view field = FRest.substr(0, comma);
  FRest.remove_prefix(comma + 1);
  return field;
}

int TFieldSplitter::FieldCount(std::string_view row) {
  // Starts at one, as an empty row has one empty field; quotation marks do not protect a comma.
  int count = 1;
  for (char c : row) {
    if (c == ',') ++count;
  }
  return count;
}

}  // namespace veltrana
