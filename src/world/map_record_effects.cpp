// The record effects of the world map, attached to their kinds.

#include "countries/country_state.h"
#include "countries/sub_country.h"
#include "game/session.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_toggles.h"
#include "world/map.h"

namespace veltrana {

namespace {

// Record 273: the hex passes to the country, unless it already holds it.
void ApplyHexC(Session& session, const TRL_HexC& record) {
  TMap* map = session.map.get();
  if (map == nullptr || session.countries == nullptr) return;
  TGovernedArea* area = session.countries->AllCountries.GetItem(record.CNum);
  if (map->GetHexControlHex(record.Hex) == area) return;
  TSubCountry* country = area != nullptr ? area->AsSubCountry() : nullptr;
  if (area != nullptr && country == nullptr) {
    session.Trace().Line("[UseGRL]: HexC names no country that controls hexes: " +
                         std::to_string(record.CNum));
    return;
  }
  map->SetHexControlHex(record.Hex, country);
}

}  // namespace

void AttachRecordEffects_map(TGRLKindTable& table) {
  table.Attach<&ApplyHexC>();
}

}  // namespace veltrana
