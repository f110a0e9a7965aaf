/*
 * Decides whether a saved game's release and build come before a given change of the file format,
 * and splits version texts into numbers. Releases are ranked by their place in kKnownReleases,
 * while kBounds gives each TSavedBefore question its release and, for some, a build. SavedBefore
 * sets the place of the saved release, which PlaceOf remembers, against that of the bound, which
 * BoundPlace works out once. StringDelimiting and the Session overload rest on that answer.
 * SavedBeforeThisRelease does not use the list and compares the numbers from SplitVersionText.
 */
#include "savegame/saved_game_versions.h"

#include <array>
#include <string>
#include <tuple>

#include "game/session.h"
#include "ui/program_version.h"

namespace veltrana {

namespace {

// The order of this list is the order of the releases, so a new one must go in at its proper
// place. Comparing the texts themselves would fail: "0.10.0" sorts before "0.9.9" as text but
// comes after it here.
constexpr std::array<std::string_view, 155> kKnownReleases{
    "0.0.12", "0.1.0", "0.1.1", "0.2.0", "0.2.1", "0.3.0", "0.4.0", "0.4.1", "0.4.2", "0.5.0", "0.5.1", "0.5.2", "0.5.3", "0.6.0", "0.7.0", "0.7.1", "0.7.2", "0.7.3", "0.7.4", "0.8.0", "0.8.1", "0.8.2", "0.8.3", "0.8.4", "0.9.0", "0.9.1", "0.9.2", "0.9.3", "0.9.4", "0.9.5", "0.9.6", "0.9.7", "0.9.8", "0.9.9", "0.10.0", "0.10.1", "0.10.2", "0.10.3", "0.10.4", "0.10.5", "0.11.0", "0.11.1", "0.12.0", "0.99.0", "0.99.1", "0.99.2", "0.99.3", "1.0.0", "1.0.1", "1.0.2", "1.0.3", "1.0.4", "1.0.5", "1.0.6", "1.0.7", "1.0.8", "1.0.9", "1.1.0", "1.1.1", "1.1.2", "1.1.3", "1.1.4", "1.1.5", "1.1.6", "1.1.7", "1.1.8", "1.1.9", "1.2.0", "1.2.1", "1.2.2", "1.2.3", "1.3.0", "1.3.1", "1.3.2", "1.3.3", "1.4.0", "1.4.1", "1.4.2", "1.4.3", "1.4.4", "1.4.5", "2.0.0", "2.0.1", "2.0.2", "2.1.0", "2.1.1", "2.1.2", "2.1.3", "2.1.4", "2.2.0", "2.2.1", "2.2.2", "2.2.3", "2.2.4", "2.2.5", "2.2.6", "2.2.7", "2.2.8", "2.3.0", "2.3.1", "2.3.2", "2.3.3", "2.3.4", "2.3.5", "2.3.6", "2.3.7", "2.3.8", "2.3.9", "2.4.0", "2.4.1", "2.4.2", "2.4.3", "2.4.4", "2.4.5", "2.5.0", "2.5.1", "2.5.2", "2.5.3", "2.5.4", "2.5.5", "2.5.6", "2.5.7", "2.6.0", "2.6.1", "2.7.0", "2.7.1", "2.7.2", "2.7.3", "2.7.4", "2.7.5", "2.7.6", "2.7.7", "2.7.8", "2.7.9", "2.8.0", "2.8.1", "2.8.2", "2.8.3", "2.8.4", "2.8.5", "2.8.6", "2.8.7", "2.8.8", "2.8.9", "2.9.0", "2.9.1", "2.9.2", "2.9.3", "2.9.4", "2.9.5", "3.0.0", "3.0.1", "3.0.2", "3.0.3", "3.0.4"};

// The value of a TSavedBefore question is used as the index into this table, so the rows must
// stand in the order of the enumeration.
constexpr std::array<TSavedBeforeBound, kSavedBeforeCount> kBounds{{
    {"SavedBefore_0_0_12", "0.0.12", kNoBuildBound},
    {"SavedBefore_0_0_12_Build10", "0.0.12", 10},
    {"SavedBefore_0_1_0_Build2", "0.1.0", 2},
    {"SavedBefore_0_1_1_Build3", "0.1.1", 3},
    {"SavedBefore_0_2_0_Build2", "0.2.0", 2},
    {"SavedBefore_0_2_0_Build8", "0.2.0", 8},
    {"SavedBefore_0_2_1", "0.2.1", kNoBuildBound},
    {"SavedBefore_0_2_1_Build4", "0.2.1", 4},
    {"SavedBefore_0_3_0_Build5", "0.3.0", 5},
    {"SavedBefore_0_4_0_Build4", "0.4.0", 4},
    {"SavedBefore_0_4_1_Build1", "0.4.1", 1},
    {"SavedBefore_0_4_1_Build7", "0.4.1", 7},
    {"SavedBefore_0_4_2_Build1", "0.4.2", 1},
    {"SavedBefore_0_4_2_Build7", "0.4.2", 7},
    {"SavedBefore_0_5_0_Build7", "0.5.0", 7},
    {"SavedBefore_0_5_1_Build4", "0.5.1", 4},
    {"SavedBefore_0_5_1_Build7", "0.5.1", 7},
    {"SavedBefore_0_5_2", "0.5.2", kNoBuildBound},
    {"SavedBefore_0_5_2_Build2", "0.5.2", 2},
    {"SavedBefore_0_5_2_Build3", "0.5.2", 3},
    {"SavedBefore_0_5_2_Build6", "0.5.2", 6},
    {"SavedBefore_0_5_2_Build7", "0.5.2", 7},
    {"SavedBefore_0_5_3_Build3", "0.5.3", 3},
    {"SavedBefore_0_5_3_Build4", "0.5.3", 4},
    {"SavedBefore_0_6_0", "0.6.0", kNoBuildBound},
    {"SavedBefore_0_7_0", "0.7.0", kNoBuildBound},
    {"SavedBefore_0_7_0_Build1", "0.7.0", 1},
    {"SavedBefore_0_7_0_Build4", "0.7.0", 4},
    {"SavedBefore_0_7_0_Build5", "0.7.0", 5},
    {"SavedBefore_0_7_2", "0.7.2", kNoBuildBound},
    {"SavedBefore_0_7_4", "0.7.4", kNoBuildBound},
    {"SavedBefore_0_7_4_Build1", "0.7.4", 1},
    {"SavedBefore_0_7_4_Build4", "0.7.4", 4},
    {"SavedBefore_0_8_0_Build1", "0.8.0", 1},
    {"SavedBefore_0_8_0_Build2", "0.8.0", 2},
    {"SavedBefore_0_8_0_Build3", "0.8.0", 3},
    {"SavedBefore_0_8_1", "0.8.1", kNoBuildBound},
    {"SavedBefore_0_8_2_Build5", "0.8.2", 5},
    {"SavedBefore_0_8_3", "0.8.3", kNoBuildBound},
    {"SavedBefore_0_8_3_Build2", "0.8.3", 2},
    {"SavedBefore_0_8_4", "0.8.4", kNoBuildBound},
    {"SavedBefore_0_8_4_Build3", "0.8.4", 3},
    {"SavedBefore_0_8_4_Build4", "0.8.4", 4},
    {"SavedBefore_0_9_0_Build6", "0.9.0", 6},
    {"SavedBefore_0_9_2_Build2", "0.9.2", 2},
    {"SavedBefore_0_9_6_Build5", "0.9.6", 5},
    {"SavedBefore_0_9_6_Build6", "0.9.6", 6},
    {"SavedBefore_0_9_6_Build7", "0.9.6", 7},
    {"SavedBefore_0_9_7_Build2", "0.9.7", 2},
    {"SavedBefore_0_9_7_Build4", "0.9.7", 4},
    {"SavedBefore_0_9_7_Build5", "0.9.7", 5},
    {"SavedBefore_0_9_8", "0.9.8", kNoBuildBound},
    {"SavedBefore_0_9_8_Build4", "0.9.8", 4},
    {"SavedBefore_0_10_0_Build4", "0.10.0", 4},
    {"SavedBefore_0_10_1_Build3", "0.10.1", 3},
    {"SavedBefore_0_10_2_Build2", "0.10.2", 2},
    {"SavedBefore_0_10_3_Build3", "0.10.3", 3},
    {"SavedBefore_0_10_3_Build4", "0.10.3", 4},
    {"SavedBefore_0_10_5_Build1", "0.10.5", 1},
    {"SavedBefore_0_99_2_Build1", "0.99.2", 1},
    {"SavedBefore_1_2_0_Build6", "1.2.0", 6},
    {"SavedBefore_1_2_2", "1.2.2", kNoBuildBound},
    {"SavedBefore_1_4_5_Build3", "1.4.5", 3},
    {"SavedBefore_2_0_1_Build5", "2.0.1", 5},
    {"SavedBefore_2_2_1_Build2", "2.2.1", 2},
    {"SavedBefore_2_2_8_Build5", "2.2.8", 5},
    {"SavedBefore_2_4_1_Build2", "2.4.1", 2},
    {"SavedBefore_2_4_4_Build4", "2.4.4", 4},
    {"SavedBefore_2_4_4_Build9", "2.4.4", 9},
    {"SavedBefore_2_7_2", "2.7.2", kNoBuildBound},
    {"SavedBefore_2_7_5_Build6", "2.7.5", 6},
    {"SavedBefore_4_0_0_Build42", "4.0.0", 42},
}};

// The place of a known release in the list; -1 for any other text.
int SearchPlaceOf(std::string_view release) {
  // Only the exact text matches; a release followed by a mark such as " (Demo)" is not found.
  for (std::size_t i = 0; i < kKnownReleases.size(); ++i) {
    if (kKnownReleases[i] == release) return static_cast<int>(i);
  }
  return -1;
}

// The same, for the release of a file being read or written: it is asked
// about for every unit of the file, so the last answer is kept.
int PlaceOf(std::string_view release) {
  // Each thread has its own pair, so no lock is needed. The first place is searched for with the
  // same empty text that lastRelease starts with, so the two agree from the beginning.
  thread_local std::string lastRelease;
  thread_local int lastPlace = SearchPlaceOf({});
  if (release != lastRelease) {
    lastPlace = SearchPlaceOf(release);
    lastRelease.assign(release);
  }
  return lastPlace;
}

// The place the bound's release would take: the end of the list for a
// release after every known one ("4.0.0"). Found once for every bound.
int BoundPlace(TSavedBefore question) {
  // The table is filled on the first call, and the language makes that safe when several threads
  // arrive at once.
  static const std::array<int, kSavedBeforeCount> places = [] {
    std::array<int, kSavedBeforeCount> found{};
    for (std::size_t i = 0; i < kBounds.size(); ++i) {
      const int place = SearchPlaceOf(kBounds[i].Release);
      // A release not in the list gets place 155, one past "3.0.4" at 154, so every known release
      // counts as before it.
      found[i] = place < 0 ? static_cast<int>(kKnownReleases.size()) : place;
    }
    return found;
  }();
  return places[static_cast<std::size_t>(question)];
}

}  // namespace

std::span<const TSavedBeforeBound> SavedBeforeBounds() {
  return kBounds;
}

std::span<const std::string_view> KnownReleases() {
  return kKnownReleases;
}

// There are two ways to be before a bound: the same release with a lower build, or an earlier
// place in the list. For the bound 0.9.6 build 6, "0.9.6" build 5 is before it by its build and
// "0.9.5" by its place with any build, while "0.9.6" build 6 is not before it.
bool SavedBefore(std::string_view SavedVersion, std::int32_t SavedBuild, TSavedBefore question) {
  // The first question counts only the release before the first known one.
  if (question == TSavedBefore::SavedBefore_0_0_12) return SavedVersion == "0.0.11";
  const TSavedBeforeBound& bound = kBounds[static_cast<std::size_t>(question)];
  if (bound.Build != kNoBuildBound && SavedVersion == bound.Release && SavedBuild < bound.Build) {
    return true;
  }
  const int place = PlaceOf(SavedVersion);
  // An unlisted release has place -1, which would be smaller than every bound. The first test
  // makes such a release count as not before, so "4.0.0" build 42 gives false for the 4.0.0 bound.
  return place >= 0 && place < BoundPlace(question);
}

TStringDelimiting StringDelimiting(std::string_view SavedVersion, std::int32_t SavedBuild) {
  if (SavedBefore(SavedVersion, SavedBuild, TSavedBefore::SavedBefore_0_8_2_Build5)) {
    return TStringDelimiting::RestOfLine;
  }
  if (SavedBefore(SavedVersion, SavedBuild, TSavedBefore::SavedBefore_0_8_3)) {
    return TStringDelimiting::Backslashes;
  }
  return TStringDelimiting::Bars;
}

bool SavedBefore(const Session& session, TSavedBefore question) {
  return SavedBefore(session.saving.SavedVersion, session.saving.SavedBuild, question);
}

bool SavedBeforeThisRelease(std::string_view SavedVersion) {
  const TVersionNumbers saved = SplitVersionText(SavedVersion);
  // These numbers are written out here and not taken from the program's version text, so they have
  // to be raised along with it. The first difference decides: 4.0.9 is before 4.1.0 because 0 is
  // less than 1. A fourth number plays no part.
  constexpr std::int64_t kThis[3]{4, 1, 0};
  return std::tie(saved.Part[0], saved.Part[1], saved.Part[2]) <
         std::tie(kThis[0], kThis[1], kThis[2]);
}

void SetSavedVersionOfNewGame(Session& session) {
  session.saving.SavedVersion = ProgramVersionText(true, true, false);
}

namespace {

// A number of a version text: decimal digits only, at most 2147483647.
bool IsVersionNumber(std::string_view text) {
  // At most ten digits are let through, so the sum below stays far inside 64 bits before it is
  // compared with the limit.
  if (text.empty() || text.size() > 10) return false;
  std::int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= 2147483647;
}

// Three or four numbers joined by ".", perhaps followed by the marks of a
// debug or a demo build as the program writes them.
bool IsVersionText(std::string_view text) {
  // The marks are tried once each in this order. " (Debug) (Demo)" is therefore removed whole,
  // while " (Demo) (Debug)" loses only its last mark and then fails the test for digits.
  for (std::string_view mark : {std::string_view(" (Demo)"), std::string_view(" (Debug)")}) {
    if (text.ends_with(mark)) text.remove_suffix(mark.size());
  }
  int numbers = 0;
  for (;;) {
    const std::size_t period = text.find('.');
    // At the last number there is no period, and substr then takes all that is left. An empty
    // piece, as in "1..2" or after a closing period, is refused.
    if (!IsVersionNumber(text.substr(0, period))) return false;
    ++numbers;
    if (period == std::string_view::npos) break;
    text.remove_prefix(period + 1);
  }
  return numbers == 3 || numbers == 4;
}

}  // namespace

// Always returns numbers, even for a text it reports as not valid, so a caller that needs a proper
// version must pass valid and look at it. Parts the text does not reach become 0: "2.7" gives 2, 7
// and 0.
TVersionNumbers SplitVersionText(std::string_view text, bool* valid) {
  if (valid != nullptr) *valid = IsVersionText(text);
  TVersionNumbers numbers;
  for (std::int64_t& part : numbers.Part) {
    const std::size_t period = text.find('.');
    std::string_view digits = period == std::string_view::npos ? text : text.substr(0, period);
    // The last piece may be followed by a mark, so only its leading digits count: "5 (Demo)" gives
    // 5. Emptying the text makes the parts after it 0.
    if (period == std::string_view::npos) {
      // The run of leading digits; the text is used up.
      std::size_t n = 0;
      while (n < digits.size() && digits[n] >= '0' && digits[n] <= '9') ++n;
      digits = digits.substr(0, n);
      text = {};
    } else {
      text.remove_prefix(period + 1);
    }
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    part = 0;
    for (char c : digits) {
      // Digits are no longer taken once the value is above 100000000, so a part cannot grow past
      // 1000000009 however long the text is. A character that is no digit also ends the number.
      if (c < '0' || c > '9' || part > 100000000) break;
      part = part * 10 + (c - '0');
    }
    if (negative) part = -part;
  }
  return numbers;
}

}  // namespace veltrana
