// What a hex holds for the economy and the players: names, cities by name,
// capacities, points, oil and shipping.

#include <algorithm>
#include <cstdio>
#include <string>

#include "countries/country_state.h"
#include "countries/country_unit_picks.h"
#include "countries/governed_area.h"
#include "countries/major_country.h"
#include "game/options.h"
#include "game/session.h"
#include "units/unit_location_text.h"
#include "recordlog/grl_state.h"
#include "tables/text_utils.h"
#include "units/map_stack.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "world/changed_terrain.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Answers questions about one hex by joining the map's site lists, labels, resource tables and the
// stack of units standing there. City searches share one walk over the city and port sites, which
// yields a hex that is both just once. Capacities and shipping read the port through PortAsUsed,
// so capture lowers a major port the same way for each. For oil, FPermResourceList says how many
// wells a hex has and FResourceList holds the damage of each one; production is the difference.
// OilDamage and OilRepair move that damage one well at a time and keep the changed-terrain list in
// step.
TSmallPoint PlaceHexOf(std::int32_t Column, std::int32_t Row) {
  return TSmallPoint{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
}

// The first character and every one after a space or a hyphen keep their
// case; the others are lower-cased, whole UTF-8 characters at a time.
std::string ProperCase(const std::string& Text) {
  std::string result;
  result.reserve(Text.size());
  bool keep = true;
  for (std::size_t i = 0; i < Text.size();) {
    std::size_t length = 1;
    const auto c = static_cast<unsigned char>(Text[i]);
    // The lead byte gives the length of the character: 0xC3 starts one of two bytes, 0xE2 one of
    // three, and anything below 0xC0 counts as one byte. Cutting inside a character would hand
    // LowerCase a broken piece. If the text ends too early, substr clips the last piece and the
    // loop ends.
    if (c >= 0xF0) {
      length = 4;
    } else if (c >= 0xE0) {
      length = 3;
    } else if (c >= 0xC0) {
      length = 2;
    }
    const std::string_view ch = std::string_view(Text).substr(i, length);
    result += keep ? std::string(ch) : LowerCase(ch);
    // Decides for the next character, so it must follow the append: "NEW YORK" becomes "New York",
    // and a letter after a hyphen keeps its case too.
    keep = ch == " " || ch == "-";
    i += length;
  }
  return result;
}

}  // namespace

// --- Names

std::string TMap::GetCityPortName(std::int32_t Column, std::int32_t Row) const {
  const std::int32_t label = GetCityPortLabel(Column, Row);
  // The range is tested before GetDeleted and GetItem, which take the label as an index. A hex
  // without a usable label yields an empty name, as does a label reading "None" below.
  if (label < 0 || label >= Labels.Count() || Labels.GetDeleted(label)) return {};
  std::string text = Labels.GetItem(label)->Text();
  if (text == "None") return {};
  return text;
}

std::string TMap::GetCityPortNameProper(std::int32_t Column, std::int32_t Row) const {
  return ProperCase(GetCityPortName(Column, Row));
}

std::string TMap::PortNameShort(std::int32_t Column, std::int32_t Row) const {
  const std::int32_t label = GetCityPortLabel(Column, Row);
  if (label < 0 || label >= Labels.Count() || Labels.GetDeleted(label)) return {};
  const std::string& shortName = Labels.GetItem(label)->ShortPortName();
  // A stored short name is returned with its own capitals; just the fallback goes through
  // ProperCase.
  return shortName.empty() ? GetCityPortNameProper(Column, Row) : shortName;
}

std::string TMap::GetSimpleHexName(std::int32_t Column, std::int32_t Row) const {
  // A sea hex is named by its sea area alone, with no coordinates, and gets an empty name when its
  // area id is not in the table. Other hexes end in their coordinates, so they have some text even
  // without a city or port.
  if (SeaHex(Column, Row)) {
    const std::uint8_t id = GetHexSeaArea(Column, Row);
    if (FSeaAreas != nullptr && id < FSeaAreas->Count()) return FSeaAreas->GetItem(id)->Name();
    return {};
  }
  std::string name = GetCityPortNameProper(Column, Row);
  if (!name.empty()) name += ' ';
  char bracket[32];
  // The brackets hold the row first and the column second, the reverse of the parameter order.
  std::snprintf(bracket, sizeof bracket, " [%d, %d]", Row, Column);
  return name + bracket;
}

std::vector<std::string> TMap::CityPortList(bool FindCity, bool FindPort) const {
  std::vector<std::string> names;
  // The two lists are added without comparing them, so a hex that is both a city and a port
  // appears twice when both flags are set. A site without a name adds an empty string.
  const auto add = [&](const TSiteList& list) {
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      if (list.GetDeleted(i)) continue;
      const TSmallPoint hex = list.GetItem(i)->Location;
      names.push_back(GetCityPortNameProper(hex.x, hex.y));
    }
  };
  if (FindCity) add(FCityList);
  if (FindPort) add(FPortList);
  return names;
}

namespace {

// The city sites, then the port sites that are not cities (the city site
// stands for a port that is also a city), deleted ones passed over.
template <class Visit>
void WalkCitySites(const TMap& Map, bool CityOnly, Visit&& visit) {
  const auto walk = [&](const TSiteList& list, bool ports) {
    for (std::int32_t i = 0; i < list.Count(); ++i) {
      if (list.GetDeleted(i)) continue;
      const TSmallPoint hex = list.GetItem(i)->Location;
      const bool city = Map.GetCity(hex.x, hex.y) != TCityTypes::cyNone;
      // The first pass has already visited the cities, so the port pass drops them. With CityOnly
      // the next test drops the remaining ports as well, and the second pass visits nothing.
      if (ports && city) continue;
      if (CityOnly && !city) continue;
      visit(hex);
    }
  };
  walk(Map.FCityList, false);
  walk(Map.FPortList, true);
}

// Country 255 is any country; else the hex's country or its home country.
bool InCountry(const TMap& Map, TSmallPoint Hex, std::uint8_t Country) {
  return Country == 255 || Map.GetHexCountryID(Hex.x, Hex.y) == Country ||
         Map.GetHexHomeCountryID(Hex.x, Hex.y) == Country;
}

}  // namespace

std::vector<TSmallPoint> TMap::CityMatches(const std::string& CName, std::uint8_t Country,
                                           bool CityOnly) const {
  // Both sides are upper-cased, so case does not matter. Matches come in the order of the walk,
  // city sites before ports, and FindCityInCountry relies on that when it takes the first one.
  const std::string wanted = UpperCase(CName);
  std::vector<TSmallPoint> matches;
  WalkCitySites(*this, CityOnly, [&](TSmallPoint hex) {
    if (UpperCase(GetCityPortName(hex.x, hex.y)) == wanted && InCountry(*this, hex, Country))
      matches.push_back(hex);
  });
  return matches;
}

TMap::TCityNameIndex TMap::CityNameIndex() const {
  // The index holds names and hexes as they are at this moment and must be built again when sites
  // or labels change. Countries are left out and tested at lookup, so a hex changing hands does
  // not make it stale.
  TCityNameIndex index;
  WalkCitySites(*this, false, [&](TSmallPoint hex) {
    index.push_back({UpperCase(GetCityPortName(hex.x, hex.y)), hex});
  });
  // Stable: the hexes of one name keep the walk's order.
  std::stable_sort(index.begin(), index.end(),
                   [](const TCityName& a, const TCityName& b) { return a.Name < b.Name; });
  return index;
}

std::vector<TSmallPoint> TMap::CityMatches(const TCityNameIndex& Index, const std::string& CName,
                                           std::uint8_t Country) const {
  const std::string wanted = UpperCase(CName);
  // The binary search needs the index sorted by upper-cased name, as CityNameIndex leaves it, and
  // must use the same comparison. The empty hex in the probe plays no part, since names alone are
  // compared. The result equals the other CityMatches with CityOnly false.
  const auto [first, last] =
      std::equal_range(Index.begin(), Index.end(), TCityName{wanted, {}},
                       [](const TCityName& a, const TCityName& b) { return a.Name < b.Name; });
  std::vector<TSmallPoint> matches;
  for (auto it = first; it != last; ++it) {
    if (InCountry(*this, it->Hex, Country)) matches.push_back(it->Hex);
  }
  return matches;
}

bool TMap::FindCity(const std::string& CName, std::int32_t& Column, std::int32_t& Row,
                    bool CityOnly) const {
  // 255 stands for any country, so several matches can put a question to the player.
  return FindCityInCountry(CName, 255, Column, Row, CityOnly);
}

bool TMap::FindCityInCountry(const std::string& CName, std::uint8_t Country, std::int32_t& Column,
                             std::int32_t& Row, bool CityOnly) const {
  const std::vector<TSmallPoint> matches = CityMatches(CName, Country, CityOnly);
  // On failure Column and Row keep the values the caller gave them.
  if (matches.empty()) return false;
  std::size_t chosen = 0;
  // The player is asked only when no country was given and several hexes match. With a country
  // given, the first match in walk order is taken silently.
  if (Country == 255 && matches.size() > 1) {
    std::vector<std::string> items;
    for (const TSmallPoint hex : matches) {
      const TGovernedArea* country = GetHexCountry(hex.x, hex.y);
      items.push_back(GetCityPortName(hex.x, hex.y) + ", " +
                      (country != nullptr ? country->Name() : std::string()));
    }
    // The list has no Cancel button; a closed list takes the first line.
    const std::optional<int> answer = CurrentSession().Messages().ChooseFromList(
        "map.choose_city", {"Choose City", "Choose the city:", std::move(items), false});
    // The answer is an index into the list, which has the same order as matches. No answer, or one
    // outside the list, leaves the first match chosen.
    if (answer && *answer >= 0 && static_cast<std::size_t>(*answer) < matches.size())
      chosen = static_cast<std::size_t>(*answer);
  }
  Column = matches[chosen].x;
  Row = matches[chosen].y;
  return true;
}

// --- Capacity and points

namespace {
TPortTypes PortAsUsed(const TMap& Map, std::int32_t Column, std::int32_t Row) {
  const TPortTypes port = Map.GetPort(Column, Row);
  // A captured major port works as a minor one: its naval limit, for instance, drops from 50000 to
  // 4 plus supply.
  if (port == TPortTypes::ptMajor && Map.GetCaptured(Column, Row)) return TPortTypes::ptMinor;
  return port;
}
}  // namespace

namespace {
std::uint8_t PlainAirStackingLimits(const TMap& Map, std::int32_t Column, std::int32_t Row) {
  const TPortTypes port = PortAsUsed(Map, Column, Row);
  // City and port come before terrain, so a city in the mountains still takes 3 air units and a
  // minor port there 2.
  if (port == TPortTypes::ptMajor || Map.GetCity(Column, Row) != TCityTypes::cyNone) return 3;
  if (port == TPortTypes::ptMinor) return 2;
  // The terrain is read under the weather: a frozen lake reads as clear and a frozen swamp as
  // forest, which raises their limit from 0 to 1.
  switch (Map.GetWeatherTerrain(Column, Row)) {
    case TTerrainTypes::teLake:
    case TTerrainTypes::teMountain:
    case TTerrainTypes::teSwamp:
    case TTerrainTypes::teDesertMountain:
    case TTerrainTypes::teQattaraDepression:
      return 0;
    default:
      return 1;
  }
}
}  // namespace

std::uint8_t TMap::AirStackingLimits(std::int32_t Column, std::int32_t Row,
                                     bool IgnoreAirStackingBonus) const {
  std::int32_t limit = PlainAirStackingLimits(*this, Column, Row);
  const TMapStack* stack = MapStack(Column, Row);
  // The stack's bonus is added to whatever the hex allows, even 0. A minor port with a bonus of 1
  // goes from 2 to 3.
  if (!IgnoreAirStackingBonus && stack != nullptr) limit += stack->AirUnitStackingBonus();
  return static_cast<std::uint8_t>(limit);
}

std::uint16_t TMap::NavalStackingLimits(std::int32_t Column, std::int32_t Row) const {
  switch (PortAsUsed(*this, Column, Row)) {
    case TPortTypes::ptMinor: {
      std::int32_t limit = 4;
      const TMapStack* stack = MapStack(Column, Row);
      // The null test sits in the loop condition, so a hex without a stack keeps the plain 4. Each
      // naval supply unit adds its value only while its supply is active: two active units of 2
      // give 4 + 2 + 2 = 8.
      for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
        const auto* naval = dynamic_cast<const TNavalUnit*>(stack->GetItem(i));
        if (naval != nullptr && naval->UnitType() == TUnitType::utNavalSupply &&
            naval->SupplyActive())
          limit += naval->NavalSupply();
      }
      return static_cast<std::uint16_t>(limit);
    }
    case TPortTypes::ptMajor:
      // In effect no limit, yet still within the 16 bits of the result.
      return 50000;
    default:
      return 0;
  }
}

std::uint8_t TMap::PossiblePointsInHex(std::int32_t Column, std::int32_t Row) const {
  const TCityTypes city = GetCity(Column, Row);
  const bool hasCity = city != TCityTypes::cyNone;
  const bool hasPort = GetPort(Column, Row) != TPortTypes::ptNone;
  // Capture and the size of the port make no difference here. A city with a port gives 8 and
  // either alone 4; a major capital doubles that, to 16 with a port and 8 without.
  std::uint8_t points = hasCity && hasPort ? 8 : (hasCity || hasPort ? 4 : 0);
  if (city == TCityTypes::cyMajorCapital) points = static_cast<std::uint8_t>(points * 2);
  return points;
}

std::uint8_t TMap::PossibleBPsSentToHex(std::int32_t Column, std::int32_t Row) const {
  std::int32_t points = 0;
  const TCityTypes city = GetCity(Column, Row);
  if (city == TCityTypes::cyMajorCapital) {
    points = 2;
  } else if (city != TCityTypes::cyNone) {
    points = 1;
  }
  // A captured major port adds nothing. A major capital with an uncaptured major port and 3 usable
  // factories comes to 2 + 1 + 3 = 6.
  if (GetPort(Column, Row) == TPortTypes::ptMajor && !GetCaptured(Column, Row)) ++points;
  points += FFactoryList.GetFactoryUsableCount(Column, Row);
  return static_cast<std::uint8_t>(points);
}

// --- Oil and resources

std::string TMap::GetHexResourceName(std::int32_t Column, std::int32_t Row,
                                     std::int32_t Index) const {
  std::string name = UnitLocationText({TUnitPlacement::upOnMap, Column, Row, TTurn::tJanFeb});
  // The number is added only where the hex has several resources, since the location alone names a
  // single one.
  if (GetResources(Column, Row) > 1) name += " #" + std::to_string(Index);
  return name;
}

std::uint8_t TMap::GetResources(std::int32_t Column, std::int32_t Row) const {
  const std::uint8_t mines = FPermResourceList.GetMines(Column, Row);
  // Mines take precedence: a hex with both reports its mines and leaves the wells out.
  return mines != 0 ? mines : FPermResourceList.GetOilWells(Column, Row);
}

bool TMap::GetOil(std::int32_t Column, std::int32_t Row) const {
  return FPermResourceList.GetOilWells(Column, Row) > 0;
}

std::uint8_t TMap::GetOilDamaged(std::int32_t Column, std::int32_t Row) const {
  const std::uint8_t wells = FPermResourceList.GetOilWells(Column, Row);
  // The wells are looked up under the major country that controls the hex now. A well with no
  // entry under that owner counts as undamaged.
  const TMajorCountry* owner = GetHexControlMajorCountry(Column, Row);
  std::uint8_t damaged = 0;
  for (std::int32_t index = 1; index <= wells; ++index) {
    TGameRes* res;
    if (FResourceList.Search(TSiteClass::OilResource, Column, Row, owner, index, res) &&
        static_cast<TOilResource*>(res)->Damaged)
      ++damaged;
  }
  return damaged;
}

void TMap::SetOilDamaged(std::int32_t Column, std::int32_t Row, std::uint8_t Value) {
  const std::uint8_t wells = FPermResourceList.GetOilWells(Column, Row);
  if (wells == 0) return;
  const TMajorCountry* owner = GetHexControlMajorCountry(Column, Row);
  // The signed difference from the present damage says how many wells to switch and which way.
  // With 3 wells, number 1 damaged and Value 2, the change is +1: well 1 is passed over and well 2
  // is marked. A Value above the number of wells marks those found and drops the rest.
  int change = static_cast<int>(Value) - GetOilDamaged(Column, Row);
  for (std::int32_t index = 1; index <= wells && change != 0; ++index) {
    TGameRes* res;
    if (!FResourceList.Search(TSiteClass::OilResource, Column, Row, owner, index, res)) continue;
    auto* oil = static_cast<TOilResource*>(res);
    if (change > 0 && !oil->Damaged) {
      oil->Damaged = true;
      --change;
    } else if (change < 0 && oil->Damaged) {
      oil->Damaged = false;
      ++change;
    }
  }
}

std::uint8_t TMap::GetOilProduction(std::int32_t Column, std::int32_t Row) const {
  const std::uint8_t wells = FPermResourceList.GetOilWells(Column, Row);
  if (wells == 0) return 0;
  // This cannot fall below zero, since GetOilDamaged counts at most one for each of the same
  // wells.
  return static_cast<std::uint8_t>(wells - GetOilDamaged(Column, Row));
}

std::uint8_t TMap::GetOilProductionLost(std::int32_t Column, std::int32_t Row) const {
  return FResourceList.OilResourcesLost(Column, Row);
}

std::uint8_t TMap::GetSynthOilProductionLost(std::int32_t Column, std::int32_t Row) const {
  return FResourceList.OilResourcesSynthLost(Column, Row);
}

std::uint8_t TMap::GetOilTargetProductionCount(std::int32_t Column, std::int32_t Row) const {
  const std::int32_t production = GetOilProduction(Column, Row);
  if (production == 0) return 0;
  // The subtraction is done in signed 32 bits and stopped at 0: with 2 wells producing and 3 lost,
  // an unsigned byte would wrap to 255.
  return static_cast<std::uint8_t>(std::max(0, production - GetOilProductionLost(Column, Row)));
}

std::uint8_t TMap::GetOilTargetCount(std::int32_t Column, std::int32_t Row) const {
  if (OptionOn(TOptionalRule::SyntheticOilPlants)) {
    // Under this rule the count ignores damage and losses. The GetOil test keeps out hexes that
    // have mines but no wells, which GetResources would otherwise count.
    return GetOil(Column, Row) ? GetResources(Column, Row) : 0;
  }
  return GetOilTargetProductionCount(Column, Row);
}

std::int32_t TMap::GetOilRealProductionLost(std::int32_t Column, std::int32_t Row) const {
  // Without the synthetic oil rule this is the loss capped at production: 3 producing with 5 lost
  // gives 3 - 0 = 3.
  return GetOilProduction(Column, Row) - GetOilTargetCount(Column, Row);
}

TUnit* TMap::OilDamage(std::int32_t OColumn, std::int32_t ORow) {
  // The well is marked before the test for a game being restored, so a restore sets the damage too
  // but adds no changed terrain and no counter.
  SetOilDamaged(OColumn, ORow, static_cast<std::uint8_t>(GetOilDamaged(OColumn, ORow) + 1));
  Session& session = CurrentSession();
  if (session.control.RestoringGame) return nullptr;
  session.changedTerrain->Add(TChangedTerrainTypes::ctOilDamaged, PlaceHexOf(OColumn, ORow), 0, 0);
  // A hex that no power holds has nobody to repair it.
  const TMajorCountry* holder = FFactoryList.GetFactoryHexControl(OColumn, ORow);
  if (holder == nullptr) return nullptr;
  TDamagedOilUnit* counter = PickOil(*holder);
  // The counter gets its hex and name before it moves to the repair pool. The effect scope is a
  // local object that lasts until the return, so the move takes place inside it.
  counter->NewLocationHex = PlaceHexOf(OColumn, ORow);
  counter->SetName(GetSimpleHexName(OColumn, ORow));
  TGRLEffectScope effect(session.GRL().GRLEffect);
  counter->MoveToRepairPool();
  return counter;
}

void TMap::OilRepair(std::int32_t OColumn, std::int32_t ORow) {
  // The changed-terrain entry is removed even when no well is damaged.
  CurrentSession().changedTerrain->Delete(TChangedTerrainTypes::ctOilDamaged,
                                          PlaceHexOf(OColumn, ORow), 0, 0);
  // Repairing a hex without damage must not wrap round to all wells damaged.
  const std::uint8_t damaged = GetOilDamaged(OColumn, ORow);
  if (damaged > 0) SetOilDamaged(OColumn, ORow, static_cast<std::uint8_t>(damaged - 1));
}

std::uint16_t TMap::GetSavedBuildTargetCount(std::int32_t Column, std::int32_t Row) const {
  const TMapStack* stack = MapStack(Column, Row);
  return static_cast<std::uint16_t>(stack != nullptr ? stack->BuildPoints() : 0);
}

std::uint16_t TMap::GetSavedOilTargetCount(std::int32_t Column, std::int32_t Row) const {
  const TMapStack* stack = MapStack(Column, Row);
  return static_cast<std::uint16_t>(stack != nullptr ? stack->OilPoints(false) : 0);
}

// --- Shipping

std::uint8_t TMap::GetShipped(std::int32_t Column, std::int32_t Row) const {
  // Each entry of this list is taken to be a TShippingHex, which the cast relies on without
  // checking. A hex not in the list has shipped 0.
  const TSite* site = FShippingList.Search(Column, Row);
  return site == nullptr ? 0 : static_cast<const TShippingHex*>(site)->Shipped;
}

void TMap::SetShipped(std::int32_t Column, std::int32_t Row, std::uint8_t Value) {
  // A hex that is not in the shipping list is left out of it, and the value is dropped.
  if (TSite* site = FShippingList.Search(Column, Row))
    static_cast<TShippingHex*>(site)->Shipped = Value;
}

bool TMap::IsShippingInHex(std::int32_t Column, std::int32_t Row) const {
  if (FShippingList.Search(Column, Row) == nullptr) return false;
  const TPortTypes port = PortAsUsed(*this, Column, Row);
  // The minor case already includes a major port the map reports as captured. The second case asks
  // the factory list for its own record of capture.
  return port == TPortTypes::ptMinor ||
         (port == TPortTypes::ptMajor && FFactoryList.GetCaptured(Column, Row));
}

bool TMap::IsShippingOutHex(std::int32_t Column, std::int32_t Row) const {
  if (FShippingList.Search(Column, Row) == nullptr) return false;
  // A major port qualifies only when captured, while any other listed hex does, even one without a
  // port. This is therefore wider than IsShippingInHex, which requires a port.
  return PortAsUsed(*this, Column, Row) != TPortTypes::ptMajor ||
         FFactoryList.GetCaptured(Column, Row);
}

bool TMap::IsStationHex(std::int32_t Column, std::int32_t Row) const {
  // Without rail there is no station, whatever stands in the hex. With rail, a city or port is
  // enough, and elsewhere a headquarters unit makes one.
  if (FRailHexes.Search(Column, Row) == nullptr) return false;
  if (CityOrPort(Column, Row)) return true;
  const TMapStack* stack = MapStack(Column, Row);
  return stack != nullptr && stack->HasUnit([](const TUnit& U) { return IsHQType(U.UnitType()); });
}

bool TMap::NoRoomForFactory(std::int32_t Column, std::int32_t Row) const {
  const TMapStack* stack = MapStack(Column, Row);
  const std::int32_t inHex = stack != nullptr ? stack->Factories() : 0;
  // Factories on their way count as if they had arrived, so that several moves cannot fill the
  // same place.
  const std::int32_t coming = FFactoryList.FactoriesMovingTo(Column, Row);
  const std::int32_t red = FFactoryList.GetFactoriesRed(Column, Row);
  const std::int32_t blue = FFactoryList.GetFactoriesBlue(Column, Row);
  const std::int32_t green = FFactoryList.GetFactoriesGreen(Column, Row);
  // There are two limits: 2 without the red factories and 3 with them. One blue and one coming
  // fill the hex at 2; two red alone leave room, and two red with one blue reach 3.
  return blue + green + inHex + coming >= 2 || red + blue + green + inHex + coming >= 3;
}

}  // namespace veltrana
