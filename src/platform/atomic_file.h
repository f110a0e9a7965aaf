#pragma once
// Every file the program writes is replaced whole or not at all: the bytes go
// to a temporary file in the same folder, which is synced to disk and renamed
// over the old one, and then the folder is synced. A failed write, a full disk
// or a power cut leaves the old file as it was.

#include <string>
#include <string_view>

namespace veltrana::platform {

// Writes `bytes` as the whole content of the file at `path` (a native path).
// False with the reason in `error` when the file could not be written; the
// old file is then untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace veltrana::platform
