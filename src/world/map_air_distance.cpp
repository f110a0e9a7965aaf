// Air distance: aircraft fly around neutral ground, and a sea area counts as
// one place. Each major power keeps the land searches it made; a cached
// answer is only given where a fresh search would give the same, so that two
// computers whose caches differ answer alike.

#include <algorithm>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "units/unit.h"
#include "world/map.h"
#include "world/map_place.h"

namespace veltrana {

namespace {

TUnitLocationFull CacheKey(TSmallPoint Hex) {
  TUnitLocationFull location;
  location.OnMap = true;
  location.OnLand = true;
  location.Column = Hex.x;
  location.Row = Hex.y;
  location.Hex = Hex;
  return location;
}

std::uint16_t WrapDistance(TSmallPoint A, TSmallPoint B) {
  return HexDistance(A, B, kMapColumns, true);
}

}  // namespace

bool TMap::NeutralFor(const TSubCountry* Checking, TSmallPoint Hex) const {
  return Checking != nullptr && Checking->Country_Neutral_Hex(Hex);
}

void TMap::ClearAirDistances() const {
  if (FCountries == nullptr) return;
  for (std::int32_t i = 0; i < kMajorCountryCount; ++i) {
    if (TMajorCountry* power = FCountries->Major(static_cast<TMajorCountries>(i))) {
      power->AirDistances.Clear();
    }
  }
}

// The fewest steps from Hex1 to Hex2 over hexes that are sea, of no country
// or not neutral for Checking; Far (MaxDistance + 1) when every route is
// longer than MaxDistance. The hexes are taken by their bound, steps so far
// plus the straight distance left, which never falls along a route: the
// first route to reach Hex2 is a shortest one, and no hex is taken twice.
std::uint16_t TMap::LandAirDistance(TSmallPoint Hex1, TSmallPoint Hex2, const TSubCountry* Checking,
                                    std::uint16_t MaxDistance) const {
  TAirSearch& s = FAirSearch;
  const std::uint32_t far = static_cast<std::uint32_t>(MaxDistance) + 1;
  const std::uint16_t direct = WrapDistance(Hex1, Hex2);
  if (direct > MaxDistance) return static_cast<std::uint16_t>(far);
  if (s.Steps.empty()) {
    s.Steps.assign(FMapData.size(), 0);
    s.Stamp.assign(FMapData.size(), 0);
  }
  // A new epoch empties the working table without touching the grid.
  if (++s.Epoch == 0) {
    std::fill(s.Stamp.begin(), s.Stamp.end(), 0);
    s.Epoch = 1;
  }
  for (auto& bucket : s.Open) bucket.clear();
  const auto open = [&](std::uint32_t Bound, std::uint32_t At, std::uint16_t Steps) {
    const std::size_t slot = Bound - direct;
    if (slot >= s.Open.size()) s.Open.resize(slot + 1);
    s.Open[slot].emplace_back(At, Steps);
  };
  const std::uint32_t start = static_cast<std::uint32_t>(Offset(Hex1.x, Hex1.y));
  s.Stamp[start] = s.Epoch;
  s.Steps[start] = 0;
  open(direct, start, 0);
  for (std::size_t slot = 0; slot < s.Open.size(); ++slot) {
    // Opening a hex may grow the buckets: each is reached by its index.
    while (!s.Open[slot].empty()) {
      const auto [at, steps] = s.Open[slot].back();
      s.Open[slot].pop_back();
      if (s.Steps[at] < steps) continue;  // reached by a shorter route since
      const TSmallPoint hex{static_cast<std::int16_t>(at % kMapColumns),
                            static_cast<std::int16_t>(at / kMapColumns)};
      const std::uint16_t next = static_cast<std::uint16_t>(steps + 1);
      for (THexsideRange side = 0; side < 6; ++side) {
        TSmallPoint n;
        if (!AdjacentHexLegal(hex.x, hex.y, side, n)) continue;
        const std::uint32_t bound = next + WrapDistance(n, Hex2);
        if (bound >= far) continue;
        const std::uint32_t to = static_cast<std::uint32_t>(Offset(n.x, n.y));
        if (s.Stamp[to] == s.Epoch && s.Steps[to] <= next) continue;
        if (!SeaHex(n.x, n.y) && GetHexCountryID(n.x, n.y) != kNoCountryID &&
            NeutralFor(Checking, n)) {
          continue;
        }
        // Next to Hex2 the bound is the least still open: this route is a
        // shortest one.
        if (n == Hex2) return next;
        s.Stamp[to] = s.Epoch;
        s.Steps[to] = next;
        open(bound, to, next);
      }
    }
  }
  return static_cast<std::uint16_t>(far);
}

std::uint16_t TMap::AirDistance(TPhase /*TestPhase*/, const TUnit* AUnit, TSmallPoint Hex1,
                                TSmallPoint Hex2, TSubCountry* CheckingCountry,
                                std::uint16_t MaxDistance, bool /*Process_Messages*/,
                                bool FullyCompute) const {
  const TKROVGame* game = HasCurrentSession() ? CurrentSession().Game() : nullptr;
  const TPhase phase = game != nullptr ? game->Phase() : TPhase::pNone;
  if (phase == TPhase::pPortAttack && MaxDistance == 0) MaxDistance = 1;
  const std::uint16_t far = static_cast<std::uint16_t>(MaxDistance + 1);
  const TMapPlace l1 = MapPlace(*this, Hex1);
  const TMapPlace l2 = MapPlace(*this, Hex2);
  if (Hex1 == Hex2 || (l1.AtSea && l2.AtSea && l1.SeaAreaID == l2.SeaAreaID)) return 0;
  const auto seaArea = [this](std::uint8_t ID) { return MapSeaArea(*this, ID); };

  // From a sea area's edge hexes, nearest to Hex2 first, to a land hex.
  // Without FullyCompute the first edge within reach decides, so the order
  // is the same on every computer: by distance, then by the list's order.
  const auto edgeSearch = [&](const TSeaArea* X, TSmallPoint B) {
    std::uint16_t result = far;
    if (X == nullptr) return result;
    const TEdgeHexList& edges = X->EdgeHexes();
    std::vector<std::pair<std::uint16_t, std::int32_t>> order;
    order.reserve(static_cast<std::size_t>(edges.Count()));
    for (std::int32_t i = 0; i < edges.Count(); ++i) {
      order.emplace_back(WrapDistance(edges.GetItem(i), Hex2), i);
    }
    std::sort(order.begin(), order.end());
    for (const auto& [closeness, i] : order) {
      const std::uint16_t d = WrapDistance(edges.GetItem(i), B);
      if (d < result) result = d;
      if (!FullyCompute && result <= MaxDistance) break;
    }
    return result;
  };

  if (l1.AtSea && l2.AtSea) {
    const TSeaArea* first = seaArea(l1.SeaAreaID);
    return first != nullptr && first->GetAdjacent(l2.SeaAreaID) ? 1 : far;
  }
  if (l1.AtSea) {
    if (NeutralFor(CheckingCountry, Hex2)) return far;
    TSeaArea* x = seaArea(l1.SeaAreaID);
    if (x != nullptr && x->LandHexes().SearchHex(Hex2)) return 1;
    return edgeSearch(x, Hex2);
  }
  if (l2.AtSea) {
    TSeaArea* x = seaArea(l2.SeaAreaID);
    if (x != nullptr && x->LandHexes().SearchHex(Hex1)) return 1;
    const std::uint8_t nc = game != nullptr ? game->NCSubPhase() : 0;
    const bool navalAirSupport =
        nc == static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspNavalAirSupportA) ||
        nc == static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspNavalAirSupportD);
    if (phase == TPhase::pNavalAir || navalAirSupport ||
        (phase == TPhase::pAirRebase && AUnit != nullptr &&
         AUnit->UnitType() == TUnitType::utCarrierAir)) {
      return edgeSearch(x, Hex1);
    }
    return far;
  }

  // Both on land. No route is shorter than the straight distance: a pair
  // beyond the maximum is out of reach before any search, and is not kept.
  if (WrapDistance(Hex1, Hex2) > MaxDistance) return far;
  const bool neutral1 = NeutralFor(CheckingCountry, Hex1);
  const bool neutral2 = NeutralFor(CheckingCountry, Hex2);
  const bool digressing =
      game != nullptr && game->DigressionInProgress &&
      (game->CurrentDigression == static_cast<std::uint8_t>(TDigression::digRelocate) ||
       game->CurrentDigression == static_cast<std::uint8_t>(TDigression::digOverrun));
  if (neutral1 || neutral2) {
    return digressing ? LandAirDistance(Hex1, Hex2, CheckingCountry, MaxDistance) : far;
  }
  // Between two hexes that are not neutral the search runs the same both
  // ways and finds the shortest route within the maximum: a cached route
  // answers any maximum, a cached miss any smaller one.
  TMajorCountry* power = CheckingCountry != nullptr ? CheckingCountry->AsMajorCountry() : nullptr;
  const TUnitLocationFull k1 = CacheKey(Hex1);
  const TUnitLocationFull k2 = CacheKey(Hex2);
  if (power != nullptr) {
    bool computed = false;
    bool exceeded = false;
    const std::uint16_t d = power->AirDistances.Distance(k1, k2, computed, exceeded);
    if (d != TAirDistanceTable::kUnknownDistance) {
      if (!exceeded) return d <= MaxDistance ? d : far;
      if (d > MaxDistance) return far;
    }
  }
  const std::uint16_t result = LandAirDistance(Hex1, Hex2, CheckingCountry, MaxDistance);
  if (power != nullptr) power->AirDistances.Add(k1, k2, result, true, result > MaxDistance);
  return result;
}

std::uint16_t TMap::AirDistance(TSmallPoint From, TSmallPoint To, std::uint16_t Limit,
                                std::uint8_t Country) const {
  TGovernedArea* area = Country != kNoCountryID && FCountries != nullptr
                            ? FCountries->AllCountries.GetItem(Country)
                            : nullptr;
  const TKROVGame* game = HasCurrentSession() ? CurrentSession().Game() : nullptr;
  return AirDistance(game != nullptr ? game->Phase() : TPhase::pNone, nullptr, From, To,
                     area != nullptr ? area->AsSubCountry() : nullptr, Limit, false, true);
}

}  // namespace veltrana
