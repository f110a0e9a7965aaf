// Where an air unit may land when it rebases or returns to base: the search
// of air_rebase_search.h with the unit's rules, a temporary moving stack
// holding the unit for the stacking and friendly-hex tests.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/trace_passages.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/wait_cursor.h"
#include "units/unit_locations.h"
#include "units/air_rebase_search.h"
#include "units/air_unit.h"
#include "units/destination_hex_tests.h"
#include "units/naval_unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// Tests the enumeration's order, so each type declared from utBattleship to utASWEscort counts; a
// type inserted between them would count as well.
bool IsSurfaceWarship(TUnitType t) {
  return static_cast<int>(t) >= static_cast<int>(TUnitType::utBattleship) &&
         static_cast<int>(t) <= static_cast<int>(TUnitType::utASWEscort);
}

// Answers the search's questions for one unit. It holds references to the unit and to a moving
// stack, which must outlive it; that stack must already hold the unit and have its values set,
// since the stacking and friendly-hex answers come from it.
class TUnitRebaseRules : public TAirRebaseRules {
 public:
  // TransitSweden: the unit may pass through neutral Sweden.
  TUnitRebaseRules(TAirUnit& Unit, TMovingStack& Stack, bool ReturnToBase, bool TransitSweden)
      : FUnit(Unit),
        FStack(Stack),
        FReturnToBase(ReturnToBase),
        FPower(Unit.ControllingMajorPower()),
        FPacts(GameNeutralityPacts(Unit.GameSession())),
        FSweden(TransitSweden ? Countries().Named(TNamedCountry::ncSweden) : nullptr) {}

  // The order of the tests matters. The French move at sea is settled by who holds the hex alone,
  // before pacts and neutrality are looked at; for other moves a closed hex bars flight before its
  // side is considered.
  TRebaseValue ClassifyLand(TSmallPoint Hex) const override {
    const Session& session = FUnit.GameSession();
    const TMap& map = *session.map;
    const TGovernedArea* controller = map.GetHexControl(Hex.x, Hex.y);
    if (FReturnToBase && VichyMoveAtSea(session)) {
      return FrenchHeld(controller) ? TRebaseValue::rbtGood : TRebaseValue::rbtEnemy;
    }
    if (ClosedToPower(Hex, controller)) return TRebaseValue::rbtCannotFlyOver;
    // A return to base treats every hex not closed as good to fly over, and leaves it to CanLand
    // to refuse landing. On a rebase a hex without a controller is good for flight too, though
    // CanLand turns it down.
    if (FReturnToBase || !controller || controller->Side() == FUnit.Side()) {
      return TRebaseValue::rbtGood;
    }
    return TRebaseValue::rbtEnemy;
  }

  // One ship is enough. A sea area without a stack is not held, as the loop then never runs.
  bool EnemyHeldSea(std::uint8_t SeaArea) const override {
    const TUnitStack* stack = UnitStacks(FUnit.GameSession()).SeaAreaStack(SeaArea);
    for (std::int32_t i = 0; stack && i < stack->Count(); ++i) {
      const TUnit* ship = stack->GetItem(i);
      const bool carrierWithPlanes =
          IsCarrierType(ship->UnitType()) && ship->TransportingTotal() > 0;
      // Bombarding takes a surface warship out of the count, but a carrier with planes aboard
      // counts either way.
      if ((carrierWithPlanes || (IsSurfaceWarship(ship->UnitType()) && !ship->Bombarding())) &&
          FUnit.EnemyUnit(*ship)) {
        return true;
      }
    }
    return false;
  }

  // Asked about hexes already classed as good. The unit is tested through the temporary moving
  // stack, so the stacking answer is the one for the stack that holds it.
  bool CanLand(TSmallPoint Hex) const override {
    const Session& session = FUnit.GameSession();
    const TMap& map = *session.map;
    const TMapStack* target =
        UnitStacks(const_cast<Session&>(session)).UnitStackTable->GetItem(Hex.x, Hex.y);
    if (FReturnToBase && VichyMoveAtSea(session)) {
      return FrenchHeld(map.GetHexControl(Hex.x, Hex.y)) &&
             FStack.CanStack(*target, false, nullptr, false, false, TSides::sdNone) == kMoveOK;
    }
    if (!map.GetHexControl(Hex.x, Hex.y)) return false;
    // On a rebase a carrier in the hex that can load the unit settles the matter before the
    // stacking and friendly-hex tests. A return to base gets no such shortcut.
    if (!FReturnToBase && CarrierTakes(*target, FUnit.Section())) return true;
    return FStack.CanMoveMinorUnit(Hex.x, Hex.y) && FStack.FriendlyHex(Hex.x, Hex.y) &&
           FStack.CanStack(*target, false, nullptr, false, false, TSides::sdNone) == kMoveOK;
  }

  // Several carriers in one section set the same bit. Carriers in sections 1 and 3 give 2 + 8 =
  // 10.
  std::uint8_t CarrierSections(std::uint8_t SeaArea) const override {
    std::uint8_t sections = 0;
    const TUnitStack* stack = UnitStacks(FUnit.GameSession()).SeaAreaStack(SeaArea);
    for (std::int32_t i = 0; stack && i < stack->Count(); ++i) {
      const TUnit* ship = stack->GetItem(i);
      if (IsCarrierType(ship->UnitType()) && Loads(*ship)) {
        sections = static_cast<std::uint8_t>(sections | (1u << ship->Section()));
      }
    }
    return sections;
  }

  // The carrier the unit is on is left out, or it would always find its own ship.
  bool OtherCarrierInOwnSection() const override {
    const TUnitStack* stack = UnitStacks(FUnit.GameSession()).SeaAreaStack(FUnit.SeaArea());
    for (std::int32_t i = 0; stack && i < stack->Count(); ++i) {
      const TUnit* ship = stack->GetItem(i);
      if (ship != FUnit.ParentCarrier() && IsCarrierType(ship->UnitType()) &&
          ship->Section() == FUnit.Section() && Loads(*ship)) {
        return true;
      }
    }
    return false;
  }

  // Either ground is enough: room under the stacking rules, or a carrier in the hex that can load
  // the unit.
  bool MayStayInHex() const override {
    Session& session = FUnit.GameSession();
    const TMapStack* own = UnitStacks(session).UnitStackTable->GetItem(FUnit.Column(), FUnit.Row());
    return FStack.CanStack(*own, false, nullptr, false, false, TSides::sdNone) == kMoveOK ||
           CarrierTakes(*own, FUnit.Section());
  }

 private:
  // The hexes a neutrality pact of the unit's power keeps it from, and the
  // hexes neutral to that power, but for Sweden's when the unit may pass
  // through it.
  bool ClosedToPower(TSmallPoint Hex, const TGovernedArea* Controller) const {
    // Without a controlling major power neither pacts nor neutrality close a hex.
    if (FPower == nullptr) return false;
    if (HexViolatesPact(FUnit.GameSession(), *FPower, Hex, FPacts)) return true;
    // The Swedish exception lifts neutrality only. A pact that covers the hex has already closed
    // it in the test before.
    return FPower->Country_Neutral_Hex(Hex) && !(FSweden != nullptr && Controller == FSweden);
  }
  static bool VichyMoveAtSea(const Session& session) {
    const TKROVGame* game = session.Game();
    return game && game->Phase() == TPhase::pVichy &&
           game->VichySubPhase == TVichySubPhase::vspMoveFrenchAtSea;
  }
  static bool FrenchHeld(const TGovernedArea* Controller) {
    const CountryState& cs = Countries();
    return Controller && (cs.Is(Controller, TMajorCountries::mcFrance) ||
                          cs.Is(Controller, TMajorCountries::mcVichyFrance));
  }
  // A return to base asks with the air subphase now running; a rebase asks with none, so the
  // subphase has no say in it.
  bool Loads(const TUnit& Carrier) const {
    return FUnit.CanLoadOnto(
        PhaseNow(FUnit.GameSession()),
        FReturnToBase ? AirSubPhaseNow(FUnit.GameSession()) : TAirSubPhase::AspNone, &Carrier);
  }
  bool CarrierTakes(const TMapStack& Stack, TSectionRange) const {
    for (std::int32_t i = 0; i < Stack.Count(); ++i) {
      const TUnit* ship = Stack.GetItem(i);
      if (IsCarrierType(ship->UnitType()) && Loads(*ship)) return true;
    }
    return false;
  }

  TAirUnit& FUnit;
  TMovingStack& FStack;
  bool FReturnToBase;
  const TMajorCountry* FPower;
  const TNeutralityPactPairs& FPacts;
  // Sweden, when the unit may pass through it; null otherwise.
  const TGovernedArea* FSweden;
};

// The location the search starts from and where the unit is.
TAirRebaseSetup StartOf(const TAirUnit& U, const TUnitLocationFull& L) {
  TAirRebaseSetup setup;
  setup.Start = {static_cast<std::int16_t>(L.Column), static_cast<std::int16_t>(L.Row)};
  setup.SeaArea = L.SeaAreaID;
  setup.Section = L.Section;
  setup.CarrierPlane = U.IsCarrierPlane();
  setup.Axis = U.Side() == TSides::sdAxis;
  // On land the start keeps its default, OnLand. At sea the ship is the one the unit is aboard or,
  // failing that, the one it was aboard; a null ship or one that is no carrier counts as a
  // transport.
  if (L.AtSea) {
    const TUnit* carrier = U.AboardTransport() ? U.GetTransLink(1) : U.WasAboardWhom();
    const bool onCarrier = carrier && IsCarrierType(carrier->UnitType());
    setup.Where = onCarrier ? TRebaseStart::OnCarrierAtSea : TRebaseStart::AboardTransport;
  }
  return setup;
}

// The search's temporary moving stack, and the busy cursor, go on every way
// out.
bool Search(TAirUnit& U, bool ReturnToBase, TAirRebaseSetup Setup, const TUnitLocationFull& L) {
  Session& session = U.GameSession();
  TWaitCursor busy(session);
  TUnitStacks& stacks = UnitStacks(session);
  // The places found are handed over in the session's moving stack, not in the temporary one.
  // Without a session stack the caller gets only the returned flag. Clearing first keeps places of
  // an earlier search out of the result.
  TAirHexRecordList* landings = stacks.MovingStack ? stacks.MovingStack->AirHexList() : nullptr;
  if (landings) landings->Clear();
  TMovingStack temporary(false);
  temporary.PickUpPoint = L;
  temporary.Add(&U);
  // Declared after the stack, so it is destroyed before it and empties it while it still exists,
  // on an exception as well as on a return.
  struct TRelease {
    TMovingStack& Stack;
    ~TRelease() { Stack.Clear(); }
  } release{temporary};
  // Must follow Add and come before the rules are used, so that the values are those of the stack
  // with the unit in it.
  temporary.SetStackValues(false, false);
  TUnitRebaseRules rules(U, temporary, ReturnToBase, CanTransitSweden(session, temporary));
  std::vector<TAirHexRecord> found;
  const bool first = SearchAirLandingPlaces(*session.map, *session.seaAreas, Setup, rules, found);
  // The list keeps the landing places by hex.
  if (landings) {
    for (const TAirHexRecord& place : found) landings->Add(place);
  }
  return first;
}

}  // namespace

// A unit on the move is searched for from where it was picked up, not from where it is now. The
// result is true only when FindFirstUnit was asked for and a place was found; a full search
// returns false and leaves its places in the moving stack's list.
bool TAirUnit::ComputeAirRebaseHexes(bool FindFirstUnit) {
  const TUnitLocationFull L = OnTheMove && UnitStacks(GameSession()).MovingStack
                                  ? UnitStacks(GameSession()).MovingStack->PickUpPoint
                                  : GetUnitLocationFull(*this);
  TAirRebaseSetup setup = StartOf(*this, L);
  bool extended = false;
  std::int32_t doubled = 0;
  // Fills extended and doubled as well, so it must run before they are copied into the setup.
  setup.Range = RebaseRange(extended, doubled);
  setup.Extended = extended;
  setup.DoubleRange = doubled;
  setup.FindFirstUnit = FindFirstUnit;
  return Search(*this, false, setup, L) && FindFirstUnit;
}

// Starts from the pick-up point whenever a moving stack exists, without asking whether this unit
// is on the move. Extended stays false, so one distance decides, and true means that a landing
// place was found.
bool TAirUnit::ComputeAirRTBHexes() {
  const TUnitLocationFull L = UnitStacks(GameSession()).MovingStack
                                  ? UnitStacks(GameSession()).MovingStack->PickUpPoint
                                  : GetUnitLocationFull(*this);
  TAirRebaseSetup setup = StartOf(*this, L);
  setup.ReturnToBase = true;
  setup.Range = AirRange(TAirSubPhase::AspNone, false);
  // In an overrun the unit may fly twice as far: a range of 6 becomes 12.
  if (DigressionIs(GameSession(), TDigression::digOverrun)) setup.Range *= 2;
  return Search(*this, true, setup, L);
}

}  // namespace veltrana
