#pragma once
// One row of a unit data file. Fields are taken from the left at commas; the
// last field of a row is the rest of the row, and reading past it yields that
// field again (a row that stops early repeats its last column). A field that
// cannot be read throws EUnitDataError naming the file, the line and the
// column.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrana {

class EUnitDataError : public std::runtime_error {
 public:
  EUnitDataError(const std::string& FileName, int Line, const std::string& What);
  const std::string& FileName() const { return FFileName; }
  int Line() const { return FLine; }

 private:
  std::string FFileName;
  int FLine;
};

class TUnitDataRow {
 public:
  TUnitDataRow(std::string_view Text, std::string_view FileName, int Line)
      : FRest(Text), FFileName(FileName), FLine(Line) {}

  // The next field as text.
  std::string_view Field();
  void Skip() { Field(); }
  // The next field as a decimal integer within Low..High.
  std::int32_t Integer(const char* What, std::int32_t Low = INT32_MIN,
                       std::int32_t High = INT32_MAX);
  // As Integer, an empty field reading as 0.
  std::int32_t IntegerOrEmpty(const char* What, std::int32_t Low = INT32_MIN,
                              std::int32_t High = INT32_MAX);
  // "True"/"False" in any case, or an integer (0 is false).
  bool Boolean(const char* What);

  int Column() const { return FColumn; }
  std::string_view FileName() const { return FFileName; }
  int Line() const { return FLine; }
  [[noreturn]] void Fail(const std::string& What) const;

 private:
  std::string_view FRest;
  std::string_view FLast;
  std::string_view FFileName;
  int FLine;
  int FColumn = 0;
  bool FDone = false;
};

}  // namespace veltrana
