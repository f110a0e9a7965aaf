// The air unit's mission modifiers and current factors, the range of a
// flight back to base and of a rebase, and the eligibility tests of the air
// phases.

#include <algorithm>
#include <stdexcept>

#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_hex_units.h"
#include "units/unit_map.h"
#include "units/unit_stacks.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TUnitType;
using enum TPhase;
using enum TAirSubPhase;

const TKROVGame* GameNow(const Session& session) {
  return session.Game();
}
const TMovingStack* TheMovingStack(const Session& session) {
  const TUnitStacks* stacks = session.unitStacks.get();
  return stacks ? stacks->MovingStack.get() : nullptr;
}

bool NavalCombatPhase(TPhase p) {
  return p == pNavalCombatA || p == pNavalCombatD;
}

// The subphase of the current naval combat; none outside one.
bool NavalCombatSubPhaseIs(const Session& session,
                           std::initializer_list<TNavalCombatSubPhase> Set) {
  // CurrNavalCombatID is below 0 when no combat is chosen; FNCSubPhase is then not compared. The
  // subphase is kept as a byte, hence the cast.
  const TKROVGame* game = GameNow(session);
  if (!game || !NavalCombatPhase(game->Phase()) || game->CurrNavalCombatID < 0) return false;
  for (TNavalCombatSubPhase sp : Set) {
    if (game->FNCSubPhase == static_cast<std::uint8_t>(sp)) return true;
  }
  return false;
}

// Fields that do not apply get fixed values: column and row -1 and kNoHex off the map, sea area
// and section 0 away from the sea. Check OnMap or AtSea before using them.
TUnitLocationFull OwnLocation(const TUnit& U) {
  TUnitLocationFull l;
  l.UnitPlace = U.UnitPlace();
  l.OnMap = U.OnMap;
  l.Column = U.OnMap ? U.Column() : -1;
  l.Row = U.OnMap ? U.Row() : -1;
  l.Hex = U.OnMap ? U.Hex() : kNoHex;
  l.AtSea = U.AtSea;
  l.OnLand = U.OnLand();
  l.SeaAreaID = U.AtSea ? U.SeaArea() : 0;
  l.Section = U.AtSea ? U.Section() : 0;
  l.ProdTurn = U.ProductionTurn;
  return l;
}

std::uint16_t AirDistanceFor(const TAirUnit& U, TSmallPoint From, TSmallPoint To) {
  return UnitMap().AirDistance(From, To, U.Range(), U.HomeCountryCommonwealth());
}

}  // namespace

// Changes Value in place, and the order counts: multipliers first, then the subtraction of
// Working8Bits, then weather and terrain. A factor of 6 doubled by an HQ and halved for extended
// range is 6 again; less 1 it is 5, and rain makes it 2.5. Subtracting last would give 2 instead.
void TAirUnit::ApplyEffects(const TUnitLocationFull& Location, double& Value,
                            bool SeaFactors) const {
  using enum TNavalCombatSubPhase;
  const TUnitMapQueries& map = UnitMap();
  // On the move: the moving stack's current hex, and its pick-up point as
  // the unit's base.
  const TMovingStack* moving = OnTheMove ? TheMovingStack(GameSession()) : nullptr;
  // Here ref is the hex the effects are judged at and base the hex the range is measured from. For
  // a moving unit both come from the moving stack, and Location is not used for the hex.
  const TSmallPoint ref = moving ? TSmallPoint{moving->Column, moving->Row} : Location.Hex;
  const TSmallPoint base = moving ? moving->PickUpPoint.Hex : Hex();
  const TPhase p = PhaseNow(GameSession());
  const TAirSubPhase sp = AirSubPhaseNow(GameSession());
  const bool flying = Flying();
  // The offensive HQ doubles factors in phases other than ground strike.
  if (p != pGroundStrike && InAirOffensiveHQRangeHex(ref)) Value *= 2;
  if (NightMission()) Value /= 2;
  if (OnMap) {
    // Distance and the extended flag share one branch, so a plane that meets both conditions is
    // halved once, not twice.
    if (AirDistanceFor(*this, base, ref) > Range()) {
      Value /= 2;
    } else if (FlyingExtended()) {
      Value /= 2;
    }
  }
  const bool lateAirSubPhase =
      IsAirMissionPhase(p) && (sp == AspAntiAirD || sp == AspAntiAirA || sp == AspAttack ||
                               sp == AspReturnA || sp == AspReturnD);
  // The reduction applies from anti-aircraft fire onwards, to flying planes only, and stops at 0,
  // so a factor never turns negative.
  if (flying && (lateAirSubPhase ||
                 NavalCombatSubPhaseIs(
                     GameSession(), {NCspAntiAirD, NCspAntiAirA, NCspNavalAirA, NCspNavalAirD}))) {
    Value = std::max(Value - Working8Bits(), 0.0);
  }
  const bool antiAirFire = (IsAirMissionPhase(p) && (sp == AspAntiAirD || sp == AspAntiAirA)) ||
                           NavalCombatSubPhaseIs(GameSession(), {NCspAntiAirD, NCspAntiAirA});
  // While anti-aircraft fire is being resolved the weather is left out, so in that step the
  // factors are not cut by it.
  if ((flying || OnTheMove) && !antiAirFire) {
    switch (map.GetHexWeather(ref)) {
      case TWeatherTypes::wRain:
      case TWeatherTypes::wSnow:
        Value /= 2;
        break;
      case TWeatherTypes::wStorm:
      case TWeatherTypes::wBlizzard:
        // The steps after this one only multiply or divide, so a storm or blizzard leaves the
        // value at 0 even for a kamikaze.
        Value = 0;
        break;
      default:
        break;
    }
  }
  // Doubling is limited to the naval air subphases of a naval combat; elsewhere a kamikaze has its
  // normal factor.
  if (Kamikaze() && NavalCombatSubPhaseIs(GameSession(), {NCspNavalAirA, NCspNavalAirD}))
    Value *= 2;
  if (!(flying || AtSea || OnTheMove)) return;
  // Forest, jungle and swamp halve the attack on land targets. CurrAirSea passes SeaFactors as
  // true, which keeps the naval factor out of this.
  if ((p == pCarpetBombing || p == pGroundStrike || p == pGroundSupport) && !SeaFactors) {
    const TTerrainTypes t = map.GetWeatherTerrain(ref);
    if (t == TTerrainTypes::teForest || t == TTerrainTypes::teJungle ||
        t == TTerrainTypes::teSwamp) {
      Value /= 2;
    }
  }
}

// Grounded decides here whether the plane counts at all, where the strategic and tactical factors
// ask Disrupted.
double TAirUnit::CurrAirSea() const {
  if (Grounded() || OutOfSupply()) return 0;
  double v = AirSea();
  ApplyEffects(OwnLocation(*this), v, true);
  return v;
}

double TAirUnit::CurrStrategic() const {
  if (Disrupted() || OutOfSupply()) return 0;
  double v = Strategic();
  // The cut for a temporary carrier plane comes before the mission modifiers: a strategic factor
  // of 4 starts as 1, while CurrTactical only halves its factor.
  if (IsTempCarrierPlane()) v /= 4;
  ApplyEffects(OwnLocation(*this), v, false);
  return v;
}

double TAirUnit::CurrTactical() const {
  if (Disrupted() || OutOfSupply()) return 0;
  double v = Tactical();
  if (IsTempCarrierPlane()) v /= 2;
  ApplyEffects(OwnLocation(*this), v, false);
  return v;
}

// Doubles the result after all modifiers, so a tank buster with a tactical factor of 3 halved by
// rain counts 3 against armour.
double TAirUnit::CurrTacticalArmor() const {
  const double v = CurrTactical();
  return TankBuster() ? 2 * v : v;
}

// GetTransLink(1) gives the transport for a unit that is aboard one, but the first passenger for a
// unit that carries others. AboardTransport has to be asked first to know which of the two it is.
bool TAirUnit::OnCarrier() const {
  if (UnitType() != utCarrierAir) return false;
  const TUnit* transport = AboardTransport() ? GetTransLink(1) : nullptr;
  return transport && IsCarrierType(transport->UnitType());
}

double TAirUnit::CurrASW() const {
  if (IsTempCarrierPlane()) return 0;
  if (AtSea) {
    // A plane at sea is judged by the weather of its whole sea area; storm and blizzard end the
    // search for submarines before the hex modifiers are worked out.
    const TWeatherTypes w = TNavalUnit::SeaAreaWeather(GameSession(), SeaArea());
    if (w == TWeatherTypes::wStorm || w == TWeatherTypes::wBlizzard) return 0;
  }
  if (Flying()) return CurrAirSea();
  if (OnCarrier()) {
    const auto* carrier = dynamic_cast<const TNavalUnit*>(GetTransLink(1));
    if (carrier && !carrier->Damaged()) return CurrAirSea();
  }
  return 0;
}

// AspNone asks for the range at the present moment and allows the special case of a plane on its
// way back. With a given subphase, that case is skipped and extended range is offered.
std::uint8_t TAirUnit::AirRange(TAirSubPhase TestSubPhase, bool ForceBomber) const {
  const TKROVGame* game = GameNow(GameSession());
  if (TestSubPhase == AspNone && game) {
    const TPhase p = game->Phase();
    const TAirSubPhase sp = AirSubPhaseNow(GameSession());
    // During a digression its kind alone tells whether planes are returning; the subphase and
    // phase are then not looked at, because they belong to the interrupted phase.
    const bool returning = game->DigressionInProgress
                               ? (DigressionIs(GameSession(), TDigression::digReturnToBase) ||
                                  DigressionIs(GameSession(), TDigression::digNavalCombatAbort))
                               : (sp == AspReturnA || sp == AspReturnD || p == pStayAtSeaA ||
                                  p == pStayAtSeaD || p == pReturnToBaseA || p == pReturnToBaseD);
    if (returning) {
      const TSmallPoint from{static_cast<std::int16_t>(FromColumn()),
                             static_cast<std::int16_t>(FromRow())};
      const TMovingStack* moving = OnTheMove ? TheMovingStack(GameSession()) : nullptr;
      const TSmallPoint here = moving ? moving->PickUpPoint.Hex : Hex();
      // A returning plane gets extended range only if it used it on the way out or is forced to.
      // With a range of 6, a from hex 7 hexes away grants it and one 6 hexes away does not.
      const bool extended = AirDistanceFor(*this, from, here) > Range() || ForceExtended();
      return ApplyEffectsToRange(extended, AspNone, ForceBomber);
    }
  }
  const TAirSubPhase sp = TestSubPhase == AspNone ? AirSubPhaseNow(GameSession()) : TestSubPhase;
  return ApplyEffectsToRange(true, sp, ForceBomber);
}

// With a range of 6 and extended rebasing the result is 18 and DoubleRange is 12. Without the
// option the result is 12 in the air rebase phase and 6 elsewhere, and DoubleRange is left
// untouched, so callers must look at TripleRangePossible before reading it.
std::int32_t TAirUnit::RebaseRange(bool& TripleRangePossible, std::int32_t& DoubleRange) const {
  const std::int32_t r = AirRange(AspNone, false);
  TripleRangePossible = OptionOn(TOptionalRule::ExtendedAircraftRebasing);
  if (!TripleRangePossible) return PhaseNow(GameSession()) == pAirRebase ? 2 * r : r;
  DoubleRange = 2 * r;
  return 3 * r;
}

// --- Roles and flying ------------------------------------------------------------

bool TAirUnit::Fighter() const {
  const TUnitType t = UnitType();
  return (t == utFighter && Role() != TAirRole::rBomber) ||
         (t == utCarrierAir && Role() == TAirRole::rFighter);
}

bool TAirUnit::FlyingAsBomber() const {
  const TUnitType t = UnitType();
  return (t == utFighter || t == utCarrierAir) && Role() == TAirRole::rBomber;
}

// Fighters and carrier planes are bombers by role; the other types listed here are bombers by
// type, whatever their role.
bool TAirUnit::Bomber() const {
  const TUnitType t = UnitType();
  return FlyingAsBomber() || t == utNavalAir || t == utLandAir || t == utAirTransport ||
         t == utVWeapon;
}

bool TAirUnit::Bombing() const {
  return Flying() && !AtSea && Bomber();
}

// Being aboard an ordinary transport rules out flying, but being on a carrier does not, since
// carrier planes fly their missions from there.
bool TAirUnit::Flying() const {
  if (!ActiveUnit()) return false;
  return !AboardTransport() || OnCarrier();
}

bool TAirUnit::CanFlyMission() const {
  return OnCarrier() || OnLand();
}

// A plane with an undecided role may still intercept; only the bomber role rules it out.
bool TAirUnit::CanIntercept() const {
  const TUnitType t = UnitType();
  return (t == utFighter || t == utCarrierAir) && Role() != TAirRole::rBomber && CanFlyMission();
}

// A first selection by side, type and printed factor. CanBombInPhase asks more: the current naval
// factor must be above 0.
bool TAirUnit::CanPortAttack() const {
  const TKROVGame* game = GameNow(GameSession());
  const TUnitType t = UnitType();
  return game && Side() == game->FPhasingSide &&
         (t == utFighter || t == utCarrierAir || AirSea() != 0) && CanFlyMission();
}

// Uses the printed factors, so a fighter may take the bomber role even where weather or range has
// cut its current factor to 0.
bool TAirUnit::CanFlyAsBomber() const {
  const TUnitType t = UnitType();
  if (t != utFighter && t != utCarrierAir) return false;
  switch (PhaseNow(GameSession())) {
    case pPortAttack:
      return AirSea() != 0;
    case pGroundStrike:
    case pGroundSupport:
      return Tactical() != 0;
    case pStrategicBombardment:
    case pCarpetBombing:
      return Strategic() != 0;
    default:
      return false;
  }
}

// Fighters may fly naval air without a naval factor; other types need one. A plane with undo data
// pending is refused, and one already at sea is accepted only while the phase is pNavalAir.
bool TAirUnit::CanNavalAir() const {
  const TUnitType t = UnitType();
  if (t != utFighter && AirSea() == 0) return false;
  return !AboardTransport() && !Disrupted() && !OutOfSupply() && !UndoData && t != utCarrierAir &&
         (!AtSea || PhaseNow(GameSession()) == pNavalAir);
}

bool TAirUnit::CanFightInNavalAirCombat() const {
  const auto* wasAboard = dynamic_cast<const TNavalUnit*>(GetTransLink(1));
  const bool a = !Flying() || (wasAboard && wasAboard->Damaged());
  const auto* carrier = OnCarrier() ? dynamic_cast<const TNavalUnit*>(GetTransLink(1)) : nullptr;
  const bool b = !carrier || carrier->Damaged() || carrier->AbortedThisCombat();
  // Only both conditions together keep the plane out. A plane on a damaged carrier meets both; an
  // active plane on an undamaged carrier fails the first and may fight.
  return !(a && b);
}

// --- Transport ---------------------------------------------------------------------

bool TAirUnit::FullyLoaded() const {
  using enum TAirTransport;
  // An empty plane that cannot transport counts as full, so CanLoad turns it away without a test
  // of its own.
  switch (TransportingTotal()) {
    case 0:
      return AirTransport() == atrNone;
    case 2:
      return true;
    default:
      break;
  }
  const TAirTransport atr = AirTransport();
  if (atr == atrNoPara || atr == atrNormal) return true;
  const auto* cargo = dynamic_cast<const TLandUnit*>(GetTransLink(1));
  // With one unit aboard, a transport of a larger kind has room for a second only if the first is
  // a division. Any other cargo fills it.
  return !(cargo && cargo->IsDivision());
}

bool TAirUnit::CanLoad() const {
  if (Disrupted() || FullyLoaded()) return false;
  const TPhase p = PhaseNow(GameSession());
  // In the air transport phase any transport kind may load until the return flight; in the
  // paradrop phase only the normal and large kinds qualify.
  if (p == pAirTransport) return AirSubPhaseNow(GameSession()) != AspReturnA;
  const TAirTransport atr = AirTransport();
  return p == pParadrop && (atr == TAirTransport::atrNormal || atr == TAirTransport::atrLarge);
}

bool TAirUnit::CanParadrop() const {
  const TAirTransport atr = AirTransport();
  if (atr != TAirTransport::atrNormal && atr != TAirTransport::atrLarge) return false;
  // Looks only for a unit in the hex that can be dropped; whether the plane has room is tested by
  // CanLoad.
  return OnMap &&
         FindMapUnitAt(GameSession(), Hex(), [](const TUnit& U) { return U.CanBeParadropped(); });
}

// PhaseCU is the caller's phase, but the subphase is the live one and must be AspFlyA.
bool TAirUnit::CanUnload(TPhase PhaseCU) const {
  return (PhaseCU == pAirTransport || PhaseCU == pParadrop) &&
         AirSubPhaseNow(GameSession()) == AspFlyA && !Flying() && TransportingTotal() > 0;
}

bool TAirUnit::CanLandMove() const {
  return UnitType() == utVWeapon && Move() > 0;
}

bool TAirUnit::CanScrap() const {
  return !IsTempCarrierPlane() && FLendLeaseSource == 0 && !InLendLeasePool;
}

}  // namespace veltrana

namespace veltrana {

// The common test runs before the sea area is looked at. A carrier plane on land needs no coastal
// hex, so it is answered before the search.
bool TAirUnit::CanUnloadFrom(TPhase PhaseCU) const {
  if (PhaseCU != TPhase::pAirRebase || !TUnit::CanUnloadFrom(PhaseCU)) return false;
  if (UnitType() == utCarrierAir && OnLand()) return true;
  Session& session = GameSession();
  // The area number is checked against the table first, so a number outside it gives no area and
  // the answer false.
  TSeaArea* area = session.seaAreas && SeaArea() < session.seaAreas->Count()
                       ? session.seaAreas->GetItem(SeaArea())
                       : nullptr;
  if (!area) return false;
  THexList& adjacent = area->AdjacentHexes();
  for (std::int32_t i = 0; i < adjacent.Count(); ++i) {
    if (CanUnloadIntoHex(adjacent.GetItem(i))) return true;
  }
  return false;
}

std::string TAirUnit::SectionString() const {
  // Tested before AtSea, so a carrier plane at sea shows its parent carrier's section and not its
  // own.
  if (UnitType() == utCarrierAir) return std::to_string(static_cast<int>(ParentCarrierSection()));
  if (AtSea) return std::to_string(static_cast<int>(Section()));
  return {};
}

bool TAirUnit::CanAirRebaseForFree() const {
  if (UnitType() != utCarrierAir) return false;
  // On the move the plane stands where its stack was picked up, on a carrier
  // when the transport it was aboard is one.
  const TMovingStack* moving = OnTheMove ? TheMovingStack(GameSession()) : nullptr;
  const TUnitLocationFull where = moving ? moving->PickUpPoint : OwnLocation(*this);
  bool onCarrier = OnCarrier();
  if (OnTheMove) {
    // On the move the present links no longer describe where the plane started, so the earlier
    // transport replaces the answer of OnCarrier.
    const TUnit* was = WasAboardWhom();
    onCarrier = was && IsCarrierType(was->UnitType());
  }
  if (where.AtSea) {
    if (!onCarrier) return false;
    // At sea the plane is free only if a unit in the same hex can take it. CanLoadOnto decides
    // that, with its checks of section, power and capacity.
    return FindMapUnitAt(GameSession(), where.Hex, [this](const TUnit& U) {
             return CanLoadOnto(TPhase::pAirRebase, TAirSubPhase::AspNone, &U);
           }) != nullptr;
  }
  if (onCarrier) return true;
  if (!where.OnMap) return false;
  // A carrier plane on land is free when a carrier in its hex is large enough for it: a class 3
  // plane needs an AirCapacity of at least 3.
  return FindMapUnitAt(GameSession(), where.Hex, [this](const TUnit& U) {
           const auto* carrier = dynamic_cast<const TNavalUnit*>(&U);
           return carrier && carrier->IsCarrier() && carrier->AirCapacity() >= AClass();
         }) != nullptr;
}

}  // namespace veltrana
