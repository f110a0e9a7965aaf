#pragma once
// The first line where two texts part, for a readable failure: its number
// and both lines, each under its label.

#include <algorithm>
#include <string>

namespace veltrana::testing {

inline std::string FirstDifference(const std::string& expected, const std::string& actual,
                                   const std::string& expectedLabel = "expected",
                                   const std::string& actualLabel = "actual") {
  std::size_t line = 1;
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) {
    if (expected[at] == '\n') ++line;
    ++at;
  }
  const auto lineOf = [at](const std::string& text) {
    const std::size_t start = text.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    return text.substr(from, std::min<std::size_t>(text.find('\r', from), from + 200) - from);
  };
  return "line " + std::to_string(line) + "\n  " + expectedLabel + ": " + lineOf(expected) +
         "\n  " + actualLabel + ": " + lineOf(actual);
}

}  // namespace veltrana::testing
