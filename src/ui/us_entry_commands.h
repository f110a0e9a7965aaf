#pragma once
// The main window's United States entry commands: "US &Entry Options",
// "US Entry Pools", "US Entry Actions" and the debug command "Choose US
// Entry Options.". Each shows its dialog when it is open, else opens it.

#include <string_view>

namespace veltrana {

class Session;

// Runs the command of that name; false when it is none of the four.
bool RunUSEntryCommand(Session& session, std::string_view Name);

}  // namespace veltrana
