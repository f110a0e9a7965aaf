/*
 * Works out the rule values of ships, such as cost, combat strength, movement, range and loading,
 * from stored fields, a table by ship type and the game's options, phase and digression. These
 * answers are computed on each call, so a change of option, year or phase shows at once. Carriers
 * follow two models: with the CarrierPlanes option their planes are separate units carried as
 * cargo, and without it the ship supplies the air values itself and creates a plane unit for a
 * mission. Current values build on plainer ones: CurrRange uses MovementRange, which in port uses
 * PortPenalty. Cargo checks work in the same way, as CanLoad asks FullyLoaded first.
 */
#include "units/naval_unit.h"

#include <algorithm>
#include <array>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "game/phase_types.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_units.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/unit_game_moment.h"
#include "units/unit_hex_units.h"
#include "units/unit_map.h"
#include "units/unit_reuse.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

using enum TUnitType;

// Values by type before a unit's own adjustments: Cost changes BaseCost for carriers and gifts,
// and Time uses BaseTime unless the unit overrides it.
struct ShipType {
  std::uint8_t BaseCost;
  std::uint8_t BaseTime;
  TForcePool Pool;
};

// Position is the key: row 0 belongs to utCarrier and the rest follow the order of TUnitType, so a
// change to that order has to be repeated here.
constexpr std::array<ShipType, 15> kShips{{
    {2, 6, TForcePool::fpCarrier},
    {1, 6, TForcePool::fpLightCarrier},
    {2, 6, TForcePool::fpBattleship},
    {1, 5, TForcePool::fpCruiser},
    {1, 5, TForcePool::fpCruiser},
    {1, 5, TForcePool::fpCruiser},
    {1, 2, TForcePool::fpASWEscort},
    {1, 2, TForcePool::fpASWCarrier},
    {3, 4, TForcePool::fpAmphibious},
    {2, 3, TForcePool::fpNavalTransport},
    {2, 3, TForcePool::fpNavalTransport},
    {2, 3, TForcePool::fpLiner},
    {1, 4, TForcePool::fpConvoy},
    {1, 3, TForcePool::fpSubmarine},
    {1, 3, TForcePool::fpFrogmen},
}};

// A type outside the naval range is clamped to the first or last row, so the lookup stays inside
// the table.
const ShipType& ShipOf(TUnitType t) {
  const int i = std::clamp(Ord(t) - Ord(utCarrier), 0, static_cast<int>(kShips.size()) - 1);
  return kShips[static_cast<std::size_t>(i)];
}

struct DamageTexts {
  std::string_view AtSea;
  std::string_view InPort;
};

// Indexed by the numeric value of TNavalUnitDamage; CombatDamageString masks its index to these
// eight rows.
constexpr std::array<DamageTexts, 8> kDamageTexts{{
    {"No effect", "No effect"},
    {"1/2 Abort", "1/2 Dsorg"},
    {"Aborted", "Disorganized"},
    {"Damaged", "Damaged"},
    {"1/2 Ab Dm", "1/2 Ds Dm"},
    {"Abrt Dmgd", "Dsorg Dmgd"},
    {"Bottomed", "Bottomed"},
    {"Destroyed", "Destroyed"},
}};

// These ships carry cargo only under the SCSTransport option, and then a single division. Escorts
// are included, auxiliary cruisers are not.
bool IsBigGunShip(TUnitType t) {
  return t == utBattleship || t == utCruiser || t == utLightCruiser || t == utASWEscort;
}

// Shore bombardment lost to the weather, by sea box; 255 for none at all.
constexpr std::uint8_t kBombardmentReduction[5][5] = {
    {255, 2, 1, 0, 0},          // wFine
    {255, 3, 2, 1, 0},          // wRain
    {255, 255, 255, 255, 255},  // wStorm
    {255, 3, 2, 1, 0},          // wSnow
    {255, 255, 255, 255, 255},  // wBlizzard
};

// A strength of 5 in rain in section 1 loses 3 and leaves 2. In a storm the 255 outweighs the
// strength and the result stops at 0. Sections above 4 read the last column.
int BombardmentLeft(int Bombardment, TWeatherTypes Weather, TSectionRange Section) {
  const int reduction = kBombardmentReduction[static_cast<int>(Weather)][std::min<int>(Section, 4)];
  return std::max(Bombardment - reduction, 0);
}

// Answers false while no countries are loaded, so callers need no check of their own.
bool NavalCountryIs(const TUnit& U, TMajorCountries mc) {
  return HasCountries() && Countries().Is(U.CountryObject(), mc);
}

bool CountryIsCommonwealth(const TUnit& U) {
  // The missing country ID is ruled out before it is used to look into the set.
  return HasCountries() && U.Country() != kNoCountryID &&
         (Countries().CommonwealthCountries.test(U.Country()) ||
          NavalCountryIs(U, TMajorCountries::mcCommonwealth));
}

// Marks cargo small enough for two to share a transport; CanNavalTransport applies it to both the
// newcomer and the unit already aboard.
bool DivisionOrCarrierPlane(const TUnit* U) {
  if (!U) return false;
  if (U->UnitType() == utCarrierAir) return true;
  const auto* land = dynamic_cast<const TLandUnit*>(U);
  return land && land->IsDivision();
}

}  // namespace

bool NavalStackMovingPossible(const Session& session) {
  if (NavalUnitsMovingPossible(session)) return true;
  // A naval combat also moves its stacks (to abort), outside any digression.
  const TKROVGame* game = session.Game();
  return game && !game->DigressionInProgress &&
         (game->Phase() == TPhase::pNavalCombatA || game->Phase() == TPhase::pNavalCombatD);
}

bool NavalUnitsMovingPossible(const Session& session) {
  const TKROVGame* game = session.Game();
  if (!game) return false;
  // A digression hides the phase it interrupts: during pNavalMovement, a naval interception
  // digression still gives false here.
  if (game->DigressionInProgress) {
    const auto d = static_cast<TDigression>(game->CurrentDigression);
    return d == TDigression::digOverrun || d == TDigression::digReturnToBase ||
           d == TDigression::digNavalCombatAbort;
  }
  const TPhase p = game->Phase();
  return p == TPhase::pNavalMovement || p == TPhase::pReturnToBaseA || p == TPhase::pReturnToBaseD;
}

TNavalUnit::TNavalUnit(std::string InitName, TCountryID InitCountry, TUnitType InitUnitType,
                       std::uint16_t InitYear, TUnitEntry Entry)
    : TUnit(std::move(InitName), InitCountry, InitUnitType, InitYear, Entry) {
  SetTime(0);
}

TWeatherTypes TNavalUnit::SeaAreaWeather(const Session& session, std::uint8_t SeaAreaID) {
  const TSeaArea* area = session.seaAreas ? session.seaAreas->GetItem(SeaAreaID) : nullptr;
  // An unknown sea area, or none loaded, counts as fine weather instead of failing.
  if (!area) return TWeatherTypes::wFine;
  return area->SeaAreaWeather();
}

void TNavalUnit::SetSunkYear(std::uint16_t V) {
  // Kept as an offset from 1890, so 1941 is stored as 51. Earlier years become 0 and later ones
  // stop at the largest value the field holds.
  P1(kSunkYear, static_cast<std::uint32_t>(std::clamp<int>(V - 1890, 0, kSunkYear.Max())));
}

bool TNavalUnit::IsTransport() const {
  const TUnitType t = UnitType();
  return t == utAmphibious || t == utNavalTransport || t == utNavalSupply || t == utLiner;
}

std::uint8_t TNavalUnit::Attack() const {
  const TUnitType t = UnitType();
  // The stored attack field changes meaning with the type: ASW reads it for escorts and escort
  // carriers, and FrogmenAttack reads it for frogmen. It must not count as surface attack for
  // them.
  return t == utASWEscort || t == utASWCarrier || t == utFrogmen ? 0 : StoredAttack();
}

std::uint8_t TNavalUnit::FrogmenAttack() const {
  return UnitType() == utFrogmen ? StoredAttack() : 0;
}

std::uint8_t TNavalUnit::AirCapacity() const {
  const bool flyingSub = UnitType() == utSubmarine && FSubmarineType == TSubType::subtFlying &&
                         OptionOn(TOptionalRule::Seawrack);
  if (!IsCarrier() && !flyingSub) return 0;
  // One stored field serves two purposes: air capacity here, and shore bombardment in Bombardment
  // for ships that are not carriers.
  int capacity = G0(kCapacityBombardment);
  if (!OptionOn(TOptionalRule::CarrierPlanes)) {
    // Without separate carrier planes the capacity grows with the year: a stored 3 becomes 4 in
    // 1942 and 1943, and 5 from 1944.
    const int year = GameYearNow(GameSession());
    if (year >= 1944) {
      capacity += 2;
    } else if (year >= 1942) {
      capacity += 1;
    }
  }
  return static_cast<std::uint8_t>(capacity);
}

std::uint8_t TNavalUnit::Bombardment() const {
  return IsCarrier() ? 0 : G0(kCapacityBombardment);
}

std::uint8_t TNavalUnit::NavalSupply() const {
  return OptionOn(TOptionalRule::NavalSupplyUnits) ? G0(kNavalSupply) : 0;
}

std::uint8_t TNavalUnit::Cost2() const {
  std::uint8_t c = G0(kCost2);
  // Without separate planes a carrier costs 2 more here. It returns before the gift reduction, so
  // that reduction does not apply to it.
  if (IsCarrier() && !OptionOn(TOptionalRule::CarrierPlanes))
    return static_cast<std::uint8_t>(c + 2);
  if (IsGiftSCS() && c > 0) --c;
  return c;
}

std::uint8_t TNavalUnit::Cost() const {
  int c = ShipOf(UnitType()).BaseCost;
  if (IsCarrier() && !OptionOn(TOptionalRule::CarrierPlanes)) {
    c += 1;
  } else if (IsGiftSCS()) {
    c = std::max(c - 1, 0);
  }
  return static_cast<std::uint8_t>(c);
}

std::uint8_t TNavalUnit::Cost1Cost2() const {
  const std::uint8_t cost2 = Cost2();
  auto c = static_cast<std::uint8_t>(Cost() + cost2);
  // A gift drops one more point on top of the reductions in Cost and Cost2. A gift cruiser with a
  // stored second cost of 3 gives 0 + 2, then 1. The test on cost2 keeps the sum from wrapping
  // below zero.
  if (IsGiftSCS() && cost2 > 0) --c;
  return c;
}

std::uint8_t TNavalUnit::Time() const {
  return OverrideTime() ? G1(kTime) : ShipOf(UnitType()).BaseTime;
}

std::uint8_t TNavalUnit::CurrDefense() const {
  // Damage shows as a defense one higher, with a ceiling of 10: 5 becomes 6 and 10 stays 10.
  if (Damaged()) return static_cast<std::uint8_t>(std::min(Defense() + 1, 10));
  const TNavalUnitDamage r = NavalCombatResult();
  const bool damageResult = r == TNavalUnitDamage::nudDamage ||
                            r == TNavalUnitDamage::nudDamageHalfAbort ||
                            r == TNavalUnitDamage::nudDamageAbort;
  // A damage result from combat on a ship not yet marked damaged counts only while naval stacks
  // may move or during a port attack. Elsewhere the plain defense holds.
  if (damageResult &&
      (NavalStackMovingPossible(GameSession()) || PhaseNow(GameSession()) == TPhase::pPortAttack)) {
    return static_cast<std::uint8_t>(std::min(Defense() + 1, 10));
  }
  return Defense();
}

double TNavalUnit::ASW() const {
  const TUnitType t = UnitType();
  const bool keelrun = OptionOn(TOptionalRule::Keelrun);
  switch (t) {
    case utCarrier:
    case utLightCarrier: {
      if (keelrun) return 0;
      if (OptionOn(TOptionalRule::CarrierPlanes)) return 1;
      // Storms and blizzards ground the ship's aircraft: with a capacity of 3, a carrier at sea
      // has 4 in fine weather but only 1 in a storm.
      if (AtSea) {
        const TWeatherTypes w = SeaAreaWeather(GameSession(), SeaArea());
        if (w == TWeatherTypes::wStorm || w == TWeatherTypes::wBlizzard) return 1;
      }
      return AirCapacity() + 1;
    }
    case utBattleship:
      return keelrun ? 0 : 2;
    case utCruiser:
    case utLightCruiser:
    case utAuxiliaryCruiser:
      return 2;
    case utASWEscort:
    case utASWCarrier:
      return StoredAttack();
    case utConvoy: {
      if (OptionOn(TOptionalRule::Seawrack)) return 0;
      // Only Commonwealth and United States convoys have a value of their own. Four convoy points
      // give 2 in 1942, 4 in 1943 and 6 from 1944, which is why the result is a double.
      if (!CountryIsCommonwealth(*this) && !NavalCountryIs(*this, TMajorCountries::mcUnitedStates)) {
        return 0;
      }
      const int year = GameYearNow(GameSession());
      if (year >= 1944) return 1.5 * Convoy();
      if (year == 1943) return Convoy();
      if (year == 1942) return Convoy() / 2.0;
      return 0;
    }
    default:
      return 0;
  }
}

double TNavalUnit::CurrASW() const {
  if (Damaged() && IsCarrier()) return 0.5;
  return Damaged() ? ASW() / 2 : ASW();
}

std::uint8_t TNavalUnit::AirNormalRange(TAirSubPhase TestSubPhase) const {
  TAirSubPhase sp = TestSubPhase;
  // AspNone as the argument asks for the game's current air subphase; without a game it stays
  // AspNone and the range is not halved.
  if (sp == TAirSubPhase::AspNone) {
    const TKROVGame* game = GameSession().Game();
    sp = game ? static_cast<TAirSubPhase>(game->FAirSubPhase) : TAirSubPhase::AspNone;
  }
  if (OptionOn(TOptionalRule::CarrierPlanes) || !IsCarrier()) return 0;
  const int r = CarrierPlaneRange();
  if (sp == TAirSubPhase::AspInterceptD || sp == TAirSubPhase::AspInterceptA) {
    // Interception halves the range, rounding up: 5 becomes 3.
    return static_cast<std::uint8_t>((r + 1) / 2);
  }
  return static_cast<std::uint8_t>(r);
}

std::uint8_t TNavalUnit::CarrierPlaneRange() const {
  const int c = AirCapacity();
  // Japanese carriers get twice their capacity as range, so a capacity of 3 reaches 6 where
  // another country's reaches 3.
  return static_cast<std::uint8_t>(NavalCountryIs(*this, TMajorCountries::mcJapan) ? 2 * c : c);
}

bool TNavalUnit::CarrierHasAir() const {
  if (!IsCarrier() || Damaged()) return false;
  // Accepts anything aboard, whereas HasCarrierPlane asks for a transport type that marks the ship
  // as the carrying side.
  return !OptionOn(TOptionalRule::CarrierPlanes) || TransportingTotal() > 0;
}

bool TNavalUnit::HasCarrierPlane() const {
  if (!IsCarrier() || Damaged()) return false;
  if (!OptionOn(TOptionalRule::CarrierPlanes)) return true;
  return TransType() == TTransType::trtyIng1 || TransType() == TTransType::trtyIng2;
}

bool TNavalUnit::IsFlyingMission() const {
  // The active flag is what marks planes as out: CreateCarrierPlane sets it, and from then on
  // OwnPlanesCanFly and CanIntercept refuse the ship.
  return !OptionOn(TOptionalRule::CarrierPlanes) && IsCarrier() && ActiveUnit();
}

bool TNavalUnit::OwnPlanesCanFly() const {
  return !OptionOn(TOptionalRule::CarrierPlanes) && IsCarrier() && AtSea && !Disrupted() &&
         !IsFlyingMission();
}

bool TNavalUnit::CanFightInNavalAirCombat() const {
  // Looser than OwnPlanesCanFly: a disrupted ship, or one whose planes are flying, still fights.
  // Damage or an abort in this combat rules it out.
  return !OptionOn(TOptionalRule::CarrierPlanes) && IsCarrier() && (AtSea || InMove()) &&
         !Damaged() && !AbortedThisCombat();
}

bool TNavalUnit::CanIntercept() const {
  return AtSea && !Disrupted() && !IsFlyingMission();
}

bool TNavalUnit::CanPortAttack() const {
  const TKROVGame* game = GameSession().Game();
  return game && Side() == game->FPhasingSide && OwnPlanesCanFly();
}

bool TNavalUnit::CanBombInPhase(TPhase P) const {
  switch (P) {
    case TPhase::pPortAttack:
      return CanPortAttack();
    case TPhase::pStrategicBombardment:
      return CanStrategicBombard();
    case TPhase::pCarpetBombing:
      return CanCarpetBomb();
    case TPhase::pGroundStrike:
      return CanGroundStrike();
    case TPhase::pGroundSupport:
      return CanGroundSupport();
    default:
      return false;
  }
}

bool TNavalUnit::CanMoveBackToForcePool() const {
  if (UnitType() != utConvoy) return true;
  // Convoys return to the pool only when their country is exactly of the minor country class; a
  // convoy without a country does not.
  const TGovernedArea* c = CountryObject();
  return c && c->IsExactly(TCountryClass::MinorCountry);
}

bool TNavalUnit::CanSetupAtSea() const {
  const TUnitType t = UnitType();
  if (t == utFrogmen) return false;
  if (t == utASWEscort || t == utASWCarrier || t == utConvoy) return true;
  // Ships of a neutral major power may not start at sea, apart from the escorts and convoys
  // accepted above. A ship with no controlling major power may.
  const TMajorCountry* major = ControllingMajorPower();
  return !(major && major->Neutral());
}

// Decides in two steps: first whether this type of ship can carry this kind of unit at all, then
// whether there is room beside the present cargo.
bool TNavalUnit::CanNavalTransport(const TUnit* U) const {
  if (!U) return false;
  const TUnitType t = UnitType();
  const TUnitType u = U->UnitType();
  const auto* land = dynamic_cast<const TLandUnit*>(U);
  if (IsBigGunShip(t)) {
    if (!OptionOn(TOptionalRule::SCSTransport) || !land || !land->IsDivision() ||
        U->GearingType() != TGearingType::gtInfantry) {
      return false;
    }
    switch (u) {
      case utInfantry:
      case utParatroop:
      case utAirLanding:
      case utMarine:
      case utMountain:
      case utSki:
      case utEngineer:
      case utMarineEngineer:
      case utInfantryHQ:
      case utMilitia:
      case utPartisan:
      case utTerritorial:
      case utGarrison:
        break;
      default:
        return false;
    }
  } else if (t == utAmphibious || t == utLiner) {
    // The range test depends on the order of TUnitType: land types from utMechanized to
    // utMotorizedHeavyAntiAir are refused, as is an armor HQ. Frogmen are let through separately
    // because they are not a land type.
    const bool landOk =
        IsLandType(u) && u != utArmorHQ && !InRange(u, utMechanized, utMotorizedHeavyAntiAir);
    if (!landOk && u != utFrogmen) return false;
  } else if (t == utNavalTransport || t == utNavalSupply) {
    if (!IsLandType(u) && u != utFrogmen && !IsAirType(u)) return false;
  } else {
    return false;
  }
  switch (TransportingTotal()) {
    case 0:
      return true;
    case 2:
      return false;
    default:
      // With one unit aboard, a second fits only if both are divisions or carrier planes. Big gun
      // ships stop at one.
      return !IsBigGunShip(t) && DivisionOrCarrierPlane(U) &&
             DivisionOrCarrierPlane(GetTransLink(1));
  }
}

bool TNavalUnit::FullyLoaded() const {
  const TUnitType t = UnitType();
  switch (TransportingTotal()) {
    case 0:
      // An empty ship that cannot carry at all counts as full, so CanLoad turns it down without a
      // test of its own.
      return !(IsCarrier() || IsBigGunShip(t) || IsTransport());
    case 2:
      return true;
    default:
      break;
  }
  const TUnit* cargo = GetTransLink(1);
  if (IsCarrier()) {
    const auto* plane = dynamic_cast<const TAirUnit*>(cargo);
    if (!plane) return false;
    const TPhase p = PhaseNow(GameSession());
    // In naval combat a damaged carrier is measured against AirCapacity, otherwise against
    // CurrAirClass. The classes must be equal: a plane of a smaller class leaves the carrier not
    // fully loaded.
    if (Damaged() && (p == TPhase::pNavalCombatA || p == TPhase::pNavalCombatD)) {
      return plane->AClass() == AirCapacity();
    }
    return plane->AClass() == CurrAirClass();
  }
  if (IsBigGunShip(t)) return true;
  if (IsTransport() && cargo) {
    // Mirrors the sharing rule in CanNavalTransport: a lone division or carrier plane leaves room
    // for another, while a larger land unit, another aircraft or a naval unit fills the ship.
    if (const auto* land = dynamic_cast<const TLandUnit*>(cargo)) return !land->IsDivision();
    if (cargo->IsAirUnit()) return cargo->UnitType() != utCarrierAir;
    return cargo->IsNavalUnit();
  }
  return false;
}

bool TNavalUnit::CanStayAtSea() const {
  if (!TUnit::CanStayAtSea()) return false;
  const TUnitType t = UnitType();
  // Other types must not remain at sea with cargo aboard.
  const bool carriesAnyway = IsCarrier() || t == utASWEscort || t == utConvoy ||
                             (t == utSubmarine && FSubmarineType == TSubType::subtMilchow);
  if (!carriesAnyway && TransportingTotal() > 0) return false;
  const TMajorCountry* major = ControllingMajorPower();
  // Vichy French ships other than convoys may stay out only while the game reports Vichy as
  // hostile; without a game they may not.
  if (major && major->Value == TMajorCountries::mcVichyFrance && t != utConvoy) {
    const TKROVGame* game = GameSession().Game();
    return game && game->VichyHostile();
  }
  return true;
}

TForcePool TNavalUnit::ForcePool() const {
  return ShipOf(UnitType()).Pool;
}

TCurrency TNavalUnit::OilNeeded() const {
  switch (UnitType()) {
    case utConvoy:
      // Convoys pay by size: 3 points need 1500 raw, against 1000 for a battleship and 500 for a
      // light cruiser.
      return TCurrency::FromRaw(500) * Convoy();
    case utAuxiliaryCruiser:
      return {};
    case utLightCruiser:
      return TCurrency::FromRaw(500);
    case utCruiser:
      return TCurrency::FromRaw(OptionOn(TOptionalRule::Keelrun) ? 500 : 1000);
    default:
      return TCurrency::FromRaw(1000);
  }
}

std::string_view TNavalUnit::CombatDamageString() const {
  TNavalUnitDamage row = NavalCombatResult();
  // Without a combat result the text comes from the ship's standing state, with one combined row
  // for a ship both aborting and damaged.
  if (row == TNavalUnitDamage::nudNone) {
    if (Aborting()) {
      row = Damaged() ? TNavalUnitDamage::nudDamageAbort : TNavalUnitDamage::nudAbort;
    } else if (Damaged()) {
      row = TNavalUnitDamage::nudDamage;
    }
  }
  const DamageTexts& texts = kDamageTexts[static_cast<std::size_t>(row) & 7];
  return OnLand() ? texts.InPort : texts.AtSea;
}

bool TNavalUnit::SunkBeforeStart() const {
  if (!Sunk()) return false;
  const TScenarioData& scenario = GameSession().setup.currentScenario;
  if (SunkYear() < scenario.StartYear) return true;
  // Turns span two months, so StartTurn 4 gives 9: a ship sunk in month 8 of the start year was
  // lost before the start, one sunk in month 9 was not.
  return SunkYear() == scenario.StartYear &&
         SunkMonth() < 2 * static_cast<int>(scenario.StartTurn) + 1;
}

namespace {

// The carrier's planes: its air capacity in every factor and its range.
void FillCarrierPlane(TAirUnit& Plane, const TNavalUnit& Carrier) {
  const std::uint8_t capacity = Carrier.AirCapacity();
  Plane.SetMove(capacity);
  Plane.SetAirAir(capacity);
  Plane.SetAirSea(capacity);
  Plane.SetTactical(capacity);
  Plane.SetStrategic(capacity);
  Plane.SetRange(Carrier.CarrierPlaneRange());
  Plane.SetClassChanges(0);
  Plane.SetPilot(true);
  Plane.SetNightMission(Carrier.NightMission());
  // Only the plane's end of the link is made here. CreateCarrierPlane adds the carrier's end,
  // while a local plane leaves the carrier untouched.
  Plane.SetTransType(TTransType::trtyBy1);
  Plane.SetTransLink(1, &Carrier);
}

// A carrier plane in the removed pool made new, as a new unit of the table
// would be; it keeps its number.
void RenewUnit(TAirUnit& Plane, const std::string& Name, std::uint16_t Year, TCountryID Country) {
  Plane.SetName(Name);
  Plane.FAirSeaType = 0;
  Plane.FLendLeaseSource = 0;
  Plane.FLendLeaseGroup = 0;
  Plane.FLendLeaseStatus = TLLStatus::llNone;
  // Cleared before FillCarrierPlane runs, since old values would otherwise survive in whatever it
  // does not set.
  Plane.AirData0 = 0;
  Plane.AirData1 = 0;
  ReUseTemporaryUnit(Plane, Country);
  Plane.SetYear(Year);
}

}  // namespace

TAirUnit* TNavalUnit::CreateCarrierPlane() {
  // A large game takes a removed carrier plane again before it uses up a
  // further unit number; every computer finds the same one.
  auto* plane = !OptionOn(TOptionalRule::CarrierPlanes)
                    ? dynamic_cast<TAirUnit*>(SpareUnit(utCarrierAir))
                    : nullptr;
  if (plane) {
    RenewUnit(*plane, Name(), Year(), Country());
  } else {
    plane = new TAirUnit(Name(), Year(), utCarrierAir, Country());
  }
  FillCarrierPlane(*plane, *this);
  // Completes the link begun in FillCarrierPlane and marks the planes as out, so the carrier
  // cannot send them a second time.
  SetTransType(TTransType::trtyIng1);
  SetTransLink(1, plane);
  SetActiveUnit(true);
  if (IsAirMissionPhase(PhaseNow(GameSession()))) ChangeDisOrgStatus(true, false);
  plane->MoveToLocation(GetUnitLocation());
  plane->CheckSelectable();
  return plane;
}

// Builds a detached plane owned by the returned pointer. The carrier gets no link and no active
// flag, so the method can be const and has nothing to undo.
std::unique_ptr<TAirUnit> TNavalUnit::CreateLocalCarrierPlane() const {
  auto plane =
      std::make_unique<TAirUnit>(Name(), Year(), utCarrierAir, Country(), TUnitEntry::Detached);
  FillCarrierPlane(*plane, *this);
  return plane;
}

TUnit* TNavalUnit::CreateTemporaryCarrierPlane(bool JustLocal) {
  Session& session = GameSession();
  if (JustLocal) {
    // Replaces the previous temporary plane and frees it, so a pointer from an earlier local call
    // is dead after this one.
    session.view.temporaryCarrierPlane = CreateLocalCarrierPlane();
    return session.view.temporaryCarrierPlane.get();
  }
  TRL_UCrA record;
  record.By = session.GRL().GRLBy;
  const TKROVGame* game = session.Game();
  // The local major power, when there is one, takes precedence over the log's own GRLBy as the
  // maker of the record.
  if (const TMajorCountry* local = game ? game->LocalMajorPower() : nullptr) {
    record.By = static_cast<std::uint8_t>(local->Value);
  }
  record.CNum = Country();
  record.UNum = static_cast<std::uint16_t>(ID);
  return MakeGRLUnit(session, record, TGRLTransaction::New, false);
}

void TNavalUnit::SetSupplyActive(bool V) {
  P0(kSupplyActive, V);
  // A naval supply unit at work as a port is organised; one that stops is
  // not. Every computer does this as it reads the unit's data.
  if (StoredUnitType() == utNavalSupply) ChangeDisOrgStatus(!V, true);
}

}  // namespace veltrana

namespace veltrana {

// --- Movement values ----------------------------------------------------------------

bool TNavalUnit::InRebaseMove() const {
  if (Rebasing()) return true;
  // The two digressions use different marks: in an overrun the ship must be on the move, in a
  // return to base it must be in the naval moving stack.
  return (DigressionIs(GameSession(), TDigression::digOverrun) && OnTheMove) ||
         (DigressionIs(GameSession(), TDigression::digReturnToBase) && InNavalMovingStack());
}

// Returns the movement left after the penalties, not the penalty itself: a Move of 4, out of
// supply and with foreign ships in the port, gives 2. The floor is 0.
std::uint8_t TNavalUnit::PortPenalty(TSmallPoint Port) const {
  int move = Move();
  if (OutOfSupply()) --move;
  const TUnitStacks* stacks = GameSession().unitStacks.get();
  if (stacks && stacks->UnitStackTable &&
      stacks->UnitStackTable->GetItem(Port.x, Port.y)->ForeignNavalUnits(Country())) {
    --move;
  }
  return static_cast<std::uint8_t>(std::max(move, 0));
}

// Lets CurrMove still apply the port rules to a ship that has just been picked up from a port and
// is no longer on land.
const TUnitLocationFull* TNavalUnit::PickUpPointOnLand() const {
  if (!OnTheMove) return nullptr;
  const TUnitStacks* stacks = GameSession().unitStacks.get();
  const TMovingStack* moving = stacks ? stacks->MovingStack.get() : nullptr;
  return moving && moving->PickUpPoint.OnLand ? &moving->PickUpPoint : nullptr;
}

std::uint8_t TNavalUnit::CurrMove() const {
  // A rebase ignores points already spent and port penalties.
  if (InRebaseMove()) return 254;
  if (PhaseNow(GameSession()) == TPhase::pSetup) return Move();
  const int left = std::max(static_cast<int>(Move()) - MPUsed(), 0);
  const TUnitLocationFull* pickUp = PickUpPointOnLand();
  if (OnLand() || pickUp) {
    if (Disrupted()) return 0;
    // The port penalty applies only before the first point is spent; afterwards the plain
    // remainder counts, so a Move of 5 with 2 used gives 3.
    if (MPUsed() > 0) return static_cast<std::uint8_t>(left);
    return PortPenalty(OnLand() ? Hex() : pickUp->Hex);
  }
  return static_cast<std::uint8_t>(left);
}

std::uint16_t TNavalUnit::MovementRange() const {
  // A rebasing ship may go twice its range, and this comes before the port limit so that the limit
  // does not apply.
  if (InRebaseMove()) return static_cast<std::uint16_t>(2 * Range());
  if (!OnLand() || MPUsed() > 0) return Range();
  // Leaving port, the range cannot exceed the penalised movement: a range of 6 with 4 points left
  // gives 4.
  return std::min<std::uint16_t>(Range(), PortPenalty(Hex()));
}

std::uint8_t TNavalUnit::CurrRange() const {
  // The byte subtraction wraps when more range is used than allowed: 3 - 5 gives 254, which the
  // next line turns into 0.
  const auto remaining = static_cast<std::uint8_t>(MovementRange() - RangeUsed());
  const std::uint8_t left = remaining > 100 ? 0 : remaining;
  if (PhaseNow(GameSession()) == TPhase::pSetup)
    return Range() > 100 ? 0 : static_cast<std::uint8_t>(Range());
  // A disrupted ship keeps its remaining range only at sea or in a move; in port it has none
  // unless it is rebasing.
  if (Disrupted() && !Rebasing()) return AtSea || InMove() ? left : 0;
  if (!AtSea || InMove() || InNavalMovingStack()) return left;
  // A ship lying at sea outside any move gets its full range again, whatever RangeUsed says.
  const std::uint16_t range = MovementRange();
  return range > 100 ? 0 : static_cast<std::uint8_t>(range);
}

// --- Bombardment --------------------------------------------------------------------

std::uint8_t TNavalUnit::BombardmentLocation() const {
  // A loaded ship does not bombard. In port the strength is not reduced for weather.
  if (TransportingTotal() > 0) return 0;
  if (!AtSea) return CurrBombardment();
  return static_cast<std::uint8_t>(
      BombardmentLeft(CurrBombardment(), SeaAreaWeather(GameSession(), SeaArea()), Section()));
}

double TNavalUnit::GetBombardmentHex(std::int32_t Column, std::int32_t Row) const {
  const TSmallPoint hex{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
  const TUnitMapQueries& map = UnitMap();
  // Uses the weather of the target hex, not of the ship's sea area, but the ship's own sea box
  // section.
  double v = BombardmentLeft(CurrBombardment(), map.GetHexWeather(hex), Section());
  const TTerrainTypes t = map.GetWeatherTerrain(hex);
  if (t == TTerrainTypes::teForest || t == TTerrainTypes::teJungle || t == TTerrainTypes::teSwamp) {
    // Rough terrain halves what the weather left, fractions included: 5 becomes 2.5.
    v /= 2;
  }
  return v;
}

// --- Transport and invasion -----------------------------------------------------------

bool TNavalUnit::CanInvadeWith(const TUnit* U) const {
  if (!U || !AtSea || Section() == 0) return false;
  // A disrupted ship still qualifies if its undo data records it as not disrupted.
  if (Disrupted() && !(UndoData && !UndoData->UDisrupted)) return false;
  const TUnitType u = U->UnitType();
  const bool marine = u == utMarine || u == utMarineEngineer || u == utArmoredMarine;
  const bool infantry = U->GearingType() == TGearingType::gtInfantry;
  const bool assault = infantry || marine;
  bool suits = false;
  switch (UnitType()) {
    case utBattleship:
    case utCruiser:
    case utLightCruiser:
      suits = OptionOn(TOptionalRule::SCSTransport) && assault;
      break;
    case utAmphibious:
      suits = assault;
      break;
    case utNavalTransport:
    case utNavalSupply:
    case utLiner:
      // Under AmphibiousRules these ships land only marines and infantry divisions; without the
      // option, infantry of larger size as well.
      if (OptionOn(TOptionalRule::AmphibiousRules)) {
        const auto* land = dynamic_cast<const TLandUnit*>(U);
        suits = marine || (infantry && land && land->IsDivision());
      } else {
        suits = assault;
      }
      break;
    default:
      break;
  }
  if (!suits) return false;
  Session& session = GameSession();
  // The area number is checked against the table before the lookup.
  const TSeaArea* area = session.seaAreas && SeaArea() < session.seaAreas->Count()
                             ? session.seaAreas->GetItem(SeaArea())
                             : nullptr;
  if (!area) return false;
  const THexList& hexes = const_cast<TSeaArea*>(area)->AdjacentHexes();
  for (std::int32_t i = 0; i < hexes.Count(); ++i) {
    // One adjacent hex the unit can invade is enough. The ship's own conditions were settled
    // above, so the unit decides about the hex.
    if (U->CanInvadeIntoHex(hexes.GetItem(i))) return true;
  }
  return false;
}

bool TNavalUnit::CanLoad() const {
  if (Disrupted() || FullyLoaded()) return false;
  const TPhase p = PhaseNow(GameSession());
  const bool navalMove =
      p == TPhase::pNavalMovement || p == TPhase::pReturnToBaseA || p == TPhase::pReturnToBaseD;
  const bool interception = DigressionIs(GameSession(), TDigression::digNavalInterception);
  const TUnitType t = UnitType();
  // Carriers take planes at setup or as reinforcements in port, not during naval movement, so they
  // are settled before the other types.
  if (IsCarrier()) return p == TPhase::pSetup || (p == TPhase::pReinforcement && OnLand());
  if (IsBigGunShip(t)) {
    // Big gun ships may also load during an interception, where being in the naval moving stack is
    // enough.
    return OptionOn(TOptionalRule::SCSTransport) && (navalMove || interception) &&
           (OnLand() || OnTheMove || (interception && InNavalMovingStack()));
  }
  if (IsTransport()) {
    // The second working moving stack carries the naval move.
    const TUnitStacks* stacks = GameSession().unitStacks.get();
    const TMovingStack* navalMoveStack = stacks ? stacks->WorkingMovingStacks[1].get() : nullptr;
    // A supply unit at work as a port cannot load. Ships already in the naval move's stack may
    // load even when they are not on the move themselves.
    return navalMove && !SupplyActive() &&
           (OnLand() || OnTheMove || (navalMoveStack && navalMoveStack->UnitInStack(this)));
  }
  return false;
}

bool TNavalUnit::CanSwapLiner() const {
  const TUnitType t = UnitType();
  if ((t != utNavalTransport && t != utNavalSupply) || !HasCountries()) return false;
  TGovernedArea* uk = Countries().Named(TNamedCountry::ncUnitedKingdom);
  TSubCountry* sub = uk ? uk->AsSubCountry() : nullptr;
  // Restricted to transports of the United Kingdom itself, compared by object, so other
  // Commonwealth countries do not qualify.
  if (!sub || CountryObject() != uk) return false;
  const TCountryUnitList& list = CountryUnits(*sub);
  for (std::int32_t i = 0; i < list.Count(); ++i) {
    const TUnit* u = list.GetItem(i);
    // Only reports whether a liner is waiting in the force pool; nothing is exchanged here.
    if (u && u->UnitType() == utLiner && u->InForcePool) return true;
  }
  return false;
}

}  // namespace veltrana
