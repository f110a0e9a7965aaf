#include "phases/phase_obj.h"

#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"

namespace veltrana {

void TPhaseObj::TerminateMajorPower(TMajorCountries MajPow) {
  TerminateMajorPowerDefault(CurrentSession(), *this, MajPow);
}

void TPhaseObj::Terminate() {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (game != nullptr && IsMasterComputer(session)) game->SetPendingPhase(SuccessorPhase(FName));
}

TPhase SuccessorPhase(TPhase phase) {
  if (phase >= TPhase::pGameEnd) return phase == TPhase::pGameEnd ? TPhase::pQuit : phase;
  return static_cast<TPhase>(static_cast<int>(phase) + 1);
}

std::unique_ptr<TPhaseObj> CreatePhaseObject(TPhase phase) {
  switch (phase) {
    case TPhase::pSetup:
    case TPhase::pQuit:
    case TPhase::pNone:
      return nullptr;
    default:
      return std::make_unique<TPhaseObj>(phase);
  }
}

}  // namespace veltrana
