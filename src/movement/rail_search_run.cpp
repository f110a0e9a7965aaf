/*
 * Searches for a path from a start hex to one of several candidate supply sources, adding one hex
 * node at a time. Run prepares the candidate arrays and evaluates the start; then it repeatedly
 * adds the node behind the chosen hexside, evaluates it and lets Scan choose the next open hexside
 * from the whole list. Evaluation estimates how far the sources lie beyond each hexside, and Scan
 * ranks the hexsides by those figures. The choice passes between them in the Best fields of the
 * shared search state, so the order of these calls matters. MajPow, Owner and Candidates must be
 * set before Run.
 */
#include "movement/rail_search_run.h"

#include <algorithm>
#include <optional>

#include "game/session.h"
#include "movement/supply_search.h"
#include "game/supply_tables.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/map_queries.h"

namespace veltrana {

namespace {

TSmallPoint HexOf(const TSupply_Source& Source) {
  return {static_cast<std::int16_t>(Source.Column), static_cast<std::int16_t>(Source.Row)};
}

bool OnMapColumns(TSmallPoint Hex) {
  return Hex.x >= 0 && Hex.x < kMapColumns;
}

// A hex's bit in the mask of the candidates' hexes.
unsigned MaskBit(TSmallPoint Hex) {
  // Different hexes can share a bit: (1, 0) and (0, 7) both give 7, and (10, 5) gives 75 & 63 =
  // 11. A clear bit therefore rules a candidate out, while a set bit still needs the hexes
  // compared.
  return static_cast<unsigned>(Hex.x * 7 + Hex.y) & 63U;
}

}  // namespace

TRailSearchRun::TRailSearchRun(Session& InSession, TSupplyTables& InTables)
    : session(InSession), tables(InTables), s(InTables.Search()) {}

// Setting Found is what marks success. The evaluators also return true when they have merely
// chosen a hexside, so Run tests Found to tell the two apart.
void TRailSearchRun::Succeed(TSupply_Source& Source, std::int32_t Index, std::int32_t Hexside,
                             bool Terrain, std::int32_t Dist) {
  Found = &Source;
  EndIndex = Index;
  EndHexside = Hexside;
  CountTerrain = Terrain;
  Length = Dist;
  EndNode = {Source.SourceNodeType, Source.Column, Source.Row};
}

bool TRailSearchRun::Evaluate() {
  return PortNode ? EvaluatePortNode() : EvaluateRail();
}

// An empty answer means the node is neither a source nor out of range, and the caller must weigh
// its neighbours. By then CalcAdjHexes has run for the node, which the callers' loops over the
// hexsides rely on.
std::optional<bool> TRailSearchRun::EvaluateHere(TSearchHex& csh) {
  if (PlainHexDistance(From, csh.Hex()) > s.RailSearchRange) {
    // Exploration 0 shuts the node: ScanNode works on nodes at -1 alone, so this one is not
    // offered again.
    csh.Exploration = 0;
    return false;
  }
  const TSmallPoint here = csh.Hex();
  // Most nodes hold no candidate: the mask of their hexes tells them apart
  // at once.
  const bool maybeHere = ((CandidateMask >> MaskBit(here)) & 1U) != 0;
  // When several candidates lie in the same hex, the first in the list is the one found.
  for (std::size_t i = 0; maybeHere && i < Candidates.size(); ++i) {
    if (CandidateHexes[i] != here) continue;
    TSupply_Source* source = Candidates[i];
    s.BestHexside = 0;
    if (!PortNode) s.BestHSCost = 0;
    csh.AdAway[0] = 0;
    Succeed(*source, s.CSHIndex, 0, false, csh.DistStart);
    return true;
  }
  s.CalcAdjHexes(*MajPow, *Owner, SwedenOK, s.CSHIndex, PortNode && BasicMode);
  if (csh.Exploration == 0 && s.CSHIndex == 0) return false;
  return std::nullopt;
}

std::int32_t TRailSearchRun::MeasureCandidates(TSmallPoint Here) {
  HereDistances.resize(Candidates.size());
  std::int32_t nearest = kFarAway;
  for (std::size_t i = 0; i < Candidates.size(); ++i) {
    HereDistances[i] = PlainHexDistance(Here, CandidateHexes[i]);
    nearest = std::min(nearest, HereDistances[i]);
  }
  return nearest;
}

std::int32_t TRailSearchRun::WeighNearCandidates(TSmallPoint Here) {
  const std::size_t count = Candidates.size();
  // A distance of -1 stands for a candidate that was not measured; the weighing loop must test for
  // it before using the value.
  HereDistances.assign(count, -1);
  Measured.clear();
  if (count == 0) return kFarAway;
  // The bound is a distance itself: from here a candidate is at least its
  // bound from the start less the bound from the start to here. Taken in
  // the order of their bounds from the start, the candidates past the
  // nearest one's distance plus two (and that much) are never measured.
  const std::int32_t fromStart = HexDistanceAtLeast(From, Here);
  std::int32_t nearest = kFarAway;
  for (const std::int32_t i : ByStartBound) {
    const auto k = static_cast<std::size_t>(i);
    // With a start bound of 20 and 5 from the start to here, the candidate is at least 15 away; if
    // the nearest is 12, that is beyond 14. The bounds rise along this order, so the candidates
    // after it are out too and the loop can stop.
    if (nearest < kFarAway && StartBounds[k] - fromStart > nearest + 2) break;
    // This bound is taken from the hex itself and follows no order, so it passes over one
    // candidate without ending the loop.
    if (nearest < kFarAway && HexDistanceAtLeast(Here, CandidateHexes[k]) > nearest + 2) continue;
    HereDistances[k] = PlainHexDistance(Here, CandidateHexes[k]);
    Measured.push_back(i);
    nearest = std::min(nearest, HereDistances[k]);
  }
  return nearest;
}

bool TRailSearchRun::EvaluateRail() {
  TSearchHex& csh = *s.HSL.GetItem(s.CSHIndex);
  if (const std::optional<bool> done = EvaluateHere(csh)) return *done;
  // Away from every candidate (none in a neighbour), a candidate's steps are
  // no nearer than its distance from here less one: one that cannot lower or
  // tie any neighbour's distance, nor the node's, changes nothing and is
  // passed over. The last is always weighed, as it leaves the step state.
  const TSmallPoint here = csh.Hex();
  std::int32_t cheapest = kFarAway;
  // A hexside still to weigh whose neighbour is unknown counts every
  // candidate: none may be passed over then.
  bool unknownSide = false;
  for (std::size_t h = 0; h < 6; ++h) {
    if (s.DestDist[h] < 0) continue;
    if (csh.AdjHexes[h] == kNoHexPacked) {
      unknownSide = true;
    } else if (s.HSCost[h] < cheapest) {
      cheapest = s.HSCost[h];
    }
  }
  // (The bounds measure on the map's columns alone.)
  const bool mayPass = !s.WeighEveryRailCandidate && cheapest != kFarAway && !unknownSide &&
                       OnMapColumns(here) && OnMapColumns(From);
  // Beyond the nearest candidate's distance plus two, a candidate is farther
  // from every neighbour than the nearest one is (by two steps less one), so
  // it lowers and ties nothing: only the candidates a cheap bound cannot
  // place that far are measured.
  const std::int32_t nearest = mayPass ? WeighNearCandidates(here) : MeasureCandidates(here);
  // Within one hex of a source the whole list is weighed, because a hexside leading straight into
  // a source can succeed or be closed. Some distances may then still be -1, but changesNothing
  // answers false before it uses them.
  const bool nearby = nearest <= 1;
  const bool farPassed = mayPass && !nearby;
  // Nearest is the least distance a neighbour could have to the candidate. Ties count as a change
  // because AdCount decides between equal distances: with Nearest 6, a step cost of 1 and an
  // AdAway of 7, the candidate is still weighed.
  const auto changesNothing = [&](std::int32_t Nearest) {
    if (s.WeighEveryRailCandidate || nearby || cheapest == kFarAway) return false;
    if (Nearest + cheapest < csh.DAway) return false;
    for (std::size_t h = 0; h < 6; ++h) {
      if (s.DestDist[h] < 0) continue;
      if (csh.AdjHexes[h] == kNoHexPacked || Nearest + s.HSCost[h] <= csh.AdAway[h]) return false;
    }
    return true;
  };
  // With the far ones passed over, only the measured candidates within the
  // nearest's distance plus two are weighed, and the last: the others are
  // not visited at all (the loop below would pass them over).
  if (farPassed) {
    Weighed.clear();
    for (const std::int32_t k : Measured)
      if (HereDistances[static_cast<std::size_t>(k)] <= nearest + 2) Weighed.push_back(k);
    // Measured follows the order of the start bounds. Sorting restores list order, which decides
    // which source next door is found first, and puts the highest index at the back for the test
    // below.
    std::sort(Weighed.begin(), Weighed.end());
    const auto last = static_cast<std::int32_t>(Candidates.size()) - 1;
    if (last >= 0 && (Weighed.empty() || Weighed.back() != last)) Weighed.push_back(last);
  }
  const std::size_t visits = farPassed ? Weighed.size() : Candidates.size();
  for (std::size_t v = 0; v < visits; ++v) {
    const std::size_t i = farPassed ? static_cast<std::size_t>(Weighed[v]) : v;
    // The last candidate skips these tests, since ChooseHexside reads the BestHSCost its pass
    // leaves behind; its own distance may be -1 here.
    if (i + 1 < Candidates.size()) {
      if (farPassed && (HereDistances[i] < 0 || HereDistances[i] > nearest + 2)) continue;
      if (changesNothing(HereDistances[i] - 1)) continue;
    }
    TSupply_Source* source = Candidates[i];
    const TSmallPoint supHex = CandidateHexes[i];
    s.BestDist = kFarAway;
    // Across a rail hexside a source next door is reached without a step.
    for (int h = 0; h < 6; ++h) {
      const auto hs = static_cast<std::size_t>(h);
      if (s.DestDist[hs] == -1 || csh.HSN[hs] != kHSNUnexamined || s.HSCost[hs] != 0) continue;
      if (csh.AdjHexes[hs] != supHex.Packed()) continue;
      s.BestHexside = h;
      s.BestHSCost = 0;
      csh.AdAway[hs] = 0;
      Succeed(*source, s.CSHIndex, h, false, csh.DistStart);
      return true;
    }
    s.BestDir = -1;
    s.BestDist = kFarAway;
    s.BestHSCost = 10;
    for (int h = 0; h < 6; ++h) {
      const auto hs = static_cast<std::size_t>(h);
      if (s.DestDist[hs] < 0 || csh.AdjHexes[hs] == kNoHexPacked) continue;
      const TSmallPoint nb = TSmallPoint::FromPacked(csh.AdjHexes[hs]);
      if (nb == supHex) {
        if (csh.DistStart + s.HSCost[hs] <= s.MaxSupDist) {
          // The source is entered as the next step; this pass ends here.
          s.BestDir = h;
          s.BestDist = s.DestDist[hs];
          s.BestHSCost = s.HSCost[hs];
          break;
        }
        // The source is next door but its step would exceed MaxSupDist. Setting -1 closes the
        // hexside for the candidates still to be weighed as well.
        s.DestDist[hs] = -1;
        csh.HSN[hs] = kHSNOutOfRange;
        continue;
      }
      // The estimate is the plain distance from the neighbour plus the step into it: 4 hexes away
      // with a step cost of 1 gives 5.
      s.DestDist[hs] = PlainHexDistance(nb, supHex) + s.HSCost[hs];
      // Cost goes before distance: a free step with an estimate of 9 beats a step of cost 1 with
      // an estimate of 3.
      if (s.HSCost[hs] < s.BestHSCost ||
          (s.HSCost[hs] == s.BestHSCost && s.DestDist[hs] < s.BestDist)) {
        s.BestDir = h;
        s.BestHSCost = s.HSCost[hs];
        s.BestDist = s.DestDist[hs];
      }
    }
    if (s.BestDist < csh.DAway) csh.DAway = s.BestDist;
    s.CountTarget(csh);
  }
  return ChooseHexside();
}

// Opens the hexsides within range and picks the one to follow. BestHSCost is deliberately not
// reset here: it comes from the last candidate weighed in EvaluateRail and is the cost the
// hexsides are first compared with.
bool TRailSearchRun::ChooseHexside() {
  TSearchHex& csh = *s.HSL.GetItem(s.CSHIndex);
  const TMap& map = *session.map;
  s.RailInBest = false;
  s.BestDist = kFarAway;
  BestAdAway = kFarAway;
  BestAdCount = 0;
  bool opened = false;
  for (int h = 0; h < 6; ++h) {
    const auto hs = static_cast<std::size_t>(h);
    if (csh.HSN[hs] != kHSNUnexamined) continue;
    if (csh.DistStart + s.HSCost[hs] > s.MaxSupDist) {
      csh.HSN[hs] = kHSNOutOfRange;
      continue;
    }
    // The hexside is opened before it is compared, so one that loses here can still be taken by a
    // later Scan.
    csh.HSN[hs] = kHSNOpen;
    opened = true;
    // Free steps compete by distance and then by target count; once BestHSCost is 0, the steps
    // that cost something are passed over below.
    if (s.HSCost[hs] == 0) {
      if (s.BestHSCost > 0 || csh.AdAway[hs] < s.BestDist ||
          (csh.AdAway[hs] == s.BestDist && csh.AdCount[hs] > BestAdCount)) {
        s.BestHSCost = 0;
        s.BestDist = csh.AdAway[hs];
        BestAdCount = csh.AdCount[hs];
        s.BestHexside = h;
      }
      continue;
    }
    if (s.BestHSCost == 0) continue;
    bool choose = s.HSCost[hs] < s.BestHSCost;
    bool rail = false;
    // A step that is not cheaper can still win: a neighbour with rail beats a best one without,
    // and where both or neither have rail, the lower AdAway wins, then the higher AdCount.
    if (!choose) {
      const TSmallPoint nb = TSmallPoint::FromPacked(csh.AdjHexes[hs]);
      rail = s.HexCache.SupplyRail(map, nb.x, nb.y);
      if (rail && !s.RailInBest) {
        choose = true;
      } else if (s.RailInBest && !rail) {
        continue;
      } else {
        choose = csh.AdAway[hs] < BestAdAway ||
                 (csh.AdAway[hs] == BestAdAway && csh.AdCount[hs] > BestAdCount);
      }
    } else {
      const TSmallPoint nb = TSmallPoint::FromPacked(csh.AdjHexes[hs]);
      rail = s.HexCache.SupplyRail(map, nb.x, nb.y);
    }
    if (!choose) continue;
    s.BestHSCost = s.HSCost[hs];
    s.RailInBest = rail;
    BestAdAway = csh.AdAway[hs];
    // DistStart is added here but not for free steps, which is why the comparison above uses
    // BestAdAway and not BestDist.
    s.BestDist = csh.AdAway[hs] + csh.DistStart;
    BestAdCount = csh.AdCount[hs];
    s.BestHexside = h;
  }
  if (!opened) {
    csh.Exploration = 0;
    return false;
  }
  return true;
}

// Weighs the whole candidate list without shortcuts and starts its choice of hexside afresh, so
// nothing hangs on the last candidate. Unlike EvaluateRail it accepts a source next door at any
// step cost that stays within MaxSupDist.
bool TRailSearchRun::EvaluatePortNode() {
  TSearchHex& csh = *s.HSL.GetItem(s.CSHIndex);
  if (const std::optional<bool> done = EvaluateHere(csh)) return *done;
  for (std::size_t i = 0; i < Candidates.size(); ++i) {
    TSupply_Source* source = Candidates[i];
    const TSmallPoint supHex = CandidateHexes[i];
    std::int32_t nearest = kFarAway;
    for (int h = 0; h < 6; ++h) {
      const auto hs = static_cast<std::size_t>(h);
      if (s.DestDist[hs] < 0 || csh.AdjHexes[hs] == kNoHexPacked) continue;
      const std::int32_t through = csh.DistStart + s.HSCost[hs];
      if (through > s.MaxSupDist) {
        s.DestDist[hs] = -1;
        csh.HSN[hs] = kHSNOutOfRange;
        continue;
      }
      const TSmallPoint nb = TSmallPoint::FromPacked(csh.AdjHexes[hs]);
      if (nb == supHex) {
        s.BestHexside = h;
        csh.AdAway[hs] = 0;
        // The length includes the step into the source, and the terrain flag is set when that step
        // was not free.
        Succeed(*source, s.CSHIndex, h, s.HSCost[hs] != 0, through);
        return true;
      }
      s.DestDist[hs] = PlainHexDistance(nb, supHex) + s.HSCost[hs];
      if (s.DestDist[hs] < nearest) nearest = s.DestDist[hs];
    }
    if (nearest < csh.DAway) csh.DAway = nearest;
    s.CountTarget(csh);
  }
  std::int32_t bestCost = 10;
  s.BestDist = kFarAway;
  BestAdCount = 0;
  bool chosen = false;
  for (int h = 0; h < 6; ++h) {
    const auto hs = static_cast<std::size_t>(h);
    if (csh.HSN[hs] != kHSNUnexamined) continue;
    if (csh.DistStart + s.HSCost[hs] > s.MaxSupDist) {
      csh.HSN[hs] = kHSNOutOfRange;
      continue;
    }
    csh.HSN[hs] = kHSNOpen;
    // The lowest step cost wins, then the lowest AdAway, then the highest AdCount; rail in the
    // neighbour plays no part of its own here.
    const bool better = s.HSCost[hs] < bestCost ||
                        (s.HSCost[hs] == bestCost &&
                         (csh.AdAway[hs] < s.BestDist ||
                          (csh.AdAway[hs] == s.BestDist && csh.AdCount[hs] > BestAdCount)));
    if (!better) continue;
    chosen = true;
    bestCost = s.HSCost[hs];
    s.BestDist = csh.AdAway[hs];
    BestAdCount = csh.AdCount[hs];
    s.BestHexside = h;
  }
  s.BestHSCost = bestCost;
  if (!chosen) {
    csh.Exploration = 0;
    return false;
  }
  return true;
}

// Offers the node's open hexsides to the running Scan, replacing the best step so far where one is
// better, and ties up hexsides that lead to hexes already listed.
void TRailSearchRun::ScanNode(std::int32_t Index) {
  TSearchHex& node = *s.HSL.GetItem(Index);
  if (node.Exploration != -1) return;
  // A node whose total cannot match the best is passed over: DAway 6 plus DistStart 2 is beyond a
  // BestDist of 7. A node with a rail hexside left is looked at regardless, because a free step
  // can win whatever its distance.
  if (!node.UnexploredRailHexside && node.DAway + node.DistStart > s.BestDist) return;
  node.UnexploredRailHexside = false;
  const TMap& map = *session.map;
  const bool railPreferred = !BasicMode;
  for (int h = 0; h < 6; ++h) {
    const auto hs = static_cast<std::size_t>(h);
    if (node.HSN[hs] != kHSNOpen || node.AdjHexes[hs] == kNoHexPacked) continue;
    const TSmallPoint nb = TSmallPoint::FromPacked(node.AdjHexes[hs]);
    const bool railSide = railPreferred && node.RailHexside[hs];
    const std::int32_t stepCost = railSide ? 0 : SupplyStepCost(map, nb.x, nb.y);
    std::int32_t listed = -1;
    if (s.HSL.HexInList(nb, listed)) {
      // The hexside now holds a list index instead of the open mark, so later scans pass over it.
      // If this way to the listed node is shorter, that node is linked to this one and marked to
      // be looked at again.
      node.HSN[hs] = listed;
      TSearchHex& other = *s.HSL.GetItem(listed);
      if (other.DistStart > node.DistStart + stepCost) {
        node.Relink(Index, other, node.DistStart + stepCost, h);
        s.HSL.MarkScanned(listed);
      }
      if (other.Exploration != -1) continue;
    }
    const std::int32_t f = node.AdAway[hs] + node.DistStart;
    // Distance already travelled goes first: a node at DistStart 1 with a total of 9 beats one at
    // 2 with a total of 6. The total and then the target count decide only between equal DistStart
    // values.
    const auto nearer = [&] {
      if (node.DistStart != s.BestStart) return node.DistStart < s.BestStart;
      return f < s.BestDist || (f == s.BestDist && node.AdCount[hs] > BestAdCount);
    };
    bool choose = false;
    bool rail = false;
    if (railSide) {
      node.UnexploredRailHexside = true;
      s.RailInBest = true;
      rail = true;
      // A free step displaces a best step that costs something without any look at distance;
      // against another free step it must be nearer.
      choose = s.BestHSCost > 0 || nearer();
    } else {
      if (s.BestHSCost == 0) continue;
      rail = railPreferred && s.HexCache.SupplyRail(map, nb.x, nb.y);
      // Among paid steps the cheaper wins, then the one onto a rail hex, then the nearer.
      if (s.BestHSCost != stepCost) {
        choose = s.BestHSCost > stepCost;
      } else if (rail != s.RailInBest) {
        choose = rail;
      } else {
        choose = nearer();
      }
    }
    if (!choose) continue;
    s.BestHexside = h;
    s.BestHSCost = stepCost;
    s.RailInBest = rail;
    s.BestStart = node.DistStart;
    s.BestDist = f;
    BestAdAway = node.AdAway[hs];
    BestAdCount = node.AdCount[hs];
    s.BestIndex = Index;
  }
}

// Chooses the next step over the whole list. If no hexside is chosen, BestDist stays at kFarAway,
// which Run takes as the end of the search.
void TRailSearchRun::Scan() {
  s.BestDist = kFarAway;
  s.BestStart = 10;
  BestAdAway = kFarAway;
  BestAdCount = 0;
  s.BestHSCost = 10;
  s.RailInBest = false;
  // Every node in list order (from the last back, but from a port), the
  // nodes with nothing open passed over: see THexSearchList::MarkScanned.
  THexSearchList& hsl = s.HSL;
  // The comparisons are strict, so on a full tie the node scanned first keeps its place: the
  // oldest node when starting from a port, the newest otherwise.
  if (PortNode) {
    for (std::int32_t i = hsl.FirstMarkedFrom(0); i >= 0; i = hsl.FirstMarkedFrom(i + 1)) {
      ScanNode(i);
      hsl.UnmarkWhenShut(i);
    }
  } else {
    for (std::int32_t i = hsl.LastMarkedUpTo(hsl.Count() - 1); i >= 0;
         i = hsl.LastMarkedUpTo(i - 1)) {
      ScanNode(i);
      hsl.UnmarkWhenShut(i);
    }
  }
}

bool TRailSearchRun::Run(TSmallPoint Start) {
  Found = nullptr;
  From = Start;
  s.RailPathMixed = false;
  s.Begin(Start);
  // A search from a port starts with a distance of 1 already used, which leaves that much less of
  // MaxSupDist.
  if (PortNode) s.HSL.GetItem(0)->DistStart = 1;
  if (MajPow == nullptr || Owner == nullptr || Candidates.empty()) return false;
  CandidateHexes.clear();
  StartBounds.clear();
  ByStartBound.clear();
  CandidateMask = 0;
  CandidateHexes.reserve(Candidates.size());
  StartBounds.reserve(Candidates.size());
  ByStartBound.reserve(Candidates.size());
  // CandidateHexes and StartBounds share their indexes with Candidates, and ByStartBound holds
  // such indexes, so Candidates must not change while the search runs.
  for (const TSupply_Source* source : Candidates) {
    CandidateHexes.push_back(HexOf(*source));
    CandidateMask |= std::uint64_t{1} << MaskBit(CandidateHexes.back());
    StartBounds.push_back(HexDistanceAtLeast(Start, CandidateHexes.back()));
    ByStartBound.push_back(static_cast<std::int32_t>(ByStartBound.size()));
  }
  std::stable_sort(ByStartBound.begin(), ByStartBound.end(), [&](std::int32_t A, std::int32_t B) {
    return StartBounds[static_cast<std::size_t>(A)] < StartBounds[static_cast<std::size_t>(B)];
  });
  // At the start a false answer ends the search, as there is no other node to continue from. On
  // later nodes it only means a dead end, and Scan looks elsewhere.
  if (!Evaluate()) return false;
  if (Found != nullptr) return true;
  s.HSL.MarkScanned(s.CSHIndex);
  for (;;) {
    const TSearchHex& csh = *s.HSL.GetItem(s.CSHIndex);
    const auto hs = static_cast<std::size_t>(s.BestHexside);
    const TSmallPoint next = TSmallPoint::FromPacked(csh.AdjHexes[hs]);
    const bool free = !BasicMode && csh.RailHexside[hs];
    TSearchHex node(*session.map, next.x, next.y, s.BestHexside, s.CSHIndex, csh.DistStart, free);
    // The parent's total estimate is carried over: AdAway 6 at a parent DistStart of 2 gives a
    // DAway of 5 for a node at DistStart 3, and 5 + 3 is again 8.
    node.DAway = csh.AdAway[hs] + csh.DistStart - node.DistStart;
    const std::int32_t index = s.HSL.Add(node);
    // The parent is fetched again instead of through csh, since the list has just grown. Storing
    // the index takes the hexside out of the open ones.
    s.HSL.GetItem(s.CSHIndex)->HSN[hs] = index;
    s.CSHIndex = index;
    if (Evaluate() && Found != nullptr) return true;
    s.HSL.MarkScanned(s.CSHIndex);
    // Scan replaces the hexside Evaluate has just chosen; only the choice made at the start node
    // is followed directly.
    Scan();
    // In BasicMode the search also gives up when the best total exceeds MaxSupDist.
    if (s.BestDist == kFarAway || (BasicMode && s.BestDist > s.MaxSupDist)) return false;
    s.CSHIndex = s.BestIndex;
  }
}

}  // namespace veltrana
