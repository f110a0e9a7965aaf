/*
 * Finds files on a case-sensitive disk from paths written with backslashes and in any case.
 * NativePath does the mapping, and the folder, file and listing functions pass their paths through
 * it first. File system errors end in false, an empty list or an unresolved path component.
 * Nothing is cached, so each call looks at the disk as it is then.
 */
#include "platform/files.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace veltrana::platform {

namespace fs = std::filesystem;

namespace {

// Only A to Z are folded, independent of the locale; bytes of accented letters must match exactly.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

// The entry of `folder` whose name matches `name` without regard to case; the
// first by byte order when several do, so that the answer does not hang on the
// order in which the folder is listed.
std::optional<std::string> FindIgnoringCase(const fs::path& folder, std::string_view name) {
  std::error_code error;
  fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, error);
  if (error) return std::nullopt;
  std::optional<std::string> found;
  for (const fs::directory_iterator end; it != end; it.increment(error)) {
    if (error) break;
    std::string entry = it->path().filename().string();
    // Upper case sorts before lower case in byte order, so with both "DATA" and "data" present,
    // "DATA" is chosen.
    if (SameIgnoringCase(entry, name) && (!found || entry < *found)) found = std::move(entry);
  }
  return found;
}

}  // namespace

std::string NativePath(std::string_view path) {
  std::string slashed(path);
  for (char& c : slashed) {
    if (c == '\\') c = '/';
  }
  // A path that exists as written is returned at once, so an exact match wins over one that
  // differs in case.
  if (slashed.empty() || Exists(slashed)) return slashed;

  std::vector<std::string_view> parts;
  std::string_view rest(slashed);
  while (!rest.empty()) {
    const auto at = rest.find('/');
    const std::string_view part = rest.substr(0, at);
    // Empty parts are dropped, so "a//b" gives "a" and "b". The parts are views into slashed,
    // which must stay unchanged while they are in use.
    if (!part.empty()) parts.push_back(part);
    if (at == std::string_view::npos) break;
    rest.remove_prefix(at + 1);
  }

  std::string resolved = slashed.front() == '/' ? "/" : "";
  bool searching = true;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) resolved += '/';
    const std::string_view part = parts[i];
    // The name as written is tried before the folder is searched. "." and ".." are kept as they
    // are, because a directory listing does not contain them.
    if (searching && part != "." && part != ".." && !Exists(resolved + std::string(part))) {
      if (auto match = FindIgnoringCase(resolved, part)) {
        resolved += *match;
        continue;
      }
      // Once a component is missing there is no folder to search for the later ones, so they are
      // added as written.
      searching = false;
    }
    resolved += part;
  }
  if (slashed.back() == '/' && !parts.empty()) resolved += '/';
  return resolved;
}

bool FolderExists(std::string_view path) {
  if (path.empty()) return false;
  std::error_code error;
  return fs::is_directory(NativePath(path), error);
}

bool FileExists(std::string_view path) {
  if (path.empty()) return false;
  std::error_code error;
  return fs::is_regular_file(NativePath(path), error);
}

bool HasExtension(std::string_view name, std::string_view extension) {
  // Only the text after the last dot counts: "Map .CSV" matches "csv", and the extension is passed
  // without its dot. A name with no dot matches nothing.
  const std::size_t dot = name.find_last_of('.');
  return dot != std::string_view::npos && SameIgnoringCase(name.substr(dot + 1), extension);
}

std::vector<std::string> ListFilesOnDisk(std::string_view folder, std::string_view extension) {
  std::vector<std::string> names;
  if (folder.empty()) return names;
  std::error_code error;
  fs::directory_iterator entry(NativePath(folder), error);
  if (error) return names;
  for (; entry != fs::directory_iterator(); entry.increment(error)) {
    if (error) break;
    // A separate error code keeps a failed check on one entry from ending the listing; that entry
    // is just skipped.
    std::error_code kind;
    if (!entry->is_regular_file(kind)) continue;
    std::string name = entry->path().filename().string();
    if (HasExtension(name, extension)) names.push_back(std::move(name));
  }
  // The directory's own order is unspecified, so sorting by bytes gives the same list each time.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace veltrana::platform
