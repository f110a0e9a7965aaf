#pragma once
// The screen layout file (.SLY): lines of comma-separated fields ended by
// CR LF, truth values "-1" and "0" (any other number reads as true). A line
// of a window that is not to exist holds the single field "0".

#include <string>
#include <string_view>

#include "mapview/screen_layout.h"

namespace veltrana {

// The most detailed maps, and names of one list, a file may hold.
inline constexpr int kMaxSLYDetailedMaps = 30;
inline constexpr int kMaxSLYNames = 1000;

// The file's text for the layout; Version is the program's version text.
std::string WriteSLY(const TScreenLayout& Layout, const std::string& Version);

struct TSLYReadResult {
  bool Ok = false;
  // The line (from 1) that did not read.
  int FailedLine = 0;
  // The file held no detailed map: the layout got the default one.
  bool NoDetailedMap = false;
};

// Reads the file into Layout, which holds the values the windows gave for
// what the file does not fill. Positions far right or low are pulled back
// to 300 pixels inside the desktop. On failure Layout is half read: callers
// read into a copy and keep it only when it read whole.
TSLYReadResult ReadSLY(std::string_view Text, TScreenLayout& Layout, const TLayoutScreen& Screen,
                       TSmallPoint Capital);

}  // namespace veltrana
