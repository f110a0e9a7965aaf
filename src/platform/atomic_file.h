#pragma once
// Every file the program writes is replaced whole or not at all: the bytes go
// to a temporary file in the same folder, which is synced to disk and renamed
// over the old one, and then the folder is synced. A failed write, a full disk
// or a power cut leaves the old file as it was.

#include <cstddef>
#include <string>
#include <string_view>

namespace veltrana::platform {

// Writes `bytes` as the whole content of the file at `path` (a native path).
// False with the reason in `error` when the file could not be written; the
// old file is then untouched and no temporary file is left behind.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

// The same on a disk that takes only `capacity` more bytes: the write fails
// with "No space left on device" once they are written. Tests of full disks
// use it; the steps after a failed write are the ones above.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         std::size_t capacity);

}  // namespace veltrana::platform
