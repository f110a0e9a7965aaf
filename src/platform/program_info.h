#pragma once
// What the program knows of itself: its version and its folders.

#include <cstdint>
#include <string>

namespace veltrana::platform {

struct VersionInfo {
  std::uint16_t major = 1;
  std::uint16_t minor = 0;
  std::uint16_t release = 0;
  std::uint16_t build = 0;
  bool debugBuild = false;    // marked as a debug build
  bool specialBuild = false;  // marked as a special (demo) build
};

class ProgramInfo {
 public:
  virtual ~ProgramInfo() = default;

  virtual VersionInfo Version() const = 0;

  // The folder of the program's read-only files (data, pictures, help texts),
  // without a trailing separator.
  virtual std::string ProgramFolder() const = 0;

  // The folder of the files the program writes (saved games, settings, logs),
  // without a trailing separator.
  virtual std::string UserFolder() const = 0;
};

}  // namespace veltrana::platform
