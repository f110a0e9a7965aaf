#pragma once
// The lines a session's record log holds, read back for tests.

#include <fstream>
#include <string>
#include <vector>

#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"
#include "support/session_fixture.h"

namespace veltrana::testing {

// The line without its entry and transaction numbers.
inline std::string LineWithoutNumbers(const std::string& line) {
  const std::size_t kind = line.find(',');
  const std::size_t trans = line.find(',', line.find(',', kind + 1) + 1);
  return line.substr(0, kind) + line.substr(trans);
}

// The line the record of that kind is written as.
inline std::string LineOf(const TGRLRecord& record, TGRLKindId kind) {
  return GRLKinds().Find(kind)->Write(record);
}

// The lines logged so far, each without its entry and transaction numbers.
inline std::vector<std::string> LoggedLinesWithoutNumbers(Session& session) {
  std::ifstream in(session.GRL().RecordLogFileName, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(LineWithoutNumbers(line));
  }
  return lines;
}

// The kinds of the lines a computer sent, from the one numbered `from` on.
inline std::vector<std::string> SentKinds(Computer& c, std::size_t from) {
  std::vector<std::string> kinds;
  const auto& sent = c.transport().sent;
  for (std::size_t i = from; i < sent.size(); ++i) kinds.push_back(sent[i].substr(0, sent[i].find(',')));
  return kinds;
}

}  // namespace veltrana::testing
