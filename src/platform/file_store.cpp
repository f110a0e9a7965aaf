/*
 * Default disk versions of the store's lookups, reading and deleting. The file system queries take
 * an error_code, so a path that cannot be examined is reported through the result instead of an
 * exception. Paths are used exactly as given, without NativePath's search.
 */
#include "platform/file_store.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace veltrana::platform {

bool FileStore::Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

bool FileStore::FolderExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_directory(path, error);
}

std::optional<std::string> FileStore::Read(const std::string& path) {
  // This turns folders away too, since Exists accepts only regular files.
  if (!Exists(path)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool FileStore::Remove(const std::string& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
  // The answer comes from looking again, not from remove's result, which is also false for a file
  // that was not there.
  return !std::filesystem::exists(path, error);
}

}  // namespace veltrana::platform
