/*
 * Resolves a compact location against the current session's map and sea areas, and words the
 * result for messages and lists. ExpandUnitLocation does the resolving; the hex and unit forms
 * pass through it and then, for text, through LocationFullText. LocationFullText trusts the
 * placement and AtSea it is handed, but looks up names afresh, so a kept location can read
 * differently once a country's state changes.
 */
#include "movement/unit_location_text.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/session.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// Indexed by the placement's numeric value, so the order must follow TUnitPlacement. A missing
// entry still compiles and leaves an empty text at the end.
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

// Takes row before column, unlike the map's calls: row 5, column 12 gives " [5, 12]". Two
// 11-character numbers, the punctuation and the terminator need 28 bytes, so 32 suffice.
std::string WithCoordinates(const std::string& Text, std::int32_t Row, std::int32_t Column) {
  char coordinates[32];
  std::snprintf(coordinates, sizeof coordinates, " [%d, %d]", Row, Column);
  return Text + coordinates;
}

const TSeaArea* SeaAreaOf(const Session& session, std::uint8_t ID) {
  if (!session.seaAreas || ID >= session.seaAreas->Count()) return nullptr;
  return session.seaAreas->GetItem(ID);
}

bool VichyFranceLegal(const CountryState& countries) {
  const TMajorCountry* vichy = countries.Major(TMajorCountries::mcVichyFrance);
  return vichy != nullptr && vichy->LegalCountry();
}

// The country a land hex reads as: a contested part, or Vichy France out of
// play, reads as its home country.
std::string CountryText(const Session& session, std::int32_t Column, std::int32_t Row) {
  const TGovernedArea* country = session.map->GetHexCountry(Column, Row);
  if (country == nullptr || !session.countries) return {};
  const CountryState& countries = *session.countries;
  const TSubCountry* sub = country->AsSubCountry();
  // This substitution comes before the France test, so a contested part whose home is France reads
  // "Occupied France" while Vichy France is legal.
  if ((sub != nullptr && sub->Contested) ||
      (countries.Is(country, TMajorCountries::mcVichyFrance) && !VichyFranceLegal(countries))) {
    country = country->HomeCountry();
    if (country == nullptr) return {};
  }
  if (countries.Is(country, TMajorCountries::mcFrance) && VichyFranceLegal(countries)) {
    return "Occupied France";
  }
  return country->Name();
}

}  // namespace

TUnitLocationFull ExpandUnitLocation(const TUnitLocation& Location) {
  TUnitLocationFull full;
  full.UnitPlace = Location.UnitPlace;
  full.Column = Location.Column;
  full.Row = Location.Row;
  full.ProdTurn = Location.ProdTurn;
  full.OnMap = Location.UnitPlace == TUnitPlacement::upOnMap;
  if (!full.OnMap) {
    // Off the map the incoming column and row are dropped, whatever they held; SameUnitLocation
    // therefore ignores them there.
    full.Column = full.Row = -1;
    full.OnLand = full.AtSea = false;
    full.RefCol = full.RefRow = -1;
    return full;
  }
  full.Hex = TSmallPoint{static_cast<std::int16_t>(Location.Column),
                         static_cast<std::int16_t>(Location.Row)};
  // Tests the full 32-bit values, not the halves narrowed into Hex. Off the grid both AtSea and
  // OnLand end up false, and without a map a legal hex counts as land.
  const bool inside = TMap::LegalHex(Location.Column, Location.Row);
  const Session& session = CurrentSession();
  const TMap* map = session.map.get();
  full.AtSea = inside && map != nullptr && map->SeaHex(Location.Column, Location.Row);
  if (full.AtSea) {
    full.OnLand = false;
    full.SeaAreaID = map->GetHexSeaArea(Location.Column, Location.Row);
    // Stays 0 when the sea area isn't found; the side that FindSeaBox reports is not kept.
    std::int32_t box = 0;
    TSides side = TSides::sdNone;
    if (const TSeaArea* seaArea = SeaAreaOf(session, full.SeaAreaID))
      seaArea->FindSeaBox(Location.Column, Location.Row, box, side);
    full.Section = static_cast<TSectionRange>(box);
  } else {
    full.OnLand = inside;
    // SeaAreaOf can accept 0 as an ID, so test AtSea before using SeaAreaID.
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
  // The turn is only a filler, but SameUnitLocation compares it on the map too, so a location with
  // another turn won't match this one.
  return ExpandUnitLocation({TUnitPlacement::upOnMap, Column, Row, TTurn::tJanFeb});
}

std::string LocationFullText(const TUnitLocationFull& Location) {
  if (Location.UnitPlace != TUnitPlacement::upOnMap) {
    return std::string(kPlacementTexts[static_cast<std::size_t>(Location.UnitPlace)]);
  }
  if (Location.Hex == kNoHex || !TMap::LegalHex(Location.Column, Location.Row)) return "None";
  const Session& session = CurrentSession();
  if (Location.AtSea) {
    const TSeaArea* seaArea = SeaAreaOf(session, Location.SeaAreaID);
    // With no sea area found the name is empty and only the bracketed coordinates remain.
    return WithCoordinates(seaArea != nullptr ? seaArea->Name() : std::string(), Location.Row,
                           Location.Column);
  }
  std::string place;
  std::string country;
  if (session.map) {
    place = session.map->GetCityPortNameProper(Location.Column, Location.Row);
    country = CountryText(session, Location.Column, Location.Row);
  }
  return WithCoordinates(place.empty() ? country : place + ", " + country, Location.Row,
                         Location.Column);
}

std::string HexLocationText(TSmallPoint Hex) {
  return LocationFullText(MapLocationFull(Hex));
}

std::string UnitLocationText(const TUnitLocation& Location) {
  return LocationFullText(ExpandUnitLocation(Location));
}

}  // namespace veltrana
