#pragma once
// File names as the rules build them. Paths are written with "\" as the
// folders of the data files are named; paths from the platform carry "/".
// Both count as separators, and an extension belongs to the last part of a
// path only, so a folder such as ".local" never gives a file an extension.

#include <string>
#include <string_view>

namespace veltrana {

constexpr bool IsPathSeparator(char c) {
  return c == '\\' || c == '/';
}

// Everything after the last separator.
std::string_view ExtractFileName(std::string_view path);

// Everything before the last separator (without it); "" when there is none.
std::string_view ExtractFilePath(std::string_view path);

// The extension of the file-name part with its dot; "" when there is none.
std::string_view ExtractFileExt(std::string_view path);

// FileName unchanged when it has an extension, else FileName + Ext.
std::string AddDefaultExt(std::string_view fileName, std::string_view ext);

// The file-name part of Path without its extension.
std::string FileNameWithoutExt(std::string_view path);

// The file-name part of Path up to its first period (the name of a saved
// game or a layout, however many periods follow).
std::string FileNameUpToFirstPeriod(std::string_view path);

// AddDefaultExt(FileNameWithoutExt(Path), Ext).
std::string FileNameWithExt(std::string_view path, std::string_view ext);

// Path without a trailing separator when it is longer than 3 characters, so
// that a drive root such as "C:\" keeps its backslash.
std::string RemoveTrailingBackslash(std::string_view path);

}  // namespace veltrana
