#include "savegame/saved_game_writer.h"

#include <algorithm>
#include <array>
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

TSavedGameWriter::TSavedGameWriter(TSink* sink) : at_(text_.data()), end_(at_), sink_(sink) {
  // A chunk, and the line that passes its end.
  Reserve(kSinkChunk + kSinkChunk / 4);
}

void TSavedGameWriter::Grow(std::size_t Bytes) {
  const std::size_t used = Used();
  text_.resize(std::max({used + Bytes, text_.capacity(), 2 * text_.size(), std::size_t{256}}));
  at_ = text_.data() + used;
  end_ = text_.data() + text_.size();
}

void TSavedGameWriter::Raw(std::string_view text) {
  char* at = Room(text.size() + 1);
  if (!text.empty()) std::memcpy(at, text.data(), text.size());
  at[text.size()] = ',';
  at_ = at + text.size() + 1;
}

namespace {

// The longest value with its comma: "-9223372036854775808,".
constexpr std::size_t kLongestInt = 21;

// A value of none of the short forms, with its comma; where it ends.
[[gnu::noinline]] char* LongInt(char* at, std::int64_t value) {
  char* const end = std::to_chars(at, at + kLongestInt - 1, value).ptr;
  *end = ',';
  return end + 1;
}

// "0," to "255,", each in four bytes, for the runs of bytes.
struct TByteTexts {
  std::array<std::array<char, 4>, 256> text{};
  std::array<std::uint8_t, 256> length{};
  constexpr TByteTexts() {
    for (int v = 0; v < 256; ++v) {
      auto& t = text[static_cast<std::size_t>(v)];
      std::size_t n = 0;
      if (v >= 100) t[n++] = static_cast<char>('0' + v / 100);
      if (v >= 10) t[n++] = static_cast<char>('0' + v / 10 % 10);
      t[n++] = static_cast<char>('0' + v % 10);
      t[n++] = ',';
      length[static_cast<std::size_t>(v)] = static_cast<std::uint8_t>(n);
    }
  }
};
constexpr TByteTexts kByteTexts;

}  // namespace

void TSavedGameWriter::Int(std::int64_t value) {
  // The digits and their comma go in at once: a saved game is mostly these,
  // and most of them a single digit or -1.
  char* at = Room(kLongestInt);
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
    at_ = at + digits + 1;
    return;
  }
  if (value == -1) {
    std::memcpy(at, "-1,", 3);
    at_ = at + 3;
    return;
  }
  at_ = LongInt(at, value);
}

void TSavedGameWriter::Bytes(const std::uint8_t* values, std::size_t count) {
  char* at = Room(4 * count);
  for (std::size_t i = 0; i < count; ++i) {
    std::memcpy(at, kByteTexts.text[values[i]].data(), 4);
    at += kByteTexts.length[values[i]];
  }
  at_ = at;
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
  if (sink_ != nullptr && Used() >= kSinkChunk) Flush();
}

void TSavedGameWriter::Flush() {
  if (sink_ == nullptr || Used() == 0) return;
  sink_->Write(View());
  Clear();
}

void TSavedGameWriter::End() {
  if (Used() > 0 && at_[-1] == ',') --at_;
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
