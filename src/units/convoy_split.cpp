// Convoys: a country's new convoy counter, and splitting points off a convoy
// into a convoy of their own.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/country_unit_picks.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/supply_tables.h"
#include "recordlog/grl_builder.h"
#include "units/recording_procedures.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_land_combat.h"
#include "recordlog/records_naval_combat.h"
#include "game/supply_recompute.h"
#include "units/naval_unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_reuse.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

using enum TPhase;

bool ReorganisationPhase(TPhase p) {
  return p == pAirReorganization || p == pHQReorganization || p == pTRSSupply ||
         p == pFinalReorganization;
}

// The new convoy takes the old one's selection: this computer's own view,
// kept by no other computer.
void TakeSelection(TNavalUnit& New, const TNavalUnit& Old) {
  New.SetSetupStatus(Old.SetupStatus());
  New.SetSelectable(Old.Selectable());
  New.SetSelectableCleared(Old.SelectableCleared());
}

// The new convoy takes the old one's selection and movement.
void TakeSelectionAndMovement(TNavalUnit& New, const TNavalUnit& Old) {
  TakeSelection(New, Old);
  New.SetMPUsed(Old.MPUsed());
  New.SetMovedInImpulse(Old.MovedThisImpulse());
  New.SetSentry(Old.StayingAtSea() && Old.Sentry());
}

}  // namespace

// The new unit follows the old into whichever of the two stacks holds it, the rebase stack first;
// the inner tests keep it from being added twice.
void JoinReturnStacks(TUnitStacks& Stacks, const TUnit& Old, TUnit& New) {
  if (Stacks.RebaseStack.UnitInStack(&Old)) {
    if (!Stacks.RebaseStack.UnitInStack(&New)) Stacks.RebaseStack.Add(&New);
  } else if (Stacks.ReturnToBaseStack.UnitInStack(&Old)) {
    if (!Stacks.ReturnToBaseStack.UnitInStack(&New)) Stacks.ReturnToBaseStack.Add(&New);
  }
}

// Splits by one of two routes. In game mode 2 the new convoy and its shared state are made through
// records; otherwise this unit and a picked counter are changed directly. Null means nothing was
// split; a missing new convoy on the first route or source country on the second throws.
TNavalUnit* TNavalUnit::SplitConvoy(std::uint8_t Pts, bool InCombat) {
  if (Pts == 0) return nullptr;
  Session& session = GameSession();
  const bool reorganising = ReorganisationPhase(PhaseNow(GameSession()));
  // In reorganisation the points to split were tagged on the convoy: bits 2
  // to 5 of its working byte, whose top two bits it keeps.
  const bool tagged = reorganising && Working8Bits() != 0;
  // A byte of 0xCC gives 0x33 after the shift and 3 after the mask, so 3 points split off whatever
  // Pts says, and keptBits is 0xC0.
  const auto split = static_cast<std::uint8_t>(tagged ? (Working8Bits() >> 2) & 0x0F : Pts);
  const auto keptBits = static_cast<std::uint8_t>(Working8Bits() & 0xC0);
  // A split must leave the convoy at least one point.
  if (split == 0 || split >= Convoy()) return nullptr;
  // A split made in combat does not pass an abort on to the new convoy.
  const bool aborting = !InCombat && Aborting();
  TAbortingUnits* abortingUnits = session.Game() ? &session.Game()->AbortingUnits : nullptr;
  const auto inQueue = [&] {
    if (!abortingUnits) return false;
    const auto& queue = abortingUnits->NavalAbortQueue;
    // The queue is searched by 16-bit id, so the unit's id is narrowed to compare.
    return std::find(queue.begin(), queue.end(), static_cast<std::uint16_t>(ID)) != queue.end();
  };

  if (session.GRL().GameMode == 2) {
    auto* convoy = dynamic_cast<TNavalUnit*>(
        CreateConvoyUnit(session, SourceCountry(), Country(), split, false));
    if (!convoy) throw std::logic_error("The convoy of a split was not made by its record");
    // Its movement and sentry are every computer's: they travel in records
    // below. Its selection is this computer's alone.
    TakeSelection(*convoy, *this);
    if (reorganising) {
      // Dropping the points tag leaves only the top two bits: 0xC0 would read as a tag of 0 points
      // and refuse another split, while 0 lets Pts decide again.
      RecordUnitTag(session, *this, keptBits);
      RecordUnitTag(session, *convoy, 0);
    } else {
      convoy->SetWorking8Bits(0);
      // The setup group is passed on only here; during reorganisation the new convoy's own is left
      // alone.
      convoy->SetSetupGroupIndex(SetupGroupIndex());
    }
    RecordConvoyPoints(session, *this, static_cast<std::uint8_t>(Convoy() - split));
    RecordStayAtSea(session, *convoy, StayingAtSea());
    RecordReturnToBase(session, *convoy, ReturningToBase());
    if (reorganising) RecordOrganizationStatus(session, *convoy, DisruptedAtReorgStart());
    TGRLState& grl = session.GRL();
    // Steps the transaction number on before the abort and creation records, which both ask for
    // the Same transaction.
    ++grl.GRLTransNum;
    // Through its record, so that every computer sees it.
    if (Disrupted()) convoy->ChangeDisOrgStatus(true, false);
    if (aborting) {
      TRL_NCCA abort;
      abort.UNum = static_cast<std::uint16_t>(convoy->ID);
      abort.KeepResult = false;
      // Carries over whether the old convoy waits in the abort queue.
      abort.Bool1 = inQueue();
      MakeGRLRecord(session, abort, TGRLTransaction::Same, false);
    }
    TRL_CrMo created;
    created.UNum = static_cast<std::uint16_t>(convoy->ID);
    created.FromUnit = static_cast<std::uint16_t>(ID);
    created.NewLocPlace = static_cast<std::uint8_t>(UnitPlace());
    created.NewLocColumn = Column();
    created.NewLocRow = Row();
    created.NewLocProdTurn = static_cast<std::uint8_t>(ProductionTurn);
    created.YearArrives = YearArrives();
    created.MovedInImpulse = MovedThisImpulse();
    created.MovedInTurn = MovedInTurn();
    MakeGRLRecord(session, created, TGRLTransaction::Same, false);
    // Compared after the records above, so nothing more is recorded when the new convoy already
    // matches.
    if (MPUsed() != convoy->MPUsed() || MovedThisImpulse() != convoy->MovedThisImpulse()) {
      RecordUnitMoved(session, *convoy, MovedThisImpulse(), MovedInTurn(), MPUsed(),
                      convoy->RangeUsed());
    }
    if (StayingAtSea() && Sentry() && !convoy->Sentry()) RecordSentry(session, *convoy, true);
    return convoy;
  }

  TGovernedArea* sourceArea =
      HasCountries() ? Countries().AllCountries.GetItem(SourceCountry()) : nullptr;
  TSubCountry* source = sourceArea ? sourceArea->AsSubCountry() : nullptr;
  // Checked before any points move, so a throw here leaves the convoy whole.
  if (!source) throw std::logic_error("A convoy is split for its source country");
  // With 10 points and 3 split off, 7 stay here and a counter of 3 is picked.
  SetConvoy(static_cast<std::uint8_t>(Convoy() - split));
  TNavalUnit* convoy = PickConvoy(*source, split);
  convoy->SetSourceCountry(SourceCountry());
  convoy->SetCountry(Country());
  TakeSelectionAndMovement(*convoy, *this);
  RecordStayAtSea(session, *convoy, StayingAtSea());
  RecordReturnToBase(session, *convoy, ReturningToBase());
  TUnitStacks* stacks = session.unitStacks.get();
  if (stacks) JoinReturnStacks(*stacks, *this, *convoy);
  if (Disrupted()) convoy->SetDisrupted(true);
  if (aborting) {
    convoy->SetAborting(true);
    convoy->SetAbortedThisCombat(AbortedThisCombat());
    convoy->SetForcedAbort(ForcedAbort());
    convoy->FQueueNumber = FQueueNumber;
    // True only when the game's queue exists, so the pointer used below is not null.
    if (inQueue()) {
      TAbortingUnits::Join(abortingUnits->NavalAbortQueue, static_cast<std::uint16_t>(convoy->ID));
    }
  }
  if (reorganising) {
    RecordOrganizationStatus(session, *convoy, DisruptedAtReorgStart());
    SetWorking8Bits(keptBits);
    convoy->SetWorking8Bits(0);
  } else {
    convoy->SetWorking8Bits(0);
    convoy->SetSetupGroupIndex(SetupGroupIndex());
  }
  // The convoy split from stays the counter shown on its hex.
  if (OnMap && stacks && stacks->UnitStackTable) {
    TMapStack* hex = stacks->UnitStackTable->GetItem(Column(), Row());
    const std::int32_t index = hex->IndexOf(this);
    // At 0 it is already first, and a negative index is no place to move from.
    if (index > 0) hex->MoveItem(index, 0);
  }
  convoy->MoveToLoc(GetUnitLocation(), false);
  const TKROVGame* game = session.Game();
  // Supply is worked out only for a split on land, and not while a game is being created or during
  // an overrun or the Vichy collapse.
  if (OnLand() && !session.control.CreatingNewGame &&
      !DigressionIs(GameSession(), TDigression::digOverrun) &&
      !DigressionIs(GameSession(), TDigression::digCollapseVichy)) {
    if (convoy->SupplyPathIndex >= 0) {
      // Marked before DetermineSupply runs, so that the path is known to need finding.
      SupplyTables(session).Paths.GetItem(convoy->SupplyPathIndex)->NeedsToFindPath = true;
    }
    DetermineSupply(session);
  }
  // Selection and sentry are settled after the move and supply, and may replace what was copied
  // earlier.
  if (Selectable()) {
    convoy->SetSelectable(true);
    convoy->SetSentry(StayingAtSea() && Sentry());
  } else if (Sentry()) {
    if (InCombat || AtSea) {
      convoy->SetSentry(true);
    } else {
      // Split from a sentry neither in combat nor at sea, the new convoy wakes: it is selectable
      // only if the local power is among those deciding and the convoy can move in this phase.
      const TMajorCountry* local = game ? game->LocalMajorPower() : nullptr;
      const bool deciding = local && InMajorSet(game->DeciderMPGroup(), local->Value);
      convoy->SetSelectable(deciding && convoy->CanMoveInPhase(AirSubPhaseNow(GameSession())));
      convoy->SetSentry(false);
    }
  }
  session.Views().RedrawHex(Column(), Row());
  return convoy;
}

}  // namespace veltrana
