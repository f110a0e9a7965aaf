/*
 * Derives what an air unit can do from its stored fields, the optional rules in play and its
 * present state. The plain values apply the optional rules; the Curr methods build on them and
 * take in disruption, supply, load and role. Range goes one step further: AirNormalRange picks the
 * subphase and ApplyEffectsToRange halves the current range where the mission demands it. The base
 * cost in turn decides the build time, oil, force pool and setup type.
 */
#include "units/air_unit.h"

#include <algorithm>

#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/unit_game_moment.h"

namespace veltrana {

namespace {

// Years are stored as an offset from 1890, held within the field: 1939 gives 49, 1885 gives 0, and
// a year too late gives the field's maximum.
std::uint32_t YearField(std::uint16_t year, const TUnitField& f) {
  return static_cast<std::uint32_t>(std::clamp<int>(year - 1890, 0, static_cast<int>(f.Max())));
}

}  // namespace

TAirUnit::TAirUnit(std::string InitName, std::uint16_t InitYear, TUnitType InitUnitType,
                   TCountryID InitCountry, TUnitEntry Entry)
    : TUnit(std::move(InitName), InitCountry, InitUnitType, InitYear, Entry) {}

void TAirUnit::SetClassYear2(std::uint16_t V) {
  Put1(kClassYear2, YearField(V, kClassYear2));
}
void TAirUnit::SetClassYear3(std::uint16_t V) {
  Put1(kClassYear3, YearField(V, kClassYear3));
}

// Switching the option off hides the stored flag without clearing it. FlyingBomb, TankBuster,
// Night and TwinEngine work the same way.
bool TAirUnit::FlyingBoat() const {
  return OptionOn(TOptionalRule::FlyingBoats) && Get0(kFlyingBoat) != 0;
}

TFlyingBomb TAirUnit::FlyingBomb() const {
  if (!OptionOn(TOptionalRule::FlyingBombs)) return TFlyingBomb::afbombNone;
  return static_cast<TFlyingBomb>(Get0(kFlyingBomb));
}

bool TAirUnit::TankBuster() const {
  return OptionOn(TOptionalRule::TankBusters) && Get0(kTankBuster) != 0;
}

bool TAirUnit::Night() const {
  return OptionOn(TOptionalRule::NightMissions) && Get0(kNight) != 0;
}

bool TAirUnit::TwinEngine() const {
  return OptionOn(TOptionalRule::TwinEnginedFighters) && Get1(kTwinEngine) != 0;
}

// True also when pilots are not played or the type takes none, so true does not prove that the
// flag is set.
bool TAirUnit::Pilot() const {
  const TUnitType t = UnitType();
  if (!OptionOn(TOptionalRule::Pilots) || t == TUnitType::utVWeapon || t == TUnitType::utABomb) {
    return true;
  }
  return Get1(kPilot) != 0;
}

// Without the pilots rule the call does nothing and the stored flag keeps its value.
void TAirUnit::SetPilot(bool V) {
  if (OptionOn(TOptionalRule::Pilots)) Put1(kPilot, V);
}

// Only carrier air units change class with the game year. The latest change must be tested first,
// because its year also satisfies the earlier test. With changes in 1941 and 1943, 1942 gives the
// second class and 1944 the third.
std::uint8_t TAirUnit::AClass() const {
  if (UnitType() != TUnitType::utCarrierAir) return Class1();
  const int year = GameYearNow(GameSession());
  if (ClassChanges() == 2 && year >= ClassYear3()) return ClassClass3();
  if (ClassChanges() >= 1 && year >= ClassYear2()) return ClassClass2();
  return Class1();
}

TAirTransport TAirUnit::AirTransport() const {
  using enum TAirTransport;
  const bool bomberATR = OptionOn(TOptionalRule::BomberATR);
  const bool isTransport = UnitType() == TUnitType::utAirTransport;
  // Without the bomber transport rule only true air transports carry anything, whatever the field
  // holds.
  if (!bomberATR && !isTransport) return atrNone;
  auto value = static_cast<TAirTransport>(Get0(kAirTransport));
  // The two reductions build on each other. With both options off, atrLargeNoPara first becomes
  // atrNoPara and then atrNormal; with only the bomber rule off, it becomes atrLarge.
  if (!OptionOn(TOptionalRule::LargeATR)) {
    if (value == atrLargeNoPara) value = atrNoPara;
    if (value == atrLarge) value = atrNormal;
  }
  if (!bomberATR) {
    if (value == atrNoPara) value = atrNormal;
    if (value == atrLargeNoPara) value = atrLarge;
  }
  return value;
}

std::uint8_t TAirUnit::Move() const {
  return UnitType() == TUnitType::utCarrierAir ? 0 : Get0(kClass);
}

// Types other than fighters and carrier air units have no attack value, even if their air-to-air
// value is not zero.
double TAirUnit::Attack() const {
  const TUnitType t = UnitType();
  return t == TUnitType::utFighter || t == TUnitType::utCarrierAir ? AirAir() : 0;
}

// A disrupted unit in flight or on a carrier is not grounded, so it keeps its combat values.
bool TAirUnit::Grounded() const {
  return Disrupted() && !Flying() && !ParentCarrier();
}

double TAirUnit::CurrAttack() const {
  if (Grounded() || OutOfSupply()) return 0;
  double v = Attack();
  if (UnitType() == TUnitType::utFighter && Bomber() && OptionOn(TOptionalRule::FighterBombers)) {
    // A fighter flying as a bomber loses one point but never drops below zero: 5 becomes 4, and
    // 0.5 becomes 0.
    v = std::max(v - 1, 0.0);
  }
  return v;
}

// Follows the same steps as CurrAttack, so a change to the fighter-bomber reduction belongs in
// both.
double TAirUnit::CurrDefense() const {
  if (Grounded() || OutOfSupply()) return 0;
  double v = Defense();
  if (UnitType() == TUnitType::utFighter && Bomber() && OptionOn(TOptionalRule::FighterBombers)) {
    v = std::max(v - 1, 0.0);
  }
  return v;
}

// Stricter than the combat values: disruption ends transport even in flight or on a carrier.
// CurrFlyingBomb does the same.
TAirTransport TAirUnit::CurrAirTransport() const {
  return Disrupted() || OutOfSupply() ? TAirTransport::atrNone : AirTransport();
}

TFlyingBomb TAirUnit::CurrFlyingBomb() const {
  return Disrupted() || OutOfSupply() ? TFlyingBomb::afbombNone : FlyingBomb();
}

// Goes through AirTransport, so no unit is large while the large transport rule is off.
bool TAirUnit::Large() const {
  const TAirTransport t = AirTransport();
  return t == TAirTransport::atrLargeNoPara || t == TAirTransport::atrLarge;
}

// Two units aboard are always a heavy load. A single one is light if it is a paratroop, air
// landing or mountain unit; supply is heavy even when small, and anything else is heavy unless
// small.
bool TAirUnit::HeavilyLoaded() const {
  if (TransportingTotal() == 2) return true;
  if (TransportingTotal() != 1) return false;
  const TUnit* cargo = GetTransLink(1);
  if (!cargo) return false;
  const TUnitType t = cargo->UnitType();
  if (t == TUnitType::utParatroop || t == TUnitType::utAirLanding || t == TUnitType::utMountain) {
    return false;
  }
  return t == TUnitType::utSupply || !cargo->Small();
}

// Disruption takes the range only from a unit at rest on the ground; one flying, in a move or on a
// carrier keeps it. A heavy load halves the range of large aircraft only, rounding up, so 9
// becomes 5.
std::uint16_t TAirUnit::CurrRange() const {
  if (Disrupted() && !Flying() && !InMove() && !ParentCarrier()) return 0;
  if (HeavilyLoaded() && Large()) return static_cast<std::uint16_t>((Range() + 1) / 2);
  return Range();
}

// Must keep the same conditions as CurrRange, since ApplyEffectsToRange chooses between the two.
std::uint16_t TAirUnit::CurrExtendedRange() const {
  if (Disrupted() && !Flying() && !InMove() && !ParentCarrier()) return 0;
  if (HeavilyLoaded() && Large()) return static_cast<std::uint16_t>((ExtendedRange() + 1) / 2);
  return ExtendedRange();
}

std::uint8_t TAirUnit::ApplyEffectsToRange(bool UseExtendedRange, TAirSubPhase SP,
                                           bool ForceBomber) const {
  const int r = UseExtendedRange ? CurrExtendedRange() : CurrRange();
  const TPhase p = PhaseNow(GameSession());
  const bool bomberPhase = p == TPhase::pPortAttack || p == TPhase::pStrategicBombardment ||
                           p == TPhase::pCarpetBombing || p == TPhase::pGroundStrike ||
                           p == TPhase::pGroundSupport;
  // The bomber role, or ForceBomber in its place, matters only for fighters and only in the five
  // bombing phases above.
  const bool fighterAsBomber = UnitType() == TUnitType::utFighter &&
                               (Role() == TAirRole::rBomber || ForceBomber) && bomberPhase;
  if (NavalAirSupportSubphase(GameSession()) || SP == TAirSubPhase::AspInterceptD ||
      SP == TAirSubPhase::AspInterceptA || fighterAsBomber) {
    // Halved once, however many of the reasons apply, and rounded up. The halving for load comes
    // on top: a heavily loaded large aircraft with range 9 has 5 left, and 3 after this.
    return static_cast<std::uint8_t>((r + 1) / 2);
  }
  return static_cast<std::uint8_t>(r);
}

// AspNone means the subphase now running; another value lets a caller ask about a subphase that is
// not.
std::uint8_t TAirUnit::AirNormalRange(TAirSubPhase TestSubPhase) const {
  const TAirSubPhase sp =
      TestSubPhase == TAirSubPhase::AspNone ? AirSubPhaseNow(GameSession()) : TestSubPhase;
  return ApplyEffectsToRange(false, sp, false);
}

// With the pilots rule the base cost stands. Without it carrier air units cost a flat 3 and others
// 2 more, so a base cost of 2 becomes 4.
std::uint8_t TAirUnit::ComputeCost(TUnitType Type, std::uint8_t BaseCost) {
  if (OptionOn(TOptionalRule::Pilots)) return BaseCost;
  if (Type == TUnitType::utCarrierAir) return 3;
  return static_cast<std::uint8_t>(BaseCost + 2);
}

std::uint8_t TAirUnit::Time() const {
  return UnitType() == TUnitType::utCarrierAir ? 4 : BaseCost();
}

// The type test is needed beside the time, because Time gives 4 for a carrier air unit and would
// put it in the larger amount.
TCurrency TAirUnit::OilNeeded() const {
  if (UnitType() == TUnitType::utCarrierAir || Time() == 2) return TCurrency::FromRaw(1000);
  return TCurrency::FromRaw(2000);
}

TForcePool TAirUnit::ForcePool() const {
  using enum TForcePool;
  // Comes before the type, so such a unit goes to this pool whatever it is.
  if (AirSeaType() != 0) return fpSubHunter;
  // The pools are counted from the one for cost 2: a fighter of cost 3 lands one past fpFighter2.
  // Carrier air units count from 0 instead, and only with the pilots rule.
  const int steps = static_cast<int>(BaseCost()) - 2;
  switch (UnitType()) {
    case TUnitType::utFighter:
      return ForcePoolPlus(fpFighter2, steps);
    case TUnitType::utCarrierAir:
      return OptionOn(TOptionalRule::Pilots) ? ForcePoolPlus(fpCarrierAir0, BaseCost())
                                             : fpCarrierAir1;
    case TUnitType::utNavalAir:
      return ForcePoolPlus(fpNavalAir2, steps);
    case TUnitType::utLandAir:
      return ForcePoolPlus(fpLandAir2, steps);
    case TUnitType::utAirTransport:
      return ForcePoolPlus(fpAirTransport2, steps);
    case TUnitType::utVWeapon:
      return fpVWeapon;
    default:
      return fpABomb;
  }
}

// Costs above the highest listed share its entry, so a fighter of cost 4 is still aF3. Types
// without a case of their own become aVW.
TSetupAirUnitType TAirUnit::SetupAirUnitType() const {
  using enum TSetupAirUnitType;
  const std::uint8_t c = BaseCost();
  switch (UnitType()) {
    case TUnitType::utFighter:
      return c == 2 ? aF2 : aF3;
    case TUnitType::utCarrierAir:
      return aC;
    case TUnitType::utLandAir:
      return c == 2 ? aL2 : (c == 3 ? aL3 : aL4);
    case TUnitType::utNavalAir:
      return c == 2 ? aN2 : (c == 3 ? aN3 : aN4);
    case TUnitType::utAirTransport:
      return c == 2 ? aA2 : (c == 3 ? aA3 : aA4);
    default:
      return aVW;
  }
}

// A weighted sum that differs by type: a fighter with range 8 and air-to-air 6 is worth 8 + 12 =
// 20. Types without a case are worth 0.
std::uint16_t TAirUnit::Value() const {
  const int ext = Extended() ? 1 : 0;
  // The enumeration's number serves as a weight here, so reordering TAirTransport would change
  // unit values.
  const int atr = static_cast<int>(AirTransport());
  int v = 0;
  switch (UnitType()) {
    case TUnitType::utFighter:
      v = Range() + 2 * AirAir();
      break;
    case TUnitType::utCarrierAir:
      v = 2 * AirSea() + 2 * AirAir() + Range();
      break;
    case TUnitType::utNavalAir:
      v = Range() + 2 * AirSea() + 3 * ext;
      break;
    case TUnitType::utLandAir:
      v = 2 * (Tactical() + Strategic() + AirSea()) + Range() + 3 * ext + 4 * atr;
      break;
    case TUnitType::utAirTransport:
      v = Range() + 2 * (Tactical() + Strategic() + AirSea()) + 4 * atr;
      break;
    default:
      break;
  }
  return static_cast<std::uint16_t>(v);
}

}  // namespace veltrana
