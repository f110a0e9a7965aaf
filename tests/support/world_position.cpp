#include "support/world_position.h"

#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/supply_tables.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/map_loader.h"

namespace veltrana::testing {

namespace {

// Land a side holds: a hex whose controller fights on the Axis or the
// Allied side.
bool HeldLand(const TMap& Map, std::int32_t Column, std::int32_t Row) {
  if (Map.GetTerrain(Column, Row) < TTerrainTypes::teClear) return false;
  const TGovernedArea* controller = Map.GetHexControl(Column, Row);
  return controller != nullptr && controller->Side() != TSides::sdNone;
}

std::int32_t Distance(TSmallPoint A, TSmallPoint B) {
  // Rows and columns bound the hex distance closely enough for a clear zone.
  const int dc = std::abs(A.x - B.x);
  const int wrapped = std::min(dc, kMapColumns - dc);
  return std::max(wrapped, static_cast<int>(std::abs(A.y - B.y)));
}

// Every hex within Radius steps of the hex is sea or land a side holds: a
// search there meets no neutral country.
bool HeldAround(const TMap& Map, TSmallPoint Hex, std::int32_t Radius) {
  std::vector<std::uint8_t> seen(static_cast<std::size_t>(kMapColumns * kMapRows));
  std::vector<TSmallPoint> ring{Hex};
  seen[static_cast<std::size_t>(Hex.y * kMapColumns + Hex.x)] = 1;
  for (std::int32_t step = 0; step < Radius && !ring.empty(); ++step) {
    std::vector<TSmallPoint> next;
    for (const TSmallPoint hex : ring) {
      for (THexsideRange h = 0; h < 6; ++h) {
        TSmallPoint nb{};
        if (!TMap::AdjacentHexLegal(hex.x, hex.y, h, nb)) continue;
        nb.x = static_cast<std::int16_t>(WrapColumn(nb.x));
        auto& mark = seen[static_cast<std::size_t>(nb.y * kMapColumns + nb.x)];
        if (mark) continue;
        mark = 1;
        if (Map.GetTerrain(nb.x, nb.y) >= TTerrainTypes::teClear && !HeldLand(Map, nb.x, nb.y))
          return false;
        next.push_back(nb);
      }
    }
    ring = std::move(next);
  }
  return true;
}

// East of Moscow, the first hex of held land whose whole quiet zone is held
// land or sea; Moscow's row is tried first, then rows further north.
TSmallPoint FindQuietHex(const TMap& Map, TSmallPoint Moscow) {
  for (std::int32_t dy = 0; dy <= 16; dy += 2) {
    for (std::int32_t dx = 20; dx <= 80; dx += 2) {
      const TSmallPoint hex{static_cast<std::int16_t>((Moscow.x + dx) % kMapColumns),
                            static_cast<std::int16_t>(Moscow.y - dy)};
      if (HeldLand(Map, hex.x, hex.y) && HeldAround(Map, hex, kNeutralFreeRadius)) return hex;
    }
  }
  return {static_cast<std::int16_t>(Moscow.x + 20), Moscow.y};
}

}  // namespace

WorldPosition BuildWorldPosition(Session& session, std::int32_t UnitCount) {
  WorldPosition position;
  SessionScope scope(session);
  if (!LoadMapCSVFiles(session, StandardMapPath(session))) return position;
  position.loaded = true;
  TMap& map = *session.map;
  session.setup.legalMajorCountries = (1u << kMajorCountryCount) - 1;
  session.gameUnits = std::make_unique<TUnitTable>();
  TKROVGame& game = session.CreateGame();
  CreateUnitStacks(session);

  // Without a scenario the hexes have no controller: the major powers hold
  // their own lands, the minor countries stay neutral.
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      if (map.GetHexControl(column, row) != nullptr) continue;
      if (const TMajorCountry* power = map.GetHexCountryMajorCountry(column, row))
        map.SetHexControlID(column, row, power->ID);
    }
  }

  const TSmallPoint moscow = map.FindCityInCountry("Moscow", 255);
  position.quietHex = FindQuietHex(map, moscow);

  std::vector<TSmallPoint> land;
  for (std::int32_t row = 0; row < kMapRows; ++row) {
    for (std::int32_t column = 0; column < kMapColumns; ++column) {
      const TSmallPoint hex{static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
      if (HeldLand(map, column, row) && Distance(hex, position.quietHex) > kQuietRadius)
        land.push_back(hex);
    }
  }
  if (land.empty()) return position;
  // A fixed stride through the held land spreads the units evenly and the
  // same way every run; every 20th unit is an HQ, every 4th armour.
  const std::size_t stride =
      std::max<std::size_t>(1, land.size() / static_cast<std::size_t>(UnitCount));
  for (std::size_t i = 0; i < land.size() && position.units < UnitCount; i += stride) {
    const TSmallPoint hex = land[i];
    const TCountryID country = map.HexControlID(hex.x, hex.y);
    const TUnitType type = position.units % 20 == 0  ? TUnitType::utInfantryHQ
                           : position.units % 4 == 0 ? TUnitType::utArmor
                                                     : TUnitType::utInfantry;
    auto* unit = new TLandUnit("Unit", false, country, type, 1941);
    unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    ++position.units;
  }

  CreateCitySupplySources(session);
  TSupplyFlags& flags = SupplyTables(session).Flags;
  flags.SupplyInitialized = true;
  flags.SupplyDetermined = true;
  flags.ClearSupplyChanged();
  game.BypassPhase(TPhase::pLandMovement);
  return position;
}

void SetSidesAtWar(Session& session) {
  CountryState& cs = *session.countries;
  for (int a = 0; a < kMajorCountryCount; ++a) {
    for (int b = 0; b < kMajorCountryCount; ++b) {
      TMajorCountry* A = cs.Major(static_cast<TMajorCountries>(a));
      TMajorCountry* B = cs.Major(static_cast<TMajorCountries>(b));
      if (!A || !B || A->Side() == TSides::sdNone || B->Side() == TSides::sdNone ||
          A->Side() == B->Side()) {
        continue;
      }
      A->SetRelations(B->ID, TRelations::crWar);
    }
  }
}

void PowersControlThemselves(Session& session) {
  const TCountryTable& all = session.countries->AllCountries;
  for (int id = 0; id < all.Count(); ++id) {
    TGovernedArea* area = all.GetItem(id);
    if (area == nullptr || area->ControllingMajorPower() != nullptr) continue;
    TMinorCountry* home = area->HomeCountry();
    if (TMajorCountry* power = home != nullptr ? home->AsMajorCountry() : nullptr)
      area->SetControllingMajorPower(power);
  }
}

}  // namespace veltrana::testing
