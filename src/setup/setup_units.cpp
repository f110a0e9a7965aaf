/*
 * Converts units to set-up records and back, and reports how the records bear on a given unit.
 * SetBasics copies the common state of a unit into a record, and the GetUnit overrides later pick
 * or create a unit that answers to the record, returning null when none can be had. Some overrides
 * also mark the ship as damaged or face-down, or move the counterpart of a capital ship.
 * TSetupUnits orders the records by priority of set-up location, and its NeededCounts matches one
 * unit against the records and lists force pool candidates.
 */
#include "game/setup_units.h"

#include <array>

#include "countries/country_state.h"
#include "countries/country_unit_select.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/setup_groups.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_stack.h"

namespace veltrana {

namespace {

using enum TUnitType;

// Membership is a range over TUnitType, so inserting or moving enumerators there changes which
// kinds count as artillery throughout these functions.
bool IsArtilleryKind(TUnitType t) {
  return InRange(t, utArtillery, utMotorizedHeavyAntiAir);
}

bool IsEngineerKind(TUnitType t) {
  return InRange(t, utEngineer, utMarineEngineer);
}

// The record class a unit kind belongs to; it also chooses the branch of
// NeededCounts.
enum class TRecordClass : std::uint8_t {
  Land,
  Headquarters,
  Carrier,
  CapitalShip,
  Convoy,
  Naval,
  Air,
  SynthOil,
  Pilot,
  Fort,
  Offensive,
  OilPoints,
  BuildPoints,
  Plain,
};

// The tests run in order and the first match wins. Headquarters are tested before the land range,
// so a kind that satisfies both is matched by name in NeededCounts rather than counted as an
// ordinary land unit. Carriers likewise come before the capital ship range.
TRecordClass RecordClassOf(TUnitType t) {
  if (IsHQType(t)) return TRecordClass::Headquarters;
  if (InRange(t, utInfantry, utSupply)) return TRecordClass::Land;
  if (IsCarrierType(t)) return TRecordClass::Carrier;
  if (InRange(t, utBattleship, utASWEscort)) return TRecordClass::CapitalShip;
  if (t == utConvoy) return TRecordClass::Convoy;
  if (InRange(t, utAmphibious, utFrogmen)) return TRecordClass::Naval;
  if (IsAirType(t)) return TRecordClass::Air;
  switch (t) {
    case utSynthOil:
      return TRecordClass::SynthOil;
    case utPilot:
      return TRecordClass::Pilot;
    case utFort:
      return TRecordClass::Fort;
    case utOffensive:
      return TRecordClass::Offensive;
    case utOilPoints:
      return TRecordClass::OilPoints;
    case utBuildPoints:
      return TRecordClass::BuildPoints;
    default:
      return TRecordClass::Plain;
  }
}

// The sort priority of each kind of set-up location (lower first).
constexpr std::array<std::uint8_t, kSetupLocationTypeCount> kLocationPriority = {
    32,  // lAny
    31,  // lAnyControlledNotEnemyZOC
    11,  // lAligned
    21,  // lEurope
    18,  // lEuropeAsia
    16,  // lEuropeNoMed
    17,  // lEuropeMed
    19,  // lEuropeUSAEastCoast
    23,  // lPacific
    24,  // lAmerica
    25,  // lPacificAmerica
    26,  // lPacificAsia
    27,  // lPacificUSA
    29,  // lPacificUSAChina
    28,  // lPacificUSAWestCoast
    22,  // lAfrica
    30,  // lUSAEuropePacific
    12,  // lUSAWestCoast
    13,  // lUSAEastCoast
    15,  // lCountryCity
    14,  // lPorts
    3,   // lConstructionPool
    2,   // lRepairPool
    4,   // lProduction
    1,   // lReplacement
    10,  // lPartisan
    9,   // lCommunist
    7,   // lSpecificHex
    6,   // lWarlordHex
    5,   // lTransferPool
    20,  // lEuropeNotRumania
    8,   // lFascistTide
};
// A group the location table does not hold sorts after every group on the
// map and before the units that were off it.
constexpr std::uint8_t kUnknownGroupPriority = 33;

// The record's country as a country that fields units; null when the id
// names none.
const TSubCountry* SubCountryOf(TCountryID Country) {
  // The country table may not exist yet, so it is checked before the lookup. An id that names an
  // area which is not a sub-country also ends in null.
  if (!HasCountries()) return nullptr;
  const TGovernedArea* area = Countries().AllCountries.GetItem(Country);
  return area != nullptr ? area->AsSubCountry() : nullptr;
}

// Group numbers start at 1 and 0 means no group, so the table index is one less. With 40 entries,
// group 1 reads index 0, group 40 reads index 39, and group 41 gives null.
const TSetupLocation* LocationOf(const Session& session, std::uint16_t ValidLocation) {
  if (ValidLocation == 0 || !session.setupGroups) return nullptr;
  const auto& table = session.setupGroups->SetupLocationTable;
  if (ValidLocation > table.size()) return nullptr;
  return &table[ValidLocation - 1u];
}

// A null unit or one that is not a ship gives null, so callers can pass the result of a pick
// without checking it first.
TNavalUnit* AsShip(TUnit* U) {
  return dynamic_cast<TNavalUnit*>(U);
}

// The records of kind R that pass Counts.
template <class R, class Pred>
std::int32_t CountRecords(const TSetupUnits& Records, Pred Counts) {
  std::int32_t n = 0;
  for (std::int32_t i = 0; i < Records.Count(); ++i) {
    // The cast also accepts classes derived from R, so deriving one record class from another
    // makes its records count under both.
    const auto* record = dynamic_cast<const R*>(Records.GetItem(i));
    if (record && Counts(*record)) ++n;
  }
  return n;
}

}  // namespace

// --- The records -------------------------------------------------------------

TUnitType TSetupUnit::UnitType() const {
  // FUnitType holds the kind as it was stored, and the modification is applied on each read.
  // Matching and picking should go through this method, not the field.
  return TUnit::ModifiedUnitType(FUnitType);
}

// Takes a snapshot: later changes to the unit do not reach the record. Only the fields common to
// all records are filled here; details such as Small, BaseCost, Name or Points must be set
// separately.
void TSetupUnit::SetBasics(const TUnit& U) {
  FUnitType = U.UnitType();
  ValidLocation = U.SetupGroupIndex();
  SUULocation = U.Hex();
  OnMap = U.OnMap;
  AtSea = U.AtSea;
  UnitPlace = U.UnitPlace();
  ProdTurn = U.ProductionTurn;
  Section = U.Section();
  Sentry = U.Sentry();
  Country = U.Country();
}

std::string TSetupUnit::Description() const {
  return std::string(UnitTypeNames(UnitType()));
}

// A record class without its own override yields no unit, so callers must accept null.
TUnit* TSetupUnit::GetUnit(Session&) const {
  return nullptr;
}

std::string TLandSetupUnit::Description() const {
  std::string text = IsArtilleryKind(UnitType()) ? "Artillery" : TSetupUnit::Description();
  if (Small) text += " (Division)";
  return text;
}

// Artillery is picked without passing on the exact kind or the size, so any kind in the artillery
// range leads to the same request. Other land kinds, territorials aside, are picked by both kind
// and size.
TUnit* TLandSetupUnit::GetUnit(Session& session) const {
  const TSubCountry* country = SubCountryOf(Country);
  if (!country) return nullptr;
  const TUnitType kind = UnitType();
  if (IsArtilleryKind(kind)) return PickArtilleryUnit(session, *country);
  if (kind == utTerritorial) {
    const TKROVGame* game = session.Game();
    // Territorials are picked for the country now setting up and for the record's location, not
    // for the record's own country. If either is missing, no unit is returned.
    const TMajorCountry* settingUp = game ? CurrSetupCountry(session, *game) : nullptr;
    const TSetupLocation* location = LocationOf(session, ValidLocation);
    if (!settingUp || !location) return nullptr;
    return PickTerritorialUnit(session, *settingUp, *location);
  }
  return PickLandUnit(session, *country, kind, Small);
}

std::string TAirSetupUnit::Description() const {
  // The cost shown is computed from the kind and the base cost, so it need not equal the BaseCost
  // that GetUnit uses to pick the plane.
  return TSetupUnit::Description() + " (Cost " +
         std::to_string(TAirUnit::ComputeCost(UnitType(), BaseCost)) + ")";
}

TUnit* TAirSetupUnit::GetUnit(Session& session) const {
  const TSubCountry* country = SubCountryOf(Country);
  return country ? PickAirUnit(session, *country, UnitType(), BaseCost, 0) : nullptr;
}

TUnit* TNavalSetupUnit::GetUnit(Session& session) const {
  const TSubCountry* country = SubCountryOf(Country);
  if (!country) return nullptr;
  TUnit* found = PickNavalUnit(session, *country, UnitType());
  if (TNavalUnit* ship = AsShip(found)) {
    // A ship waiting in the repair pool is damaged, not face-down; either
    // travels as a record, so every computer holds the same ship.
    if (UnitPlace == TUnitPlacement::upRepair) {
      RecordNavalCombatDamage(session, *ship);
    } else if (FaceDown) {
      RecordFirstCycleStarted(session, *ship, true);
    }
  }
  return found;
}

TUnit* TFortSetupUnit::GetUnit(Session& session) const {
  TUnit* fort = CreateFortUnit(session, Country);
  // The hexsides belong to the record, so they are applied after creation, and only if a fort was
  // actually created.
  if (fort) fort->SetFortHexsides(Hexsides);
  return fort;
}

// This record creates its unit instead of picking an existing one, so the country id goes straight
// to the creating function without the SubCountryOf check.
TUnit* TFactorySetupUnit::GetUnit(Session& session) const {
  return CreateFactoryUnit(session, Country, true, false, false, 0);
}

TUnit* TSynthOilSetupUnit::GetUnit(Session& session) const {
  const TSubCountry* country = SubCountryOf(Country);
  return country ? PickSynthOilUnit(session, *country) : nullptr;
}

TUnit* TConvoySetupUnit::GetUnit(Session& session) const {
  return CreateConvoyUnit(session, Country, Country, Points, false);
}

TUnit* TOilPointsSetupUnit::GetUnit(Session& session) const {
  return CreateOilPointsUnit(session, Country, Points);
}

TUnit* TBuildPointsSetupUnit::GetUnit(Session& session) const {
  return CreateBuildPointsUnit(session, Country, Points);
}

TUnit* TPilotSetupUnit::GetUnit(Session& session) const {
  return CreateUnitOfType(session, Country, utPilot);
}

TUnit* TOffensiveSetupUnit::GetUnit(Session& session) const {
  return CreateUnitOfType(session, Country, utOffensive);
}

std::string TNamedSetupUnit::Description() const {
  return TSetupUnit::Description() + " " + Name;
}

TUnit* TNamedSetupUnit::GetUnit(Session& session) const {
  const TSubCountry* country = SubCountryOf(Country);
  return country ? PickNamedUnit(session, *country, Name) : nullptr;
}

TUnit* THeadquartersSetupUnit::GetUnit(Session& session) const {
  const TSubCountry* country = SubCountryOf(Country);
  return country ? PickHeadquarters(session, *country, Name) : nullptr;
}

// An original and its replacement share a name, and the Replacement flag decides which is fetched.
// When the record is on the map, the other of the pair is moved out of the way as a side effect,
// so calling this is more than a lookup.
TUnit* TCapitalShipSetupUnit::GetUnit(Session& session) const {
  const TSubCountry* country = SubCountryOf(Country);
  if (!country) return nullptr;
  TUnit* found = nullptr;
  if (Replacement) {
    found = PickShipReplacement(session, *country, Name);
    // The replacement set up on the map takes the place of the ship it replaces.
    if (OnMap) {
      if (TUnit* original = PickShipNotReplacement(session, *country, Name, false)) {
        PlaceUnitRemoved(session, *original);
      }
    }
  } else {
    found = PickShipNotReplacement(session, *country, Name, false);
    // The original set up on the map sends its replacement back to wait.
    if (OnMap) {
      if (TUnit* replacement = PickShipReplacement(session, *country, Name)) {
        const TKROVGame* game = session.Game();
        // A replacement dated later than the current year cannot wait in the reserve yet. In a
        // 1940 game a 1942 replacement goes to the future force pool, while one dated 1940 goes to
        // the reserve, as it does when there is no game to ask.
        if (game && replacement->Year() > game->Year()) {
          PlaceUnitInFutureForcePool(session, *replacement);
        } else {
          PlaceUnitInReserve(session, *replacement);
        }
      }
    }
  }
  if (FaceDown) {
    if (TNavalUnit* ship = AsShip(found)) RecordFirstCycleStarted(session, *ship, true);
  }
  return found;
}

// --- The table ---------------------------------------------------------------

TSetupUnits::TSetupUnits(const Session& session) : FSession(session) {
  SetSorted(true);
}

// Lower values sort first. No group gives 0, even for a record off the map, because that test
// comes first; any other record off the map gives 100. The result depends on ValidLocation and
// OnMap, so changing either on a record already in the table can leave it out of order.
std::uint8_t TSetupUnits::Priority(const TSetupUnit& Record) const {
  if (Record.ValidLocation == 0) return 0;
  if (!Record.OnMap) return 100;
  const TSetupLocation* location = LocationOf(FSession, Record.ValidLocation);
  if (!location) return kUnknownGroupPriority;
  return kLocationPriority[static_cast<std::size_t>(location->LType)];
}

// Priorities are widened before subtracting, so the difference can be negative: 1 against 33 gives
// -32. Records of equal priority compare as 0, whatever their country or kind.
std::int32_t TSetupUnits::Compare(const std::byte* Item1, const std::byte* Item2) const {
  return static_cast<std::int32_t>(Priority(*ObjectOf(Item1))) -
         static_cast<std::int32_t>(Priority(*ObjectOf(Item2)));
}

void TSetupUnits::NeededCounts(const TUnit& U, std::string& UTypeLabel, std::int32_t& NormalNeeded,
                               std::int32_t& ReserveNeeded,
                               std::unique_ptr<TUnitStack>& AvailableList) const {
  // The label and an empty list are set for every kind before the branch is chosen, so the list is
  // never null on return.
  const TUnitType kind = U.UnitType();
  UTypeLabel = std::string(UnitTypeNames(kind));
  AvailableList = std::make_unique<TUnitStack>();
  // The candidates: the units of the unit's country in the force pool that
  // pass Fits.
  const auto list = [&](auto Fits) {
    // A unit without a country or without a unit list leaves the candidates empty, though the
    // counts are still worked out from the records. Nothing excludes U itself from the candidates.
    const TGovernedArea* area = U.CountryObject();
    const TSubCountry* country = area ? area->AsSubCountry() : nullptr;
    if (!country || !country->FCUnits) return;
    const TCountryUnitList& units = *country->FCUnits;
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      TUnit* candidate = units.GetItem(i);
      if (candidate && candidate->InForcePool && Fits(*candidate)) {
        AvailableList->Append(candidate);
      }
    }
  };
  const auto sameKind = [kind](const TUnit& V) { return V.UnitType() == kind; };
  const TCountryID owner = U.Country();

  switch (RecordClassOf(kind)) {
    case TRecordClass::Land: {
      const bool small = U.Small();
      // Artillery kinds stand in for one another, and so do engineer kinds; all others must match
      // exactly. An artillery unit is therefore matched by a motorized heavy anti-air record, but
      // an infantry unit only by infantry.
      const auto matches = [kind](TUnitType t) {
        return (IsArtilleryKind(t) && IsArtilleryKind(kind)) ||
               (IsEngineerKind(t) && IsEngineerKind(kind)) || t == kind;
      };
      NormalNeeded = CountRecords<TLandSetupUnit>(*this, [&](const TLandSetupUnit& R) {
        return R.Country == owner && R.Small == small && matches(R.UnitType());
      });
      // Land records are not split by UnitPlace, so this is a fixed marker and not a tally; a real
      // count never falls below zero.
      ReserveNeeded = -2;
      if (IsArtilleryKind(kind)) {
        UTypeLabel = "Artillery group";
        list([](const TUnit& V) { return IsArtilleryKind(V.UnitType()); });
      } else if (IsEngineerKind(kind)) {
        UTypeLabel = "Engineer group";
        list([](const TUnit& V) { return IsEngineerKind(V.UnitType()); });
      } else {
        if (small) UTypeLabel += "/division";
        list([kind, small](const TUnit& V) {
          if (V.UnitType() != kind || V.Small() != small) return false;
          const auto* land = dynamic_cast<const TLandUnit*>(&V);
          return !land || land->Reserve() != TLandReserve::lrCBV;
        });
      }
      break;
    }
    case TRecordClass::Air: {
      const auto* plane = dynamic_cast<const TAirUnit*>(&U);
      const std::uint8_t baseCost = plane ? plane->BaseCost() : 0;
      const bool carrierPlane = kind == utCarrierAir;
      // Planes match on country, kind and base cost, but carrier planes ignore the cost. With two
      // records of cost 3 outside the reserve and one in it, a cost 3 plane of that kind gets 2
      // and 1; a cost 4 record adds to neither.
      const auto fits = [&](const TAirSetupUnit& R) {
        if (R.Country != owner || R.UnitType() != kind) return false;
        return carrierPlane || R.BaseCost == baseCost;
      };
      NormalNeeded = CountRecords<TAirSetupUnit>(*this, [&](const TAirSetupUnit& R) {
        return fits(R) && R.UnitPlace != TUnitPlacement::upReserve;
      });
      ReserveNeeded = CountRecords<TAirSetupUnit>(*this, [&](const TAirSetupUnit& R) {
        return fits(R) && R.UnitPlace == TUnitPlacement::upReserve;
      });
      if (carrierPlane) {
        list(sameKind);
        break;
      }
      UTypeLabel += "/ Cost = " + std::to_string(baseCost);
      list([kind, baseCost](const TUnit& V) {
        if (V.UnitType() != kind) return false;
        if (kind == utVWeapon) return true;
        const auto* other = dynamic_cast<const TAirUnit*>(&V);
        return other && other->BaseCost() == baseCost;
      });
      break;
    }
    case TRecordClass::Naval:
      NormalNeeded = CountRecords<TNavalSetupUnit>(*this, [&](const TNavalSetupUnit& R) {
        const TUnitType t = R.UnitType();
        // A liner record also counts towards a naval transport, but a transport record does not
        // count towards a liner.
        return R.Country == owner && (t == kind || (t == utLiner && kind == utNavalTransport));
      });
      ReserveNeeded = -2;
      list(sameKind);
      break;
    case TRecordClass::SynthOil:
      NormalNeeded = CountRecords<TSynthOilSetupUnit>(
          *this, [&](const TSynthOilSetupUnit& R) { return R.Country == owner; });
      ReserveNeeded = -2;
      list(sameKind);
      break;
    case TRecordClass::Headquarters: {
      const std::string name = U.Name();
      const bool named =
          CountRecords<THeadquartersSetupUnit>(
              *this, [&](const THeadquartersSetupUnit& R) { return R.Name == name; }) > 0;
      // Headquarters are individuals, so the result is a marker and not a number: -1 when a record
      // bears this name, -2 when none does.
      NormalNeeded = named ? -1 : -2;
      ReserveNeeded = -2;
      list(sameKind);
      break;
    }
    case TRecordClass::Carrier:
    case TRecordClass::CapitalShip: {
      const std::string name = U.Name();
      const auto* ship = dynamic_cast<const TNavalUnit*>(&U);
      // The name alone cannot tell an original from its replacement, so the flag must agree too. A
      // record for the replacement leaves the original at -2.
      const bool replacement = ship && ship->Replacement();
      const bool named =
          CountRecords<TCapitalShipSetupUnit>(*this, [&](const TCapitalShipSetupUnit& R) {
            return R.Name == name && R.Replacement == replacement;
          }) > 0;
      NormalNeeded = named ? -1 : -2;
      ReserveNeeded = -2;
      list(sameKind);
      break;
    }
    // Convoys, pilots, forts, offensives, points and plain kinds get only the label and the empty
    // list. Both counts keep whatever the caller put in them, so they must be initialised before
    // the call.
    default:
      break;
  }
}

}  // namespace veltrana
