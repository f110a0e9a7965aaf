/*
 * Turns a short unit location into a full one and words it for messages and lists. Most text
 * functions first expand a hex or location through ExpandUnitLocation, which asks the current
 * session's map whether it is land or sea, and then pick a place, country or sea area name. The
 * lookups return null or an empty string when the session lacks the map, countries or sea areas,
 * and the text then shrinks to what is known, often just the coordinates. The session is read on
 * each call, so the same hex can read differently as the countries change.
 */
#include "units/unit_location_text.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/session.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// Indexed by the value of TUnitPlacement, so the order must follow the enum, and a new placement
// needs its text here at the same position.
constexpr std::array<std::string_view, kUnitPlacementCount> kPlacementTexts{
    "",  // on the map: told by the hex
    "Moving",
    "Setting Up",
    "Reserve Pool",
    "Transfer Pool",
    "Production",
    "Construction Pool",
    "Repair Pool",
    "Force Pool",
    "Future Force Pool Addition",
    "Lend Lease Pool",
    "Broken Down Pool",
    "Internment Pool",
    "Conquered",
    "Scrapped",
    "Removed",
    "Destroyed",
};

// "<text> [row, column]"; a place without a text reads as its coordinates.
std::string WithCoordinates(const std::string& Text, std::int32_t Row, std::int32_t Column) {
  // Two 32-bit numbers at their longest take 11 characters each, so the text needs at most 27
  // bytes with its end mark. Row comes before Column here, the reverse of most functions in this
  // file; callers with a hex pass y, then x.
  char coordinates[32];
  std::snprintf(coordinates, sizeof coordinates, "[%d, %d]", Row, Column);
  return Text.empty() ? std::string(coordinates) : Text + " " + coordinates;
}

// "<place>, <country>", or whichever of the two there is.
std::string PlaceWithCountry(const std::string& Place, const std::string& Country) {
  if (Place.empty()) return Country;
  if (Country.empty()) return Place;
  return Place + ", " + Country;
}

// Sea areas are numbered from 0, so an ID equal to the count is already out of range.
const TSeaArea* SeaAreaNumbered(const Session& session, std::uint8_t ID) {
  if (!session.seaAreas || ID >= session.seaAreas->Count()) return nullptr;
  return session.seaAreas->GetItem(ID);
}

// Vichy France is in play only if it exists and is a legal country; this decides how French hexes
// read.
bool VichyFranceLegal(const CountryState& countries) {
  const TMajorCountry* vichy = countries.Major(TMajorCountries::mcVichyFrance);
  return vichy != nullptr && vichy->LegalCountry();
}

// The country a land hex stands for: a contested part, or Vichy France out
// of play, reads as its home country. Null for a hex of no country.
const TGovernedArea* HexCountry(const Session& session, std::int32_t Column, std::int32_t Row) {
  const TGovernedArea* country = session.map ? session.map->GetHexCountry(Column, Row) : nullptr;
  if (country == nullptr || !session.countries) return nullptr;
  const CountryState& countries = *session.countries;
  const TSubCountry* sub = country->AsSubCountry();
  if ((sub != nullptr && sub->Contested) ||
      (countries.Is(country, TMajorCountries::mcVichyFrance) && !VichyFranceLegal(countries))) {
    // Only one step is taken towards the home country, and the result is not tested again.
    country = country->HomeCountry();
  }
  return country;
}

std::string CountryText(const Session& session, std::int32_t Column, std::int32_t Row) {
  const TGovernedArea* country = HexCountry(session, Column, Row);
  if (country == nullptr) return {};
  // With Vichy France in play, the hexes that still belong to France are the occupied part.
  // session.countries can be used unchecked because HexCountry returns null without it.
  if (session.countries->Is(country, TMajorCountries::mcFrance) &&
      VichyFranceLegal(*session.countries)) {
    return "Occupied France";
  }
  return country->Name();
}

std::string CityPortName(const Session& session, TSmallPoint Hex) {
  return session.map ? session.map->GetCityPortNameProper(Hex.x, Hex.y) : std::string();
}

}  // namespace

TUnitLocationFull ExpandUnitLocation(const TUnitLocation& Location) {
  TUnitLocationFull full;
  full.UnitPlace = Location.UnitPlace;
  full.Column = Location.Column;
  full.Row = Location.Row;
  full.ProdTurn = Location.ProdTurn;
  full.OnMap = Location.UnitPlace == TUnitPlacement::upOnMap;
  // Off the map the sea and section fields keep their defaults, and -1 keeps the column and row
  // from passing for a real hex.
  if (!full.OnMap) {
    full.Column = full.Row = -1;
    full.OnLand = full.AtSea = false;
    full.RefCol = full.RefRow = -1;
    return full;
  }
  full.Hex = TSmallPoint{static_cast<std::int16_t>(Location.Column),
                         static_cast<std::int16_t>(Location.Row)};
  // The grid check comes first so that the map is not asked about a hex outside it. A hex off the
  // grid ends up neither at sea nor on land.
  const bool inside = TMap::LegalHex(Location.Column, Location.Row);
  const Session& session = CurrentSession();
  const TMap* map = session.map.get();
  full.AtSea = inside && map != nullptr && map->SeaHex(Location.Column, Location.Row);
  if (full.AtSea) {
    full.OnLand = false;
    full.SeaAreaID = map->GetHexSeaArea(Location.Column, Location.Row);
    // Box 0 stands when the sea area cannot be found.
    std::int32_t box = 0;
    TSides side = TSides::sdNone;
    if (const TSeaArea* seaArea = SeaAreaNumbered(session, full.SeaAreaID))
      seaArea->FindSeaBox(Location.Column, Location.Row, box, side);
    full.Section = static_cast<TSectionRange>(box);
  } else {
    // Without a map, each hex on the grid reads as land.
    full.OnLand = inside;
    full.SeaAreaID = 0;
    full.Section = 0;
  }
  full.RefCol = full.Column;
  full.RefRow = full.Row;
  return full;
}

TUnitLocationFull MapLocationFull(TSmallPoint Hex) {
  return MapLocationFullXY(Hex.x, Hex.y);
}

TUnitLocationFull MapLocationFullXY(std::int32_t Column, std::int32_t Row) {
  // The turn is only a filler, as ProdTurn matters for units in production.
  return ExpandUnitLocation({TUnitPlacement::upOnMap, Column, Row, TTurn::tJanFeb});
}

std::string LocationFullText(const TUnitLocationFull& Location) {
  if (Location.UnitPlace != TUnitPlacement::upOnMap) {
    // A pool reads by its name alone, without coordinates.
    return std::string(kPlacementTexts[static_cast<std::size_t>(Location.UnitPlace)]);
  }
  if (Location.Hex == kNoHex || !TMap::LegalHex(Location.Column, Location.Row)) return "None";
  const Session& session = CurrentSession();
  if (Location.AtSea) {
    const TSeaArea* seaArea = SeaAreaNumbered(session, Location.SeaAreaID);
    // An unknown sea area leaves the name empty, so only the coordinates show.
    return WithCoordinates(seaArea != nullptr ? seaArea->Name() : std::string(), Location.Row,
                           Location.Column);
  }
  return WithCoordinates(PlaceWithCountry(CityPortName(session, Location.Hex),
                                          CountryText(session, Location.Column, Location.Row)),
                         Location.Row, Location.Column);
}

std::string HexLocationText(TSmallPoint Hex) {
  return LocationFullText(MapLocationFull(Hex));
}

std::string UnitLocationText(const TUnitLocation& Location) {
  return LocationFullText(ExpandUnitLocation(Location));
}

std::string UnitLocationTextWithSection(const TUnitLocation& Location) {
  const TUnitLocationFull full = ExpandUnitLocation(Location);
  std::string text = LocationFullText(full);
  // The box is added only for a hex at sea: one in box 3 ends in " [Section 3]".
  if (full.OnMap && full.AtSea) text += " [Section " + std::to_string(full.Section) + "]";
  return text;
}

std::string HexPlaceNameWithCountry(TSmallPoint Hex) {
  const Session& session = CurrentSession();
  const TGovernedArea* country = HexCountry(session, Hex.x, Hex.y);
  std::string countryText;
  if (country != nullptr) {
    const CountryState& countries = *session.countries;
    // The names are chosen here and not through CountryText, so a French hex reads by the
    // country's own name even while Vichy France is in play.
    if (countries.Is(country, TNamedCountry::ncNetherlandsEastIndies)) {
      countryText = "Neth. East Indies";
    } else if (countries.Is(country, TNamedCountry::ncTerritoryOfNewGuinea)) {
      countryText = "Terr. of New Guinea";
    } else if (countries.Is(country, TNamedCountry::ncAleutianIslands)) {
      countryText = "Aleut. Islands";
    } else {
      countryText = country->Name();
    }
  }
  return PlaceWithCountry(CityPortName(session, Hex), countryText);
}

std::string HexCityNameOrLocationText(TSmallPoint Hex) {
  const std::string name = CityPortName(CurrentSession(), Hex);
  // A hex without a city or port falls back to the full wording, which covers sea areas, countries
  // and "None".
  if (name.empty()) return HexLocationText(Hex);
  return WithCoordinates(name, Hex.y, Hex.x);
}

std::string HexPlaceNameWithCoords(TSmallPoint Hex) {
  const Session& session = CurrentSession();
  std::string name = CityPortName(session, Hex);
  if (name.empty()) {
    // A country without an abbreviation of its own reads by its name.
    if (const TGovernedArea* country = HexCountry(session, Hex.x, Hex.y)) {
      // Only a TSubCountry carries an abbreviation. A hex with neither a city or port nor a
      // country is left with its coordinates.
      const TSubCountry* sub = country->AsSubCountry();
      name = sub != nullptr && !sub->Abbrev.empty() ? sub->Abbrev : country->Name();
    }
  }
  return WithCoordinates(name, Hex.y, Hex.x);
}

std::string HexOrSeaAreaName(TSmallPoint Hex) {
  const TUnitLocationFull full = MapLocationFull(Hex);
  const Session& session = CurrentSession();
  if (full.OnLand) {
    const std::string name = CityPortName(session, Hex);
    // Only the bare coordinates stand in for a missing name here; the country is not given.
    return name.empty() ? WithCoordinates({}, full.Row, full.Column) : name;
  }
  const TSeaArea* seaArea = SeaAreaNumbered(session, full.SeaAreaID);
  return seaArea != nullptr ? seaArea->Name() : std::string();
}

TSmallPoint SeaAreaMiddleBoxHex(std::uint8_t SeaAreaID) {
  const TSeaArea* seaArea = SeaAreaNumbered(CurrentSession(), SeaAreaID);
  if (seaArea == nullptr) return kNoHex;
  const TSmallPoint allied = seaArea->SeaBoxes().Allied2();
  const TSmallPoint axis = seaArea->SeaBoxes().Axis2();
  // Boxes one row apart have no hex between them: the Axis box stands for
  // the middle.
  if (allied.y - axis.y == 1) return axis;
  // The column is taken from the Allied box, and the row is the mean of both, rounded down by the
  // integer division. Rows 10 and 6 give 8, and rows 10 and 7 also give 8 (17 / 2).
  return {allied.x, static_cast<std::int16_t>((allied.y + axis.y) / 2)};
}

TSmallPoint SeaBoxMiddleOfLocation(TSmallPoint Hex) {
  const TUnitLocationFull full = MapLocationFull(Hex);
  // Hexes of the same sea area share one answer, whichever box they lie in. It is kNoHex if the
  // sea area cannot be found.
  return full.AtSea ? SeaAreaMiddleBoxHex(full.SeaAreaID) : Hex;
}

}  // namespace veltrana
