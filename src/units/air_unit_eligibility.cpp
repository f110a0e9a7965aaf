// The aircraft's tests of the mission it may fly in a phase, of rebasing,
// of leaving play as a pilot and of swapping with the reserve pool, and its
// return to the transport it came from.

#include <stdexcept>

#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/unit_resets.h"
#include "units/air_unit.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/unit_game_moment.h"
#include "units/unit_hex_units.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TUnitType;
using enum TPhase;

// A fighter of either kind, or an aircraft with a naval factor now.
bool NavalStriker(const TAirUnit& U) {
  const TUnitType t = U.UnitType();
  return t == utFighter || t == utCarrierAir || U.CurrAirSea() > 0;
}

// The Ohka flag marks both halves of the pair. With a flying-bomb kind set the unit is the bomb
// itself; without one it is the plane that carries it, which CarriesOhka tests.
bool IsOhka(const TAirUnit& U) {
  return U.Ohka() && U.FlyingBomb() != TFlyingBomb::afbombNone;
}
bool CarriesOhka(const TAirUnit& U) {
  return U.Ohka() && U.FlyingBomb() == TFlyingBomb::afbombNone;
}

}  // namespace

// Tests the plane's place first, then the factor the phase calls for. The factors are the current
// ones, so supply, weather, range and terrain can bring them to 0 and with them the answer to
// false.
bool TAirUnit::CanBombInPhase(TPhase P2) const {
  // A carrier plane never passes this test and so must be aboard a carrier. Another plane must
  // stand on land, except in pNavalAir, where it may already be at sea; aboard a transport it
  // cannot fly at all.
  const bool fromBase =
      !AboardTransport() && UnitType() != utCarrierAir && (OnLand() || P2 == pNavalAir);
  if (!OnCarrier() && !fromBase) return false;
  // During a naval interception digression P2 is ignored: the digression's air support subphase
  // alone decides whether naval strikers may fly.
  if (NavalInterceptionDigression(GameSession()))
    return NavalAirSupportSubphase(GameSession()) && NavalStriker(*this);
  switch (P2) {
    case pPortAttack:
      return CurrAirSea() > 0;
    case pNavalAir:
    case pNavalCombatA:
    case pNavalCombatD:
      // P2 is the phase asked about, but the live phase is checked too. A question about naval
      // combat is refused unless the game is in pNavalAir or in the air support subphase.
      return (PhaseNow(GameSession()) == pNavalAir || NavalAirSupportSubphase(GameSession())) &&
             NavalStriker(*this);
    case pStrategicBombardment:
    case pCarpetBombing:
      return CurrStrategic() > 0;
    case pGroundStrike:
    case pGroundSupport:
      return CurrTactical() > 0;
    case pAirTransport:
    case pAirReorganization:
      return CurrAirTransport() != TAirTransport::atrNone;
    case pParadrop:
      // Either cargo is already aboard, or a unit that can be paradropped waits in the plane's
      // hex. OnMap is tested before the hex is used for the search.
      return CurrAirTransport() != TAirTransport::atrNone &&
             (TransportingTotal() > 0 ||
              (OnMap && FindMapUnitAt(GameSession(), Hex(),
                                      [](const TUnit& U) { return U.CanBeParadropped(); })));
    default:
      return false;
  }
}

// P2 and SP go to the common test of TUnit, while the phase conditions here read the live phase. A
// caller asking about a phase other than the current one therefore gets an answer mixed from both.
bool TAirUnit::CanLoadOnto(TPhase P2, TAirSubPhase SP, const TUnit* U) const {
  using enum TAirSubPhase;
  if (Kamikaze() || !U) return false;
  const TKROVGame* game = GameSession().Game();
  const TPhase phase = PhaseNow(GameSession());
  const bool navalCombat = phase == pNavalCombatA || phase == pNavalCombatD;
  const bool returning =
      game && game->DigressionInProgress &&
      (game->CurrentDigression == static_cast<std::uint8_t>(TDigression::digReturnToBase) ||
       game->CurrentDigression == static_cast<std::uint8_t>(TDigression::digNavalCombatAbort));
  const auto* carrier = dynamic_cast<const TNavalUnit*>(U);
  const bool toCarrier = carrier && carrier->IsCarrier();
  if (!TUnit::CanLoadOnto(P2, SP, U)) return false;
  const TUnitType t = UnitType();
  const bool flying = Flying();
  // A plane already aboard something may change transport in two cases: it is a carrier plane
  // flying from a carrier, or a carrier plane in setup, reinforcement, air rebase or naval combat.
  if (AboardTransport() && !(flying && t == utCarrierAir && OnCarrier()) &&
      !(t == utCarrierAir &&
        (phase == pSetup || phase == pReinforcement || phase == pAirRebase || navalCombat))) {
    return false;
  }
  if (flying) {
    // A flying plane may come down on a transport in an air mission phase, in naval combat or
    // while returning to base, and then only in the air-to-air, return or empty subphase.
    const bool flightPhase = IsAirMissionPhase(phase) || navalCombat || returning;
    const bool flightStep =
        SP == AspAirAir || SP == AspReturnA || SP == AspReturnD || SP == AspNone;
    if (!flightPhase || !flightStep) return false;
  }
  if (t == utCarrierAir && toCarrier &&
      carrier->ControllingMajorPower() == ControllingMajorPower()) {
    // A damaged carrier is measured by AirCapacity during naval combat or a return to base, and by
    // CurrAirClass otherwise, as an undamaged carrier is.
    const int capacity = carrier->Damaged() && (navalCombat || returning) ? carrier->AirCapacity()
                                                                          : carrier->CurrAirClass();
    // The section the plane belongs to, from the first source that applies: the carrier itself in
    // setup, the carrier it just left, its parent carrier, then the carrier it is on. The order
    // matters, since a later source may name another section.
    TSectionRange section = 0;
    if (phase == pSetup) {
      section = U->Section();
    } else if (WasOnCarrier()) {
      section = WasAboardWhom()->Section();
    } else if (const TUnit* parent = ParentCarrier()) {
      section = parent->Section();
    } else if (OnCarrier()) {
      section = ParentCarrierSection();
    }
    // On the move, at base means picked up on land.
    const TMovingStack* moving = UnitStacks(GameSession()).MovingStack.get();
    const bool atBase = OnTheMove && moving ? moving->PickUpPoint.OnLand : OnLand();
    // The section has to match only when both sides are at sea. A plane based on land, or a
    // carrier that is not at sea, skips the comparison.
    if (atBase || !U->AtSea || U->Section() == section) {
      const auto* aboard = dynamic_cast<const TAirUnit*>(U->GetTransLink(1));
      // A carrier takes at most two planes, and their classes together must fit. With capacity 5
      // and a class 2 plane aboard, a class 3 plane fits (5 >= 3 + 2) and a class 4 plane does
      // not.
      if (U->TransportingTotal() == 0) return capacity >= AClass();
      if (U->TransportingTotal() == 1 && aboard) return capacity >= AClass() + aboard->AClass();
    }
  }
  // What is left is shipping as cargo, allowed in the naval movement phase on a naval transport or
  // supply unit that accepts this plane.
  const TUnitType u = U->UnitType();
  return (u == utNavalTransport || u == utNavalSupply) && phase == pNavalMovement &&
         U->CanNavalTransport(this);
}

bool TAirUnit::CanRebase() const {
  // The fields hold column and row -1 for a unit without a location.
  if (Column() == TUnit::kColumn.Max() && Row() == TUnit::kRow.Max()) return false;
  // An Ohka bomb depends on its mother plane: one that is not disrupted must share the hex. The
  // bomb skips the tests of disruption, type and range that the other planes face below.
  if (IsOhka(*this)) {
    const bool mother = OnMap && FindMapUnitAt(GameSession(), Hex(), [](const TUnit& U) {
                          const auto* plane = dynamic_cast<const TAirUnit*>(&U);
                          return plane && !plane->Disrupted() && CarriesOhka(*plane);
                        });
    if (!mother) return false;
  } else if (Disrupted() || UnitType() == utVWeapon || Range() == 0) {
    return false;
  }
  if (!OnLand() && UnitType() != utCarrierAir) return false;
  // Outside the air rebase phase the answer does not depend on air missions, so the limits below
  // apply to that phase alone.
  if (PhaseNow(GameSession()) != pAirRebase) return true;
  if (Working8Bits() != 0) return false;
  const TMajorCountry* power = ControllingMajorPower();
  // Without a controlling major power, or with no air missions left, the plane can still go if the
  // rebase costs nothing.
  return (power && power->CurrLimits().AirMissions > 0) || CanAirRebaseForFree();
}

// The hex's home country must match the plane's HomeCountrySupply, and the country now holding the
// hex must be a sub-country. Without the Pilots rule or a map the answer is false.
bool TAirUnit::CanRemoveAir() const {
  if (!OptionOn(TOptionalRule::Pilots) || !OnLand() || Disrupted()) return false;
  const Session& session = GameSession();
  if (!session.map) return false;
  const TMap& map = *session.map;
  const TGovernedArea* home = map.GetHexHomeCountry(Column(), Row());
  const TGovernedArea* country = map.GetHexCountry(Column(), Row());
  return home && home->ID == HomeCountrySupply() &&
         map.GetCity(Column(), Row()) != TCityTypes::cyNone && country &&
         country->AsSubCountry() != nullptr;
}

bool TAirUnit::CanSwapReservePool() const {
  if (!Pilot()) return false;
  const TMajorCountry* power = ControllingMajorPower();
  // What a carrier still has room for once this plane has left it.
  int room = -1;
  if (OnCarrier()) {
    const auto* carrier = dynamic_cast<const TNavalUnit*>(GetTransLink(1));
    // This plane's own class is added first because the loop subtracts it again with the others
    // aboard. With capacity 4, this plane of class 2 and another of class 1, the room is 4 + 2 - 2
    // - 1 = 3.
    room = carrier ? carrier->AirCapacity() + AClass() : 0;
    for (int link = 1; carrier && link <= carrier->TransportingTotal(); ++link) {
      if (const auto* aboard = dynamic_cast<const TAirUnit*>(carrier->GetTransLink(link))) {
        room -= aboard->AClass();
      }
    }
  }
  TUnitTable* units = GameUnits();
  for (std::int32_t i = 0; units && i < units->Count(); ++i) {
    const auto* candidate = dynamic_cast<const TAirUnit*>(units->GetItem(i));
    if (!candidate || candidate == this || !candidate->InReservePool) continue;
    if (candidate->ControllingMajorPower() != power ||
        candidate->SetupAirUnitType() != SetupAirUnitType() ||
        candidate->SetupGroupIndex() != SetupGroupIndex()) {
      continue;
    }
    // For a plane that is not on a carrier room is still -1, and the size of the candidate does
    // not matter. One fitting candidate is enough.
    if (room < 0 || candidate->AClass() <= room) return true;
  }
  return false;
}

bool TAirUnit::CanUnloadIntoHex(TSmallPoint Hex) const {
  Session& session = GameSession();
  // The bounds come first because the map is then read with these coordinates.
  if (Hex.x < 0 || Hex.x >= kMapColumns || Hex.y < 0 || Hex.y >= kMapRows || !session.map ||
      session.map->SeaHex(Hex.x, Hex.y)) {
    return false;
  }
  if (!session.seaAreas || SeaArea() >= session.seaAreas->Count()) return false;
  THexList& adjacent = session.seaAreas->GetItem(SeaArea())->AdjacentHexes();
  bool beside = false;
  for (std::int32_t i = 0; !beside && i < adjacent.Count(); ++i)
    beside = adjacent.GetItem(i) == Hex;
  // The hex must touch the unit's sea area and be occupied by its own side before the stack there
  // is asked whether it cooperates.
  if (!beside || session.map->GetHexOccupationSide(Hex.x, Hex.y) != Side()) return false;
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return false;
  return session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y)
      ->CooperatesNotFlyingWithUnit(*this);
}

void TAirUnit::ReturnToTransport() {
  Session& session = GameSession();
  if (PhaseNow(GameSession()) == pAirRebase) {
    TUnit* transport = WasAboardWhom();
    // In the air rebase phase a plane that came off a transport other than a carrier is simply
    // loaded back, with no role or flight recorded.
    if (transport && !IsCarrierType(transport->UnitType())) {
      transport->LoadUnit(*this, true);
      return;
    }
  }
  if (!IsCarrierPlane() || OnCarrier()) return;
  // The fighter or bomber choice is taken back before the flight to the parent carrier is
  // recorded. Without a parent carrier the role is still reset and the undo still handled.
  RecordFighterOrBomber(session, *this, static_cast<std::uint8_t>(TAirRole::rUndecided));
  if (const TUnit* carrier = ParentCarrier()) RecordFlyOnCarrier(session, *this, *carrier);
  // Read after the flight is recorded, so this is the transport the plane is aboard now, not the
  // one it started from.
  if (const TUnit* transport = AboardTransport() ? GetTransLink(1) : nullptr;
      transport && transport->MPUsed() > 0) {
    // Its undo stays when the moving stack has dropped its load.
    const TMovingStack* moving = UnitStacks(session).MovingStack.get();
    if (moving && moving->DroppedOff) return;
  }
  UndoClearUnit(session, *this);
}

}  // namespace veltrana
