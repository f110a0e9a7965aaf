// Where the map goes when a group is picked in the set-up tray, and the
// middle of the country setting up.

#include <algorithm>
#include <string_view>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "platform/view_notifications.h"
#include "game/setup_groups.h"
#include "setup/setup_tray_build.h"
#include "units/unit.h"
#include "world/map.h"
#include "world/named_places.h"
#include "world/sea_area.h"
#include "world/site.h"

namespace veltrana {

namespace {

using TLoc = TSetupLocationType;

// Gives no hex when the map or its table of named places is absent.
TSmallPoint Named(const Session& session, std::string_view Name) {
  return session.map != nullptr && session.map->NamedPlaces ? session.map->NamedPlaces->Of(Name)
                                                            : kNoHex;
}

// The first site of that name in the country, no hex when none.
TSmallPoint CityIn(const Session& session, const std::string& City, const char* Country) {
  // An unknown country ends the search here; the city is not looked for elsewhere.
  const TGovernedArea* area = Countries().AllCountries.FindData(Country);
  if (session.map == nullptr || area == nullptr) return kNoHex;
  const std::vector<TSmallPoint> found = session.map->CityMatches(City, area->ID, false);
  return found.empty() ? kNoHex : found.front();
}

// A minor country answers for itself; any other area takes the capital of its home country, or no
// hex if it has none.
TSmallPoint CapitalOf(const TGovernedArea* Area) {
  if (Area == nullptr) return kNoHex;
  if (const TMinorCountry* minor = Area->AsMinorCountry()) return minor->Capital();
  const TMinorCountry* home = Area->HomeCountry();
  return home != nullptr ? home->Capital() : kNoHex;
}

// Tests the unit's own country, not the power controlling it. A null unit belongs to nobody, so
// callers can pass the first unit of an empty stack unchecked.
bool UnitOf(const TUnit* U, TNamedCountry Country) {
  return U != nullptr && Countries().Is(U->CountryObject(), Country);
}
bool UnitOf(const TUnit* U, TMajorCountries Power) {
  return U != nullptr && Countries().Is(U->CountryObject(), Power);
}

// The first city of the map in the country, else its first port.
TSmallPoint CountrySiteHex(const Session& session, TCountryID Country) {
  // The map is used unchecked here, so the caller must know that there is one.
  const TMap& map = *session.map;
  // The whole city list is searched before the first port is looked at.
  for (const TSiteList* list : {&map.CityList(), &map.PortList()}) {
    for (std::int32_t i = 0; i < list->Count(); ++i) {
      const TSmallPoint hex = list->GetItem(i)->Location;
      if (map.GetHexCountryID(hex.x, hex.y) == Country) return hex;
    }
  }
  return kNoHex;
}

// Goes through the group's countries in list order and returns at the first that settles a place.
// The special pairs of country and unit are tested before the general rules, which would otherwise
// send the map to a capital or a first city.
TSmallPoint CountryCityHex(Session& session, const TSetupLocation& Loc, const TUnit* U) {
  const CountryState& countries = Countries();
  // A group that names only a city has a count of 0, although AddCountryCitySetupGroup puts the
  // country of the city's hex into CountryInfo. The count, not the list, therefore tells the two
  // kinds apart.
  if (Loc.CountryCount == 0) {
    if (session.map == nullptr) return kNoHex;
    const std::vector<TSmallPoint> found =
        session.map->CityMatches(Loc.CityName, Loc.CityCountry, false);
    return found.empty() ? kNoHex : found.front();
  }
  // The count and the list can differ in length, so the shorter one bounds the loop: a count of 3
  // with an empty list gives no entries and, in the end, no hex.
  const int entries = std::min<int>(Loc.CountryCount, static_cast<int>(Loc.CountryInfo.size()));
  for (int i = 0; i < entries; ++i) {
    const TGovernedArea* area = countries.AllCountries.GetItem(Loc.CountryInfo[static_cast<std::size_t>(i)].Country);
    if (area == nullptr) continue;
    if (countries.Is(area, TMajorCountries::mcChina) && UnitOf(U, TMajorCountries::mcJapan)) {
      return Named(session, "Chengchow");
    }
    if (countries.Is(area, TMajorCountries::mcUnitedStates) &&
        UnitOf(U, TMajorCountries::mcUnitedStates)) {
      return Named(session, "San Diego");
    }
    if (area->Name() == "Belgium") return Named(session, "Paris");
    // The declaration-of-war phase sets minor countries up in sub-phases of
    // its own, which centre on the first unit's capital; that phase does not
    // set up through the tray yet.
    const bool minor = area->AsMinorCountry() != nullptr && area->AsMajorCountry() == nullptr;
    const TGovernedArea* parent = area->Parent();
    // In a list of several entries a minor country counts only if it is its own parent or its
    // parent is a major power. Entries include dependent countries and exclusions, so one named
    // country with one dependent already makes two.
    if (minor && (entries == 1 || parent == area ||
                  (parent != nullptr && parent->AsMajorCountry() != nullptr))) {
      if (countries.Is(area, TNamedCountry::ncBurma) &&
          UnitOf(U, TNamedCountry::ncNationalistChina)) {
        // This side effect is why the method takes a session it may change.
        session.Views().ShowHexControl();
        return TSmallPoint{124, 90};
      }
      return CapitalOf(area);
    }
    // A country without a city or port on the map does not end the search; the next entry is
    // tried.
    if (area->HasHexes && session.map != nullptr) {
      const TSmallPoint hex = CountrySiteHex(session, area->ID);
      if (hex != kNoHex) return hex;
    }
  }
  return kNoHex;
}

}  // namespace

// Averages the positions of the power's land hexes, weighted so that cities and ports pull the
// centre towards them. Falls back on the capital when the average would say little.
TSmallPoint CountryCentre(const Session& session) {
  const TMajorCountry* power = SetupCountryNow(session);
  if (power == nullptr || session.map == nullptr) return kNoHex;
  const TMap& map = *session.map;
  // Indexed by the city and port values of the hex. Each land hex weighs at least 1: a plain hex
  // in column 10 and a hex of the highest city value without a port in column 20 give (10 + 20000)
  // / 1001, cut to column 19.
  static constexpr int kCityWeight[] = {1, 100, 500, 1000};
  static constexpr int kPortWeight[] = {0, 100, 200};
  long long total = 0, columns = 0, rows = 0;
  // The limits start out reversed, so the first hex counted sets all four.
  int minColumn = kMapColumns, maxColumn = -1, minRow = kMapRows, maxRow = -1;
  // Not the whole map: the eastern half and the top rows stay out.
  for (int row = 11; row <= 194; ++row) {
    for (int column = 0; column <= 179; ++column) {
      if (map.GetHexCountryID(column, row) != power->ID) continue;
      const TTerrainTypes terrain = map.GetTerrain(column, row);
      if (terrain == TTerrainTypes::teSea || terrain == TTerrainTypes::teLake) continue;
      const int weight = kCityWeight[static_cast<int>(map.GetCity(column, row))] +
                         kPortWeight[static_cast<int>(map.GetPort(column, row))];
      total += weight;
      columns += static_cast<long long>(weight) * column;
      rows += static_cast<long long>(weight) * row;
      minColumn = std::min(minColumn, column);
      maxColumn = std::max(maxColumn, column);
      minRow = std::min(minRow, row);
      maxRow = std::max(maxRow, row);
    }
  }
  // The zero test must come before the divisions below. A spread of exactly 100 columns and 80
  // rows is still averaged; one more in either direction gives the capital, since the middle of
  // scattered land may lie far from any of it.
  if (total == 0 || maxColumn - minColumn > 100 || maxRow - minRow > 80) return CapitalOf(power);
  return TSmallPoint{static_cast<std::int16_t>(columns / total),
                     static_cast<std::int16_t>(rows / total)};
}

// Looks only at the first unit of the stack and at the group's location. Location types with a
// fixed answer return from the switch; the rest, Europe and Pacific/Asia among them, fall through
// to rules that depend on the unit's country, and the order of those rules decides which one wins.
TSmallPoint TSetupStack::CenterMapHex(bool ViewerListsUnits) const {
  Session& session = CurrentSession();
  const TUnit* U = Count() > 0 ? GetItem(0) : nullptr;
  // Stands before the switch so that it holds for whatever location the group has.
  if (UnitOf(U, TNamedCountry::ncCommunistChina)) return Named(session, "Sian");
  switch (Loc.LType) {
    case TLoc::lAligned: {
      // A saved game keeps the group's place but not its country: a
      // restored group is the home of its first unit, as the tray made it.
      if (!Loc.CountryInfo.empty()) {
        return CapitalOf(Countries().AllCountries.GetItem(Loc.CountryInfo[0].Country));
      }
      return U != nullptr
                 ? CapitalOf(Countries().AllCountries.GetItem(ArrivalHomeCountry(session, *U)))
                 : kNoHex;
    }
    case TLoc::lPacific:
      return CityIn(session, "Honolulu", "United States");
    case TLoc::lAmerica:
      return CityIn(session, "Halifax", "Canada");
    case TLoc::lPacificUSA:
    case TLoc::lPacificUSAChina:
    case TLoc::lPacificUSAWestCoast:
    case TLoc::lUSAWestCoast:
      return CityIn(session, "Los Angeles", "United States");
    case TLoc::lAfrica:
      return CityIn(session, "Mombasa", "Kenya");
    case TLoc::lUSAEastCoast:
      return CityIn(session, "Washington", "United States");
    case TLoc::lCountryCity:
      return CountryCityHex(session, Loc, U);
    case TLoc::lPorts: {
      // Without sea areas this is false, and the general branch below then gives no hex.
      const bool baltic = session.seaAreas != nullptr &&
                          session.seaAreas->FindSAID("Baltic Sea") == Loc.SeaAreaID;
      const TScenarioType scenario = session.setup.scenario;
      if (UnitOf(U, TMajorCountries::mcUSSR) && baltic &&
          (scenario == TScenarioType::scFascistTide || scenario == TScenarioType::scGlobalWar)) {
        return Named(session, "Leningrad");
      }
      const TKROVGame* game = session.Game();
      // A missing game, or any side but the Axis, counts as Allied.
      const TSides side =
          game != nullptr && game->Side() == TSides::sdAxis ? TSides::sdAxis : TSides::sdAllied;
      return session.seaAreas != nullptr ? session.seaAreas->SeaAreaHex(Loc.SeaAreaID, 0, side)
                                         : kNoHex;
    }
    case TLoc::lPartisan: {
      const TMinorCountry* home = U != nullptr && U->CountryObject() != nullptr
                                      ? U->CountryObject()->AsMinorCountry()
                                      : nullptr;
      // Uses the original capital, where the other cases ask for the current one through
      // CapitalOf.
      return home != nullptr ? home->OriginalCapitalField() : kNoHex;
    }
    case TLoc::lSpecificHex:
    case TLoc::lWarlordHex:
      // The hex is stored in the location itself, so no lookup can fail.
      return TSmallPoint{static_cast<std::int16_t>(Loc.SpecificColumn),
                         static_cast<std::int16_t>(Loc.SpecificRow)};
    case TLoc::lFascistTide:
      return Named(session, "Suez");
    default:
      break;
  }
  const bool europe = Loc.LType == TLoc::lEurope;
  const bool pacificAsia = Loc.LType == TLoc::lPacificAsia;
  if (pacificAsia && UnitOf(U, TMajorCountries::mcUSSR)) return Named(session, "Vladivostok");
  if (europe && UnitOf(U, TMajorCountries::mcUSSR)) {
    using enum TScenarioType;
    const TScenarioType s = session.setup.scenario;
    // In the scenario table these five open in tMayJun 1941 or earlier; Waking Giant, opening in
    // tNovDec 1941, gets Moscow.
    const bool minsk = s == scBarbarossa || s == scFascistTide || s == scMissedTheBus ||
                       s == scLebensraum || s == scGlobalWar;
    return Named(session, minsk ? "Minsk" : "Moscow");
  }
  // Asks for the controlling power, so units of other countries under the Commonwealth count as
  // well. The unit is called directly here, hence the null test.
  if (pacificAsia && U != nullptr && U->ControllingMajorPower() != nullptr &&
      U->ControllingMajorPower()->Value == TMajorCountries::mcCommonwealth) {
    return CityIn(session, "Calcutta", "India");
  }
  if (pacificAsia && UnitOf(U, TMajorCountries::mcFrance)) {
    return CityIn(session, "Hanoi", "French Indo-China");
  }
  const TKROVGame* game = session.Game();
  // In 1939 the rule does not apply and the search goes on below; from 1940 it does.
  if (europe && UnitOf(U, TMajorCountries::mcFrance) && game != nullptr &&
      game->Date().Year > 1939) {
    return Named(session, "Libreville");
  }
  const TMajorCountry* settingUp = SetupCountryNow(session);
  if (settingUp != nullptr && settingUp->Value == TMajorCountries::mcVichyFrance) {
    return Named(session, "Vichy");
  }
  // The power's centre is a last resort, worked out only if the caller asks for it.
  return ViewerListsUnits ? CountryCentre(session) : kNoHex;
}

// When no rule gives a place, the view stays where it is.
void TSetupStack::CenterMap(bool ViewerListsUnits) const {
  const TSmallPoint hex = CenterMapHex(ViewerListsUnits);
  if (hex == kNoHex) return;
  CurrentSession().Views().CenterSelectedMapOn(hex.x, hex.y);
}

}  // namespace veltrana
