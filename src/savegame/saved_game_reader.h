#pragma once
// Reading saved-game lines back, in the grammar TSavedGameWriter writes: a
// line is a run of values each followed by ","; it ends with its last value,
// after a comma, with a string between bars or with a tag. The reader takes
// one line at a time and hands its values out in order; anything that does
// not fit is refused with ESavedGameSection, naming the section, the line
// and what was looked for.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "countries/country_types.h"
#include "savegame/saved_game_versions.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TMajorCountry;
class TUnit;
class TUnitStack;

class ESavedGameSection : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TSavedGameReader {
 public:
  // Text holds the lines (ended by CR LF or LF); Section names what is read
  // for the messages.
  TSavedGameReader(std::string_view Text, std::string Section);
  // A whole file read top to bottom: lines are counted from the file's
  // first, a refusal names the file, the line and the section being read
  // (SetSection). Lenient as the restore reads: an empty field or one that
  // is no number reads 0, and any value but 0 reads true; what a value
  // names is still checked where it is used.
  struct TWholeFile {
    std::string FileName;
  };
  TSavedGameReader(std::string_view Text, TWholeFile File);

  void SetSection(std::int32_t Number, std::string_view Name);
  std::int32_t LineNumber() const { return lineNumber_; }
  bool AtEnd() const { return pos_ >= text_.size(); }
  // The current line whole, as read (for a line that is one text).
  std::string_view WholeLine() const { return line_; }
  // A unit's name: the values up to the one that closes its "]" joined by
  // their commas (a name may hold commas before its "]"), else one value.
  std::string BracketField(std::string_view What);
  // The string that ends a line, without its delimiters (bars unless
  // SetStringDelimiting says otherwise); empty when the next value has none.
  // Read as the rest of the line it takes every value left.
  std::string BarredField(std::string_view What);
  void SetStringDelimiting(TStringDelimiting Delimiting) { delimiting_ = Delimiting; }
  TStringDelimiting StringDelimitingInUse() const { return delimiting_; }
  // The next value as text; empty when the line has none left (lenient) or
  // refused (strict).
  std::string_view Text(std::string_view What);

  // Takes the next line; refuses at the end of the text.
  void NextLine();
  // The line Ahead lines past the current one (1: the next), without
  // taking it; empty past the end of the text.
  std::string_view LineAhead(int Ahead) const;
  // The current line has no value left.
  bool LineDone() const { return next_ >= fields_.size(); }
  // The line's next value must be the tag.
  void Tag(std::string_view Tag);
  // The next value, refused when the line has none left.
  std::int64_t Int(std::string_view What);
  // An Int within Low..High.
  std::int64_t IntIn(std::string_view What, std::int64_t Low, std::int64_t High);
  bool Bool(std::string_view What);
  double Real(std::string_view What);
  TSmallPoint Point(std::string_view What);
  // The current line must have no value left.
  void EndOfLine(std::string_view What);

  // The session's unit at that number (-1 none); refused when there is no
  // unit there.
  TUnit* UnitAt(Session& session, std::int64_t Number, std::string_view What);
  // A major power by its country id (-1 none); refused when the id names no
  // major power.
  TMajorCountry* MajorPower(Session& session, std::string_view What);

  [[noreturn]] void Refuse(std::string_view What) const;
  // Where the reader stands: the file, the line and the section.
  std::string Where() const;

 private:
  TStringDelimiting delimiting_ = TStringDelimiting::Bars;
  std::string_view NextField(std::string_view What);

  std::string_view text_;
  std::string section_;
  std::string fileName_;
  bool wholeFile_ = false;
  std::string_view line_;
  std::size_t pos_ = 0;
  std::int32_t lineNumber_ = 0;
  std::vector<std::string_view> fields_;
  std::size_t next_ = 0;
};

// A stack as section lines give it (count; Duplicat and view count; the
// units' numbers and the tag): false, the stack untouched, when the file
// says it does not exist.
bool ReadStack(TSavedGameReader& r, Session& session, TUnitStack& Stack);
// A set of major powers: their ordinals, then -1 and the tag "MCSet".
TMajorCountrySet ReadMajorPowerSet(TSavedGameReader& r);

}  // namespace veltrana
