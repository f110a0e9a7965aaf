#pragma once
// What strategic and carpet bombing share as phases: a fighter reaches its
// target with its interception range, escorts and interceptors are chosen
// alike, the intercepted-bombing list is emptied at clean-up, and the attack
// step starts with the master's roll of the first attack hex.

#include <optional>
#include <string>

#include "airmissions/air_mission_phase.h"
#include "airmissions/bombing_roll.h"
#include "world/surprise_hexes.h"

namespace veltrana::bombing {

class TBombingMissionPhase : public TAirMissionPhase {
 public:
  using TAirMissionPhase::TAirMissionPhase;

 protected:
  bool Reaches(Session& session, const TUnit& U, TSmallPoint Hex);
  bool MayEscort(Session& session, const TUnit& U) override;
  bool MayIntercept(Session& session, const TUnit& U) override;
  void CleanUpSteps(Session& session) override;

  struct TFirstHexRoll {
    TAirAttackHex Entry;
    TBombingRoll Roll;
  };
  // Merges the day and night hexes and clears the results; on the master,
  // with a hex to attack, copies the first hex's units into the mission's
  // target stack and rolls its bombing (Label names the phase in the die's
  // text). Nothing on the other computers or with no hex.
  std::optional<TFirstHexRoll> RollTheFirstHex(Session& session, const std::string& Label);
};

}  // namespace veltrana::bombing
