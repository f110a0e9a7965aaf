/*
 * Opens a phase for the phasing side and settles which of its major powers must decide. It starts
 * from that side's powers in the game, strikes out those that cannot act, stores the rest on the
 * game and makes them the deciders. When all have passed or none is left, it terminates the phase
 * and returns false.
 */
#include "phases/impulse_phase_start.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/phase_control.h"
#include "game/session.h"
#include "game/phase_obj.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"

namespace veltrana {

bool StartImpulsePhase(Session& session, TPhaseObj& Phase,
                       const std::function<bool(const TMajorCountry&)>& CanAct) {
  TKROVGame& game = *session.Game();
  if (AllPhasingMPsPassed(session)) {
    Phase.Terminate(true);
    return false;
  }
  game.BypassSide(game.FPhasingSide);
  TMajorCountrySet need =
      game.FPhasingSide == TSides::sdAllied ? AlliedMajorPowersInGame() : AxisMajorPowersInGame();
  // Vichy France acts through its controller.
  need &= static_cast<TMajorCountrySet>(~MajorSetOf(TMajorCountries::mcVichyFrance));
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<TMajorCountries>(mc);
    if (!InMajorSet(need, value)) continue;
    const TMajorCountry* power = session.countries ? session.countries->Major(value) : nullptr;
    // CanAct is tested last, so it only receives a power that exists, has not passed and is not
    // completely conquered.
    const bool acts = power != nullptr && power->Action_Choice != TMPAction::aPass &&
                      !power->CompletelyConquered && CanAct(*power);
    if (!acts) need &= static_cast<TMajorCountrySet>(~MajorSetOf(value));
  }
  game.NeedToDecideMajorPowers = need;
  game.SkippedMajorPowers = 0;
  // The empty set is already stored on the game by now, so no deciders of an earlier phase linger.
  if (need == 0) {
    Phase.Terminate(true);
    return false;
  }
  SetDeciderGroup(session, need);
  if (const TUnitStackTable* grid = UnitStacks(session).UnitStackTable.get()) {
    grid->ComputeSelectable(false, false, TSides::sdNone);
  }
  session.Shell().ShowPhase(true);
  EnableDoneConditionally(session);
  return true;
}

}  // namespace veltrana
