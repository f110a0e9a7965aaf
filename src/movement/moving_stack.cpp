/*
 * Keeps the units picked up for a move together with the figures the movement rules need about
 * them. SetStackValues is the way in: it counts the units and the naval limits, then lets
 * ComputeValues pick the search that suits the current digression or phase. AllMustStop weighs the
 * naval hex record of a place against those limits, so the values must be current before it is
 * asked. Clear goes through the same recount, and AssignTo2 carries units, hex lists and figures
 * over to another stack.
 */
#include "units/moving_stack.h"

#include <algorithm>

#include "game/land_combat_phase.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "movement/land_move_values.h"
#include "movement/naval_move_values.h"
#include "movement/rail_move_search.h"
#include "movement/relocation_hexes.h"
#include "movement/setup_naval_values.h"
#include "standins/phases.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace {

// A convoy-kind unit: what a convoy-only stack may hold.
bool ConvoyKind(const TUnit& U) {
  switch (U.UnitType()) {
    case TUnitType::utASWEscort:
    case TUnitType::utASWCarrier:
    case TUnitType::utConvoy:
      return true;
    // A submarine counts only as subtMilchow; a utSubmarine that is no TNavalUnit gives a null
    // cast and does not count.
    case TUnitType::utSubmarine: {
      const auto* sub = dynamic_cast<const TNavalUnit*>(&U);
      return sub != nullptr && sub->SubmarineType() == TSubType::subtMilchow;
    }
    // Carrier air follows its ship: it counts while aboard a utASWCarrier, not when aboard nothing
    // or on another carrier type.
    case TUnitType::utCarrierAir: {
      const TUnit* carrier = U.AboardTransport() ? U.GetTransLink(1) : nullptr;
      return carrier != nullptr && carrier->UnitType() == TUnitType::utASWCarrier;
    }
    default:
      return false;
  }
}

// A unit without a controlling major power matches no power.
bool ControlledBy(const TUnit& U, TMajorCountries M) {
  const TMajorCountry* power = U.ControllingMajorPower();
  return power != nullptr && power->Value == M;
}

bool FrenchControlled(const TUnit& U) {
  return ControlledBy(U, TMajorCountries::mcFrance) ||
         ControlledBy(U, TMajorCountries::mcVichyFrance);
}

// With 5 allowed and 7 used the difference is -2, which a plain cast would turn into 254; the
// clamp gives 0. At the other end, 300 left becomes 255.
std::uint8_t ByteLeft(std::int32_t Allowance, std::int32_t Used) {
  // Movement used past the allowance leaves none, not a wrapped byte.
  return static_cast<std::uint8_t>(std::clamp(Allowance - Used, 0, 255));
}

}  // namespace

TMovingStack::TMovingStack(bool InitUseHexList)
    : TMapStack(-1, -1, true), FUseHexList(InitUseHexList) {
  if (FUseHexList) {
    FAirHexList = std::make_unique<TAirHexRecordList>();
    FLandHexList = std::make_unique<TLandHexRecordList>();
    FNavalHexList = std::make_unique<TNavalHexRecordList>();
  }
  // Clear does not touch the pick-up point, the moving country or LoadedOnArrivalInSeaArea, so
  // they get their first values here.
  PickUpPoint.UnitPlace = TUnitPlacement::upMoving;
  MovingCountry = nullptr;
  LoadedOnArrivalInSeaArea = false;
  Clear();
}

TMovingStack::~TMovingStack() = default;

void TMovingStack::Clear() {
  if (FUseHexList) {
    // A list can be gone although the flag is set, since AssignTo2 drops the destination's list
    // when the source has none.
    if (!FAirHexList) FAirHexList = std::make_unique<TAirHexRecordList>();
    if (!FLandHexList) FLandHexList = std::make_unique<TLandHexRecordList>();
    if (!FNavalHexList) FNavalHexList = std::make_unique<TNavalHexRecordList>();
    FAirHexList->Clear();
    FLandHexList->Clear();
    FNavalHexList->Clear();
  }
  TMapStack::Clear();
  PickUpPlaces.clear();
  LastMultipleMove = false;
  MultipleMove = false;
  NoValidAirRTBHex = false;
  NoValidAbortPort = false;
  InterceptAsked = false;
  UnitsStillMoving = false;
  ForcedAdjacent = false;
  // Comes after the units are gone, so that the totals are counted for an empty stack. No search
  // runs then, and FMoving keeps its value.
  SetStackValues(false, false);
}

std::int32_t TMovingStack::Insert(std::int32_t Index, TUnit* U) {
  const std::int32_t placed = TMapStack::Insert(Index, U);
  // Tested after the insertion, so a count of one means the first unit is in. The identity test
  // below keeps scratch stacks, which are filled the same way, from changing the cursors.
  if (Count() == 1 && HasCurrentSession()) {
    Session& session = CurrentSession();
    if (session.unitStacks && session.unitStacks->MovingStack.get() == this) {
      session.Views().UpdateCursors();
    }
  }
  return placed;
}

void TMovingStack::SetUpdating(bool Value) {
  if (Value == FUpdating) return;
  FUpdating = Value;
  // Only the change from updating to not updating draws; setting the same value again has already
  // returned above. Without a session the flag still changes.
  if (Value || !HasCurrentSession()) return;
  Session& session = CurrentSession();
  if (PickUpPoint.AtSea) {
    session.Views().ReshowMovingStack();
  } else {
    session.Views().RedrawHex(PickUpPoint.Column, PickUpPoint.Row);
  }
}

void TMovingStack::AssignTo2(TMovingStack& Dest) const {
  AssignTo(Dest);
  Dest.FFirstMove = FFirstMove;
  Dest.FUseHexList = FUseHexList;
  // A list the destination has already takes the copy in its own storage
  // (the lists index every hex of the map).
  auto copy = [this](const auto& From, auto& To) {
    using TList = typename std::remove_reference_t<decltype(To)>::element_type;
    // A source without the list also takes away the destination's, so no hexes of an earlier move
    // stay behind in the copy.
    if (!FUseHexList || !From) {
      To = nullptr;
    } else if (To) {
      *To = *From;
    } else {
      To = std::make_unique<TList>(*From);
    }
  };
  copy(FAirHexList, Dest.FAirHexList);
  copy(FLandHexList, Dest.FLandHexList);
  copy(FNavalHexList, Dest.FNavalHexList);
  // The fields are copied one by one, so a field added to the class must be added here too, or the
  // destination keeps its old value. FUpdating is not copied: each stack tracks its own redrawing.
  Dest.FMoving = FMoving;
  Dest.FStackMoving = FStackMoving;
  Dest.DroppedOff = DroppedOff;
  Dest.LoadedInPort = LoadedInPort;
  Dest.LoadedOnArrivalInSeaArea = LoadedOnArrivalInSeaArea;
  Dest.ErrorCountry = ErrorCountry;
  Dest.ForcedAdjacent = ForcedAdjacent;
  Dest.InterceptAsked = InterceptAsked;
  Dest.UnitsStillMoving = UnitsStillMoving;
  Dest.IsConvoyOnly = IsConvoyOnly;
  Dest.LastMultipleMove = LastMultipleMove;
  Dest.MaxNavalMovement = MaxNavalMovement;
  Dest.MaxNavalRange = MaxNavalRange;
  Dest.MovingCountry = MovingCountry;
  Dest.MultipleMove = MultipleMove;
  Dest.NavalMoveLocation = NavalMoveLocation;
  Dest.NewLocation = NewLocation;
  Dest.NoValidAirRTBHex = NoValidAirRTBHex;
  Dest.NoValidAbortPort = NoValidAbortPort;
  Dest.PickUpPoint = PickUpPoint;
  Dest.StartedAtSea = StartedAtSea;
  Dest.TotalAirUnits = TotalAirUnits;
  Dest.TotalBombers = TotalBombers;
  Dest.TotalConvoy = TotalConvoy;
  Dest.TotalDivisions = TotalDivisions;
  Dest.TotalFactories = TotalFactories;
  Dest.TotalFlyingBoats = TotalFlyingBoats;
  Dest.TotalLandUnits = TotalLandUnits;
  Dest.TotalMilitiaUnits = TotalMilitiaUnits;
  Dest.TotalNavalUnits = TotalNavalUnits;
  Dest.TotalOilPoints = TotalOilPoints;
  Dest.TotalBuildPoints = TotalBuildPoints;
  Dest.UnitsNotMoved = UnitsNotMoved;
}

// A lone unit is returned even when it is aboard a transport. The last fallback may hand out a
// null entry, so callers test the result even for a stack that is not empty.
TUnit* TMovingStack::FirstMovingUnit() const {
  if (Count() == 1) return GetItem(0);
  for (std::int32_t i = 0; i < Count(); ++i) {
    TUnit* u = GetItem(i);
    if (u != nullptr && u->NotAboardTransport()) return u;
  }
  return Count() > 0 ? GetItem(0) : nullptr;
}

// --- Movement values ----------------------------------------------------------------------

void TMovingStack::CountUnits() {
  // In rail movement the naval, convoy, oil and build point totals are forced to zero rather than
  // counted, and the stack is never convoy-only.
  const bool rail = PhaseNow() == TPhase::pRailMovement;
  TotalLandUnits = static_cast<std::uint16_t>(LandUnitsInStack());
  TotalAirUnits = static_cast<std::uint16_t>(AirUnitsInStack(false));
  TotalBombers = static_cast<std::uint16_t>(Bombers());
  TotalFlyingBoats = static_cast<std::uint16_t>(UnitCount([](const TUnit& u) {
    const auto* air = dynamic_cast<const TAirUnit*>(&u);
    return air != nullptr && air->FlyingBoat();
  }));
  if (rail) {
    TotalNavalUnits = 0;
    TotalConvoy = 0;
    TotalOilPoints = 0;
    TotalBuildPoints = 0;
    IsConvoyOnly = false;
  } else {
    TotalNavalUnits = static_cast<std::uint16_t>(NavalUnits());
    TotalConvoy = static_cast<std::uint16_t>(Convoy());
    TotalOilPoints = static_cast<std::uint8_t>(OilPoints(false));
    TotalBuildPoints = static_cast<std::uint8_t>(BuildPoints());
    IsConvoyOnly = HasAllUnit(ConvoyKind);
  }
  TotalDivisions = static_cast<std::uint16_t>(Divisions());
  TotalFactories = static_cast<std::uint16_t>(Factories());
  // What is left, not the full allowance: a movement of 5 with 2 used gives 3. AllMustStop
  // compares the distances of the naval search with these two.
  MaxNavalMovement = ByteLeft(NavalSeaAreaMovement(), MPUsedSoFar());
  MaxNavalRange = ByteLeft(NavalSeaAreaRange(), RangeUsedSoFar());
  // Only land units that have used movement end the first move; points used by ships or aircraft
  // do not count.
  FFirstMove = NotHasUnit([](const TUnit& u) { return u.IsLandUnit() && u.MPUsed() > 0; });
}

// The result is true only if the rail or land search says so; false also covers an empty stack, a
// stack without hex lists and the phases whose search returns nothing. While the game is being
// freed it leaves before touching any field.
bool TMovingStack::SetStackValues(bool CheckOnly, bool ForceAdjacent) {
  if (!HasCurrentSession()) return false;
  Session& session = CurrentSession();
  if (session.Game() == nullptr || session.control.FreeingGame) return false;
  ForcedAdjacent = ForceAdjacent;
  CountUnits();
  bool result = false;
  // The count comes first, so the search is handed a stack whose totals and limits are current.
  if (Count() > 0 && FUseHexList) ComputeValues(CheckOnly, result);
  if (Count() > 0) FMoving = true;
  return result;
}

// The value procedure the game state asks for, with the first moving unit
// standing for the stack. The searches are those of the land, naval, rail,
// set-up and relocation rules, and the air rebase search.
void TMovingStack::ComputeValues(bool CheckOnly, bool& Result) {
  Session& session = CurrentSession();
  const TKROVGame& game = *session.Game();
  TUnit* unit = FirstMovingUnit();
  if (unit == nullptr) return;
  const bool naval = unit->IsNavalUnit();
  const bool vichyPhase = game.Phase() == TPhase::pVichy;
  const TVichySubPhase vsp = game.VichySubPhase;
  // A digression takes precedence over the phase it interrupts: every case below returns, so the
  // phase switch is reached only when none is in progress.
  if (game.DigressionInProgress) {
    switch (static_cast<TDigression>(game.CurrentDigression)) {
      case TDigression::digRelocate:
        // Without a filter for this unit no relocation hexes are set.
        if (const auto filter = RelocationDigressionFilter(session, *unit)) {
          SetRelocationHexes(*this, *filter);
        }
        return;
      case TDigression::digOverrun:
        // In the Vichy phase the sub-phase decides before the kind of unit: French naval moves
        // relocate by the France filter, the non-French ones use the naval search.
        if (vichyPhase) {
          if (vsp == TVichySubPhase::vspMoveNonFrenchNaval) {
            SetNavalMoveValues(*this);
          } else if (vsp == TVichySubPhase::vspMoveFrenchNavalAxis ||
                     vsp == TVichySubPhase::vspMoveFrenchNavalAllied) {
            SetRelocationHexes(*this, TRelocationFilter::France);
            return;
          } else if (naval) {
            SetNavalMoveValues(*this);
          }
        } else if (auto* air = dynamic_cast<TAirUnit*>(unit)) {
          const TUnit* transport = air->WasAboardWhom();
          // An air unit that was aboard a transport gets rebase hexes only if that transport was a
          // carrier type; one that was aboard nothing gets them too.
          if (transport == nullptr || IsCarrierType(transport->UnitType())) {
            air->ComputeAirRebaseHexes(false);
          }
        } else if (naval) {
          SetNavalMoveValues(*this);
        }
        return;
      case TDigression::digReturnToBase:
        if (vichyPhase) {
          // During the Vichy phase only French-controlled units, in that one sub-phase, get hexes
          // for returning to base.
          if (vsp == TVichySubPhase::vspMoveFrenchAtSea && FrenchControlled(*unit)) {
            SetRelocationHexes(*this, TRelocationFilter::France);
          }
        } else if (naval) {
          SetNavalMoveValues(*this);
        }
        return;
      case TDigression::digNavalInterception:
      case TDigression::digNavalCombatAbort:
        SetNavalMoveValues(*this);
        return;
      default:
        return;
    }
  }
  switch (game.Phase()) {
    case TPhase::pSetup:
      SetSetupNavalValues(*this);
      return;
    case TPhase::pNavalMovement:
      SetNavalMoveValues(*this);
      return;
    case TPhase::pRailMovement:
      Result = SetRailMoveValues(*this, CheckOnly);
      return;
    case TPhase::pLandMovement:
      Result = SetLandMoveValues(*this, CheckOnly, nullptr);
      return;
    case TPhase::pLandCombatDeclaration:
      SetLandCombatTargets(*this);
      return;
    case TPhase::pLandCombatResolution:
      // Only the advance after combat has values.
      if (LandCombatSubPhaseNow(session) == TLandCombatResSubPhase::LCRspAdvanceAfterCombat) {
        Result = SetLandMoveValues(*this, CheckOnly, nullptr);
      }
      return;
    case TPhase::pAirRebase:
      if (auto* air = dynamic_cast<TAirUnit*>(unit)) air->ComputeAirRebaseHexes(false);
      return;
    case TPhase::pStayAtSeaA:
    case TPhase::pStayAtSeaD:
    case TPhase::pReturnToBaseA:
    case TPhase::pReturnToBaseD:
      // A stack with a flying unit gets no naval values here.
      if (!HasFlyingUnit()) SetNavalMoveValues(*this);
      return;
    default:
      return;
  }
}

// --- Naval move limits ----------------------------------------------------------------------

namespace {

// The controller of a unit for the naval move limits: its controlling major
// power, Vichy France's controller for a Vichy French unit.
const TMajorCountry* NavalController(const TUnit& U, const TKROVGame* Game) {
  // Without a game the Vichy power itself is returned. The result may be null, which
  // AllMustMoveTogether skips.
  const TMajorCountry* power = U.ControllingMajorPower();
  if (power != nullptr && power->Value == TMajorCountries::mcVichyFrance && Game != nullptr) {
    return Game->VichyFranceController;
  }
  return power;
}

// Number 0 means that no naval move has been assigned; units other than ships have none.
bool HasNavalMoveNumber(const TUnit& U) {
  const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
  return ship != nullptr && ship->NavalMoveNumber() != 0;
}

}  // namespace

// The location plays no part. Submarines and units aboard a transport are passed over, so a stack
// of nothing else gives false.
bool TMovingStack::AllMustMoveTogether(const TUnitLocationFull& /*Loc*/) const {
  const TKROVGame* game = HasCurrentSession() ? CurrentSession().Game() : nullptr;
  const std::int32_t navalUnits = NavalUnits();
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u == nullptr || u->AboardTransport() || u->UnitType() == TUnitType::utSubmarine) continue;
    const TMajorCountry* controller = NavalController(*u, game);
    if (controller == nullptr) continue;
    const std::int32_t left = controller->CurrLimits().NavalMoves;
    const bool numbered = HasNavalMoveNumber(*u);
    // With one move left a unit without a number decides it, with none left a unit that already
    // has one.
    if ((left == 1 && !numbered) || (left == 0 && numbered)) return true;
    // For a power whose neutral naval moves are limited the whole stack is weighed. With 3 naval
    // units and 4 moves left, an unnumbered unit gives 3 + 1 >= 4 and true, a numbered one 3 >= 4
    // and false.
    if (controller->NeutralNavalMoves() && navalUnits + (numbered ? 0 : 1) >= left) return true;
  }
  return false;
}

bool TMovingStack::AllMustStop(const TUnitLocationFull& Loc) const {
  if (!HasCurrentSession()) return false;
  const Session& session = CurrentSession();
  const TKROVGame* game = session.Game();
  if (game == nullptr || !NavalUnitsMovingPossible(session)) return false;
  TNavalHexRecord record;
  std::int32_t index = -1;
  if (FNavalHexList) FNavalHexList->Search(Loc.RefCol, Loc.RefRow, index, record);
  const bool digression = game->DigressionInProgress;
  const auto kind = static_cast<TDigression>(game->CurrentDigression);
  // Landing means entering a land hex from the sea, or in one of the three digressions that bring
  // ships to port.
  const bool landing =
      Loc.OnLand && (StartedAtSea || (digression && (kind == TDigression::digOverrun ||
                                                     kind == TDigression::digReturnToBase ||
                                                     kind == TDigression::digNavalCombatAbort)));
  const std::int32_t range = record.DirectRange;
  const std::int32_t mp = record.DirectMP;
  bool atLimit = false;
  if (landing) {
    // The step ashore costs one more point of each: a hex at range 4 is at the limit when
    // MaxNavalRange is 5.
    atLimit = range + 1 >= MaxNavalRange || mp + 1 >= MaxNavalMovement;
  } else {
    // At sea the limit matters only in the naval movement phase itself, outside a digression.
    atLimit = game->Phase() == TPhase::pNavalMovement && !digression &&
              (range >= MaxNavalRange || mp >= MaxNavalMovement);
  }
  if (!atLimit) return false;
  if (AllMustMoveTogether(Loc)) return true;
  // The extra point applies to fewer cases than landing does: return to base and combat abort add
  // it only if the stack started at sea.
  const std::int32_t extra =
      Loc.OnLand && (StartedAtSea || (digression && kind == TDigression::digOverrun)) ? 1 : 0;
  for (std::int32_t i = 0; i < Count(); ++i) {
    const TUnit* u = GetItem(i);
    if (u == nullptr || u->AboardTransport()) continue;
    const auto* ship = dynamic_cast<const TNavalUnit*>(u);
    const std::int32_t move = ship != nullptr ? ship->CurrMove() : u->CurrMove();
    // One unit able to go further than this place is enough to stop the stack. At range 3 and 2
    // movement points, a unit with 4 and 3 left passes without the extra point but not with it. If
    // no unit can go on, the answer is false.
    if (u->RangeRemaining() > range + extra && move > mp + extra) return true;
  }
  return false;
}

}  // namespace veltrana
