/*
 * Builds paths beside the program, dropping any folder in the given path: "x\a.dat" becomes the
 * program's folder plus "\a.dat".
 */
#include "ui/program_folder.h"

#include "game/session.h"
#include "tables/file_names.h"

namespace veltrana {

std::string ProgramFolder(Session& session) {
  return session.Program().ProgramFolder();
}

std::string FileInBaseFolder(Session& session, std::string_view path) {
  return ProgramFolder(session) + '\\' + std::string(ExtractFileName(path));
}

}  // namespace veltrana
