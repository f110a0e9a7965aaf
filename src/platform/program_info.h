#pragma once
// What the program knows of itself: its version and its folders.

#include <cstdint>
#include <string>

namespace veltrana::platform {

// This program is release 4.1.0: a release that no saved game of the known
// releases names, and newer than all of them, so that the saved-game version
// questions all answer false for its own files and new games.
struct VersionInfo {
  std::uint16_t major = 4;
  std::uint16_t minor = 1;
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
