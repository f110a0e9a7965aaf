/*
 * Joins the running program's version numbers with dots, leaving out zero parts that no flag asks
 * for.
 */
#include "ui/program_version.h"

#include "game/session.h"

namespace veltrana {

std::string ProgramVersionText(bool showMinor, bool showRelease, bool showBuild) {
  const platform::VersionInfo version = CurrentSession().Program().Version();
  std::string text = std::to_string(version.major);
  if (version.minor != 0 || showMinor || showRelease || showBuild) {
    text += '.' + std::to_string(version.minor);
  }
  if (version.release != 0 || showRelease || showBuild) {
    text += '.' + std::to_string(version.release);
  }
  if (version.build != 0 || showBuild) text += '.' + std::to_string(version.build);
  if (version.debugBuild) text += " (Debug)";
  if (version.specialBuild) text += " (Demo)";
  return text;
}

}  // namespace veltrana
