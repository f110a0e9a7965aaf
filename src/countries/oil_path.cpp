/*
 * Searches depth first for a route that carries oil from Source to Dest for one power, over land
 * hexes, ports and sea areas. CanTraceOilPath gathers the permissions into a TOilTrace and runs
 * OilPass up to twice, the first time restricted to rail and road hexsides. OilPass keeps the
 * stack: NextCandidate offers the top frame's next position, and Enter refuses it, expands it or
 * reports arrival. Both passes share one TOilPathVisits, and NewWalk must come before each pass,
 * since it sizes the stamps and makes the old ones stale.
 */
#include "countries/oil_path.h"

#include <algorithm>
#include <array>

#include "countries/country_names.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "countries/trace_passages.h"
#include "game/session.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/map_queries.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// Depth counts the source as 1, so a position at depth 3001 is refused. Enter tests this before
// marking the hex, which leaves it open to a shorter branch.
constexpr std::size_t kOilPathMaxDepth = 3000;
constexpr std::uint16_t kOilPathEuropeanReach = 150;

bool OilPathOnMap(TSmallPoint X) {
  return X.x >= 0 && X.x < kMapColumns && X.y >= 0 && X.y < kMapRows;
}

// What one CanTraceOilPath holds for its walks.
struct TOilTrace {
  // CanTraceOilPath fills this struct by position, so a field added or moved here must be matched
  // in its initializer list.
  Session& session;
  TMap& map;
  TMajorCountry& M;
  TSmallPoint Source;
  TSmallPoint Dest;
  TSides Side;
  std::array<bool, kMajorCountryCount> HexUse{};
  bool SwedenOpen = false;
  TCountrySet TraceCountries;
  const TGovernedArea* Sweden = nullptr;
  bool SourceInEuropeOrAfrica = false;
  TSeaPassagePlaces Places;
  TOilPathVisits& Visits;
  bool RailRoadOnly = false;
  bool Found = false;
  // The power's convoy-trace permissions, filled for this trace.
  TAllowConvoyTraceFunc ConvoyTrace;
};

// A position being walked from, and how far through its candidates it is.
struct TOilFrame {
  TSmallPoint X;
  bool Overseas = false;
  bool Sea = false;
  std::uint8_t SeaArea = 0;
  std::uint8_t Stage = 0;  // sea: ports, then sea areas; land: neighbours, then the sea
  std::int32_t Index = 0;
  THexsideArray Directions{};
  TCoastalData Coast;
  bool MayPutToSea = false;
};

enum class TOilEntry : std::uint8_t { oeFail, oeSuccess, oeExpand };

// One box hex, chosen by the power's side, stands for a whole sea area, so marking it visited
// closes that area for the rest of the pass.
TSmallPoint BoxZero(const TOilTrace& T, std::uint8_t SeaArea) {
  const TSeaAreaTable& seas = *T.session.seaAreas;
  if (SeaArea >= seas.Count()) return kNoHex;
  const TSeaArea& area = *seas.GetItem(SeaArea);
  return T.Side == TSides::sdAxis ? area.AxisBoxZero() : area.AlliedBoxZero();
}

// A land hex the path may not cross (Source excepted for the zones of
// control).
bool BadOilHex(const TOilTrace& T, TSmallPoint X) {
  const std::uint8_t home = T.map.GetHexHomeCountryID(X.x, X.y);
  if (home == kNoCountryID || !T.TraceCountries.test(home)) return true;
  const TMajorCountry* controller = T.map.GetHexControlMajorCountry(X.x, X.y);
  if (controller != nullptr && !T.HexUse[static_cast<std::size_t>(controller->Value)]) return true;
  // Neutral hexes are settled here, before zones of control are looked at: only those controlled
  // by Sweden pass, and only while SwedenOpen is set.
  if (T.M.Country_Neutral_Hex(X)) {
    return !(T.SwedenOpen && T.Sweden != nullptr && T.map.GetHexControl(X.x, X.y) == T.Sweden);
  }
  return X != T.Source && T.M.EnemyCountryZOC(X.x, X.y, true) &&
         !T.M.FriendlyLandUnit(X.x, X.y);
}

// Steps 1 to 3 of a position, and the ends of a land hex.
TOilEntry Enter(TOilTrace& T, TSmallPoint X, bool Overseas, std::size_t Depth, TOilFrame& F) {
  if (!OilPathOnMap(X) || Depth > kOilPathMaxDepth) return TOilEntry::oeFail;
  F = TOilFrame{};
  F.Overseas = Overseas;
  F.Sea = T.map.SeaHex(X.x, X.y);
  if (F.Sea) {
    F.SeaArea = T.map.GetHexSeaArea(X.x, X.y);
    X = BoxZero(T, F.SeaArea);
    if (!OilPathOnMap(X)) return TOilEntry::oeFail;
  }
  F.X = X;
  if (T.Visits.Visited(X)) return TOilEntry::oeFail;
  // Marked before the remaining tests, so a hex they refuse is not tested again in this pass.
  T.Visits.Visit(X);
  if (F.Sea) {
    if (!T.M.CanTraceThroughSeaArea(F.SeaArea, T.ConvoyTrace)) return TOilEntry::oeFail;
    TAdjacentPortTable& ports = T.session.seaAreas->GetItem(F.SeaArea)->AdjacentPorts();
    if (ports.SortBy() != &T.M) ports.SetSortBy(&T.M);
    return TOilEntry::oeExpand;
  }
  // With a source in Europe or Africa, a hex 151 away fails if its home country lies there too; at
  // the same distance a hex of another continent goes on to the next tests.
  if (PlainHexDistance(X, T.Source) > kOilPathEuropeanReach && T.SourceInEuropeOrAfrica) {
    const TGovernedArea* home = T.map.GetHexHomeCountry(X.x, X.y);
    if (home != nullptr && (home->Europe || home->Africa)) return TOilEntry::oeFail;
  }
  const bool bad = BadOilHex(T, X);
  // Found is set even when Dest itself is barred. Enter then returns oeFail and OilPass ends the
  // pass, since another way in would meet the same verdict on Dest.
  if (X == T.Dest) T.Found = true;
  if (bad || T.Found) return X == T.Dest && !bad ? TOilEntry::oeSuccess : TOilEntry::oeFail;
  F.Directions = HexDirection(X, T.Dest);
  const bool port = T.map.GetPort(X.x, X.y) != TPortTypes::ptNone;
  // Overseas keeps the path to one stretch by sea: ports are entered from a sea area with the flag
  // true, the hexes beyond inherit it, and a second port then cannot put to sea. The source needs
  // no port, only a coast.
  F.MayPutToSea = (port && !T.map.GetWeatherIcedIn(X.x, X.y) && !Overseas) ||
                  ((X == T.Source || X == T.Dest) && T.map.CoastalSeaHex(X.x, X.y));
  if (F.MayPutToSea) F.Coast = T.map.GetAdjacentSeaAreaData(X.x, X.y);
  return TOilEntry::oeExpand;
}

// The frame's next candidate, with the Overseas flag to enter it with;
// false when none is left.
bool NextCandidate(TOilTrace& T, TOilFrame& F, TSmallPoint& Next, bool& NextOverseas) {
  if (F.Sea) {
    if (F.Stage == 0) {
      const TAdjacentPortTable& ports = T.session.seaAreas->GetItem(F.SeaArea)->AdjacentPorts();
      while (F.Index < ports.Count()) {
        const TSmallPoint port = ports.GetItem(F.Index++);
        if (T.map.GetWeatherIcedIn(port.x, port.y) || T.Visits.Visited(port)) continue;
        if (!PortOpenFromSeaArea(T.session, T.Places, T.M, F.SeaArea, port)) continue;
        // Once a port has been tried, the path counts as having landed.
        F.Overseas = true;
        Next = port;
        NextOverseas = true;
        return true;
      }
      F.Stage = 1;
      F.Index = 0;
    }
    const TAdjacentSeaAreaTable& seas = T.session.seaAreas->GetItem(F.SeaArea)->AdjacentSeaAreas();
    while (F.Index < seas.Count()) {
      const std::uint8_t other = seas.GetItem(F.Index++);
      const TSmallPoint zero = BoxZero(T, other);
      if (!OilPathOnMap(zero) || T.Visits.Visited(zero)) continue;
      if (!CanMoveBetweenSeaAreas(T.session, T.Places, T.M, F.SeaArea, other, false)) continue;
      Next = zero;
      NextOverseas = F.Overseas;
      return true;
    }
    return false;
  }
  if (F.Stage == 0) {
    while (F.Index < 6) {
      const THexsideRange side = F.Directions[static_cast<std::size_t>(F.Index++)];
      TSmallPoint Y;
      if (!TMap::AdjacentHexLegal(F.X.x, F.X.y, side, Y) || !OilPathOnMap(Y)) continue;
      if (T.map.GetTerrain(Y.x, Y.y) == TTerrainTypes::teQattaraDepression ||
          T.Visits.Visited(Y)) {
        continue;
      }
      const THexsideTerrainSet set = T.map.GetWeatherHexsideTerrainSet(F.X.x, F.X.y, side);
      using enum THexsideTerrainTypes;
      if (InSet(set, hsAlpine)) continue;
      if (T.RailRoadOnly && !InSet(set, hsRail) && !InSet(set, hsRoad) && !InSet(set, hsBurmaRoad))
        continue;
      // A coast or lake hexside blocks the step unless it is also a strait the power can trace
      // across: hsCoast with hsStraits may pass, hsCoast alone does not.
      if ((InSet(set, hsCoast) || InSet(set, hsLake)) &&
          !(InSet(set, hsStraits) && T.M.CanTraceAcrossStraits(F.X, Y))) {
        continue;
      }
      Next = Y;
      NextOverseas = F.Overseas;
      return true;
    }
    F.Stage = 1;
    F.Index = 0;
  }
  // RailRoadOnly is not consulted from here on, so the rail and road pass may also go by sea.
  if (!F.MayPutToSea) return false;
  while (F.Index < F.Coast.AdjacentTotal && F.Index < static_cast<std::int32_t>(F.Coast.Adjacent.size())) {
    const std::uint8_t sea = F.Coast.Adjacent[static_cast<std::size_t>(F.Index++)];
    const TSmallPoint zero = BoxZero(T, sea);
    if (!OilPathOnMap(zero) || T.Visits.Visited(zero)) continue;
    if (!CanMoveBetweenPortSeaArea(T.session, T.Places, T.M, F.X, sea)) continue;
    Next = zero;
    NextOverseas = F.Overseas;
    return true;
  }
  return false;
}

// One pass: the walk from Source with an explicit stack in place of the
// recursion, keeping its order of candidates and its depth limit.
bool OilPass(TOilTrace& T) {
  // An earlier pass that reached a barred Dest leaves Found true, which would make this one fail
  // at its first land hex.
  T.Found = false;
  std::vector<TOilFrame> stack;
  stack.reserve(256);
  TOilFrame first;
  switch (Enter(T, T.Source, false, 1, first)) {
    case TOilEntry::oeSuccess:
      return true;
    case TOilEntry::oeFail:
      return false;
    case TOilEntry::oeExpand:
      stack.push_back(first);
  }
  while (!stack.empty()) {
    TSmallPoint next;
    bool nextOverseas = false;
    // A frame keeps its Stage and Index while its children are walked, so the search resumes at
    // its next candidate; an exhausted frame is dropped.
    if (!NextCandidate(T, stack.back(), next, nextOverseas)) {
      stack.pop_back();
      continue;
    }
    TOilFrame child;
    const TOilEntry entry = Enter(T, next, nextOverseas, stack.size() + 1, child);
    if (entry == TOilEntry::oeSuccess) return true;
    if (T.Found) return false;
    if (entry == TOilEntry::oeExpand) stack.push_back(child);
  }
  return false;
}

// Germany's passage through neutral Sweden; the map's stacks are looked at
// only when Norway's part allows it, and once for the queries sharing Visits.
bool SwedenPassage(const Session& session, const TMajorCountry& M, TOilPathVisits& Visits) {
  if (!AllowTraceThroughSweden(session, M, true)) return false;
  // The answer is kept as 0 or 1. A query that returned above leaves -1, so a later one still
  // makes the look.
  if (Visits.GermanStacksSeen < 0) Visits.GermanStacksSeen = GermanUnitsInFinlandAndNorway(session) ? 1 : 0;
  return Visits.GermanStacksSeen == 1;
}

}  // namespace

void TOilPathVisits::NewWalk() {
  if (stamps_.empty()) stamps_.assign(static_cast<std::size_t>(kMapColumns) * kMapRows, 0);
  // Stamps equal to walk_ count as visited, so raising it from 1 to 2 forgets every hex stamped 1.
  // When the counter wraps to 0 the stamps are cleared, as old numbers would come round again, and
  // 0 stays reserved for hexes not yet visited.
  if (++walk_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0);
    walk_ = 1;
  }
}

bool TOilPathVisits::Visited(TSmallPoint Hex) const {
  return stamps_[static_cast<std::size_t>(Hex.y) * kMapColumns + static_cast<std::size_t>(Hex.x)] ==
         walk_;
}

void TOilPathVisits::Visit(TSmallPoint Hex) {
  stamps_[static_cast<std::size_t>(Hex.y) * kMapColumns + static_cast<std::size_t>(Hex.x)] = walk_;
}

bool CanTraceOilPath(Session& session, TMajorCountry& M, TSmallPoint Source, TSmallPoint Dest,
                     const TMinorCountry* RSourceCountry, TOilPathVisits& Visits) {
  if (!session.map || !session.seaAreas) return false;
  const CountryState& cs = Countries();
  TOilTrace T{session, *session.map, M, Source, Dest, M.Side(), {}, false, {}, nullptr, false,
              SeaPassagePlaces(session), Visits, false, false, {}};
  for (int p = 0; p < kMajorCountryCount; ++p) {
    const TMajorCountry* P = cs.Major(static_cast<TMajorCountries>(p));
    if (P == nullptr) continue;
    // The pointer comparison opens the hexes controlled by the resource's own country when that
    // country is a major power.
    T.HexUse[static_cast<std::size_t>(p)] =
        InMajorSet(P->AllowHexUse, M.Value) || static_cast<const TMinorCountry*>(P) == RSourceCountry;
    // This overwrites the power's own table, which the ConvoyTrace function below reads through
    // its reference to M.
    M.AllowConvoyTrace[static_cast<std::size_t>(p)] = InMajorSet(P->AllowConvoyUse, M.Value);
  }
  T.ConvoyTrace = [&M](TMajorCountries P) {
    return M.AllowConvoyTrace[static_cast<std::size_t>(P)];
  };
  T.Sweden = cs.Named(TNamedCountry::ncSweden);
  const TSubCountry* sweden = T.Sweden != nullptr ? T.Sweden->AsSubCountry() : nullptr;
  // The passage test runs only when Sweden is neutral or absent, which spares the look at the
  // stacks otherwise.
  T.SwedenOpen = (sweden != nullptr && !sweden->Neutral()) || SwedenPassage(session, M, Visits);
  // A copy, so the countries added for the Barbarossa scenario hold for this trace and leave the
  // setup unchanged.
  T.TraceCountries = session.setup.legalCountries;
  if (session.setup.scenario == TScenarioType::scBarbarossa) {
    for (TNamedCountry nc : {TNamedCountry::ncAlbania, TNamedCountry::ncGreece}) {
      if (const TGovernedArea* c = cs.Named(nc)) T.TraceCountries.set(c->ID);
    }
    if (const TMajorCountry* italy = cs.Major(TMajorCountries::mcItaly)) {
      T.TraceCountries.set(italy->ID);
    }
  }
  if (OilPathOnMap(Source)) {
    const TGovernedArea* sourceCountry = T.map.GetHexCountry(Source.x, Source.y);
    T.SourceInEuropeOrAfrica =
        sourceCountry != nullptr && (sourceCountry->Europe || sourceCountry->Africa);
  }
  for (const bool railRoadOnly : {true, false}) {
    if (Source == Dest) return true;
    T.RailRoadOnly = railRoadOnly;
    Visits.NewWalk();
    if (OilPass(T)) return true;
  }
  return false;
}

bool CanTraceOilPath(Session& session, TMajorCountry& M, TSmallPoint Source, TSmallPoint Dest,
                     const TMinorCountry* RSourceCountry) {
  // Fresh visits mean a new stamp array for the whole map on each call that walks; a series of
  // queries does better to share one through the other overload.
  TOilPathVisits visits;
  return CanTraceOilPath(session, M, Source, Dest, RSourceCountry, visits);
}

}  // namespace veltrana
