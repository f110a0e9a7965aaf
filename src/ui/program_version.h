#pragma once
// The program's version as text. Saved games, set-ups, screen layouts and the
// record log carry it and compare it when they are read back, so its form
// must not change.

#include <string>

namespace veltrana {

// "major", then ".minor" when it is not 0 or any flag is set, ".release" when
// it is not 0 or ShowRelease or ShowBuild is set, ".build" when it is not 0 or
// ShowBuild is set; " (Debug)" and " (Demo)" for debug and special builds.
// Every caller passes (true, true, false): "1.0.0", or "1.0.0.7" for build 7.
std::string ProgramVersionText(bool showMinor, bool showRelease, bool showBuild);

}  // namespace veltrana
