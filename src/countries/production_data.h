#pragma once
// What a production computation counts for one major power: its factories,
// its oil and other resources, and the build points they give. The
// computation clears every figure at its start and fills them as it goes.

#include <array>

#include "countries/country_types.h"

namespace veltrana {

struct TProductionData {
  // Factories controlled, damaged but counted usable, without a resource,
  // with a resource.
  int FControlled = 0;
  int FDamaged = 0;
  int FIdle = 0;
  int FProducing = 0;
  // Oil resources: controlled, received by trade, sent by trade, shipped
  // overseas, without route, idle, lost to strategic bombing, damaged,
  // producing.
  int ORControlled = 0;
  int ORReceived = 0;
  int ORSent = 0;
  int ORShipped = 0;
  int ORNoPath = 0;
  int ORIdle = 0;
  int ORLostSB = 0;
  int ORDamaged = 0;
  int ORProducing = 0;
  // Other resources: controlled, received, sent, shipped overseas, without
  // route, idle, lost to an enemy zone of control, producing.
  int RControlled = 0;
  int RReceived = 0;
  int RSent = 0;
  int RShipped = 0;
  int RNoPath = 0;
  int RIdle = 0;
  int RLostEZOC = 0;
  int RProducing = 0;
  // Resources of either kind producing.
  int TRProducing = 0;
  // Factory production lost to strategic bombing.
  int FProductionLostSB = 0;
  // The production multiple of the power.
  long double PMultiple = 0;
  // Build points produced this turn.
  int BPProduced = 0;
  // Build points received and sent by trade.
  int BPReceived = 0;
  int BPSent = 0;
  // Build points without a route.
  int BNoPath = 0;
  // Saved oil points at the start, oil saved at the end, saved oil points
  // producing, saved oil points used.
  int SORAtStart = 0;
  int ORSavedEnd = 0;
  int SORProducing = 0;
  int SORUsed = 0;
  // Saved build points at the start of the turn, build points saved.
  int SBPAtStart = 0;
  int BPSaved = 0;
  // Production points of the optional rule Mealtide.
  int PPMealtide = 0;
  // Build points available to spend.
  int BPAvailable = 0;

  friend bool operator==(const TProductionData&, const TProductionData&) = default;
};

// One per major power, by TMajorCountries.
using TProductionTable = std::array<TProductionData, kMajorCountryCount>;

}  // namespace veltrana
