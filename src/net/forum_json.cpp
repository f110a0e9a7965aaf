/*
 * Turns forum replies into seeking threads and posts, and posts and requests back into text. A
 * reply goes through one reader that walks the bytes once; the pairs it yields are then sorted by
 * key into topics and posts. The reader's methods return false on failure and are chained so that
 * the first failure stops the rest. Results are gathered in locals and handed over only when the
 * whole text has read, so the caller's data survives a bad reply. The seeking post has a format of
 * its own inside the JSON text, written and read by a matching pair of functions.
 */
#include "net/forum_json.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace veltrana::net {

namespace {

// A reader over the text, one value at a time.
class TJSONReader {
 public:
  // Only a view is kept, so the text must outlive the reader.
  explicit TJSONReader(std::string_view text) : text_(text) {}

  // Returns false in every case, so a caller can write "return Fail(...)" or "Take(c) ||
  // Fail(...)". Only the first reason is kept: it names the spot where reading went wrong, and
  // later failures are mere consequences. The position is a byte offset counted from 0.
  bool Fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason) + " at " + std::to_string(at_);
    return false;
  }
  const std::string& Error() const { return error_; }

  void Blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == '\r' || text_[at_] == '\n')) {
      ++at_;
    }
  }
  // Blanks are skipped even when the character does not match; apart from that a failed Take
  // consumes nothing, so another one can be tried.
  bool Take(char c) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  bool Expect(char c) { return Take(c) || Fail(std::string("'") + c + "' expected"); }
  bool AtEnd() {
    Blanks();
    return at_ == text_.size();
  }

  // Reads a quoted string and unescapes it into `out`, which on failure holds the part read so
  // far. Bytes of 0x80 and above are copied as they come, so UTF-8 text passes through unchanged.
  bool String(std::string& out) {
    out.clear();
    if (!Expect('"')) return false;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      // JSON allows control characters in a string only as escapes. The cast keeps bytes of 0x80
      // and above from counting as negative where char is signed.
      if (static_cast<unsigned char>(c) < 0x20) return Fail("control character in a string");
      if (c != '\\') {
        out += c;
        continue;
      }
      // A backslash as the last byte leaves the loop and is reported as an unterminated string.
      if (at_ >= text_.size()) break;
      switch (const char e = text_[at_++]) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          std::uint32_t code = 0;
          if (!Hex4(code)) return false;
          // Characters above U+FFFF come as two escapes, a high surrogate followed at once by a
          // low one; either half alone is refused.
          if (code >= 0xD800 && code < 0xDC00) {
            std::uint32_t low = 0;
            if (at_ + 1 >= text_.size() || text_[at_] != '\\' || text_[at_ + 1] != 'u') {
              return Fail("lone surrogate");
            }
            at_ += 2;
            // When Hex4 itself fails, its own reason is already recorded and stays.
            if (!Hex4(low) || low < 0xDC00 || low >= 0xE000) return Fail("lone surrogate");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          } else if (code >= 0xDC00 && code < 0xE000) {
            return Fail("lone surrogate");
          }
          Utf8(code, out);
          break;
        }
        default:
          return Fail(std::string("unknown escape \\") + e);
      }
    }
    return Fail("unterminated string");
  }

  // A string, number, true, false or null, as text.
  bool Plain(std::string& out) {
    Blanks();
    if (at_ < text_.size() && text_[at_] == '"') return String(out);
    const std::size_t from = at_;
    // Takes the longest run that could be a number or a word and judges it afterwards. An array or
    // object starts with a character outside this set, so the run is empty and the value is
    // refused.
    while (at_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[at_])) ||
                                  text_[at_] == '-' || text_[at_] == '+' || text_[at_] == '.')) {
      ++at_;
    }
    out.assign(text_.substr(from, at_ - from));
    if (out == "true" || out == "false" || out == "null") return true;
    double number = 0;
    const auto [end, error] = std::from_chars(out.data(), out.data() + out.size(), number);
    // The number must fill the whole run: "12abc" stops at the "a" and is refused. The number
    // itself is dropped, since the value is kept as written.
    if (out.empty() || error != std::errc() || end != out.data() + out.size()) {
      return Fail("a value expected");
    }
    return true;
  }

  // Appends to `set` without clearing it, keeping the order and any repeated names. After a comma
  // another pair must follow, so a trailing comma is refused.
  bool Set(TJSONSet& set) {
    if (!Expect('{')) return false;
    if (Take('}')) return true;
    do {
      TJSONPair pair;
      if (!String(pair.Name) || !Expect(':') || !Plain(pair.Value)) return false;
      set.push_back(std::move(pair));
    } while (Take(','));
    return Expect('}');
  }

 private:
  // Reads exactly four hex digits in either case, four bits each: "00e9" gives 0xE9.
  bool Hex4(std::uint32_t& code) {
    if (at_ + 4 > text_.size()) return Fail("short \\u escape");
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char c = text_[at_++];
      code <<= 4;
      if (c >= '0' && c <= '9') {
        code |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        code |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        code |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return Fail("bad \\u escape");
      }
    }
    return true;
  }
  // Writes one to four bytes depending on the size of the code: 0xE9 becomes 0xC3 0xA9. Surrogates
  // do not get here, as String has joined or refused them.
  static void Utf8(std::uint32_t code, std::string& out) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string_view text_;
  // The next byte to read; it only moves forward.
  std::size_t at_ = 0;
  std::string error_;
};

// The whole text must be a number that fits: "", "12x" and "3000000000" all give `otherwise`.
std::int32_t NumberOr(std::string_view text, std::int32_t otherwise) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return otherwise;
  return value;
}

}  // namespace

std::string JSONQuoted(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // Without the cast, UTF-8 bytes would be negative where char is signed and would be
        // escaped one by one as control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += "\\u00";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string JSONSetToText(const TJSONSet& set) {
  std::string text = "{";
  for (std::size_t i = 0; i < set.size(); ++i) {
    if (i > 0) text += ',';
    text += JSONQuoted(set[i].Name);
    text += ':';
    text += JSONQuoted(set[i].Value);
  }
  text += '}';
  return text;
}

// The view points into `set` and is valid only while the set is unchanged. A missing name and an
// empty value look the same here; a caller that must tell them apart has to search the pairs
// itself.
std::string_view PairValue(const TJSONSet& set, std::string_view name) {
  for (const TJSONPair& pair : set) {
    if (pair.Name == name) return pair.Value;
  }
  return {};
}

// An empty outer object succeeds with no elements. `elements` is replaced on success only, and
// `error` is written on failure only.
bool ReadJSONElements(std::string_view text, std::vector<TJSONElement>& elements,
                      std::string& error) {
  TJSONReader reader(text);
  std::vector<TJSONElement> read;
  bool ok = reader.Expect('{');
  if (ok && !reader.Take('}')) {
    do {
      TJSONElement element;
      ok = reader.String(element.Key) && reader.Expect(':') && reader.Set(element.Pairs);
      if (ok) read.push_back(std::move(element));
    } while (ok && reader.Take(','));
    ok = ok && reader.Expect('}');
  }
  if (ok && !reader.AtEnd()) ok = reader.Fail("text after the object");
  if (!ok) {
    error = reader.Error();
    return false;
  }
  elements = std::move(read);
  return true;
}

bool ReadJSONSet(std::string_view text, TJSONSet& set, std::string& error) {
  TJSONReader reader(text);
  TJSONSet read;
  // Fail returns false, so the second half both records the reason and enters the branch.
  if (!reader.Set(read) || (!reader.AtEnd() && !reader.Fail("text after the object"))) {
    error = reader.Error();
    return false;
  }
  set = std::move(read);
  return true;
}

std::string MakeTopicNewRequest(std::int32_t ForumID, std::string_view Name,
                                std::string_view Text) {
  return JSONSetToText({{"Action", "TopicNew"},
                        {"ForumID", std::to_string(ForumID)},
                        {"Name", std::string(Name)},
                        {"Text", std::string(Text)},
                        {"Type", "Sticky"}});
}

std::string MakeTopicReplyRequest(std::int32_t TopicID, std::string_view Text) {
  return JSONSetToText(
      {{"Action", "TopicReply"}, {"TopicID", std::to_string(TopicID)}, {"Text", std::string(Text)}});
}

// ParseForumReply leaves out a topic that comes back with the status Locked, as with any status
// but Active.
std::string MakeTopicLockRequest(std::int32_t TopicID) {
  return JSONSetToText(
      {{"Action", "TopicLock"}, {"TopicID", std::to_string(TopicID)}, {"Status", "Locked"}});
}

std::string SeekingPostText(const TRequestPost& post) {
  std::string text = post.Residence + "|" + post.Scenario + "|" + post.Side + "|" +
                     post.OptionalLabel + "|";
  for (int i = 0; i < kSeekingRuleFlags; ++i) {
    // A rule set shorter than the flag count is filled up with "0,", so the text carries the full
    // number of flags.
    const bool on = static_cast<std::size_t>(i) < post.OptionalRuleSet.size() &&
                    post.OptionalRuleSet[static_cast<std::size_t>(i)];
    text += on ? "1," : "0,";
  }
  text += "|" + post.Days + "|" + post.Hours;
  return text;
}

// The order of `fields` must match SeekingPostText. Missing fields come out empty, and Hours takes
// all that follows the sixth bar. "Ohio|Desert|Axis||1,0,1,|Sat|9-12" gives an empty label, flags
// 0 and 2 on, Days "Sat" and Hours "9-12". Poster, PostedDate and Reply are left alone.
void ParseSeekingPost(TRequestPost& post, std::string_view text) {
  std::string flags;
  std::string* fields[] = {&post.Residence, &post.Scenario, &post.Side, &post.OptionalLabel,
                           &flags,          &post.Days};
  for (std::string* field : fields) {
    const std::size_t bar = text.find('|');
    *field = text.substr(0, bar);
    text = bar == std::string_view::npos ? std::string_view() : text.substr(bar + 1);
  }
  post.Hours = text;
  post.OptionalRuleSet.assign(kSeekingRuleFlags, false);
  std::string_view items = flags;
  // Missing flags stay off and surplus ones are ignored; the comma after the last flag leaves
  // nothing to read and ends the loop.
  for (int i = 0; i < kSeekingRuleFlags && !items.empty(); ++i) {
    const std::size_t comma = items.find(',');
    const std::string_view item = items.substr(0, comma);
    post.OptionalRuleSet[static_cast<std::size_t>(i)] = !item.empty() && item != "0";
    items = comma == std::string_view::npos ? std::string_view() : items.substr(comma + 1);
  }
}

// The reply is read in full before the list is touched. Keys other than Topic and Post are passed
// over.
bool ParseForumReply(std::string_view reply, TSeekingOpponents& list, std::string& error) {
  std::vector<TJSONElement> elements;
  if (!ReadJSONElements(reply, elements, error)) return false;
  for (const TJSONElement& element : elements) {
    if (element.Key == "Topic") {
      const std::string_view status = PairValue(element.Pairs, "Status");
      // PairValue cannot tell a missing status from an empty one: a topic without a status is
      // kept, one with an empty status is skipped.
      const bool hasStatus = std::any_of(element.Pairs.begin(), element.Pairs.end(),
                                         [](const TJSONPair& p) { return p.Name == "Status"; });
      if (hasStatus && status != "Active") continue;
      TSeekingEntry entry;
      entry.Title = PairValue(element.Pairs, "Name");
      entry.Originator = PairValue(element.Pairs, "Poster");
      entry.ThreadID = NumberOr(PairValue(element.Pairs, "ID"), -1);
      // The position the entry is about to take, so ThreadIndex matches its place in Entries as
      // long as nothing is removed or reordered.
      entry.ThreadIndex = static_cast<std::int32_t>(list.Entries.size());
      list.Entries.push_back(std::move(entry));
    } else if (element.Key == "Post") {
      const std::int32_t selected = list.SelectedSeekingIndex;
      // Posts belong to the selected thread, so the caller must set SelectedSeekingIndex first;
      // with -1 or a stale index they are dropped.
      if (selected < 0 || selected >= static_cast<std::int32_t>(list.Entries.size())) continue;
      TRequestPost post;
      post.PostedDate = PairValue(element.Pairs, "PostDate");
      const std::string_view text = PairValue(element.Pairs, "Text");
      if (text.find('|') != std::string_view::npos) {
        ParseSeekingPost(post, text);
      } else {
        post.Poster = PairValue(element.Pairs, "Poster");
        post.Reply = text;
      }
      list.Entries[static_cast<std::size_t>(selected)].Posts.push_back(std::move(post));
    }
  }
  return true;
}

}  // namespace veltrana::net
