#pragma once
// Which release wrote the saved game being read. A saved game carries the
// release that wrote it in its first value; the readers set SavedVersion and
// SavedBuild from it and ask one kind of question: was the game saved by a
// release before R, or by R with a build below B? A release is compared by
// its place in the list of known releases, never by its numbers, so a text
// that is no known release (this program's own among them) makes every
// question false.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace veltrana {

class Session;

enum class TSavedBefore : std::uint8_t {
  SavedBefore_0_0_12,
  SavedBefore_0_0_12_Build10,
  SavedBefore_0_1_0_Build2,
  SavedBefore_0_1_1_Build3,
  SavedBefore_0_2_0_Build2,
  SavedBefore_0_2_0_Build8,
  SavedBefore_0_2_1,
  SavedBefore_0_2_1_Build4,
  SavedBefore_0_3_0_Build5,
  SavedBefore_0_4_0_Build4,
  SavedBefore_0_4_1_Build1,
  SavedBefore_0_4_1_Build7,
  SavedBefore_0_4_2_Build1,
  SavedBefore_0_4_2_Build7,
  SavedBefore_0_5_0_Build7,
  SavedBefore_0_5_1_Build4,
  SavedBefore_0_5_1_Build7,
  SavedBefore_0_5_2,
  SavedBefore_0_5_2_Build2,
  SavedBefore_0_5_2_Build3,
  SavedBefore_0_5_2_Build6,
  SavedBefore_0_5_2_Build7,
  SavedBefore_0_5_3_Build3,
  SavedBefore_0_5_3_Build4,
  SavedBefore_0_6_0,
  SavedBefore_0_7_0,
  SavedBefore_0_7_0_Build1,
  SavedBefore_0_7_0_Build4,
  SavedBefore_0_7_0_Build5,
  SavedBefore_0_7_2,
  SavedBefore_0_7_4,
  SavedBefore_0_7_4_Build1,
  SavedBefore_0_7_4_Build4,
  SavedBefore_0_8_0_Build1,
  SavedBefore_0_8_0_Build2,
  SavedBefore_0_8_0_Build3,
  SavedBefore_0_8_1,
  SavedBefore_0_8_2_Build5,
  SavedBefore_0_8_3,
  SavedBefore_0_8_3_Build2,
  SavedBefore_0_8_4,
  SavedBefore_0_8_4_Build3,
  SavedBefore_0_8_4_Build4,
  SavedBefore_0_9_0_Build6,
  SavedBefore_0_9_2_Build2,
  SavedBefore_0_9_6_Build5,
  SavedBefore_0_9_6_Build6,
  SavedBefore_0_9_6_Build7,
  SavedBefore_0_9_7_Build2,
  SavedBefore_0_9_7_Build4,
  SavedBefore_0_9_7_Build5,
  SavedBefore_0_9_8,
  SavedBefore_0_9_8_Build4,
  SavedBefore_0_10_0_Build4,
  SavedBefore_0_10_1_Build3,
  SavedBefore_0_10_2_Build2,
  SavedBefore_0_10_3_Build3,
  SavedBefore_0_10_3_Build4,
  SavedBefore_0_10_5_Build1,
  SavedBefore_0_99_2_Build1,
  SavedBefore_1_2_0_Build6,
  SavedBefore_1_2_2,
  SavedBefore_1_4_5_Build3,
  SavedBefore_2_0_1_Build5,
  SavedBefore_2_2_1_Build2,
  SavedBefore_2_2_8_Build5,
  SavedBefore_2_4_1_Build2,
  SavedBefore_2_4_4_Build4,
  SavedBefore_2_4_4_Build9,
  SavedBefore_2_7_2,
  SavedBefore_2_7_5_Build6,
  SavedBefore_4_0_0_Build42
};
inline constexpr int kSavedBeforeCount = 72;

struct TSavedBeforeBound {
  std::string_view Name;     // the question's name, as TSavedBefore spells it
  std::string_view Release;  // R
  std::int32_t Build;        // B, or kNoBuildBound
};
inline constexpr std::int32_t kNoBuildBound = -1;

// The 72 questions in TSavedBefore order.
std::span<const TSavedBeforeBound> SavedBeforeBounds();
// The 155 known releases, oldest first.
std::span<const std::string_view> KnownReleases();

bool SavedBefore(std::string_view SavedVersion, std::int32_t SavedBuild, TSavedBefore question);
bool SavedBefore(const Session& session, TSavedBefore question);

// A file of a release before this program's own (4.1.0), known or not:
// such a file holds no supply paths (section 74), and what it lacks is
// worked out again as the restore rules say (a territory's conqueror).
bool SavedBeforeThisRelease(std::string_view SavedVersion);

// A new game is one of this release: SavedVersion becomes the program's own
// version text; SavedBuild stays.
void SetSavedVersionOfNewGame(Session& session);

// The four numbers of a version text (major, minor, release, build): a
// number followed by "." is the text before it; the last one is the run of
// leading digits of what is left (0 for none). When `valid` is given it is
// set true only for three or four decimal numbers joined by "." (perhaps
// followed by the " (Debug)" or " (Demo)" mark the program writes): the
// readers of saved games refuse any other version text.
struct TVersionNumbers {
  std::int64_t Part[4]{};
  friend auto operator<=>(const TVersionNumbers&, const TVersionNumbers&) = default;
};
TVersionNumbers SplitVersionText(std::string_view text, bool* valid = nullptr);

// How a file encloses the string that ends a line: between bars; releases
// from 0.8.2 b5 to 0.8.3 between backslashes; older ones not at all (the
// string is the rest of its line).
enum class TStringDelimiting : std::uint8_t { Bars, Backslashes, RestOfLine };
TStringDelimiting StringDelimiting(std::string_view SavedVersion, std::int32_t SavedBuild);

}  // namespace veltrana
