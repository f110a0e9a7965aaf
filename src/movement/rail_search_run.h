#pragma once
// The search that joins a secondary source to a primary one along the
// railways, and its twin from a port to a source: best-first over the HSL,
// where a rail hexside beats any other, then the cheaper step, then a step
// into a hex with a supply rail line, then the node nearer the start, then the
// lower estimate, then more sources sharing it. Rail steps are free, so
// DistStart counts only the basic-path hexes used off the railway.
//
// A run leaves its HSL in the search state: what it passed is read
// afterwards (RecordRailSearchResults, the partners' primaries of a failed
// search).

#include <cstdint>
#include <optional>
#include <vector>

#include "game/supply_types.h"
#include "tables/small_point.h"

namespace veltrana {

class Session;
class TGovernedArea;
class TMajorCountry;
class TSupply_Source;
class TSearchHex;
class TSupplySearch;
struct TSupplyTables;

struct TRailSearchRun {
  TRailSearchRun(Session& InSession, TSupplyTables& InTables);

  // --- What the caller sets.
  TMajorCountry* MajPow = nullptr;
  // Whose straits and zones of control count.
  TGovernedArea* Owner = nullptr;
  bool SwedenOK = false;
  // The candidate sources, in the order they are tried.
  std::vector<TSupply_Source*> Candidates;
  // The candidates' hexes, in their order, taken when the run starts.
  std::vector<TSmallPoint> CandidateHexes;
  // A bit per candidate hex (MaskBit in the search): none set, no
  // candidate stands in a hex.
  std::uint64_t CandidateMask = 0;
  // The candidates' distances from the node being weighed; -1 for one
  // passed over unmeasured.
  std::vector<std::int32_t> HereDistances;
  // HexDistanceAtLeast of each one from the start, and their indices in the
  // order of it.
  std::vector<std::int32_t> StartBounds;
  std::vector<std::int32_t> ByStartBound;
  // The candidates WeighNearCandidates measured, and those of them a node
  // weighs (with the last), by index.
  std::vector<std::int32_t> Measured;
  std::vector<std::int32_t> Weighed;
  // From a port: the start node counts 1, a source reached in the hex or
  // next to it ends the search at once, and the frontier is scanned from
  // the first node on. Else (a secondary source) from the last node back.
  bool PortNode = false;
  // Every step costs its terrain and a rail hexside has no preference (the
  // port searches of basic paths); the scan then also stops past MaxSupDist.
  bool BasicMode = false;

  // --- The outcome of Run.
  // The source reached, its node and the path's end: the HSL node and the
  // hexside leading into the source's hex (the node's own hex when the
  // source stands there).
  TSupply_Source* Found = nullptr;
  TSupplyNode EndNode;
  std::int32_t EndIndex = -1;
  std::int32_t EndHexside = 0;
  // The last step into the source is counted: its terrain cost is not 0.
  bool CountTerrain = false;
  // The basic-path hexes the path uses (from a port, counting the port as 1).
  std::int32_t Length = 0;

  // Searches from Start with the search state's MaxSupDist and
  // RailSearchRange as they are set. False when no candidate is reached.
  bool Run(TSmallPoint Start);

 private:
  bool Evaluate();
  // The first steps of either evaluation: a node beyond the rail range is
  // explored, a candidate in its hex ends the search, else the neighbour
  // rules are applied. Empty when the neighbours are to be weighed.
  std::optional<bool> EvaluateHere(TSearchHex& csh);
  bool EvaluateRail();
  // Every candidate's distance from Here; answers the nearest.
  std::int32_t MeasureCandidates(TSmallPoint Here);
  // The distances of the candidates that may be within two of the nearest;
  // answers the nearest.
  std::int32_t WeighNearCandidates(TSmallPoint Here);
  bool EvaluatePortNode();
  // The opened hexsides of the CSH chosen between (rail search); false
  // when none was opened.
  bool ChooseHexside();
  void Succeed(TSupply_Source& Source, std::int32_t Index, std::int32_t Hexside, bool Terrain,
               std::int32_t Dist);
  void Scan();
  void ScanNode(std::int32_t Index);

  Session& session;
  TSupplyTables& tables;
  TSupplySearch& s;

  TSmallPoint From{};
  std::int32_t BestAdAway = 0;
  std::int32_t BestAdCount = 0;
};

}  // namespace veltrana
