#pragma once
// The field types of the country files. Every conversion reads the same on
// every machine: no locale, no surrounding blanks, nothing left over.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrana {

// An optional sign and decimal digits.
std::optional<std::int64_t> ParseDecimalInteger(std::string_view text);

// "True" or "False" in any letter case, or a number: zero is false.
std::optional<bool> ParseTruth(std::string_view text);

// A finite number with "." as its decimal separator and an optional exponent.
std::optional<double> ParseDecimal(std::string_view text);

// Takes one comma-separated field at a time off a row. A row that has run out
// of commas keeps answering its last field, so the caller counts what it took.
class TFieldSplitter {
 public:
  explicit TFieldSplitter(std::string_view row) : FRest(row) {}

  std::string_view Next();
  // Fields in the row, the last one included.
  static int FieldCount(std::string_view row);

 private:
  std::string_view FRest;
};

}  // namespace veltrana
