#pragma once
// The frame of the computer opponent: one decision maker per role, each role
// with a fixed, numbered list of tasks, and one entry point, Decide, that runs
// a task of the maker's role by its number. Every task is empty for now:
// Decide dispatches and nothing happens. The start form makes one for a game
// against the computer opponent; nothing calls Decide yet.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace veltrana {

// The decision-maker roles, in this order.
enum class TDMTypes : std::uint8_t { dmtGS, dmtMC, dmtCIC, dmtFL, dmtJCS, dmtAD, dmtAM, dmtFM };

inline constexpr int kDMTypeCount = 8;
// The number of tasks of each role, in TDMTypes order (144 in all).
inline constexpr std::array<int, kDMTypeCount> kDMTaskCounts{9, 12, 15, 9, 13, 29, 17, 40};
// The largest task list.
inline constexpr int kDMMaxTasks = 40;

// The role's caption ("Grand Strategist" ...).
std::string_view DMTypeCaption(TDMTypes Type);

class TDecisionMaker {
 public:
  // All fields zero or empty: role dmtGS, no tasks, no name.
  TDecisionMaker() = default;

  TDMTypes DMType = TDMTypes::dmtGS;
  // Set by no operation yet.
  std::uint8_t TaskCount = 0;
  // The role's task list: not used yet.
  std::array<std::uint8_t, kDMMaxTasks> TaskList{};
  std::string Name;

  // Runs task TaskIndex (from 1) of the maker's role; an index of 0, below 0
  // or above the role's task count does nothing.
  void Decide(int TaskIndex);
};

}  // namespace veltrana
