#pragma once
// Scrap lists: text files (".SCP") naming units to scrap, one unit a line
// by its data-file id in decimal, lines ending in CR LF, nothing else. A
// major power's default list is "<scenario folder>/Scrap Lists/<abbr>
// Default.SCP". Reading stops at the end of the file or at the first empty
// line; a line that is not a decimal number is kept as written so that its
// reader can report it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "countries/country_types.h"

namespace veltrana {

class Session;

inline constexpr const char* kScrapListFilter = "Scrap files|*.SCP";
inline constexpr const char* kScrapListExtension = "SCP";
inline constexpr const char* kScrapListFileName = "*.SCP";
inline constexpr const char* kLoadScrapListTitle = "Load Scrap Units List";
inline constexpr const char* kSaveScrapListTitle = "Save Scrapped Units List";

// "Ge", "It", "Ja", "VF", "Ch", "CW", "Fr", "USA", "USSR".
std::string_view ScrapListAbbreviation(TMajorCountries Power);

// The current scenario's folder / "Scrap Lists" (the current folder of the
// program is left as it is).
std::filesystem::path ScrapListFolder(Session& session);
// The power's default list in that folder.
std::filesystem::path DefaultScrapListPath(Session& session, TMajorCountries Power);

// One line of a list: its id when it is a decimal number, and its text.
struct TScrapListLine {
  std::optional<int> Id;
  std::string Text;
};

// The lines of a list's text, up to the end or the first empty line.
std::vector<TScrapListLine> ParseScrapList(std::string_view Text);
// The text of a list of the ids, in order.
std::string ScrapListText(const std::vector<int>& Ids);

// The whole content of the file; none when it cannot be read.
std::optional<std::string> ReadScrapListFile(const std::filesystem::path& Path);

}  // namespace veltrana
