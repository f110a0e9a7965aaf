// The zones of control that reach a hex: of the units in it, and of those in
// a neighbour across a hexside that lets a zone of control through.

#include <cstdint>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/map_stack.h"
#include "units/unit.h"
#include "world/map.h"

namespace veltrana {

namespace {

using enum THexsideTerrainTypes;

// Every unit whose zone of control reaches the hex, in the hex first and
// then hexside by hexside.
template <class Visit>
void EachZOCUnit(const TMap& Map, std::int32_t Column, std::int32_t Row, Visit&& visit) {
  const auto walk = [&](std::int32_t c, std::int32_t r, bool adjacent) {
    const TMapStack* stack = TMap::MapStack(c, r);
    if (stack == nullptr) return;
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      const TUnit* unit = stack->GetItem(i);
      if (unit != nullptr && unit->HasZOC() && (!adjacent || unit->HasZOCAdjacent())) {
        visit(*unit);
      }
    }
  };
  walk(Column, Row, false);
  for (THexsideRange i = 0; i < 6; ++i) {
    TSmallPoint next;
    if (!TMap::AdjacentHexLegal(Column, Row, i, next)) continue;
    const THexsideTerrainSet set = Map.GetWeatherHexsideTerrainSet(Column, Row, i);
    if (InSet(set, hsCoast) || InSet(set, hsStraits) || InSet(set, hsAlpine) ||
        InSet(set, hsLake)) {
      continue;
    }
    walk(next.x, next.y, true);
  }
}

}  // namespace

TMajorCountrySet TMap::GetHexZOCCountries(std::int32_t Column, std::int32_t Row) const {
  TMajorCountrySet result = 0;
  EachZOCUnit(*this, Column, Row, [&](const TUnit& unit) {
    const TGovernedArea* area =
        FCountries != nullptr ? FCountries->AllCountries.GetItem(unit.ControllingMajorCountry())
                              : nullptr;
    const TMajorCountry* power = area != nullptr ? area->AsMajorCountry() : nullptr;
    if (power != nullptr) result = static_cast<TMajorCountrySet>(result | MajorSetOf(power->Value));
  });
  return result;
}

std::uint8_t TMap::GetHexZOCSides(std::int32_t Column, std::int32_t Row) const {
  const TKROVGame* game = HasCurrentSession() ? CurrentSession().Game() : nullptr;
  const TMajorCountry* vichy =
      FCountries != nullptr ? FCountries->Major(TMajorCountries::mcVichyFrance) : nullptr;
  // While France liberates Vichy France, Vichy French units hold no zone.
  const bool liberating = game != nullptr && game->Phase() == TPhase::pLiberation &&
                          vichy != nullptr &&
                          vichy->Liberator == FCountries->Major(TMajorCountries::mcFrance);
  std::uint8_t result = 0;
  EachZOCUnit(*this, Column, Row, [&](const TUnit& unit) {
    if (liberating && vichy != nullptr && unit.Country() == vichy->ID) return;
    result = static_cast<std::uint8_t>(result | (1u << static_cast<unsigned>(unit.Side())));
  });
  return result;
}

}  // namespace veltrana
