/*
 * Reads the session's record log from disk into table rows and shows them a page at a time.
 * FormShow reads the whole file again; the buttons only move First within the rows already loaded,
 * and PageRows cuts out the page from there.
 */
#include "panels/record_log_monitor.h"

#include <algorithm>
#include <fstream>

#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"

namespace veltrana {

TRecordLogMonitorForm::TRecordLogMonitorForm(Session& session) : session_(session) {}

std::vector<std::string> TRecordLogMonitorForm::RowOf(const std::string& Line) {
  // A line is: kind, entry number, transaction number, maker, fields.
  std::vector<std::string> fields;
  std::size_t at = 0;
  // Only the first four parts are split off: "12,340,7,X,a" gives 12, 340, 7 and X, and the row
  // puts the kind after the other three. Missing parts become empty strings.
  while (fields.size() < 4) {
    const std::size_t comma = Line.find(',', at);
    fields.push_back(Line.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  fields.resize(4);
  std::string description;
  int kind = 0;
  try {
    kind = std::stoi(fields[0]);
  } catch (const std::exception&) {
    kind = 0;
  }
  if (kind >= 1 && kind <= kMaxGRLKind) {
    if (const TGRLKind* k = GRLKinds().Find(kind)) description = k->CodeText().empty() ? k->Code() : k->CodeText();
  }
  return {"", "", fields[1], fields[2], fields[3], fields[0], description};
}

void TRecordLogMonitorForm::ReadLog() {
  Records.clear();
  TGRLState& grl = session_.GRL();
  // The file is read through a second stream, which wouldn't see entries still in the writer's
  // buffer.
  if (grl.RecordLogOpen) grl.RecordLogFile.flush();
  std::ifstream in(grl.RecordLogFileName, std::ios::binary);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) Records.push_back(RowOf(line));
  }
}

std::int32_t TRecordLogMonitorForm::LastStart() const {
  // Five records more than a page give 5; a page or less gives 0.
  return std::max<std::int32_t>(0, static_cast<std::int32_t>(Records.size()) - kPage);
}

void TRecordLogMonitorForm::Show(std::int32_t Start) { First = std::clamp<std::int32_t>(Start, 0, LastStart()); }

void TRecordLogMonitorForm::FormShow() {
  ReadLog();
  // Limits First again, since the log may now be shorter.
  Show(First);
}

void TRecordLogMonitorForm::FirstClick() { Show(0); }

void TRecordLogMonitorForm::LastClick() { Show(LastStart()); }

std::vector<std::vector<std::string>> TRecordLogMonitorForm::PageRows() const {
  const auto from = static_cast<std::size_t>(First);
  const std::size_t to = std::min(Records.size(), from + static_cast<std::size_t>(kPage));
  if (from >= to) return {};
  return {Records.begin() + static_cast<std::ptrdiff_t>(from), Records.begin() + static_cast<std::ptrdiff_t>(to)};
}

}  // namespace veltrana
