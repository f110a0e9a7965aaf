#include "ai/decision_maker.h"

namespace veltrana {

namespace {

constexpr std::array<std::string_view, kDMTypeCount> kDMTypeCaptions{
    "Grand Strategist", "Manufacturing Council", "Commander in Chief",
    "Foreign Liaison",  "Joint Chiefs of Staff", "Admiralty",
    "Air Marshal",      "Field Marshals"};

// A task of a role: none does anything yet.
using TDMTask = void (*)(TDecisionMaker&);

void NoDecisionYet(TDecisionMaker& /*Maker*/) {}

// Each role's tasks, by number less one; the row of a role is filled up to
// its task count.
using TDMTaskRow = std::array<TDMTask, kDMMaxTasks>;

constexpr TDMTaskRow TaskRow(int Count) {
  TDMTaskRow row{};
  for (int i = 0; i < Count; ++i) row[static_cast<std::size_t>(i)] = &NoDecisionYet;
  return row;
}

constexpr std::array<TDMTaskRow, kDMTypeCount> MakeTaskTable() {
  std::array<TDMTaskRow, kDMTypeCount> table{};
  for (std::size_t role = 0; role < table.size(); ++role)
    table[role] = TaskRow(kDMTaskCounts[role]);
  return table;
}

constexpr std::array<TDMTaskRow, kDMTypeCount> kDMTasks = MakeTaskTable();

}  // namespace

std::string_view DMTypeCaption(TDMTypes Type) {
  return kDMTypeCaptions[static_cast<std::size_t>(Type)];
}

void TDecisionMaker::Decide(int TaskIndex) {
  // The role first, then the task within the role's count.
  const auto role = static_cast<std::size_t>(DMType);
  if (role >= kDMTasks.size()) return;
  if (TaskIndex < 1 || TaskIndex > kDMTaskCounts[role]) return;
  if (const TDMTask task = kDMTasks[role][static_cast<std::size_t>(TaskIndex - 1)]) task(*this);
}

}  // namespace veltrana
