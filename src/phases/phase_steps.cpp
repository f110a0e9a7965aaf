/*
 * Moves a phase from one deciding power to the next and on to its successor, and cleans up units
 * and hex lists. PassDecisionOn and HandDecisionOn both ask FindNextDecidingMajorPower who is
 * next, then hand over, wait or call the phase's Terminate. WaitForOverstacking tells a caller to
 * hold the end back while some stack needs a unit removed, and EndPhase stops the deciding and
 * names the successor. The clean-up functions walk the unit grid and do nothing when there is
 * none.
 */
#include "phases/phase_steps.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/major_power_sets.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/digressions.h"
#include "phases/overstacked_correction_form.h"
#include "game/phase_obj.h"
#include "phases/phase_sequence.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "standins/phases.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_list.h"
#include "world/surprise_hexes.h"

namespace veltrana {

namespace {
constexpr std::uint8_t kStepsInternetPlay = 2;
// Hot seat (TGRLState::GameMode): both players at this computer.
constexpr std::uint8_t kHotSeatMode = 1;
}  // namespace

bool InternetPlay(const Session& session) {
  return session.GRL().GameMode == kStepsInternetPlay;
}

TMajorCountrySet SidePowersInGame(TSides Side) {
  if (Side == TSides::sdAllied) return AlliedMajorPowersInGame();
  // Taking the Vichy bit out has no effect when Vichy France is not in the set, so no test is
  // needed first.
  return static_cast<TMajorCountrySet>(AxisMajorPowersInGame() &
                                       ~MajorSetOf(TMajorCountries::mcVichyFrance));
}

void PassDecisionOn(Session& session, TPhaseObj& Phase, TMajorCountries MajPow,
                    const std::function<void()>& NextPower) {
  // Once every power is done the phase has ended: a late Done (pressed
  // before this computer saw the end) must not end it a second time.
  if (const TKROVGame* game = session.Game();
      game != nullptr && game->NeedToDecideMajorPowers == 0 && game->SkippedMajorPowers == 0) {
    SetIdleCheckOn(session);
    return;
  }
  const TNextDecider next = FindNextDecidingMajorPower(session, MajPow);
  if (next.WaitForOthers) {
    SetIdleCheckOn(session);
    return;
  }
  if (next.AllDone) {
    Phase.Terminate(false);
    return;
  }
  TKROVGame& game = *session.Game();
  // In hot seat the other player at this screen takes the decision over.
  if (next.NoLocalLeft && session.GRL().GameMode != 1) {
    game.LocalDeciding = false;
    EnableDone(session, false);
  } else {
    // In hot seat NextMP can be the other player's power. The local power changes before NextPower
    // runs, so the phase's steps already work for the new power; NextPower may be empty.
    ChangeLocalMajorPower(session, session.countries->Major(next.NextMP));
    if (NextPower) NextPower();
  }
  SetIdleCheckOn(session);
}

void HandDecisionOn(Session& session, TPhaseObj& Phase, TMajorCountries MajPow,
                    const std::function<void(TMajorCountry& Next)>& NextLocalPower) {
  const TNextDecider next = FindNextDecidingMajorPower(session, MajPow);
  if (next.AllDone) {
    Phase.Terminate(false);
    return;
  }
  // While another computer's power still has to decide, nothing changes here, and the idle check
  // is not armed either.
  if (next.WaitForOthers) return;
  TKROVGame& game = *session.Game();
  TMajorCountry* power = session.countries->Major(next.NextMP);
  if (!next.NoLocalLeft) {
    // NextLocalPower is called without a test, so it must not be empty, unlike NextPower in
    // PassDecisionOn.
    NextLocalPower(*power);
    EnableDone(session, true);
  } else if (session.GRL().GameMode == kHotSeatMode) {
    // NextLocalPower does not run for the other player's power, so the local power is changed here
    // instead.
    ChangeLocalMajorPower(session, power);
    EnableDoneConditionally(session);
  } else {
    game.LocalDeciding = false;
    EnableDone(session, false);
  }
  SetIdleCheckOn(session);
}

bool AnyOverStackedHexes(Session& session, THexList* Hexes) {
  // Clearing comes before the grid test, so a caller's list never keeps hexes from an earlier
  // call, even when there is no grid.
  if (Hexes != nullptr) Hexes->Clear();
  const TUnitStackTable* grid =
      session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  if (grid == nullptr) return false;
  bool any = false;
  grid->ForEachStack([&](TMapStack& stack) {
    if (!stack.OnLand() || stack.Count() == 0 || !stack.CheckOverStacked(nullptr)) return;
    // A hex over a limit that no unit's removal answers (two railway guns)
    // has nobody to fix it: waiting for it would stop the game for good.
    const TSmallPoint hex = stack.Location();
    if (OverstackedUnitToRemoveAt(session, hex) == nullptr) {
      session.Trace().Line("[AnyOverStackedHexes]: no unit may be removed from the overstacked hex " +
                           std::to_string(hex.x) + "," + std::to_string(hex.y) + "; it stays");
      // This leaves only the lambda: the walk goes on with the next stack, and the skipped hex
      // counts neither for the answer nor for Hexes.
      return;
    }
    any = true;
    if (Hexes != nullptr) Hexes->Add(stack.Column, stack.Row);
  });
  return any;
}

bool WaitForOverstacking(Session& session) {
  if (!AnyOverStackedHexes(session)) return false;
  // Both paths answer true, so the caller holds the phase's end on every computer that finds such
  // a hex, while the digression is started from one place only.
  if (!IsMasterComputer(session)) {
    SetIdleCheckOn(session);
    return true;
  }
  StartOverstackingDigression(session);
  return true;
}

bool EndPhase(Session& session, TPhase Phase, bool AfterOverstacking) {
  TKROVGame* game = session.Game();
  // A late call for a phase the game has left must not touch LocalDeciding or Done, which by then
  // belong to the next phase.
  if (game == nullptr || game->Phase() != Phase) return false;
  game->LocalDeciding = false;
  EnableDone(session, false);
  // Only while the fix-overstacking digression's end runs the phase's
  // Terminate: the kind of the last digression stays in the game long after
  // it has ended.
  const bool backFromOverstacking = AfterOverstacking && game->NotDigressing &&
                                    session.control.EndingOverstackingDigression;
  // For example, a computer that is not the master and passes AfterOverstacking as true names the
  // successor only while NotDigressing and EndingOverstackingDigression both hold; if either is
  // false, it arms the idle check and waits.
  if (IsMasterComputer(session) || backFromOverstacking) {
    const TPhase next = SuccessorPhase(session, Phase);
    if (next != TPhase::pNone) game->SetPendingPhase(next);
  } else {
    SetIdleCheckOn(session);
  }
  return true;
}

void ClearTags(Session& session) {
  const TUnitStackTable* grid =
      session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  if (grid == nullptr) return;
  const TKROVGame* game = session.Game();
  const TPhase phase = game != nullptr ? game->Phase() : TPhase::pNone;
  // The values are also kept in pQuit. Without a game the phase counts as pNone, and the synthetic
  // oil plants are cleared like the rest.
  const bool keepSynthOil = phase == TPhase::pProduction || phase == TPhase::pQuit;
  grid->ProcessEachUnit([keepSynthOil](TUnit& U) {
    if (keepSynthOil && U.UnitType() == TUnitType::utSynthOil) return;
    U.SetWorking8Bits(0);
  });
}

void ClearAirTags(Session& session) {
  const TUnitStackTable* grid =
      session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  if (grid == nullptr) return;
  grid->ProcessEachUnit([](TUnit& U) {
    if (IsAirType(U.UnitType()) && U.Working8Bits() != 0) U.SetWorking8Bits(0);
  });
}

void ClearAirAttackAndSurpriseHexes(Session& session) {
  if (session.airAttackHexes) session.airAttackHexes->Clear();
  if (session.surpriseHexes) session.surpriseHexes->Clear();
  // The current hex is dropped together with the list, so that it does not go on naming a hex the
  // list has given up.
  if (TKROVGame* game = session.Game()) game->CurrSurpriseHex = nullptr;
}

void EndNavalMoves(Session& session) {
  const TUnitStackTable* grid =
      session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  if (grid == nullptr) return;
  // Sending stays off for as long as this object lives, so it must stay in scope through both
  // walks below.
  TSendGRLScope quiet(session, false);
  grid->ProcessEachUnit([](TUnit& U) {
    // Movement points used mark a ship that moved; one that stayed in port is left alone, as is
    // one already disrupted.
    if (U.IsNavalUnit() && U.OnLand() && !U.Disrupted() && U.MPUsed() > 0) {
      U.ChangeDisOrgStatus(true, true);
    }
    if (U.OnLand() && U.AboardTransport()) {
      const auto* plane = dynamic_cast<const TAirUnit*>(&U);
      TUnit* transport = U.TransportedByWhom();
      const auto* ship = dynamic_cast<const TNavalUnit*>(transport);
      const bool onCarrier = plane != nullptr && plane->OnCarrier();
      // A plane on a carrier stays aboard, and so does any unit on a damaged ship. A transport
      // that is no naval unit leaves ship null and unloads without a damage test.
      if (transport != nullptr && !onCarrier && (ship == nullptr || !ship->Damaged())) {
        transport->UnloadUnit(U);
      }
    }
    const TTransType type = U.TransType();
    if (type == TTransType::trtyUnloaded1 || type == TTransType::trtyUnloaded2 ||
        type == TTransType::trtyNormalUnload) {
      U.SetTransType(TTransType::trtyNone);
    }
  });
  // A ship that carries units only at sea keeps no link in port to the
  // units it put ashore, as a game restored from a save has it.
  grid->ProcessEachUnit([](TUnit& U) {
    // Being a second walk, this cuts no ship's links until every unit has been through the
    // unloading above, whatever the order of the visits. A ship whose transport type is still set
    // keeps its links.
    const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
    if (ship != nullptr && ship->IsTransport() && U.OnLand() && U.TransType() == TTransType::trtyNone) {
      U.SetTransLinkID(1, kNoUnitID);
      U.SetTransLinkID(2, kNoUnitID);
    }
  });
}

}  // namespace veltrana
