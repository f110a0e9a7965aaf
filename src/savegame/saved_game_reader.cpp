/*
 * Turns the text of a saved game into typed values, one line at a time. NextLine cuts a line into
 * fields, the value methods take those fields from left to right, and Tag and EndOfLine check that
 * the line held what the caller expected. The fields are views into the text given to the
 * constructor, so that text must outlive the reader. For a whole file a missing or malformed
 * number reads as 0, while for a single section it is refused; a refusal throws ESavedGameSection
 * naming the line. ReadStack and ReadMajorPowerSet are built on these methods.
 */
#include "savegame/saved_game_reader.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "countries/country_state.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_table.h"

namespace veltrana {

TSavedGameReader::TSavedGameReader(std::string_view Text, std::string Section)
    : text_(Text), section_(std::move(Section)) {}

TSavedGameReader::TSavedGameReader(std::string_view Text, TWholeFile File)
    : text_(Text), fileName_(std::move(File.FileName)), wholeFile_(true) {}

// The name goes into the refusal texts; while section_ is empty they say "the header" for a whole
// file.
void TSavedGameReader::SetSection(std::int32_t Number, std::string_view Name) {
  section_ = "section " + std::to_string(Number) + " (" + std::string(Name) + ")";
}

std::string_view TSavedGameReader::Text(std::string_view What) {
  if (wholeFile_ && LineDone()) return {};
  return NextField(What);
}

// Rejoins a bracketed name that NextLine split at its own commas: "[A,B],5" arrives as "[A", "B]"
// and "5", gives "[A,B]" and leaves "5" to be read. Without a "]" in the rest of the line, one
// field is taken as it is. A line with no field left is refused even for a whole file.
std::string TSavedGameReader::BracketField(std::string_view What) {
  if (LineDone()) Refuse(What);
  for (std::size_t last = next_; last < fields_.size(); ++last) {
    if (fields_[last].find(']') == std::string_view::npos) continue;
    std::string name(fields_[next_]);
    for (std::size_t i = next_ + 1; i <= last; ++i) {
      name += ',';
      name += fields_[i];
    }
    next_ = last + 1;
    return name;
  }
  return std::string(fields_[next_++]);
}

std::string TSavedGameReader::BarredField(std::string_view What) {
  if (delimiting_ == TStringDelimiting::RestOfLine) {
    if (LineDone()) return {};
    // The field points into line_, so the difference is its offset there, and the text is taken
    // with its commas intact.
    const auto from = static_cast<std::size_t>(fields_[next_].data() - line_.data());
    next_ = fields_.size();
    return std::string(line_.substr(from));
  }
  const char delimiter = delimiting_ == TStringDelimiting::Bars ? '|' : '\\';
  const std::string_view field = Text(What);
  // The size test keeps a lone delimiter, which is both front and back, from passing as an
  // enclosed string.
  if (field.size() < 2 || field.front() != delimiter || field.back() != delimiter) return {};
  return std::string(field.substr(1, field.size() - 2));
}

std::string TSavedGameReader::Where() const {
  return "\"" + fileName_ + "\", line " + std::to_string(lineNumber_) + ", " +
         (section_.empty() ? std::string("the header") : section_);
}

// Both branches throw, so callers use the checked value straight afterwards without returning.
void TSavedGameReader::Refuse(std::string_view What) const {
  if (wholeFile_) {
    throw ESavedGameSection("\"" + fileName_ + "\" cannot be restored: line " +
                            std::to_string(lineNumber_) + ", in " +
                            (section_.empty() ? std::string("the header") : section_) +
                            ", has no valid " + std::string(What) + ".");
  }
  throw ESavedGameSection("The saved game's " + section_ + " cannot be read: line " +
                          std::to_string(lineNumber_) + " of the section has no valid " +
                          std::string(What) + ".");
}

// Drops whatever was left unread of the previous line, so a caller that cares about surplus values
// must call EndOfLine first. The line is counted before the end of the text is tested, so the
// refusal names the line that is lacking.
void TSavedGameReader::NextLine() {
  fields_.clear();
  next_ = 0;
  ++lineNumber_;
  if (pos_ >= text_.size()) Refuse("line (the section ends early)");
  std::size_t end = text_.find('\n', pos_);
  if (end == std::string_view::npos) end = text_.size();
  std::string_view line = text_.substr(pos_, end - pos_);
  pos_ = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  line_ = line;
  // A string between bars closes a line and may hold no bar of its own.
  std::string_view barred;
  // Cut off before the split at commas, so the string may hold commas: "7,|a,b|" gives "7" and
  // "|a,b|".
  const char delimiter = delimiting_ == TStringDelimiting::Backslashes ? '\\' : '|';
  if (const std::size_t bar = line.find(delimiter); bar != std::string_view::npos) {
    barred = line.substr(bar);
    line = line.substr(0, bar);
  }
  // A trailing comma makes no extra field, but an empty value between commas does: "3,,4," gives
  // "3", "" and "4".
  while (!line.empty()) {
    const std::size_t comma = line.find(',');
    fields_.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  if (!barred.empty()) fields_.push_back(barred);
}

// Peeks without moving the reader: 1 is the line NextLine would take next. Past the end it gives
// an empty text, just as for a blank line.
std::string_view TSavedGameReader::LineAhead(int Ahead) const {
  std::size_t at = pos_;
  for (; Ahead > 1 && at < text_.size(); --Ahead) {
    const std::size_t end = text_.find('\n', at);
    at = end == std::string_view::npos ? text_.size() : end + 1;
  }
  if (at >= text_.size()) return {};
  std::size_t end = text_.find('\n', at);
  if (end == std::string_view::npos) end = text_.size();
  std::string_view line = text_.substr(at, end - at);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::string_view TSavedGameReader::NextField(std::string_view What) {
  if (LineDone()) Refuse(What);
  return fields_[next_++];
}

// Strict in both modes, unlike the numbers, so a whole file whose values have slipped out of step
// is stopped here.
void TSavedGameReader::Tag(std::string_view Tag) {
  if (LineDone() || fields_[next_] != Tag) Refuse("\"" + std::string(Tag) + "\" tag");
  ++next_;
}

std::int64_t TSavedGameReader::Int(std::string_view What) {
  // A restore reads a missing value as an empty one: the line's count of
  // values is checked by the tags and by what the values name.
  const std::string_view field = wholeFile_ && LineDone() ? std::string_view() : NextField(What);
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The number must fill the field and fit 64 bits; "12x" counts as malformed.
  if (field.empty() || error != std::errc() || end != field.data() + field.size()) {
    if (wholeFile_) return 0;
    Refuse(What);
  }
  return value;
}

// The range holds for whole files too: a missing value, read as 0, passes only where 0 is allowed.
std::int64_t TSavedGameReader::IntIn(std::string_view What, std::int64_t Low, std::int64_t High) {
  const std::int64_t value = Int(What);
  if (value < Low || value > High) Refuse(What);
  return value;
}

// In a whole file any text but "0" is true; a section allows only -1 and 0.
bool TSavedGameReader::Bool(std::string_view What) {
  if (wholeFile_) {
    const std::string_view field = Text(What);
    return !field.empty() && field != "0";
  }
  return IntIn(What, -1, 0) != 0;
}

double TSavedGameReader::Real(std::string_view What) {
  const std::int64_t millionths = IntIn(What, std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max());
  // The value that the writer writes back as the same millionths.
  double value = static_cast<double>(millionths) / 1000000.0;
  const double away = millionths < 0 ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity();
  // Division can leave a value whose product falls just under the integer, and truncation would
  // then lose a millionth. Stepping away from zero, at most four times, mends this for either
  // sign.
  for (int step = 0; step < 4 && std::trunc(value * 1000000.0) != static_cast<double>(millionths);
       ++step) {
    value = std::nextafter(value, away);
  }
  return value;
}

TSmallPoint TSavedGameReader::Point(std::string_view What) {
  const auto column = static_cast<std::int16_t>(IntIn(What, -32768, 32767));
  const auto row = static_cast<std::int16_t>(IntIn(What, -32768, 32767));
  return {column, row};
}

void TSavedGameReader::EndOfLine(std::string_view What) {
  if (!LineDone()) Refuse(What);
}

// -1 stands for no unit and gives null; any other number must name a unit already in the session's
// table.
TUnit* TSavedGameReader::UnitAt(Session& session, std::int64_t Number, std::string_view What) {
  if (Number == -1) return nullptr;
  const TUnitTable* units = session.gameUnits.get();
  if (units == nullptr || Number < 0 || Number >= units->Count()) Refuse(What);
  TUnit* unit = units->GetItem(static_cast<std::int32_t>(Number));
  if (unit == nullptr) Refuse(What);
  return unit;
}

// -1 gives null; an area that exists but is not a major power is refused.
TMajorCountry* TSavedGameReader::MajorPower(Session& session, std::string_view What) {
  const std::int64_t id = Int(What);
  if (id == -1) return nullptr;
  if (!session.countries || id < 0 || id >= session.countries->AllCountries.Count()) {
    Refuse(What);
  }
  TGovernedArea* area = session.countries->AllCountries.GetItem(static_cast<int>(id));
  TMajorCountry* power = area == nullptr ? nullptr : area->AsMajorCountry();
  if (power == nullptr) Refuse(What);
  return power;
}

// An absent stack is the single line "-1,Stack" and returns false with Stack untouched. Otherwise
// come the count, the flag and view count, then the units: "2", "0,0", "14,15,Stack". An empty
// stack ends after its second line, without a tag. Units are added to what Stack already holds.
bool ReadStack(TSavedGameReader& r, Session& session, TUnitStack& Stack) {
  r.NextLine();
  const std::int64_t count = r.IntIn("unit count of a stack", -1, TUnitTable::kMaxUnitNumbers);
  if (count < 0) {
    r.Tag("Stack");
    r.EndOfLine("end of an absent stack");
    return false;
  }
  r.EndOfLine("unit count of a stack");
  r.NextLine();
  Stack.Duplicat = r.Bool("stack's duplicate flag");
  Stack.SetViewCount(static_cast<std::int32_t>(r.Int("stack's view count")));
  r.EndOfLine("stack's view count");
  if (count == 0) return true;
  r.NextLine();
  for (std::int64_t i = 0; i < count; ++i) {
    TUnit* unit = r.UnitAt(session, r.Int("unit of a stack"), "unit of a stack");
    // UnitAt allows -1, but a counted place in a stack must hold a unit.
    if (unit == nullptr) r.Refuse("unit of a stack");
    // In the order saved, whatever the stack's sort order.
    Stack.Append(unit);
  }
  r.Tag("Stack");
  r.EndOfLine("end of a stack");
  return true;
}

TMajorCountrySet ReadMajorPowerSet(TSavedGameReader& r) {
  r.NextLine();
  TMajorCountrySet set = 0;
  for (;;) {
    const std::int64_t member = r.IntIn("major power of a set", -1, kMajorCountryCount - 1);
    if (member < 0) break;
    // Each power sets the bit of its number, so 0 and 1 give 3, and a repeated power changes
    // nothing.
    set = static_cast<TMajorCountrySet>(set | (1u << member));
  }
  r.Tag("MCSet");
  r.EndOfLine("end of a set of major powers");
  return set;
}

}  // namespace veltrana
