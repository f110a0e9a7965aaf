// The land unit's current factors under weather, terrain, supply, disruption
// and invasion, its bombardment effects and hexside divisors, its zones of
// control, reserves and the eligibility tests of the land phases.

#include <algorithm>
#include <stdexcept>

#include "game/land_combat.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "platform/messages.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/map_stack.h"
#include "units/unit_game_moment.h"
#include "units/unit_hex_units.h"
#include "units/unit_map.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TUnitType;
using enum TTerrainTypes;
using enum THexsideTerrainTypes;

// The test spans a run of the enumeration, so a type placed between these two ends counts as
// artillery without any change here.
bool IsArtilleryType(TUnitType t) {
  return InRange(t, utArtillery, utSelfPropelled);
}
bool IsAntiAirType(TUnitType t) {
  return InRange(t, utLightAntiAir, utMotorizedHeavyAntiAir);
}
// Tank destroyers belong to this group, yet UnsupportedArtillery leaves them out: they can't
// support guns, but they need no support themselves.
bool IsAntiTankType(TUnitType t) {
  return t == utTankDestroyer || t == utAntiTank || t == utMotorizedAntiTank;
}
bool IsMarine(TUnitType t) {
  return t == utMarine || t == utMarineEngineer;
}

// Both overloads answer false while no countries are loaded, so callers need no check of their
// own.
bool LandRulesCountryIs(const TUnit& U, TNamedCountry nc) {
  return HasCountries() && Countries().Is(U.CountryObject(), nc);
}
bool LandRulesCountryIs(const TUnit& U, TMajorCountries mc) {
  return HasCountries() && Countries().Is(U.CountryObject(), mc);
}

// A unit that holds the line beside artillery.
bool IsLineUnit(const TUnit& U) {
  const TUnitType t = U.UnitType();
  if (!IsLandType(t) || IsArtilleryType(t) || IsAntiTankType(t) || IsAntiAirType(t) ||
      t == utSupply) {
    return false;
  }
  // A unit still aboard its transport or in the middle of an invasion gives no support, although
  // its type would qualify.
  return !U.AboardTransport() && !U.Invading();
}

double Halved(double v) {
  return v / 2;
}

}  // namespace

// --- Factors -------------------------------------------------------------------

bool TLandUnit::UnsupportedArtillery() const {
  // Decides whether a gun stands without a line unit. Defense, CurrAttack and CurrAttackArmor then
  // put 1 in place of the printed factor, so a change here shifts attack and defence together.
  const TUnitType t = UnitType();
  const bool needsLine = t == utArtillery || t == utMotorizedArtillery || t == utRocket ||
                         t == utRailwayGun || t == utAntiTank || t == utMotorizedAntiTank ||
                         IsAntiAirType(t);
  if (!needsLine) return false;
  if (OnTheMove) {
    // While a stack is on the move, support is looked for among the moving units first, since the
    // map may no longer show the unit's company.
    if (FindMovingUnit(GameSession(), IsLineUnit) != nullptr) return false;
    // Declaring a land combat, the units left at the pick-up hex count too.
    const TUnitStacks* stacks = GameSession().unitStacks.get();
    const TMovingStack* moving = stacks ? stacks->MovingStack.get() : nullptr;
    if (moving && PhaseNow(GameSession()) == TPhase::pLandCombatDeclaration &&
        moving->PickUpPoint.OnMap) {
      // A gun picked up from a hex where an infantry unit stays behind is still supported during
      // declaration. In other phases the same gun would be unsupported.
      return FindMapUnitAt(GameSession(), moving->PickUpPoint.Hex, IsLineUnit) == nullptr;
    }
    return true;
  }
  if (OnMap) return FindMapUnitAt(GameSession(), Hex(), IsLineUnit) == nullptr;
  // A unit that is neither moving nor on the map, as in a pool, keeps its full factors.
  return false;
}

// A multiplier for the defence factor, at least 1 so that it can be applied without a test. It
// reads the terrain as the weather leaves it, not the printed terrain.
std::uint8_t TLandUnit::DefenseTerrainModifier() const {
  if (!OnLand()) return 1;
  switch (UnitMap().GetWeatherTerrain(Hex())) {
    case teMountain:
    case teDesertMountain:
      return UnitType() == utAirLanding || UnitType() == utMountain ? 3 : 2;
    case teSwamp:
      return 2;
    default:
      return 1;
  }
}

std::uint8_t TLandUnit::Defense() const {
  // The terrain multiplies after the support test: a supported gun of 4 defends with 8 in
  // mountains, an unsupported one with 1 * 2 = 2.
  int d = (UnsupportedArtillery() ? 1 : Combat()) * DefenseTerrainModifier();
  if (UnitType() == utPartisan && OnMap) {
    const TTerrainTypes terrain = UnitMap().GetWeatherTerrain(Hex());
    // Forest and jungle have a multiplier of 1, so a partisan of 2 defends there with 2 + 1 = 3.
    if (terrain == teForest || terrain == teJungle) ++d;
  }
  return static_cast<std::uint8_t>(d);
}

// The order of the tests matters. Invasion lifts the supply and disruption penalties, and a unit
// that is assaulting ignores disruption, but lack of supply stops it unless it is invading.
double TLandUnit::CurrAttack() const {
  if (OutOfSupply() && !Invading()) return 0;
  double invading = Attack();
  // Landing from the sea halves the factor and keeps the fraction, so 5 becomes 2.5. Marines are
  // exempt, and an invasion that is not by sea is not halved.
  if (SeaInvading() && Invading() && !IsMarine(UnitType())) invading = Halved(invading);
  if (Disrupted() && !Assaulting()) return Invading() ? invading : 0;
  return UnsupportedArtillery() ? 1 : invading;
}

double TLandUnit::CurrAttackArmor() const {
  if (Disrupted() && !Assaulting() && !Invading()) return 0;
  if (OutOfSupply()) return 0;
  // This comes before the halving, so an unsupported gun landing from the sea keeps 1 and not 0.5.
  if (UnsupportedArtillery()) return 1;
  double v = AttackArmor();
  if (SeaInvading() && Invading() && !IsMarine(UnitType())) v = Halved(v);
  return v;
}

// The defence drops only when the unit is disrupted and out of supply at once and is not invading.
// One of the two conditions alone leaves it whole.
std::uint8_t TLandUnit::CurrDefense() const {
  const int defense = Defense();
  if (!(Disrupted() && !Invading() && OutOfSupply())) return static_cast<std::uint8_t>(defense);
  // An elite unit of 4 in mountains has a defence of 8 and falls to 3 * 2 = 6, while an ordinary
  // unit falls to 1 * 2 = 2.
  const int d = Elite() ? std::min(defense, 3) : 1;
  // The minimum is needed because defense already contains the terrain. An elite unit of 1 in
  // mountains has defense 2, and 2 * 2 = 4 would otherwise raise it above its healthy value.
  return static_cast<std::uint8_t>(std::min(defense, d * DefenseTerrainModifier()));
}

std::uint8_t TLandUnit::CurrDefenseArmor() const {
  const int d = CurrDefense();
  // The doubling applies to the reduced defence, so a disrupted and unsupplied anti-tank unit
  // doubles what is left.
  return static_cast<std::uint8_t>(AntiTank() != TLandAntiTank::latNone ? 2 * d : d);
}

double TLandUnit::CurrBombardment() const {
  // A result of 0 also makes CanBombard false, so this line settles both the strength and the
  // permission.
  if ((Disrupted() && !Invading()) || OutOfSupply()) return 0;
  return Bombardment();
}

std::uint8_t TLandUnit::CurrAntiAir() const {
  if ((Disrupted() && !Invading()) || OutOfSupply() || !IsAntiAirType(UnitType())) return 0;
  return static_cast<std::uint8_t>(4 * Combat());
}

// Changes Value in place, for the hex in Location and not for the hex of the unit. The steps
// multiply: 6 points into forest in rain become 3, then 1.5, and an HQ's doubling brings them back
// to 3.
void TLandUnit::ApplyEffects(const TUnitLocationFull& Location, double& Value) const {
  const TUnitMapQueries& map = UnitMap();
  const TSmallPoint hex = Location.Hex;
  const TTerrainTypes terrain = map.GetWeatherTerrain(hex);
  if (terrain == teForest || terrain == teJungle || terrain == teSwamp) Value = Halved(Value);
  switch (map.GetHexWeather(hex)) {
    case TWeatherTypes::wRain:
    case TWeatherTypes::wSnow:
      Value = Halved(Value);
      break;
    case TWeatherTypes::wStorm:
    case TWeatherTypes::wBlizzard:
      // Storm and blizzard wipe out the effect, and the doubling below can't restore it.
      Value = 0;
      break;
    default:
      break;
  }
  // The doubling needs the unit marked as doubled and the hex within the offensive HQ's range. It
  // is withheld in the ground strike phase.
  if (Doubled() && InLandOffensiveHQRangeHex(hex) &&
      PhaseNow(GameSession()) != TPhase::pGroundStrike) {
    Value *= 2;
  }
}

// Gives the number by which an attack from AHex across Hexside is divided, where 0 means that no
// attack is possible. Callers must test for 0 before they divide.
std::uint8_t TLandUnit::HexsideAttackDivisor(TSmallPoint AHex, THexsideRange Hexside) const {
  const TUnitMapQueries& map = UnitMap();
  const THexsideTerrainSet set = map.GetWeatherHexsideTerrainSet(AHex, Hexside);
  const TSmallPoint target = AdjacentHex(AHex.x, AHex.y, Hexside);
  const TUnitType t = UnitType();
  const bool engineers = OptionOn(TOptionalRule::CombatEngineers) && CombatEngineer();
  const bool fort = map.GetFortHexside(AHex, target);
  int divisor = 1;
  // The first matching branch decides, so the order counts: a hexside that is both strait and
  // river is treated as a strait. A river or canal whose penalty is lifted, by surprise or by
  // engineers, falls through to the coast and alpine tests.
  if (InSet(set, hsStraits)) {
    divisor = IsMarine(t) ? 1 : 2;
  } else if ((InSet(set, hsRiver) || InSet(set, hsCanal)) && !map.SurprisedHex(target, this) &&
             !(engineers && !fort)) {
    divisor = 2;
  } else if (!Invading() && (InSet(set, hsCoast) || InSet(set, hsLake))) {
    divisor = IsMarine(t) ? 2 : 0;
  } else if (InSet(set, hsAlpine)) {
    divisor = t == utAirLanding || t == utMountain || t == utSki ? 2 : 0;
  }
  // The fort multiplies the water penalty: a river with a permanent fort gives 2 * 3 = 6.
  // Engineers cancel the fort but then not the river, so they still divide by 2 there. A divisor
  // of 0 stays 0.
  if (fort && !engineers) {
    const bool permanent = InSet(set, hsFortL) || InSet(set, hsFortR);
    divisor *= permanent ? 3 : 2;
  }
  return static_cast<std::uint8_t>(divisor);
}

double TLandUnit::GetCurrAttackHexside(TSmallPoint Hex, THexsideRange Hexside) const {
  const int divisor = HexsideAttackDivisor(Hex, Hexside);
  // The guard turns a forbidden hexside into a factor of 0, so sums over a stack just skip the
  // unit.
  return divisor == 0 ? 0 : CurrAttack() / divisor;
}

double TLandUnit::GetCurrAttackHexsideArmor(TSmallPoint Hex, THexsideRange Hexside) const {
  const int divisor = HexsideAttackDivisor(Hex, Hexside);
  return divisor == 0 ? 0 : CurrAttackArmor() / divisor;
}

bool TLandUnit::SnowUnit() const {
  const TUnitType t = UnitType();
  // The nationality is enough here, whatever the unit's type. Soviet and Siberian units must be
  // elite or of a mountain, ski or air-landing type.
  if (LandRulesCountryIs(*this, TNamedCountry::ncSweden) || LandRulesCountryIs(*this, TNamedCountry::ncFinland) ||
      LandRulesCountryIs(*this, TNamedCountry::ncNorway)) {
    return true;
  }
  if (t == utAirLanding || t == utMountain || t == utSki) return true;
  return Elite() &&
         (LandRulesCountryIs(*this, TMajorCountries::mcUSSR) || LandRulesCountryIs(*this, TNamedCountry::ncSiberia));
}

// --- Zones of control ------------------------------------------------------------

bool TLandUnit::HasZOC() const {
  const TUnitType t = UnitType();
  if (t == utSupply || t == utLeader) return false;
  // A unit in the air, at sea or still invading does not yet hold its hex.
  return !Flying() && !Invading() && !AtSea;
}

// Narrower than HasZOC: partisans, divisions and units marked as having no adjacent zone control
// their own hex but not its neighbours.
bool TLandUnit::HasZOCAdjacent() const {
  return HasZOC() && UnitType() != utPartisan && !IsDivision() && !NoAdjacentZOC();
}

// One bit stands for each hexside, so a zone across sides 0 and 3 gives 1 + 8 = 9. An empty set
// means no neighbour is reached.
THexsideRangeSet TLandUnit::HasZOCInto() const {
  if (!HasZOCAdjacent()) return 0;
  THexsideRangeSet result = 0;
  const TSmallPoint hex = Hex();
  for (THexsideRange side = 0; side < 6; ++side) {
    TSmallPoint next;
    if (!AdjacentHexLegal(hex.x, hex.y, side, next, true)) continue;
    const THexsideTerrainSet set = UnitMap().GetWeatherHexsideTerrainSet(hex, side);
    // These hexsides stop the zone as the weather leaves them. Rivers, canals and forts are not in
    // the list and let it through.
    if (InSet(set, hsCoast) || InSet(set, hsStraits) || InSet(set, hsAlpine) ||
        InSet(set, hsLake)) {
      continue;
    }
    result = static_cast<THexsideRangeSet>(result | (1u << side));
  }
  return result;
}

// --- Reserves and reinforcement -------------------------------------------------------

namespace {

// The militia's city in its home country, or, for the two French cities,
// in Vichy France when it takes part. LastSearched is the country looked in
// last.
TSmallPoint MilitiaCity(const TLandUnit& U, bool AlsoVichy, TCountryID& LastSearched) {
  const TUnitMapQueries& map = UnitMap();
  // Written before the search, so the caller can name the country even when no city is found.
  LastSearched = U.HomeCountry();
  TSmallPoint city = map.FindCityInCountry(U.Name(), LastSearched);
  if (city == kNoHex && AlsoVichy && (U.Name() == "Lyons" || U.Name() == "Marseilles") &&
      HasCountries()) {
    const TMajorCountry* vichy = Countries().Major(TMajorCountries::mcVichyFrance);
    // LastSearched moves to Vichy France only if that country takes part. Otherwise it stays on
    // the home country.
    if (vichy && vichy->LegalCountry()) {
      LastSearched = vichy->ID;
      city = map.FindCityInCountry(U.Name(), LastSearched);
    }
  }
  return city;
}

bool HeldBy(TSmallPoint Hex, const TUnit& U) {
  // The null test keeps a unit without a controlling power from matching a hex that nobody
  // controls.
  const TMajorCountry* major = U.ControllingMajorPower();
  return major && UnitMap().GetHexControlMajorPower(Hex) == major;
}

}  // namespace

// Besides answering, this shows an error message when the city is missing, so repeated calls on
// damaged data repeat the message. CanReinforce searches for itself and stays silent.
bool TLandUnit::MilitiaCityControlled() const {
  TCountryID searched = kNoCountryID;
  const TSmallPoint city = MilitiaCity(*this, true, searched);
  if (city == kNoHex) {
    const TGovernedArea* area = HasCountries() && searched != kNoCountryID
                                    ? Countries().AllCountries.GetItem(searched)
                                    : nullptr;
    // Only damaged unit or map data lack the city; the player is told which.
    GameSession().Messages().Show(platform::MessageKind::Error, land_unit_ids::kMilitiaCityMissing,
                                  "The matching city was not found for the militia unit " + Name() +
                                      ", belonging to " + (area ? area->Name() : std::string()) +
                                      ".");
    return false;
  }
  return HeldBy(city, *this);
}

// Two routes lead to true: the reserve kind of a unit in an accepted pool, or a militia unit in
// the reserve pool itself.
bool TLandUnit::InReserve(bool IncludeFutureForces) const {
  const bool pool = InReservePool || (IncludeFutureForces && InFutureForcePool);
  const TUnitType t = UnitType();
  if (pool) {
    if (Reserve() == TLandReserve::lrWar) {
      const TMajorCountry* major = ControllingMajorPower();
      // A war reserve is released only while the controlling power is at war with the country
      // named on the unit.
      if (major && ReserveCountry() != kNoCountryID &&
          major->StoredRelation(ReserveCountry()) == TRelations::crWar) {
        return true;
      }
    } else if (Reserve() == TLandReserve::lrReserve) {
      if (t != utMilitia || MilitiaCityControlled()) return true;
    }
  }
  // A militia unit without a reserve kind counts as well, but IncludeFutureForces does not widen
  // this route.
  return InReservePool && t == utMilitia &&
         (Reserve() == TLandReserve::lrNone || Reserve() == TLandReserve::lrReserve) &&
         MilitiaCityControlled();
}

bool TLandUnit::CanReinforce() const {
  if (Reserve() == TLandReserve::lrCBV) {
    // This kind carries its city as coordinates on the unit, so no search by name is needed.
    const TSmallPoint city{static_cast<std::int16_t>(CityColumn()),
                           static_cast<std::int16_t>(CityRow())};
    return HeldBy(city, *this);
  }
  if (UnitType() == utMilitia) {
    TCountryID searched = kNoCountryID;
    // Passing false keeps the search in the home country, so the Vichy cities that serve InReserve
    // do not serve here.
    const TSmallPoint city = MilitiaCity(*this, false, searched);
    return city != kNoHex && HeldBy(city, *this);
  }
  return true;
}

// --- Eligibility -------------------------------------------------------------------

bool TLandUnit::Assaulting() const {
  // The phases are compared by their order in the enumeration, both ends included. Moving a phase
  // there changes which units ignore disruption in CurrAttack and CurrAttackArmor.
  const TPhase p = PhaseNow(GameSession());
  return ActiveUnit() && static_cast<int>(p) >= static_cast<int>(TPhase::pInvasion) &&
         static_cast<int>(p) <= static_cast<int>(TPhase::pLandCombatResolution);
}

bool TLandUnit::CanAntiAirFire() const {
  return OnLand() && IsAntiAirType(UnitType()) && !AAFired() && !(Disrupted() && !Invading()) &&
         !OutOfSupply() && AdjacentToAirAttack();
}

bool TLandUnit::CanBeParadropped() const {
  const TUnitType t = UnitType();
  if ((t != utParatroop && t != utAirLanding) || Disrupted() || OutOfSupply()) return false;
  const TMajorCountry* major = ControllingMajorPower();
  // The drop needs a land move left in the controlling power's limits. Without such a power it is
  // refused.
  return major && major->CurrLimits().LandMoves > 0;
}

bool TLandUnit::CanBombard() const {
  return CurrBombardment() > 0 && !AboardTransport();
}

bool TLandUnit::CanControlHex() const {
  const TUnitType t = UnitType();
  return t != utPartisan && t != utSupply && t != utLeader;
}

bool TLandUnit::CanGroundStrike() const {
  return IsArtilleryType(UnitType());
}

bool TLandUnit::CanHQSupportA() const {
  if (!IsHQType(UnitType()) || Disrupted() || OutOfSupply() || !Assaulting()) return false;
  const TGovernedArea* area = CountryObject();
  const TMinorCountry* home = area ? area->HomeCountry() : nullptr;
  // An HQ whose country has no home country passes. Otherwise a surprise by any power rules out
  // its support.
  return !home || home->SurprisedBy.none();
}

// Looks for one declared combat in which the HQ could help the defence, and stops at the first
// that fits.
bool TLandUnit::CanHQSupportD() const {
  if (!IsHQType(UnitType()) || Disrupted() || OutOfSupply()) return false;
  const Session& session = GameSession();
  if (!session.landCombats || !session.map) return false;
  const TSmallPoint own = Hex();
  // The HQ stands in the attacked hex or beside it across a hexside it may cross.
  const auto reaches = [&](TSmallPoint Attacked) {
    return Attacked == own ||
           (session.map->HexDistance(own, Attacked) == 1 && GetHexsideMP(own, Attacked) != 255);
  };
  const TLandCombatHexList& combats = *session.landCombats;
  for (std::int32_t i = 0; i < combats.Count(); ++i) {
    const TLandCombatHex* combat = combats.GetItem(i);
    if (combat == nullptr || !reaches(combat->Hex)) continue;
    const TMapStack* defenders = TMap::MapStack(combat->Hex.x, combat->Hex.y);
    if (defenders == nullptr || !defenders->CooperatesNotFlyingWithUnit(*this)) continue;
    // Neither the HQ nor every defender may be surprised by all the attackers.
    const TUnitStack& attackers = combat->CombatHexUnits;
    const auto notSurprisedByAll = [&attackers](const TUnit& D) {
      // True once a single attacker fails to surprise D. With no attackers it is false, so an
      // empty combat gives no support.
      return attackers.HasUnit([&D](const TUnit& A) { return !D.Surprised_By(A); });
    };
    // The HQ must pass and so must at least one defender, not all of them.
    if (notSurprisedByAll(*this) && defenders->HasUnit(notSurprisedByAll)) return true;
  }
  return false;
}

bool TLandUnit::CanInvade() const {
  if (Disrupted() || !AboardTransport() || !AtSea) return false;
  const TUnit* transport = GetTransLink(1);
  // The unit only checks its own state. The transport that carries it has the final say.
  return transport && transport->CanInvadeWith(this);
}

bool TLandUnit::CanLandAttack() const {
  return !Invading() && !OutOfSupply() && !Assaulting() && CurrAttack() > 0;
}

bool TLandUnit::CanMoveBackToForcePool() const {
  return UnitType() != utPartisan && !NotionalUnit();
}

bool TLandUnit::CanScrap() const {
  if (Reserve() != TLandReserve::lrNone) return false;
  switch (UnitType()) {
    case utMilitia:
    case utPartisan:
    case utWarlord:
    case utTerritorial:
      return false;
    default:
      break;
  }
  return !(OptionOn(TOptionalRule::UnlimitedBreakdown) && IsDivision() && UnitIDRead() == 0);
}

bool TLandUnit::CanSwapSiberians() const {
  if (!OnLand() || UnitType() != utInfantry || Small() || !HasCountries()) return false;
  if (!LandRulesCountryIs(*this, TMajorCountries::mcUSSR)) return false;
  const TKROVGame* game = GameSession().Game();
  // Up to and including 1939 the unit must stand in an Asian or Pacific country. From 1940 the hex
  // no longer matters.
  if (game && game->Year() <= 1939) {
    const TGovernedArea* hexCountry = UnitMap().GetHexCountry(Hex());
    if (!hexCountry || (!hexCountry->Asia && !hexCountry->Pacific)) return false;
  }
  TGovernedArea* siberiaArea = Countries().Named(TNamedCountry::ncSiberia);
  TSubCountry* siberia = siberiaArea ? siberiaArea->AsSubCountry() : nullptr;
  if (!siberia) return false;
  const TCountryUnitList& list = CountryUnits(*siberia);
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const TUnit* u = list.GetItem(i);
    // One Siberian unit in the force pool with setup group 0 is enough. The swap itself is not
    // made here.
    if (u && u->InForcePool && u->SetupGroupIndex() == 0) return true;
  }
  return false;
}

}  // namespace veltrana

namespace veltrana {

bool TLandUnit::CanUnloadFrom(TPhase PhaseCU) const {
  // The base class test must pass too, so this override can only narrow the permission.
  if (PhaseCU != TPhase::pUnloadLandUnits || !TUnit::CanUnloadFrom(PhaseCU)) return false;
  Session& session = GameSession();
  // The index is checked against the list, so a sea area beyond its end gives false.
  TSeaArea* area = session.seaAreas && SeaArea() < session.seaAreas->Count()
                       ? session.seaAreas->GetItem(SeaArea())
                       : nullptr;
  if (!area) return false;
  THexList& shore = area->AdjacentHexes();
  for (std::int32_t i = 0; i < shore.Count(); ++i) {
    // One shore hex that accepts the unit settles it. A sea area without adjacent hexes gives
    // false.
    if (CanUnloadIntoHex(shore.GetItem(i))) return true;
  }
  return false;
}

}  // namespace veltrana
