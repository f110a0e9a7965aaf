// The search of a tertiary candidate's basic link to its targets, over
// land and, in the overseas pass, on from a departure hex across the sea.

#include <algorithm>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "movement/supply_search.h"
#include "game/supply_tables.h"
#include "movement/supply_validation.h"
#include "movement/tertiary_link.h"
#include "tables/sides.h"
#include "units/map_stack.h"
#include "world/coast.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/map_queries.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// Of all the relations, just these two count as friendly when targets are filtered.
bool Friendly(TRelations r) {
  return r == TRelations::crAligned || r == TRelations::crForcePool;
}

// Column and Row are narrowed to 16 bits, the width that the hex tests and distances work in.
TSmallPoint SourceHex(const TSupply_Source& Source) {
  return {static_cast<std::int16_t>(Source.Column), static_cast<std::int16_t>(Source.Row)};
}

// A major power stands for itself; any other area answers with the power that controls it. Null
// comes back for a null area, so callers can compare the result with a power without testing the
// area first.
TMajorCountry* PowerOf(TGovernedArea* Area) {
  if (Area == nullptr) return nullptr;
  if (TMajorCountry* major = Area->AsMajorCountry()) return major;
  return Area->ControllingMajorPower();
}

bool Defined(const TSupplyPath* Path) {
  return Path != nullptr && Path->Defined;
}

}  // namespace

// A defined pure path settles the matter for its source: the other slots are not looked at, even
// if the pure path's connection goes overseas and is refused. Without one, Kind picks the slots to
// try, and Kind 0 tries none.
void BuildSecondarySupplySources(Session& session, const TSupplySourcesList& List, int Kind,
                                 bool OverseasOK) {
  TSupplyTables& tables = SupplyTables(session);
  TSupplySourcesList& targets = tables.Search().SearchSources;
  for (const TSupply_Source* src : tables.SourcesOf(List)) {
    // A path adds the source when its connection reaches over land, or
    // across the sea where that counts.
    const auto add = [&](std::int32_t Index) {
      // A path with Connection -1 leads nowhere yet, so it cannot make its source a target.
      const TSupplyPath* path = tables.Paths.GetItem(Index);
      if (path == nullptr || path->Connection == -1) return;
      const TSupplyConnection* conn = tables.Connections.GetItem(path->Connection);
      if (conn != nullptr && (OverseasOK || !conn->Goes_Overseas))
        targets.AddNonDup(src->MasterIndex);
    };
    if (Defined(tables.Paths.GetItem(src->PurePathIndex))) {
      add(src->PurePathIndex);
      continue;
    }
    switch (Kind) {
      case 1:
        // The walk ends at the first undefined slot, so a path stored after a gap would not be
        // seen.
        for (std::int32_t index : src->CoopPath) {
          if (!Defined(tables.Paths.GetItem(index))) break;
          add(index);
        }
        break;
      case 2:
        for (std::int32_t index : src->AlignedPath) {
          if (!Defined(tables.Paths.GetItem(index))) break;
          add(index);
        }
        break;
      case 3:
        if (Defined(tables.Paths.GetItem(src->MixedPathIndex))) add(src->MixedPathIndex);
        break;
      default:
        break;
    }
  }
}

// The session's map and countries are dereferenced here, so both must exist before the object is
// built. Owner may be null; Run tests it before the search, which uses it freely.
TTertiaryLink::TTertiaryLink(Session& InSession, TMajorCountry& InMajPow, TSupply_Source& InS,
                             int InListKind, const TSupplyNode& InStartNode, bool InOverseas)
    : session(InSession),
      tables(SupplyTables(InSession)),
      s(tables.Search()),
      countries(*InSession.countries),
      map(*InSession.map),
      MajPow(InMajPow),
      S(InS),
      Owner(InS.BelongsTo),
      ListKind(InListKind),
      StartNode(InStartNode),
      Overseas(InOverseas) {}

// The order matters: the start hex and the range must be set before the land search, and the sea
// pass reads the node list that the land search leaves behind, so the list is cleared last. In the
// overseas pass a link already saved over land makes the sea search unnecessary.
bool TTertiaryLink::Run(bool CheckExisting) {
  if (CheckExisting && TertiaryPathsStillValid()) return true;
  if (Owner == nullptr) return false;
  SwedenOK = SupplySwedenOK(session, MajPow);
  Start = {static_cast<std::int16_t>(StartNode.Column), static_cast<std::int16_t>(StartNode.Row)};
  s.MaxSupDist = map.MaximumBasicPathHexes(Start.x, Start.y);
  bool found = SearchBasicLinkOLand();
  if (Overseas) found = LinkSaved || SearchTertiaryOverseas();
  s.HSL.Clear();
  return found;
}

// A path with nothing to check (undefined, no connection, or no links) answers true but leaves
// AnyValidated alone, so that the caller can tell "nothing failed" from "something was really
// checked".
bool TTertiaryLink::TertiaryPathStillValid(const TSupplyPath* Path, bool& AnyValidated) {
  if (Path == nullptr || !Path->Defined || Path->Connection == -1) return true;
  const TSupplyConnection* conn = tables.Connections.GetItem(Path->Connection);
  if (conn == nullptr || conn->Links.Count() == 0) return true;
  if (conn->Goes_Overseas == Overseas) return false;
  AnyValidated = true;
  // The range is taken from the hex of S itself, and the path is judged for MajPow, not for the
  // owner of S. The ski exception is not granted.
  return ValidateSupplyPath(session, *Path, MajPow, false,
                            map.MaximumBasicPathHexes(S.Column, S.Row), SourceHex(S));
}

// One failing path is enough to have S searched again. Coop and aligned paths that do not name
// MajPow are passed over, since they say nothing about this power's supply. With no path checked
// at all the answer is false, so a candidate without paths is still searched.
bool TTertiaryLink::TertiaryPathsStillValid() {
  bool any = false;
  if (!TertiaryPathStillValid(tables.Paths.GetItem(S.PurePathIndex), any)) return false;
  if (!TertiaryPathStillValid(tables.Paths.GetItem(S.MixedPathIndex), any)) return false;
  for (std::int32_t index : S.CoopPath) {
    const TSupplyPath* path = tables.Paths.GetItem(index);
    if (path == nullptr || (path->CoopMP1 != MajPow.Value && path->CoopMP2 != MajPow.Value))
      continue;
    if (!TertiaryPathStillValid(path, any)) return false;
  }
  for (std::int32_t index : S.AlignedPath) {
    const TSupplyPath* path = tables.Paths.GetItem(index);
    if (path == nullptr || path->CoopMP1 != MajPow.Value) continue;
    if (!TertiaryPathStillValid(path, any)) return false;
  }
  return any;
}

// For a source owned by a major power, the path's aligned country must be controlled by that
// power; for any other owner it must be the owner itself. An unknown aligned country never fits.
bool TTertiaryLink::AlignCFits(const TSupplyPath& Path) const {
  const TGovernedArea* aligned = countries.AllCountries.GetItem(Path.AlignC);
  if (Owner->AsMajorCountry() != nullptr)
    return aligned != nullptr && aligned->ControllingMajorPower() == Owner;
  return aligned == Owner;
}

// True only for a target standing on the start hex, which needs no search. Any other target that
// passes is put in DestClose and the answer is still false. EndSS is left on the source tested,
// which SaveTertiaryLink relies on. The start node must already be in the list as item 0.
bool TTertiaryLink::Check_Within_Range(std::int32_t Index) {
  if (Index == S.MasterIndex) return false;
  EndSS = tables.Sources.GetItem(Index);
  if (EndSS == nullptr) return false;
  // Most candidates are out of range: the cheap bound first (the tests
  // before the pure path's only answer false, in any order).
  const TSmallPoint target = SourceHex(*EndSS);
  if (HexDistanceAtLeast(SourceHex(S), target) > s.MaxSupDist) return false;
  // A partner's source (ListKind 1) may not lean on a target whose owner is aligned with MajPow or
  // in its force pool, and an aligned country's source (ListKind 2) may lean only on targets
  // MajPow owns itself.
  if (ListKind == 1 && EndSS->BelongsTo != nullptr &&
      Friendly(MajPow.GetRelations(EndSS->BelongsTo->ID)))
    return false;
  if (ListKind == 2 && EndSS->BelongsTo != &MajPow) return false;
  // The exact distance is asked only after the cheap bound has passed. A target that S already has
  // a connection to is dropped, so the same link is not found twice.
  if (PlainHexDistance(SourceHex(S), target) > s.MaxSupDist ||
      ConnectionServesSource(session, S, *EndSS))
    return false;
  const TSupplyPath* pure = tables.Paths.GetItem(EndSS->PurePathIndex);
  if (Defined(pure)) {
    EndSSPathType = pure->SPType;
    if (EndSSPathType == TSupplyPathTypes::sptMinor && !AlignCFits(*pure)) return false;
  } else {
    // Without a pure path the target is closed to sources whose owner is friendly to MajPow. For
    // others the path type comes from the first defined coop path, then from the first aligned
    // path that fits, then from the mixed path.
    if (Friendly(MajPow.GetRelations(Owner->ID))) return false;
    bool taken = false;
    for (std::int32_t index : EndSS->CoopPath) {
      const TSupplyPath* path = tables.Paths.GetItem(index);
      if (!Defined(path)) continue;
      EndSSPathType = path->SPType;
      taken = true;
      break;
    }
    for (std::size_t slot = 0; slot < EndSS->AlignedPath.size() && !taken; ++slot) {
      const TSupplyPath* path = tables.Paths.GetItem(EndSS->AlignedPath[slot]);
      if (!Defined(path)) continue;
      EndSSPathType = path->SPType;
      taken = path->SPType != TSupplyPathTypes::sptMinor || AlignCFits(*path);
    }
    const TSupplyPath* mixed = tables.Paths.GetItem(EndSS->MixedPathIndex);
    if (!taken && Defined(mixed)) EndSSPathType = mixed->SPType;
  }
  if (target == Start) return true;
  TSearchHex& start = *s.HSL.GetItem(0);
  const std::int32_t d = PlainHexDistance(target, Start);
  // The start node's own DistStart counts against the range. With MaxSupDist 4 and DistStart 1, a
  // target three hexes away passes (1 + 3 = 4) and one four hexes away does not. DAway keeps the
  // smallest such sum as the start's estimate.
  if (start.DistStart + d > s.MaxSupDist) return false;
  DestClose.push_back(Index);
  if (d + start.DistStart < start.DAway) start.DAway = d + start.DistStart;
  return false;
}

// Sorts the six hexsides of the current node for the scoring that follows. DestDist becomes -1 for
// a closed side, -2 for a neighbour already in the list, and kFarAway for an open one; AdjHexes is
// filled in only for open sides.
void TTertiaryLink::CalcAdjHexesForOLand() {
  using enum THexsideTerrainTypes;
  TSearchHex& csh = *s.HSL.GetItem(s.CSHIndex);
  const std::int32_t cshIndex = s.CSHIndex;
  const TSides side = MajPow.Side();
  const TSides enemySide = OppositeSide(side);
  const TKROVGame* game = session.Game();
  // Asked once, and only when a hexside is judged (in a recompute most
  // verdicts are known already).
  std::int8_t ussrAtPeaceVerdict = -1;
  const auto ussrAtPeace = [&] {
    if (ussrAtPeaceVerdict < 0)
      ussrAtPeaceVerdict = s.HexCache.CountryAnswer(TSupplyHexCache::cqSovietPeace, 0, [&] {
        return SovietPeaceHoldsForSupply(countries);
      }) ? 1 : 0;
    return ussrAtPeaceVerdict == 1;
  };
  std::int8_t ownerAtWarVerdict = -1;
  const auto ownerAtWar = [&] {
    // The cached question is whether the owner is not at war, so the answer is turned round here:
    // yes gives 0, no gives 1, and -1 means not asked yet.
    if (ownerAtWarVerdict < 0)
      ownerAtWarVerdict = s.HexCache.CountryAnswer(TSupplyHexCache::cqNotAtWar, Owner->ID, [&] {
        return Owner->NotAtWar();
      }) ? 0 : 1;
    return ownerAtWarVerdict == 1;
  };
  const TMap::TZoneWeather& zones = session.weather;
  // A barred neighbour goes into the search list at kFarAway as well, so a later node next to it
  // finds it listed instead of adding it again.
  const auto bad = [&](int h, TSmallPoint nb) {
    s.DestDist[static_cast<std::size_t>(h)] = -1;
    csh.HSN[static_cast<std::size_t>(h)] = kHSNClosed;
    std::int32_t listed = -1;
    if (!s.HSL.HexInList(nb, listed))
      s.HSL.Add(TSearchHex(map, nb.x, nb.y, -2, cshIndex, kFarAway, false));
  };
  using V = TSupplyHexCache::TNeighbourVerdict;
  // The rules on a hexside but the test of the list, which comes between
  // the hexside's own test and the neighbour's.
  const auto judge = [&](int h, TSmallPoint& nb) {
    // These tests come first because AdjacentHexLegal is what fills in nb; everything below needs
    // it. A hexside that is both coast and straits is open only where MajPow may trace across
    // those straits.
    const THexsideTerrainSet set =
        s.HexCache.SideOf(map, zones, csh.Column, csh.Row, static_cast<THexsideRange>(h));
    if (TraceClosedAcross(set) ||
        !TMap::AdjacentHexLegal(csh.Column, csh.Row, static_cast<THexsideRange>(h), nb) ||
        (InSet(set, hsCoast) && InSet(set, hsStraits) &&
         !MajPow.CanTraceAcrossStraits(csh.Hex(), nb)))
      return V::nvClosed;
    const TMap::THexWeather there = s.HexCache.WeatherOf(map, zones, nb.x, nb.y);
    // Sea and the Qattara Depression are always barred, while a lake is open once it is frozen.
    const TTerrainTypes terrain = TMap::WeatherTerrain(there);
    if (terrain == TTerrainTypes::teSea || terrain == TTerrainTypes::teQattaraDepression ||
        (terrain == TTerrainTypes::teLake && !there.Frozen()))
      return V::nvBadTerrain;
    // A hex without a controller is judged by its home country, so uncontrolled land does not slip
    // past the tests on enemies and neutrals.
    TGovernedArea* controller = map.GetHexControl(nb.x, nb.y);
    if (controller == nullptr) controller = map.GetHexHomeCountryCommonwealth(nb.x, nb.y);
    if (controller != nullptr && enemySide != TSides::sdNone && controller->Side() == enemySide)
      return V::nvBadHolder;
    // Land under MajPow skips the neutrality test. Elsewhere a neutral holder bars the hex, except
    // Sweden when SwedenOK holds, and Vichy France on the Axis side while its collapse is in
    // progress.
    if (controller != nullptr && PowerOf(controller) != &MajPow) {
      const bool sweden = SwedenOK && countries.Is(controller, TNamedCountry::ncSweden);
      const bool vichy = countries.Is(controller, TMajorCountries::mcVichyFrance) &&
                         game != nullptr && game->VichyCollapseInProgress &&
                         controller->Side() == TSides::sdAxis;
      const bool neutral =
          s.HexCache.CountryAnswer(TSupplyHexCache::cqNeutral, controller->ID, [&] {
            const TSubCountry* sub = controller->AsSubCountry();
            const TMinorCountry* home = controller->HomeCountry();
            return sub != nullptr ? sub->Neutral() : home != nullptr && home->Neutral();
          });
      if (neutral && !sweden && !vichy) return V::nvBadHolder;
    }
    // An enemy zone of control bars the hex only while the owner is at war, and a land combat unit
    // of MajPow's side in the hex cancels it.
    if (ownerAtWar() && !s.HexCache.LandCombatUnitOfSide(session, nb, side) &&
        s.HexCache.EnemyUnitZOC(*Owner, nb.x, nb.y, true))
      return V::nvBadHolder;
    if (ussrAtPeace() && controller != nullptr &&
        SovietPeaceBarsHex(countries, MajPow, *controller, PowerOf(controller)))
      return V::nvBadHolder;
    return V::nvOpen;
  };
  // In a recompute the verdicts on the hex's hexsides are worked out once
  // for every link search of the same owner and power.
  const auto id = [](const TGovernedArea* Area) -> std::uint64_t {
    return Area != nullptr ? Area->ID : 255;
  };
  // The key packs the owner's ID in bits 0 to 7, the power's in bits 8 to 15 and SwedenOK in bit
  // 16, with bit 42 set: owner 3, power 5 and Sweden open give 3 + 1280 + 65536 plus that bit.
  // Since verdicts are shared under this key, judge may depend on nothing else that differs
  // between searches; a rule using S or ListKind would leak into other candidates.
  TSupplyHexCache::TVerdicts* verdicts =
      s.HexCache.Verdicts(id(Owner) | id(&MajPow) << 8 |
                          static_cast<std::uint64_t>(SwedenOK) << 16 | std::uint64_t{1} << 42);
  const std::uint16_t entry = TSupplyHexCache::EntryOrNone(verdicts, csh.Column, csh.Row, judge);
  for (int h = 0; h < 6; ++h) {
    const auto hs = static_cast<std::size_t>(h);
    TSmallPoint nb{};
    const V verdict =
        TSupplyHexCache::VerdictAt(verdicts, entry, csh.Column, csh.Row, h, nb, judge);
    // A closed side is settled before the list is consulted, because nb may not hold a hex then.
    // The list comes next, so a neighbour already listed keeps its node whatever its own verdict
    // is.
    if (verdict == V::nvClosed) {
      s.DestDist[hs] = -1;
      csh.HSN[hs] = kHSNClosed;
      continue;
    }
    std::int32_t listed = -1;
    if (s.HSL.HexInList(nb, listed)) {
      s.DestDist[hs] = -2;
      continue;
    }
    if (verdict != V::nvOpen) {
      bad(h, nb);
      continue;
    }
    s.DestDist[hs] = kFarAway;
    csh.AdjHexes[hs] = nb.Packed();
  }
  TSupplySearch::EndNeighbourRules(csh, s.DestDist);
}

// Each target in range is measured from the open neighbours in turn. A taken target ends the loop
// at once and leaves EndSS on it for SaveTertiaryLink; otherwise the answer is whether a nearest
// hexside could be chosen to go on through.
bool TTertiaryLink::EvaluateOLandCurrSHex() {
  CalcAdjHexesForOLand();
  TSearchHex& csh = *s.HSL.GetItem(s.CSHIndex);
  for (const std::int32_t index : DestClose) {
    s.BestDist = kFarAway;
    EndSS = tables.Sources.GetItem(index);
    if (EndSS == nullptr) continue;
    s.AdjHexesDist(SourceHex(*EndSS));
    if (s.TakeTarget(csh)) return true;
  }
  return s.ChooseNearestHexside(csh, BestAdCount);
}

// Offers the open hexsides of one node to the best choice so far, which is kept across calls and
// must be reset before each scan of the list.
void TTertiaryLink::SelectNextOLandSearchHex(std::int32_t NodeIndex) {
  TSearchHex& node = *s.HSL.GetItem(NodeIndex);
  if (node.Exploration != -1) return;
  for (int h = 0; h < 6; ++h) {
    const auto hs = static_cast<std::size_t>(h);
    if (node.HSN[hs] != kHSNOpen) continue;
    const TSmallPoint nb = TSmallPoint::FromPacked(node.AdjHexes[hs]);
    if (nb.x == -1) continue;
    std::int32_t listed = -1;
    // The neighbour was listed after this side was opened. The side now records its index, and if
    // the way through this node is cheaper the neighbour is relinked to it: reached at 2 + 1 = 3
    // instead of 5, say. It is then marked so that the scan looks at it again.
    if (s.HSL.HexInList(nb, listed)) {
      node.HSN[hs] = listed;
      TSearchHex& other = *s.HSL.GetItem(listed);
      const std::int32_t cost = node.DistStart + SupplyStepCost(map, nb.x, nb.y);
      if (other.DistStart > cost) {
        node.Relink(NodeIndex, other, cost, h);
        s.HSL.MarkScanned(listed);
      }
      if (other.Exploration != -1) continue;
    }
    // The lowest total of distance covered and distance left wins. On a tie the side with less
    // left is preferred: 2 + 3 beats 1 + 4, which keeps the search near the target. If that ties
    // too, the higher AdCount wins.
    const std::int32_t f = node.DistStart + node.AdAway[hs];
    if (f < s.BestDist || (f == s.BestDist && node.AdAway[hs] < BestAdAway) ||
        (f == s.BestDist && node.AdAway[hs] == BestAdAway && BestAdCount < node.AdCount[hs])) {
      s.BestDist = f;
      BestAdAway = node.AdAway[hs];
      BestAdCount = node.AdCount[hs];
      s.BestHexside = h;
      s.BestIndex = NodeIndex;
    }
  }
}

// EndSS, CSHIndex and BestHexside must describe the link just found. The primary source and the
// overseas flag are taken over from the connection of the target's best path, so a land link to a
// target supplied across the sea carries that flag too. A target without such a connection is
// entered as its own primary source.
void TTertiaryLink::SaveTertiaryLink() {
  s.NewTertiaryLink = true;
  LinkSaved = true;
  const TSupplyNode endNode{EndSS->SourceNodeType, EndSS->Column, EndSS->Row};
  std::uint8_t type = 0;
  const TSupplyPath* best = tables.Paths.GetItem(EndSS->BestPathIndex(tables, false, type));
  const TSupplyConnection* c = best != nullptr && best->Connection >= 0
                                   ? tables.Connections.GetItem(best->Connection)
                                   : nullptr;
  const bool overseas = c != nullptr && c->Goes_Overseas;
  const std::int32_t priSource = c != nullptr ? c->PriSupplySource : EndSS->MasterIndex;
  // The last step enters the target's hex across the hexside chosen.
  const TSearchHex& csh = *s.HSL.GetItem(s.CSHIndex);
  // When the current node already is the target's hex there is no hexside left to cross, hence -1.
  const std::int32_t hexside = csh.Hex() == SourceHex(*EndSS) ? -1 : s.BestHexside;
  NewConnection = s.SaveValidPath(TSupplyLinkTypes::sltBasic, StartNode, overseas,
                                  TConnectionTypes::ptTertiarySecondary, s.CSHIndex, hexside,
                                  s.BestHSCost != 0, EndSS->MasterIndex, S.MasterIndex, endNode);
  TSupplyConnection& conn = *tables.Connections.GetItem(NewConnection);
  conn.PriSupplySource = priSource;
  if (TSupplyLink* first = conn.Links.GetItem(0)) first->OSSupplySource = TSupplyTypes::sptTertiary;
}

// Targets on the start hex are linked at once, before any exploration, but not in the overseas
// pass. Each link found is saved and then registered, and the search stops as soon as
// AcceptTertiaryLink says that no more is wanted.
bool TTertiaryLink::SearchBasicLinkOLand() {
  s.Begin(Start);
  DestClose.clear();
  bool result = false;
  for (int i = 0; i < s.SearchSources.Count(); ++i) {
    if (!Check_Within_Range(s.SearchSources.GetItem(i)->SS_Index) || Overseas) continue;
    result = true;
    SaveTertiaryLink();
    if (AcceptTertiaryLink()) return result;
  }
  const auto reachedTarget = [&] {
    const TSearchHex& csh = *s.HSL.GetItem(s.CSHIndex);
    return csh.AdAway[static_cast<std::size_t>(s.BestHexside)] == 0 && !NoSourceInRange;
  };
  NoSourceInRange = DestClose.empty();
  if (NoSourceInRange) {
    if (!Overseas) return result;
    // Nothing in range: the land exploration, one step short of the range,
    // only finds the departures of the overseas continuation.
    DestClose.push_back(0);
    --s.MaxSupDist;
  }
  if (!EvaluateOLandCurrSHex()) return result;
  s.HSL.MarkScanned(s.CSHIndex);
  if (reachedTarget()) {
    result = true;
    SaveTertiaryLink();
    if (AcceptTertiaryLink()) return result;
  }
  TSmallPoint next = TSmallPoint::FromPacked(
      s.HSL.GetItem(s.CSHIndex)->AdjHexes[static_cast<std::size_t>(s.BestHexside)]);
  for (;;) {
    const TSearchHex& csh = *s.HSL.GetItem(s.CSHIndex);
    const auto hs = static_cast<std::size_t>(s.BestHexside);
    TSearchHex node(map, next.x, next.y, s.BestHexside, s.CSHIndex, csh.DistStart, false);
    // The estimate is carried over from the parent so that DistStart + DAway stays equal to the
    // parent's total: a parent at 2 with 3 left and a new node at 3 give 3 + 2 - 3 = 2 left.
    node.DAway = csh.AdAway[hs] + csh.DistStart - node.DistStart;
    s.CSHIndex = s.HSL.Add(node);
    s.HSL.MarkScanned(s.CSHIndex);
    if (EvaluateOLandCurrSHex()) {
      if (!reachedTarget()) {
        // Straight on from a node with an open hexside.
        next = TSmallPoint::FromPacked(
            s.HSL.GetItem(s.CSHIndex)->AdjHexes[static_cast<std::size_t>(s.BestHexside)]);
        continue;
      }
      result = true;
      SaveTertiaryLink();
      if (AcceptTertiaryLink()) return result;
    }
    // Reached when the node has no way on, or when a target was linked and others may still be
    // useful. The scan starts from a clean best choice, so the next step can resume from any node
    // in the list.
    s.BestDist = kFarAway;
    BestAdAway = kFarAway;
    BestAdCount = 0;
    // Every node in list order, those with nothing open passed over (see
    // THexSearchList::MarkScanned).
    for (std::int32_t i = s.HSL.FirstMarkedFrom(0); i >= 0; i = s.HSL.FirstMarkedFrom(i + 1)) {
      SelectNextOLandSearchHex(i);
      s.HSL.UnmarkWhenShut(i);
    }
    if (s.BestDist == kFarAway) return false;
    s.CSHIndex = s.BestIndex;
    next = TSmallPoint::FromPacked(
        s.HSL.GetItem(s.CSHIndex)->AdjHexes[static_cast<std::size_t>(s.BestHexside)]);
  }
}

// Needs the node list of the land search. Nodes are tried in list order and the first departure
// with a sea path in range is taken, which need not be the shortest.
bool TTertiaryLink::SearchTertiaryOverseas() {
  const auto basic = static_cast<std::size_t>(TPathType::pthBasic);
  for (std::int32_t i = 0; i < s.HSL.Count(); ++i) {
    const TSearchHex& node = *s.HSL.GetItem(i);
    if (node.Exploration == -2) continue;
    // A departure is an open port, or the start hex on a coast: the port
    // asked first, the coast only of those.
    const bool port = map.GetPort(node.Column, node.Row) != TPortTypes::ptNone &&
                      !map.GetWeatherIcedIn(node.Column, node.Row);
    // Item 0 is the start hex, the one node that may leave from a coast without an open port.
    if (!port && i != 0) continue;
    const TCoastalData coast = s.HexCache.CoastOf(map, node.Column, node.Row);
    if (!port && coast.AdjacentTotal == 0) continue;
    const TSmallPoint at = node.Hex();
    const std::int32_t distStart = node.DistStart;
    for (int k = 0; k < coast.AdjacentTotal; ++k) {
      const std::uint8_t sea = coast.Adjacent[static_cast<std::size_t>(k)];
      // The area number indexes the power's sea table, so one beyond its rows is traced and
      // skipped.
      if (sea >= kSeaAreaSupplyRows) {
        session.Trace().Line("[SearchTertiaryOverseas]: no sea area " + std::to_string(sea));
        continue;
      }
      const TSeaAreaSupplyEntry& entry = MajPow.SeaAreasImpureSP[sea][basic];
      // Status 0 means that the area offers no path; otherwise it is added to the land distance.
      // With a limit of 4, a port at distance 2 can use an area with Status 2 but not one with
      // Status 3.
      if (entry.Status == 0 || distStart + entry.Status > s.MaxSupDist) continue;
      const TSupplyPath* toPort = tables.SeaPaths.GetItem(entry.Path);
      const TSupplyConnection* portConn =
          toPort != nullptr ? tables.Connections.GetItem(toPort->Connection) : nullptr;
      EndSS = portConn != nullptr ? tables.Sources.GetItem(portConn->EndSupplySource) : nullptr;
      if (EndSS == nullptr) {
        session.Trace().Line("[SearchTertiaryOverseas]: no sea path " + std::to_string(entry.Path));
        continue;
      }
      using enum TNodeTypes;
      // The comparisons rely on the order of the node types: primary kinds before
      // nodCitySecondary, secondary kinds up to nodHQSecondary, tertiary kinds after.
      const bool primary = EndSS->SourceNodeType < nodCitySecondary;
      const TConnectionTypes type = primary ? TConnectionTypes::ptSecondaryPrimary
                                    : EndSS->SourceNodeType <= nodHQSecondary
                                        ? TConnectionTypes::ptTertiarySecondary
                                        : TConnectionTypes::ptTertiaryTertiary;
      // This saves only the land part, from the start to the port. The sea part has to be added
      // before the registration below, because it also sets the connection's overseas flag and its
      // final end source.
      NewConnection = s.SaveValidPath(TSupplyLinkTypes::sltBasic, StartNode, true, type, i, -1,
                                      s.BestHSCost != 0, EndSS->MasterIndex, -1,
                                      {nodPort, at.x, at.y});
      CompleteTertiaryOverseasPath(sea);
      s.NewTertiaryLink = true;
      LinkSaved = true;
      if (primary) {
        RegisterOverseasPrimary();
      } else {
        AcceptTertiaryLink();
      }
      return true;
    }
  }
  return false;
}

// Extends the saved land connection by one overseas link covering the whole chain of sea areas,
// then by the link from the last area to the source's port.
void TTertiaryLink::CompleteTertiaryOverseasPath(std::uint8_t SeaArea) {
  const auto basic = static_cast<std::size_t>(TPathType::pthBasic);
  TSupplyConnection& conn = *tables.Connections.GetItem(NewConnection);
  const TSeaAreaTable& seas = *map.SeaAreas();
  const std::int32_t seaCount = seas.Count();
  const TSeaAreaSupply& supply = MajPow.SeaAreasImpureSP;
  std::vector<std::uint8_t> chain{SeaArea};
  // The number of sea areas serves as the end mark of the chain. If area 4 links to 7 and 7 holds
  // the end mark, the chain is 4, 7. The size test stops the walk should the links run in a
  // circle.
  for (std::uint8_t at = SeaArea;
       supply[at][basic].SeaAreaLink != seaCount && chain.size() <= kSeaAreaSupplyRows;) {
    at = supply[at][basic].SeaAreaLink;
    if (at >= kSeaAreaSupplyRows || at >= seaCount) break;
    chain.push_back(at);
  }
  // The overseas link's ends are the zero boxes of MajPow's side in the first and last areas; with
  // a single area both ends are the same.
  const auto boxZero = [&](std::uint8_t Area) {
    const TSeaArea* sea = seas.GetItem(Area);
    if (sea == nullptr) return kNoHex;
    return MajPow.Side() == TSides::sdAxis ? sea->AxisBoxZero() : sea->AlliedBoxZero();
  };
  const TSmallPoint from = boxZero(chain.front());
  const TSmallPoint to = boxZero(chain.back());
  conn.Goes_Overseas = true;
  using enum TNodeTypes;
  TSupplyTypes kind = TSupplyTypes::sptTertiary;
  if (EndSS->SourceNodeType < nodCitySecondary) {
    kind = TSupplyTypes::sptPrimary;
  } else if (EndSS->SourceNodeType <= nodHQSecondary) {
    kind = TSupplyTypes::sptSecondary;
  }
  TSupplyLink& link = conn.Links.Add(TSupplyLinkTypes::sltOverseas, {nodSeaArea, from.x, from.y},
                                     {nodSeaArea, to.x, to.y}, kind, false);
  link.SeaLink->assign(chain.begin(), chain.end());
  const TSupplyPath* last = tables.SeaPaths.GetItem(supply[chain.back()][basic].Path);
  const TSupplyConnection* lastConn =
      last != nullptr ? tables.Connections.GetItem(last->Connection) : nullptr;
  if (lastConn == nullptr) return;
  // The last link is shared with the sea path's connection, not built anew, so a change made to it
  // through one connection shows in the other.
  if (auto shared = lastConn->Links.Share(0)) conn.Links.AddShared(std::move(shared));
  conn.EndSupplySource = lastConn->EndSupplySource;
}

bool FindBasicSupplyPath3rd2nd(Session& session, TMajorCountry& MajPow, TSupply_Source& S,
                               int ListKind, const TSupplyNode& StartNode, bool Overseas,
                               bool CheckExisting) {
  // Must come before the link object is built, since its constructor dereferences both.
  if (!session.map || !session.countries) return false;
  TTertiaryLink link(session, MajPow, S, ListKind, StartNode, Overseas);
  return link.Run(CheckExisting);
}

}  // namespace veltrana
