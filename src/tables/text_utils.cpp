/*
 * Text helpers that build new strings and leave their input alone. UpperCase and LowerCase share
 * ChangeCase, which works on UTF-8 bytes in place and never changes the length. CompareLocaleText
 * folds case with LowerCase and uses the original bytes only to break a tie.
 */
#include "tables/text_utils.h"

#include <algorithm>

namespace veltrana {

std::string TrimLeadingChar(std::string_view text, char ch) {
  const auto first = text.find_first_not_of(ch);
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string AddPluralSuffix(std::string_view text, std::string_view suffix, int count) {
  std::string result(text);
  if (count != 1 && count != -1) result += suffix;
  return result;
}

std::string SingularOrPlural(std::string_view singular, std::string_view plural, int count) {
  return std::string(count == 1 || count == -1 ? singular : plural);
}

int LastPos(std::string_view subText, std::string_view text) {
  // rfind would report an empty text as found at the end.
  if (subText.empty()) return 0;
  const auto at = text.rfind(subText);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string RemoveChar(std::string_view text, char ch) {
  std::string result(text);
  result.erase(std::remove(result.begin(), result.end(), ch), result.end());
  return result;
}

namespace {

// Latin-1 letters are U+00C0..U+00FE, two bytes in UTF-8 after 0xC3: the
// capitals 0x80..0x9E and the small letters 0xA0..0xBE, but for the signs
// U+00D7 and U+00F7 and the letter U+00DF, which has no capital.
std::string ChangeCase(std::string_view text, bool upper) {
  std::string result(text);
  for (std::size_t i = 0; i < result.size(); ++i) {
    const auto c = static_cast<unsigned char>(result[i]);
    if (c < 0x80) {
      if (upper && c >= 'a' && c <= 'z') result[i] = static_cast<char>(c - 32);
      if (!upper && c >= 'A' && c <= 'Z') result[i] = static_cast<char>(c + 32);
      continue;
    }
    // Other multi-byte characters pass through unchanged, as does a 0xC3 at the very end with no
    // second byte to read.
    if (c != 0xC3 || i + 1 >= result.size()) continue;
    const auto d = static_cast<unsigned char>(result[i + 1]);
    // Capital and small letter lie 0x20 apart in the second byte: "ö" is C3 B6 and becomes C3 96,
    // "Ö". 0xB7 here and 0x97 below are the division and multiplication signs.
    if (upper && d >= 0xA0 && d <= 0xBE && d != 0xB7) result[i + 1] = static_cast<char>(d - 0x20);
    if (!upper && d >= 0x80 && d <= 0x9E && d != 0x97) result[i + 1] = static_cast<char>(d + 0x20);
    ++i;
  }
  return result;
}

}  // namespace

std::string UpperCase(std::string_view text) {
  return ChangeCase(text, true);
}

std::string LowerCase(std::string_view text) {
  return ChangeCase(text, false);
}

int CompareLocaleText(std::string_view a, std::string_view b) {
  const int folded = LowerCase(a).compare(LowerCase(b));
  if (folded != 0) return folded < 0 ? -1 : 1;
  // Reached when only case differs: "Abc" comes before "abc", as 'A' is the lower byte. The result
  // is 0 only for identical texts, which keeps the order total.
  const int exact = a.compare(b);
  return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

}  // namespace veltrana
