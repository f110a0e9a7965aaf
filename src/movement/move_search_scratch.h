#pragma once
// The working memory of the land and rail movement searches, kept with the
// session so that a search allocates nothing once it has run: per map hex a
// stamp of the search that last looked at it and what it found out about the
// hex that does not depend on the path, and the per-unit costs and frames
// of the land search. None of it is game state.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace veltrana {

class TUnit;

struct TMoveSearchScratch {
  // Bumped by each search; a hex whose stamp differs is unknown to it.
  std::uint32_t Search = 0;
  std::vector<std::uint32_t> Stamp;   // per map hex
  std::vector<std::uint8_t> Facts;    // per map hex: the search's own flags
  std::vector<std::int32_t> CostSlot; // per map hex: where its unit costs start
  // The land search: the units of the stack and their movement allowance.
  std::vector<TUnit*> Units;
  std::vector<std::uint8_t> Allowance;
  // The land search: the terrain cost of each unit, a slot per hex.
  std::vector<std::uint8_t> TerrainCost;
  // Per depth: the per-unit totals of the record expanded.
  std::vector<std::uint8_t> FrameMP;
  std::vector<std::uint8_t> StepCost;
  std::vector<std::uint8_t> NewMP;
  // The rail search's explicit stack.
  struct TRailFrame {
    void* Node = nullptr;
    bool Hostile = false;
    std::uint8_t Expand = 0;  // hexsides still to visit
  };
  std::vector<TRailFrame> RailFrames;

  // Starts a search over a map of Cells hexes.
  void Begin(std::size_t Cells) {
    if (Stamp.size() != Cells) {
      Stamp.assign(Cells, 0);
      Facts.assign(Cells, 0);
      CostSlot.assign(Cells, -1);
      Search = 0;
    }
    if (++Search == 0) {
      std::fill(Stamp.begin(), Stamp.end(), 0u);
      Search = 1;
    }
  }
};

// The session's scratch, made on first use.
class Session;
TMoveSearchScratch& MoveSearchScratch(Session& session);

}  // namespace veltrana
