#pragma once
// The game of the economy's two-computer tests: Anna (the Axis) at the
// first computer, Ben (the Allies) at the second, Anna deciding on both,
// on the stack tests' world, standing in a phase.

#include <cstdint>
#include <memory>

#include "../units/stack_fixture.h"
#include "game/phase_types.h"
#include "support/game_fixture.h"
#include "units/unit_table.h"

namespace veltrana::testing {

inline void BuildTwoPlayerStackGame(Computer& c, std::int32_t localPlayer, TPhase phase) {
  BuildTwoPlayerGame(c, 2, localPlayer);
  c.session.Game()->FDeciderP = c.session.players->GetItem(0);
  c.session.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(c.session);
  c.session.Game()->BypassPhase(phase);
}

}  // namespace veltrana::testing
