/*
 * Spreads outward hex by hex from where an air unit starts and collects the places it can land in.
 * Run seeds a queue with the first hexes and hands its entries in order to Step, which classes a
 * new hex, records a landing there and queues its neighbours while range is left. A hex reached
 * again by a better way has its distances lowered and spreads once more. Two distances are carried
 * along: the shortest by any way, and the one by ways that cross no enemy hex. For carrier planes,
 * sea areas keep their own record, shared by all their hexes.
 */
#include "units/air_rebase_search.h"

#include <algorithm>
#include <array>

#include "units/unit_location_text.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// Stands for no way at all. Being the largest value of the type, it loses to a real distance in
// each comparison.
constexpr std::uint8_t kNoDist = 255;
constexpr std::size_t kSeaAreaEntries = 90;

// Stops at 255 instead of wrapping. Without this 255 + 1 would become 0, and a hex with no safe
// way would look like the nearest one.
std::uint8_t Plus(std::uint8_t D, std::int32_t By) {
  if (D == kNoDist) return kNoDist;
  return static_cast<std::uint8_t>(std::min<std::int32_t>(D + By, kNoDist));
}

// What the search knows of a sea area a carrier plane may land in.
struct TSeaAreaEntry {
  // State 1 is final: Step looks at an area again only in states 2 and 3.
  std::uint8_t State = 0;  // 0 unreached, 1 landing place, 2 and 3 reached (sea, enemy sea)
  std::uint8_t ShortestDist = kNoDist;
  std::uint8_t SafeDist = kNoDist;
};

// Serves a single search, since its queue, stores and landing marks are never reset. The map,
// setup, rules and output are held by reference and must outlive it.
class TSearch {
 public:
  TSearch(const TMap& Map, TSeaAreaTable& SeaAreas, const TAirRebaseSetup& Setup,
          const TAirRebaseRules& Rules, std::vector<TAirHexRecord>& Out)
      : FMap(Map),
        FSeaAreas(SeaAreas),
        FSetup(Setup),
        FRules(Rules),
        FOut(Out),
        FLanded(static_cast<std::size_t>(kMapColumns) * kMapRows, false),
        FCarrierMode(Setup.CarrierPlane &&
                     (Setup.ReturnToBase || Setup.Where != TRebaseStart::OnCarrierAtSea)) {}

  bool Run();

 private:
  bool Seed();
  bool Step(const TRebaseTraceHex& E);
  bool ReachSeaArea(std::uint8_t SeaArea, const TRebaseTraceHex& S);
  bool WithinRange(const TRebaseTraceHex& H) const;
  std::int32_t Remaining(const TRebaseTraceHex& H) const;
  void Queue(TSmallPoint Hex, std::uint8_t Shortest, std::uint8_t Safe);
  void Spread(const TRebaseTraceHex& H);
  // True when the search ends with it.
  bool Land(TSmallPoint Hex, std::uint8_t Shortest, std::uint8_t Safe);
  bool LandAtSea(std::uint8_t SeaArea, std::uint8_t Shortest, std::uint8_t Safe);
  // A return to base needs only to know that some place exists, so it stops at the first just as
  // FindFirstUnit does.
  bool EndsAtFirst() const { return FSetup.FindFirstUnit || FSetup.ReturnToBase; }
  bool CarrierReachable(std::uint8_t SeaArea, std::int32_t R) const;
  TSeaArea* SeaArea(std::uint8_t Id) const {
    return Id < FSeaAreas.Count() ? FSeaAreas.GetItem(Id) : nullptr;
  }

  const TMap& FMap;
  TSeaAreaTable& FSeaAreas;
  const TAirRebaseSetup& FSetup;
  const TAirRebaseRules& FRules;
  std::vector<TAirHexRecord>& FOut;
  // One mark for each map hex, set once the hex is in FOut.
  std::vector<bool> FLanded;
  // Whether sea areas are looked at as landing places on the way: for a carrier plane, unless it
  // rebases from a carrier at sea.
  bool FCarrierMode;
  TRebaseTraceHexList FQueue;
  // The next entry to serve. Served entries stay in the queue before it.
  std::int32_t FHead = 0;
  // Each hex served so far, with its class and the best distances known.
  TArrayOfRBTHexRows FStore;
  std::array<TSeaAreaEntry, kSeaAreaEntries> FSeaEntries{};
};

// Tells whether the search may fly on from a hex, hence the strict comparison. With a range of 4,
// a hex at 3 spreads to hexes at 4, which may be landed in but lead no further. An extended flight
// goes on while either of its two limits allows it.
bool TSearch::WithinRange(const TRebaseTraceHex& H) const {
  if (H.RBValue == TRebaseValue::rbtCannotFlyOver) return false;
  if (FSetup.Extended) return H.SafeDist < FSetup.Range || H.ShortestDist < FSetup.DoubleRange;
  return H.ShortestDist < FSetup.Range;
}

// The range left for entering a sea-area section. With Range 10, DoubleRange 6, a shortest
// distance of 5 and a safe one of 7, the larger of 1 and 3 is left, so 3.
std::int32_t TSearch::Remaining(const TRebaseTraceHex& H) const {
  if (!FSetup.Extended) return FSetup.Range - H.ShortestDist;
  std::int32_t r = FSetup.DoubleRange - H.ShortestDist;
  if (H.SafeDist != kNoDist) r = std::max(r, FSetup.Range - H.SafeDist);
  return r;
}

// With 3 left, carriers in sections 0 to 2 are in reach (costs 0, 1 and 3), while section 3 costs
// 6.
bool TSearch::CarrierReachable(std::uint8_t Id, std::int32_t R) const {
  const std::uint8_t sections = FRules.CarrierSections(Id);
  for (std::int32_t s = 0; s < 5; ++s) {
    if ((sections & (1u << s)) != 0 && SectionCost(s) <= R) return true;
  }
  return false;
}

// A hex enters the output once, with the distances of its first landing. The result says whether
// to stop, not whether the hex was new.
bool TSearch::Land(TSmallPoint Hex, std::uint8_t Shortest, std::uint8_t Safe) {
  if (!TMap::LegalHex(Hex.x, Hex.y)) return false;
  const std::size_t at = static_cast<std::size_t>(Hex.y) * kMapColumns + Hex.x;
  if (!FLanded[at]) {
    FLanded[at] = true;
    FOut.push_back({static_cast<std::uint16_t>(Hex.x), static_cast<std::uint16_t>(Hex.y),
                    MapLocationFull(Hex), Shortest, Safe});
  }
  return EndsAtFirst();
}

// The whole sea area is represented by one hex, the box zero of the unit's side.
bool TSearch::LandAtSea(std::uint8_t Id, std::uint8_t Shortest, std::uint8_t Safe) {
  const TSeaArea* area = SeaArea(Id);
  if (!area) return false;
  FSeaEntries[Id].State = 1;
  return Land(FSetup.Axis ? area->AxisBoxZero() : area->AlliedBoxZero(), Shortest, Safe);
}

// A sea area reached again, perhaps by a shorter way: its carriers may now
// be within range.
bool TSearch::ReachSeaArea(std::uint8_t Id, const TRebaseTraceHex& S) {
  TSeaAreaEntry& entry = FSeaEntries[Id];
  bool lowered = false;
  if (S.ShortestDist < entry.ShortestDist) {
    entry.ShortestDist = S.ShortestDist;
    lowered = true;
  }
  if (!FSetup.ReturnToBase && S.SafeDist < entry.SafeDist) {
    entry.SafeDist = S.SafeDist;
    lowered = true;
  }
  // An area is tested again only when a distance fell, as otherwise no more range is left than
  // before. LandAtSea comes last because it marks the area as landed in.
  return lowered && CarrierReachable(Id, Remaining(S)) && LandAtSea(Id, S.ShortestDist, S.SafeDist);
}

void TSearch::Queue(TSmallPoint Hex, std::uint8_t Shortest, std::uint8_t Safe) {
  // Only waiting entries are merged. A hex already served gets a new entry, which lets Step
  // compare the new distances with the stored ones.
  for (std::int32_t i = FHead; i < FQueue.Count(); ++i) {
    TRebaseTraceHex& queued = FQueue.GetItemData(i);
    if (queued.Location != Hex) continue;
    queued.ShortestDist = std::min(queued.ShortestDist, Shortest);
    // A safe way that arrives while the hex waits counts, as a shorter one
    // does: the hex keeps the smaller of the two.
    queued.SafeDist = std::min(queued.SafeDist, Safe);
    return;
  }
  TRebaseTraceHex entry;
  entry.Location = Hex;
  entry.ShortestDist = Shortest;
  entry.SafeDist = Safe;
  FQueue.Add(entry);
}

// Each step costs 1 on both distances, and a lost safe way stays lost.
void TSearch::Spread(const TRebaseTraceHex& H) {
  for (THexsideRange side = 0; side < 6; ++side) {
    TSmallPoint next;
    if (!AdjacentHexLegal(H.Location.x, H.Location.y, side, next, true)) continue;
    Queue(next, Plus(H.ShortestDist, 1), Plus(H.SafeDist, 1));
  }
}

// Queues the first hexes, and returns true only when the search is already over.
bool TSearch::Seed() {
  const TSmallPoint L = FSetup.Start;
  TSeaArea* area = SeaArea(FSetup.SeaArea);
  const bool atSea = FSetup.Where != TRebaseStart::OnLand;
  if (atSea && FSetup.Where == TRebaseStart::AboardTransport && !FSetup.ReturnToBase) {
    // Put ashore only: the hexes beside the sea area, never flown on from.
    for (std::int32_t i = 0; area && i < area->AdjacentHexes().Count(); ++i) {
      Queue(area->AdjacentHexes().GetItem(i), kNoDist, kNoDist);
    }
    return false;
  }
  if (atSea) {
    // Nothing is queued here, so the unit's own sea area, at distance 0, is the only landing
    // place.
    if (!FSetup.ReturnToBase && FRules.OtherCarrierInOwnSection()) {
      return LandAtSea(FSetup.SeaArea, 0, 0) && FSetup.FindFirstUnit;
    }
    // Leaving the section costs as much as entering it, plus 1 for the first hex: from section 2
    // that is 3 + 1 = 4.
    const auto dist = static_cast<std::uint8_t>(SectionCost(FSetup.Section) + 1);
    // Enemies in the area of departure spoil the safe way from the start.
    const std::uint8_t safe =
        !FSetup.ReturnToBase && FRules.EnemyHeldSea(FSetup.SeaArea) ? kNoDist : dist;
    for (std::int32_t i = 0; area && i < area->LandHexes().Count(); ++i) {
      Queue(area->LandHexes().GetItem(i), dist, safe);
    }
    for (std::int32_t i = 0; area && i < area->EdgeHexes().Count(); ++i) {
      Queue(area->EdgeHexes().GetItem(i), dist, safe);
    }
    return false;
  }
  // Staying is a landing at distance 0, and a full search still goes on. The start hex is not
  // stored, so it may be reached again from a neighbour; the landing mark then prevents a second
  // record.
  if (FSetup.CarrierPlane && !FSetup.ReturnToBase && FRules.MayStayInHex()) {
    if (Land(L, 0, 0) && FSetup.FindFirstUnit) return true;
  }
  for (THexsideRange side = 0; side < 6; ++side) {
    TSmallPoint next;
    if (AdjacentHexLegal(L.x, L.y, side, next, true))
      Queue(next, 1, FSetup.ReturnToBase ? kNoDist : 1);
  }
  return false;
}

bool TSearch::Step(const TRebaseTraceHex& E) {
  const TSmallPoint H = E.Location;
  const bool sea = FMap.SeaHex(H.x, H.y);
  const std::uint8_t seaArea = sea ? FMap.GetHexSeaArea(H.x, H.y) : 0;
  const bool seaEntry = sea && FCarrierMode && seaArea < kSeaAreaEntries;
  bool changed = false;
  TRebaseTraceHex* S = FStore.Search(H);
  if (S) {
    const std::uint8_t state = seaEntry ? FSeaEntries[seaArea].State : 0;
    if (seaEntry && (state == 2 || state == 3) && ReachSeaArea(seaArea, *S)) return true;
    // An enemy hex must keep no safe distance, or the ways through it would pass for safe ones.
    if (FSetup.Extended && S->RBValue != TRebaseValue::rbtEnemy &&
        S->RBValue != TRebaseValue::rbtCannotFlyOver && E.SafeDist < S->SafeDist) {
      S->SafeDist = E.SafeDist;
      changed = true;
    }
    if (S->RBValue != TRebaseValue::rbtCannotFlyOver && E.ShortestDist < S->ShortestDist) {
      S->ShortestDist = E.ShortestDist;
      changed = true;
    }
    // Spreading again only after an improvement is what lets the search end, since distances can
    // only fall.
    if (changed && WithinRange(*S)) Spread(*S);
    return false;
  }
  TRebaseTraceHex stored = E;
  if (sea) {
    stored.RBValue = TRebaseValue::rbtAllSea;
    if (FSetup.Extended && FRules.EnemyHeldSea(seaArea)) stored.RBValue = TRebaseValue::rbtEnemy;
  } else {
    stored.RBValue = FRules.ClassifyLand(H);
  }
  // Every way on from an enemy hex inherits the missing safe distance. A return to base does not
  // use safe distances at all.
  if (stored.RBValue == TRebaseValue::rbtEnemy || FSetup.ReturnToBase) stored.SafeDist = kNoDist;
  FStore.Add(stored);
  // Enemy hexes may be flown through but are never landed in.
  if (!sea && stored.RBValue == TRebaseValue::rbtGood && FRules.CanLand(H) &&
      Land(H, stored.ShortestDist, stored.SafeDist)) {
    return true;
  }
  if (seaEntry) {
    TSeaAreaEntry& entry = FSeaEntries[seaArea];
    if (entry.State == 0) {
      if (CarrierReachable(seaArea, Remaining(stored))) {
        if (LandAtSea(seaArea, stored.ShortestDist, stored.SafeDist)) return true;
      } else {
        // Out of reach for now: the distances are kept so that a better way into the area can be
        // recognised later.
        entry.State = stored.RBValue == TRebaseValue::rbtEnemy ? 3 : 2;
        entry.ShortestDist = stored.ShortestDist;
        entry.SafeDist = stored.SafeDist;
      }
    } else if ((entry.State == 2 || entry.State == 3) && ReachSeaArea(seaArea, stored)) {
      return true;
    }
  }
  if (WithinRange(stored)) Spread(stored);
  return false;
}

bool TSearch::Run() {
  if (Seed()) return true;
  while (FHead < FQueue.Count()) {
    // Taken as a copy, because Step adds to the queue while it works on the entry.
    const TRebaseTraceHex E = FQueue.GetItem(FHead++);
    if (Step(E)) return true;
  }
  return false;
}

}  // namespace

// A section outside 0 to 4 costs nothing.
std::int32_t SectionCost(std::int32_t Section) {
  static constexpr std::array<std::int32_t, 5> kCost{0, 1, 3, 6, 10};
  return Section >= 0 && Section < 5 ? kCost[static_cast<std::size_t>(Section)] : 0;
}

// The places in Out are valid whichever value is returned; false means only that the search ran to
// its end.
bool SearchAirLandingPlaces(const TMap& Map, TSeaAreaTable& SeaAreas, const TAirRebaseSetup& Setup,
                            const TAirRebaseRules& Rules, std::vector<TAirHexRecord>& Out) {
  Out.clear();
  TSearch search(Map, SeaAreas, Setup, Rules, Out);
  return search.Run();
}

}  // namespace veltrana
