#pragma once
// The phase and air subphase that the stack and placement rules read: the
// set-up and no air subphase while no game exists.

#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit_vocabulary.h"

namespace veltrana {

inline TPhase GamePhase(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? game->Phase() : TPhase::pSetup;
}

inline TAirSubPhase GameAirSubPhase(const Session& session) {
  const TKROVGame* game = session.Game();
  return game != nullptr ? static_cast<TAirSubPhase>(game->FAirSubPhase) : TAirSubPhase::AspNone;
}

// For the stacks, which do not lead to their session yet.
inline TPhase GamePhase() {
  return GamePhase(CurrentSession());
}

inline TAirSubPhase GameAirSubPhase() {
  return GameAirSubPhase(CurrentSession());
}

}  // namespace veltrana
