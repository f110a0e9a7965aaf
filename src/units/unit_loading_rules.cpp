// The common test whether a unit may be loaded onto a transport; the kinds
// of unit add their own conditions around it.

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/scratch_moving_stack.h"
#include "units/unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TPhase;
using enum TUnitType;

// P is the phase the caller asks about, but the Vichy case is read from the running game, so it
// holds whatever P is.
bool SetupLikePhase(TPhase P, const Session& session) {
  if (P == pSetup || P == pReinforcement || P == pDeclareWar || P == pAirRebase || P == pPartisan) {
    return true;
  }
  const TKROVGame* game = session.Game();
  return game && game->Phase() == pVichy && game->VichySubPhase == TVichySubPhase::vspSetup;
}

// Without unit stacks the hex reads as having no headquarters.
bool HQIn(const Session& session, std::int32_t Column, std::int32_t Row) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable) return false;
  const TMapStack& S = *session.unitStacks->UnitStackTable->GetItem(Column, Row);
  for (std::int32_t i = 0; i < S.Count(); ++i) {
    const TUnit* u = S.GetItem(i);
    if (u && IsHQType(u->UnitType())) return true;
  }
  return false;
}

// The unit stands in Hex, from which it may board the transport U.
bool PickUpHex(const TUnit& Unit, const TUnit& U, TSmallPoint Hex, const Session& session) {
  if (Unit.Column() != Hex.x || Unit.Row() != Hex.y) return false;
  const TMap& map = *session.map;
  // With this option an amphibious transport needs no port or headquarters. The return settles the
  // matter for air units as well: they are refused here even in a port hex.
  if (OptionOn(session, TOptionalRule::AmphibiousRules) && U.UnitType() == utAmphibious)
    return !Unit.IsAirUnit();
  if (map.GetPort(Hex.x, Hex.y) != TPortTypes::ptNone) return true;
  // A headquarters stands in for a port, except while the hex is iced in.
  if (HQIn(session, Hex.x, Hex.y) && !map.GetWeatherIcedIn(Hex.x, Hex.y)) return true;
  if (Unit.IsAirUnit()) return true;
  const TUnitType type = Unit.UnitType();
  if (type == utMarine || type == utMarineEngineer || type == utArmoredMarine) return true;
  const auto* land = dynamic_cast<const TLandUnit*>(&Unit);
  // What is left needs neither port nor headquarters only if it is a division of the infantry
  // gearing type.
  return Unit.GearingType() == TGearingType::gtInfantry && land && land->IsDivision();
}

// Room is measured by adding air classes. With a capacity of 5 and a class 3 plane aboard, a class
// 2 plane fits (2 + 3 = 5) but a class 4 plane does not. A carrier with two units aboard, or with
// one that is no air unit, takes nothing more.
bool CarrierTakesPlane(const TUnit& Plane, const TUnit& U) {
  const auto* carrier = dynamic_cast<const TNavalUnit*>(&U);
  const auto* plane = dynamic_cast<const TAirUnit*>(&Plane);
  if (!carrier || !plane || !IsCarrierType(U.UnitType())) return false;
  const int capacity = carrier->CurrAirClass();
  if (U.TransportingTotal() == 0) return capacity >= plane->AClass();
  const auto* aboard = dynamic_cast<const TAirUnit*>(U.GetTransLink(1));
  return U.TransportingTotal() == 1 && aboard && capacity >= plane->AClass() + aboard->AClass();
}

}  // namespace

// Runs in three steps: outright refusals first, then one rule chosen by phase that sets may, then
// checks that can still take it back. P and SP are the phase and air subphase asked about, while
// the naval combat and digression refusals look at the running game.
bool TUnit::CanLoadOnto(TPhase P, TAirSubPhase SP, const TUnit* U) const {
  if (!U || UnitType() == utPartisan) return false;
  const Session& session = GameSession();
  const TPhase phase = PhaseNow(session);
  // During naval combat only carrier planes may board.
  if ((phase == pNavalCombatA || phase == pNavalCombatD) && !IsCarrierPlane()) return false;
  if (DigressionIs(session, TDigression::digNavalCombatAbort)) return false;
  const TUnitType type = UnitType();
  if (!IsLandType(type) && type != utLeader && type != utFrogmen && !IsAirType(type)) return false;
  // Where the transport goes is the moving stack's new location while it moves.
  const TUnitLocationFull S = GetUnitLocationFull(*U);
  const TMovingStack* moving = UnitStacks(const_cast<Session&>(session)).MovingStack.get();
  const TUnitLocationFull D = U->OnTheMove && moving ? moving->NewLocation : S;
  if (!D.OnMap || !session.map) return false;
  if (!Cooperates(*U)) return false;

  // Sharing the transport's present hex is enough in any phase. Disruption bars this only when the
  // transport is on land. The branches below are tried only when this fails, and at most one of
  // them runs.
  bool may = Column() == S.Column && Row() == S.Row && !(S.OnLand && Disrupted());
  if (!may && (P == pNavalMovement || P == pReturnToBaseA || P == pReturnToBaseD)) {
    if (!Disrupted() && (U->OnTheMove || U->InNavalMovingStack())) {
      // A transport bound for a land hex picks up only units already in that hex.
      if (D.OnLand) {
        may = Column() == D.Column && Row() == D.Row;
      } else if (session.seaAreas && D.SeaAreaID < session.seaAreas->Count()) {
        // At sea the transport may take a unit from any hex bordering the sea area, if PickUpHex
        // accepts that hex. The loop ends at the first one accepted.
        THexList& adjacent = session.seaAreas->GetItem(D.SeaAreaID)->AdjacentHexes();
        for (std::int32_t i = 0; !may && i < adjacent.Count(); ++i)
          may = PickUpHex(*this, *U, adjacent.GetItem(i), session);
      }
    }
  } else if (!may && IsAirMissionPhase(P) &&
             (SP == TAirSubPhase::AspAirAir || SP == TAirSubPhase::AspReturnA ||
              SP == TAirSubPhase::AspReturnD)) {
    // No distance is checked here; the move test at the end still applies to units other than
    // carrier planes.
    may = true;
  } else if (!may && P == pAirTransport && SP == TAirSubPhase::AspFlyA) {
    const TMajorCountry* power = ControllingMajorPower();
    // The transport must be empty and the controlling major power must have a land move left.
    may = !Disrupted() && U->TransportingTotal() == 0 && power && power->CurrLimits().LandMoves > 0;
  } else if (!may && SetupLikePhase(P, session)) {
    // In the set-up phases this covers just a carrier plane already picked up, and only if the
    // carrier has room for it.
    may = IsCarrierPlane() && OnTheMove && CarrierTakesPlane(*this, *U);
  }
  // Rebasing from land to a carrier at sea needs an air mission left. A plane on the move is
  // judged by where it was picked up, not by where it is now.
  if (may && P == pAirRebase && IsCarrierPlane() && U->AtSea) {
    const bool fromLand =
        OnTheMove ? UnitStacks(const_cast<Session&>(session)).MovingStack->PickUpPoint.OnLand
                  : OnLand();
    const TMajorCountry* power = ControllingMajorPower();
    if (fromLand && (!power || power->CurrLimits().AirMissions == 0)) may = false;
  }
  // Other units must also be able to reach the transport's destination by themselves, so the unit
  // is tried alone in a scratch stack, apart from any stack it belongs to.
  if (!may || IsCarrierPlane()) return may;
  TAloneInScratchStack alone(const_cast<TUnit&>(*this));
  return (*alone).CanMoveMinor(D.Column, D.Row);
}

}  // namespace veltrana
