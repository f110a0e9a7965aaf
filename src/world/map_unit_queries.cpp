// The map's answers to the unit rules that are more than a hex reading.

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/map_stack.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana {

bool TMap::GetFortHexside(TSmallPoint AHex, TSmallPoint DHex) const {
  using enum THexsideTerrainTypes;
  if (!AdjacentHexes(AHex.x, AHex.y, DHex.x, DHex.y)) return false;
  TSmallPoint s;
  THexside side = 0;
  ConnectingHexside(AHex, DHex, s, side);
  const THexsideTerrainSet set = GetHexsideTerrainSet(s.x, s.y, side);
  // Hexsides 0 and 1 lie on the west half of the hex that stores them and on
  // the east half of its neighbour; hexside 2 the other way round.
  const bool storedByAttacker = s.x == WrapColumn(AHex.x) && s.y == AHex.y;
  const bool east = storedByAttacker ? side <= 1 : side == 2;
  if (east) return InSet(set, hsFortR) || InSet(set, hsTempFortR);
  return InSet(set, hsFortL) || InSet(set, hsTempFortL);
}

const TMapStack* TMap::MapStack(std::int32_t Column, std::int32_t Row) {
  if (!HasCurrentSession()) return nullptr;
  const TUnitStacks* stacks = CurrentSession().unitStacks.get();
  if (stacks == nullptr || !stacks->UnitStackTable) return nullptr;
  return stacks->UnitStackTable->GetItem(Column, Row);
}

namespace {
// The country (or, with FetchMajorCountry, the major power) whose units hold
// the hex's stack, whichever side they are on; 255 when no unit decides it.
TCountryID StackController(std::int32_t Column, std::int32_t Row, bool FetchMajorCountry) {
  const TMapStack* stack = TMap::MapStack(Column, Row);
  if (stack == nullptr) return kNoCountryID;
  return stack->Controlling_Country(false, false, TSides::sdNone, false, false, FetchMajorCountry);
}
}  // namespace

TGovernedArea* TMap::GetHexOccupation(std::int32_t Column, std::int32_t Row) const {
  const TCountryID id = StackController(Column, Row, false);
  return id != kNoCountryID ? Country(id) : GetHexControl(Column, Row);
}

TMajorCountry* TMap::GetHexOccupationMajorCountry(std::int32_t Column, std::int32_t Row) const {
  const TCountryID id = StackController(Column, Row, true);
  TMajorCountry* major = nullptr;
  if (id != kNoCountryID) {
    TGovernedArea* area = Country(id);
    major = area != nullptr ? area->AsMajorCountry() : nullptr;
  } else {
    major = GetHexControlMajorCountry(Column, Row);
  }
  const TKROVGame* game = HasCurrentSession() ? CurrentSession().Game() : nullptr;
  if (major != nullptr && game != nullptr && major->Value == TMajorCountries::mcVichyFrance)
    return game->VichyFranceController;
  return major;
}

TSides TMap::GetHexOccupationSide(std::int32_t Column, std::int32_t Row) const {
  const TGovernedArea* occupier = GetHexOccupation(Column, Row);
  return occupier != nullptr ? occupier->Side() : TSides::sdNone;
}

TSmallPoint TMap::FindCityInCountry(const std::string& Name, std::uint8_t Country) const {
  const std::vector<TSmallPoint> matches = CityMatches(Name, Country, false);
  return matches.empty() ? kNoHex : matches.front();
}

}  // namespace veltrana
