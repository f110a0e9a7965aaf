#include "savegame/saved_game_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "countries/governed_area.h"
#include "tables/game_date.h"

namespace veltrana {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
// What a sink is handed at once.
constexpr std::size_t kSinkChunk = 1 << 16;

std::string Blanked(std::string_view text, std::string_view refused) {
  std::string out(text);
  for (char& c : out) {
    if (refused.find(c) != std::string_view::npos) c = ' ';
  }
  return out;
}

}  // namespace

std::string TSavedGameWriter::BareText(std::string_view text) {
  return Blanked(text, std::string_view(",\r\n", 3));
}

std::string TSavedGameWriter::BarredText(std::string_view text) {
  return Blanked(text, std::string_view("|\r\n", 3));
}

TSavedGameWriter::TSavedGameWriter(TSink* sink) : sink_(sink) {
  // A chunk, and the line that passes its end.
  Reserve(kSinkChunk + kSinkChunk / 4);
}

void TSavedGameWriter::Grow(std::size_t Bytes) {
  const std::size_t wanted = used_ + Bytes;
  text_.resize(std::max({wanted, text_.capacity(), 2 * text_.size(), std::size_t{256}}));
}

void TSavedGameWriter::Raw(std::string_view text) {
  char* at = Room(text.size() + 1);
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  at[text.size()] = ',';
  used_ += text.size() + 1;
}

void TSavedGameWriter::Int(std::int64_t value) {
  // The digits and their comma go in at once: a saved game is mostly these,
  // and most of them a single digit or -1.
  constexpr std::size_t kLongest = 21;  // "-9223372036854775808,"
  char* at = Room(kLongest);
  if (value >= 0 && value < 100000) {
    // Single digits, ids, years, counts and the halves of packed words: the
    // comma, then the digits from the last one back.
    auto rest = static_cast<unsigned>(value);
    const std::size_t digits = rest < 10      ? 1
                               : rest < 100   ? 2
                               : rest < 1000  ? 3
                               : rest < 10000 ? 4
                                              : 5;
    char* digit = at + digits;
    *digit = ',';
    do {
      *--digit = static_cast<char>('0' + rest % 10);
      rest /= 10;
    } while (rest != 0);
    used_ += digits + 1;
    return;
  }
  if (value == -1) {
    at[0] = '-';
    at[1] = '1';
    at[2] = ',';
    used_ += 3;
    return;
  }
  const std::to_chars_result end = std::to_chars(at, at + kLongest - 1, value);
  *end.ptr = ',';
  used_ += static_cast<std::size_t>(end.ptr - at) + 1;
}

void TSavedGameWriter::ShortInt(std::uint8_t stored) {
  Int(static_cast<std::int8_t>(stored));
}

void TSavedGameWriter::Real(double value) {
  // The game's reals are small; a value beyond the Integer range (or not a
  // number) has no form in the file and is held at its bounds.
  const double scaled = std::trunc(value * 1000000.0);
  constexpr double kLow = std::numeric_limits<std::int32_t>::min();
  constexpr double kHigh = std::numeric_limits<std::int32_t>::max();
  std::int64_t millionths = 0;
  if (scaled >= kHigh) {
    millionths = static_cast<std::int64_t>(kHigh);
  } else if (scaled <= kLow) {
    millionths = static_cast<std::int64_t>(kLow);
  } else if (!std::isnan(scaled)) {
    millionths = static_cast<std::int64_t>(scaled);
  }
  Int(millionths);
}

void TSavedGameWriter::PMultiple(double value) {
  if (value < 0 || value > 20) {
    Raw("0");
  } else {
    Real(value);
  }
}

void TSavedGameWriter::Point(TSmallPoint hex) {
  Int(hex.x);
  Int(hex.y);
}

void TSavedGameWriter::Date(const TDate& date) {
  Int(static_cast<int>(date.Turn));
  Int(date.Year);
}

void TSavedGameWriter::Country(const TGovernedArea* country) {
  Int(country == nullptr ? -1 : static_cast<std::int64_t>(country->ID));
}

void TSavedGameWriter::CountryID(std::uint8_t id) {
  Int(id == 255 ? -1 : static_cast<std::int64_t>(id));
}

void TSavedGameWriter::Bare(std::string_view text) {
  PutBlanked(text, ',', '\r', '\n');
  Put(',');
}

void TSavedGameWriter::BareAfterHead(std::string_view head, std::string_view tail) {
  PutBlanked(head, '\r', '\n', '\n');
  Bare(tail);
}

void TSavedGameWriter::LineEnded() {
  Put(kLineEnd);
  if (sink_ != nullptr && used_ >= kSinkChunk) Flush();
}

void TSavedGameWriter::Flush() {
  if (sink_ == nullptr || used_ == 0) return;
  sink_->Write(std::string_view(text_.data(), used_));
  used_ = 0;
}

void TSavedGameWriter::End() {
  if (used_ > 0 && text_[used_ - 1] == ',') --used_;
  LineEnded();
}

void TSavedGameWriter::EndAfterComma() {
  LineEnded();
}

void TSavedGameWriter::EndString(std::string_view text) {
  switch (delimiting_) {
    case TStringDelimiting::Bars:
      Put('|');
      PutBlanked(text, '|', '\r', '\n');
      Put('|');
      break;
    case TStringDelimiting::Backslashes:
      Put('\\');
      PutBlanked(text, '\\', '\r', '\n');
      Put('\\');
      break;
    case TStringDelimiting::RestOfLine:
      PutBlanked(text, '\r', '\n', '\n');
      break;
  }
  LineEnded();
}

void TSavedGameWriter::EndTag(std::string_view tag) {
  Put(tag);
  LineEnded();
}

void TSavedGameWriter::EndText(std::string_view text) {
  PutBlanked(text, '\r', '\n', '\n');
  LineEnded();
}

void TSavedGameWriter::Absent(std::string_view tag) {
  Int(-1);
  EndTag(tag);
}

void TSavedGameWriter::Present(std::string_view tag) {
  Int(0);
  EndTag(tag);
}

void TSavedGameWriter::CountLine(std::int64_t count) {
  Int(count);
  End();
}

void TSavedGameWriter::SetBits(std::uint64_t bits, int count, std::string_view tag) {
  for (int i = 0; i < count; ++i) {
    if ((bits >> i) & 1u) Int(i);
  }
  Absent(tag);
}

}  // namespace veltrana
