#pragma once
// A settings file in the INI form, kept in memory and changed key by key the
// way the platform's profile functions change one: a key that exists keeps
// its place, a new key goes to the end of its section, a new section to the
// end of the file. Names of sections and keys compare without regard to case;
// lines that are neither are kept as they are.

#include <string>
#include <string_view>
#include <vector>

namespace veltrana {

class TIniFile {
 public:
  TIniFile() = default;
  // Reads the text of a file ("\r\n" or "\n" line ends).
  static TIniFile Parse(std::string_view text);

  // The value, or `fallback` when the section or key is missing.
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  // The value as a decimal integer; `fallback` when missing or not a number.
  int ReadInteger(std::string_view section, std::string_view key, int fallback) const;
  // True for any integer but 0.
  bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // The whole file, each line ended by "\r\n".
  std::string Text() const;

 private:
  struct Line {
    std::string key;  // empty for a line that holds no key
    std::string value;
    std::string raw;
  };
  struct Section {
    std::string name;
    std::vector<Line> lines;
  };
  const Line* Find(std::string_view section, std::string_view key) const;
  // Lines before the first section.
  std::vector<Line> preamble_;
  std::vector<Section> sections_;
};

}  // namespace veltrana
