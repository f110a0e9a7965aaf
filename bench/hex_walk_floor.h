#pragma once
// The floor of the searches over the map around a hex: a breadth-first walk
// over the hexes within a number of steps (the land alone, reading each
// hex's terrain, or sea and land alike).

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "world/hex_grid.h"
#include "world/map.h"

namespace veltrana::bench {

enum class TWalkOver { Land, EveryHex };

// The hexes within Range steps of Start; Visit is called on each.
template <class Visit>
std::int32_t WalkAround(const TMap& Map, TSmallPoint Start, std::int32_t Range, TWalkOver Over,
                        Visit&& visit) {
  static std::vector<std::uint8_t> seen(static_cast<std::size_t>(kMapColumns * kMapRows));
  std::fill(seen.begin(), seen.end(), 0);
  std::deque<std::pair<TSmallPoint, std::int32_t>> open{{Start, 0}};
  seen[static_cast<std::size_t>(Start.y * kMapColumns + Start.x)] = 1;
  std::int32_t walked = 0;
  while (!open.empty()) {
    const auto [hex, dist] = open.front();
    open.pop_front();
    ++walked;
    visit(hex);
    if (dist >= Range) continue;
    for (THexsideRange h = 0; h < 6; ++h) {
      TSmallPoint nb{};
      if (!TMap::AdjacentHexLegal(hex.x, hex.y, h, nb)) continue;
      auto& mark = seen[static_cast<std::size_t>(nb.y * kMapColumns + WrapColumn(nb.x))];
      if (mark) continue;
      if (Over == TWalkOver::Land && Map.GetTerrain(nb.x, nb.y) < TTerrainTypes::teClear) continue;
      mark = 1;
      open.push_back({nb, dist + 1});
    }
  }
  return walked;
}

inline std::int32_t WalkAround(const TMap& Map, TSmallPoint Start, std::int32_t Range,
                               TWalkOver Over = TWalkOver::Land) {
  return WalkAround(Map, Start, Range, Over, [](TSmallPoint) {});
}

// Hexes walked breadth-first from Source, entering those Enter takes,
// until one that IsGoal takes (the floor of a search for a way).
template <class Enter, class Goal>
std::int32_t WalkUntil(TSmallPoint Source, Enter&& Enters, Goal&& IsGoal) {
  static std::vector<std::uint32_t> seen(static_cast<std::size_t>(kMapColumns) * kMapRows, 0);
  static std::uint32_t walk = 0;
  ++walk;
  const auto mark = [&](TSmallPoint hex) -> std::uint32_t& {
    return seen[static_cast<std::size_t>(hex.y) * kMapColumns +
                static_cast<std::size_t>(WrapColumn(hex.x))];
  };
  std::deque<TSmallPoint> open{Source};
  mark(Source) = walk;
  std::int32_t walked = 0;
  while (!open.empty()) {
    const TSmallPoint hex = open.front();
    open.pop_front();
    ++walked;
    if (IsGoal(hex)) break;
    for (THexsideRange h = 0; h < 6; ++h) {
      TSmallPoint nb{};
      if (!TMap::AdjacentHexLegal(hex.x, hex.y, h, nb) || !Enters(nb)) continue;
      std::uint32_t& m = mark(nb);
      if (m == walk) continue;
      m = walk;
      open.push_back(nb);
    }
  }
  return walked;
}

// Hexes of land and sea walked breadth-first from Source until Dest is
// reached (the floor of a search for a way from one hex to another).
inline std::int32_t WalkToDest(TSmallPoint Source, TSmallPoint Dest) {
  return WalkUntil(Source, [](TSmallPoint) { return true; },
                   [Dest](TSmallPoint hex) { return hex == Dest; });
}

// Land hexes walked breadth-first from Source until one that IsGoal takes
// (the floor of a search for the nearest of some hexes over land).
template <class Goal>
std::int32_t WalkToNearest(const TMap& Map, TSmallPoint Source, Goal&& IsGoal) {
  return WalkUntil(
      Source, [&Map](TSmallPoint hex) { return Map.GetTerrain(hex.x, hex.y) >= TTerrainTypes::teClear; },
      IsGoal);
}

}  // namespace veltrana::bench
