#include "units/unit_move_apply.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/land_combat_phase.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/neutrality_pacts.h"
#include "countries/trace_passages.h"
#include "countries/trade_agreement.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "game/supply_notes.h"
#include "game/supply_recompute.h"
#include "units/unit_location_text.h"
#include "units/unit_locations.h"
#include "movement/unit_move_apply_steps.h"
#include "platform/view_notifications.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_liberation_claims.h"
#include "movement/phase_deciders.h"
#include "game/questions.h"
#include "units/air_unit.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_special.h"
#include "units/unit_game_moment.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum TPhase;

bool IsOneOf(TPhase P, std::initializer_list<TPhase> Set) {
  return std::find(Set.begin(), Set.end(), P) != Set.end();
}

// The phases in which a unit that has not moved yet starts its move afresh:
// whatever undo data it kept from before goes.
bool ClearsUndoOfUnmovedUnits(TPhase P) {
  return IsOneOf(P, {pPortAttack, pNavalAir, pNavalMovement, pStrategicBombardment, pCarpetBombing,
                     pGroundStrike, pRailMovement, pLandMovement, pAirTransport, pGroundSupport,
                     pAirRebase, pAirReorganization, pReturnToBaseA, pReturnToBaseD});
}

bool InternmentPhase(TPhase P) {
  return IsOneOf(P, {pPortAttack, pStrategicBombardment, pCarpetBombing, pGroundStrike,
                     pAirTransport, pParadrop, pGroundSupport, pAirRebase, pAirReorganization});
}

bool PactFlightPhase(TPhase P) {
  return IsOneOf(P, {pPortAttack, pStrategicBombardment, pCarpetBombing, pGroundStrike, pParadrop,
                     pGroundSupport});
}

TMajorCountry* Power(Session& session, TMajorCountries MC) {
  return session.countries ? session.countries->Major(MC) : nullptr;
}

// An air unit that lands in a neutral minor country under the internment
// rule is interned: its power gains a pilot, the unit is lost.
bool Interned(TUnitMoveApplication& A, TUnit& First) {
  Session& session = A.session;
  if (!OptionOn(session, TOptionalRule::Internment)) return false;
  if (!A.digressing && !InternmentPhase(A.phase)) return false;
  if (!First.IsAirUnit() || !A.to.OnLand || !session.map) return false;
  const TGovernedArea* own = First.CountryObject();
  const TGovernedArea* ownHome = own != nullptr ? own->HomeCountry() : nullptr;
  if (ownHome == nullptr || !ownHome->IsAtLeast(TCountryClass::MinorCountry)) return false;
  const TGovernedArea* there = session.map->GetHexHomeCountry(A.to.Column, A.to.Row);
  const TMinorCountry* host =
      there != nullptr && there->IsAtLeast(TCountryClass::MinorCountry) ? there->AsMinorCountry()
                                                                         : nullptr;
  return host != nullptr && !host->Conquered() && host->Neutral();
}

void Intern(TUnitMoveApplication& A, TUnit& Unit) {
  Session& session = A.session;
  TMajorCountry* power = UnitMajorCountry(Unit);
  if (power != nullptr) ++power->AvailablePilots;
  const TGovernedArea* country = Unit.CountryObject();
  const std::string text = Unit.DisplayName() + " belonging to " +
                           (country != nullptr ? country->Name() : std::string()) +
                           " has been interned.  " +
                           (power != nullptr ? power->Name() : std::string()) +
                           " has gained a pilot.";
  ShowInformativeMessage(session, "move.interned", text);
  if (auto* plane = dynamic_cast<TAirUnit*>(&Unit)) plane->SetPilot(false);
  Unit.MoveToDestroyStack("", false, false);
  if (power != nullptr) UseActivity(A, Unit, 0, 1);
  EnableDoneConditionally(session);
}

bool UnitControlledBy(const TUnit& U, TMajorCountries MC) {
  const TMajorCountry* power = UnitMajorCountry(U);
  return power != nullptr && power->Value == MC;
}

// German units entering the Baltic states or Turkey free the USSR to break
// the Nazi-Soviet pact, Soviet units entering Germany's neighbours free
// Germany: the move breaks the pact and cannot be undone.
bool BreakGermanSovietPact(TUnitMoveApplication& A) {
  Session& session = A.session;
  TNeutralityPactTable* pacts = session.neutralityPacts.get();
  TNeutralityPact* pact = pacts == nullptr ? nullptr
                                           : pacts->FindPact(Power(session, TMajorCountries::mcGermany),
                                                             Power(session, TMajorCountries::mcUSSR));
  if (pact == nullptr) return false;
  TUnitFilterInputs& in = UnitFilterInputs(session);
  in.FilterHex = A.to.Hex;
  const auto any = [&A](bool (*filter)(const TUnit&)) {
    return std::any_of(A.units.begin(), A.units.end(), [filter](const TUnit* U) { return filter(*U); });
  };
  bool breaks = false;
  for (auto [filter, freed] : {std::pair{&ufilter::IsGermanPactBreakingUnit, TMajorCountries::mcUSSR},
                               std::pair{&ufilter::IsSovietPactBreakingUnit, TMajorCountries::mcGermany}}) {
    if (!any(filter)) continue;
    breaks = true;
    TNeutralityPactCountry* side = pact->PactCountry(Power(session, freed));
    if (side != nullptr && !side->ForceBreak()) side->SetForceBreak(session, true);
  }
  return breaks;
}

// The USSR's units entering Eastern Poland or the Baltic states occupy them.
void NoteSovietOccupation(TUnitMoveApplication& A, const TUnit& First) {
  Session& session = A.session;
  if (!session.countries || !session.map || !UnitControlledBy(First, TMajorCountries::mcUSSR))
    return;
  CountryState& cs = *session.countries;
  const TGovernedArea* there = session.map->GetHexCountry(A.to.Column, A.to.Row);
  if (there == nullptr) return;
  const TMajorCountry* ussr = Power(session, TMajorCountries::mcUSSR);
  if (cs.Is(there, TNamedCountry::ncEasternPoland)) {
    const TGovernedArea* poland = cs.Named(TNamedCountry::ncPoland);
    if (poland != nullptr && !poland->Conquered() && ussr != nullptr &&
        ussr->GetRelations(there->ID) != TRelations::crAligned) {
      A.occupyEasternPoland = true;
    }
    return;
  }
  if (cs.Is(there, TNamedCountry::ncEstonia) || cs.Is(there, TNamedCountry::ncLatvia) ||
      cs.Is(there, TNamedCountry::ncLithuania)) {
    const TMinorCountry* baltic = there->AsMinorCountry();
    if (baltic != nullptr && baltic->NeverInWar() && !cs.BalticStatesTaken) {
      A.occupyBalticStates = true;
    }
  }
}

// Whether the United States and Japan trade, and whether neither defaults.
void NoteTrade(TUnitMoveApplication& A) {
  Session& session = A.session;
  if (!session.tradeAgreements || (A.phase != pSetup && A.phase != pNavalMovement)) return;
  TMajorCountry* us = Power(session, TMajorCountries::mcUnitedStates);
  TMajorCountry* japan = Power(session, TMajorCountries::mcJapan);
  if (us == nullptr || japan == nullptr) return;
  A.tradeAgreement = session.tradeAgreements->FindTA(us, japan) >= 0 ||
                     session.tradeAgreements->FindTA(japan, us) >= 0;
  A.tradeNotDefaulting =
      !A.tradeAgreement || (!us->DefaultingOnTrade() && !japan->DefaultingOnTrade());
}

bool IsTradeConvoy(const TUnit& U) {
  return U.UnitType() == TUnitType::utConvoy &&
         (UnitControlledBy(U, TMajorCountries::mcJapan) ||
          UnitControlledBy(U, TMajorCountries::mcUnitedStates));
}

// A. What holds for the whole move, before any unit is changed. False when
// the application ends here (an internment).
bool Prepare(TUnitMoveApplication& A) {
  Session& session = A.session;
  TKROVGame& game = A.game;
  const TRL_UMov& record = A.record;
  game.BessarabiaChanged = false;
  game.FinnishBorderlandsChanged = false;
  A.from = ExpandUnitLocation(A.fromLoc);
  A.to = ExpandUnitLocation(A.toLoc);
  A.undoable = record.SaveUndo;
  A.placing = record.PlacingUnit;
  NoteTrade(A);
  const bool retreating =
      A.phase == pLandCombatResolution && !A.digressing &&
      LandCombatSubPhaseNow(session) == TLandCombatResSubPhase::LCRspRetreats;
  if (retreating || DigressionIs(session, TDigression::digNavalCombatAbort)) {
    A.undoable = false;
    A.noUndo = true;
  }
  TUnit& first = *A.units.front();
  if (A.to.OnLand) {
    if (Interned(A, first)) {
      Intern(A, first);
      if (A.phase != pSetup) return false;
      A.internedUnit = &first;
    } else {
      if (BreakGermanSovietPact(A)) {
        A.undoable = false;
        A.noUndo = true;
      }
      NoteSovietOccupation(A, first);
      if (A.occupyEasternPoland || A.occupyBalticStates) {
        A.undoable = false;
        A.noUndo = true;
      }
    }
  }
  TMajorCountry* firstPower = UnitMajorCountry(first);
  const bool advancing = A.phase == pLandCombatResolution && !A.digressing &&
                         LandCombatSubPhaseNow(session) == TLandCombatResSubPhase::LCRspAdvanceAfterCombat;
  if (firstPower != nullptr && !A.digressing && (A.phase == pLandMovement || advancing) &&
      session.unitStacks) {
    TUnitStack& moved = session.unitStacks->LastLandMove[static_cast<std::size_t>(firstPower->Value)];
    moved.Clear();
    for (TUnit* unit : A.units) moved.Add(unit);
  }
  return true;
}

// B.7: the unit's state before the move is kept for its undo.
void SaveUndo(TUnitMoveApplication& A, TUnit& U, const TGRLUnitItem& Item) {
  if (!A.undoable || U.UndoData) return;
  if (A.phase == pNavalMovement && !A.digressing) return;
  if (A.phase == pNavalMovement && A.record.ClearAffectedUndo) U.UndoClearAffected();
  U.Send_Undo_Save(A.record.StraitsID, Item.Byte1, 0, false);
}

void ApplyVichyEntry(TUnitMoveApplication& A, const TUnit& U, bool FirstIsAllied) {
  if (!FirstIsAllied || !A.record.EntersVichy) return;
  A.game.VichyAlliedMovedIn = true;
  const TMajorCountry* power = UnitMajorCountry(U);
  if (power == nullptr) return;
  // Vichy France's own units answer for the power that controls it.
  if (power->Value == TMajorCountries::mcVichyFrance && A.game.VichyFranceController != nullptr) {
    power = A.game.VichyFranceController;
  }
  A.game.VichyHostileTo |= MajorSetOf(power->Value);
}

// A flight of an air mission from a pact partner's hex against a power at
// war with the other partner frees that partner to break the pact; such a
// flight cannot be undone.
void CheckFlightPact(TUnitMoveApplication& A) {
  if (!A.undoable || !PactFlightPhase(A.phase)) return;
  if (A.airSubPhase != TAirSubPhase::AspFlyA && A.airSubPhase != TAirSubPhase::AspInterceptA) {
    return;
  }
  TNeutralityPactTable* pacts = A.session.neutralityPacts.get();
  if (pacts == nullptr) return;
  for (const TUnit* unit : A.units) {
    TNeutralityPactCountry* side = pacts->UnitForcesBreak(A.session, *unit, A.from.Hex, A.to.Hex);
    if (side == nullptr) continue;
    side->SetForceBreak(A.session, true);
    A.undoable = false;
    A.noUndo = true;
  }
}

// E.1: what the transports carry goes back with them.
void NoteCarriedUnits(TUnitMoveApplication& A) {
  for (TUnit* unit : A.units) {
    if (!unit->UndoData || unit->TransportingTotal() == 0) continue;
    for (int link = 1; link <= unit->TransportingTotal(); ++link) {
      if (const TUnit* cargo = unit->GetTransLink(link)) {
        unit->UndoData->AddAffectedItem(static_cast<std::uint16_t>(cargo->ID), cargo->MPUsed());
      }
    }
  }
}

// E.2: the units moved together are undone together.
void ShareAffectedUnits(TUnitMoveApplication& A) {
  const TUnit* last = A.lastUnit;
  if (last == nullptr || A.units.size() < 2 || !last->UndoData || !last->UndoData->UAffected) return;
  const TAffectedTable& table = *last->UndoData->UAffected;
  for (TUnit* unit : A.units) {
    if (unit == last || !unit->UndoData) continue;
    unit->UndoData->AddAffected(table);
    unit->UndoData->AddAffectedItem(static_cast<std::uint16_t>(last->ID), last->MPUsed());
  }
}

void RecomputeSupply(TUnitMoveApplication& A) {
  if (!(A.landMoved || A.navalMoved || A.airMoved)) return;
  TUnitStack moved;
  for (TUnit* unit : A.units) moved.Add(unit);
  NoteStackMoveSupplyChange(A.session, moved);
  DetermineSupply(A.session, false, A.units.front()->ID);
}

// E.4: what this computer shows.
void ShowMove(TUnitMoveApplication& A) {
  platform::ViewNotifications& views = A.session.Views();
  if (A.from.OnMap) {
    views.RedrawHex(A.from.Column, A.from.Row);
    if (A.localUnitMoved) views.FollowMovedHex(A.from.Column, A.from.Row);
  }
  if (A.to.OnMap) {
    views.RedrawHex(A.to.Column, A.to.Row);
    // A task force fighting through an interception keeps the views where
    // they are.
    if (A.localUnitMoved && !A.session.control.KeepMovingStack) {
      views.FollowMovedHex(A.to.Column, A.to.Row);
      views.UpdateCursors();
    }
  }
}

// E.7: the USSR takes Eastern Poland or the Baltic states with the units
// that entered; the occupation is a decision of its own.
void Occupy(TUnitMoveApplication& A) {
  Session& session = A.session;
  if (A.occupyEasternPoland) {
    TRL_OcPo record;
    MakeGRLRecord(session, record, TGRLTransaction::New, false);
  } else {
    TRL_OcBa record;
    MakeGRLRecord(session, record, TGRLTransaction::New, true);
  }
}

// E.8: the deciders and the selectable units after a move that used up what
// the phase allows.
void AfterMovedFlag(TUnitMoveApplication& A) {
  Session& session = A.session;
  TKROVGame& game = A.game;
  const bool flying = A.airSubPhase == TAirSubPhase::AspFlyA || A.airSubPhase == TAirSubPhase::AspFlyD;
  if (A.phase == pNavalAir || (IsAirMissionPhase(A.phase) && flying)) {
    UpdateAirMissionLimits(session);
    game.NeedToDecideMajorPowers &= static_cast<TMajorCountrySet>(~game.DecidedMajorPowers);
    game.SetDeciderMPGroup(game.NeedToDecideMajorPowers);
    session.Shell().FixFlags();
  }
  if (session.unitStacks && session.unitStacks->UnitStackTable) {
    session.unitStacks->UnitStackTable->ComputeSelectable(false, false, TSides::sdNone);
  }
}

void MoveWithoutGame(const std::vector<TUnit*>& Units, const TUnitLocation& To) {
  for (TUnit* unit : Units) unit->MoveToLoc(To, true);
}

}  // namespace

void ApplyUMov(Session& session, const TRL_UMov& record) {
  TGRLState& grl = session.GRL();
  // Every computer applies the move itself: what it records on the way
  // stays on each.
  const bool sending = grl.SendGRLOn;
  if (OnlinePlay(grl)) grl.SendGRLOn = false;
  try {
    ApplyUnitMove(session, record);
  } catch (...) {
    grl.SendGRLOn = sending;
    throw;
  }
  grl.SendGRLOn = sending;
  TGameControl& control = session.control;
  control.AirMoveApplied = true;
  control.LandMoveApplied = true;
  control.MoveApplied = true;
}

void ApplyUnitMove(Session& session, const TRL_UMov& record) {
  if (record.ToUnitPlace >= kUnitPlacementCount || record.ToProdTurn >= 6 ||
      record.FromUnitPlace >= kUnitPlacementCount || record.FromProdTurn >= 6) {
    session.Trace().Line("[ApplyUnitMove]: no such destination");
    return;
  }
  const TUnitLocation to{static_cast<TUnitPlacement>(record.ToUnitPlace), record.ToColumn,
                         record.ToRow, static_cast<TTurn>(record.ToProdTurn)};
  if (to.UnitPlace == TUnitPlacement::upOnMap && !TMap::LegalHex(to.Column, to.Row)) {
    session.Trace().Line("[ApplyUnitMove]: no hex " + std::to_string(to.Column) + ", " +
                         std::to_string(to.Row));
    return;
  }
  if (record.PathCount > kGRLMovePathHexes) {
    session.Trace().Line("[ApplyUnitMove]: a path of " + std::to_string(record.PathCount) +
                         " hexes; the move is refused");
    return;
  }
  // A line naming a unit that is not in the table moves none of them: every
  // computer must move the same stack or none.
  std::vector<TUnit*> units;
  units.reserve(record.Units.size());
  for (const TGRLUnitItem& item : record.Units) {
    TUnit* unit = session.gameUnits ? session.gameUnits->GetItem(item.UNum) : nullptr;
    if (unit == nullptr) {
      session.Trace().Line("[ApplyUnitMove]: no unit " + std::to_string(item.UNum) +
                           "; the move is refused");
      return;
    }
    units.push_back(unit);
  }
  if (units.empty()) return;
  TKROVGame* game = session.Game();
  // The notional defender is the rules' probe of a hex, no unit of play: it
  // is only put there, and takes nothing of the phase with it.
  const bool notional =
      std::all_of(units.begin(), units.end(), [](const TUnit* U) { return U->NotionalUnit(); });
  if (game == nullptr || notional) {
    MoveWithoutGame(units, to);
    return;
  }

  TUnitMoveApplication A(session, *game, record);
  A.phase = game->Phase();
  A.airSubPhase = AirSubPhaseNow(session);
  A.digressing = game->DigressionInProgress;
  A.digression = game->CurrentDigression;
  A.fromLoc = {static_cast<TUnitPlacement>(record.FromUnitPlace), record.FromColumn,
               record.FromRow, static_cast<TTurn>(record.FromProdTurn)};
  A.toLoc = to;
  A.units = std::move(units);
  if (!Prepare(A)) return;

  CheckFlightPact(A);
  // The units this computer holds in hand, whose put-down where they were
  // taken up must leave them where the other computers still have them.
  std::vector<const TUnit*> inHand;
  if (const TMovingStack* hand = session.unitStacks ? session.unitStacks->MovingStack.get()
                                                    : nullptr) {
    for (const TUnit* unit : A.units) {
      if (hand->UnitInStack(unit)) inHand.push_back(unit);
    }
  }
  // B. Unit by unit, in the list's order.
  const bool firstIsAllied = A.units.front()->Side() == TSides::sdAllied;
  for (std::size_t i = 0; i < A.units.size(); ++i) {
    TUnit& unit = *A.units[i];
    const TGRLUnitItem& item = record.Units[i];
    if (&unit == A.internedUnit) continue;
    const bool first = i == 0;
    if (first) A.firstUnitFrom = GetUnitLocationFull(unit);
    if (A.noUndo || (unit.MPUsed() == 0 && ClearsUndoOfUnmovedUnits(A.phase))) {
      unit.UndoClear();
    }
    if (A.tradeAgreement && !A.tradeConvoyMoved && IsTradeConvoy(unit)) A.tradeConvoyMoved = true;
    ApplyVichyEntry(A, unit, firstIsAllied);
    if (unit.IsLandUnit()) A.landMoved = true;
    if (unit.IsNavalUnit()) A.navalMoved = true;
    if (unit.IsAirUnit()) {
      A.airMoved = true;
      if (A.to.OnLand) unit.SetAborting(false);
    }
    if (unit.UnitType() == TUnitType::utFort) A.fortListed = true;
    SaveUndo(A, unit, item);
    A.lastUnit = &unit;
    const bool goOn = A.digressing ? PlaceByDigression(A, unit, item, first)
                                   : PlaceByPhase(A, unit, item, first);
    if (!goOn) return;
  }

  // E. After the loop.
  KeepPickUpPlaces(session, A.to, inHand);
  if (A.navalUndoNote) NoteCarriedUnits(A);
  RecomputeSupply(A);
  ShareAffectedUnits(A);
  if (A.tradeAgreement && A.tradeConvoyMoved) {
    TMajorCountry* us = Power(session, TMajorCountries::mcUnitedStates);
    TMajorCountry* japan = Power(session, TMajorCountries::mcJapan);
    const bool notDefaulting = !us->DefaultingOnTrade() && !japan->DefaultingOnTrade();
    if (notDefaulting != A.tradeNotDefaulting) A.movedFlag = true;
  }
  ShowMove(A);
  // The collapse of Vichy France is the doing of the power whose units
  // entered: the record's units, the same on every computer.
  if (!firstIsAllied && A.units.front()->Side() == TSides::sdAxis && record.EntersVichy) {
    game->VichyCollapser = UnitMajorCountry(*A.units.front());
  }
  if (A.occupyEasternPoland || A.occupyBalticStates) {
    Occupy(A);
    return;
  }
  if (A.movedFlag || A.placing) AfterMovedFlag(A);
  EnableDoneConditionally(session);
}

}  // namespace veltrana
