#pragma once
// The lines a session's record log holds, read back for tests.

#include <fstream>
#include <string>
#include <vector>

#include "game/session.h"
#include "recordlog/grl_state.h"

namespace veltrana::testing {

// The lines logged so far, each without its entry and transaction numbers.
inline std::vector<std::string> LoggedLinesWithoutNumbers(Session& session) {
  std::ifstream in(session.GRL().RecordLogFileName, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t kind = line.find(',');
    const std::size_t trans = line.find(',', line.find(',', kind + 1) + 1);
    lines.push_back(line.substr(0, kind) + line.substr(trans));
  }
  return lines;
}

}  // namespace veltrana::testing
