/*
 * Decides what taking up a unit does at this moment of the game and carries it out.
 * ReturnAirUnitToBase is the entry, for units of whatever kind: a digression in progress outranks
 * the phase, then comes the subphase of an air mission, then the phase itself. Many of these ways
 * end in PickUp, which moves the unit into the session's one moving stack; others open a dialog,
 * land a carrier plane or toggle staying at sea. Toggles and moves to the reserve go through the
 * recording procedures instead of setting the unit directly. ResetTransportTypes stands apart and
 * sweeps the whole grid.
 */
#include "movement/unit_actions_by_phase.h"

#include <string>

#include "countries/major_country.h"
#include "economy/break_down_form.h"
#include "economy/destroy_factory_form.h"
#include "economy/reform_form.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "game/supply_recompute.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_units.h"
#include "airmissions/carrier_landing.h"
#include "airmissions/plane_roles.h"
#include "combat/anti_air_plot.h"
#include "standins/phases.h"
#include "ui/reorganize_form.h"
#include "ui/hq_supply_commands.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"

namespace veltrana {

namespace unit_action_ids {
inline constexpr const char* kTradeViolation = "units.stay_at_sea_trade_violation";
inline constexpr const char* kNoRTBHex = "movement.no_rtb_hex";
inline constexpr const char* kRemoveAirToReserve = "reinforcement.remove_air_to_reserve";
}  // namespace unit_action_ids

namespace {

using enum TPhase;
using enum TAirSubPhase;
using enum TUnitType;

// The value of ParentCarrierSeaArea that counts as having no carrier at sea; any other value makes
// a carrier plane eligible to land on its carrier.
constexpr std::uint8_t kNoSeaArea = 255;

bool Is(TPhase P, std::initializer_list<TPhase> Set) {
  for (TPhase p : Set) {
    if (p == P) return true;
  }
  return false;
}

// A unit without a controlling major power counts as not local.
bool LocalPower(const TUnit& U) {
  const TMajorCountry* power = U.ControllingMajorPower();
  return power != nullptr && power->Local();
}

// A carrier plane of a carrier at sea whose flight is over lands on its
// carrier, on the computer that plays it.
void LandCarrierPlane(Session& session, TUnit& U) {
  // On a computer that does not play the unit nothing happens at all: the callers return after
  // this call either way, so the plane is not picked up there instead.
  if (LocalPower(U)) LandCarrierAirUnits(session, U, 2, true);
}

bool CarrierPlaneOfACarrier(const TUnit& U) {
  return U.IsCarrierPlane() && U.ParentCarrierSeaArea() != kNoSeaArea;
}

// The phase is asked before the type: in the two land phases the type alone decides, in rail
// movement everything sounds like a train, and only after that do the aircraft types count. Null
// means silence, and the caller has to test for it.
const char* MovementSound(const Session& session, const TUnit& U) {
  const TPhase phase = PhaseNow(session);
  const TUnitType type = U.UnitType();
  if (phase == pLandMovement || phase == pLandCombatResolution) {
    switch (type) {
      case utCavalry:
      case utArtillery:
      case utAntiTank:
      case utLightAntiAir:
      case utHeavyAntiAir:
        return "Hoofbeats";
      case utArmorHQ:
      case utMechanized:
      case utArmor:
      case utArmoredMarine:
      case utArmoredParatroop:
        return "TanksMoving";
      case utMotorizedEngineer:
      case utMotorized:
      case utMotorizedArtillery:
      case utRocket:
      case utSelfPropelled:
      case utTankDestroyer:
      case utMotorizedAntiTank:
      case utMotorizedLightAntiAir:
      case utMotorizedHeavyAntiAir:
      case utSupply:
      case utLeader:
        return "TrucksMoving";
      default:
        // The ranges rely on the order in which TUnitType declares its values, so a type inserted
        // between two bounds marches in boots too. The cases above win where a range would also
        // include them.
        if (type == utInfantry || (type >= utParatroop && type <= utSki) || type == utEngineer ||
            type == utMarineEngineer || type == utInfantryHQ ||
            (type >= utPartisanHQ && type <= utWarlord) || type == utTerritorial ||
            type == utGarrison) {
          return "BootsMarching";
        }
        return nullptr;
    }
  }
  if (phase == pRailMovement) return "TrainsMoving";
  if (type == utFighter || type == utCarrierAir || type == utNavalAir) return "AircraftEngineLight";
  if (type == utLandAir || type == utAirTransport) {
    // The engine follows the cost: a land air unit of cost 3 still sounds light, one of cost 4
    // heavy.
    return U.Cost() <= 3 ? "AircraftEngineLight" : "AircraftEngineHeavy";
  }
  return nullptr;
}

// Whether an air unit taken up now has to look for a base, which PickUp then searches for.
bool ReturnDue(const Session& session) {
  // These three are tested before DigressionInProgress, which would otherwise turn them down. Any
  // other digression answers false even when the phase beneath it is one of return, such as
  // pReturnToBaseA.
  if (DigressionIs(session, TDigression::digOverrun) ||
      DigressionIs(session, TDigression::digReturnToBase) ||
      DigressionIs(session, TDigression::digNavalCombatAbort)) {
    return true;
  }
  const TKROVGame* game = session.Game();
  if (game == nullptr || game->DigressionInProgress) return false;
  const TPhase phase = game->Phase();
  const TAirSubPhase sp = AirSubPhaseNow(session);
  return (IsAirMissionPhase(phase) && (sp == AspReturnA || sp == AspReturnD)) ||
         Is(phase, {pStayAtSeaA, pStayAtSeaD, pReturnToBaseA, pReturnToBaseD});
}

// The default action: the unit goes into the moving stack.
void PickUp(Session& session, TUnit& U, TSmallPoint From, bool PickingUpStack) {
  TMovingStack& moving = *UnitStacks(session).MovingStack;
  // The unit must be in the stack before anything below, since the stack's values, the overrun
  // test and the return flag all concern the stack that now includes it.
  U.MoveToMovingStack(false);
  moving.LoadedOnArrivalInSeaArea = false;
  const bool sounds = session.view.options.BattleSoundsOn;
  // While a whole stack is being picked up, the click, the stack values, the overrun test, the
  // redraw and the movement sound are skipped for the single unit.
  if (!PickingUpStack) {
    if (sounds) session.Views().PlaySoundEffect("Click", false);
    moving.SetStackValues(false, false);
    // An overrun unit taken up with nowhere to go is lost at once (else its
    // owner could never end the digression), through records alone: no
    // supply recompute on this computer only.
    if (moving.DestroyOverrunUnitWithNowhereToGo()) {
      // The hex comes from From, noted before the pick-up, because the unit is no longer standing
      // there. The return also skips the sounds and the base search for a unit just lost.
      session.Views().RedrawHex(From.x, From.y);
      return;
    }
    session.Views().RedrawHex(From.x, From.y);
    if (const char* sound = MovementSound(session, U); sound != nullptr && sounds) {
      session.Views().PlaySoundEffect(sound, true);
    }
  }
  if (U.IsNavalUnit() && sounds) session.Views().PlaySoundEffect("ShipsMovingThroughWater", true);
  if (!U.IsAirUnit() || U.IsTempCarrierPlane()) {
    moving.NoValidAirRTBHex = false;
  } else if (ReturnDue(session)) {
    // The cast to a reference throws if the object is not a TAirUnit, so IsAirUnit must hold only
    // for that class here; temporary carrier planes have already been turned aside by the branch
    // above.
    auto& plane = dynamic_cast<TAirUnit&>(U);
    moving.NoValidAirRTBHex = !plane.ComputeAirRTBHexes();
    if (moving.NoValidAirRTBHex) {
      // The message only informs: the unit stays in the moving stack with NoValidAirRTBHex set,
      // and the player chooses between destroying it and cancelling.
      session.Messages().Show(platform::MessageKind::Information, unit_action_ids::kNoRTBHex,
                              "There is no valid hex to which the unit can be returned to base.  "
                              " (Backspace destroys unit(s); Esc cancels move.)");
    }
  }
  // A unit taken up into this computer's hand is no news to supply; a
  // change noted before is recomputed here only where every computer would.
  if (!session.view.handOnly && HandRecomputesSupplyAlike(session)) DetermineSupply(session, false, -1);
}

// In the flying subphases of an air mission a carrier is flown as its
// temporary carrier plane; a plane's role is settled before it flies.
void TakeUpForAirMission(Session& session, TUnit& U, TSmallPoint From, bool PickingUpStack) {
  TUnit* unit = &U;
  if (auto* carrier = dynamic_cast<TNavalUnit*>(&U)) {
    // A carrier already flying its mission gives no second plane; it is made unselectable and
    // nothing is picked up.
    if (carrier->IsFlyingMission()) {
      U.SetSelectable(false);
      return;
    }
    TUnit* plane = carrier->CreateTemporaryCarrierPlane(false);
    // Without a plane the function ends before anything is unloaded or recorded, so the carrier
    // stays as it was.
    if (plane == nullptr) return;
    carrier->UnloadUnit(*plane);
    RecordUnitSelected(session, *carrier, true);
    RecordUnitSelected(session, *plane, true);
    // From here on the plane stands in for the carrier: the role is settled for it and it is what
    // PickUp takes, while From is still the carrier's hex.
    unit = plane;
  }
  if (unit->IsCarrierPlane()) {
    const TAirSubPhase sp = AirSubPhaseNow(session);
    // Combat air patrol and interception leave no choice of role, so the fighter is recorded
    // without asking, even over a role chosen before.
    if (sp == AspCAP || sp == AspInterceptD || sp == AspInterceptA) {
      RecordFighterOrBomber(session, *unit, static_cast<std::uint8_t>(TAirRole::rFighter));
    } else if (unit->Role() == TAirRole::rUndecided) {
      AskPlaneRole(session, unit);
      // The question can end without an answer; the plane then flies as a fighter, so that it does
      // not go into the stack undecided.
      if (unit->Role() == TAirRole::rUndecided) {
        RecordFighterOrBomber(session, *unit, static_cast<std::uint8_t>(TAirRole::rFighter));
      }
    }
  }
  PickUp(session, *unit, From, PickingUpStack);
}

// Needs a game, which ReturnAirUnitToBase has checked before coming here. A digression not named
// in the switch ignores the unit.
void DuringDigression(Session& session, TUnit& U, TSmallPoint From, bool PickingUpStack) {
  const TKROVGame& game = *session.Game();
  switch (static_cast<TDigression>(game.CurrentDigression)) {
    case TDigression::digReturnToBase:
      // Both conditions are needed: a carrier plane that is not flying, or whose carrier is not at
      // sea, is picked up like any other unit.
      if (CarrierPlaneOfACarrier(U) && U.Flying()) {
        LandCarrierPlane(session, U);
        return;
      }
      PickUp(session, U, From, PickingUpStack);
      return;
    case TDigression::digRelocate:
    case TDigression::digOverrun:
    case TDigression::digNavalInterception:
    case TDigression::digNavalCombatAbort:
      PickUp(session, U, From, PickingUpStack);
      return;
    default:
      return;
  }
}

void DuringAirMission(Session& session, TUnit& U, TSmallPoint From, bool PickingUpStack) {
  switch (AirSubPhaseNow(session)) {
    case AspAntiAirD:
    case AspAntiAirA:
      OpenAntiAirPlot(session, U);
      return;
    case AspReturnA:
    case AspReturnD:
      if (CarrierPlaneOfACarrier(U) && U.Flying()) {
        LandCarrierPlane(session, U);
        return;
      }
      PickUp(session, U, From, PickingUpStack);
      return;
    // Every subphase other than anti-air and return comes here, so a subphase added later is
    // treated as a flying one until it gets a case.
    default:
      TakeUpForAirMission(session, U, From, PickingUpStack);
      return;
  }
}

// The unit's staying at sea becomes Staying for the trade question: the
// test sees the unit as the toggle would leave it, and the unit is given
// back as it was on every way out. For a ship at sea, not aboard another,
// the flags read as they are stored.
class TStayingAsIf {
 public:
  TStayingAsIf(TUnit& U, bool Staying)
      : FUnit(U), FStaying(U.StayingAtSea()), FReturning(U.ReturningToBase()) {
    // The setters are called directly, without a record, so the trial stays on this computer. Both
    // flags are set as opposites, just as the stay record's effect leaves them.
    U.SetStayingAtSea(Staying);
    U.SetReturningToBase(!Staying);
  }
  ~TStayingAsIf() {
    FUnit.SetStayingAtSea(FStaying);
    FUnit.SetReturningToBase(FReturning);
  }
  // A copy would restore the unit a second time, possibly after a real change, so copying is ruled
  // out.
  TStayingAsIf(const TStayingAsIf&) = delete;
  TStayingAsIf& operator=(const TStayingAsIf&) = delete;

 private:
  TUnit& FUnit;
  bool FStaying;
  bool FReturning;
};

// The types whose staying or returning can touch the trade agreement. A submarine counts only as a
// milch cow, which takes the cast to TNavalUnit to find out.
bool TradeUnit(const TUnit& U) {
  const TUnitType type = U.UnitType();
  if (type == utASWEscort || type == utASWCarrier || type == utConvoy) return true;
  const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
  return type == utSubmarine && ship != nullptr && ship->SubmarineType() == TSubType::subtMilchow;
}

void RedrawStayingUnit(Session& session, const TUnit& U) {
  session.Views().RedrawHex(U.Column(), U.Row());
  session.Views().UnitChanged();
}

}  // namespace

// Flips the unit between staying at sea and returning to base. An empty DefaultsOnTrade falls back
// on the power's own DefaultingOnTrade; a test passed in replaces it in both readings.
void ToggleStayingAtSea(Session& session, TUnit& U, const TTradeDefaultTest& DefaultsOnTrade) {
  const TSmallPoint from = U.Hex();
  TMajorCountry* power = U.ControllingMajorPower();
  const auto defaults = [&](const TMajorCountry& M) {
    return DefaultsOnTrade ? DefaultsOnTrade(M) : M.DefaultingOnTrade();
  };
  if (U.StayingAtSea()) {
    bool keepStaying = false;
    if (TradeUnit(U) && power != nullptr) {
      const bool before = defaults(*power);
      bool after = before;
      {
        // The inner block ends the trial before the question is put, so the unit has its true
        // flags again while the dialog is open.
        TStayingAsIf returning(U, false);
        after = defaults(*power);
      }
      // Only a return that itself causes the violation is questioned: a power already defaulting
      // before the trial, or still not defaulting in it, goes on without a dialog.
      if (!before && after) {
        keepStaying = !session.Messages().AskYesNo(
            unit_action_ids::kTradeViolation,
            "Returning this unit to base will put " + power->Name() +
                " in violation of the Japan-United States trade agreement.  Continue anyway?");
      }
    }
    if (!keepStaying) {
      RecordStayAtSea(session, U, false);
      if (TradeUnit(U)) {
        RedrawStayingUnit(session, U);
      } else {
        // The section box follows the flag: a unit in section 2 set to stay moves to 1, and
        // toggled back it moves to 2 again.
        RecordSectionBox(session, U, static_cast<std::uint8_t>(U.Section() + 1));
      }
    }
  } else {
    RecordStayAtSea(session, U, true);
    // Section 0 has nothing before it, and subtracting there would wrap to 255 in the byte, so
    // such a unit is only redrawn.
    if (U.Section() > 0) {
      RecordSectionBox(session, U, static_cast<std::uint8_t>(U.Section() - 1));
    } else {
      RedrawStayingUnit(session, U);
    }
  }
  if (TUnitStackTable* grid = UnitStacks(session).UnitStackTable.get()) {
    // Uses the hex noted at the start, before the records were made.
    if (TMapStack* stack = grid->GetItem(from.x, from.y); !stack->SharedEmpty()) stack->Changed();
  }
  TRL_CMap record;
  // A unit without a controlling power is recorded with 0. The record is made on every way
  // through, also when the player refused the return.
  record.MajPow = power != nullptr ? static_cast<std::uint8_t>(power->Value) : 0;
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

// In the removal of air units an air unit taken up may go to the reserve
// pool: its pilot goes back to the local power's available pilots. In any
// other subphase but the last the unit is picked up.
void TakeUpInReinforcement(Session& session, TUnit& U, TSmallPoint From, bool PickingUpStack) {
  const TReinforceSubPhase sub = ReinforceSubPhaseNow(session);
  if (sub == TReinforceSubPhase::RspDone) return;
  if (sub != TReinforceSubPhase::RspRemoveAir) {
    PickUp(session, U, From, PickingUpStack);
    return;
  }
  // A refusal leaves the unit where it is, with its pilot still assigned and no record made.
  if (!session.Messages().AskYesNo(unit_action_ids::kRemoveAirToReserve,
                                   "Move the air unit " + U.Name() + " to the reserve pool?")) {
    return;
  }
  RecordPilotAssigned(session, U, false);
  if (const TMajorCountry* local = session.Game()->LocalMajorPower()) {
    // The record carries the new total and not the difference: with 4 pilots available it says 5.
    RecordPilots(session, local->Value, static_cast<std::uint16_t>(local->AvailablePilots + 1));
  }
  // The unit leaves its transport before it goes to the pool, so that the transport does not go on
  // carrying a unit that is in reserve.
  if (U.AboardTransport()) {
    if (TUnit* transport = U.GetTransLink(1)) transport->UnloadUnit(U);
  }
  PlaceUnitInReserve(session, U);
  session.Views().AutoCycle();
  EnableDone(session, true);
  DetermineSupply(session, false, -1);
}

void ReturnAirUnitToBase(Session& session, TUnit& U, bool PickingUpStack) {
  const TKROVGame* game = session.Game();
  if (game == nullptr) return;
  const TSmallPoint from = U.Hex();
  // Taken off sentry before the pick-up: once in hand, the unit's move keeps
  // the sentry it had before.
  struct TNoteSentry {
    // Its destructor runs on whichever return is taken below, after the action. It writes the old
    // sentry only if the unit was not on the move before and is now; a unit that was merely
    // toggled, or was already in hand, keeps its SentryWhenTakenUp.
    TUnit& unit;
    bool sentry;
    bool moving;
    ~TNoteSentry() {
      if (!moving && unit.OnTheMove) unit.SentryWhenTakenUp = sentry;
    }
  } const noted{U, U.Sentry(), U.OnTheMove};
  // Must follow the note above, which reads the sentry first. It is cleared whatever the action
  // turns out to be, also when the player then declines a question.
  U.SetSentry(false);
  if (game->DigressionInProgress) {
    DuringDigression(session, U, from, PickingUpStack);
    return;
  }
  const TPhase phase = game->Phase();
  if (IsAirMissionPhase(phase)) {
    DuringAirMission(session, U, from, PickingUpStack);
    return;
  }
  switch (phase) {
    case pReinforcement:
      TakeUpInReinforcement(session, U, from, PickingUpStack);
      return;
    case pEmergencyHQSupply:
      AEmergencyHQSupplyExecute(session, U);
      return;
    case pHQReorganization:
    case pTRSSupply:
      session.view.reorganizationUnit = U.ID;
      OpenReorganizeDialog(session, U);
      return;
    case pStayAtSeaA:
    case pStayAtSeaD:
      ToggleStayingAtSea(session, U);
      return;
    case pBreakDown:
      ABreakDownExecute(session, U);
      return;
    case pReform:
      AReformExecute(session, U);
      return;
    case pFactoryDestruction:
      DestroyFactoryQuery(session, U, U.Column(), U.Row());
      return;
    default:
      PickUp(session, U, from, PickingUpStack);
      return;
  }
}

// Bit n of Mask stands for the transport type whose value is n, so sixteen bits reach the values 0
// to 15. Without a grid nothing is done.
void ResetTransportTypes(Session& session, std::uint16_t Mask) {
  const TUnitStackTable* grid =
      session.unitStacks ? session.unitStacks->UnitStackTable.get() : nullptr;
  if (grid == nullptr) return;
  const auto bit = [](TTransType T) { return static_cast<std::uint16_t>(1u << static_cast<int>(T)); };
  const bool airRebase = (Mask & bit(TTransType::trtyFromAirRebase)) != 0;
  grid->ProcessEachUnit([&](TUnit& U) {
    const TTransType type = U.TransType();
    // A type's own bit wins: with the bits of both trtyFromAirRebase and trtyByR set, a trtyByR
    // unit becomes trtyNone; with the first alone it becomes trtyBy1.
    if ((Mask & bit(type)) != 0) {
      U.SetTransType(TTransType::trtyNone);
    } else if (airRebase && type == TTransType::trtyByR) {
      U.SetTransType(TTransType::trtyBy1);
    }
  });
}

}  // namespace veltrana
