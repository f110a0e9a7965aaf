#pragma once
// What a production computation counts for one major power: here the build
// point figures that the trade assignment reads and writes. The computation
// clears them at its start and fills them as it goes.

#include <array>

#include "countries/country_types.h"

namespace veltrana {

struct TProductionData {
  // The production multiple of the power.
  double PMultiple = 1.0;
  // Build points produced this turn.
  int BPProduced = 0;
  // Build points received and sent by trade.
  int BPReceived = 0;
  int BPSent = 0;
  // Saved build points at the start of the turn.
  int SBPAtStart = 0;
  // Build points the power may spend in the production dialog.
  int BPAvailable = 0;
};

// One per major power, by TMajorCountries.
using TProductionTable = std::array<TProductionData, kMajorCountryCount>;

}  // namespace veltrana
