// How a unit changes its place: the raw operations that keep the hex stacks,
// the sea-area stacks and the pool stacks in step with the unit's placement,
// and the recorded forms that go through the record road.

#include <algorithm>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/flag_scope.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "game/supply_notes.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "units/recording_procedures.h"
#include "recordlog/records_unit_move.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_placement_points.h"
#include "units/unit_stack_phase.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

TUnitStacks* Stacks(const Session& session) {
  return session.unitStacks.get();
}

TUnitStackTable* Grid(const Session& session) {
  TUnitStacks* stacks = Stacks(session);
  return stacks != nullptr ? stacks->UnitStackTable.get() : nullptr;
}

bool Restoring(const Session& session) {
  return session.control.RestoringGame;
}

// Selectable units may not move in this phase.
bool SelectableUnitsImmobilePhase(const Session& session) {
  using enum TPhase;
  const TPhase p = GamePhase(session);
  if (p >= pShoreBombardmentD && p <= pHQSupportA) return true;
  if (p == pHQReorganization || p == pTRSSupply || p == pStayAtSeaA || p == pStayAtSeaD ||
      p == pSearchAndSeizure || p == pFactoryDestruction) {
    return true;
  }
  const TAirSubPhase sp = GameAirSubPhase(session);
  return IsAirMissionPhase(p) &&
         (sp == TAirSubPhase::AspAntiAirD || sp == TAirSubPhase::AspAntiAirA);
}

// A stack this computer's player picks up and puts back is no move: only
// the move's record, which every computer applies, notes what leaves and
// enters a hex. Inside a record's effect every computer handles the stack
// alike, and the notes are taken.
bool StackInHandOnly(const Session& session) {
  return session.view.handOnly ||
         ((session.view.pickingUp || session.view.cancellingMove) && !session.GRL().GRLEffect);
}

// While a game is made or restored, or selectable units cannot move, or a
// stack in hand is picked up or put back, the supply rules are not told of
// units coming and going.
bool SupplyQuiet(const Session& session) {
  return session.control.CreatingNewGame || session.control.RestoringGame ||
         SelectableUnitsImmobilePhase(session) || StackInHandOnly(session);
}

// Where a unit in the hand was taken from: the place its own pick-up noted,
// where it stood on every computer, else the hand's pick-up point. The
// hand's point is the origin of the move's values and may name another hex
// (a task force that fought through in one box of its sea area and stops
// from the box it arrived in): what the put-down tells the supply rules must
// follow where the unit stood, as on the computers that never took it up.
TUnitLocationFull TakenFrom(const TUnit& U, const TMovingStack& Hand) {
  for (const TMovingStack::TPickUpPlace& place : Hand.PickUpPlaces) {
    if (place.Unit == &U) return ExpandUnitLocationForSide(place.From, U.Side());
  }
  return Hand.PickUpPoint;
}

bool SupplyTracingLandUnit(const TUnit& U) {
  return U.IsLandUnit() && !TracesNoSupply(U.UnitType());
}

bool GroundStrikeOrSupport(const Session& session) {
  const TPhase p = GamePhase(session);
  return p == TPhase::pGroundStrike || p == TPhase::pGroundSupport;
}

bool SeaHex(std::int32_t Column, std::int32_t Row) {
  return MapLocationFullXY(Column, Row).AtSea;
}

TSeaArea* SeaAreaOf(Session& session, std::uint8_t ID) {
  return session.seaAreas && ID < session.seaAreas->Count() ? session.seaAreas->GetItem(ID)
                                                            : nullptr;
}

bool& PlacementFlag(TUnit& U, TUnitPlacement Place, bool& None) {
  using enum TUnitPlacement;
  switch (Place) {
    case upMoving:
      return U.OnTheMove;
    case upSetup:
      return U.InSetupTray;
    case upReserve:
      return U.InReservePool;
    case upTransferPool:
      return U.InTransferPool;
    case upProduction:
      return U.InProduction;
    case upConstruction:
      return U.InConstruction;
    case upRepair:
      return U.NeedsRepair;
    case upForcePool:
      return U.InForcePool;
    case upFutureForcePool:
      return U.InFutureForcePool;
    case upLendLeasePool:
      return U.InLendLeasePool;
    case upBrokenDown:
      return U.BrokenDown;
    case upInternment:
      return U.Interned;
    case upConquered:
      return U.BeenConquered;
    case upScrapped:
      return U.BeenScrapped;
    case upRemoved:
      return U.BeenRemoved;
    case upOnMap:
    case upDestroyed:
      break;
  }
  return None;
}

bool PlacedOnCarrier(const TUnit& U) {
  if (U.UnitType() != TUnitType::utCarrierAir || !U.AboardTransport()) return false;
  const TUnit* carrier = U.TransportedByWhom();
  return carrier != nullptr && IsCarrierType(carrier->UnitType());
}

// The minor country that counts the unit among its units on the map and in
// its own country: the unit's Commonwealth-mapped home country, when that is
// exactly a minor country.
TMinorCountry* CountingMinorCountry(const TUnit& U) {
  if (!HasCountries()) return nullptr;
  const TCountryID id = U.HomeCountryCommonwealth();
  TGovernedArea* area = id == kNoCountryID ? nullptr : Countries().AllCountries.GetItem(id);
  if (area == nullptr || !area->IsExactly(TCountryClass::MinorCountry)) return nullptr;
  return area->AsMinorCountry();
}

TCountryID HexHomeCountry(const Session& session, const TUnitLocationFull& L) {
  const TMap* map = session.map.get();
  if (!L.OnMap || map == nullptr || !TMap::LegalHex(L.Column, L.Row)) return kNoCountryID;
  return map->GetHexHomeCountryCommonwealthID(L.Column, L.Row);
}

void AddCount(std::uint8_t& Count, int Amount) {
  Count = static_cast<std::uint8_t>(std::clamp(Count + Amount, 0, 255));
}

// The map windows draw a hex the unit left, except while a game is built.
void RedrawHexLeft(Session& session, std::int32_t Column, std::int32_t Row) {
  if (session.control.RestoringGame || session.control.CreatingNewGame ||
      !TMap::LegalHex(Column, Row)) {
    return;
  }
  session.Views().RedrawHex(Column, Row);
}

// The stack of the unit's hex, drawn anew in every map window.
void RedrawUnitStack(const TUnit& U) {
  U.GameSession().Views().RedrawHex(U.Column(), U.Row());
}

// Tells the unit list window that units change, and that they are done on
// every way out.
class TUnitsChanging {
 public:
  explicit TUnitsChanging(Session& session) : FSession(session) {
    FSession.Views().UnitsChanging(true);
  }
  ~TUnitsChanging() { FSession.Views().UnitsChanging(false); }
  TUnitsChanging(const TUnitsChanging&) = delete;
  TUnitsChanging& operator=(const TUnitsChanging&) = delete;

 private:
  Session& FSession;
};

// Vichy France's metropolitan land, held by Vichy France.
bool VichyHeldHex(const Session& session, std::int32_t Column, std::int32_t Row) {
  const TKROVGame* game = session.Game();
  const TMap* map = session.map.get();
  if (game == nullptr || map == nullptr || !HasCountries() || !TMap::LegalHex(Column, Row)) {
    return false;
  }
  const TCountryID home = map->GetHexHomeCountryOrTerritoryID(Column, Row);
  const TMajorCountry* vichy = Countries().Major(TMajorCountries::mcVichyFrance);
  return home != kNoCountryID && game->MetropolitanVichyFrance.test(home) && vichy != nullptr &&
         map->GetHexControlMajorCountry(Column, Row) == vichy;
}

}  // namespace

// --- Queries --------------------------------------------------------------------

bool TUnit::Rebasing() const {
  const TUnitStacks* stacks = Stacks(GameSession());
  return stacks != nullptr && stacks->RebaseStack.UnitInStack(this) && !AboardTransport();
}

void TUnit::DeleteLocation(bool FromRebaseStack) {
  if (GamePhase(GameSession()) == TPhase::pQuit) return;
  TUnitStacks* stacks = Stacks(GameSession());
  if (stacks == nullptr) return;
  if ((FromRebaseStack && Rebasing()) || IsAirUnit()) stacks->RebaseStack.DeleteUnit(this);
  stacks->RetreatStack.DeleteUnit(this);
}

// --- Pools -------------------------------------------------------------------------

void TUnit::EnterNewUnitPool(TUnitEntry Entry) {
  BeenRemoved = false;
  InFutureForcePool = true;
  TUnitStacks* stacks = Stacks(GameSession());
  if (Entry == TUnitEntry::EnterTable && stacks != nullptr && stacks->FutureForcePoolStack) {
    stacks->FutureForcePoolStack->Append(this);
  }
  OnMap = false;
  SetUnitPlace(TUnitPlacement::upFutureForcePool);
}

void TUnit::EnterPool(TUnitPlacement UPlace, TTurn ProdTurn) {
  using enum TUnitPlacement;
  if (UPlace == upProduction) ProductionTurn = ProdTurn;
  if (UPlace == upSetup) SetAAFired(false);
  bool none = false;
  PlacementFlag(*this, UPlace, none) = true;
  if (const TUnitStacks* stacks = Stacks(GameSession())) {
    if (TUnitStack* stack = stacks->PoolStack(UPlace, ProductionTurn)) {
      if (UPlace != upDestroyed || !stack->UnitInStack(this)) stack->Add(this);
    }
  }
  OnMap = UPlace == upOnMap;
  SetUnitPlace(UPlace);
}

void TUnit::LeavePool() {
  using enum TUnitPlacement;
  const TUnitPlacement place = UnitPlace();
  if (place == upOnMap || place == upDestroyed) return;
  bool none = false;
  PlacementFlag(*this, place, none) = false;
  if (const TUnitStacks* stacks = Stacks(GameSession())) {
    if (TUnitStack* stack = stacks->PoolStack(place, ProductionTurn)) stack->DeleteUnit(this);
  }
}

void TUnit::RejoinPool(TUnitPlacement UPlace, TTurn ProdTurn) {
  using enum TUnitPlacement;
  const TUnitPlacement place = UnitPlace();
  if (place != upOnMap && place != upDestroyed) {
    bool none = false;
    PlacementFlag(*this, place, none) = false;
  }
  EnterPool(UPlace, ProdTurn);
}

void TUnit::OffMapMove(TUnitPlacement UPlace, TTurn ProdTurn) {
  LeavePool();
  EnterPool(UPlace, ProdTurn);
}

void TUnit::MoveOffMap(TUnitPlacement UPlace, TTurn ProdTurn) {
  const std::int32_t column = Column();
  const std::int32_t row = Row();
  LeaveMapHex(UPlace != TUnitPlacement::upMoving);
  EnterPool(UPlace, ProdTurn);
  AtSea = false;
  SetColumn(0);
  SetRow(0);
  SetIsolated(false);
  RedrawHexLeft(GameSession(), column, row);
}

void TUnit::MoveIntoPool(TUnitPlacement UPlace, TTurn ProdTurn) {
  if (OnMap) {
    // A unit taken off the map straight into a pool (built again, repaired)
    // leaves its minor country's counts as any move off the map does: a
    // restored game counts them again from where the units stand.
    RecountMinorCountry(GetUnitLocationFull(*this), TUnitLocationFull{});
    MoveOffMap(UPlace, ProdTurn);
  } else {
    OffMapMove(UPlace, ProdTurn);
  }
}

// --- Hexes ---------------------------------------------------------------------------

void TUnit::LeaveMapHex(bool /*MovingOffTheMap*/) {
  const std::int32_t column = Column();
  const std::int32_t row = Row();
  if (TUnitStackTable* grid = Grid(GameSession())) {
    TMapStack* stack = grid->GetItem(column, row);
    if (!stack->SharedEmpty() && stack->DeleteUnit(this) && stack->Count() == 0) {
      grid->ResetItem(column, row);
    }
  }
  const bool atSea = SeaHex(column, row);
  if (atSea) {
    if (const TUnitStacks* stacks = Stacks(GameSession())) {
      if (TUnitStack* sea = stacks->SeaAreaStack(SeaArea())) sea->DeleteUnit(this);
    }
  }
  if (SupplyQuiet(GameSession())) return;
  if (SupplyTracingLandUnit(*this)) {
    if (!GroundStrikeOrSupport(GameSession())) NoteUnitLeavesHexSupply(*this, Hex());
    return;
  }
  if (!atSea) {
    if (IsNavalUnit()) InvalidateLeavingUnitSupplyPath2(*this);
    // Units being chosen in a selection window keep their supply path.
    if (IsAirUnit()) InvalidateLeavingUnitSupplyPath(*this);
    return;
  }
  if (IsAirUnit() || IsNavalUnit()) NoteLeaveSeaTraceSupplyChange(*this, SeaArea());
}

void TUnit::EnterMapHex(std::int32_t MColumn, std::int32_t MRow, bool Top) {
  const bool atSea = SeaHex(MColumn, MRow);
  if (!SupplyQuiet(GameSession()) && !atSea && SupplyTracingLandUnit(*this) &&
      !GroundStrikeOrSupport(GameSession())) {
    NoteUnitEntersHexSupply(*this,
                            {static_cast<std::int16_t>(MColumn), static_cast<std::int16_t>(MRow)});
  }
  SetColumn(static_cast<std::uint16_t>(MColumn));
  SetRow(static_cast<std::uint16_t>(MRow));
  if (TUnitStackTable* grid = Grid(GameSession());
      grid != nullptr && TMap::LegalHex(MColumn, MRow)) {
    TMapStack* stack = grid->GetItem(MColumn, MRow);
    if (stack->SharedEmpty()) {
      grid->SetItem(MColumn, MRow,
                    std::make_unique<TMapStack>(static_cast<std::int16_t>(MColumn),
                                                static_cast<std::int16_t>(MRow)));
      stack = grid->GetItem(MColumn, MRow);
    }
    if (Top) {
      stack->Insert(0, this);
    } else {
      stack->Add(this);
    }
  }
  if (!atSea) {
    AtSea = false;
    SetSection(0);
  } else {
    const TUnitLocationFull where = MapLocationFullXY(MColumn, MRow);
    AtSea = true;
    SetSeaArea(where.SeaAreaID);
    if (const TUnitStacks* stacks = Stacks(GameSession())) {
      if (TUnitStack* sea = stacks->SeaAreaStack(where.SeaAreaID)) sea->Add(this);
    }
    SetSection(where.Section);
  }
  if (SupplyQuiet(GameSession())) return;
  if (IsAirUnit()) {
    if (!atSea) {
      InvalidateEnteringUnitSupplyPath(*this);
    } else if (const auto* plane = dynamic_cast<const TAirUnit*>(this);
               plane && plane->AirSea() != 0) {
      NoteEnterSeaTraceSupplyChange(*this, SeaArea());
    }
  } else if (IsNavalUnit()) {
    if (!atSea) {
      InvalidateEnteringUnitSupplyPath2(*this);
    } else {
      const TUnitType t = UnitType();
      const bool traces = OptionOn(TOptionalRule::LimitedOverseasSupply)
                              ? InRange(t, TUnitType::utAmphibious, TUnitType::utConvoy)
                              : !InRange(t, TUnitType::utAmphibious, TUnitType::utSubmarine);
      if (traces) NoteEnterSeaTraceSupplyChange(*this, SeaArea());
    }
  }
}

void TUnit::RecountMinorCountry(const TUnitLocationFull& From, const TUnitLocationFull& To) {
  TMinorCountry* minor = CountingMinorCountry(*this);
  if (minor == nullptr) return;
  const int amount = MinorCountryUnitCount();
  if (!From.OnMap && To.OnMap) AddCount(minor->UnitsOnMap, amount);
  if (From.OnMap && !To.OnMap) AddCount(minor->UnitsOnMap, -amount);
  const bool wasHome = HexHomeCountry(GameSession(), From) == minor->ID;
  const bool isHome = HexHomeCountry(GameSession(), To) == minor->ID;
  if (isHome && !wasHome) AddCount(minor->UnitsInCountry, amount);
  if (wasHome && !isHome) AddCount(minor->UnitsInCountry, -amount);
}

void TUnit::MoveInto(const TUnitLocation& UL, bool Top) {
  if (UL.UnitPlace != TUnitPlacement::upOnMap) {
    MoveIntoPool(UL.UnitPlace, UL.ProdTurn);
    return;
  }
  if (OnMap) {
    const std::int32_t column = Column();
    const std::int32_t row = Row();
    if (!Restoring(GameSession())) {
      if (column == UL.Column && row == UL.Row) return;
      LeaveMapHex(false);
    }
    EnterMapHex(UL.Column, UL.Row, Top);
    // A stack on the move is drawn by the move.
    if (!GameSession().control.StackMoving) RedrawHexLeft(GameSession(), column, row);
    return;
  }
  const TUnitStacks* stacks = Stacks(GameSession());
  const bool inHand = OnTheMove && stacks != nullptr && stacks->MovingStack;
  const TUnitLocationFull pickUp =
      inHand ? TakenFrom(*this, *stacks->MovingStack) : TUnitLocationFull{};
  // Put down from the hand on the hex it was taken from, the unit stands
  // where the other computers never moved it: neither its leaving nor its
  // entering is news to the supply rules.
  const bool backWhereTaken = inHand && stacks->MovingStack->UnitInStack(this) && pickUp.OnMap &&
                              pickUp.Column == UL.Column && pickUp.Row == UL.Row;
  const TFlagScope handOnly(GameSession().view.handOnly, GameSession().view.handOnly || backWhereTaken);
  if (!Restoring(GameSession()) && inHand && pickUp.OnMap && !SupplyQuiet(GameSession())) {
    if (SupplyTracingLandUnit(*this)) {
      if (!GroundStrikeOrSupport(GameSession())) NoteUnitLeavesHexSupply(*this, pickUp.Hex);
    } else if (IsAirUnit()) {
      if (pickUp.OnLand) {
        InvalidateLeavingUnitSupplyPath(*this);
      } else {
        NoteLeaveSeaTraceSupplyChange(*this, pickUp.SeaAreaID);
      }
    } else if (IsNavalUnit()) {
      if (pickUp.OnLand) {
        InvalidateLeavingUnitSupplyPath2(*this);
      } else {
        NoteLeaveSeaTraceSupplyChange(*this, pickUp.SeaAreaID);
      }
    }
  }
  LeavePool();
  SetUnitPlace(TUnitPlacement::upOnMap);
  OnMap = true;
  EnterMapHex(UL.Column, UL.Row, Top);
}

void TUnit::MoveToStack() {
  MoveInto(GetUnitLocation(), false);
}

// --- The complete move -------------------------------------------------------------

void TUnit::MoveToLoc(const TUnitLocation& ULDest, bool Top) {
  using enum TUnitPlacement;
  Session& session = GameSession();
  TUnitStacks* stacks = Stacks(GameSession());
  const TPhase phase = GamePhase(GameSession());
  const bool cancelling = session.view.cancellingMove;
  // 1. Into the place the unit already has.
  const bool samePlace =
      UnitPlace() == ULDest.UnitPlace && UnitPlace() != upMoving &&
      (UnitPlace() != upOnMap || (Column() == ULDest.Column && Row() == ULDest.Row)) &&
      !(phase == TPhase::pAirRebase && UnitType() == TUnitType::utCarrierAir);
  if (samePlace) {
    if (!cancelling) DeleteLocation(false);
    if (TUnitStackTable* grid = Grid(GameSession()))
      grid->GetItem(Column(), Row())->FixTransportedUnits(true);
    return;
  }
  // 2. The unit list window waits until the move is done.
  const TUnitsChanging changing(GameSession());
  const TUnitLocationFull dest = ExpandUnitLocationForSide(ULDest, Side());
  const bool destMoving = ULDest.UnitPlace == upMoving;
  const bool goesOffMap = !dest.OnMap && !destMoving;

  // 3. Not where it waited, and no longer intercepting.
  DeleteLocation(false);
  if (Interception()) {
    const TSides side = Side();
    if (TSeaArea* area = SeaAreaOf(GameSession(), SeaArea());
        area != nullptr && side != TSides::sdNone) {
      area->InterceptionUnit[static_cast<std::size_t>(side)] = kNoUnitID;
    }
    SetInterception(false);
  }

  // 4. The counts of a minor home country (off the map, MoveIntoPool
  // takes the unit out of them).
  const TUnitLocationFull own = GetUnitLocationFull(*this);
  if (!own.OnMap || dest.OnMap) RecountMinorCountry(own, dest);

  // 5. Crossing into or out of a foreign home country.
  const TCountryID oldHome = HexHomeCountry(GameSession(), own);
  const TCountryID newHome = HexHomeCountry(GameSession(), dest);
  const TAirSubPhase airSubPhase = GameAirSubPhase(GameSession());
  if (oldHome != newHome &&
      (!Flying() || phase != TPhase::pAirTransport || airSubPhase == TAirSubPhase::AspFlyA ||
       airSubPhase == TAirSubPhase::AspReturnA) &&
      !PlacedOnCarrier(*this)) {
    if (oldHome != kNoCountryID && oldHome != HomeCountry()) FTCDelete(GetUnitLocation());
    if (newHome != kNoCountryID && newHome != HomeCountry()) FTCAdd(ULDest);
  }

  // 6. and 7. Off the map a ship's planes and a unit's transport are left.
  if (goesOffMap) {
    if (AtSea && IsNavalUnit()) {
      if (const auto* ship = dynamic_cast<const TNavalUnit*>(this); ship->IsFlyingMission()) {
        SetTransType(TTransType::trtyNone);
      }
    }
    if (AboardTransport()) {
      if (TUnit* transport = TransportedByWhom()) transport->UnloadUnit(*this);
      SetTransType(TTransType::trtyNone);
    }
  }

  // 8. Where the unit comes from: where it was taken up into the moving
  // stack that holds it, else its own place.
  const TUnitLocationFull source =
      stacks != nullptr && stacks->MovingStack && stacks->MovingStack->UnitInStack(this)
          ? TakenFrom(*this, *stacks->MovingStack)
          : GetUnitLocationFull(*this);

  // 9. The resources it holds leave the hex it leaves.
  if (!cancelling && source.OnMap && !destMoving) TakeUnitPointsFromSource(session, *this);

  // 10. The move itself.
  MoveInto(ULDest, Top);

  // 11. and 12.
  if (source.AtSea && !AtSea) SetSentry(false);
  if (dest.OnLand && AboardTransport() && !PlacedOnCarrier(*this)) {
    TUnit* transport = TransportedByWhom();
    const auto* ship = dynamic_cast<const TNavalUnit*>(transport);
    if (ship != nullptr && !ship->Damaged()) transport->UnloadUnit(*this);
  }

  // 13. ... and enter the hex it enters; moves at sea redraw the convoys.
  // They do not mark the production to be computed again: one move is made
  // from the hand's pick-up point on the mover's computer and from the
  // record's origin (or not at all) on the others, so no mark made here is
  // alike everywhere. The production phase computes on entering it on
  // every computer.
  if (!cancelling && dest.OnMap) AddUnitPointsToDestination(session, *this);
  if (source.AtSea || dest.AtSea) {
    if (const TMajorCountry* major = ControllingMajorPower()) {
      session.Views().RedrawConvoyMap(static_cast<int>(major->Value));
    }
  }

  // 14. A unit off the map starts afresh; one on the map may act anew.
  if (destMoving) return;
  if (OnMap) {
    if (stacks == nullptr || !stacks->PlacingMovingStackUnits) {
      CheckSelectable();
      RedrawUnitStack(*this);
    }
    return;
  }
  if (OnTheMove || InSetupTray) return;
  if (OptionOn(TOptionalRule::Pilots)) {
    if (auto* plane = dynamic_cast<TAirUnit*>(this); plane != nullptr && plane->Pilot()) {
      plane->SetPilot(false);
      if (phase != TPhase::pSetup && phase != TPhase::pConquest && phase != TPhase::pMutualPeace &&
          phase != TPhase::pVichy) {
        if (TMajorCountry* major = ControllingMajorPower()) ++major->AvailablePilots;
      }
    }
  }
  UndoClearUnit(session, *this);
  if (stacks != nullptr && stacks->MovingStackTable && !session.control.StackMoving) {
    stacks->MovingStackTable->DeleteUnitFromStacks(*this);
  }
  SetPicked(false);
  ChangeDisOrgStatus(false, false);
  RecordSupplyStatus(session, *this, false, false, false);
  SetWorking8Bits(0);
  SetSelectable(false);
  SetSelectableCleared(false);
  SetActiveUnit(false);
  SetSentry(false);
  SetNightMission(false);
  SetFlyingExtended(false);
  SetPrimarySupplySource(false);
  SetEmergencySupply(false);
  SetEmergencySupplyHQ(false);
  SetOverrunning(false);
  SetAbortedThisCombat(false);
  if (IsAirUnit()) SetRole(TAirRole::rUndecided);
  if (IsLandUnit()) {
    SetSeaInvading(false);
    SetParadropping(false);
    SetInvading(false);
    SetNoAdjacentZOC(false);
  }
  // A damaged ship goes on to its repair.
  if (IsNavalUnit() && NeedsRepair) RecordUnitToRepair(session, *this, true, 0, 0);
}

// --- Recorded forms --------------------------------------------------------------

void TUnit::MoveToLocation(const TUnitLocation& UL) {
  RecordUnitPlacement(GameSession(), *this, GetUnitLocation(), UL, false);
}

void TUnit::MoveToLocationTop(const TUnitLocation& UL) {
  RecordUnitPlacement(GameSession(), *this, GetUnitLocation(), UL, true);
}

void TUnit::MoveAUnitTo(const TUnitLocationFull& ULF) {
  Session& session = GameSession();
  const TUnitLocation from = GetUnitLocation();
  if (SameUnitLocation(from, ULF)) return;
  if (session.control.FreeingGame) return;
  TRL_UMov record;
  record.StartedAtSea = AtSea;
  record.FromUnitPlace = static_cast<std::uint8_t>(from.UnitPlace);
  record.FromColumn = from.Column;
  record.FromRow = from.Row;
  record.FromProdTurn = static_cast<std::uint8_t>(from.ProdTurn);
  record.ToUnitPlace = static_cast<std::uint8_t>(ULF.UnitPlace);
  record.ToColumn = ULF.Column;
  record.ToRow = ULF.Row;
  record.ToProdTurn = static_cast<std::uint8_t>(ULF.ProdTurn);
  record.PlacingUnit = session.view.placingUnit;
  // The hex is read first: only a unit entering Vichy land asks the unit.
  record.EntersVichy = ULF.UnitPlace == TUnitPlacement::upOnMap &&
                       VichyHeldHex(GameSession(), ULF.Column, ULF.Row) &&
                       (CanCollapseVichy() || CanMakeVichyHostile());
  // A ship set up in a minor port: the hex is noted.
  const TMap* map = session.map.get();
  if (GamePhase(GameSession()) == TPhase::pSetup && IsNavalUnit() && !AboardTransport() &&
      OnLand() && map != nullptr && TMap::LegalHex(Column(), Row()) &&
      map->GetPort(Column(), Row()) == TPortTypes::ptMinor) {
    record.MinorPortHex = Hex();
  }
  record.UnitCount = 1;
  record.Units.push_back({static_cast<std::uint16_t>(ID), 0, 0});
  // Inside a record's effect every computer makes this move itself: in
  // Internet and e-mail play the line stays on each, or the other computer
  // would move the unit a second time.
  const TGRLState& grl = session.GRL();
  const TSendGRLScope sending(session, grl.SendGRLOn && !(grl.GRLEffect && OnlinePlay(grl)));
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

void TUnit::MoveToMovingStack(bool Recursion) {
  Session& session = GameSession();
  TUnitStacks* stacks = Stacks(session);
  const TFlagScope pickingUp(session.view.pickingUp, true);
  if (stacks != nullptr && stacks->MovingStack) {
    TMovingStack& moving = *stacks->MovingStack;
    if (OnMap) {
      moving.Column = static_cast<std::int16_t>(Column());
      moving.Row = static_cast<std::int16_t>(Row());
    }
    const TUnitStack* from = nullptr;
    if (!OnMap) {
      from = stacks->PoolStack(UnitPlace(), ProductionTurn);
    } else if (stacks->UnitStackTable) {
      from = stacks->UnitStackTable->GetItem(Column(), Row());
    }
    if (from != nullptr && from != &moving) {
      // A unit picked up again (the set-up tray gathers its hand afresh on
      // every click) keeps only the place it was taken from last.
      std::erase_if(moving.PickUpPlaces, [this](const TMovingStack::TPickUpPlace& place) {
        return place.Unit == this;
      });
      const TUnitStack* sea = OnMap && AtSea ? stacks->SeaAreaStack(SeaArea()) : nullptr;
      moving.PickUpPlaces.push_back({this, GetUnitLocation(), from->IndexOf(this),
                                     sea != nullptr ? sea->IndexOf(this) : -1});
    }
  }
  const TPhase phase = GamePhase(GameSession());
  if (phase == TPhase::pUnloadLandUnits || phase == TPhase::pInvasion ||
      phase == TPhase::pAirRebase) {
    if (AboardTransport()) {
      if (TUnit* transport = TransportedByWhom()) transport->UnloadUnit(*this);
    }
  } else if (PlacedOnCarrier(*this) && !Recursion && (IsAirMissionPhase(phase) || InSettingUpPhase())) {
    if (TUnit* carrier = TransportedByWhom()) carrier->UnloadUnit(*this);
  }
  if (!OnTheMove) {
    PickedUpAtSea = AtSea;
    SentryWhenTakenUp = Sentry();
  }
  MoveToLoc({TUnitPlacement::upMoving, 0, 0, TTurn::tJanFeb}, false);
  for (int link : {2, 1}) {
    if (link > TransportingTotal()) continue;
    if (TUnit* cargo = GetTransLink(link)) cargo->MoveToMovingStack(true);
  }
}

// --- Leaving the game's table ----------------------------------------------------------

void TUnit::LeaveAllStacks() {
  TUnitStacks* stacks = Stacks(GameSession());
  if (stacks == nullptr) return;
  if (TUnitStackTable* grid = stacks->UnitStackTable.get(); grid != nullptr && OnMap) {
    TMapStack* stack = grid->GetItem(Column(), Row());
    if (!stack->SharedEmpty() && stack->DeleteUnitObject(this) && stack->Count() == 0) {
      grid->ResetItem(Column(), Row());
    }
  }
  if (AtSea) {
    if (TUnitStack* sea = stacks->SeaAreaStack(SeaArea())) sea->DeleteUnitObject(this);
  }
  if (TUnitStack* pool = stacks->PoolStack(UnitPlace(), ProductionTurn)) {
    pool->DeleteUnitObject(this);
  }
  if (stacks->DestroyedStack) stacks->DestroyedStack->DeleteUnitObject(this);
  for (TUnitStack* stack : {&stacks->RetreatStack, &stacks->RelocateStack, &stacks->RebaseStack,
                            &stacks->ReturnToBaseStack}) {
    stack->DeleteUnitObject(this);
  }
  for (TUnitStack& stack : stacks->WorkingStacks) stack.DeleteUnitObject(this);
  for (const auto& stack : stacks->KeptCombatStacks) {
    if (stack) stack->DeleteUnitObject(this);
  }
  for (auto& stack : stacks->WorkingMovingStacks) {
    if (stack) stack->DeleteUnitObject(this);
  }
  for (auto& stack : stacks->TestMovingStacks) {
    if (stack) stack->DeleteUnitObject(this);
  }
  if (stacks->MovingWorkStack) stacks->MovingWorkStack->DeleteUnitObject(this);
  if (stacks->MovingStack) stacks->MovingStack->DeleteUnitObject(this);
}

}  // namespace veltrana
