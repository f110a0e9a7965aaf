#pragma once
// One game record as one line of text: fields joined by ",", strings and lists
// between "|" bars. The writer builds a line field by field; the reader takes
// a line apart strictly, so that a damaged line is refused whole instead of
// being applied with zeros in place of what it lost.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/small_point.h"
#include "units/unit_location.h"

namespace veltrana {

// Longer lines are refused on reading and never written: no record needs as
// much, so such a line is damage or abuse.
inline constexpr std::size_t kMaxGRLLineLength = 16384;
inline constexpr int kMaxGRLUnitListItems = 200;
inline constexpr int kMaxGRLHexsideListItems = 100;

// One item of a unit list: the unit and two bytes whose meaning the record says.
struct TGRLUnitItem {
  std::uint16_t UNum = 0;
  std::uint8_t Byte1 = 0;
  std::uint8_t Byte2 = 0;
  friend bool operator==(const TGRLUnitItem&, const TGRLUnitItem&) = default;
};

// One item of a hexside list.
struct TGRLHexsideItem {
  std::int16_t Column = 0;
  std::int16_t Row = 0;
  std::uint8_t Hexside = 0;
  friend bool operator==(const TGRLHexsideItem&, const TGRLHexsideItem&) = default;
};

// A negative number is "-" and the digits of its absolute value.
std::string GRLIntText(std::int64_t value);

// What a string field may not carry into a line: the bar that ends it, and
// line breaks and NUL that would split or cut the log. They become "/" and
// blanks; everything else, commas included, is carried unchanged.
std::string GRLSafeText(std::string_view text);

class TGRLLineWriter {
 public:
  void WriteInteger(std::int32_t value);
  void WriteByte(std::uint8_t value);
  void WriteWord(std::uint16_t value);
  void WriteBoolean(bool value);
  void WriteString(std::string_view value);
  void WriteHex(TSmallPoint hex);
  void WriteLocation(const TUnitLocation& location);
  void WriteUnitList(const std::vector<TGRLUnitItem>& items);
  void WriteHexsideList(const std::vector<TGRLHexsideItem>& items);

  const std::string& Line() const { return line_; }
  // The line, handed over: the writer is empty afterwards.
  std::string TakeLine() { return std::move(line_); }

 private:
  void Field(std::string_view text);
  std::string line_;
};

// Reads the fields of one line in order. Every read answers false on a field
// that is missing or does not convert and leaves the reason in Error().
class TGRLLineReader {
 public:
  explicit TGRLLineReader(std::string_view line);

  bool ReadInteger(std::int32_t& value);
  bool ReadByte(std::uint8_t& value);
  bool ReadWord(std::uint16_t& value);
  bool ReadBoolean(bool& value);
  bool ReadString(std::string& value);
  bool ReadHex(TSmallPoint& hex);
  bool ReadLocation(TUnitLocation& location);
  bool ReadUnitList(std::vector<TGRLUnitItem>& items);
  bool ReadHexsideList(std::vector<TGRLHexsideItem>& items);

  // True when every field of the line has been read.
  bool AtEnd() const { return done_; }
  const std::string& Error() const { return error_; }
  bool Fail(std::string reason);

 private:
  bool NextField(std::string_view& field);
  bool QuickNumber(std::int64_t& value, std::int64_t low, std::int64_t high);
  bool NextNumber(std::int64_t& value, std::int64_t low, std::int64_t high);
  bool BarredText(std::string_view& text);
  template <class Item, class ReadItem>
  bool ReadList(std::vector<Item>& items, int limit, ReadItem readItem);

  std::string_view rest_;
  bool done_ = false;
  std::string error_;
};

// A number as the line writes it: optional "-", then decimal digits only.
bool ParseGRLNumber(std::string_view text, std::int64_t& value);

}  // namespace veltrana
