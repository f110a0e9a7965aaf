#pragma once
// Files beside the program, in the program's folder as the platform gives it.

#include <string>
#include <string_view>

namespace veltrana {

class Session;

// The program's folder, without a trailing separator.
std::string ProgramFolder(Session& session);

// ProgramFolder + "\" + the file-name part of Path.
std::string FileInBaseFolder(Session& session, std::string_view path);

}  // namespace veltrana
