/*
 * Derives a land unit's cost, size, combat values, force pool and oil need from its type and
 * whether it is a division, with exceptions for some countries and one optional rule. Base cost
 * and time come from a table indexed by unit type, and Cost then adjusts the figure for cheap
 * cavalry and divisions. The elite and heavy marks and the anti-tank setting exclude each other by
 * type: HasAntiTankField decides which a unit has, and setters for the other do nothing. Several
 * tests rely on the order of the unit type and force pool enums.
 */
#include "units/land_unit.h"

#include <array>

#include "countries/country_state.h"
#include "countries/sub_country.h"
#include "game/options.h"

namespace veltrana {

namespace {

// One row of the table below, which is indexed by the unit type's ordinal. Rows must follow the
// enum's order, and any left off the end would silently be zero.
struct CostTime {
  std::uint8_t Cost;
  std::uint8_t Time;
};

// Full-size units, utInfantry to utLeader.
constexpr std::array<CostTime, Ord(TUnitType::utLeader) + 1> kLandCostTime{{
    {3, 2},  {3, 3}, {5, 4}, {4, 4}, {8, 5},  {5, 3}, {4, 3},  {4, 3},  {6, 5},  {6, 5},
    {6, 5},  {5, 3}, {8, 4}, {0, 0}, {2, 1},  {0, 0}, {2, 2},  {0, 0},  {2, 1},  {2, 2},
    {4, 3},  {5, 3}, {6, 4}, {8, 4}, {8, 5},  {8, 3}, {10, 3}, {10, 3}, {10, 4}, {12, 4},
    {10, 4}, {6, 3}, {8, 3}, {8, 3}, {10, 3}, {8, 3}, {10, 3}, {3, 2},  {2, 0},
}};

// A range test: it holds only while the artillery types stay together in the enum, from
// utArtillery to utSelfPropelled.
bool IsArtillery(TUnitType t) {
  return InRange(t, TUnitType::utArtillery, TUnitType::utSelfPropelled);
}
bool IsAntiTank(TUnitType t) {
  return t == TUnitType::utTankDestroyer || t == TUnitType::utAntiTank ||
         t == TUnitType::utMotorizedAntiTank;
}
bool IsAntiAir(TUnitType t) {
  return InRange(t, TUnitType::utLightAntiAir, TUnitType::utMotorizedHeavyAntiAir);
}

// Before the countries are loaded no unit matches any country, so the national exceptions do not
// apply.
bool CountryIs(const TUnit& U, TNamedCountry nc) {
  return HasCountries() && Countries().Is(U.CountryObject(), nc);
}
bool CountryIs(const TUnit& U, TMajorCountries mc) {
  return HasCountries() && Countries().Is(U.CountryObject(), mc);
}
// The countries whose cavalry is the cheaper kind.
bool CheapCavalry(const TUnit& U) {
  return CountryIs(U, TMajorCountries::mcUSSR) || CountryIs(U, TNamedCountry::ncNationalistChina) ||
         CountryIs(U, TNamedCountry::ncCommunistChina) || CountryIs(U, TNamedCountry::ncMongolia);
}

}  // namespace

TLandUnit::TLandUnit(std::string InitName, bool Value, TCountryID InitCountry,
                     TUnitType InitUnitType, std::uint16_t InitYear, TUnitEntry Entry)
    : TUnit(std::move(InitName), InitCountry, InitUnitType, InitYear, Entry) {
  SetSmall(Value);
}

// The full-size figure, before any change for division or country. A type that is not a land type
// gives 0 instead of indexing beyond the table.
std::uint8_t TLandUnit::TableCost(TUnitType Type) {
  return IsLandType(Type) ? kLandCostTime[static_cast<std::size_t>(Type)].Cost : 0;
}

std::uint8_t TLandUnit::TableTime(TUnitType Type) {
  return IsLandType(Type) ? kLandCostTime[static_cast<std::size_t>(Type)].Time : 0;
}

// Covers the enum's run from utTankDestroyer to utMotorizedHeavyAntiAir, so a type inserted
// between them gains the anti-tank setting and loses the elite and heavy marks.
bool TLandUnit::HasAntiTankField() const {
  return InRange(UnitType(), TUnitType::utTankDestroyer, TUnitType::utMotorizedHeavyAntiAir);
}

void TLandUnit::SetElite(bool Value) {
  if (!HasAntiTankField()) PutField(kElite, Value ? 1 : 0);
}

void TLandUnit::SetHeavy(bool Value) {
  if (!HasAntiTankField()) PutField(kHeavy, Value ? 1 : 0);
}

// Other types report latNone without their stored field being read.
TLandAntiTank TLandUnit::AntiTank() const {
  return HasAntiTankField() ? static_cast<TLandAntiTank>(Field(kAntiTank)) : TLandAntiTank::latNone;
}

void TLandUnit::SetAntiTank(TLandAntiTank Value) {
  if (HasAntiTankField()) PutField(kAntiTank, static_cast<std::uint32_t>(Value));
}

void TLandUnit::SetReserve(TLandReserve Value) {
  // Only the low seven bits are kept: 0x85 would be stored as 0x05.
  PutField(kReserve, static_cast<std::uint32_t>(Value) & 0x7F);
}

TLandUnitSize TLandUnit::Size() const {
  using enum TUnitType;
  const TUnitType t = UnitType();
  switch (t) {
    case utInfantry:
    case utMilitia:
    case utTerritorial:
    case utGarrison:
    case utMotorized:
    case utMechanized:
    case utArmor: {
      if (Small()) return TLandUnitSize::lsDivision;
      const TSubCountry* sub = UnitSubCountry(*this);
      // Only mechanized and armor follow the country's UseArmyArmor; the other types here,
      // motorized among them, follow UseArmyInfantry. With the flag off, or no such country, a
      // full-size unit is a corps.
      const bool armour = t == utMechanized || t == utArmor;
      if (sub && ((armour && sub->UseArmyArmor) || (!armour && sub->UseArmyInfantry))) {
        return TLandUnitSize::lsArmy;
      }
      return TLandUnitSize::lsCorps;
    }
    case utPartisan:
      return TLandUnitSize::lsCorps;
    // Headquarters are army groups whether or not they are marked small.
    case utInfantryHQ:
    case utArmorHQ:
      return TLandUnitSize::lsArmyGroup;
    default:
      // Tested before the small mark, so these types are divisions even when not marked small.
      if (InRange(t, utArtillery, utSupply)) return TLandUnitSize::lsDivision;
      return Small() ? TLandUnitSize::lsDivision : TLandUnitSize::lsCorps;
  }
}

double TLandUnit::Attack() const {
  // Held as a double so that halving keeps the fraction: a combat value of 5 becomes 2.5, not 2.
  double attack = Combat();
  if (OptionOn(TOptionalRule::ChineseAttackWeakness) &&
      CountryIs(*this, TNamedCountry::ncNationalistChina)) {
    attack /= 2;
  }
  return attack;
}

double TLandUnit::AttackArmor() const {
  // The doubling applies to the already adjusted attack, so a halved 5 comes back to 5. Any
  // setting other than latAttDef gives no bonus.
  return AntiTank() == TLandAntiTank::latAttDef ? 2 * Attack() : Attack();
}

std::uint8_t TLandUnit::Bombardment() const {
  return IsArtillery(UnitType()) ? Combat() : 0;
}

std::uint8_t TLandUnit::AntiAir() const {
  // A combat value of 3 gives 12. The product is cut to a byte, so values up to 63 fit.
  return IsAntiAir(UnitType()) ? static_cast<std::uint8_t>(4 * Combat()) : 0;
}

std::uint8_t TLandUnit::CurrReorg() const {
  // Disruption takes away all reorganization points, except while the unit is invading.
  return Disrupted() && !Invading() ? 0 : Reorg();
}

std::uint8_t TLandUnit::Cost() const {
  const TUnitType t = UnitType();
  int value = TableCost(t);
  // The cheap price replaces the table's before the division rule, so a cheap cavalry division
  // costs (2 + 1) / 2 = 1.
  if (t == TUnitType::utCavalry && CheapCavalry(*this)) value = 2;
  // Supply units keep the table cost whatever their size.
  if (t == TUnitType::utSupply || !IsDivision()) return static_cast<std::uint8_t>(value);
  // Divisions cost half, rounded up, but armor takes half rounded down plus one. An even cost
  // shows the difference: 6 gives 4 for armor and 3 for the rest, while 5 gives 3 for both.
  if (t == TUnitType::utArmor) return static_cast<std::uint8_t>(value / 2 + 1);
  return static_cast<std::uint8_t>((value + 1) / 2);
}

std::uint8_t TLandUnit::ArmorPtsAttack() const {
  using enum TUnitType;
  switch (UnitType()) {
    case utArmorHQ:
    case utArmor:
    case utArmoredMarine:
    case utArmoredParatroop:
      return IsDivision() ? 1 : 2;
    default:
      return 0;
  }
}

std::uint8_t TLandUnit::ArmorPtsDefense() const {
  const TUnitType t = UnitType();
  // Anti-tank types count 2 on defense even as divisions, though they add nothing in attack.
  // Anti-air types do so only with an anti-tank setting; everything else defends with its attack
  // points.
  if (IsAntiTank(t) || (IsAntiAir(t) && AntiTank() != TLandAntiTank::latNone)) return 2;
  return ArmorPtsAttack();
}

std::uint8_t TLandUnit::MechPts() const {
  if (UnitType() != TUnitType::utMechanized) return 0;
  return IsDivision() ? 1 : 2;
}

// Picks the full-size pool by type, then moves a small unit to the next pool if its type has one
// for divisions. That step needs each division pool to come directly after its full-size pool in
// TForcePool.
TForcePool TLandUnit::ForcePool() const {
  using enum TUnitType;
  using enum TForcePool;
  // The result for types without a case below, such as utLeader.
  TForcePool pool = fpLeader;
  bool hasDivisionPool = false;
  switch (UnitType()) {
    case utInfantry:
      pool = fpInfantry;
      hasDivisionPool = true;
      break;
    case utCavalry:
      // The country decides the cavalry pool just as it decides the cost, so the two stay in step
      // through CheapCavalry.
      pool = CheapCavalry(*this) ? fpCavalry2 : fpCavalry3;
      hasDivisionPool = true;
      break;
    case utParatroop:
      pool = fpParatroop;
      hasDivisionPool = true;
      break;
    case utAirLanding:
      pool = fpAirLanding;
      break;
    case utAirCav:
      pool = fpAirCav;
      break;
    case utMarine:
      pool = fpMarine;
      hasDivisionPool = true;
      break;
    case utMountain:
      pool = fpMountain;
      hasDivisionPool = true;
      break;
    case utSki:
      pool = fpSki;
      break;
    case utEngineer:
    case utMotorizedEngineer:
    case utMarineEngineer:
      pool = fpEngineer;
      break;
    case utInfantryHQ:
      pool = fpInfantryHQ;
      break;
    case utArmorHQ:
      pool = fpArmorHQ;
      break;
    case utMilitia:
      pool = fpMilitia;
      break;
    case utWarlord:
      pool = fpWarlord;
      break;
    case utTerritorial:
      pool = fpTerritorial;
      break;
    case utGarrison:
      pool = fpGarrison;
      break;
    case utMotorized:
      pool = fpMotorized;
      hasDivisionPool = true;
      break;
    case utMechanized:
      pool = fpMechanized;
      hasDivisionPool = true;
      break;
    case utArmor:
      pool = fpArmor;
      hasDivisionPool = true;
      break;
    case utArmoredMarine:
      pool = fpArmoredMarine;
      break;
    case utArmoredParatroop:
      pool = fpArmoredParatroop;
      break;
    case utArtillery:
      pool = fpFieldArtillery4;
      break;
    case utMotorizedArtillery:
    case utRocket:
    case utRailwayGun:
      pool = fpFieldArtillery5;
      break;
    case utSelfPropelled:
      pool = fpFieldArtillery6;
      break;
    case utAntiTank:
      pool = fpAntiTank3;
      break;
    case utMotorizedAntiTank:
      pool = fpAntiTank4;
      break;
    case utTankDestroyer:
      pool = fpAntiTank5;
      break;
    case utLightAntiAir:
    case utHeavyAntiAir:
      pool = fpAntiAir4;
      break;
    case utMotorizedLightAntiAir:
    case utMotorizedHeavyAntiAir:
      pool = fpAntiAir5;
      break;
    case utSupply:
      pool = fpSupply;
      break;
    default:
      break;
  }
  // Small units of types with a single pool, such as engineers, stay in that pool. A small
  // infantry unit goes to the one after fpInfantry.
  return hasDivisionPool && Small() ? ForcePoolPlus(pool, 1) : pool;
}

TCurrency TLandUnit::OilNeeded() const {
  using enum TUnitType;
  switch (UnitType()) {
    case utMotorizedEngineer:
    case utMotorized:
    case utMechanized:
    case utArmor:
    case utArmoredMarine:
    case utMotorizedArtillery:
    case utRocket:
    case utSelfPropelled:
    case utTankDestroyer:
    case utMotorizedAntiTank:
    case utMotorizedLightAntiAir:
    case utMotorizedHeavyAntiAir:
      // Amounts are raw currency units: a division needs half of what a larger unit does.
      return TCurrency::FromRaw(IsDivision() ? 1000 : 2000);
    // Headquarters need a fixed amount, with no reduction for size.
    case utInfantryHQ:
      return TCurrency::FromRaw(4000);
    case utArmorHQ:
      return TCurrency::FromRaw(6000);
    default:
      // Types not listed, among them foot infantry and cavalry, need no oil.
      return {};
  }
}

}  // namespace veltrana
