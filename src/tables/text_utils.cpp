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
  if (subText.empty()) return 0;
  const auto at = text.rfind(subText);
  return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string RemoveChar(std::string_view text, char ch) {
  std::string result(text);
  result.erase(std::remove(result.begin(), result.end(), ch), result.end());
  return result;
}

}  // namespace veltrana
