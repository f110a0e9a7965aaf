#pragma once
// Paths as the rules write them ("\Data\Map Data\Standard Map .CSV", folders
// in any case) mapped to paths of this machine.

#include <string>
#include <string_view>

namespace veltrana::platform {

// The path with "\" turned into "/". When that path does not exist, each
// component is looked up in its folder without regard to case (ASCII), so
// that "\Data\Map Data\" finds "data/Map Data/". A component that cannot be
// found is kept as written, and so are the ones after it.
std::string NativePath(std::string_view path);

// Whether the path names an existing folder or file, looked up as NativePath does.
bool FolderExists(std::string_view path);
bool FileExists(std::string_view path);

}  // namespace veltrana::platform
