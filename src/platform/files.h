#pragma once
// Paths as the rules write them ("\Data\Map Data\Standard Map .CSV", folders
// in any case) mapped to paths of this machine.

#include <string>
#include <string_view>
#include <vector>

namespace veltrana::platform {

// The path with "\" turned into "/". When that path does not exist, each
// component is looked up in its folder without regard to case (ASCII), so
// that "\Data\Map Data\" finds "data/Map Data/". A component that cannot be
// found is kept as written, and so are the ones after it.
std::string NativePath(std::string_view path);

// Whether the path names an existing folder or file, looked up as NativePath does.
bool FolderExists(std::string_view path);
bool FileExists(std::string_view path);

// Whether the name ends in "." and the extension, in any case.
bool HasExtension(std::string_view name, std::string_view extension);
// The names of the files in the folder (looked up as NativePath does) with
// the extension, sorted by name; none when the folder cannot be listed.
std::vector<std::string> ListFilesOnDisk(std::string_view folder, std::string_view extension);

}  // namespace veltrana::platform
