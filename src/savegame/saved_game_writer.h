#pragma once
// The one writer of saved-game lines. A line is a run of values, each
// followed by ","; the line then ends in one of four ways:
//   End()          the last value written ends the line (its comma dropped),
//   EndAfterComma() the line ends after the last comma,
//   EndString(s)   a string between vertical bars ends it,
//   EndTag(tag)    a fixed word naming the section ends it.
// Only a line's last string carries bars. A string in mid-line is written
// bare, so the writer puts blanks in place of commas there, and in place of
// bars and line breaks in a barred one: no string can break the grammar.
// Lines end with CR LF.

#include <bitset>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "savegame/saved_game_versions.h"
#include "tables/small_point.h"

namespace veltrana {

class TDate;
class TGovernedArea;

class TSavedGameWriter {
 public:
  // Where whole lines go as the writing goes on, so that a long text need
  // not be held at once; without one the text gathers in Text().
  class TSink {
   public:
    virtual ~TSink() = default;
    virtual void Write(std::string_view text) = 0;
  };

  TSavedGameWriter() : at_(text_.data()), end_(at_) {}
  // A writer to a sink makes room for a whole chunk at once (it hands the
  // sink a chunk at a time), not growing to it by doubling again at every
  // text it writes.
  explicit TSavedGameWriter(TSink* sink);
  // The writer points into its own text: it is neither copied nor moved.
  TSavedGameWriter(const TSavedGameWriter&) = delete;
  TSavedGameWriter& operator=(const TSavedGameWriter&) = delete;

  // Integer, Word and Byte values: decimal, "-" before a negative one.
  void Int(std::int64_t value);
  // A run of bytes, each as Int writes it.
  void Bytes(const std::uint8_t* values, std::size_t count);
  // A ShortInt as the game stores it in a byte: 255 is written "-1".
  void ShortInt(std::uint8_t stored);
  void ShortInt(std::int8_t value) { Int(value); }
  // "-1" for true, "0" for false.
  void Bool(bool value) {
    // Four bytes stored at once, the fourth past the value's end (room
    // made ahead, overwritten by what follows).
    char* at = Room(4);
    std::memcpy(at, value ? "-1,\0" : "0,\0\0", 4);
    at_ = at + (value ? 3 : 2);
  }
  // Each value as Bool writes it, with room made once for them all.
  void Bools(std::initializer_list<bool> values) {
    char* at = Room(3 * values.size() + 1);
    for (const bool value : values) {
      std::memcpy(at, value ? "-1,\0" : "0,\0\0", 4);
      at += value ? 3 : 2;
    }
    at_ = at;
  }
  // Millionths, truncated toward zero.
  void Real(double value);
  // A production multiple: as a real, but "0" below 0 or above 20.
  void PMultiple(double value);
  // A hex: the column, then the row, both signed.
  void Point(TSmallPoint hex);
  void Point(std::uint32_t packed) { Point(TSmallPoint::FromPacked(packed)); }
  // A packed state word: the high 16 bits, then the low 16 bits, unsigned.
  void PackedPair(std::uint32_t packed) {
    Int(packed >> 16);
    Int(packed & 0xFFFFu);
  }
  // The turn (0 to 5), then the year.
  void Date(const TDate& date);
  // A country: its id, -1 for none (an id of 255 included).
  void Country(const TGovernedArea* country);
  void CountryID(std::uint8_t id);
  // A string in mid-line, without bars.
  void Bare(std::string_view text);
  // Text already in the file's form (a fixed word or a number's digits).
  void Raw(std::string_view text);
  // A string in mid-line whose head is read whole, commas and all: only
  // line breaks are blanked there; its tail is written as Bare writes it.
  void BareAfterHead(std::string_view head, std::string_view tail);

  void End();
  void EndAfterComma();
  void EndString(std::string_view text);
  // The enclosing of EndString's strings (bars unless an older release's
  // layout is written).
  void SetStringDelimiting(TStringDelimiting Delimiting) { delimiting_ = Delimiting; }
  void EndTag(std::string_view tag);
  // A free text ends the line, its line breaks written as blanks.
  void EndText(std::string_view text);

  // The recurrent lines: "-1," and the tag of an absent object, "0," and the
  // tag of a present one with a header line, a count alone on a line.
  void Absent(std::string_view tag);
  void Present(std::string_view tag);
  void CountLine(std::int64_t count);

  // A set: its members' ordinals ascending, then "-1," and the tag.
  template <std::size_t N>
  void Set(const std::bitset<N>& members, std::string_view tag) {
    for (std::size_t i = 0; i < N; ++i) {
      if (members[i]) Int(static_cast<std::int64_t>(i));
    }
    Absent(tag);
  }
  // A set kept as bits of a word (major powers, options).
  void SetBits(std::uint64_t bits, int count, std::string_view tag);

  // Room for a text of Bytes made at once (a whole game is megabytes).
  void Reserve(std::size_t Bytes) {
    if (Bytes > text_.size() - Used()) Grow(Bytes);
  }

  // The text so far, as long as nothing more is written.
  std::string_view View() const { return {text_.data(), Used()}; }
  // Starts a new text, keeping the room the last one made.
  void Clear() { at_ = text_.data(); }

  const std::string& Text() const {
    Fit();
    return text_;
  }
  std::string Take() {
    Fit();
    std::string taken = std::move(text_);
    text_.clear();
    at_ = end_ = text_.data();
    return taken;
  }
  // Hands what is left to the sink.
  void Flush();

  // The blanks the grammar asks for: a bare string loses its commas, bars
  // and line breaks, a barred one its bars and line breaks.
  static std::string BareText(std::string_view text);
  static std::string BarredText(std::string_view text);

 private:
  TStringDelimiting delimiting_ = TStringDelimiting::Bars;
  void LineEnded();

  // The text is written into text_ up to at_; from there to end_ (the end
  // of text_), text_ holds room made ahead (a saved game is millions of
  // short values, each put in without a call into the string).
  std::size_t Used() const { return static_cast<std::size_t>(at_ - text_.data()); }
  char* Room(std::size_t Bytes) {
    if (static_cast<std::size_t>(end_ - at_) < Bytes) Grow(Bytes);
    return at_;
  }
  void Grow(std::size_t Bytes);
  // The text cut to what is written.
  void Fit() const {
    text_.resize(Used());
    at_ = end_ = text_.data() + text_.size();
  }
  // Texts up to this long are copied a character at a time: most are
  // words, names and tags, and a call to copy or search a few characters
  // costs more than the characters.
  static constexpr std::size_t kShortText = 64;
  void Put(std::string_view text) {
    char* at = Room(text.size());
    if (text.size() <= kShortText) {
      for (std::size_t i = 0; i < text.size(); ++i) at[i] = text[i];
    } else {
      std::memcpy(at, text.data(), text.size());
    }
    at_ = at + text.size();
  }
  void Put(char c) {
    char* at = Room(1);
    *at = c;
    at_ = at + 1;
  }
  // The text with each of the three characters given written as a blank.
  // Texts seldom hold any of them: a long text is copied whole, and each
  // character sought through the copy.
  void PutBlanked(std::string_view text, char a, char b, char c) {
    if (text.empty()) return;
    char* at = Room(text.size());
    if (text.size() <= kShortText) {
      for (std::size_t i = 0; i < text.size(); ++i) {
        const char each = text[i];
        at[i] = each == a || each == b || each == c ? ' ' : each;
      }
      at_ = at + text.size();
      return;
    }
    std::memcpy(at, text.data(), text.size());
    Blank(at, text.size(), a);
    Blank(at, text.size(), b);
    if (c != b) Blank(at, text.size(), c);
    at_ = at + text.size();
  }
  static void Blank(char* at, std::size_t size, char refused) {
    char* const end = at + size;
    while ((at = static_cast<char*>(std::memchr(at, refused, static_cast<std::size_t>(end - at)))) !=
           nullptr) {
      *at++ = ' ';
    }
  }

  mutable std::string text_;
  mutable char* at_;
  mutable char* end_;
  TSink* sink_ = nullptr;
};

}  // namespace veltrana
