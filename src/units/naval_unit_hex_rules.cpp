// The ship's rules that look at the units and hexes around it: merging
// convoys, unloading, supplying the coast, shore bombardment, moving out of
// a port and carrying frogmen.

#include <stdexcept>

#include "game/land_combat.h"
#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/land_combat_in_hex.h"
#include "units/naval_unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_hex_units.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_relations.h"
#include "units/unit_map.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TUnitType;

bool InterceptionDigression(const Session& session) {
  const TKROVGame* game = session.Game();
  return game && game->DigressionInProgress &&
         game->CurrentDigression == static_cast<std::uint8_t>(TDigression::digNavalInterception);
}

// The sea area the ship is in; null when it is not at sea or the sea areas
// are not loaded.
TSeaArea* SeaAreaOf(const TUnit& U) {
  Session& session = U.GameSession();
  if (!U.AtSea || !session.seaAreas || U.SeaArea() >= session.seaAreas->Count()) return nullptr;
  return session.seaAreas->GetItem(U.SeaArea());
}

// The first hex beside the ship's sea area that passes the test, in the
// list's order.
template <class Test>
bool AnyAdjacentHex(const TUnit& U, Test&& Passes) {
  TSeaArea* area = SeaAreaOf(U);
  if (!area) return false;
  THexList& hexes = area->AdjacentHexes();
  for (std::int32_t i = 0; i < hexes.Count(); ++i) {
    if (Passes(hexes.GetItem(i))) return true;
  }
  return false;
}

bool IsHQ(TUnitType t) {
  return t == utInfantryHQ || t == utArmorHQ || t == utPartisanHQ;
}

}  // namespace

bool TNavalUnit::CanNavalMove() const {
  if (Disrupted()) return false;
  return AtSea || !UnitMap().GetWeatherIcedIn(Hex());
}

bool TNavalUnit::CanMerge() const {
  if (UnitType() != utConvoy || !OnMap) return false;
  const TPhase p = PhaseNow(GameSession());
  const bool sameTags = p == TPhase::pSetup || p == TPhase::pReinforcement ||
                        p == TPhase::pPortAttack || p == TPhase::pNavalCombatA ||
                        p == TPhase::pNavalCombatD;
  return FindMapUnitAt(GameSession(), Hex(), [&](const TUnit& U) {
           return &U != this && U.UnitType() == utConvoy && U.SourceCountry() == SourceCountry() &&
                  U.Disrupted() == Disrupted() && U.Aborting() == Aborting() &&
                  U.StayingAtSea() == StayingAtSea() &&
                  (!sameTags || U.Working8Bits() == Working8Bits());
         }) != nullptr;
}

bool TNavalUnit::CanUnload(TPhase PhaseCU) const {
  if (PhaseCU != TPhase::pSetup) return false;
  if (IsTransport()) return OnLand() && TransportingTotal() > 0;
  if (!IsCarrier() || TransportingTotal() == 0 || !OnMap) return false;
  const std::int32_t grounded = CountMapUnitsAt(GameSession(), Hex(), [](const TUnit& U) {
    return U.IsAirUnit() && !U.AboardTransport() && !U.Flying();
  });
  return grounded < UnitMap().AirStackingLimits(Hex());
}

bool TNavalUnit::CanTRSSupply() const {
  if (!IsTransport() || Disrupted() || !AtSea || TransportingTotal() > 0) return false;
  return AnyAdjacentHex(*this, [this](TSmallPoint Hex) {
    return FindMapUnitAt(GameSession(), Hex, [this](const TUnit& U) {
             return U.Cooperates(*this) && U.Disrupted() && U.DisruptedAtReorgStart() &&
                    !IsHQ(U.UnitType());
           }) != nullptr;
  });
}

bool TNavalUnit::CanShoreBombard(bool Attacking) const {
  if (Disrupted() || !AtSea || TransportingTotal() > 0) return false;
  return AnyAdjacentHex(
      *this, [&](TSmallPoint Hex) { return CanShoreBombardHex(Hex.x, Hex.y, Attacking); });
}

bool TNavalUnit::CanShoreBombardHex(std::int32_t Column, std::int32_t Row, bool Attacking) const {
  const Session& session = GameSession();
  UnitFilterInputs(const_cast<Session&>(session)).FilterUnit = this;
  TSeaArea* area = SeaAreaOf(*this);
  const TSmallPoint hex{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
  if (!area || !area->AdjacentHexes().SearchHex(hex)) return false;
  if (GetBombardmentHex(Column, Row) <= 0) return false;
  const TLandCombatHex* combat = LandCombatIn(session, hex);
  if (combat == nullptr) return false;
  const TUnitStack& attackers = combat->CombatHexUnits;
  const TMap* map = session.map.get();
  if (map == nullptr) return false;
  if (Attacking) {
    // Beside attackers who all stand with the ship, against an enemy on the
    // ground or a hex held by a country its major power is at war with.
    if (!attackers.HasAllUnit(ufilter::CooperatesWithRefOrMarker)) return false;
    if (FindMapUnitAt(session, hex, ufilter::IsGroundEnemyOfRef) != nullptr) return true;
    const TMajorCountry* power = ControllingMajorPower();
    const TGovernedArea* occupier = map->GetHexOccupation(Column, Row);
    return power != nullptr && occupier != nullptr &&
           power->GetRelations(occupier->ID) == TRelations::crWar;
  }
  // Beside the defenders, against an enemy among the attackers, unless the
  // defenders were surprised.
  if (!CooperatesWithLocation(hex) || !attackers.HasUnit(ufilter::IsGroundEnemyOfRef)) return false;
  return !map->SurprisedHex(hex, nullptr);
}

bool TNavalUnit::CanLoadOnto(TPhase P, TAirSubPhase SP, const TUnit* U) const {
  if (UnitType() != utFrogmen || !U || AboardTransport()) return false;
  if (P != TPhase::pNavalMovement && !InterceptionDigression(GameSession())) return false;
  const TUnitType t = U->UnitType();
  if (t != utAmphibious && t != utNavalTransport && t != utNavalSupply) return false;
  if (U->TransportingTotal() > 0) return false;
  return TUnit::CanLoadOnto(P, SP, U);
}

}  // namespace veltrana
