/*
 * Grows a supply trace hex by hex over a list of nodes and stores a finished route as a
 * connection. Begin empties the list and enters the start, CalcAdjHexes judges a node's six
 * neighbours, and AdjHexesDist, TakeTarget and ChooseNearestHexside measure the way to a target
 * and pick a hexside. Nodes name their parents by list index, and SaveValidPath walks these back
 * from the end. The steps share HSL, CSHIndex, DestDist and the Best fields, so CalcAdjHexes must
 * have filled DestDist and AdjHexes before AdjHexesDist reads them.
 */
#include "movement/supply_search.h"

#include <algorithm>
#include <bit>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "game/supply_tables.h"
#include "tables/sides.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/map_queries.h"
#include "world/map_types.h"
#include "world/site.h"

namespace veltrana {

namespace {

// Columns a full map width apart get the same slot. The row is not checked here, so callers test
// LegalHex before they index with the result.
constexpr std::int32_t HexSlot(TSmallPoint Hex) {
  return static_cast<std::int32_t>(Hex.y) * kMapColumns + WrapColumn(Hex.x);
}

// A verdict asked once: the rule's answer is kept in Verdict.
template <class TRule>
bool Ask(std::int8_t& Verdict, TRule&& Rule) {
  // -1 stands for not asked yet; putting a verdict back to -1 makes the rule run again.
  if (Verdict < 0) Verdict = Rule() ? 1 : 0;
  return Verdict == 1;
}

// An area that is no TSubCountry answers through its home country; without a home it counts as not
// neutral.
bool NeutralCountry(TGovernedArea& Area) {
  if (TSubCountry* country = Area.AsSubCountry()) return country->Neutral();
  TMinorCountry* home = Area.HomeCountry();
  return home != nullptr && home->Neutral();
}

}  // namespace

// CalcAdjHexes calls a hexside rail on this test, so roads and the Burma Road count there just as
// railways do.
bool SupplyHexFlagsSet(std::uint16_t Flags) {
  return (Flags &
          (HexsideBit(THexsideTerrainTypes::hsRail) | HexsideBit(THexsideTerrainTypes::hsRoad) |
           HexsideBit(THexsideTerrainTypes::hsBurmaRoad))) != 0;
}

// Hexside and DistIn carry special values besides real ones. DistIn -1 makes the start node,
// kFarAway a node with no way to it, and Hexside -3 a far node whatever DistIn is. Hexside -2 sets
// Exploration to -2, the mark by which CalcAdjHexes knows a barred hex.
TSearchHex::TSearchHex(const TMap& Map, std::int32_t InColumn, std::int32_t InRow,
                       std::int32_t Hexside, std::int32_t HSLIndex, std::int32_t DistIn,
                       bool NoTerrainCost)
    : Column(InColumn), Row(InRow) {
  AdjHexes.fill(kNoHexPacked);
  AdAway.fill(kFarAway);
  HSN.fill(kHSNUnexamined);
  Exploration = Hexside == -2 ? -2 : -1;
  if (Hexside == -3) {
    FromHexside = -3;
    DistStart = kFarAway;
  } else if (DistIn == -1) {
    FromHexside = 6;
    DistStart = 0;
  } else if (DistIn == kFarAway) {
    FromHexside = -1;
    DistStart = kFarAway;
  } else {
    // The parent's hexside is turned round to the side seen from this hex: entering through
    // hexside 1 gives (1 + 3) % 6 = 4, and HSN[4] then holds the parent's index.
    FromHexside = (Hexside + 3) % 6;
    if (FromHexside >= 0) HSN[static_cast<std::size_t>(FromHexside)] = HSLIndex;
    DistStart = NoTerrainCost ? DistIn : DistIn + SupplyStepCost(Map, Column, Row);
  }
}

// The start (FromHexside 6) and nodes with no way to them (negative) give -1, which ends the walk
// in SaveValidPath.
std::int32_t TSearchHex::Parent() const {
  if (FromHexside < 0 || FromHexside > 5) return -1;
  return HSN[static_cast<std::size_t>(FromHexside)];
}

// Gives a listed node a shorter way, through Hexside of the node at ThisIndex, and puts
// Exploration back to the value of a fresh node.
void TSearchHex::Relink(std::int32_t ThisIndex, TSearchHex& Node, std::int32_t NewDist,
                        std::int32_t Hexside) const {
  Node.Exploration = -1;
  Node.DistStart = NewDist;
  Node.FromHexside = (Hexside + 3) % 6;
  Node.UnexploredRailHexside = true;
  // Marks from kHSNOutOfRange upwards may no longer hold at the shorter distance, so they are
  // opened again. The parent's index goes in after the loop, where the reset cannot touch it.
  for (std::int32_t& hsn : Node.HSN)
    if (hsn >= kHSNOutOfRange) hsn = kHSNOpen;
  Node.HSN[static_cast<std::size_t>(Node.FromHexside)] = ThisIndex;
}

THexSearchList::THexSearchList()
    : FFirst(static_cast<std::size_t>(kMapColumns * kMapRows), -1),
      FStamp(static_cast<std::size_t>(kMapColumns * kMapRows), 0) {}

// Nodes lie in blocks reserved at full size, so adding one does not move the others. CalcAdjHexes
// depends on this: it holds a reference to its node while BadHex adds more.
std::int32_t THexSearchList::Add(const TSearchHex& Node) {
  const std::int32_t index = Count();
  const auto block = static_cast<std::size_t>(index) / kBlock;
  if (block == FBlocks.size()) FBlocks.emplace_back().reserve(kBlock);
  FBlocks[block].push_back(Node);
  ++FCount;
  if (TMap::LegalHex(WrapColumn(Node.Column), Node.Row)) {
    const auto slot = static_cast<std::size_t>(HexSlot(Node.Hex()));
    // The slot keeps the first node of a hex in this epoch; a second node for the same hex leaves
    // it alone.
    if (FStamp[slot] != FEpoch) {
      FStamp[slot] = FEpoch;
      FFirst[slot] = index;
    }
  }
  return index;
}

// Raising the epoch makes the old slots stale at once, without a pass over the whole map. The
// emptied blocks are used again by the next search.
void THexSearchList::Clear() {
  for (std::vector<TSearchHex>& block : FBlocks) block.clear();
  FCount = 0;
  FScan.clear();
  // When the counter wraps to 0, old stamps could match again, so they are wiped and counting goes
  // on from 1.
  if (++FEpoch == 0) {
    std::fill(FStamp.begin(), FStamp.end(), 0);
    FEpoch = 1;
  }
}

// After Clear the start takes index 0, the value CSHIndex is set to.
std::int32_t TSupplySearch::Begin(TSmallPoint Start) {
  HSL.Clear();
  CSHIndex = 0;
  return HSL.Add(TSearchHex(*session.map, Start.x, Start.y, 0, -1, -1, false));
}

// The table is filled by the first call that finds it empty and stores index + 1, so that 0 can
// mean no port: port 0 is stored as 1 and comes back as 0, while a hex without a port comes back
// as -1.
std::int32_t TSupplySearch::PortIndexAt(TSmallPoint Hex) {
  if (!TMap::LegalHex(WrapColumn(Hex.x), Hex.y) || !session.map) return -1;
  if (FPortIndex.empty()) {
    FPortIndex.assign(static_cast<std::size_t>(kMapColumns * kMapRows), 0);
    const TSiteList& ports = session.map->PortList();
    // Going backwards lets the lowest index win where two ports share a hex.
    for (std::int32_t i = ports.Count() - 1; i >= 0; --i) {
      const TSmallPoint at = ports.GetItem(i)->Location;
      if (TMap::LegalHex(WrapColumn(at.x), at.y))
        FPortIndex[static_cast<std::size_t>(HexSlot(at))] = i + 1;
    }
  }
  return FPortIndex[static_cast<std::size_t>(HexSlot(Hex))] - 1;
}

bool SovietPeaceHoldsForSupply(const CountryState& Countries) {
  const TMajorCountry* ussr = Countries.Major(TMajorCountries::mcUSSR);
  const TMajorCountry* germany = Countries.Major(TMajorCountries::mcGermany);
  return ussr != nullptr && germany != nullptr &&
         ussr->GetRelations(germany->ID) != TRelations::crWar && !germany->CompletelyConquered;
}

// Works both ways: the USSR may not trace through a hex held by another unless its relation to the
// controller is friendly, nor an Allied power through a hex the USSR holds unless the USSR is
// friendly to it. CalcAdjHexes asks this only while SovietPeaceHoldsForSupply is true, which also
// means that the USSR exists.
bool SovietPeaceBarsHex(const CountryState& Countries, const TMajorCountry& Tracer,
                        const TGovernedArea& Controller, const TMajorCountry* Holder) {
  const TMajorCountry* ussr = Countries.Major(TMajorCountries::mcUSSR);
  const auto friendly = [](TRelations r) {
    return r == TRelations::crAligned || r == TRelations::crForcePool;
  };
  if (&Tracer == ussr && Holder != ussr && !friendly(ussr->GetRelations(Controller.ID))) {
    return true;
  }
  return Holder == ussr && &Tracer != ussr && Tracer.Side() == TSides::sdAllied &&
         !friendly(ussr->GetRelations(Tracer.ID));
}

// A coast hexside with straits passes here; CalcAdjHexes then asks CanTraceAcrossStraits about it.
bool TraceClosedAcross(THexsideTerrainSet Set) {
  using enum THexsideTerrainTypes;
  return (InSet(Set, hsCoast) && !InSet(Set, hsStraits)) || InSet(Set, hsLake) ||
         InSet(Set, hsAlpine);
}

// Over several targets AdAway keeps the nearest distance by way of a hexside and AdCount the
// number of targets at that distance: 5, 3 and 3 leave 3 and 2.
void TSupplySearch::CountTarget(TSearchHex& Node) const {
  for (std::size_t h = 0; h < 6; ++h) {
    if (DestDist[h] < 0) continue;
    if (DestDist[h] < Node.AdAway[h]) {
      Node.AdAway[h] = DestDist[h];
      Node.AdCount[h] = 1;
    } else if (DestDist[h] == Node.AdAway[h]) {
      ++Node.AdCount[h];
    }
  }
}

// Measures from node CSHIndex to one target, by way of the hexsides still open. An entry in
// DestDist is the plain distance from the neighbour plus the cost of entering it: 4 hexes and cost
// 2 give 6. On a tie the lower hexside stays best.
void TSupplySearch::AdjHexesDist(TSmallPoint SupHex) {
  TSearchHex& csh = *HSL.GetItem(CSHIndex);
  const TMap& map = *session.map;
  BestDir = -1;
  BestDist = kFarAway;
  BestHSCost = 10;
  for (int h = 0; h < 6; ++h) {
    const auto hs = static_cast<std::size_t>(h);
    if (DestDist[hs] < 0 || csh.AdjHexes[hs] == kNoHexPacked) continue;
    const TSmallPoint nb = TSmallPoint::FromPacked(csh.AdjHexes[hs]);
    HSCost[hs] = SupplyStepCost(map, nb.x, nb.y);
    if (nb == SupHex) {
      // The neighbour is the target itself. With DistStart 3, cost 2 and MaxSupDist 4 it is out of
      // reach, and the -1 shuts the hexside for this node's later targets too.
      if (csh.DistStart + HSCost[hs] <= MaxSupDist) {
        BestDir = h;
        BestDist = BestHSCost = HSCost[hs];
        return;
      }
      DestDist[hs] = -1;
      csh.HSN[hs] = kHSNOutOfRange;
      continue;
    }
    DestDist[hs] = PlainHexDistance(nb, SupHex) + HSCost[hs];
    if (DestDist[hs] < BestDist) {
      BestDir = h;
      BestDist = DestDist[hs];
      BestHSCost = HSCost[hs];
    }
  }
}

// -2 marks a neighbour already listed and, once all six are judged, counts as shut like -1. With
// no kFarAway entry left there is nowhere to go on to, and Exploration becomes 0.
void TSupplySearch::EndNeighbourRules(TSearchHex& Node, std::array<std::int32_t, 6>& DestDist) {
  bool open = false;
  for (std::int32_t& d : DestDist) {
    if (d == -2) d = -1;
    if (d == kFarAway) open = true;
  }
  if (!open) Node.Exploration = 0;
}

// Reads the Best fields of the AdjHexesDist call before it. BestDist equals BestHSCost when
// nothing remains beyond the cost of entering, so the neighbour is the target. A miss still feeds
// DAway and the counts that ChooseNearestHexside weighs.
bool TSupplySearch::TakeTarget(TSearchHex& Node) {
  if (BestDist == BestHSCost && Node.DistStart + BestHSCost <= MaxSupDist) {
    BestHexside = BestDir;
    Node.AdAway[static_cast<std::size_t>(BestHexside)] = 0;
    return true;
  }
  if (BestDist < Node.DAway) Node.DAway = BestDist;
  CountTarget(Node);
  return false;
}

// Picks the unexamined hexside with the nearest target, and among equals the one with more targets
// at that distance. The hexsides looked at lose their unexamined mark, so a second call straight
// after finds none and returns false.
bool TSupplySearch::ChooseNearestHexside(TSearchHex& Node, std::int32_t& BestAdCount) {
  BestDist = kFarAway;
  BestAdCount = 0;
  for (int h = 0; h < 6; ++h) {
    const auto hs = static_cast<std::size_t>(h);
    if (Node.HSN[hs] != kHSNUnexamined) continue;
    if (Node.DistStart + 1 > MaxSupDist) {
      Node.HSN[hs] = kHSNOutOfRange;
      continue;
    }
    Node.HSN[hs] = kHSNOpen;
    if (Node.AdAway[hs] < BestDist ||
        (Node.AdAway[hs] == BestDist && BestAdCount < Node.AdCount[hs])) {
      BestHexside = h;
      BestDist = Node.AdAway[hs];
      BestAdCount = Node.AdCount[hs];
    }
  }
  if (BestDist == kFarAway) {
    Node.Exploration = 0;
    return false;
  }
  return true;
}

// Shuts the hexside and lists the neighbour as barred, so that CalcAdjHexes will not relink it.
// The far distance leaves the new node without a parent; CSHIndexIn is not stored in it.
void TSupplySearch::BadHex(TSearchHex& CSH, std::int32_t CSHIndexIn, int h, TSmallPoint Neighbour) {
  DestDist[static_cast<std::size_t>(h)] = -1;
  CSH.HSN[static_cast<std::size_t>(h)] = kHSNClosed;
  std::int32_t listed = -1;
  if (!HSL.HexInList(Neighbour, listed))
    HSL.Add(TSearchHex(*session.map, Neighbour.x, Neighbour.y, -2, CSHIndexIn, kFarAway, false));
}

// Leaves kFarAway in DestDist for a hexside the trace may cross and -1 for the others. The judge
// lambda holds the rules that searches of one tracer can share; the loop after it adds what
// belongs to this search, the listed nodes and their distances. BasicP turns off relinking and
// free steps along rail.
void TSupplySearch::CalcAdjHexes(TMajorCountry& MajPow, TGovernedArea& SubCo, bool SwedenOK,
                                 std::int32_t CSHIn, bool BasicP) {
  using enum THexsideTerrainTypes;
  TSearchHex* node = HSL.GetItem(CSHIn);
  if (node == nullptr) return;
  TSearchHex& CSH = *node;
  const TMap& map = *session.map;
  const CountryState& countries = *session.countries;
  // Communist China traces as China; a part of a country as its country.
  TGovernedArea* minCo = &SubCo;
  if (countries.Is(&SubCo, TNamedCountry::ncCommunistChina)) {
    minCo = countries.Major(TMajorCountries::mcChina);
  } else if (SubCo.IsExactly(TCountryClass::SubCountry) && SubCo.Parent() != nullptr) {
    minCo = SubCo.Parent();
  }
  TSubCountry* tracer = minCo->AsSubCountry();
  const TSides subCSide = MajPow.Side();
  const TSides enemySide = OppositeSide(subCSide);
  const TKROVGame* game = session.Game();
  // Asked once, and only when a hexside is judged (in a recompute most
  // verdicts are known already). A country at war with nobody meets no enemy
  // zone of control.
  std::int8_t ussrAtPeaceVerdict = -1;
  const auto ussrAtPeace = [&] {
    return Ask(ussrAtPeaceVerdict, [&] {
      return HexCache.CountryAnswer(TSupplyHexCache::cqSovietPeace, 0,
                                    [&] { return SovietPeaceHoldsForSupply(countries); });
    });
  };
  std::int8_t tracerAtWarVerdict = -1;
  const auto tracerAtWar = [&] {
    return tracer != nullptr && Ask(tracerAtWarVerdict, [&] {
             return !HexCache.CountryAnswer(TSupplyHexCache::cqNotAtWar, tracer->ID,
                                            [&] { return tracer->NotAtWar(); });
           });
  };

  const TMap::TZoneWeather& zones = session.weather;
  using V = TSupplyHexCache::TNeighbourVerdict;

  // The rules on a neighbour's controller, kept while the next neighbour has
  // the same one (most have): -1 not asked yet.
  struct TControllerVerdicts {
    const TGovernedArea* Area = nullptr;
    std::int8_t Enemy = -1;
    std::int8_t NeutralBar = -1;
    std::int8_t SovietBar = -1;
  } seen;
  // The neighbour rules of one hexside, but for the test of the list.
  const auto judge = [&](int h, TSmallPoint& nb) {
    using enum THexsideTerrainTypes;
    if (!TMap::AdjacentHexLegal(CSH.Column, CSH.Row, static_cast<THexsideRange>(h), nb))
      return V::nvClosed;
    const THexsideTerrainSet set =
        HexCache.SideOf(map, zones, CSH.Column, CSH.Row, static_cast<THexsideRange>(h));
    if (TraceClosedAcross(set)) return V::nvClosed;
    const TMap::THexWeather there = HexCache.WeatherOf(map, zones, nb.x, nb.y);
    const TTerrainTypes terrain = TMap::WeatherTerrain(there);
    // Terrain comes before the holder because the loop treats the two verdicts differently: bad
    // terrain shuts the hexside before the list is asked, a bad holder after it.
    if (terrain == TTerrainTypes::teSea || terrain == TTerrainTypes::teQattaraDepression ||
        (terrain == TTerrainTypes::teLake && !there.Frozen()))
      return V::nvBadTerrain;
    if (InSet(set, hsCoast) && InSet(set, hsStraits) &&
        (tracer == nullptr || !tracer->CanTraceAcrossStraits(CSH.Hex(), nb)))
      return V::nvClosed;
    TGovernedArea* controller = map.GetHexControl(nb.x, nb.y);
    if (controller == nullptr) controller = map.GetHexHomeCountryCommonwealth(nb.x, nb.y);
    // Assigning the area alone puts the three verdicts back to -1, so the last controller's
    // answers are not used for this one.
    if (controller != seen.Area) seen = {controller};
    const bool enemyHeld =
        controller != nullptr && Ask(seen.Enemy, [&] { return controller->Side() == enemySide; });
    if (enemyHeld || HexCache.LandCombatUnitOfSide(session, nb, enemySide)) return V::nvBadHolder;
    // A neutral controller bars the hex unless MajPow controls it, it is Sweden with SwedenOK set,
    // or it is Vichy France on the Axis side during its collapse.
    if (controller != nullptr && Ask(seen.NeutralBar, [&] {
          if (!HexCache.CountryAnswer(TSupplyHexCache::cqNeutral, controller->ID,
                                      [&] { return NeutralCountry(*controller); }) ||
              controller->ControllingMajorPower() == &MajPow)
            return false;
          const bool sweden = SwedenOK && countries.Is(controller, TNamedCountry::ncSweden);
          const bool vichy = countries.Is(controller, TMajorCountries::mcVichyFrance) &&
                             game != nullptr && game->VichyCollapseInProgress &&
                             controller->Side() == TSides::sdAxis;
          return !sweden && !vichy;
        }))
      return V::nvBadHolder;
    // A land combat unit of the tracer's own side in the hex cancels the enemy zone of control
    // there.
    if (tracerAtWar() && !HexCache.LandCombatUnitOfSide(session, nb, subCSide) &&
        HexCache.EnemyUnitZOC(*tracer, nb.x, nb.y, true))
      return V::nvBadHolder;
    if (ussrAtPeace() && controller != nullptr && Ask(seen.SovietBar, [&] {
          TMajorCountry* holder = controller->AsMajorCountry();
          if (holder == nullptr) holder = controller->ControllingMajorPower();
          return SovietPeaceBarsHex(countries, MajPow, *controller, holder);
        }))
      return V::nvBadHolder;
    return V::nvOpen;
  };
  // In a recompute the verdicts on the hex's hexsides are worked out once
  // for every search of the same tracer.
  const auto id = [](const TGovernedArea* Area) -> std::uint64_t {
    return Area != nullptr ? Area->ID : 255;
  };
  // The key holds the tracer in the low 8 bits, MajPow in the next 8 and SwedenOK in bit 16: ids 3
  // and 2 with SwedenOK give 3 + 512 + 65536 there. Any new input of judge that differs between
  // searches must join the key, or one search would get another's verdicts.
  TSupplyHexCache::TVerdicts* verdicts =
      HexCache.Verdicts(id(tracer) | id(&MajPow) << 8 | static_cast<std::uint64_t>(SwedenOK) << 16 |
                        std::uint64_t{1} << 41);
  const std::uint16_t entry = TSupplyHexCache::EntryOrNone(verdicts, CSH.Column, CSH.Row, judge);

  CSH.UnexploredRailHexside = false;
  for (int h = 0; h < 6; ++h) {
    const auto hs = static_cast<std::size_t>(h);
    TSmallPoint nb{};
    const V verdict =
        TSupplyHexCache::VerdictAt(verdicts, entry, CSH.Column, CSH.Row, h, nb, judge);
    if (verdict == V::nvClosed) {
      DestDist[hs] = -1;
      CSH.HSN[hs] = kHSNClosed;
      continue;
    }
    if (verdict == V::nvBadTerrain) {
      BadHex(CSH, CSHIn, h, nb);
      continue;
    }
    const THexsideTerrainSet set =
        HexCache.SideOf(map, zones, CSH.Column, CSH.Row, static_cast<THexsideRange>(h));
    const bool rail = SupplyHexFlagsSet(set);
    const std::int32_t stepCost =
        SupplyStepCost(HexCache.WeatherOf(map, zones, nb.x, nb.y).Terrain);
    std::int32_t listed = -1;
    if (HSL.HexInList(nb, listed)) {
      TSearchHex& other = *HSL.GetItem(listed);
      const auto keep = [&] {
        DestDist[hs] = -2;
        CSH.HSN[hs] = listed;
      };
      if (BasicP || other.Exploration == -2) {
        keep();
        continue;
      }
      // Rail costs nothing: from DistStart 2 a listed neighbour at 3 is relinked at 2. Without
      // rail and with step cost 1 the sum is 3, no gain, and it keeps its parent.
      const std::int32_t cost = CSH.DistStart + (rail ? 0 : stepCost);
      if (cost >= other.DistStart) {
        keep();
        continue;
      }
      // The code then goes on below, so the relinked neighbour counts as open from this node
      // unless its holder bars it.
      CSH.Relink(CSHIn, other, cost, h);
      HSL.MarkScanned(listed);
    }
    if (verdict == V::nvBadHolder) {
      BadHex(CSH, CSHIn, h, nb);
      continue;
    }
    DestDist[hs] = kFarAway;
    CSH.AdjHexes[hs] = nb.Packed();
    CSH.RailHexside[hs] = rail;
    if (!BasicP && rail) {
      CSH.UnexploredRailHexside = true;
      HSCost[hs] = 0;
    } else {
      HSCost[hs] = stepCost;
    }
  }
  bool open = false;
  for (std::int32_t& d : DestDist) {
    if (d == -2) d = -1;
    if (d == kFarAway) open = true;
  }
  if (!open) CSH.Exploration = 0;
}

// Stores the route as a new connection and returns its index. The connection is added before the
// checks, so an index comes back even when HSLIndex names no node; that connection then has no
// link.
std::int32_t TSupplySearch::SaveValidPath(TSupplyLinkTypes LinkType, const TSupplyNode& StartNode,
                                          bool Overseas, TConnectionTypes ConnType,
                                          std::int32_t HSLIndex, std::int32_t Hexside,
                                          bool CountTerrain, std::int32_t SS, std::int32_t AltSS,
                                          const TSupplyNode& EndNode) {
  TSupplyTables& tables = SupplyTables(session);
  TSearchHex* node = HSL.GetItem(HSLIndex);
  TSupplyConnection& connection = tables.Connections.Add(ConnType, SS == -1 ? AltSS : SS, Overseas);
  const std::int32_t result = tables.Connections.Count() - 1;
  TSupplyTypes sourceType = TSupplyTypes::sptPrimary;
  if (ConnType == TConnectionTypes::ptUnitSecondary ||
      ConnType == TConnectionTypes::ptTertiarySecondary) {
    sourceType = TSupplyTypes::sptSecondary;
  } else if (ConnType == TConnectionTypes::ptUnitTertiary ||
             ConnType == TConnectionTypes::ptTertiaryTertiary) {
    sourceType = TSupplyTypes::sptTertiary;
  }
  if (node == nullptr) {
    tables.IndexFault("THexSearchList", HSLIndex);
    return result;
  }
  // A route that ends where it starts is a link of one hex, with 6 for no hexside crossed.
  if (EndNode.Column == StartNode.Column && EndNode.Row == StartNode.Row) {
    TSupplyLink& link = connection.Links.Add(LinkType, StartNode, StartNode, sourceType, true);
    link.LandLink->push_back({StartNode.Column, StartNode.Row, node->DistStart, 6});
    return result;
  }
  std::int32_t index = HSLIndex;
  // The search can stop one hex short, as TakeTarget does beside the target; the end is then added
  // as a node entered through Hexside.
  if (EndNode.Column != node->Column || EndNode.Row != node->Row) {
    index = HSL.Add(TSearchHex(*session.map, EndNode.Column, EndNode.Row, Hexside, HSLIndex,
                               node->DistStart, !CountTerrain));
  }
  std::vector<TLinkHex> hexes;
  // A parent chain never holds more nodes than the list; a longer walk
  // would be a loop.
  for (std::int32_t steps = 0; index >= 0 && steps <= HSL.Count(); ++steps) {
    const TSearchHex& n = *HSL.GetItem(index);
    const bool start = n.FromHexside == 6;
    // Turning FromHexside round gives back the parent's hexside that was crossed: 4 becomes (4 +
    // 3) % 6 = 1.
    hexes.push_back({n.Column, n.Row, n.DistStart,
                     static_cast<std::uint8_t>(start ? 6 : (n.FromHexside + 3) % 6)});
    if (start) break;
    index = n.Parent();
  }
  TSupplyLink& link = connection.Links.Add(LinkType, StartNode, EndNode, sourceType, true);
  // The walk ran from the end to the start, so the hexes are stored in reverse.
  link.LandLink->assign(hexes.rbegin(), hexes.rend());
  return result;
}

}  // namespace veltrana
