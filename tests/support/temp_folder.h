#pragma once
// A fresh folder under the system's temporary folder, removed with everything
// in it when the test ends.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace veltrana::testing {

class TempFolder {
 public:
  TempFolder() {
    std::random_device random;
    path_ = std::filesystem::temp_directory_path() /
            ("veltrana-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // The folder as text with "/" separators and no trailing one.
  std::string Str() const { return path_.generic_string(); }

  // Makes the folders of `relative` and a file there holding `content`.
  void AddFile(std::string_view relative, std::string_view content = "") const {
    const auto file = path_ / std::filesystem::path(relative);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << content;
  }
  void AddFolder(std::string_view relative) const {
    std::filesystem::create_directories(path_ / std::filesystem::path(relative));
  }

 private:
  std::filesystem::path path_;
};

}  // namespace veltrana::testing
