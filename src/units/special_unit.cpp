/*
 * Answers what the special counters cost, how long they take, which force pool they belong to and
 * what their face shows, mainly by switching on the unit type. Cost and time come from one table
 * in enum order, except that a synthetic-oil plant carries its own cost. The subclasses mostly
 * pass a fixed type and start values up to the shared constructor. Factories also need their hex
 * set before they can be named or tested for use.
 */
#include "units/special_unit.h"

#include <array>
#include <string>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit_map.h"

namespace veltrana {

namespace {

struct SpecialCostTime {
  std::uint8_t Cost;
  std::uint8_t Time;
};

// utSynthOil to utBuildPoints.
constexpr std::array<SpecialCostTime, 10> kSpecialCostTime{{
    {8, 6},
    {2, 3},
    {8, 4},
    {2, 5},
    {4, 5},
    {5, 5},
    {15, 3},
    {4, 2},
    {0, 0},
    {0, 0},
}};

// The row is the type's distance from utSynthOil, so the table must keep the enum's order:
// utSynthOil reads row 0, {8, 6}, and the next type row 1, {2, 3}. Other types get null, which the
// callers turn into 0.
const SpecialCostTime* Entry(TUnitType t) {
  if (!IsSpecialType(t)) return nullptr;
  return &kSpecialCostTime[static_cast<std::size_t>(Ord(t) - Ord(TUnitType::utSynthOil))];
}

}  // namespace

TSpecialUnit::TSpecialUnit(TCountryID InitCountry, std::uint16_t InitYear, TUnitType InitUnitType,
                           TUnitEntry Entry_)
    : TUnit("", InitCountry, InitUnitType, InitYear, Entry_) {}

std::uint8_t TSpecialUnit::TableCost(TUnitType Type) {
  const SpecialCostTime* e = Entry(Type);
  return e ? e->Cost : 0;
}

std::uint8_t TSpecialUnit::TableTime(TUnitType Type) {
  const SpecialCostTime* e = Entry(Type);
  return e ? e->Time : 0;
}

std::uint8_t TSpecialUnit::Cost() const {
  // The table's 8 is not used for a plant on the map; its own BuildCost counts, and that is 0
  // until set. A unit of this type but another class costs 0.
  if (UnitType() == TUnitType::utSynthOil) {
    const auto* plant = dynamic_cast<const TSyntheticOilUnit*>(this);
    return plant ? plant->BuildCost : 0;
  }
  return TableCost(UnitType());
}

TForcePool TSpecialUnit::ForcePool() const {
  using enum TForcePool;
  switch (UnitType()) {
    case TUnitType::utSynthOil:
      return fpSynthOil;
    case TUnitType::utPilot:
      return fpPilot;
    case TUnitType::utFactory:
      return NeedsRepair ? fpFactoryRepair : fpFactory;
    case TUnitType::utFort:
      return fpFort1;
    case TUnitType::utOffensive:
      return fpOffensive;
    // Damaged oil lands here, and so do saved oil and build points.
    default:
      return fpOilRepair;
  }
}

TSpecialCounterFace TSpecialUnit::CounterFace() const {
  using enum TSpecialPicture;
  using enum TMajorCountries;
  TSpecialCounterFace face;
  // Vichy France has its own pictures of the points it keeps; its other
  // counters are French.
  bool vichyOwn = false;
  switch (UnitType()) {
    case TUnitType::utSynthOil:
      face = {spSynthOil, mcCommonwealth, "Synth. Oil", true, false};
      vichyOwn = true;
      break;
    case TUnitType::utPilot:
      face = {spPilot, mcCommonwealth, "Pilot", false, false};
      break;
    case TUnitType::utFactory:
      face = {spFactory, mcCommonwealth, "", false, false};
      break;
    case TUnitType::utFort:
      face = {spFort, mcCommonwealth, "Fort", false, true};
      break;
    case TUnitType::utOffensive:
      face = {spOffensive, mcCommonwealth, "Offensive", true, false};
      break;
    case TUnitType::utOilRepair:
      face = {spDamagedOil, mcCommonwealth, "Dmgd Oil", false, false};
      break;
    case TUnitType::utOilPoints:
      face = {spOilPoints, mcCommonwealth, std::to_string(Points()) + " OIL", false, false};
      vichyOwn = true;
      break;
    case TUnitType::utBuildPoints:
      face = {spBuildPoints, mcCommonwealth, std::to_string(Points()) + " BPs", false, false};
      vichyOwn = true;
      break;
    // Leaves before the major power is looked up, so an unlisted type keeps the blank default
    // face.
    default:
      return face;
  }
  // Without a controlling major power the Commonwealth picture set above stays.
  if (const TMajorCountry* major = ControllingMajorPower()) {
    face.PictureMajor = major->Value;
    // A factory held by Vichy France thus shows the French picture, its synthetic-oil plant the
    // Vichy one.
    if (face.PictureMajor == mcVichyFrance && !vichyOwn) face.PictureMajor = mcFrance;
  }
  return face;
}

TSyntheticOilUnit::TSyntheticOilUnit(TCountryID InitCountry, std::int16_t Row, std::int16_t Column,
                                     std::uint16_t InitYear)
    : TLocationUnit(InitCountry, InitYear, TUnitType::utSynthOil) {
  // The arguments come row first, but the point holds the column first.
  NewLocationHex = {Column, Row};
}

TFactoryUnit::TFactoryUnit(TCountryID InitCountry, std::int32_t FactoryIndex,
                           std::uint16_t InitYear, bool IsPermanent)
    : TLocationUnit(InitCountry, InitYear, TUnitType::utFactory), FactIndex(FactoryIndex) {
  SetPermanent(IsPermanent);
  NewLocationHex = kNoHex;
}

// Reads NewLocationHex, which the constructor leaves at kNoHex; set the hex before calling.
void TFactoryUnit::GenerateName() {
  SetName(UnitMap().GetCityPortNameProper(NewLocationHex) + "/" + std::to_string(FactIndex));
}

bool TDamagedFactoryUnit::Usable() const {
  const TUnitMapQueries& map = UnitMap();
  // Tested first, so a red factory needs neither a controlling major power nor a home country.
  if (map.GetFactorySingleType(NewLocationHex, FactIndex) == TSingleFactoryTypes::ftRed)
    return true;
  const TMajorCountry* major = ControllingMajorPower();
  const TGovernedArea* home = map.GetHexHomeCountry(NewLocationHex);
  if (!major || !home) return false;
  const TRelations r = major->StoredRelation(home->ID);
  return r == TRelations::crAligned || r == TRelations::crForcePool;
}

TSavedPoints::TSavedPoints(TCountryID InitCountry, std::uint8_t InitPoints, TUnitType InitUnitType)
    : TSpecialUnit(InitCountry, 1936, InitUnitType) {
  // CounterFace prints this number: 12 saved oil points read "12 OIL".
  SetPoints(InitPoints);
}

}  // namespace veltrana
