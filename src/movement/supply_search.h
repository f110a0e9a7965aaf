#pragma once
// The hex-by-hex searches of the supply network share their nodes, their list
// of nodes (the HSL) and the neighbour rules of CalcAdjHexes. One search runs
// at a time; its state is the TSupplySearch of the game's supply tables.
//
// A node's index in the HSL is its identity: nodes are only appended while a
// search runs, and a node names its parent by index (HSN at FromHexside).
// Which node holds a hex comes from an index over the whole map, stamped per
// search, so finding a neighbour in the list costs no scan.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "countries/supply_sources_list.h"
#include "movement/candidate_cells.h"
#include "movement/supply_hex_cache.h"
#include "game/supply_types.h"
#include "world/hex_grid.h"
#include "world/hexside.h"
#include "world/map_types.h"

namespace veltrana {

class Session;
class CountryState;
class TMap;
class TGovernedArea;
class TMajorCountry;

// Hexside states of a node's HSN entries.
inline constexpr std::int32_t kHSNUnexamined = -4;
inline constexpr std::int32_t kHSNClosed = -3;
inline constexpr std::int32_t kHSNOutOfRange = -2;
inline constexpr std::int32_t kHSNOpen = -1;
// Distances and estimates not yet known.
inline constexpr std::int32_t kFarAway = 1000;
inline constexpr std::uint32_t kNoHexPacked = 0xFFFFFFFFu;

// Entering a hex costs 2 in desert, 1 elsewhere.
inline std::int32_t SupplyStepCost(TTerrainTypes Terrain) {
  return Terrain == TTerrainTypes::teDesert || Terrain == TTerrainTypes::teDesertMountain ? 2 : 1;
}
inline std::int32_t SupplyStepCost(const TMap& Map, std::int32_t Column, std::int32_t Row) {
  return SupplyStepCost(Map.GetTerrain(Column, Row));
}
// A hexside that carries a rail line, a road or the Burma Road.
bool SupplyHexFlagsSet(std::uint16_t Flags);

// The USSR is not at war with Germany, and Germany not wholly conquered.
bool SovietPeaceHoldsForSupply(const CountryState& Countries);
// While that peace holds, a supply trace of Tracer may not enter a hex held
// (Controller, whose major power is Holder) across the line between the USSR
// and the others: the USSR enters no hex of another power unless it is
// friendly to the hex's controller, an Allied power no Soviet hex unless the
// USSR is friendly to it.
bool SovietPeaceBarsHex(const CountryState& Countries, const TMajorCountry& Tracer,
                        const TGovernedArea& Controller, const TMajorCountry* Holder);

// A supply trace never crosses a coast that is no straits, a lake or an
// alpine hexside.
bool TraceClosedAcross(THexsideTerrainSet Set);

class TSearchHex {
 public:
  // A node reached from HSL node HSLIndex through that node's Hexside (the
  // direction of travel); DistIn -1 makes the start node, 1000 a bad hex's
  // placeholder, Hexside -3 a node with no way in.
  TSearchHex(const TMap& Map, std::int32_t InColumn, std::int32_t InRow, std::int32_t Hexside,
             std::int32_t HSLIndex, std::int32_t DistIn, bool NoTerrainCost);

  std::int32_t Column;
  std::int32_t Row;
  std::int32_t FromHexside = -1;
  std::int32_t DistStart = kFarAway;
  std::int32_t DAway = kFarAway;
  // -1 open, -2 bad hex (never entered), 0 fully explored.
  std::int32_t Exploration = -1;
  bool UnexploredRailHexside = false;
  std::array<std::uint32_t, 6> AdjHexes;
  std::array<std::int32_t, 6> AdAway;
  std::array<std::int32_t, 6> AdCount{};
  std::array<std::int32_t, 6> HSN;
  std::array<bool, 6> RailHexside{};

  TSmallPoint Hex() const {
    return {static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
  }
  // The parent's HSL index; -1 for the start node or a node never reached.
  std::int32_t Parent() const;
  // Re-parents the listed Node onto this node, reached through Hexside of
  // this node at NewDist, and reopens it.
  void Relink(std::int32_t ThisIndex, TSearchHex& Node, std::int32_t NewDist,
              std::int32_t Hexside) const;
};

class THexSearchList {
 public:
  THexSearchList();
  std::int32_t Count() const { return FCount; }
  // Appends a node and answers its index.
  std::int32_t Add(const TSearchHex& Node);
  // Null for an index outside the list.
  TSearchHex* GetItem(std::int32_t Index) {
    if (Index < 0 || Index >= Count()) return nullptr;
    const auto i = static_cast<std::size_t>(Index);
    return &FBlocks[i / kBlock][i % kBlock];
  }
  // The first node with that hex; Index -1 and false when none.
  bool HexInList(TSmallPoint Hex, std::int32_t& Index) const {
    Index = -1;
    if (Hex.y < 0 || Hex.y >= kMapRows) return false;
    const auto slot =
        static_cast<std::size_t>(Hex.y) * kMapColumns + static_cast<std::size_t>(WrapColumn(Hex.x));
    if (FStamp[slot] != FEpoch) return false;
    Index = FFirst[slot];
    return true;
  }
  // Empties the list for the next search.
  void Clear();

  // The nodes a frontier scan visits. A scan passes over a node with no
  // open hexside without changing anything (but its UnexploredRailHexside,
  // which nothing reads before the node is reopened), so the scans keep the
  // nodes that may hold one marked and visit only those, in list order: a
  // node is marked when it is evaluated or reopened (Relink) and unmarked
  // once a scan finds nothing open on it.
  void MarkScanned(std::int32_t Index) {
    const auto word = static_cast<std::size_t>(Index) / 64;
    if (word >= FScan.size()) FScan.resize(word + 1, 0);
    FScan[word] |= std::uint64_t{1} << (static_cast<std::size_t>(Index) % 64);
  }
  void UnmarkScanned(std::int32_t Index) {
    const auto word = static_cast<std::size_t>(Index) / 64;
    if (word < FScan.size())
      FScan[word] &= ~(std::uint64_t{1} << (static_cast<std::size_t>(Index) % 64));
  }
  // Unmarks the node when it is not open or has no open hexside.
  void UnmarkWhenShut(std::int32_t Index) {
    const TSearchHex* node = GetItem(Index);
    if (node != nullptr && node->Exploration == -1)
      for (const std::int32_t hsn : node->HSN)
        if (hsn == kHSNOpen) return;
    UnmarkScanned(Index);
  }
  // The highest marked index up to From, the lowest from From on; -1 for
  // none. A node marked while a scan runs is found when it lies ahead.
  std::int32_t LastMarkedUpTo(std::int32_t From) const {
    if (From < 0 || FScan.empty()) return -1;
    auto word = std::min(static_cast<std::size_t>(From) / 64, FScan.size() - 1);
    std::uint64_t bits = FScan[word];
    if (word == static_cast<std::size_t>(From) / 64) {
      const auto bit = static_cast<std::size_t>(From) % 64;
      if (bit < 63) bits &= (std::uint64_t{2} << bit) - 1;
    }
    for (;;) {
      if (bits != 0)
        return static_cast<std::int32_t>(word * 64 + 63 -
                                         static_cast<std::size_t>(std::countl_zero(bits)));
      if (word == 0) return -1;
      bits = FScan[--word];
    }
  }
  std::int32_t FirstMarkedFrom(std::int32_t From) const {
    if (From < 0) From = 0;
    auto word = static_cast<std::size_t>(From) / 64;
    if (word >= FScan.size()) return -1;
    std::uint64_t bits = FScan[word] & (~std::uint64_t{0} << (static_cast<std::size_t>(From) % 64));
    for (;;) {
      if (bits != 0)
        return static_cast<std::int32_t>(word * 64 +
                                         static_cast<std::size_t>(std::countr_zero(bits)));
      if (++word >= FScan.size()) return -1;
      bits = FScan[word];
    }
  }

 private:
  // The nodes in blocks of kBlock: a node stays where it is while the list
  // grows, and the blocks stay allocated for the next search.
  static constexpr std::size_t kBlock = 256;
  std::vector<std::vector<TSearchHex>> FBlocks;
  std::int32_t FCount = 0;
  // Per map hex: the first node's index, valid where the stamp is this
  // list's epoch.
  std::vector<std::int32_t> FFirst;
  std::vector<std::uint32_t> FStamp;
  std::uint32_t FEpoch = 1;
  // The marked nodes, a bit each.
  std::vector<std::uint64_t> FScan;
};

class TSupplySearch {
 public:
  explicit TSupplySearch(Session& InSession) : session(InSession) {}

  Session& session;
  THexSearchList HSL;
  std::int32_t CSHIndex = -1;
  std::array<std::int32_t, 6> DestDist{};
  std::array<std::int32_t, 6> HSCost{};
  std::int32_t MaxSupDist = 0;
  std::int32_t BestDist = 0;
  std::int32_t BestDir = 0;
  std::int32_t BestHSCost = 0;
  std::int32_t BestHexside = 0;
  std::int32_t BestIndex = 0;
  std::int32_t BestStart = 0;
  bool RailInBest = false;
  std::int32_t RailSearchRange = 0;
  // Set by the rail search when the path it left runs through the sources of
  // more than one partner: a partner's source found on it is then recorded
  // in the mixed path rather than a coop slot.
  bool RailPathMixed = false;
  // Set when the tertiary search saved a new link; its caller reads and
  // clears it.
  bool NewTertiaryLink = false;
  TSupplySourcesList SearchSources;
  TGovernedArea* SearchCountry = nullptr;
  // German units in both Finland and Norway, as the map was scanned in this
  // recompute: -1 not scanned, else 0 or 1.
  std::int8_t SwedenStacksSeen = -1;
  // Germany's trace through Sweden as it was answered with that scan (the
  // relations it reads do not change in a recompute): -1 not answered yet.
  std::int8_t SwedenOKAnswer = -1;
  // Inside a recompute (the scan above may be kept).
  bool InRecompute = false;
  // The hexes' weather, hexsides and zones of control, worked out once in a
  // recompute (open only while one runs).
  TSupplyHexCache HexCache;
  // Tests: the railway search weighs every candidate source at every node,
  // none passed over as too far to change anything.
  bool WeighEveryRailCandidate = false;

  // The unit search's working lists, kept from one search to the next so
  // that a search allocates nothing once they have grown: the candidate
  // sources in order, those within range, and the open hexsides (a heap).
  struct TOpenHexside {
    std::int32_t f;
    std::int32_t adAway;
    std::int32_t adCount;
    std::int32_t node;
    std::int32_t hexside;
  };
  std::vector<std::int32_t> UnitCandidates;
  // The candidate sources of the unit searches by who searches, listed once
  // in a pass over the units (FindSupplyForAllUnits), where no source list
  // changes; kept only while KeepUnitCandidates is on.
  struct TKeptUnitCandidates {
    const void* MajPow = nullptr;
    const void* SubCo = nullptr;
    const void* Home = nullptr;
    std::uint8_t Roles = 0;
    std::vector<std::int32_t> Candidates;
    // The candidates by their hexes in the pass, for the searches that take
    // the list.
    TCandidateCells Cells;
  };
  bool KeepUnitCandidates = false;
  std::vector<TKeptUnitCandidates> KeptUnitCandidates;
  // The hex of every source by index, taken when a pass over the units
  // starts (no source moves or is made in one); empty outside a pass.
  std::vector<TSmallPoint> PassSourceHexes;
  std::vector<std::int32_t> UnitInRange;
  // The positions in the candidate list of those near a unit's start.
  std::vector<std::int32_t> UnitNearCandidates;
  std::vector<TOpenHexside> UnitFrontier;

  // The index of the port at the hex in the map's port list (the first, as a
  // scan of the list finds it); -1 for none. The list is indexed once.
  std::int32_t PortIndexAt(TSmallPoint Hex);

  // Starts a search: an empty HSL and the start node at the hex. Answers the
  // start node's index (0).
  std::int32_t Begin(TSmallPoint Start);

  // The neighbour rules: fills DestDist, HSCost and the node's AdjHexes, HSN
  // and RailHexside for its six hexsides, and marks the node explored when
  // nothing is left open. BasicP: every step costs terrain; else a rail or
  // road hexside is free.
  void CalcAdjHexes(TMajorCountry& MajPow, TGovernedArea& SubCo, bool SwedenOK, std::int32_t CSH,
                    bool BasicP);

  // The distances of the current node's open hexsides to the source's hex
  // (DestDist, their step costs in HSCost) and the nearest (BestDir,
  // BestDist, BestHSCost); a source next door within range ends it at once.
  void AdjHexesDist(TSmallPoint SupHex);
  // After the neighbour rules: the hexsides to listed neighbours (-2) are
  // closed, and a node with none open is explored.
  static void EndNeighbourRules(TSearchHex& Node, std::array<std::int32_t, 6>& DestDist);
  // After the distances of the node's hexsides to one target are worked
  // out (BestDist, BestDir, BestHSCost, DestDist): true when the target is
  // next door within range, its hexside then chosen with AdAway 0; else the
  // target is counted toward the node (DAway, AdAway, AdCount).
  bool TakeTarget(TSearchHex& Node);
  // Opens the node's unexamined hexsides within range and chooses the one
  // nearest a target (AdAway), then with the most targets at that distance;
  // false, the node explored, when none is left.
  bool ChooseNearestHexside(TSearchHex& Node, std::int32_t& BestAdCount);
  // Counts one target toward the node from DestDist: per open hexside the
  // nearest distance so far (AdAway) and how many targets share it (AdCount).
  void CountTarget(TSearchHex& Node) const;

  // Turns the path that ends at node HSLIndex (and one step further, across
  // Hexside, at EndNode when that is another hex) into a new connection, the
  // last of the connection table. Answers its index.
  std::int32_t SaveValidPath(TSupplyLinkTypes LinkType, const TSupplyNode& StartNode, bool Overseas,
                             TConnectionTypes ConnType, std::int32_t HSLIndex, std::int32_t Hexside,
                             bool CountTerrain, std::int32_t SS, std::int32_t AltSS,
                             const TSupplyNode& EndNode);

 private:
  // Records the neighbour as a bad hex: the hexside closed, and a node for
  // it unless it is listed already.
  void BadHex(TSearchHex& CSH, std::int32_t CSHIndexIn, int h, TSmallPoint Neighbour);

  // Per map hex, the port list's index plus one (0: no port); empty until
  // first asked.
  std::vector<std::int32_t> FPortIndex;
};

}  // namespace veltrana
