/*
 * Cuts one row of text into fields and turns them into text, integers or booleans. Integer and
 * Boolean take their text through Field, which moves the position and the column count on
 * together, and hand what they cannot convert to Fail, whose exception leaves the row unusable for
 * that unit.
 */
#include "units/unit_data_row.h"

#include "countries/country_fields.h"

namespace veltrana {

EUnitDataError::EUnitDataError(const std::string& FileName, int Line, const std::string& What)
    : std::runtime_error(Line > 0 ? FileName + ", line " + std::to_string(Line) + ": " + What
                                  : FileName + ": " + What),
      FFileName(FileName),
      FLine(Line) {}

// The result is a view into the row's text, so that text must outlive it. The count keeps rising
// past the end: "7,8" gives 7, 8, 8 as columns 1, 2 and 3.
std::string_view TUnitDataRow::Field() {
  ++FColumn;
  if (FDone) return FLast;
  const std::size_t comma = FRest.find(',');
  if (comma == std::string_view::npos) {
    FDone = true;
    FLast = FRest;
    return FLast;
  }
  FLast = FRest.substr(0, comma);
  FRest.remove_prefix(comma + 1);
  return FLast;
}

namespace {
std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

bool SameWord(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  return true;
}
}  // namespace

std::int32_t TUnitDataRow::Integer(const char* What, std::int32_t Low, std::int32_t High) {
  const std::string_view text = Field();
  const std::optional<std::int64_t> value = ParseDecimalInteger(text);
  if (!value) {
    Fail("column " + std::to_string(FColumn) + " (" + What + "): " + Quoted(text) +
         " is not a number");
  }
  // Checked while still 64 bits wide, so 3000000000 is reported instead of wrapping in the cast
  // below.
  if (*value < Low || *value > High) {
    Fail("column " + std::to_string(FColumn) + " (" + What + "): " + std::to_string(*value) +
         " is out of range (" + std::to_string(Low) + " to " + std::to_string(High) + ")");
  }
  return static_cast<std::int32_t>(*value);
}

// Peeks by taking the field, then puts position and count back so that Integer reads the same
// field and names the right column. An empty field stays consumed.
std::int32_t TUnitDataRow::IntegerOrEmpty(const char* What, std::int32_t Low, std::int32_t High) {
  const std::string_view rest = FRest;
  const std::string_view last = FLast;
  const bool done = FDone;
  if (Field().empty()) return 0;
  FRest = rest;
  FLast = last;
  FDone = done;
  --FColumn;
  return Integer(What, Low, High);
}

bool TUnitDataRow::Boolean(const char* What) {
  const std::string_view text = Field();
  if (SameWord(text, "true")) return true;
  if (SameWord(text, "false")) return false;
  if (const std::optional<std::int64_t> value = ParseDecimalInteger(text)) return *value != 0;
  Fail("column " + std::to_string(FColumn) + " (" + What + "): " + Quoted(text) +
       " is not True, False or a number");
}

void TUnitDataRow::Fail(const std::string& What) const {
  throw EUnitDataError(std::string(FFileName), FLine, What);
}

}  // namespace veltrana
