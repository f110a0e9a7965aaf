/*
 * Builds the standing orders of both sides and hands them out through the session.
 * FillStandingOrders replaces the session's orders and runs FillSide per side, which sets defaults
 * and then gives each qualifying country a list of units with setup hexes: a major power from the
 * reserve pool, a minor country from its sub-countries' units. A null list means the country takes
 * no part, an empty one that it has no units to place. Don't keep a reference from
 * StandingOrdersOf across a fill, as the fill replaces the object behind it.
 */
#include "pbem/standing_orders.h"

#include <cstdint>
#include <string>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/site.h"

namespace veltrana {

namespace {

using MC = TMajorCountries;
using UT = TUnitType;

// The casts are needed because braces do not allow narrowing from 32 to 16 bits.
TSmallPoint Hex(std::int32_t column, std::int32_t row) {
  return {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
}

// A militia stands at the city it is named after: in its home country
// first, else anywhere on the map; where no city has its name, at the
// capital of its major power.
TSmallPoint MilitiaHex(Session& session, const TUnit& U, const TMajorCountry& power) {
  // The searches fill these two, and they are read only after a search has returned true.
  std::int32_t column = -1;
  std::int32_t row = -1;
  const std::string name = U.GetName();
  if (session.map != nullptr) {
    if (session.map->FindCityInCountry(name, static_cast<std::uint8_t>(U.HomeCountry()), column,
                                       row, true)) {
      return Hex(column, row);
    }
    if (session.map->FindCity(name, column, row, true)) return Hex(column, row);
  }
  return power.Capital();
}

void FillMajorPower(Session& session, const TMajorCountry& power, TSO4UnitList& list) {
  if (session.unitStacks == nullptr || session.unitStacks->ReservePoolStack == nullptr) return;
  const TUnitStack& pool = *session.unitStacks->ReservePoolStack;
  for (std::int32_t i = 0; i < pool.Count(); ++i) {
    const TUnit* unit = pool.GetItem(i);
    // Units of different powers can share the one pool, so each is matched by its controlling
    // power.
    if (unit == nullptr || unit->ControllingMajorCountry() != power.ID || !unit->InReserve(false)) {
      continue;
    }
    TSO4Data item;
    item.UnitID = static_cast<std::uint16_t>(unit->ID);
    const auto* land = dynamic_cast<const TLandUnit*>(unit);
    // The special cases come before the capital: an lrCBV unit carries its own city hex, and a
    // militia is looked up by name.
    if (land != nullptr && land->Reserve() == TLandReserve::lrCBV) {
      item.SetupHex = Hex(land->CityColumn(), land->CityRow());
    } else if (unit->UnitType() == UT::utMilitia) {
      item.SetupHex = MilitiaHex(session, *unit, power);
    } else {
      item.SetupHex = power.Capital();
    }
    list.Add(item);
  }
}

// The first major port not captured; else the first port; else no hex.
TSmallPoint ShipHex(const Session& session) {
  if (session.map == nullptr) return kNoHex;
  const TSiteList& ports = session.map->PortList();
  for (std::int32_t i = 0; i < ports.Count(); ++i) {
    const TSite* port = ports.GetItem(i);
    if (port == nullptr) continue;
    const TSmallPoint at = port->Location;
    // With several such ports, the order of the port list decides.
    if (session.map->GetPort(at.x, at.y) == TPortTypes::ptMajor &&
        !session.map->GetCaptured(at.x, at.y)) {
      return at;
    }
  }
  // This fallback looks at neither port type nor capture. An empty list gives kNoHex.
  const TSite* first = ports.Count() > 0 ? ports.GetItem(0) : nullptr;
  return first != nullptr ? first->Location : kNoHex;
}

void FillMinorCountry(Session& session, const TMinorCountry& minor, TSO4UnitList& list,
                      bool AssignPilots) {
  const TCountryTable& all = session.countries->AllCountries;
  // FillSide has already tested the game and the countries for null, so both are used here without
  // a check.
  const std::uint16_t year = session.Game()->Date().Year;
  // Gathered once because two passes use them: the ordinary units, then the territorials.
  std::vector<const TSubCountry*> parts;
  for (int i = 0; i < all.Count(); ++i) {
    const TGovernedArea* area = all.GetItem(i);
    const TSubCountry* part = area != nullptr ? area->AsSubCountry() : nullptr;
    if (part != nullptr && area->Parent() == &minor) parts.push_back(part);
  }
  for (const TSubCountry* part : parts) {
    const TCountryUnitList& units = part->CUnits();
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      TUnit* unit = units.GetItem(i);
      // Territorials are left to the second pass, which depends on an option and uses another hex.
      if (unit == nullptr || !unit->Legal() || unit->UnitType() == UT::utTerritorial ||
          unit->BeenRemoved || unit->NotBuilt()) {
        continue;
      }
      TSO4Data item;
      item.UnitID = static_cast<std::uint16_t>(unit->ID);
      if (const auto* ship = dynamic_cast<const TNavalUnit*>(unit)) {
        // Ships must be at least two years old: in 1941 a ship of 1939 is listed and one of 1940
        // is not. They are handled before the rule for other units below, which asks for one year
        // and places at the capital.
        if (ship->SunkBeforeStart() || year - unit->Year() < 2) continue;
        item.SetupHex = ShipHex(session);
        list.Add(item);
        continue;
      }
      const auto* land = dynamic_cast<const TLandUnit*>(unit);
      if (land != nullptr && land->Reserve() == TLandReserve::lrReserve) continue;
      // Other units must date from an earlier year: in 1941 one of 1940 is listed and one of 1941
      // is not.
      if (unit->Year() >= year) continue;
      item.SetupHex = minor.Capital();
      list.Add(item);
      // Placed after the filters, so a pilot is recorded only for an air unit that was listed.
      if (AssignPilots && unit->IsAirUnit()) RecordPilotAssigned(session, *unit, true);
    }
  }
  if (!OptionOn(session, TOptionalRule::Territorials)) return;
  for (const TSubCountry* part : parts) {
    const TCountryUnitList& units = part->CUnits();
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      const TUnit* unit = units.GetItem(i);
      if (unit == nullptr || unit->UnitType() != UT::utTerritorial || unit->OnMap) continue;
      // A territorial sets up at the centre of its own sub-country, not at the minor country's
      // capital.
      list.Add({static_cast<std::uint16_t>(unit->ID), part->CenterHex()});
    }
  }
}

// Takes neutral major powers on the local player's side. Without a local power none qualifies.
bool QualifiesAsMajorPower(const TGovernedArea& area, const TMajorCountry* local) {
  const TMajorCountry* power = area.AsMajorCountry();
  return area.IsExactly(TCountryClass::MajorCountry) && power != nullptr && local != nullptr &&
         power->Side() == local->Side() && power->Neutral();
}

bool QualifiesAsMinorCountry(const Session& session, const TGovernedArea& area) {
  const CountryState& cs = *session.countries;
  const TMinorCountry* minor = area.AsMinorCountry();
  return area.IsExactly(TCountryClass::MinorCountry) && minor != nullptr &&
         !cs.CommonwealthMembers.test(area.ID) &&
         !cs.Is(&area, TNamedCountry::ncNetherlandsEastIndies) && !minor->CompletelyConquered &&
         minor->Neutral();
}

void FillSide(Session& session, TStandingOrders& orders, TSides side, bool AssignPilots) {
  const std::size_t s = SideIndex(side);
  // The resets come before the null test below, so a session without a game or countries still
  // ends up with valid defaults and no old lists.
  orders.SO1InitiativeOrders[s] = {};
  orders.SO2AligningMajorPowers[s].fill(DefaultAligningMajorPower(session.setup.scenario, side));
  orders.SO3ClaimOrders[s] = {};
  auto& lists = orders.SO4UnitLists[s];
  for (auto& list : lists) list.reset();
  if (session.countries == nullptr || session.Game() == nullptr) return;
  const TMajorCountry* local = session.Game()->LocalMajorPower();
  const TCountryTable& all = session.countries->AllCountries;
  const int count = static_cast<std::uint8_t>(all.Count());
  for (int i = 0; i < count; ++i) {
    const TGovernedArea* area = all.GetItem(i);
    if (area == nullptr || !area->LegalCountry()) continue;
    const bool major = QualifiesAsMajorPower(*area, local);
    if (!major && !QualifiesAsMinorCountry(session, *area)) continue;
    // The list is stored even if no unit is added, so the country still gets a row in the review
    // form of order 4.
    auto list = std::make_unique<TSO4UnitList>();
    if (major) {
      FillMajorPower(session, *area->AsMajorCountry(), *list);
    } else {
      FillMinorCountry(session, *area->AsMinorCountry(), *list, AssignPilots);
    }
    lists[static_cast<std::size_t>(i)] = std::move(list);
  }
}

}  // namespace

// Null means either a country number out of range or a country without a list; callers need not
// tell them apart.
const TSO4UnitList* TStandingOrders::List(TSides side, int country) const {
  if (country < 0 || country >= kStandingOrderCountries) return nullptr;
  return SO4UnitLists[SideIndex(side)][static_cast<std::size_t>(country)].get();
}

// Creates the orders on first use, so callers never meet a null. Orders made this way have not
// been through FillSide.
TStandingOrders& StandingOrdersOf(Session& session) {
  if (session.standingOrders == nullptr) session.standingOrders = std::make_shared<TStandingOrders>();
  return *session.standingOrders;
}

// Other scenarios fall to Germany or the Commonwealth; scBarbarossa changes the Allied answer to
// the USSR, and the two Pacific cases change the Axis answer to Japan.
TMajorCountries DefaultAligningMajorPower(TScenarioType scenario, TSides side) {
  const bool axis = side != TSides::sdAllied;
  switch (scenario) {
    case TScenarioType::scBarbarossa:
      return axis ? MC::mcGermany : MC::mcUSSR;
    case TScenarioType::scGuadalcanal:
    case TScenarioType::scDayOfInfamy:
      return axis ? MC::mcJapan : MC::mcCommonwealth;
    default:
      return axis ? MC::mcGermany : MC::mcCommonwealth;
  }
}

void FillStandingOrders(Session& session, bool AssignPilots) {
  // The lists of a game before are freed, not kept beside the new ones.
  session.standingOrders = std::make_shared<TStandingOrders>();
  // Taken after the replacement above, so both fills write into the new object.
  TStandingOrders& orders = *session.standingOrders;
  // Each unit's pilot is assigned once, though both sides list the same
  // minor countries.
  FillSide(session, orders, TSides::sdAxis, AssignPilots);
  FillSide(session, orders, TSides::sdAllied, false);
}

// Also records pilots for the listed air units of minor countries; to rebuild the lists without
// that, call FillStandingOrders with false.
void SetDefaultStandingOrders(Session& session) {
  FillStandingOrders(session, true);
}

}  // namespace veltrana
