#pragma once
// Reading the map data files: each file is read into memory at once and
// walked line by line; fields are taken from the left at commas, converted
// in place without allocating. A field that cannot be read throws
// EMapDataError naming the file, the line and the column.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace veltrana {

class EMapDataError : public std::runtime_error {
 public:
  EMapDataError(const std::string& FileName, int Line, const std::string& What);
  const std::string& FileName() const { return FFileName; }
  int Line() const { return FLine; }

 private:
  std::string FFileName;
  int FLine;
};

class TMapCSVFile;

// The fields of one line.
class TMapCSVLine {
 public:
  TMapCSVLine(const TMapCSVFile& File, std::string_view Text, int Line)
      : FFile(File), FRest(Text), FLine(Line) {}

  // The next field as text; an absent field is empty.
  std::string_view Text();
  // The next field as a decimal integer within Low..High.
  std::int32_t Integer(const char* What, std::int32_t Low, std::int32_t High) {
    // Nearly every field is a plain one: an optional minus and up to nine
    // digits, ended by a comma or the end of the line, within range. Anything
    // else is judged (and reported) by the full reading.
    if (!FDone) {
      const char* p = FRest.data();
      const char* const end = p + FRest.size();
      const bool negative = p != end && *p == '-';
      if (negative) ++p;
      const char* const digits = p;
      std::int32_t value = 0;
      while (p != end && static_cast<unsigned>(*p - '0') < 10u && p - digits < 9) {
        value = value * 10 + (*p - '0');
        ++p;
      }
      if (negative) value = -value;
      if (p != digits && (p == end || *p == ',') && value >= Low && value <= High) {
        ++FColumn;
        if (p == end) {
          FDone = true;
          FRest = {};
        } else {
          FRest = std::string_view(p + 1, static_cast<std::size_t>(end - p - 1));
        }
        return value;
      }
    }
    return FullInteger(What, Low, High);
  }
  // As Integer, an empty or absent field reading as 0.
  std::int32_t IntegerOrEmpty(const char* What, std::int32_t Low, std::int32_t High);
  // "True"/"False" in any case, or a number (0 is false).
  bool Boolean(const char* What);
  void Skip() { Text(); }
  bool AtEnd() const { return FDone; }
  // A line of a format with Fields fields must end after them: one with more
  // is damaged.
  void End(int Fields);

  [[noreturn]] void Fail(const std::string& What) const;
  int Line() const { return FLine; }

 private:
  std::int32_t FullInteger(const char* What, std::int32_t Low, std::int32_t High);

  const TMapCSVFile& FFile;
  std::string_view FRest;
  int FLine;
  int FColumn = 0;
  bool FDone = false;
};

class TMapCSVFile {
 public:
  // Reads the whole file (named as the rules write it) or throws.
  explicit TMapCSVFile(std::string FileName);
  ~TMapCSVFile();
  TMapCSVFile(const TMapCSVFile&) = delete;
  TMapCSVFile& operator=(const TMapCSVFile&) = delete;

  // The next line without its line end; false at the end of the file. The
  // character after the line is its end ('\r', '\n' or the terminating
  // zero), never a digit or a comma.
  bool NextLine(std::string_view& Text) {
    if (FPos >= FContents.size()) return false;
    const char* const start = FContents.data() + FPos;
    const auto* newline =
        static_cast<const char*>(std::memchr(start, '\n', FContents.size() - FPos));
    const std::size_t end = newline != nullptr
                                ? static_cast<std::size_t>(newline - FContents.data())
                                : FContents.size();
    Text = std::string_view(start, end - FPos);
    if (!Text.empty() && Text.back() == '\r') Text.remove_suffix(1);
    FPos = end + 1;
    ++FLine;
    return true;
  }
  int LineNumber() const { return FLine; }
  const std::string& FileName() const { return FFileName; }
  [[noreturn]] void Fail(int Line, const std::string& What) const;

 private:
  std::string FFileName;
  std::string FContents;
  std::size_t FPos = 0;
  int FLine = 0;
};

// A decimal integer with an optional sign, the whole text; false otherwise.
bool ParseMapInteger(std::string_view Text, std::int64_t& Value);

}  // namespace veltrana
