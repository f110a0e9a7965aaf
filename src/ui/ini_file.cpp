/*
 * Turns INI text into sections of lines, answers and changes values by section and key, and gives
 * the text back. Parse fills the object line by line; the reads go through Find and use their
 * fallback when it returns null; the integer and bool writes go through WriteString. Text prints
 * the raw form of a line, not its key and value, so code that changes a value must rebuild raw
 * with it.
 */
#include "ui/ini_file.h"

#include <charconv>
#include <iterator>

namespace veltrana {

namespace {

// Only A to Z are folded, by adding 32 ('A' 65 becomes 'a' 97), so the result does not depend on
// the locale; other bytes must match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

TIniFile TIniFile::Parse(std::string_view text) {
  TIniFile file;
  std::vector<Line>* lines = &file.preamble_;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view trimmed = Trim(raw);
    if (trimmed.size() >= 2 && trimmed.front() == '[' && trimmed.back() == ']') {
      file.sections_.push_back({std::string(Trim(trimmed.substr(1, trimmed.size() - 2))), {}});
      // Taken anew for each section, because push_back may move the sections and leave the old
      // pointer dangling.
      lines = &file.sections_.back().lines;
      continue;
    }
    Line line;
    line.raw = std::string(raw);
    const std::size_t equals = trimmed.find('=');
    // A line starting with ';' or '=' keeps an empty key, so no lookup finds it. The first '='
    // parts key from value: "A=b=c" gives A and "b=c".
    if (equals != std::string_view::npos && trimmed.front() != ';' && equals > 0) {
      line.key = std::string(Trim(trimmed.substr(0, equals)));
      line.value = std::string(Trim(trimmed.substr(equals + 1)));
    }
    lines->push_back(std::move(line));
  }
  return file;
}

// When a section name occurs twice, a key missing from the first is looked for in the next;
// WriteString uses the first section only, and its new line is then the one found.
const TIniFile::Line* TIniFile::Find(std::string_view section, std::string_view key) const {
  for (const Section& s : sections_) {
    if (!SameName(s.name, section)) continue;
    for (const Line& line : s.lines) {
      if (!line.key.empty() && SameName(line.key, key)) return &line;
    }
  }
  return nullptr;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
  const Line* line = Find(section, key);
  return line != nullptr ? line->value : std::string(fallback);
}

int TIniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  const Line* line = Find(section, key);
  if (line == nullptr) return fallback;
  const std::string& v = line->value;
  int value = 0;
  const char* first = v.data();
  // from_chars accepts a minus sign but no plus, so a plus is stepped over: "+5" gives 5.
  if (!v.empty() && v.front() == '+') ++first;
  const auto [end, error] = std::from_chars(first, v.data() + v.size(), value);
  // The whole value must be a number that fits an int: "12x", an empty value and 99999999999 give
  // the fallback.
  if (error != std::errc() || end != v.data() + v.size() || first == end) return fallback;
  return value;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
  return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  Section* target = nullptr;
  for (Section& s : sections_) {
    if (SameName(s.name, section)) {
      target = &s;
      break;
    }
  }
  if (target == nullptr) {
    sections_.push_back({std::string(section), {}});
    target = &sections_.back();
  }
  for (Line& line : target->lines) {
    if (!line.key.empty() && SameName(line.key, key)) {
      line.value = std::string(value);
      // The key keeps the file's spelling, but blanks around '=' go: "Blink = 1" set to 0 becomes
      // "Blink=0".
      line.raw = line.key + "=" + line.value;
      return;
    }
  }
  // After the last key of the section, before the blank lines that part it
  // from the next one.
  auto at = target->lines.end();
  while (at != target->lines.begin() && std::prev(at)->key.empty() &&
         Trim(std::prev(at)->raw).empty()) {
    --at;
  }
  Line line{std::string(key), std::string(value), std::string(key) + "=" + std::string(value)};
  target->lines.insert(at, std::move(line));
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::string TIniFile::Text() const {
  std::string text;
  for (const Line& line : preamble_) text += line.raw + "\r\n";
  for (const Section& s : sections_) {
    text += "[" + s.name + "]\r\n";
    for (const Line& line : s.lines) text += line.raw + "\r\n";
  }
  return text;
}

}  // namespace veltrana
