#pragma once
// Where the rules replace whole files (saved games, screen layouts), make
// their folders, ask when a file was written and read back what they wrote:
// every file is written as WriteFileAtomically does, so a failed write leaves
// the old file as it was. Tests keep the files in memory, or write them to a
// disk that runs out of room midway.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace veltrana::platform {

class FileStore {
 public:
  virtual ~FileStore() = default;
  // The whole content of the file at `path` (a native path) becomes `bytes`.
  // False with the reason in `error`; the old file is then untouched.
  virtual bool Replace(const std::string& path, std::string_view bytes, std::string& error) = 0;
  // Makes the folder with every missing parent; true when it exists after.
  virtual bool CreateFolders(const std::string& path) = 0;
  // When the file was last written, in local time; none when that cannot be
  // told (the header of a very old saved game shows it as its save time).
  virtual std::optional<LocalDateTime> ModifiedAt(const std::string& path) = 0;
  // The names (without the folder) of the files in the folder whose
  // extension is `extension` in any case, sorted by name; none when the
  // folder does not exist.
  virtual std::vector<std::string> ListFiles(const std::string& folder,
                                             std::string_view extension) = 0;
  // Whether the file exists.
  virtual bool Exists(const std::string& path);
  // Whether the folder exists.
  virtual bool FolderExists(const std::string& path);
  // The whole content of the file; none when it cannot be read.
  virtual std::optional<std::string> Read(const std::string& path);
  // Deletes the file; true when it is gone afterwards (also when it never
  // was there).
  virtual bool Remove(const std::string& path);
};

}  // namespace veltrana::platform
