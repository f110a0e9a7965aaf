/*
 * Carries out the recorded changes to a unit's place and state: moves between map, pools and
 * stacks, supply, disruption, destruction, scrapping and unloading. The record effects find their
 * unit through RecordUnit and stop when it answers null. They then change the unit, the session's
 * unit stacks and, where needed, the naval abort lists, the losses of a major power or the
 * display. Destruction is the longest path: it strips the unit's state first, takes it out of the
 * waiting lists, and only then chooses its last pool by unit type. AttachRecordEffects_placement
 * ties the effects to the record table.
 */
#include "units/placement_record_effects.h"

#include <algorithm>

#include "game/land_combat.h"
#include "countries/carrier_loss_points.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_kind.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_air_missions.h"
#include "recordlog/records_units.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/unit_record_effects.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

TUnit* RecordUnit(Session& session, std::int32_t UNum, std::string_view Code) {
  return RecordedUnit(session, UNum, Code);
}

// A destroyed ship no longer waits in the naval abort queue, nor among its
// side's aborting ships.
void TakeOutOfNavalAbortLists(Session& session, const TUnit& U) {
  TKROVGame* game = session.Game();
  if (game == nullptr) return;
  TAbortingUnits& aborting = game->AbortingUnits;
  const auto id = static_cast<std::uint16_t>(U.ID);
  const auto drop = [id](std::vector<std::uint16_t>& list) { std::erase(list, id); };
  // The abort queue decides: a ship that is not in it leaves both side lists untouched. Otherwise
  // its number is erased from all three lists, repeated entries included.
  if (std::find(aborting.NavalAbortQueue.begin(), aborting.NavalAbortQueue.end(), id) ==
      aborting.NavalAbortQueue.end()) {
    return;
  }
  drop(aborting.NavalAbortQueue);
  drop(aborting.AxisAbortingShips);
  drop(aborting.AlliedAbortingShips);
}

// Without a game the phase reads as setup, so the tests for a particular phase below simply fail.
TPhase Phase(const Session& session) {
  return session.Game() != nullptr ? session.Game()->Phase() : TPhase::pSetup;
}

}  // namespace

void ApplyMoveToRemovedPool(TUnit& U) {
  U.MoveToRemovedPool();
}

void ApplyDeleteUnit(TUnit& U) {
  Session& session = U.GameSession();
  // A temporary plane's carrier is freed first, as its selectability must be judged with the plane
  // no longer counted aboard.
  if (U.IsTempCarrierPlane()) {
    if (TUnit* carrier = U.ParentCarrier()) {
      carrier->SetTransType(TTransType::trtyNone);
      carrier->CheckSelectable();
    }
  }
  // The present place goes in as the old location and an empty one as the new, so this must run
  // while the unit still has its place.
  U.RecountMinorCountry(GetUnitLocationFull(U), TUnitLocationFull{});
  // A carrier plane aboard its carrier counts towards no commitment. The
  // unit table keeps the unit (its deletion would only take the commitment
  // out a second time); the removed pool takes it.
  U.FTCDelete(U.GetUnitLocation());
  // A unit off the map has no hex to leave or redraw.
  if (!U.OnMap) return;
  const TUnitStacks& stacks = UnitStacks(session);
  if (stacks.UnitStackTable &&
      stacks.UnitStackTable->GetItem(U.Column(), U.Row())->UnitInStack(&U)) {
    U.LeaveMapHex(true);
  }
  session.Views().RedrawHex(U.Column(), U.Row());
}

void ApplyUDel(Session& session, const TRL_UDel& record) {
  if (TUnit* unit = RecordUnit(session, record.UNum, "UDel")) ApplyDeleteUnit(*unit);
}

void ApplyScrapUnit(TUnit& U) {
  // A unit already marked as scrapped is left alone, so a repeated record adds no second carrier
  // loss. The loss is counted before the unit goes back to its source country, while it still
  // belongs to its present one.
  if (U.BeenScrapped) return;
  AddCarrierLossVictoryPoints(U.GameSession(), U);
  U.SetCountry(U.SourceCountry());
  U.MoveToScrapPool();
}

void ApplyUPlc(Session& session, const TRL_UPlc& record) {
  TUnit* unit = RecordUnit(session, record.UNum, "UPlc");
  if (unit == nullptr) return;
  using enum TUnitPlacement;
  switch (record.NewLoc.UnitPlace) {
    case upOnMap:
      // The hex is tested before anything changes: a record with an illegal one leaves a line in
      // the trace and the unit stays where it was.
      if (!TMap::LegalHex(record.NewLoc.Column, record.NewLoc.Row)) {
        session.Trace().Line("[UseGRL]: UPlc names no hex");
        return;
      }
      unit->MoveToLoc(record.NewLoc, record.Flag);
      break;
    case upSetup:
      unit->MoveToSetup();
      break;
    case upReserve:
      unit->MoveToReservePool();
      break;
    case upTransferPool:
      unit->MoveToTransferPool();
      break;
    case upProduction: {
      const TKROVGame* game = session.Game();
      // The record gives only the production turn; the year comes from this computer's game date,
      // or is 0 without a game.
      const std::uint16_t year = game != nullptr ? game->Date().Year : 0;
      unit->MoveToProduction(record.NewLoc.ProdTurn, year, false);
      break;
    }
    case upForcePool:
      unit->MoveToForcePool();
      break;
    case upFutureForcePool:
      unit->MoveToFutureForcePool();
      break;
    case upLendLeasePool:
      unit->MoveToLendLeasePool();
      break;
    case upBrokenDown:
      unit->MoveToBreakDownPool();
      break;
    case upRemoved:
      ApplyMoveToRemovedPool(*unit);
      break;
    default:
      break;
  }
}

void ApplySupp(Session& session, const TRL_Supp& record) {
  TUnit* unit = RecordUnit(session, record.UNum, "Supp");
  if (unit == nullptr) return;
  // Isolation outranks being out of supply: a record with both flags set gives ussIsolated.
  const TSupplyStatus status = record.Isolated      ? TSupplyStatus::ussIsolated
                               : record.OutOfSupply ? TSupplyStatus::ussOutOfSupply
                                                    : TSupplyStatus::ussInSupply;
  const TSupplyStatus was = unit->SupplyStatus();
  unit->SetSupplyStatus(status);
  // An unchanged status needs no new selection test and no repainting.
  if (was == status) return;
  if (Phase(session) == TPhase::pNavalAir && unit->IsAirUnit()) unit->CheckSelectable();
  session.Views().RepaintUnitList();
  session.Views().RefreshSelectableUnits();
}

void ApplyUAAd(Session& session, const TRL_UAAd& record) {
  TUnit* unit = RecordUnit(session, record.UNum, "UAAd");
  if (unit == nullptr) return;
  // Only these two pools are served; a record naming another place changes nothing.
  if (record.NewLoc.UnitPlace == TUnitPlacement::upForcePool) {
    unit->MoveToForcePool();
  } else if (record.NewLoc.UnitPlace == TUnitPlacement::upLendLeasePool) {
    unit->MoveToLendLeasePool();
  }
}

void ApplyOrSt(Session& session, const TRL_OrSt& record) {
  TUnit* unit = RecordUnit(session, record.UNum, "OrSt");
  if (unit == nullptr) return;
  unit->ChangeDisOrgStatus(record.Disrupted, true);
  // The test reads the unit's resulting state, not the record's flag. A disrupted unit cannot go
  // on bombarding.
  if (unit->Disrupted()) unit->SetBombarding(false);
}

void ApplyUDes(Session& session, const TRL_UDes& record) {
  TUnit* unit = RecordUnit(session, record.UNum, "UDes");
  if (unit == nullptr) return;
  TUnitStacks& stacks = UnitStacks(session);
  unit->SetSelectable(false);
  unit->SetDisrupted(false);
  unit->DeleteLocation(true);
  unit->SetTransType(TTransType::trtyNone);
  if (auto* ship = dynamic_cast<TNavalUnit*>(unit)) {
    // The combat result is kept in the unit's general working bits, which CanMerge compares as
    // tags, so no old result may stay behind in them.
    ship->SetNavalCombatResult(TNavalUnitDamage::nudNone);
  }
  TakeOutOfNavalAbortLists(session, *unit);
  if (TMovingStack* current = stacks.CurrentMovingStack()) current->DeleteUnit(unit);
  if (stacks.MovingStack) stacks.MovingStack->DeleteUnit(unit);
  // A phasing unit destroyed in the land combat under way leaves its units
  // on every computer: online only its own side's computer marked the loss.
  if (const TKROVGame* game = session.Game();
      game != nullptr && game->Phase() == TPhase::pLandCombatResolution && unit->Side() == game->FPhasingSide) {
    if (TLandCombatHex* combat = CurrLandCombat(session)) combat->CombatHexUnits.DeleteUnit(unit);
  }
  // A carrier plane stays in the return-to-base stack only while the carrier plane option is off
  // and the plane is not yet removed. With the option on, or once it is removed, it is taken out
  // like other units.
  if (!(unit->IsCarrierPlane() && !OptionOn(TOptionalRule::CarrierPlanes) && !unit->BeenRemoved)) {
    stacks.ReturnToBaseStack.DeleteUnit(unit);
  }
  if (unit->UnitType() == TUnitType::utSynthOil && unit->Country() != unit->SourceCountry()) {
    RecordUnitCountryChange(session, *unit, unit->SourceCountry(), true);
  }
  // A reason that names the unit itself ("  X, belonging to Y, was
  // destroyed in land combat.") is the whole message: the unit's loss is
  // told once, not named twice in one text.
  const std::string message = [&] {
    const std::string name = unit->ViewName();
    const std::size_t start = record.Reason.find_first_not_of(' ');
    // For a unit named X, the reason "  X, belonging to Y, was destroyed in land combat." has
    // start 2 and matches "X,", so the text from there is the message. The comma keeps "Ship 1"
    // from matching "Ship 10,". A reason that is empty or all blanks gives npos and falls to the
    // plain sentence.
    if (start != std::string::npos && record.Reason.compare(start, name.size() + 1, name + ",") == 0) {
      return record.Reason.substr(start);
    }
    return name + " was destroyed." + record.Reason;
  }();
  const auto leaveHex = [unit] {
    if (unit->OnMap) unit->LeaveMapHex(true);
  };
  // The types listed here end in the removed pool and are deleted by record; the others go to the
  // destroyed pool.
  switch (unit->UnitType()) {
    case TUnitType::utPartisan:
    case TUnitType::utConvoy:
    case TUnitType::utFactory:
    case TUnitType::utFort:
    case TUnitType::utOilPoints:
    case TUnitType::utBuildPoints:
      if (record.ShowMess) {
        session.Messages().Show(platform::MessageKind::Information, placement_ids::kDestroyed,
                                message);
      }
      leaveHex();
      // The loss is counted in convoy points, not counters: a convoy of 5 adds 5 to its major
      // power's total for the turn.
      if (const auto* convoy = dynamic_cast<const TNavalUnit*>(unit)) {
        if (TMajorCountry* major = unit->ControllingMajorPower()) {
          major->Convoys_Lost_This_Turn =
              static_cast<std::uint8_t>(major->Convoys_Lost_This_Turn + convoy->Convoy());
        }
      }
      {
        // Every computer that destroys the unit deletes it itself: in
        // Internet and e-mail play the deletion does not travel.
        const TSendGRLScope sending(session, session.GRL().SendGRLOn && !OnlinePlay(session.GRL()));
        RecordUnitDeleted(session, *unit);
      }
      unit->MoveToRemovedPool();
      break;
    default:
      leaveHex();
      // A unit already in the destroyed stack is neither moved nor announced again, so a repeated
      // record stays silent.
      if (!stacks.DestroyedStack || !stacks.DestroyedStack->UnitInStack(unit)) {
        unit->MoveToDestroyedPool();
        if (record.ShowMess) {
          session.Messages().Show(platform::MessageKind::Information, placement_ids::kDestroyed,
                                  message);
        }
      }
      break;
  }
}

void ApplyURel(Session& session, const TRL_URel& record) {
  if (TUnit* unit = RecordUnit(session, record.UNum, "URel")) unit->MoveToRelocateStack(true);
}

void ApplyURbs(Session& session, const TRL_URbs& record) {
  TUnit* unit = RecordUnit(session, record.UNum, "URbs");
  if (unit == nullptr) return;
  // The forced rebase starts afresh: no movement points used, no disruption, and no undo data left
  // from an earlier move.
  unit->SetMPUsed(0);
  unit->SetDisrupted(false);
  unit->UndoData.reset();
  TUnitStacks& stacks = UnitStacks(session);
  // The message goes with the entry into the stack, so a unit already waiting there is not
  // announced twice.
  if (!stacks.RebaseStack.UnitInStack(unit)) {
    stacks.RebaseStack.Add(unit);
    session.Messages().Show(platform::MessageKind::Information, placement_ids::kOverrunRebase,
                            unit->ViewName() + " has been overrun and forced to rebase.");
  }
}

void ApplyURet(Session& session, const TRL_URet& record) {
  if (TUnit* unit = RecordUnit(session, record.UNum, "URet")) unit->MoveToRetreatStack(true);
}

void ApplyURTB(Session& session, const TRL_URTB& record) {
  TUnit* unit = RecordUnit(session, record.UNum, "URTB");
  if (unit == nullptr) return;
  TUnitStacks& stacks = UnitStacks(session);
  if (!stacks.ReturnToBaseStack.UnitInStack(unit)) stacks.ReturnToBaseStack.Add(unit);
  if (unit->IsAirUnit()) unit->SetRole(TAirRole::rUndecided);
}

void ApplyUScp(Session& session, const TRL_UScp& record) {
  if (TUnit* unit = RecordUnit(session, record.UNum, "UScp")) ApplyScrapUnit(*unit);
}

void ApplyHRei(Session& session, const TRL_HRei& record) {
  TUnit* unit = RecordUnit(session, record.UNum, "HRei");
  // The cast gives null for a null unit as well as for one that is no ship, so one test covers
  // both.
  auto* ship = dynamic_cast<TNavalUnit*>(unit);
  if (ship == nullptr) return;
  ship->MoveToConstructionPool();
  // With this flag off InFirstCycle answers false, even while the ship is in production.
  ship->SetFirstCycle(false);
  ship->SetNavalCombatResult(TNavalUnitDamage::nudNone);
  ship->SetDisrupted(false);
}

// Works in two halves: first the cargo's state records how it left, then the transport's state
// follows from that. A cargo that was no longer aboard keeps its state, which still decides the
// transport's.
void ApplyUnloadFromTransport(Session& session, const TRL_DBar& record) {
  TUnit* cargo = RecordUnit(session, record.UNum, "DBar");
  TUnit* transport = RecordUnit(session, record.Transport, "DBar");
  if (cargo == nullptr || transport == nullptr) return;
  using enum TTransType;
  const TPhase phase = Phase(session);
  // How the cargo left its transport.
  if (cargo->AboardTransport()) {
    // A cargo carried by two ships leaves one at a time. With links 7 and 9, leaving 7 moves 9
    // into the first link and clears the second. The cargo is then trtyBy1, still aboard ship 9,
    // and needs another record to leave it.
    if (cargo->TransType() == trtyBy2) {
      if (cargo->GetTransLinkID(1) == transport->ID) {
        cargo->SetTransLinkID(1, cargo->GetTransLinkID(2));
      }
      cargo->SetTransLinkID(2, kNoUnitID);
      cargo->SetTransType(trtyBy1);
    } else if (phase == TPhase::pUnloadLandUnits) {
      cargo->SetTransType(trtyFromUnload);
    } else if (phase == TPhase::pInvasion) {
      cargo->SetTransType(trtyFromInv);
    } else if (phase == TPhase::pAirRebase) {
      cargo->SetTransType(trtyFromAirRebase);
    } else if (cargo->IsCarrierPlane()) {
      cargo->SetTransType(trtyFromCarrier);
      // The plane keeps the sea area and section of the carrier it left.
      cargo->SetParentCarrierSeaArea(transport->SeaArea());
      cargo->SetParentCarrierSection(transport->Section());
    } else {
      cargo->SetTransType(trtyNormalUnload);
    }
  }
  const TTransType left = cargo->TransType();
  // Only a normal or invasion unloading from a ship other than a carrier counts here. A cargo
  // still aboard its second ship is trtyBy1 and does not count, so the first ship becomes
  // trtyNone.
  const bool unloadedBySea = transport->IsNavalUnit() && !IsCarrierType(transport->UnitType()) &&
                             (left == trtyNormalUnload || left == trtyFromInv);
  switch (transport->TransType()) {
    case trtyIng1:
      transport->SetTransType(unloadedBySea ? trtyUnloaded1 : trtyNone);
      break;
    case trtyIng2:
      // The first link must name the unit still aboard. With links 5 and 8, unloading 5 leaves 8
      // and 5: the second link remembers the unloaded unit. By sea the state becomes trtyIng1U,
      // and unloading 8 later makes it trtyUnloaded2.
      if (transport->GetTransLinkID(1) == cargo->ID) {
        transport->SetTransLinkID(1, transport->GetTransLinkID(2));
        transport->SetTransLinkID(2, static_cast<std::uint16_t>(cargo->ID));
      }
      transport->SetTransType(unloadedBySea ? trtyIng1U : trtyIng1);
      break;
    case trtyIng1U:
      transport->SetTransType(trtyUnloaded2);
      break;
    default:
      break;
  }
  if (TUnitStacks& stacks = UnitStacks(session); stacks.UnitStackTable && transport->OnMap) {
    stacks.UnitStackTable->GetItem(transport->Column(), transport->Row())->Changed();
  }
}

// An effect missing from this list is not attached here. The functions that take a unit instead of
// a record are reached through ApplyUPlc, ApplyUDel and ApplyUScp.
void AttachRecordEffects_placement(TGRLKindTable& table) {
  table.Attach<&ApplyUPlc>();
  table.Attach<&ApplySupp>();
  table.Attach<&ApplyUAAd>();
  table.Attach<&ApplyOrSt>();
  table.Attach<&ApplyUDes>();
  table.Attach<&ApplyUDel>();
  table.Attach<&ApplyURel>();
  table.Attach<&ApplyURbs>();
  table.Attach<&ApplyURet>();
  table.Attach<&ApplyURTB>();
  table.Attach<&ApplyUScp>();
  table.Attach<&ApplyHRei>();
  table.Attach<&ApplyUnloadFromTransport>();
}

}  // namespace veltrana
