#pragma once
// Who holds each hex after a conquest: decided once over the map for one
// conquering power and one conquered country, each change recorded.

#include <functional>
#include <vector>

#include "countries/country_types.h"

namespace veltrana {

class Session;
class TGovernedArea;
class TMajorCountry;
class TUnit;
struct TConquestFindings;

struct TConquestHexControl {
  const TConquestFindings& Findings;
  TMajorCountry& M;         // the conquering power
  TGovernedArea& X;         // the conquered country
  bool Complete = false;    // the conquest is complete
  bool Surrendered = false;
  bool VichyForming = false;
  bool VichyCollapse = false;
  // When given: the units left behind are dealt with (overrun by M, those
  // that still exist listed here), and units of the other side leave hexes
  // that change hands. Transfer hands a unit of a completely conquered minor
  // country to its controlling major power.
  std::vector<TUnit*>* Overrun = nullptr;
  // The search of the map, run on the master alone: the units that leave a
  // hex go to their stacks through records, so every computer fills them
  // alike; an overrun's destruction travels too, and what gets away waits on
  // the master's rebase stack alone (listed in Overrun) until the search's
  // end decides whether it stays.
  bool Search = false;
  std::function<void(TUnit&)> Transfer{};
};

// Visits every land hex, rows outer, and records each change of a hex's
// controller (kind 273).
void UpdateHexControl(Session& session, const TConquestHexControl& C);

// The major power the units next to the hex give it: the first counting
// unit's power (one of X's own gives way to another power's), else the
// hex's conqueror when another power than M conquered it, else M.
TMajorCountry* NeighboursController(Session& session, const TConquestHexControl& C,
                                    std::int32_t Column, std::int32_t Row);

}  // namespace veltrana
