#pragma once
// The in-game forum's JSON: the request objects the program writes, the
// reader of the forum's replies (an object whose members, in order and with
// repeated keys kept, are objects of plain values), and the seeking-opponent
// threads and posts built from them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veltrana::net {

struct TJSONPair {
  std::string Name;
  std::string Value;  // a string unescaped; a number, true, false or null as written
};
using TJSONSet = std::vector<TJSONPair>;

// One member of a reply's outer object: its key and its object's pairs.
struct TJSONElement {
  std::string Key;
  TJSONSet Pairs;
};

// A string as a JSON string literal, quotes included, escaped as JSON asks.
std::string JSONQuoted(std::string_view text);
// The set as a JSON object: every value a string.
std::string JSONSetToText(const TJSONSet& set);
// The value of the first pair named `name`, or empty.
std::string_view PairValue(const TJSONSet& set, std::string_view name);

// Reads a JSON object of objects. False, with the reason, when the text is
// no such object (an object member holding an array or a deeper object is
// refused too).
bool ReadJSONElements(std::string_view text, std::vector<TJSONElement>& elements,
                      std::string& error);
// Reads one JSON object of plain values.
bool ReadJSONSet(std::string_view text, TJSONSet& set, std::string& error);

std::string MakeTopicNewRequest(std::int32_t ForumID, std::string_view Name,
                                std::string_view Text);
std::string MakeTopicReplyRequest(std::int32_t TopicID, std::string_view Text);
std::string MakeTopicLockRequest(std::int32_t TopicID);

// The number of optional rules a seeking post carries a flag for.
inline constexpr int kSeekingRuleFlags = 81;

struct TRequestPost {
  std::string PostedDate;
  std::string Poster;
  std::string Residence;
  std::string Scenario;
  std::string Side;
  std::string OptionalLabel;
  std::vector<bool> OptionalRuleSet = std::vector<bool>(kSeekingRuleFlags, false);
  std::string Days;
  std::string Hours;
  std::string Reply;
};

struct TSeekingEntry {
  std::string Title;
  std::string Originator;  // the thread's author
  std::vector<TRequestPost> Posts;
  std::int32_t ThreadID = -1;
  std::int32_t ThreadIndex = 0;
};

struct TSeekingOpponents {
  std::vector<TSeekingEntry> Entries;
  std::int32_t SelectedSeekingIndex = -1;
};

// The seeking-post text: residence, scenario, side, optional-rules label,
// the 81 flags as "1," or "0," each, days and hours, joined by "|".
std::string SeekingPostText(const TRequestPost& post);
// Fills a post's fields from a seeking-post text.
void ParseSeekingPost(TRequestPost& post, std::string_view text);

// Applies a forum reply's elements: an active topic (a status of Active, or
// none) appends a thread; a post appends to the selected thread, as a
// seeking post when its text holds "|", else as a reply. False, with the
// reason, when the reply does not read; the list is then unchanged.
bool ParseForumReply(std::string_view reply, TSeekingOpponents& list, std::string& error);

}  // namespace veltrana::net
