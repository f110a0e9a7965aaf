#pragma once
// The units that abort, gathered for the rules that move them away: the
// naval abort queue of the air-mission phases with its running queue
// number, the aborting ships of each side and the aborting aircraft. Each
// list holds unit numbers in the order the units joined.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace veltrana {

struct TAbortingUnits {
  std::vector<std::uint16_t> NavalAbortQueue;
  std::vector<std::uint16_t> AxisAbortingShips;
  std::vector<std::uint16_t> AlliedAbortingShips;
  std::vector<std::uint16_t> AbortingAircraft;
  // The last queue number given.
  std::int32_t AbortQueueCounter = 0;
  // The queue number being served (100000 for none).
  std::int32_t CurrentAbortQueueNumber = 0;

  // Adds the unit unless it is there already; whether it joined.
  static bool Join(std::vector<std::uint16_t>& List, std::uint16_t UnitID) {
    if (std::find(List.begin(), List.end(), UnitID) != List.end()) return false;
    List.push_back(UnitID);
    return true;
  }
};

}  // namespace veltrana
