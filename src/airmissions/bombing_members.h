#pragma once
// The air missions against the ground and the ports: strategic bombing,
// carpet bombing and ground support, each a member of the air-mission
// frame giving it only its own rules.

#include <memory>

#include "game/phase_obj.h"

namespace veltrana {

std::unique_ptr<TPhaseObj> CreateStrategicBombingPhase();
std::unique_ptr<TPhaseObj> CreateCarpetBombingPhase();
std::unique_ptr<TPhaseObj> CreateGroundSupportPhase();

}  // namespace veltrana

namespace veltrana {

class Session;
class TLandCombatHex;

// The support each side gives a land combat from the hex's map stack:
// flying bombers' tactical factors (a tank buster's doubled against enemy
// armour), bombarding land units' bombardment; all doubled in a surprised
// hex. Not yet capped by the combat's own factors.
struct TSupportSums {
  double Attacker = 0;
  double Defender = 0;
};
TSupportSums GroundSupportSums(Session& session, const TLandCombatHex& Combat);

}  // namespace veltrana
