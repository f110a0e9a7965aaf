/*
 * Runs the closing phases of a turn: production planning, oil use, search and seizure, scrapping,
 * staying at sea, final reorganization and naval repair. Most of them work out on entry which
 * powers must decide and terminate at once when there are none. Where a dialog is needed, the idle
 * check leads to Process, which opens it once for the local power; the power's Done then arrives
 * in TerminateMajorPower and the decision passes on. Final reorganization asks nobody and ends
 * from Process. Unit lists are copied before units are moved, split or destroyed, because those
 * steps can change the stack being walked.
 */
#include "phases/end_of_turn_phases.h"

#include <algorithm>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "economy/oil_ledger.h"
#include "economy/resource_routes.h"
#include "economy/planning_form.h"
#include "economy/use_oil_form.h"
#include "economy/scrap_form.h"
#include "world/game_res.h"
#include "world/map_sea_locator.h"
#include "game/central_control.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/supply_flags.h"
#include "game/supply_recompute.h"
#include "game/supply_tables.h"
#include "phases/phase_steps.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "savegame/saved_game.h"
#include "economy/search_and_seizure.h"
#include "game/dialog_manager.h"
#include "game/main_form_services.h"
#include "game/unit_dialog.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;

TUnitStackTable* EotGrid(Session& session) {
  return session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
}

void EotComputeSelectable(Session& session) {
  if (TUnitStackTable* grid = EotGrid(session)) grid->ComputeSelectable(false, false, TSides::sdNone);
}

// The major powers of both sides in the game (Vichy France included) that
// are not completely conquered.
TMajorCountrySet EotUnconqueredPowers(const Session& session) {
  TMajorCountrySet set = 0;
  const TMajorCountrySet inGame = SidePowersInGame(TSides::sdAxis) |
                                  SidePowersInGame(TSides::sdAllied) |
                                  MajorSetOf(MC::mcVichyFrance);
  // Without country data the loop does not run and the result is the empty set, which callers
  // treat as nobody having to decide.
  for (int mc = 0; session.countries && mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<MC>(mc);
    const TMajorCountry* power = session.countries->Major(value);
    if (power == nullptr || !InMajorSet(inGame, value) || !power->LegalCountry() ||
        power->Player == nullptr || power->CompletelyConquered) {
      continue;
    }
    set |= MajorSetOf(value);
  }
  return set;
}

// Flag is a pointer to member, so one helper can note different supply changes; without supply
// tables the note is dropped.
void EotNoteSupply(Session& session, TSideFlags TSupplyFlags::*Flag, TSides Side) {
  if (session.supplyTables) session.supplyTables->Flags.Note(Flag, Side);
}

TSides EotOtherSide(TSides Side) {
  return Side == TSides::sdAxis ? TSides::sdAllied : TSides::sdAxis;
}

}  // namespace

// --- The phases of one dialog per power ----------------------------------------------

bool TPhaseDialogPerPower::LetDecide(Session& session, TMajorCountrySet NeedToDecide) {
  // Returns false when no power has to decide. The phase is then not shown and no idle check is
  // started, so the caller must terminate it itself or it would hang. The deciding sets are reset
  // even in that case.
  TKROVGame& game = *session.Game();
  FAsked = 0;
  game.NeedToDecideMajorPowers = NeedToDecide;
  game.SkippedMajorPowers = 0;
  if (NeedToDecide == 0) return false;
  SetDeciderGroup(session, NeedToDecide);
  session.Shell().ShowPhase(true);
  EnableDone(session, false);
  SetIdleCheckOn(session);
  return true;
}

void TPhaseDialogPerPower::Process() {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != Name() || game->PhaseChanging ||
      session.control.ClosingGame) {
    return;
  }
  // The check is turned off before the tests below, so a computer with nothing to ask stops
  // polling. The early return above leaves it as it was.
  SetIdleCheckOff(session);
  const TMajorCountry* local = game->LocalMajorPower();
  // A skipped power may still be asked, hence the union of both sets. FAsked holds the powers
  // whose dialog was already opened here during this phase.
  if (!game->LocalDeciding || local == nullptr ||
      !InMajorSet(game->NeedToDecideMajorPowers | game->SkippedMajorPowers, local->Value) ||
      InMajorSet(FAsked, local->Value)) {
    return;
  }
  // Marked before the dialog opens, so a further Process call while it is up finds the bit and
  // does not open a second one.
  FAsked |= MajorSetOf(local->Value);
  // The dialog's Done is the power's record 14.
  OpenGameDialog(session, FDialog);
}

void TPhaseDialogPerPower::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  PassDecisionOn(session, *this, MajPow, [&session] {
    EnableDone(session, false);
    AutoSaveGame(session, false, false);
  });
}

void TPhaseProdPlanning::Initialize() {
  Session& session = CurrentSession();
  TMajorCountrySet need = EotUnconqueredPowers(session);
  // In this scenario France does not plan, and the USSR plans only while at war with Japan. If
  // either of those two powers is absent, the USSR is left out as well.
  if (session.setup.scenario == TScenarioType::scDayOfInfamy) {
    need &= static_cast<TMajorCountrySet>(~MajorSetOf(MC::mcFrance));
    const TMajorCountry* japan = session.countries->Major(MC::mcJapan);
    const TMajorCountry* ussr = session.countries->Major(MC::mcUSSR);
    if (japan == nullptr || ussr == nullptr || japan->GetRelations(ussr->ID) != TRelations::crWar) {
      need &= static_cast<TMajorCountrySet>(~MajorSetOf(MC::mcUSSR));
    }
  }
  // The flags are wiped at the start of the preliminary planning, so that Terminate acts on what
  // this planning sets and not on a leftover from an earlier turn.
  if (Name() == TPhase::pProdPlanningPrelim) {
    for (int mc = 0; session.countries && mc < kMajorCountryCount; ++mc) {
      if (TMajorCountry* power = session.countries->Major(static_cast<MC>(mc))) {
        power->ReturnUnusedConvoys = false;
      }
    }
  }
  ResetResourceRouteHexGrid(session);
  if (!LetDecide(session, need)) Terminate(true);
}

void TPhaseProdPlanning::Terminate(bool DidNothing) {
  Session& session = CurrentSession();
  // The convoys the production planning found unneeded come home first,
  // whatever phase this computer is in by now.
  if (Name() == TPhase::pProdPlanningPrelim && session.seaAreas && session.unitStacks &&
      session.countries) {
    for (std::int32_t a = 0; a < session.seaAreas->Count(); ++a) {
      TSeaArea* area = session.seaAreas->GetItem(a);
      TUnitStack* stack = session.unitStacks->SeaAreaStack(a);
      if (area == nullptr || stack == nullptr) continue;
      for (int mc = 0; mc < kMajorCountryCount; ++mc) {
        const TMajorCountry* power = session.countries->Major(static_cast<MC>(mc));
        // The orders are recorded by the computer that plays the power; elsewhere the power is not
        // local and is passed over.
        if (power == nullptr || !power->LegalCountry() || !power->ReturnUnusedConvoys ||
            !power->Local()) {
          continue;
        }
        // Gathered before any splitting, so a part split off further down is not visited as a
        // convoy of its own.
        std::vector<TNavalUnit*> convoys;
        for (std::int32_t i = 0; i < stack->Count(); ++i) {
          auto* ship = dynamic_cast<TNavalUnit*>(stack->GetItem(i));
          if (ship != nullptr && ship->UnitType() == TUnitType::utConvoy &&
              ship->ControllingMajorPower() == power) {
            convoys.push_back(ship);
          }
        }
        // Sentry is first set on all the power's convoys in the area and then lifted from some, so
        // the outcome does not depend on how they stood before.
        for (TNavalUnit* convoy : convoys) RecordSentry(session, *convoy, true);
        // Points still to be released from staying at sea. With 5 points and convoys of 3 and 4,
        // the first is released whole and leaves 2; the second is larger than that, so a split of
        // 2 is asked for and the count drops to 0. Convoys after that keep their sentry.
        int needed = area->ConvoyCapacity[static_cast<std::size_t>(mc)];
        for (TNavalUnit* convoy : convoys) {
          if (needed < 1) break;
          if (convoy->Points() > needed) {
            if (TNavalUnit* part = convoy->SplitConvoy(static_cast<std::uint8_t>(needed), false)) {
              RecordStayAtSea(session, *part, false);
            }
            needed = 0;
          } else {
            RecordSentry(session, *convoy, false);
            RecordStayAtSea(session, *convoy, false);
            needed -= convoy->Points();
          }
        }
      }
    }
  }
  TPhaseObj::Terminate(DidNothing);
}

TPhaseUseOil::TPhaseUseOil() : TPhaseDialogPerPower(TPhase::pUseOil, 36) {}
TPhaseUseOil::~TPhaseUseOil() = default;

void TPhaseUseOil::Initialize() {
  Session& session = CurrentSession();
  // Without the oil rules the phase ends before a ledger is made, so Terminate and its
  // FreeOilLedger also run when this phase created none.
  if (!OptionOn(session, TOptionalRule::OilRules)) {
    Terminate(true);
    return;
  }
  ClearTags(session);
  // The ledger has to be ready before LetDecide, because the dialogs opened from then on draw on
  // it.
  CreateOrEmptyOilLedger(session);
  if (!LetDecide(session, EotUnconqueredPowers(session))) Terminate(true);
}

void TPhaseUseOil::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  // Every computer applies the Done: once the power's side has nobody left
  // to decide, what its sources gave is dropped alike everywhere. The
  // other side's entries stay, whoever decides at the same time.
  if (const TKROVGame* game = session.Game(); game != nullptr && PhaseOilLocations && session.countries) {
    const TMajorCountry* done = session.countries->Major(MajPow);
    // The finishing power is masked out by hand, because the base call that passes the decision on
    // comes last. If a partner on its side is still in either set, the side's entries stay; the
    // last one to finish drops them.
    const TMajorCountrySet left = static_cast<TMajorCountrySet>(
        (game->NeedToDecideMajorPowers | game->SkippedMajorPowers) & ~MajorSetOf(MajPow));
    bool sideLeft = false;
    for (int mc = 0; done != nullptr && mc < kMajorCountryCount; ++mc) {
      const TMajorCountry* power = session.countries->Major(static_cast<MC>(mc));
      if (power != nullptr && InMajorSet(left, power->Value) && power->Side() == done->Side()) sideLeft = true;
    }
    if (done != nullptr && !sideLeft) PhaseOilLocations->DropSide(session, done->Side());
  }
  TPhaseDialogPerPower::TerminateMajorPower(MajPow);
}

void TPhaseUseOil::Terminate(bool DidNothing) {
  FreeOilLedger(CurrentSession());
  TPhaseDialogPerPower::Terminate(DidNothing);
}

TPhaseSearchAndSeizure::TPhaseSearchAndSeizure()
    : TPhaseDialogPerPower(TPhase::pSearchAndSeizure, TSearchAndSeizureForm::kDialogNumber) {}
TPhaseSearchAndSeizure::~TPhaseSearchAndSeizure() = default;

void TPhaseSearchAndSeizure::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  game.BypassSide(game.FPhasingSide);
  SetDelayEntryActions(session, false);
  // This set is only a gate: it asks whether some power is at war without being at war with all
  // unconquered powers. The powers that actually decide come from the list built below. In
  // Internet play it stays empty, so the phase ends at once.
  TMajorCountrySet need = 0;
  if (!InternetPlay(session)) {
    const TMajorCountrySet both = SidePowersInGame(TSides::sdAxis) | SidePowersInGame(TSides::sdAllied);
    for (int mc = 0; session.countries && mc < kMajorCountryCount; ++mc) {
      const auto value = static_cast<MC>(mc);
      const TMajorCountry* power = session.countries->Major(value);
      if (power == nullptr || !InMajorSet(both, value) || !power->LegalCountry() ||
          !power->AtWarWithAnyOne() || power->AtWarWithAllUnconquered(false)) {
        continue;
      }
      need |= MajorSetOf(value);
    }
  }
  if (need == 0) {
    Terminate(true);
    return;
  }
  // Every computer builds the list alike from the routes and the units at
  // sea: the powers that may search some record decide.
  if (!SASRecords) SASRecords = std::make_unique<TSASRecordList>();
  const TMajorCountrySet searching = BuildSearchAndSeizureList(session, *SASRecords);
  // Two ways to end early: no record to search, or records that no power may search.
  if (SASRecords->Count() == 0 || !LetDecide(session, searching)) Terminate(true);
}

// --- Scrapping the destroyed units -------------------------------------------------

void TPhaseScrapDestroyedUnits::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  TUnitStack* destroyed = session.unitStacks ? session.unitStacks->DestroyedStack.get() : nullptr;
  if (destroyed == nullptr) {
    Terminate(true);
    return;
  }
  std::vector<TUnit*> units;
  // The units are copied out, last one first, because placing them elsewhere takes them from the
  // destroyed stack during the loops below.
  for (std::int32_t i = destroyed->Count() - 1; i >= 0; --i) {
    if (TUnit* U = destroyed->GetItem(i)) units.push_back(U);
  }
  const bool unlimited = OptionOn(session, TOptionalRule::UnlimitedBreakdown);
  std::vector<TUnit*> remaining;
  // Every computer enters the phase and moves the destroyed units alike, so
  // none sends them: a copy arriving from the other computer would move a
  // unit its own power has built since back to the force pool.
  const bool scrapping = OptionOn(session, TOptionalRule::ScrapUnits);
  {
    TSendGRLScope quiet(session, false);
    for (TUnit* U : units) {
      // Units that can be scrapped wait for a decision. Of the rest, small land units with a
      // UnitIDRead of 0 are broken down under the unlimited breakdown option, and everything else
      // returns to the force pool.
      if (U->CanScrap()) {
        remaining.push_back(U);
      } else if (unlimited && U->IsLandUnit() && U->Small() && U->UnitIDRead() == 0) {
        PlaceUnitBrokenDown(session, *U);
      } else {
        PlaceUnitInForcePool(session, *U);
      }
    }
    if (!scrapping) {
      for (TUnit* U : remaining) PlaceUnitInForcePool(session, *U);
    }
  }
  if (!remaining.empty()) {
    if (!scrapping) {
      Terminate(false);
      return;
    }
    // In the last turn nobody is asked, and the phase falls through to Terminate, which empties
    // the stack.
    if (!game.LastTurn()) {
      TMajorCountrySet need = 0;
      for (TUnit* U : remaining) {
        const TMajorCountry* power = U->ControllingMajorPower();
        if (power == nullptr) continue;
        MC value = power->Value;
        // In this scenario Germany decides for Italian units, so Italy itself never enters the
        // set.
        if (session.setup.scenario == TScenarioType::scBarbarossa && value == MC::mcItaly) {
          value = MC::mcGermany;
        }
        need |= MajorSetOf(value);
      }
      // An empty set, as when no remaining unit has a controlling power, makes LetDecide return
      // false and the phase ends below.
      if (LetDecide(session, need)) return;
    }
  }
  Terminate(true);
}

void TPhaseScrapDestroyedUnits::Terminate(bool DidNothing) {
  Session& session = CurrentSession();
  if (TUnitStack* destroyed = session.unitStacks ? session.unitStacks->DestroyedStack.get() : nullptr) {
    // Whatever still lies in the stack is removed when the phase ends, whether or not a power was
    // asked, so the next turn starts with none.
    destroyed->DeleteAmt(0, destroyed->Count());
  }
  TPhaseObj::Terminate(DidNothing);
}

// --- Staying at sea ------------------------------------------------------------

namespace {

// One unit of the acting side at sea: lost when it can reach no base,
// else staying (one box down) or not.
void EotStayAtSeaStep(Session& session, TUnit& U, TMovingStack& Scratch) {
  // Units aboard a transport are left out; the ship carrying them is handled in its own step.
  if (!(U.IsNavalUnit() || U.IsAirUnit()) || U.AboardTransport()) return;
  U.SetInterception(false);
  if (auto* ship = dynamic_cast<TNavalUnit*>(&U)) {
    // A ship may already have been destroyed earlier in the same scan, and must not be destroyed a
    // second time.
    const TUnitStack* destroyed = session.unitStacks->DestroyedStack.get();
    if (destroyed != nullptr && destroyed->UnitInStack(ship)) return;
    if (ship->CanReachNoBase(Scratch)) {
      ship->DestroyWithoutBase(false);
      return;
    }
  }
  if (U.Sentry() && U.CanStayAtSea()) {
    RecordStayAtSea(session, U, true);
    const auto section = static_cast<std::uint8_t>(U.Section());
    // A unit in section 3 moves to 2, while one in section 0 stays there; without the test the
    // eight-bit value would wrap to 255.
    if (section > 0) RecordSectionBox(session, U, static_cast<std::uint8_t>(section - 1));
  } else {
    RecordStayAtSea(session, U, false);
  }
}

}  // namespace

void StayAtSeaScan(Session& session, TSides Side) {
  TUnitStackTable* grid = EotGrid(session);
  if (grid == nullptr || !session.map) return;
  // Records made during the scan are not sent while this scope lives.
  TSendGRLScope quiet(session, false);
  TMovingStack scratch(true);
  for (std::int32_t column = 0; column < TUnitStackTable::kColumns; ++column) {
    for (std::int32_t row = 0; row < TUnitStackTable::kRows; ++row) {
      if (session.map->GetTerrain(column, row) != TTerrainTypes::teSea) continue;
      const TMapStack* stack = grid->OwnStack(column, row);
      if (stack == nullptr || stack->Count() == 0) continue;
      // The stack loses the units lost, so it is copied first.
      std::vector<TUnit*> units;
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        if (TUnit* U = stack->GetItem(i)) units.push_back(U);
      }
      for (auto it = units.rbegin(); it != units.rend(); ++it) {
        TUnit* U = *it;
        // OnMap is tested again for each copied pointer, because the loss of an earlier unit may
        // have taken this one off the map.
        if (U->Side() != Side || !U->OnMap) continue;
        EotStayAtSeaStep(session, *U, scratch);
      }
    }
  }
}

TSides TPhaseStayAtSea::ActingSide(const Session& session) const {
  const TKROVGame& game = *session.Game();
  // The phase runs twice under two names: the side with the initiative acts in pStayAtSeaA, its
  // opponent in the other.
  return Name() == TPhase::pStayAtSeaA ? game.FInitiativeSide : EotOtherSide(game.FInitiativeSide);
}

void TPhaseStayAtSea::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  const TSides side = ActingSide(session);
  game.BypassSide(side);
  // The scan must come before the powers are picked: it destroys ships without a base and settles
  // who stays, and AnyCanMoveInPhase is asked about what is left.
  StayAtSeaScan(session, side);
  game.SkippedMajorPowers = 0;
  TMajorCountrySet need = 0;
  const TMajorCountrySet powers = SidePowersInGame(side);
  for (int mc = 0; session.countries && mc < kMajorCountryCount; ++mc) {
    const auto value = static_cast<MC>(mc);
    const TMajorCountry* power = session.countries->Major(value);
    if (power != nullptr && InMajorSet(powers, value) && power->AnyCanMoveInPhase()) {
      need |= MajorSetOf(value);
    }
  }
  game.NeedToDecideMajorPowers = need;
  if (need == 0) {
    Terminate(true);
    return;
  }
  SetDeciderGroup(session, need);
  session.Views().SelectHex(-1, -1);
  EotComputeSelectable(session);
  session.Shell().ShowPhase(true);
  // No dialog opens here. The player works on the map, so Done is available from the start
  // wherever the local player decides.
  EnableDone(session, game.LocalDeciding);
}

void TPhaseStayAtSea::Process() {
  Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  if (game != nullptr && game->Phase() == Name() && game->LocalDeciding) EnableDone(session, true);
}

void TPhaseStayAtSea::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  PassDecisionOn(session, *this, MajPow, [&session] {
    session.Views().SelectHex(-1, -1);
    EotComputeSelectable(session);
    session.Shell().ShowPhase(true);
    AutoSaveGame(session, false, false);
    EnableDone(session, true);
  });
}

// --- The final reorganization ----------------------------------------------------

void TPhaseFinalReorganization::Initialize() {
  Session& session = CurrentSession();
  // Rearms the guard in Terminate; left set from the previous turn, it would keep the phase from
  // ending.
  ProcessedTerminateOnce = false;
  session.Shell().ShowPhase(true);
  EnableDone(session, false);
  TUnitStackTable* grid = EotGrid(session);
  if (grid == nullptr) return;
  bool supplyTouched = false;
  const bool oilRules = OptionOn(session, TOptionalRule::OilRules);
  for (TMapStack* stack : grid->OwnStacksByColumn()) {
    if (stack == nullptr) continue;
    // Copied because SplitConvoy below can add a unit to the stack while it is being walked.
    std::vector<TUnit*> units;
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      if (TUnit* U = stack->GetItem(i)) units.push_back(U);
    }
    bool redraw = false;
    for (TUnit* U : units) {
      if (U->IsLandUnit() && U->NoAdjacentZOC()) {
        U->SetNoAdjacentZOC(false);
        EotNoteSupply(session, &TSupplyFlags::LandNetChanged, U->Side());
        supplyTouched = true;
      } else if (U->IsLandUnit() && U->PrimarySupplySource()) {
        U->SetPrimarySupplySource(false);
        EotNoteSupply(session, &TSupplyFlags::UnitSourceWithdrawn, U->Side());
        supplyTouched = true;
        redraw = true;
      } else if (!U->IsLandUnit()) {
        U->SetStayingAtSea(false);
      }
      // Units that are not disrupted need nothing more, and isolated units on land stay disrupted.
      if (!U->Disrupted() || (U->OnLand() && U->Isolated())) continue;
      redraw = true;
      // Without the oil rules, or with no oil needed, the unit recovers. Otherwise it stays
      // disrupted, except that a convoy with any of its low six working bits set has one point
      // split off, and that part recovers and takes over the convoy's sentry.
      if (!oilRules || U->CurrOilNeeded().Raw == 0) {
        U->ChangeDisOrgStatus(false, true);
      } else if (U->UnitType() == TUnitType::utConvoy && (U->Working8Bits() & 0x3F) != 0) {
        auto* convoy = static_cast<TNavalUnit*>(U);
        if (TNavalUnit* part = convoy->SplitConvoy(1, false)) {
          part->ChangeDisOrgStatus(false, true);
          part->SetSentry(convoy->Sentry());
        }
      }
    }
    if (redraw) session.Views().RedrawHex(stack->Column, stack->Row);
  }
  // Supply is worked out once after all stacks, not per unit, and only if a supply mark was
  // cleared.
  if (supplyTouched) DetermineSupply(session);
}

void TPhaseFinalReorganization::Process() {
  // Initialize never ends the phase itself; the first Process call after it does.
  if (Initialized && !ProcessedTerminateOnce) Terminate(false);
}

void TPhaseFinalReorganization::Terminate(bool DidNothing) {
  if (ProcessedTerminateOnce) return;
  ProcessedTerminateOnce = true;
  TPhaseObj::Terminate(DidNothing);
}

void TPhaseFinalReorganization::TerminateMajorPower(TMajorCountries MajPow) {
  // A Done here only takes the power out of the deciding group.
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  // PassDecisionOn is not used, so a Done cannot end the phase; the idle check brings Process
  // round to do that.
  SetDeciderGroup(session, game.DeciderMPGroup() & static_cast<TMajorCountrySet>(~MajorSetOf(MajPow)));
  SetIdleCheckOn(session);
}

// --- The naval repair ------------------------------------------------------------

std::vector<TUnit*> RepairPoolUnitsOf(Session& session, TMajorCountries MajPow) {
  std::vector<TUnit*> units;
  const TUnitStack* pool = session.unitStacks ? session.unitStacks->RepairStack.get() : nullptr;
  for (std::int32_t i = 0; pool != nullptr && i < pool->Count(); ++i) {
    TUnit* U = pool->GetItem(i);
    const TMajorCountry* power = U != nullptr ? U->ControllingMajorPower() : nullptr;
    if (power != nullptr && power->Value == MajPow) units.push_back(U);
  }
  return units;
}

void TPhaseNavalRepair::Initialize() {
  Session& session = CurrentSession();
  TKROVGame& game = *session.Game();
  FAsked = 0;
  const TUnitStack* pool = session.unitStacks ? session.unitStacks->RepairStack.get() : nullptr;
  // A power has to decide if at least one unit it controls lies in the repair pool; units without
  // a controlling power are ignored.
  TMajorCountrySet need = 0;
  for (std::int32_t i = 0; pool != nullptr && i < pool->Count(); ++i) {
    const TUnit* U = pool->GetItem(i);
    const TMajorCountry* power = U != nullptr ? U->ControllingMajorPower() : nullptr;
    if (power != nullptr) need |= MajorSetOf(power->Value);
  }
  game.NeedToDecideMajorPowers = need;
  game.SkippedMajorPowers = 0;
  if (need == 0) {
    Terminate(true);
    return;
  }
  SetDeciderGroup(session, need);
  session.Views().SelectHex(-1, -1);
  session.Shell().ShowPhase(true);
  EnableDone(session, false);
  SetIdleCheckOn(session);
}

void TPhaseNavalRepair::Process() {
  Session& session = CurrentSession();
  TKROVGame* game = session.Game();
  if (game == nullptr || game->Phase() != Name() || game->PhaseChanging) return;
  SetIdleCheckOff(session);
  const TMajorCountry* local = game->LocalMajorPower();
  if (!game->LocalDeciding || local == nullptr ||
      !InMajorSet(game->NeedToDecideMajorPowers | game->SkippedMajorPowers, local->Value) ||
      InMajorSet(FAsked, local->Value)) {
    return;
  }
  // Marked before the dialog runs, so a Process call arriving during Execute returns instead of
  // asking again.
  FAsked |= MajorSetOf(local->Value);
  const std::vector<TUnit*> offered = RepairPoolUnitsOf(session, local->Value);
  session.view.DialogUnitStack = offered;
  TUnitDialog dialog(session);
  dialog.Id = "naval_repair.choose";
  dialog.Caption = "Repair Naval Unit";
  dialog.Prompt = "Choose the naval unit to repair:";
  dialog.NoCancel = true;
  dialog.AutoSelect = false;
  // The dialog cannot be cancelled, but a minimum of 0 lets the player confirm without choosing,
  // so at most one unit is repaired and none is allowed.
  dialog.SetSelectCountMax(1);
  dialog.SetSelectCountMin(0);
  dialog.LandSetup = false;
  dialog.HlpTextIndex = 137;
  TUnit* chosen = dialog.Execute() ? dialog.Selected : nullptr;
  // Emptied right after the dialog, so the view holds no unit pointers beyond it.
  session.view.DialogUnitStack.clear();
  // The choice is accepted only if it was among the units offered to this power.
  if (chosen != nullptr && std::find(offered.begin(), offered.end(), chosen) != offered.end()) {
    // Both counters advance before the record is made, so the repair is numbered apart from what
    // was recorded earlier.
    ++session.GRL().GRLTransNum;
    ++session.GRL().GRLEntryNum;
    RecordUnitToRepair(session, *chosen, false, 0, 2);
  }
  // Reached with or without a choice; otherwise a power that repairs nothing would hold up the
  // phase.
  MajorPowerDone(session);
}

void TPhaseNavalRepair::TerminateMajorPower(TMajorCountries MajPow) {
  Session& session = CurrentSession();
  PassDecisionOn(session, *this, MajPow, [&session] {
    EotComputeSelectable(session);
    EnableDone(session, false);
  });
}

}  // namespace veltrana
