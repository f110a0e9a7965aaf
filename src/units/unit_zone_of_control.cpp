// Whether a hex lies in a zone of control of the unit's enemies.

#include "countries/country_state.h"
#include "countries/sub_country.h"
#include "game/session.h"
#include "units/unit.h"
#include "units/unit_filter_inputs.h"
#include "units/unit_filters_relations.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

namespace {

// A zone of control reaches no hex across these hexsides.
constexpr THexsideTerrainSet kZOCBarrier =
    HexsideBit(THexsideTerrainTypes::hsCoast) | HexsideBit(THexsideTerrainTypes::hsStraits) |
    HexsideBit(THexsideTerrainTypes::hsAlpine) | HexsideBit(THexsideTerrainTypes::hsLake);

}  // namespace

// Tests the hex's own stack first, then the stacks of its six neighbours. An illegal hex, a
// missing map or stack table, or a hex with neither controller nor home country gives false.
bool TUnit::Enemy_ZOC(TSmallPoint Hex, bool CheckAdjacent) const {
  Session& session = GameSession();
  const TMap* map = session.map.get();
  if (map == nullptr || !TMap::LegalHex(Hex.x, Hex.y) || session.unitStacks == nullptr ||
      session.unitStacks->UnitStackTable == nullptr) {
    return false;
  }
  const TGovernedArea* country = map->GetHexControl(Hex.x, Hex.y);
  if (country == nullptr) country = map->GetHexHomeCountry(Hex.x, Hex.y);
  if (country == nullptr) return false;
  const TSubCountry* sub = country->AsSubCountry();
  // Ends the test before any stack is looked at, so units standing in or next to a hex of such a
  // country do not count.
  if (sub != nullptr && sub->NeutralCountry(Country())) return false;

  // HasUnit is handed only a predicate, so the unit, hex and country reach it through these
  // inputs, which must be set before the first HasUnit call.
  TUnitFilterInputs& in = UnitFilterInputs(session);
  in.FilterUnit = this;
  in.FilterHex = Hex;
  in.FilterCountry = country->ID;
  const TUnitStackTable& grid = *session.unitStacks->UnitStackTable;
  const TMapStack* here = grid.GetItem(Hex.x, Hex.y);
  if (here->Count() > 0 && here->HasUnit(IsEnemyZOCUnitOfRef)) return true;
  if (!CheckAdjacent) return false;
  const TMapStack* empty = &session.unitStacks->EmptyMapStack;
  for (THexsideRange side = 0; side < 6; ++side) {
    TSmallPoint next;
    if (!TMap::AdjacentHexLegal(Hex.x, Hex.y, side, next)) continue;
    if ((map->GetWeatherHexsideTerrainSet(Hex.x, Hex.y, side) & kZOCBarrier) != 0) continue;
    const TMapStack* there = grid.GetItem(next.x, next.y);
    if (there == empty || there->Count() == 0) continue;
    // FilterHex is still the hex asked about, not the neighbour: the predicate judges whether a
    // unit in the neighbour reaches back into it.
    if (there->HasUnit(ExertsZOCIntoFilterHex)) return true;
  }
  return false;
}

// A unit off the map gives false before its hex is read.
bool TUnit::InEnemyZOC() const {
  return OnMap && Enemy_ZOC(Hex(), true);
}

}  // namespace veltrana
