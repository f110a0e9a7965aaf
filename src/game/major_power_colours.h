#pragma once
// The local major power's colours that panels take (the zoom bar's thumb
// and caption colours), by major power number; 0 also serves without a
// local major power.

#include "countries/unit_colors.h"

namespace veltrana {

class Session;

struct TMajorPowerColours {
  TColor Panel = 0;  // $00BBGGRR
  TColor Font = 0;
};

TMajorPowerColours MajorPowerColours(int Number);
// 0 without a game or a local major power, else its number (0 to 8).
int ThemeIndex(const Session& session);

// A themed window's colours: the local major power's panel and font, and
// whether its labels wear them (not for the United States, nor without a
// local major power).
struct TThemedFormColours {
  TMajorPowerColours Colours;
  bool LabelsInPowerColours = false;
};
TThemedFormColours ThemedFormColours(const Session& session);

}  // namespace veltrana
