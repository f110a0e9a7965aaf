/*
 * Turns typed values into the comma-separated text of one record and back. The writing methods all
 * go through Field, which sets the commas; the reading methods take fields off the front of rest_,
 * so fields must be read in the order they were written. Numbers are checked against a range on
 * the way in, while strings and lists are first cut out by BarredText. The first failure stays in
 * error_, and later reads then answer false as well.
 */
#include "recordlog/grl_line.h"

#include <charconv>

namespace veltrana {

std::string GRLIntText(std::int64_t value) {
  return std::to_string(value);
}

// One character replaces one, so the length stays the same and reading has nothing to undo: "a|b"
// comes back as "a/b".
std::string GRLSafeText(std::string_view text) {
  std::string safe(text);
  for (char& c : safe) {
    if (c == '|') {
      c = '/';
    } else if (c == '\r' || c == '\n' || c == '\0') {
      c = ' ';
    }
  }
  return safe;
}

// Sets value only on success. A lone "-" is empty once its sign is off, and "+5" or "5x" fails
// because the digits must fill the whole text.
bool ParseGRLNumber(std::string_view text, std::int64_t& value) {
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  // Enough digits for any 32-bit value; more would only overflow.
  if (text.empty() || text.size() > 10) return false;
  // Ten digits reach at most 9999999999, so the signed casts cannot overflow. An unsigned target
  // also makes from_chars refuse a second "-", as in "--5".
  std::uint64_t magnitude = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  value = negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  return true;
}

namespace {
// Built by appending: gcc 12 warns falsely on chains of + here.
std::string Quoted(std::string_view text, std::string_view what) {
  std::string quoted = "\"";
  quoted += text;
  quoted += "\" ";
  quoted += what;
  return quoted;
}
}  // namespace

// ---- writing

void TGRLLineWriter::Field(std::string_view text) {
  // An empty line_ marks the first field, so text must not be empty, or the next field would lack
  // its comma. Numbers give at least one digit and barred fields at least two bars.
  if (line_.empty()) {
    // Most lines fit in one allocation of this size.
    line_.reserve(64);
  } else {
    line_ += ',';
  }
  line_ += text;
}

namespace {
// A number's text as GRLIntText writes it, in a buffer of the caller's: no
// string is made per field.
struct TNumberText {
  char digits[24];
  std::size_t size;
  explicit TNumberText(std::int64_t value) {
    // 24 characters hold every 64-bit value.
    size = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, value).ptr -
                                    digits);
  }
  std::string_view View() const { return {digits, size}; }
};
}  // namespace

void TGRLLineWriter::WriteInteger(std::int32_t value) {
  Field(TNumberText(value).View());
}
void TGRLLineWriter::WriteByte(std::uint8_t value) {
  Field(TNumberText(value).View());
}
void TGRLLineWriter::WriteWord(std::uint16_t value) {
  Field(TNumberText(value).View());
}
void TGRLLineWriter::WriteBoolean(bool value) {
  Field(value ? "-1" : "0");
}

void TGRLLineWriter::WriteString(std::string_view value) {
  std::string text = "|";
  text += GRLSafeText(value);
  text += '|';
  Field(text);
}

// The row goes first: x 12 and y 7 become "7,12", the order ReadHex expects.
void TGRLLineWriter::WriteHex(TSmallPoint hex) {
  Field(TNumberText(hex.y).View());
  Field(TNumberText(hex.x).View());
}

void TGRLLineWriter::WriteLocation(const TUnitLocation& location) {
  Field(TNumberText(static_cast<int>(location.UnitPlace)).View());
  Field(TNumberText(location.Row).View());
  Field(TNumberText(location.Column).View());
  Field(TNumberText(static_cast<int>(location.ProdTurn)).View());
}

namespace {
void AppendItemField(std::string& text, std::int64_t value) {
  text += ',';
  text += GRLIntText(value);
}
}  // namespace

// The count leads, then three numbers per item: two items may give "|2,17,1,0,18,0,3|", and an
// empty list gives "|0|". ReadUnitList takes back at most kMaxGRLUnitListItems.
void TGRLLineWriter::WriteUnitList(const std::vector<TGRLUnitItem>& items) {
  std::string text = "|";
  text += GRLIntText(static_cast<std::int64_t>(items.size()));
  for (const TGRLUnitItem& item : items) {
    AppendItemField(text, item.UNum);
    AppendItemField(text, item.Byte1);
    AppendItemField(text, item.Byte2);
  }
  text += '|';
  Field(text);
}

// Column comes before row here, the reverse of WriteHex.
void TGRLLineWriter::WriteHexsideList(const std::vector<TGRLHexsideItem>& items) {
  std::string text = "|";
  text += GRLIntText(static_cast<std::int64_t>(items.size()));
  for (const TGRLHexsideItem& item : items) {
    AppendItemField(text, item.Column);
    AppendItemField(text, item.Row);
    AppendItemField(text, item.Hexside);
  }
  text += '|';
  Field(text);
}

// ---- reading

TGRLLineReader::TGRLLineReader(std::string_view line) : rest_(line) {
  // Only a view of the line is kept, so its text must outlive the reader. An overlong line fails
  // before any field is read.
  if (line.size() > kMaxGRLLineLength) {
    Fail("line longer than " + std::to_string(kMaxGRLLineLength) + " characters");
  }
}

// Setting done_ makes AtEnd() true after a failure too, so AtEnd() alone does not tell a good line
// from a refused one.
bool TGRLLineReader::Fail(std::string reason) {
  if (error_.empty()) error_ = std::move(reason);
  done_ = true;
  rest_ = {};
  return false;
}

bool TGRLLineReader::NextField(std::string_view& field) {
  if (!error_.empty()) return false;
  // The end is marked by done_, not by an empty rest_: after the 5 of "5," nothing is left in
  // rest_, yet one empty field is still to be read.
  if (done_) return Fail("line ends too soon");
  std::size_t comma = rest_.find(',');
  if (comma == std::string_view::npos) {
    field = rest_;
    rest_ = {};
    done_ = true;
  } else {
    field = rest_.substr(0, comma);
    rest_.remove_prefix(comma + 1);
  }
  return true;
}

// The common case read in one pass: a number the writer wrote, then a comma
// or the end of the line. Anything else goes the long way, which says what
// is wrong.
bool TGRLLineReader::QuickNumber(std::int64_t& value, std::int64_t low, std::int64_t high) {
  // Every path that answers false leaves rest_ and value untouched, so the caller can read the
  // same field again the long way.
  if (!error_.empty() || done_) return false;
  const char* p = rest_.data();
  const char* const end = p + rest_.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  const char* const digits = p;
  std::uint64_t magnitude = 0;
  while (p != end && *p >= '0' && *p <= '9' && p - digits < 10) {
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(*p - '0');
    ++p;
  }
  if (p == digits || (p != end && *p != ',')) return false;
  const std::int64_t v =
      negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
  if (v < low || v > high) return false;
  value = v;
  if (p == end) {
    rest_ = {};
    done_ = true;
  } else {
    // The extra one drops the comma: in "12,5" p stands at offset 2, three characters go and "5"
    // is left.
    rest_.remove_prefix(static_cast<std::size_t>(p - rest_.data()) + 1);
  }
  return true;
}

// For ReadByte on "300", QuickNumber finds 300 above 255 and leaves it; NextField then takes the
// field, and the error becomes "300 is out of range 0..255".
bool TGRLLineReader::NextNumber(std::int64_t& value, std::int64_t low, std::int64_t high) {
  if (QuickNumber(value, low, high)) return true;
  std::string_view field;
  if (!NextField(field)) return false;
  if (!ParseGRLNumber(field, value)) return Fail(Quoted(field, "is not a number"));
  if (value < low || value > high) {
    return Fail(std::string(field) + " is out of range " + std::to_string(low) + ".." +
                std::to_string(high));
  }
  return true;
}

// The number is narrowed only after its range check in 64 bits, so a failed read leaves the
// caller's value alone. ReadByte and ReadWord work the same way.
bool TGRLLineReader::ReadInteger(std::int32_t& value) {
  std::int64_t v = 0;
  if (!NextNumber(v, INT32_MIN, INT32_MAX)) return false;
  value = static_cast<std::int32_t>(v);
  return true;
}

bool TGRLLineReader::ReadByte(std::uint8_t& value) {
  std::int64_t v = 0;
  if (!NextNumber(v, 0, 255)) return false;
  value = static_cast<std::uint8_t>(v);
  return true;
}

bool TGRLLineReader::ReadWord(std::uint16_t& value) {
  std::int64_t v = 0;
  if (!NextNumber(v, 0, 65535)) return false;
  value = static_cast<std::uint16_t>(v);
  return true;
}

namespace {
// Only a is lowered, and only its letters A to Z, so b must already be lower case.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
    if (x != b[i]) return false;
  }
  return true;
}
}  // namespace

// "-1" is what the writer puts; an empty field, any number and the words
// True and False are Boolean texts too and read as such.
bool TGRLLineReader::ReadBoolean(bool& value) {
  std::int64_t number = 0;
  if (QuickNumber(number, INT64_MIN, INT64_MAX)) {
    value = number != 0;
    return true;
  }
  std::string_view field;
  if (!NextField(field)) return false;
  if (field.empty()) {
    value = false;
  } else if (ParseGRLNumber(field, number)) {
    value = number != 0;
  } else if (EqualsNoCase(field, "true")) {
    value = true;
  } else if (EqualsNoCase(field, "false")) {
    value = false;
  } else {
    return Fail(Quoted(field, "is not a Boolean"));
  }
  return true;
}

// The text between two bars at the start of the rest, which must then end or
// go on with a comma.
bool TGRLLineReader::BarredText(std::string_view& text) {
  if (!error_.empty()) return false;
  if (done_) return Fail("line ends too soon");
  if (rest_.empty() || rest_.front() != '|') return Fail("a \"|\" is missing");
  // The search starts past the opening bar, and commas before the closing one belong to the text:
  // "|a,b|,5" gives "a,b" and leaves "5".
  std::size_t close = rest_.find('|', 1);
  if (close == std::string_view::npos) return Fail("the closing \"|\" is missing");
  text = rest_.substr(1, close - 1);
  rest_.remove_prefix(close + 1);
  if (rest_.empty()) {
    done_ = true;
  } else if (rest_.front() == ',') {
    rest_.remove_prefix(1);
  } else {
    return Fail("text follows a closing \"|\"");
  }
  return true;
}

bool TGRLLineReader::ReadString(std::string& value) {
  std::string_view text;
  if (!BarredText(text)) return false;
  value.assign(text);
  return true;
}

bool TGRLLineReader::ReadHex(TSmallPoint& hex) {
  std::int64_t row = 0;
  std::int64_t column = 0;
  if (!NextNumber(row, INT16_MIN, INT16_MAX) || !NextNumber(column, INT16_MIN, INT16_MAX)) {
    return false;
  }
  hex = {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
  return true;
}

bool TGRLLineReader::ReadLocation(TUnitLocation& location) {
  std::int64_t place = 0;
  std::int32_t row = 0;
  std::int32_t column = 0;
  std::int64_t turn = 0;
  // Place and turn are checked against their counts before the casts below. The line holds row
  // before column, while the structure is filled column first.
  if (!NextNumber(place, 0, kUnitPlacementCount - 1) || !ReadInteger(row) || !ReadInteger(column) ||
      !NextNumber(turn, 0, kTurnsPerYear - 1)) {
    return false;
  }
  location = {static_cast<TUnitPlacement>(place), column, row, static_cast<TTurn>(turn)};
  return true;
}

template <class Item, class ReadItem>
bool TGRLLineReader::ReadList(std::vector<Item>& items, int limit, ReadItem readItem) {
  std::string_view text;
  if (!BarredText(text)) return false;
  // A reader of its own for the barred text keeps an item from running on into the fields after
  // the list.
  TGRLLineReader inner(text);
  std::int64_t count = 0;
  // Checking the limit before the vector is made keeps a damaged count from asking for a huge
  // allocation. The inner reason is copied, since the inner reader ends with this call.
  if (!inner.NextNumber(count, 0, limit)) return Fail("list count: " + inner.Error());
  std::vector<Item> read(static_cast<std::size_t>(count));
  for (Item& item : read) {
    if (!readItem(inner, item)) return Fail("list item: " + inner.Error());
  }
  // "|0|" is at its end after the count, but "|1,17,1,0,9|" still has a field left and is refused.
  // The caller's list is replaced only after this check.
  if (!inner.AtEnd()) return Fail("list holds more items than its count");
  items = std::move(read);
  return true;
}

bool TGRLLineReader::ReadUnitList(std::vector<TGRLUnitItem>& items) {
  return ReadList(items, kMaxGRLUnitListItems, [](TGRLLineReader& r, TGRLUnitItem& item) {
    return r.ReadWord(item.UNum) && r.ReadByte(item.Byte1) && r.ReadByte(item.Byte2);
  });
}

bool TGRLLineReader::ReadHexsideList(std::vector<TGRLHexsideItem>& items) {
  return ReadList(items, kMaxGRLHexsideListItems, [](TGRLLineReader& r, TGRLHexsideItem& item) {
    std::int64_t column = 0;
    std::int64_t row = 0;
    if (!r.NextNumber(column, INT16_MIN, INT16_MAX) || !r.NextNumber(row, INT16_MIN, INT16_MAX) ||
        !r.ReadByte(item.Hexside)) {
      return false;
    }
    item.Column = static_cast<std::int16_t>(column);
    item.Row = static_cast<std::int16_t>(row);
    return true;
  });
}

}  // namespace veltrana
