/*
 * Runs the naval, rail and land movement phases on one shared course. Initialize cleans up,
 * narrows the phasing side's powers to those that can still move and stores them in the game as
 * the deciders; Terminate cleans up behind the moves and ends the phase. The derived classes
 * supply the clean-up and the test for a decider, and their TerminateMajorPower hands the decision
 * on when a power is done. The naval phase also keeps flags in the session's control data for the
 * free move numbers, which can be rebuilt from the numbers the ships carry.
 */
#include "phases/movement_phases.h"

#include <array>

#include "airmissions/air_phase_cleanup.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/phase_control.h"
#include "game/player.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "units/air_unit_actions.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "units/unit_move_apply.h"
#include "phases/foreign_troop_check.h"
#include "phases/naval_combat_phases.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "game/main_form_services.h"
#include "units/naval_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

using enum TPhase;

constexpr std::uint8_t kMovementNoLimit = 255;
// Move numbers run from 1 to 3 for each power. The free flags lie in one flat array, three to a
// power, so number 2 of the power with value 4 is at 4 * 3 + 2 - 1 = 13.
constexpr std::uint8_t kNumbers = 3;
constexpr std::uint8_t kMovementInternetPlay = 2;
constexpr std::uint8_t kMovementEmailPlay = 4;

// Null when the session has no unit stacks; the callers test for it and then have no units to work
// on.
TUnitStackTable* MovementGrid(Session& session) {
  return session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
}

// Some legal unit the power controls can move in the phase.
bool ControlsAMover(Session& session, const TMajorCountry& Power) {
  // Without a grid the answer is no, which drops the power from the deciders.
  const TUnitStackTable* grid = MovementGrid(session);
  return grid != nullptr && grid->DoesAnyUnit([&Power](TUnit& U) {
    return U.Legal() && U.ControllingMajorCountry() == Power.ID &&
           U.CanMoveInPhase(TAirSubPhase::AspNone);
  });
}

// The phasing side's units on the map start the phase with no movement
// used: the land units, and in the rail phase the aircraft too.
void ResetMovement(Session& session, bool AirToo) {
  const TUnitStackTable* grid = MovementGrid(session);
  if (grid == nullptr) return;
  const TSides phasing = session.Game()->FPhasingSide;
  grid->ProcessEachUnit([&](TUnit& U) {
    if (U.Side() != phasing) return;
    if (IsLandType(U.UnitType()) || (AirToo && U.IsAirUnit())) U.SetMPUsed(0);
  });
}

std::int32_t PlayerCount(const Session& session) {
  return session.players ? session.players->Count() : 0;
}

}  // namespace

void SetNavalMoveNumbers(Session& session, TMajorCountrySet Deciders) {
  // Two passes: the first frees the numbers of the limited deciders and notes these powers here,
  // the second walks the grid once and sets their ships back to 0. A number left on a ship would
  // count as used when RebuildNavalMoveNumbers reads it.
  TMajorCountrySet numbered = 0;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<TMajorCountries>(mc);
    if (!InMajorSet(Deciders, value)) continue;
    const TMajorCountry* power = session.countries->Major(value);
    if (power == nullptr) continue;
    const std::uint8_t total = power->TotalLimits().NavalMoves;
    // Skipped before the power is noted, so the ships of a power without a limit keep their
    // numbers too.
    if (total == kMovementNoLimit) continue;
    FreeNavalMoveNumbers(session, value, total);
    numbered |= MajorSetOf(value);
  }
  const TUnitStackTable* grid = MovementGrid(session);
  if (numbered == 0 || grid == nullptr) return;
  grid->ProcessEachUnit([numbered](TUnit& U) {
    auto* ship = dynamic_cast<TNavalUnit*>(&U);
    const TMajorCountry* power = ship != nullptr ? UnitMajorCountry(U) : nullptr;
    if (power != nullptr && InMajorSet(numbered, power->Value)) ship->SetNavalMoveNumber(0);
  });
}

void RebuildNavalMoveNumbers(Session& session) {
  if (!session.countries) return;
  // Both tables are filled from the ships before any flag is touched: which numbers each power has
  // used, and whether it has used one at all.
  std::array<std::array<bool, kNumbers>, kMajorCountryCount> used{};
  std::array<bool, kMajorCountryCount> numbered{};
  if (const TUnitStackTable* grid = MovementGrid(session)) {
    grid->ProcessEachUnit([&used, &numbered](TUnit& U) {
      const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
      const TMajorCountry* power = ship != nullptr ? UnitMajorCountry(U) : nullptr;
      const std::uint8_t number = ship != nullptr ? ship->NavalMoveNumber() : 0;
      // A ship with 0 has no numbered move. The range test also keeps number - 1 inside the row of
      // three.
      if (power != nullptr && number >= 1 && number <= kNumbers) {
        used[static_cast<std::size_t>(power->Value)][number - 1u] = true;
        numbered[static_cast<std::size_t>(power->Value)] = true;
      }
    });
  }
  const TKROVGame* game = session.Game();
  const bool navalPhase = game != nullptr && game->Phase() == TPhase::pNavalMovement;
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<TMajorCountries>(mc);
    const TMajorCountry* power = session.countries->Major(value);
    // A power not in the game never has its numbers freed.
    if (power == nullptr || !power->LegalCountry()) continue;
    // Numbers are freed when a naval movement phase starts, for its
    // deciders: the phasing side's powers in that phase, and a power whose
    // ships still carry numbers since. Any other power's numbers were never
    // freed, or no longer matter until its next naval movement phase frees
    // them: none is free, as in a game that never numbered them.
    const bool phasing = navalPhase && power->Side() == game->FPhasingSide;
    if (!phasing && !numbered[static_cast<std::size_t>(mc)]) {
      FreeNavalMoveNumbers(session, value, 0);
      continue;
    }
    const std::uint8_t total = power->TotalLimits().NavalMoves;
    if (total == kMovementNoLimit) continue;
    // The limit comes first and the used numbers are struck out after it, since freeing by the
    // limit would set them free again. With a limit of 2 and a ship carrying 1, numbers 1 and 2
    // become free, then 1 is taken back and only 2 is left.
    FreeNavalMoveNumbers(session, value, total);
    for (std::uint8_t n = 1; n <= kNumbers; ++n) {
      if (used[static_cast<std::size_t>(mc)][n - 1u]) {
        session.control.NavalMoveNumberFree[static_cast<std::size_t>(mc) * kNumbers + n - 1u] =
            false;
      }
    }
  }
}

// --- The shape of the three -------------------------------------------------------------

void TPhaseMovement::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  // When all phasing powers have passed there is nothing to set up. Ending with DidNothing true
  // also skips EndCleanUp, except in Internet play.
  if (AllPhasingMPsPassed(session)) {
    Terminate(true);
    return;
  }
  game.BypassSide(game.FPhasingSide);
  SetDelayEntryActions(session, false);
  UndoClearAll(session);
  // In the rail and land phases this resets the movement used, so it has to come before Decides
  // asks which units can move.
  StartCleanUp(session);
  TMajorCountrySet need = SidePowersInGame(game.FPhasingSide);
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<TMajorCountries>(mc);
    if (!InMajorSet(need, value)) continue;
    const TMajorCountry* power = session.countries->Major(value);
    if (power == nullptr || !Decides(session, *power)) {
      // Takes just this power's bit out of the set; the cast is there because ~ widens the value
      // to int.
      need &= static_cast<TMajorCountrySet>(~MajorSetOf(value));
    }
  }
  // Stored before DecidersStart, because the naval phase reads the deciders from the game to hand
  // out its numbers.
  game.NeedToDecideMajorPowers = need;
  if (need == 0) {
    Terminate(true);
    return;
  }
  game.SkippedMajorPowers = 0;
  DecidersStart(session);
  SetDeciderGroup(session, need);
  if (TUnitStackTable* grid = MovementGrid(session)) grid->ComputeSelectable(false, true, TSides::sdNone);
  session.Shell().ShowPhase(true);
  EnableDone(session, game.LocalDeciding);
  // Comes after ComputeSelectable, as it marks the held units on top of that result.
  if (Name() != pLandMovement) ShowHeldMovingStack(session);
}

void TPhaseMovement::ShowHeldMovingStack(Session& session) {
  const TMovingStack* moving = session.unitStacks ? session.unitStacks->MovingStack.get() : nullptr;
  // With nothing held, the view is not asked to show a moving stack.
  if (moving == nullptr || moving->Count() == 0) return;
  for (std::int32_t i = 0; i < moving->Count(); ++i) {
    if (TUnit* U = moving->GetItem(i); U != nullptr && !U->AboardTransport()) {
      U->SetSelectable(true);
    }
  }
  session.Views().ShowMovingStack(true);
}

void TPhaseMovement::EnableDoneByMode(Session& session) {
  const TKROVGame& game = *session.Game();
  // The phase has ended here: nothing is left to be done. Every power done
  // ends it too, on a computer that waits for the master's change of phase
  // as well: a Done pressed there would come to the master after it.
  if (game.PhaseChanging || (game.NeedToDecideMajorPowers == 0 && game.SkippedMajorPowers == 0)) return;
  const std::uint8_t mode = session.GRL().GameMode;
  const TMajorCountry* local = game.LocalMajorPower();
  // Hot seat and other modes not tested below keep this true. In Internet play with more than two
  // players a power loses Done once it leaves the deciders; with two players, or by e-mail,
  // belonging to the phasing side is enough.
  bool enabled = true;
  if (mode == kMovementInternetPlay && PlayerCount(session) > 2) {
    enabled = local != nullptr && InMajorSet(game.NeedToDecideMajorPowers, local->Value);
  } else if (mode == kMovementInternetPlay || mode == kMovementEmailPlay) {
    enabled = local != nullptr && local->Side() == game.FPhasingSide;
  }
  EnableDone(session, enabled);
  SetIdleCheckOn(session);
}

void TPhaseMovement::Terminate(bool DidNothing) {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  // A call that comes in after the game has left this phase does nothing.
  if (game == nullptr || game->Phase() != Name()) return;
  // In Internet play the clean-up runs even when the phase did nothing.
  const bool cleanUp = !DidNothing || InternetPlay(session);
  if (cleanUp) EndCleanUp(session);
  EndAlways(session);
  // A wait leaves before EndPhase, so the phase stays current although the clean-up above has
  // already run.
  if (WaitForOverstacking(session)) return;
  if (cleanUp) CheckFTCCompliance(session);
  // Asked again because the steps above may have changed the phase, and a phase already left must
  // not be ended here.
  if (game->Phase() != Name()) return;
  // Has to precede EndPhase, so that the combat phases that follow find themselves not yet
  // initialized.
  if (Name() == pNavalMovement) ClearNavalCombatPhases(*game);
  EndPhase(session, Name(), true);
}

// --- Naval movement ---------------------------------------------------------------------

void TPhaseNavalMovement::StartCleanUp(Session& session) {
  ClearTags(session);
}

bool TPhaseNavalMovement::Decides(Session& /*session*/, const TMajorCountry& Power) {
  // Goes by CurrLimits and asks the power itself, where the rail and land phases go by TotalLimits
  // and search the grid.
  return Power.LegalCountry() && Power.CurrLimits().NavalMoves != 0 && Power.AnyCanMoveInPhase();
}

void TPhaseNavalMovement::DecidersStart(Session& session) {
  session.control.ResumedAfterInterception = false;
  SetNavalMoveNumbers(session, session.Game()->NeedToDecideMajorPowers);
}

void TPhaseNavalMovement::Process() {
  EnableDoneByMode(CurrentSession());
}

void TPhaseNavalMovement::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  // In Internet play game control is resumed before the decision is passed on.
  if (InternetPlay(session)) ResumeGameControl(session, true);
  PassDecisionOn(session, *this, MajPow, [&session] {
    if (TUnitStackTable* grid = MovementGrid(session)) grid->ComputeSelectable(false, true, TSides::sdNone);
    session.Shell().ShowPhase(true);
    EnableDone(session, true);
  });
}

void TPhaseNavalMovement::EndCleanUp(Session& session) {
  UndoClearAll(session);
  ClearAirAttackAndSurpriseHexes(session);
  ProcessDamagedNavalUnits(session);
  EndNavalMoves(session);
  if (TKROVGame* game = session.Game()) {
    // Emptied so that no starting hex is carried into a later phase.
    for (TSubStartingHexList& hexes : game->SubStartingHexes) hexes.Clear();
  }
}

// Nothing to do: damaged ships are dealt with in EndCleanUp here, while the land phase does it in
// EndAlways, whatever the phase did.
void TPhaseNavalMovement::EndAlways(Session& /*session*/) {}

// --- Rail movement ----------------------------------------------------------------------

void TPhaseRailMovement::StartCleanUp(Session& session) {
  ResetAirUnitMissions(session);
  ResetMovement(session, true);
}

bool TPhaseRailMovement::Decides(Session& session, const TMajorCountry& Power) {
  return Power.TotalLimits().RailMoves != 0 && ControlsAMover(session, Power);
}

void TPhaseRailMovement::DecidersStart(Session& /*session*/) {}

void TPhaseRailMovement::Process() {
  Session& session = CurrentSession();
  // Only ever switches Done on; a computer that is not deciding keeps the button as it was.
  if (session.Game()->LocalDeciding) EnableDone(session, true);
}

void TPhaseRailMovement::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  PassDecisionOn(session, *this, MajPow, [&session] {
    // Process looks at this flag, so it must be set for Done to be enabled there for the next
    // decider.
    session.Game()->LocalDeciding = true;
    if (TUnitStackTable* grid = MovementGrid(session)) grid->ComputeSelectable(false, true, TSides::sdNone);
    EnableDone(session, true);
  });
}

void TPhaseRailMovement::EndCleanUp(Session& session) {
  UndoClearAll(session);
  const TUnitStackTable* grid = MovementGrid(session);
  if (grid == nullptr) return;
  // Keeps sending switched off until the function returns, so it must stand before the loop that
  // changes the factories.
  TSendGRLScope quiet(session, false);
  grid->ProcessEachUnit([&session](TUnit& U) {
    if (U.UnitType() != TUnitType::utFactory) return;
    // Read before the move, because the hex to redraw is the one the factory leaves.
    const TSmallPoint hex = U.Hex();
    U.MoveToProductionAhead(2, 0, false);
    U.SetPermanent(false);
    session.Views().RedrawHex(hex.x, hex.y);
  });
}

// --- Land movement ----------------------------------------------------------------------

void TPhaseLandMovement::StartCleanUp(Session& session) {
  ResetAirUnitMissions(session);
  // Runs over the powers of both sides, not just those that may decide.
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    if (TMajorCountry* power = session.countries->Major(static_cast<TMajorCountries>(mc))) {
      ClearMovedUnitsStack(session, *power);
    }
  }
  // Aircraft keep the movement they have used; only the rail phase resets it for them.
  ResetMovement(session, false);
}

bool TPhaseLandMovement::Decides(Session& session, const TMajorCountry& Power) {
  return Power.TotalLimits().LandMoves != 0 && ControlsAMover(session, Power);
}

void TPhaseLandMovement::Process() {
  Session& session = CurrentSession();
  // During a digression Done is left as it is.
  if (session.Game()->DigressionInProgress) return;
  EnableDoneByMode(session);
}

void TPhaseLandMovement::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  PassDecisionOn(session, *this, MajPow, [&session] {
    if (TUnitStackTable* grid = MovementGrid(session)) grid->ComputeSelectable(false, true, TSides::sdNone);
    EnableDone(session, true);
  });
}

void TPhaseLandMovement::EndCleanUp(Session& session) {
  UndoClearAll(session);
}

void TPhaseLandMovement::EndAlways(Session& session) {
  const TUnitStackTable* grid = MovementGrid(session);
  if (grid != nullptr) {
    const TSides acting = session.Game()->Side();
    grid->ProcessEachUnit([acting](TUnit& U) {
      // Applies to units of both sides, as does the headquarters flag below; only the last step is
      // limited to the acting side.
      U.SetSelectable(false);
      const TUnitType type = U.UnitType();
      if (type == TUnitType::utInfantryHQ || type == TUnitType::utArmorHQ ||
          type == TUnitType::utPartisanHQ) {
        U.SetHQMovedOffRail(false);
      }
      // Uses up the whole allowance, moved or not: a unit with a Move of 4 ends with 4 used and
      // none left.
      if (U.OnLand() && U.CanLandMove() && U.Side() == acting) U.SetMPUsed(U.Move());
    });
  }
  // Outside the grid test, so damaged ships are dealt with even when there is no grid.
  ProcessDamagedNavalUnits(session);
}

}  // namespace veltrana
