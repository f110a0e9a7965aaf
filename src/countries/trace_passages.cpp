#include "countries/trace_passages.h"

#include <string_view>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "countries/us_entry_options.h"
#include "game/session.h"
#include "tables/sides.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/map_queries.h"
#include "world/named_places.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

TSmallPoint Place(const Session& session, std::string_view Name) {
  if (!session.map || !session.map->NamedPlaces) return kNoHex;
  return session.map->NamedPlaces->Of(Name);
}

std::uint8_t SeaArea(const Session& session, std::string_view Name) {
  return session.seaAreaIDs ? session.seaAreaIDs->Of(Name) : std::uint8_t{255};
}

TMajorCountry* HexHolder(const Session& session, TSmallPoint Hex) {
  if (!session.map || !TMap::LegalHex(Hex.x, Hex.y)) return nullptr;
  TGovernedArea* controller = session.map->GetHexControl(Hex.x, Hex.y);
  if (controller == nullptr) return nullptr;
  if (TMajorCountry* major = controller->AsMajorCountry()) return major;
  return controller->ControllingMajorPower();
}

bool AnyEnemyControlled(const TSubCountry& Country, const THexList& Hexes) {
  for (std::int32_t i = 0; i < Hexes.Count(); ++i)
    if (Country.EnemyControlledHex(Hexes.GetItem(i))) return true;
  return false;
}

// A hex of the list is held by a major power of a side other than the
// country's.
bool OtherSideControlled(const Session& session, const TSubCountry& Country,
                         const THexList& Hexes) {
  for (std::int32_t i = 0; i < Hexes.Count(); ++i) {
    const TMajorCountry* holder = HexHolder(session, Hexes.GetItem(i));
    if (holder != nullptr && holder->Side() != Country.Side()) return true;
  }
  return false;
}

// The canal closed to the Axis by the United States' entry option.
bool CanalClosedToAxis(const Session& session, const TSubCountry& Country) {
  return Country.Side() == TSides::sdAxis &&
         USEntryOptions(const_cast<Session&>(session)).OptionChosen(TUSEntryOption::useCloseCanal);
}

bool Pair(std::uint8_t A, std::uint8_t B, std::uint8_t X, std::uint8_t Y) {
  return X != 255 && Y != 255 && ((A == X && B == Y) || (A == Y && B == X));
}

}  // namespace

bool CanMoveBetweenPortSeaArea(const Session& session, const TSubCountry& Country,
                               TSmallPoint MPort, std::uint8_t MSeaArea) {
  if (!session.map || !session.map->NamedPlaces) return true;
  const TNamedPlaces& places = *session.map->NamedPlaces;
  const auto is = [&](std::string_view City, std::string_view Sea) {
    const TSmallPoint hex = Place(session, City);
    return hex != kNoHex && hex == MPort && SeaArea(session, Sea) == MSeaArea;
  };
  if (is("Kiel", "North Sea") && OtherSideControlled(session, Country, places.KielCanalHexes))
    return false;
  if (is("Suez", "Eastern Mediterranean Sea") && AnyEnemyControlled(Country, places.SuezCanalHexes))
    return false;
  if (is("Panama City", "Caribbean Sea") || is("Colón", "Gulf of Panama")) {
    if (AnyEnemyControlled(Country, places.PanamaCanalHexes) || CanalClosedToAxis(session, Country))
      return false;
  }
  return true;
}

bool CanMoveBetweenSeaAreas(const Session& session, const TSubCountry& Country,
                            std::uint8_t MSeaArea1, std::uint8_t MSeaArea2, bool IsSubmarine) {
  if (!session.map || !session.map->NamedPlaces) return true;
  const TNamedPlaces& places = *session.map->NamedPlaces;
  const auto passage = [&](std::string_view A, std::string_view B) {
    return Pair(MSeaArea1, MSeaArea2, SeaArea(session, A), SeaArea(session, B));
  };
  const auto enemyAt = [&](std::string_view City) {
    const TSmallPoint hex = Place(session, City);
    return hex != kNoHex && Country.EnemyControlledHex(hex);
  };
  if (passage("Eastern Mediterranean Sea", "Red Sea"))
    return !AnyEnemyControlled(Country, places.SuezCanalHexes);
  if (passage("Eastern Mediterranean Sea", "Black Sea")) {
    const TMajorCountry* holder = HexHolder(session, Place(session, "Istanbul"));
    return holder != nullptr && holder->Side() == Country.Side();
  }
  if (passage("Baltic Sea", "North Sea")) {
    const TMajorCountry* own = Country.AsMajorCountry() != nullptr
                                   ? Country.AsMajorCountry()
                                   : Country.ControllingMajorPower();
    int held = 0;
    for (std::string_view city : {"Oslo", "Copenhagen", "Kiel"}) {
      const TMajorCountry* holder = HexHolder(session, Place(session, city));
      if (holder != nullptr && own != nullptr && holder->GetRelations(own->ID) == TRelations::crWar)
        ++held;
    }
    return held < 2;
  }
  if (passage("Western Mediterranean Sea", "Cape St. Vincent"))
    return IsSubmarine || !enemyAt("Gibraltar");
  if (passage("North Sea", "Bay of Biscay")) return !enemyAt("London");
  if (passage("Gulf of Panama", "Caribbean Sea")) {
    const bool canalEnemy = AnyEnemyControlled(Country, places.PanamaCanalHexes);
    switch (Country.Side()) {
      case TSides::sdAllied:
        return !canalEnemy;
      case TSides::sdAxis:
        return !(canalEnemy && CanalClosedToAxis(session, Country));
      case TSides::sdNone:
        return false;
    }
  }
  return true;
}

const TNeutralityPactPairs& GameNeutralityPacts(const Session&) {
  // No record makes a pact yet: the game holds none.
  static const TNeutralityPactPairs kNone;
  return kNone;
}

bool HexViolatesPact(const Session& session, const TMajorCountry& Power, TSmallPoint Hex,
                     const TNeutralityPactPairs& Pacts) {
  if (Pacts.empty() || !session.map || !session.countries || !TMap::LegalHex(Hex.x, Hex.y))
    return false;
  const TMap& map = *session.map;
  const TTerrainTypes terrain = map.GetTerrain(Hex.x, Hex.y);
  if (terrain == TTerrainTypes::teSea) return false;
  const TMajorCountry* a = HexHolder(session, Hex);
  if (a == nullptr || a == &Power || a->Side() != Power.Side()) return false;
  for (const auto& [first, second] : Pacts) {
    TMajorCountries other{};
    if (first == a->Value) {
      other = second;
    } else if (second == a->Value) {
      other = first;
    } else {
      continue;
    }
    const TMajorCountry* b = session.countries->Major(other);
    if (b == nullptr || Power.GetRelations(b->ID) != TRelations::crWar) continue;
    for (int dr = -3; dr <= 3; ++dr) {
      for (int dc = -3; dc <= 3; ++dc) {
        const TSmallPoint near{static_cast<std::int16_t>(WrapColumn(Hex.x + dc)),
                               static_cast<std::int16_t>(Hex.y + dr)};
        if (!TMap::LegalHex(near.x, near.y) || PlainHexDistance(Hex, near) > 3) continue;
        if (HexHolder(session, near) == b) return true;
      }
    }
  }
  return false;
}

bool GermanUnitsInFinlandAndNorway(const Session& session) {
  if (!session.map || !session.countries || !session.unitStacks ||
      !session.unitStacks->UnitStackTable)
    return false;
  const CountryState& countries = *session.countries;
  const TMap& map = *session.map;
  const TMajorCountry* germany = countries.Major(TMajorCountries::mcGermany);
  const TGovernedArea* finland = countries.Named(TNamedCountry::ncFinland);
  const TGovernedArea* norway = countries.Named(TNamedCountry::ncNorway);
  if (germany == nullptr || finland == nullptr || norway == nullptr) return false;
  bool inFinland = false;
  bool inNorway = false;
  const TUnitStackTable& grid = *session.unitStacks->UnitStackTable;
  for (std::int32_t row = 0; row < TUnitStackTable::kRows; ++row) {
    for (std::int32_t column = 0; column < TUnitStackTable::kColumns; ++column) {
      const TMapStack* stack = grid.GetItem(column, row);
      if (stack == nullptr || stack->Count() == 0) continue;
      const TGovernedArea* home = map.GetHexHomeCountry(column, row);
      const bool finnish = home == finland;
      const bool norwegian = home == norway;
      if ((!finnish || inFinland) && (!norwegian || inNorway)) continue;
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        const TUnit* u = stack->GetItem(i);
        if (u == nullptr || u->HomeCountry() != germany->ID) continue;
        inFinland = inFinland || finnish;
        inNorway = inNorway || norwegian;
        break;
      }
      if (inFinland && inNorway) return true;
    }
  }
  return false;
}

bool AllowTraceThroughSweden(const Session& session, const TMajorCountry& Power, bool StacksSeen) {
  if (!session.countries || !session.countries->Is(&Power, TMajorCountries::mcGermany))
    return false;
  if (!StacksSeen) return false;
  const TMinorCountry* norway = session.countries->NamedMinor(TNamedCountry::ncNorway);
  return norway != nullptr && !norway->Neutral();
}

bool AllowTraceThroughSweden(const Session& session, const TMajorCountry& Power) {
  if (!session.countries || !session.countries->Is(&Power, TMajorCountries::mcGermany))
    return false;
  return AllowTraceThroughSweden(session, Power, GermanUnitsInFinlandAndNorway(session));
}

}  // namespace veltrana
