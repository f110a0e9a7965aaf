/*
 * Replaces a file by way of a temporary one, using POSIX calls in a fixed order: create, set the
 * mode, write, sync, close, rename, sync the folder. Syncing before the rename keeps the new name
 * from pointing at content that is not yet on disk. A failure up to the rename removes the
 * temporary file and puts the system's reason in the error text.
 */
#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>

namespace veltrana::platform {

namespace {

std::string Reason(const std::string& what, int code) {
  return what + ": " + std::strerror(code);
}

// One write may take only part of the bytes, so the loop goes on with the rest. With 10 bytes and
// a capacity of 4, four are written and the next pass fails with ENOSPC.
bool WriteAll(int fd, std::string_view bytes, std::size_t capacity) {
  while (!bytes.empty()) {
    if (capacity == 0) {
      errno = ENOSPC;
      return false;
    }
    const ssize_t written = ::write(fd, bytes.data(), std::min(bytes.size(), capacity));
    if (written < 0) {
      // A signal interrupted the call before anything was written, so the same bytes are tried
      // again.
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
    capacity -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
  return WriteFileAtomically(path, bytes, error, std::numeric_limits<std::size_t>::max());
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         std::size_t capacity) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  // The temporary file must lie in the target's folder, because a rename cannot cross file
  // systems. mkstemp overwrites the six X in place.
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();

  const int fd = ::mkstemp(temp.data());
  if (fd < 0) {
    error = Reason("cannot create a temporary file beside " + path, errno);
    return false;
  }
  const auto fail = [&](const std::string& what) {
    // The reason is taken first, since close and unlink may change errno.
    error = Reason(what + " " + path, errno);
    ::close(fd);
    ::unlink(temp.c_str());
    return false;
  };
  // mkstemp makes the file readable by its owner only; a settings file is an
  // ordinary file of the user.
  if (::fchmod(fd, 0644) != 0) return fail("cannot set the mode of");
  if (!WriteAll(fd, bytes, capacity)) return fail("cannot write");
  if (::fsync(fd) != 0) return fail("cannot sync");
  // The descriptor must not be closed a second time after a failed close, so this branch does not
  // use fail.
  if (::close(fd) != 0) {
    error = Reason("cannot close " + path, errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = Reason("cannot replace " + path, errno);
    ::unlink(temp.c_str());
    return false;
  }
  // The rename is only durable once the folder's entry is on disk.
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace veltrana::platform
