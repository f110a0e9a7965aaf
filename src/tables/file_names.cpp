/*
 * Cuts paths at their last separator and joins the parts into new names. The Extract functions
 * return views into the caller's text, which must outlive them, while the others return strings of
 * their own. FileNameWithExt strips the folder and extension first, then lets AddDefaultExt decide
 * on the new one.
 */
#include "tables/file_names.h"

namespace veltrana {

namespace {

std::size_t LastSeparator(std::string_view path) {
  return path.find_last_of("\\/");
}

}  // namespace

std::string_view ExtractFileName(std::string_view path) {
  const auto at = LastSeparator(path);
  // A path ending in a separator gives an empty name, since substr may start at the very end.
  return at == std::string_view::npos ? path : path.substr(at + 1);
}

std::string_view ExtractFilePath(std::string_view path) {
  const auto at = LastSeparator(path);
  return at == std::string_view::npos ? std::string_view() : path.substr(0, at);
}

std::string_view ExtractFileExt(std::string_view path) {
  const std::string_view name = ExtractFileName(path);
  const auto dot = name.rfind('.');
  // The last period decides: "a.b.sav" gives ".sav". A name ending in a period gives ".", which is
  // not empty, so AddDefaultExt leaves it alone.
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

std::string AddDefaultExt(std::string_view fileName, std::string_view ext) {
  std::string result(fileName);
  if (ExtractFileExt(fileName).empty()) result += ext;
  return result;
}

std::string FileNameWithoutExt(std::string_view path) {
  const std::string_view name = ExtractFileName(path);
  return std::string(name.substr(0, name.size() - ExtractFileExt(name).size()));
}

std::string FileNameUpToFirstPeriod(std::string_view path) {
  const std::string_view name = ExtractFileName(path);
  return std::string(name.substr(0, name.find('.')));
}

std::string FileNameWithExt(std::string_view path, std::string_view ext) {
  return AddDefaultExt(FileNameWithoutExt(path), ext);
}

std::string RemoveTrailingBackslash(std::string_view path) {
  if (path.size() > 3 && IsPathSeparator(path.back())) path.remove_suffix(1);
  return std::string(path);
}

}  // namespace veltrana
