#include "platform/file_store.h"

#include <filesystem>
#include <system_error>

namespace veltrana::platform {

bool FileStore::Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

bool FileStore::Remove(const std::string& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
  return !std::filesystem::exists(path, error);
}

}  // namespace veltrana::platform
