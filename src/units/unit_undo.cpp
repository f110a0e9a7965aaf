// Taking back a unit's last move: the undo record a unit keeps of where it
// was and what it was like before it moved, and whether the move can still
// be taken back. Every computer keeps the same records: they are saved and
// forgotten through records 584 and 583, and the undo itself is record 582.

#include <algorithm>

#include "game/land_combat_phase.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "units/unit_locations.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_undo.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "units/unit_undo_move.h"

namespace veltrana {

namespace {

using enum TPhase;

bool IsShoreBombardment(TPhase p) {
  return p == pShoreBombardmentD || p == pShoreBombardmentA;
}

// The transport a unit aboard one names in its record: its carrier for a
// unit carried, its second link for a unit carried by two.
void RefreshTransportedBy(const TUnit& U, TUndoData& Data) {
  switch (U.TransType()) {
    case TTransType::trtyBy1:
    case TTransType::trtyBy2:
      Data.UTransportedBy = U.GetTransLinkID(1);
      break;
    case TTransType::trtyByR:
      Data.UTransportedBy = U.GetTransLinkID(2);
      break;
    default:
      break;
  }
}

bool CarriedByOne(const TUnit& U) {
  const TTransType t = U.TransType();
  return t == TTransType::trtyBy1 || t == TTransType::trtyBy2 || t == TTransType::trtyByR;
}

// The types that advance after combat as armour.
bool AdvancesAsArmour(TUnitType t) {
  using enum TUnitType;
  return t == utArmorHQ || t == utMechanized || t == utArmor || t == utArmoredMarine ||
         t == utArmoredParatroop || t == utSelfPropelled || t == utTankDestroyer;
}

// After combat an armoured unit may be taken back only while the armour
// that advanced with it from its hex is at least as large as the rest.
bool AdvanceTestPasses(const TUnit& U) {
  if (!AdvancesAsArmour(U.UnitType())) return true;
  const TUnitStacks& stacks = UnitStacks(U.GameSession());
  const TMapStack* stack =
      stacks.UnitStackTable ? stacks.UnitStackTable->GetItem(U.Column(), U.Row()) : nullptr;
  const TSmallPoint from = U.UndoData->ULocation();
  int armour = 0;
  int others = 0;
  for (std::int32_t i = 0; stack && i < stack->Count(); ++i) {
    const TUnit* other = stack->GetItem(i);
    if (other == &U || !other->UndoData || other->UndoData->ULocation() != from) continue;
    const int size = other->Small() ? 1 : 2;
    int& largest = AdvancesAsArmour(other->UnitType()) ? armour : others;
    largest = std::max(largest, size);
  }
  return armour >= others;
}

// The type swapped for the stacking test goes back on every way out.
class TTypeSwap {
 public:
  TTypeSwap(TUnit& U, TUnitType Type) : FUnit(U), FSaved(U.StoredUnitType()) {
    U.SetUnitType(Type);
  }
  ~TTypeSwap() { Restore(); }
  void Restore() { FUnit.SetUnitType(FSaved); }
  TTypeSwap(const TTypeSwap&) = delete;
  TTypeSwap& operator=(const TTypeSwap&) = delete;

 private:
  TUnit& FUnit;
  TUnitType FSaved;
};

// Whether the unit can go back to where its record says it was: the hex it
// returns to must not be over-stacked by it, and it must be allowed there.
bool CanGoBack(TUnit& U) {
  Session& session = U.GameSession();
  TUnitStacks& stacks = UnitStacks(session);
  const TUnitLocation& back = U.UndoData->UUL;
  TMovingStack scratch(false);
  {
    // Counted as a factory, the unit takes no room of its own while the
    // hex's stacking is checked.
    TTypeSwap swap(U, TUnitType::utFactory);
    if (U.UnitPlace() == back.UnitPlace && U.Column() == back.Column && U.Row() == back.Row) {
      scratch.Column = static_cast<std::int16_t>(back.Column);
      scratch.Row = static_cast<std::int16_t>(back.Row);
    } else {
      scratch.Add(&U);
    }
    scratch.SetStackValues(false, false);
    const TMapStack* hex = stacks.UnitStackTable
                               ? stacks.UnitStackTable->GetItem(scratch.Column, scratch.Row)
                               : nullptr;
    if (hex && hex->CheckOverStacked(nullptr)) return false;
    if (stacks.MovingStack) scratch.PickUpPoint = stacks.MovingStack->PickUpPoint;
  }
  scratch.SetStackValues(false, false);
  if (back.UnitPlace == TUnitPlacement::upSetup) return true;
  const TMapStack* target =
      stacks.UnitStackTable ? stacks.UnitStackTable->GetItem(back.Column, back.Row) : nullptr;
  return target &&
         scratch.CanStack(*target, false, nullptr, false, false, TSides::sdNone) == kMoveOK &&
         scratch.CanMoveMinor(back.Column, back.Row);
}

}  // namespace

void TUnit::UndoSave(std::int32_t StraitsID, std::uint8_t MP, std::uint8_t, bool NoChange) {
  Session& session = GameSession();
  if ((UndoData && UndoData->UNoChange) || session.view.cancellingMove) {
    if (UndoData) {
      if (NoChange) UndoData->UNoChange = true;
      RefreshTransportedBy(*this, *UndoData);
    }
    return;
  }
  // A unit put aboard keeps the record of the move that put it there.
  if (UndoData && CarriedByOne(*this)) {
    RefreshTransportedBy(*this, *UndoData);
    return;
  }
  const TPhase phase = CurrentPhase();
  const bool advancing = phase == pLandCombatResolution && IsHQType(UnitType()) &&
                         LandCombatSubPhaseNow(session) == TLandCombatResSubPhase::LCRspAdvanceAfterCombat;
  UndoClear();
  UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(ID));
  TUndoData& data = *UndoData;
  data.UNoChange = NoChange;
  TUnitStacks* stacks = session.unitStacks.get();
  if (phase != pLandCombatDeclaration && phase != pHQSupportD && phase != pHQSupportA) {
    TUnitLocationFull from;
    // Every computer takes the same place: a step move by Ctrl-click keeps
    // the undo data of its first step, made by that step's records.
    if ((InSetupTray || OnTheMove) && stacks && stacks->MovingStack) {
      from = stacks->MovingStack->PickUpPoint;
    } else {
      from = GetUnitLocationFull(*this);
    }
    if (IsShoreBombardment(phase)) {
      // The bombarded hex travels in StraitsID; there is no straits entry.
      data.UUL = {TUnitPlacement::upOnMap, StraitsID & 0xFFFF, (StraitsID >> 16) & 0xFFFF,
                  TTurn::tJanFeb};
      StraitsID = -1;
    } else {
      // A production turn belongs to the production spiral only: elsewhere
      // the field keeps whatever an earlier place left in it, which need
      // not be alike on every computer.
      data.UUL = {from.UnitPlace, from.Column, from.Row,
                  from.UnitPlace == TUnitPlacement::upProduction ? from.ProdTurn : TTurn::tJanFeb};
    }
    if (phase == pRailMovement) {
      data.UMPUsed = MP;
    } else {
      data.UDisrupted = Disrupted();
      data.UInterception = Interception();
      data.UMPUsed = MPUsed();
      data.URangeUsed = RangeUsed();
      data.UForcedAbort = ForcedAbort();
      data.UStayingAtSea = StayingAtSea();
      data.UMovedInTurn = MovedInTurn();
      data.UFlyingExtended = FlyingExtended() || ForceExtended();
      if (IsAirUnit()) data.URole = Role();
      if ((phase == pLandMovement || advancing) && IsHQType(UnitType())) {
        data.UHQMovedOffRailRoad = HQMovedOffRail();
      }
    }
  }
  if (AboardTransport()) {
    data.UTransportedBy = GetTransLinkID(1);
  } else if (((phase == pUnloadLandUnits || phase == pInvasion) && IsLandUnit()) ||
             (phase == pAirRebase && IsAirUnit() && WasAboardTransport())) {
    const TUnit* was = WasAboardWhom();
    data.UTransportedBy = was ? static_cast<std::uint16_t>(was->ID) : kNoUnitID;
  } else {
    data.UTransportedBy = kNoUnitID;
  }
  data.UStraitsUsed = StraitsID;
  // A unit in this computer's hand was taken off sentry by the hand alone.
  data.USentry = UnitPlace() == TUnitPlacement::upMoving ? SentryWhenTakenUp : Sentry();
}

void TUnit::Send_Undo_Save(std::int32_t StraitsID, std::uint8_t MP, std::uint8_t UnSaNavalMoves,
                           bool NoChange) {
  TRL_UnDoSv record;
  record.UNum = ID;
  record.StraitsID = StraitsID;
  record.MP = MP;
  record.UnSaNavalMoves = UnSaNavalMoves;
  record.NoChange = NoChange;
  MakeGRLRecord(GameSession(), record, TGRLTransaction::New, false);
}

void TUnit::UndoClear() {
  UndoClearUnit(GameSession(), *this);
}

void TUnit::UndoClear_Unit() {
  TRL_UnDpCl record;
  record.UNum = ID;
  MakeGRLRecord(GameSession(), record, TGRLTransaction::New, false);
}

void TUnit::UndoClearAffected() {
  if (UndoData) UndoData->UAffected.reset();
}

void TUnit::UndoClearAffectedUndo() {
  if (!UndoData || !UndoData->UAffected) return;
  const TUnitTable* units = GameSession().gameUnits.get();
  // Read the numbers first: clearing another unit's record touches no entry
  // here, but the list goes as a whole afterwards.
  const TAffectedTable& affected = *UndoData->UAffected;
  for (std::int32_t i = affected.Count() - 1; i >= 0; --i) {
    const std::uint16_t id = affected.GetItem(i).AID;
    if (TUnit* unit = units && id < units->Count() ? units->GetItem(id) : nullptr) {
      unit->UndoClear();
    }
  }
  UndoClearAffected();
}

void TUnit::Undo() {
  Session& session = GameSession();
  // Asked here, before the record: every computer then takes the same answer.
  if (!UndoData || !UndoCarrierQuestion(session, *this)) return;
  TRL_UnDo record;
  record.UNum = ID;
  record.UndoingAll = session.control.UndoingAllMoves;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

bool TUnit::CanUndo(bool IfUndoingAll) const {
  Session& session = GameSession();
  if (InSettingUpPhase()) {
    // Set-up groups are in use while the tray is open.
    return session.view.setupFormExists && SetupGroupIndex() != 0 && UndoData != nullptr;
  }
  if (!OnMap || !UndoData) return false;
  const TPhase phase = CurrentPhase();
  if (phase == pLandCombatResolution) {
    const TLandCombatResSubPhase step = LandCombatSubPhaseNow(session);
    if (step == TLandCombatResSubPhase::LCRspRetreats) return false;
    if (step == TLandCombatResSubPhase::LCRspAdvanceAfterCombat &&
        !(UndoData->UPath && UndoData->UPath->Count() == 1) && !AdvanceTestPasses(*this)) {
      return false;
    }
  }
  // The units the move affected must be as the move left them.
  const TUnitTable* units = session.gameUnits.get();
  if (const TAffectedTable* affected = UndoData->UAffected.get()) {
    for (std::int32_t i = 0; i < affected->Count(); ++i) {
      const TAffectedUnitRecord entry = affected->GetItem(i);
      const TUnit* unit = units && entry.AID < units->Count() ? units->GetItem(entry.AID) : nullptr;
      if (!unit || !unit->OnMap) return false;
      if (unit->TransportedByWhom() == this) continue;
      if (!IfUndoingAll && unit->MPUsed() != entry.AMPUsed) return false;
    }
  }
  const TAirSubPhase sub = AirSubPhaseNow(session);
  const bool returning = IsAirMissionPhase(phase) &&
                         (sub == TAirSubPhase::AspReturnA || sub == TAirSubPhase::AspReturnD);
  const bool checksReturn =
      phase != pLandCombatDeclaration && !IsShoreBombardment(phase) && phase != pHQSupportD &&
      phase != pHQSupportA &&
      !(!IsAirUnit() && (phase == pGroundStrike || phase == pGroundSupport)) && !returning;
  if (checksReturn && !CanGoBack(const_cast<TUnit&>(*this))) return false;
  // An escort must not be left without its bomber.
  if (IsAirMissionPhase(phase) && (sub == TAirSubPhase::AspFlyA || sub == TAirSubPhase::AspFlyD) &&
      IsAirUnit() && Bomber()) {
    const TUnitStacks& stacks = UnitStacks(session);
    const TMapStack* stack =
        stacks.UnitStackTable ? stacks.UnitStackTable->GetItem(Column(), Row()) : nullptr;
    bool escort = false;
    bool otherBomber = false;
    for (std::int32_t i = 0; stack && i < stack->Count(); ++i) {
      const TUnit* other = stack->GetItem(i);
      if (other == this || !other->Flying() || !FriendlyUnit(*other)) continue;
      if (other->IsAirUnit() && other->Role() == TAirRole::rFighter) escort = true;
      if (other->Bomber()) otherBomber = true;
    }
    if (escort && !otherBomber) return false;
  }
  if (IsLandUnit() && phase == pRailMovement && InEnemyZOC()) {
    const TUnitStacks& stacks = UnitStacks(session);
    const TMapStack* stack =
        stacks.UnitStackTable ? stacks.UnitStackTable->GetItem(Column(), Row()) : nullptr;
    for (std::int32_t i = 0; stack && i < stack->Count(); ++i) {
      const TUnit* other = stack->GetItem(i);
      if (other != this && other->IsLandUnit()) return true;
    }
    return false;
  }
  return true;
}

}  // namespace veltrana
