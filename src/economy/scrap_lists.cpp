/*
 * Locates a power's default scrap list and converts lists between text and unit ids. A path goes
 * to ReadScrapListFile, whose content goes to ParseScrapList; ScrapListText is the reverse, and
 * its output parses back to the same ids. No state is kept between calls, so the folder follows
 * the session's scenario at that moment.
 */
#include "economy/scrap_lists.h"

#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

#include "game/session.h"
#include "platform/files.h"
#include "platform/program_info.h"

namespace veltrana {

std::string_view ScrapListAbbreviation(TMajorCountries Power) {
  // Indexed by the enum's value, so the order must match TMajorCountries.
  static constexpr std::array<std::string_view, 9> kAbbreviations = {"Ge", "It", "Ja", "VF", "Ch",
                                                                    "CW", "Fr", "USA", "USSR"};
  const auto index = static_cast<std::size_t>(Power);
  return index < kAbbreviations.size() ? kAbbreviations[index] : std::string_view();
}

std::filesystem::path ScrapListFolder(Session& session) {
  std::filesystem::path folder(session.Program().UserFolder());
  folder /= "Scenarios";
  folder /= std::string(session.setup.currentScenario.Name);
  folder /= "Scrap Lists";
  return folder;
}

std::filesystem::path DefaultScrapListPath(Session& session, TMajorCountries Power) {
  return ScrapListFolder(session) / (std::string(ScrapListAbbreviation(Power)) + " Default.SCP");
}

std::vector<TScrapListLine> ParseScrapList(std::string_view Text) {
  std::vector<TScrapListLine> lines;
  std::size_t at = 0;
  while (at < Text.size()) {
    std::size_t end = Text.find('\n', at);
    if (end == std::string_view::npos) end = Text.size();
    std::string_view line = Text.substr(at, end - at);
    // Without a final newline this passes the size and ends the loop.
    at = end + 1;
    // Must precede the empty test, or a blank CR LF line would not end the list.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty()) break;
    TScrapListLine read{std::nullopt, std::string(line)};
    std::string_view digits = line;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    int value = 0;
    const char* first = digits.data();
    const char* last = digits.data() + digits.size();
    const auto [ptr, ec] = std::from_chars(first, last, value);
    // The whole trimmed text must convert: " 12 " gives 12, while "12a" or an overflowing number
    // leaves Id empty.
    if (!digits.empty() && ec == std::errc() && ptr == last) read.Id = value;
    lines.push_back(std::move(read));
  }
  return lines;
}

std::string ScrapListText(const std::vector<int>& Ids) {
  std::string text;
  for (int id : Ids) {
    text += std::to_string(id);
    text += "\r\n";
  }
  return text;
}

std::optional<std::string> ReadScrapListFile(const std::filesystem::path& Path) {
  std::ifstream in(platform::NativePath(Path.string()), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream content;
  // An empty file sets the fail bit on content, not on in, so it yields an empty string rather
  // than none.
  content << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return content.str();
}

}  // namespace veltrana
