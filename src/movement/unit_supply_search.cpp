/*
 * Searches for a path from a unit to a supply source and saves what it finds as a connection on
 * the unit's supply path. FindSupplyPathU keeps an existing path that still holds; otherwise it
 * tries an overland search and then an overseas one. Each TUnitSearch settles who supplies the
 * unit and who traces, lists candidate sources and, overland, explores hexes in order of lowest
 * estimate. The overseas search explores nothing itself: it departs from the hexes the overland
 * search left in HSL, so it must come directly after it. Lists, range and current node live in the
 * session's shared search context, so searches must not be interleaved.
 */
#include "game/unit_supply_search.h"

#include <algorithm>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/krov_game.h"
#include "game/session.h"
#include "movement/supply_search.h"
#include "game/supply_tables.h"
#include "movement/supply_validation.h"
#include "units/unit_locations.h"
#include "tables/sides.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/coast.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/map_queries.h"
#include "world/map_types.h"
#include "world/sea_area.h"

namespace veltrana {

namespace {

// While this is set, the heap is neither filled nor read. Change it between searches: one begun
// with the scan has no heap entries to go on with.
TFrontierScan gFrontierScanForTests = nullptr;

bool FrozenWeather(TWeatherTypes Weather) {
  return Weather == TWeatherTypes::wSnow || Weather == TWeatherTypes::wBlizzard;
}

// A major country is its own power; other areas answer with their controlling power, which may be
// null.
TMajorCountry* MajorPowerOfArea(TGovernedArea* Area) {
  if (Area == nullptr) return nullptr;
  if (TMajorCountry* major = Area->AsMajorCountry()) return major;
  return Area->ControllingMajorPower();
}

// The open hexsides wait in a heap ordered as the plain scan of the whole
// list would choose: the lowest estimate, then the smaller remaining
// estimate, then more sources sharing it, then the earlier node, then the
// lower hexside. Later(a, b): b is chosen before a.
using TFrontierEntry = TSupplySearch::TOpenHexside;
// The standard heap functions keep the greatest element on top, so "greater" here means chosen
// later: of estimates 5 and 7, 7 is Later and 5 is popped first. Node and hexside settle the
// remaining ties, so the order of choice does not depend on how the heap is laid out.
bool Later(const TFrontierEntry& a, const TFrontierEntry& b) {
  if (a.f != b.f) return a.f > b.f;
  if (a.adAway != b.adAway) return a.adAway > b.adAway;
  if (a.adCount != b.adCount) return a.adCount < b.adCount;
  if (a.node != b.node) return a.node > b.node;
  return a.hexside > b.hexside;
}

// One search, overland or overseas, for one unit. The object's own fields end with it; what the
// overseas search needs from the overland one passes through the shared context s.
class TUnitSearch {
 public:
  TUnitSearch(Session& InSession, TUnit& InUnit, bool InOverseas, const TUnit* InHQ,
              TSmallPoint InStart)
      : session(InSession),
        tables(SupplyTables(InSession)),
        s(tables.Search()),
        countries(*InSession.countries),
        map(*InSession.map),
        Unit(InUnit),
        Overseas(InOverseas),
        HQ(InHQ),
        Start(InStart) {}

  bool Run();

 private:
  void Roles();
  void PrepareUnitSearch();
  // In a pass over the units, the candidates listed for the same roles
  // before: true when they were taken.
  bool TakeKeptCandidates();
  TSupplySearch::TKeptUnitCandidates CandidatesKey() const;
  // Keeps the candidates listed when it ends (at the end of the listing).
  struct TKeepCandidates {
    // Declared as a local in PrepareUnitSearch, so its destructor runs when the listing returns,
    // after the last candidate was added.
    TUnitSearch& search;
    ~TKeepCandidates();
  };
  void AddList(const TSupplySourcesList& List);
  void AddLandOnly(const TSupplySourcesList& List);
  bool PathAvoidsOverseas(std::int32_t SourceIndex);
  bool SearchBasicLinkOverland();
  bool EvaluateUnitCurrSHex();
  void CalcAdjHexesForUSearch(TSearchHex& CSH);
  // The neighbour rules of one hexside, but for the search's own list.
  TSupplyHexCache::TNeighbourVerdict JudgeNeighbour(const TSearchHex& CSH, int h, TSmallPoint& nb);
  void PushOpenHexsides(std::int32_t Node);
  bool NextFromFrontier();
  void SaveValidPathUnit(const TSupplyNode& EndNode);
  bool SearchBasicLinkOverseas();
  bool DeparturePathFound(TSmallPoint Departure, const TCoastalData& Coast);
  void CompleteUnitOverseasPath(std::int32_t LaCo, std::uint8_t SeaArea);
  void SetUnitPathType(TSupplyPath& Path, TConnectionTypes ConnType, std::int32_t SS);
  // What the neighbour rules ask of the searching country, which no step of
  // the search changes: asked once per search, not per hex.
  void FixTracer() {
    // Must run after PrepareUnitSearch, which may replace SubCo by the major power.
    Tracer = SubCoLists();
    TracerAtWar = Tracer != nullptr &&
                  !s.HexCache.CountryAnswer(TSupplyHexCache::cqNotAtWar, Tracer->ID,
                                            [&] { return Tracer->NotAtWar(); });
    UssrAtPeace = s.HexCache.CountryAnswer(TSupplyHexCache::cqSovietPeace, 0,
                                           [&] { return SovietPeaceHoldsForSupply(countries); });
    SubCoPower = MajorPowerOfArea(SubCo);
  }
  TSupplyPath* UnitPath() { return UnitSupplyPath(Unit); }
  TSubCountry* SubCoLists() { return SubCo != nullptr ? SubCo->AsSubCountry() : nullptr; }

  Session& session;
  TSupplyTables& tables;
  TSupplySearch& s;
  const CountryState& countries;
  TMap& map;
  TUnit& Unit;
  bool Overseas;
  const TUnit* HQ;
  TSmallPoint Start;
  TMajorCountry* MajPow = nullptr;
  TGovernedArea* SubCo = nullptr;
  TGovernedArea* Home = nullptr;
  bool IsAOI = false;
  bool IsConqueredTerritorial = false;
  bool MajorHome = false;
  bool UseImpure = false;
  TSides Side = TSides::sdNone;
  bool SwedenOK = false;
  // Turned off for a ski unit that starts in snow or blizzard, and then part of the verdict key.
  bool CheckAdjacentZOC = true;
  TSubCountry* Tracer = nullptr;
  bool TracerAtWar = false;
  bool UssrAtPeace = false;
  TMajorCountry* SubCoPower = nullptr;
  // Who traces, as the neighbour rules see it: the key of the recompute's
  // verdicts.
  std::uint64_t VerdictKey = 0;
  // The candidates, those in range and the frontier: the search context's
  // lists, reused.
  std::vector<std::int32_t>& Candidates = s.UnitCandidates;
  std::vector<std::int32_t>& InRange = s.UnitInRange;
  std::vector<std::int32_t>& NearCandidates = s.UnitNearCandidates;
  // The kept list the candidates were taken from, by index; -1 when they were
  // listed by this search.
  std::int32_t KeptIndex = -1;
  std::vector<TFrontierEntry>& Frontier = s.UnitFrontier;
  // Set when the overland search explores merely to list hexes for an overseas departure. Reaching
  // a source must not end the search then.
  bool NoSourceInRange = false;
  // Whether PrepareUnitSearch lists the candidate sources.
  bool ListCandidates = true;
  // The source under evaluation; when a search succeeds, the one it reached.
  TSupply_Source* SupSource = nullptr;
  std::int32_t BestAdAway = kFarAway;
  std::int32_t BestAdCount = 0;
  // Chosen by DeparturePathFound and read again by CompleteUnitOverseasPath, so both follow the
  // same table.
  const TSeaAreaSupply* SeaSupply = nullptr;
};

// Settles MajPow, whose source lists are used, SubCo, the country that traces, and the flags that
// pick the lists. PrepareUnitSearch may still replace SubCo. MajPow may stay null, and Run then
// gives up.
void TUnitSearch::Roles() {
  TGovernedArea* country = Unit.CountryObject();
  Home = country != nullptr ? country->HomeCountryOrTerritory() : nullptr;
  if (countries.Is(country, TNamedCountry::ncAOI)) {
    MajPow = countries.Major(TMajorCountries::mcItaly);
    SubCo = MajPow;
    IsAOI = true;
    MajorHome = true;
    UseImpure = false;
  } else if (Unit.UnitType() == TUnitType::utTerritorial && Home != nullptr &&
             Home->Conqueror != nullptr) {
    // The conqueror supplies the unit, while Home still names the conquered country, whose home
    // lists are added later.
    MajPow = Home->Conqueror;
    SubCo = Home;
    IsConqueredTerritorial = true;
    MajorHome = true;
    UseImpure = false;
  } else {
    // Communist China traces for itself although its power is China. MajorHome comes out false for
    // it, so it never traces as China.
    if (countries.Is(country, TNamedCountry::ncCommunistChina)) {
      MajPow = countries.Major(TMajorCountries::mcChina);
      SubCo = country;
    } else {
      MajPow = UnitMajorCountry(Unit);
      SubCo = country != nullptr ? country->HomeCountryOrTerritoryCommonwealth() : nullptr;
    }
    // True for a major country or Nationalist China as tracer: an HQ search then traces as the
    // major power, and a sea departure reads the power's impure table instead of the country's
    // pure one.
    UseImpure = SubCo != nullptr && (SubCo->AsMajorCountry() != nullptr ||
                                     countries.Is(SubCo, TNamedCountry::ncNationalistChina));
    MajorHome = SubCo != nullptr && !countries.Is(SubCo, TNamedCountry::ncCommunistChina) &&
                SubCo->HomeCountryCommonwealth() != nullptr &&
                SubCo->HomeCountryCommonwealth()->AsMajorCountry() != nullptr;
  }
}

// Reads s.SearchCountry, which PrepareUnitSearch sets before it lists anything. A conquered
// country is judged by its own connection from the source, the rest by the source's best path. No
// connection at all counts as false.
bool TUnitSearch::PathAvoidsOverseas(std::int32_t SourceIndex) {
  const TSupply_Source* source = tables.Sources.GetItem(SourceIndex);
  if (source == nullptr) return false;
  std::int32_t connection = -1;
  TMinorCountry* searching =
      s.SearchCountry != nullptr ? s.SearchCountry->AsMinorCountry() : nullptr;
  if (s.SearchCountry != nullptr && s.SearchCountry->Conquered()) {
    if (searching == nullptr) return false;
    connection = source->FindCountryConnection(tables, *searching);
  } else {
    std::uint8_t type = 0;
    const std::int32_t best = source->BestPathIndex(tables, false, type);
    if (const TSupplyPath* path = best >= 0 ? tables.Paths.GetItem(best) : nullptr)
      connection = path->Connection;
  }
  const TSupplyConnection* conn =
      connection >= 0 ? tables.Connections.GetItem(connection) : nullptr;
  return conn != nullptr && !conn->Goes_Overseas;
}

// Holds what decides the outcome of the listing. The flags are packed as 1, 2, 4 and 8, so an
// overland search for a conquered territorial gives 1 + 4 = 5. A new condition in
// PrepareUnitSearch needs a place here, or units with different candidates would share a list.
TSupplySearch::TKeptUnitCandidates TUnitSearch::CandidatesKey() const {
  TSupplySearch::TKeptUnitCandidates key;
  key.MajPow = MajPow;
  key.SubCo = SubCo;
  key.Home = Home;
  key.Roles = static_cast<std::uint8_t>((MajorHome ? 1 : 0) | (IsAOI ? 2 : 0) |
                                        (IsConqueredTerritorial ? 4 : 0) | (Overseas ? 8 : 0));
  return key;
}

// Works inside a pass over all units only. Call it after SubCo has its final value, as the key
// contains it.
bool TUnitSearch::TakeKeptCandidates() {
  if (!ListCandidates || !s.KeepUnitCandidates) return false;
  const TSupplySearch::TKeptUnitCandidates key = CandidatesKey();
  for (std::size_t i = 0; i < s.KeptUnitCandidates.size(); ++i) {
    const TSupplySearch::TKeptUnitCandidates& kept = s.KeptUnitCandidates[i];
    if (kept.MajPow != key.MajPow || kept.SubCo != key.SubCo || kept.Home != key.Home ||
        kept.Roles != key.Roles)
      continue;
    Candidates = kept.Candidates;
    // Lets the overland search use the cells stored with this list to walk just the near
    // candidates.
    KeptIndex = static_cast<std::int32_t>(i);
    return true;
  }
  return false;
}

// KeptIndex stays -1 for the search that did the listing, so that one walks the whole list; later
// searches with the same key profit from the cells.
TUnitSearch::TKeepCandidates::~TKeepCandidates() {
  if (!search.ListCandidates || !search.s.KeepUnitCandidates) return;
  TSupplySearch::TKeptUnitCandidates kept = search.CandidatesKey();
  kept.Candidates = search.Candidates;
  // Placed by the hexes the pass reads for them.
  std::vector<TSmallPoint> hexes;
  hexes.reserve(kept.Candidates.size());
  const std::vector<TSmallPoint>& passHexes = search.s.PassSourceHexes;
  for (const std::int32_t candidate : kept.Candidates) {
    const auto slot = static_cast<std::size_t>(candidate);
    // One hex is pushed per candidate, in the same order, because the cells answer with positions
    // in the candidate list. A candidate without a hex gets kNoHex to hold its place.
    hexes.push_back(candidate >= 0 && slot < passHexes.size() ? passHexes[slot] : kNoHex);
  }
  kept.Cells.Build(hexes);
  search.s.KeptUnitCandidates.push_back(std::move(kept));
}

// Does not remove duplicates: a source on two lists is listed twice.
void TUnitSearch::AddList(const TSupplySourcesList& List) {
  if (!ListCandidates) return;
  for (int i = 0; i < List.Count(); ++i) Candidates.push_back(List.GetItem(i)->SS_Index);
}

void TUnitSearch::AddLandOnly(const TSupplySourcesList& List) {
  if (!ListCandidates) return;
  for (int i = 0; i < List.Count(); ++i) {
    const int index = List.GetItem(i)->SS_Index;
    // An overland search takes the whole list; the path test applies to overseas searches.
    if (!Overseas || PathAvoidsOverseas(index)) Candidates.push_back(index);
  }
}

// Also sets Side, SwedenOK and s.SearchCountry, which the neighbour rules and the path tests read.
// The order of the lists matters: among sources in the unit's own hex, the first one listed is
// taken, so primary lists come first.
void TUnitSearch::PrepareUnitSearch() {
  Candidates.clear();
  KeptIndex = -1;
  // With an HQ given, its own source is the sole candidate. An HQ with a negative index gives
  // none, and these candidates are not kept for other units.
  if (HQ != nullptr) {
    if (HQ->HQSupplySource >= 0) Candidates.push_back(HQ->HQSupplySource);
    if (UseImpure && MajPow != nullptr) {
      SubCo = MajPow;
      Side = MajPow->Side();
      SwedenOK = SupplySwedenOK(session, *MajPow);
    } else {
      Side = SubCo != nullptr ? SubCo->Side() : TSides::sdNone;
      SwedenOK = false;
    }
    s.SearchCountry = SubCo;
    return;
  }
  // A country not treated as major traces as itself, but may draw on its power's sources as well
  // as its own. Communist China gets its own lists alone.
  if (!MajorHome) {
    s.SearchCountry = SubCo;
    Side = SubCo != nullptr ? SubCo->Side() : TSides::sdNone;
    SwedenOK = false;
    if (TakeKeptCandidates()) return;
    const TKeepCandidates keep{*this};
    if (!countries.Is(SubCo, TNamedCountry::ncCommunistChina) && MajPow != nullptr) {
      AddList(MajPow->PriSupCities);
      AddList(MajPow->PriSupHQsTurn);
      AddLandOnly(MajPow->SecSupCities);
      AddLandOnly(MajPow->SecSupHQs);
      AddLandOnly(MajPow->TerSupCities);
      AddLandOnly(MajPow->TerSupHQs);
    }
    if (TSubCountry* sub = SubCoLists()) {
      AddList(sub->PriSupCities);
      AddList(sub->PriSupHQsTurn);
      AddLandOnly(sub->SecSupHQs);
      AddLandOnly(sub->SecSupCitiesCoCo);
      AddLandOnly(sub->SecSupHQsCoCo);
      AddLandOnly(sub->TerSupHQs);
      AddLandOnly(sub->TerSupCitiesCoCo);
      AddLandOnly(sub->TerSupHQsCoCo);
    }
    return;
  }
  // From here the unit traces as the major power. Home is left as it was, since the conquered case
  // below still needs the original country.
  SubCo = MajPow;
  s.SearchCountry = SubCo;
  Side = MajPow->Side();
  SwedenOK = !IsConqueredTerritorial && SupplySwedenOK(session, *MajPow);
  if (TakeKeptCandidates()) return;
  // Created after the kept lists were tried without success, so a list that was taken is not
  // stored a second time.
  const TKeepCandidates keep{*this};
  AddList(MajPow->PriSupCities);
  if (IsConqueredTerritorial) {
    if (TSubCountry* home = Home != nullptr ? Home->AsSubCountry() : nullptr) {
      AddList(home->PriSupHomeCities);
      AddLandOnly(home->SecSupHomeCities);
      AddLandOnly(home->SecSupHomeHQs);
    }
  } else if (IsAOI) {
    for (TNamedCountry part : {TNamedCountry::ncEritrea, TNamedCountry::ncEthiopia,
                               TNamedCountry::ncItalianSomaliland}) {
      TGovernedArea* area = countries.Named(part);
      TSubCountry* sub = area != nullptr ? area->AsSubCountry() : nullptr;
      if (sub == nullptr) continue;
      // Each territory is judged by itself: a conquered one gives its home lists, one still held
      // gives its primary cities.
      if (sub->Conquered()) {
        AddList(sub->PriSupHomeCities);
        AddLandOnly(sub->SecSupHomeCities);
        AddLandOnly(sub->SecSupHomeHQs);
      } else {
        AddList(sub->PriSupCities);
      }
    }
  }
  AddList(MajPow->PriSupHQsTurn);
  AddLandOnly(MajPow->SecSupCities);
  AddLandOnly(MajPow->SecSupHQs);
  AddLandOnly(MajPow->TerSupCities);
  AddLandOnly(MajPow->TerSupHQs);
  // Conquered territorials get none of the lists below.
  if (!IsConqueredTerritorial) {
    AddList(MajPow->PriSupAlignHQsTurn);
    AddList(MajPow->PriSupCoCoCities);
    AddList(MajPow->PriSupCoCoHQsTurn);
    AddLandOnly(MajPow->SecSupCitiesAlign);
    AddLandOnly(MajPow->SecSupHQsAlign);
    AddLandOnly(MajPow->SecSupCitiesCoCo);
    AddLandOnly(MajPow->SecSupHQsCoCo);
    AddLandOnly(MajPow->TerSupCitiesAlign);
    AddLandOnly(MajPow->TerSupHQsAlign);
    AddLandOnly(MajPow->TerSupCitiesCoCo);
    AddLandOnly(MajPow->TerSupHQsCoCo);
  }
}

// The first rule that matches wins, and the verdicts differ in effect: a closed hexside leaves the
// neighbour unlisted, a bad one has it listed as blocked. After nvClosed nb may not have been
// filled in, so callers must not use it.
TSupplyHexCache::TNeighbourVerdict TUnitSearch::JudgeNeighbour(const TSearchHex& CSH, int h,
                                                               TSmallPoint& nb) {
  using enum THexsideTerrainTypes;
  using V = TSupplyHexCache::TNeighbourVerdict;
  TSubCountry* tracer = Tracer;
  const TMap::TZoneWeather& zones = session.weather;
  const THexsideTerrainSet set =
      s.HexCache.SideOf(map, zones, CSH.Column, CSH.Row, static_cast<THexsideRange>(h));
  if (TraceClosedAcross(set) ||
      !TMap::AdjacentHexLegal(CSH.Column, CSH.Row, static_cast<THexsideRange>(h), nb))
    return V::nvClosed;
  // Where coast and straits meet, the tracer has to be allowed across; without a tracer the
  // hexside is closed.
  if (InSet(set, hsCoast) && InSet(set, hsStraits) &&
      (tracer == nullptr || !tracer->CanTraceAcrossStraits(CSH.Hex(), nb)))
    return V::nvClosed;
  const TMap::THexWeather there = s.HexCache.WeatherOf(map, zones, nb.x, nb.y);
  const TTerrainTypes terrain = TMap::WeatherTerrain(there);
  // A lake can be entered only while frozen.
  if (terrain == TTerrainTypes::teSea || terrain == TTerrainTypes::teQattaraDepression ||
      (terrain == TTerrainTypes::teLake && !there.Frozen()))
    return V::nvBadTerrain;
  const TSides enemySide = OppositeSide(Side);
  TGovernedArea* controller = map.GetHexControl(nb.x, nb.y);
  // A hex nobody controls is judged by its home country.
  if (controller == nullptr) controller = map.GetHexHomeCountryCommonwealth(nb.x, nb.y);
  if (controller != nullptr && controller->Side() == enemySide && enemySide != TSides::sdNone)
    return V::nvBadHolder;
  // Land under another major power is open unless its country is neutral. Sweden, when SwedenOK
  // allows it, and Vichy France on the Axis side during its collapse skip the neutrality test.
  if (controller != nullptr && MajorPowerOfArea(controller) != SubCoPower) {
    const TKROVGame* game = session.Game();
    const bool sweden = SwedenOK && countries.Is(controller, TNamedCountry::ncSweden);
    const bool vichy = countries.Is(controller, TMajorCountries::mcVichyFrance) &&
                       game != nullptr && game->VichyCollapseInProgress &&
                       controller->Side() == TSides::sdAxis;
    if (!sweden && !vichy) {
      if (s.HexCache.CountryAnswer(TSupplyHexCache::cqNeutral, controller->ID, [&] {
            const TSubCountry* sub = controller->AsSubCountry();
            const TMinorCountry* home = controller->HomeCountry();
            return sub != nullptr ? sub->Neutral() : home != nullptr && home->Neutral();
          }))
        return V::nvBadHolder;
    }
  }
  // An enemy zone of control blocks the hex unless a land combat unit of the tracing side stands
  // there. A tracer not at war skips the test.
  if (TracerAtWar && !s.HexCache.LandCombatUnitOfSide(session, nb, Side) &&
      s.HexCache.EnemyUnitZOC(*tracer, nb.x, nb.y, CheckAdjacentZOC))
    return V::nvBadHolder;
  if (UssrAtPeace && controller != nullptr && MajPow != nullptr &&
      SovietPeaceBarsHex(countries, *MajPow, *controller, MajorPowerOfArea(controller)))
    return V::nvBadHolder;
  return V::nvOpen;
}

// Fills DestDist for the six hexsides: -1 for unusable, -2 for a neighbour already in the list,
// kFarAway for open. Open ones also get their hex stored in AdjHexes, from which it is read when
// the search steps there.
void TUnitSearch::CalcAdjHexesForUSearch(TSearchHex& CSH) {
  using V = TSupplyHexCache::TNeighbourVerdict;
  const std::int32_t cshIndex = s.CSHIndex;
  const auto bad = [&](int h, TSmallPoint nb) {
    s.DestDist[static_cast<std::size_t>(h)] = -1;
    CSH.HSN[static_cast<std::size_t>(h)] = kHSNClosed;
    std::int32_t listed = -1;
    // The blocked hex is listed once, with -2 where an explored node gives the hexside it was
    // entered by, so that other hexes beside it find it in the list.
    if (!s.HSL.HexInList(nb, listed))
      s.HSL.Add(TSearchHex(map, nb.x, nb.y, -2, cshIndex, kFarAway, false));
  };
  // In a recompute the verdicts on the hex's hexsides are worked out once
  // for every search of the same tracer.
  TSupplyHexCache::TVerdicts* verdicts = s.HexCache.Verdicts(VerdictKey);
  const auto judge = [&](int h, TSmallPoint& nb) { return JudgeNeighbour(CSH, h, nb); };
  const std::uint16_t entry = TSupplyHexCache::EntryOrNone(verdicts, CSH.Column, CSH.Row, judge);
  for (int h = 0; h < 6; ++h) {
    const auto hs = static_cast<std::size_t>(h);
    TSmallPoint nb{};
    const V verdict =
        TSupplyHexCache::VerdictAt(verdicts, entry, CSH.Column, CSH.Row, h, nb, judge);
    if (verdict == V::nvClosed) {
      s.DestDist[hs] = -1;
      CSH.HSN[hs] = kHSNClosed;
      continue;
    }
    if (verdict == V::nvBadTerrain) {
      bad(h, nb);
      continue;
    }
    // Asked before nvBadHolder is acted on: a listed neighbour with a bad holder gets -2 here and
    // its hexside is not closed by bad().
    std::int32_t listed = -1;
    if (s.HSL.HexInList(nb, listed)) {
      s.DestDist[hs] = -2;
      continue;
    }
    if (verdict == V::nvBadHolder) {
      bad(h, nb);
      continue;
    }
    s.DestDist[hs] = kFarAway;
    CSH.AdjHexes[hs] = nb.Packed();
  }
  TSupplySearch::EndNeighbourRules(CSH, s.DestDist);
}

// Works out the current node's hexsides and picks the best one. True means s.BestHexside holds a
// step to take or a source reached; false means the node leads nowhere. It may add to the list, so
// references to nodes taken earlier must be fetched again.
bool TUnitSearch::EvaluateUnitCurrSHex() {
  TSearchHex& CSH = *s.HSL.GetItem(s.CSHIndex);
  CalcAdjHexesForUSearch(CSH);
  // The list may have grown: take the node again.
  TSearchHex& node = *s.HSL.GetItem(s.CSHIndex);
  for (const std::int32_t index : InRange) {
    s.BestDist = kFarAway;
    SupSource = tables.Sources.GetItem(index);
    if (SupSource == nullptr) continue;
    s.AdjHexesDist(
        {static_cast<std::int16_t>(SupSource->Column), static_cast<std::int16_t>(SupSource->Row)});
    // This early return skips PushOpenHexsides, so the node's other hexsides do not enter the
    // frontier.
    if (s.TakeTarget(node)) return true;
  }
  if (!s.ChooseNearestHexside(node, BestAdCount)) return false;
  PushOpenHexsides(s.CSHIndex);
  return true;
}

void TUnitSearch::PushOpenHexsides(std::int32_t Node) {
  if (gFrontierScanForTests != nullptr) return;
  const TSearchHex& node = *s.HSL.GetItem(Node);
  for (int h = 0; h < 6; ++h) {
    const auto hs = static_cast<std::size_t>(h);
    if (node.HSN[hs] != kHSNOpen) continue;
    // Steps from the start plus the estimate beyond the hexside: a node 3 from the start with 4
    // still to go gives 7.
    const std::int32_t f = node.DistStart + node.AdAway[hs];
    // An estimate of 1000 or more never wins the scan.
    if (f >= kFarAway) continue;
    Frontier.push_back({f, node.AdAway[hs], node.AdCount[hs], Node, h});
    std::push_heap(Frontier.begin(), Frontier.end(), Later);
  }
}

// Hexsides are not removed from the heap when they go stale; they are dropped here as they come
// up. False means the frontier is used up and the overland search has failed.
bool TUnitSearch::NextFromFrontier() {
  if (gFrontierScanForTests != nullptr) {
    std::int32_t index = -1;
    std::int32_t hexside = -1;
    if (!gFrontierScanForTests(s, index, hexside)) return false;
    s.BestIndex = index;
    s.BestHexside = hexside;
    return true;
  }
  while (!Frontier.empty()) {
    std::pop_heap(Frontier.begin(), Frontier.end(), Later);
    const TFrontierEntry top = Frontier.back();
    Frontier.pop_back();
    TSearchHex& node = *s.HSL.GetItem(top.node);
    const auto hs = static_cast<std::size_t>(top.hexside);
    // The node or hexside was dealt with after this entry was pushed.
    if (node.Exploration != -1 || node.HSN[hs] != kHSNOpen) continue;
    // A neighbour listed meanwhile closes the hexside, as the scan finds.
    std::int32_t listed = -1;
    if (s.HSL.HexInList(TSmallPoint::FromPacked(node.AdjHexes[hs]), listed)) {
      node.HSN[hs] = listed;
      continue;
    }
    s.BestDist = top.f;
    BestAdAway = top.adAway;
    BestAdCount = top.adCount;
    s.BestIndex = top.node;
    s.BestHexside = top.hexside;
    return true;
  }
  return false;
}

// Sets the kind of path and the partners it depends on. A primary source is judged by its owner:
// the tracer itself gives pure, another major country coop, and the rest minor with MajPow as
// partner.
void TUnitSearch::SetUnitPathType(TSupplyPath& Path, TConnectionTypes ConnType, std::int32_t SS) {
  const TSupply_Source* source = tables.Sources.GetItem(SS);
  if (source == nullptr) return;
  TSubCountry* owner = source->BelongsTo;
  if (ConnType == TConnectionTypes::ptUnitPrimary) {
    if (owner != nullptr && owner == SubCo) {
      Path.SPType = TSupplyPathTypes::sptPure;
    } else if (owner != nullptr && owner->AsMajorCountry() != nullptr) {
      Path.SPType = TSupplyPathTypes::sptCoop;
      Path.CoopMP1 = Path.CoopMP2 = owner->AsMajorCountry()->Value;
    } else {
      Path.SPType = TSupplyPathTypes::sptMinor;
      Path.AlignC = owner != nullptr ? owner->ID : kNoCountryID;
      if (MajPow != nullptr) Path.CoopMP1 = MajPow->Value;
    }
    return;
  }
  // A secondary or tertiary source passes on the type of its own path: the first defined one in
  // the order pure, coop, aligned, mixed. If none is defined, Path keeps what it had.
  std::vector<std::int32_t> paths;
  if (source->PurePathIndex >= 0) paths.push_back(source->PurePathIndex);
  paths.insert(paths.end(), source->CoopPath.begin(), source->CoopPath.end());
  paths.insert(paths.end(), source->AlignedPath.begin(), source->AlignedPath.end());
  paths.push_back(source->MixedPathIndex);
  for (std::int32_t index : paths) {
    if (index < 0) continue;
    const TSupplyPath* first = tables.Paths.GetItem(index);
    if (first == nullptr || !first->Defined) continue;
    Path.SPType = first->SPType;
    Path.CoopMP1 = first->CoopMP1;
    Path.CoopMP2 = first->CoopMP2;
    Path.CoopMP3 = first->CoopMP3;
    Path.AlignC = first->AlignC;
    return;
  }
}

// Needs SupSource and the shared current node set, since the path is saved from them. The
// connection type follows from the kind of node at the end, with tertiary for the kinds not named.
void TUnitSearch::SaveValidPathUnit(const TSupplyNode& EndNode) {
  const TSupplyNode start{TNodeTypes::nodUnit, Unit.Column(), Unit.Row()};
  TConnectionTypes type = TConnectionTypes::ptUnitTertiary;
  switch (EndNode.NodeType) {
    case TNodeTypes::nodCityPrimary:
    case TNodeTypes::nodHQPrimaryTurn:
    case TNodeTypes::nodHQPrimaryImpulse:
      type = TConnectionTypes::ptUnitPrimary;
      break;
    case TNodeTypes::nodCitySecondary:
    case TNodeTypes::nodHQSecondary:
      type = TConnectionTypes::ptUnitSecondary;
      break;
    default:
      break;
  }
  const std::int32_t connection =
      s.SaveValidPath(TSupplyLinkTypes::sltBasic, start, Overseas, type, s.CSHIndex, s.BestHexside,
                      true, SupSource->MasterIndex, -1, EndNode);
  if (TSupplyConnection* conn = tables.Connections.GetItem(connection))
    conn->EndSupplySource = SupSource->MasterIndex;
  // Defined is not set here; TUnitPass::Found sets it for the searched unit and its group.
  if (TSupplyPath* path = UnitPath()) {
    path->FindPath = false;
    path->Connection = connection;
    SetUnitPathType(*path, type, SupSource->MasterIndex);
  }
}

// Begins a new hex list at Start, gathers the sources in range, then steps from hex to hex until
// one lies next to a source. The list is left standing on failure, because the overseas search
// reads it.
bool TUnitSearch::SearchBasicLinkOverland() {
  PrepareUnitSearch();
  FixTracer();
  s.Begin(Start);
  const TWeatherTypes weather = map.GetHexWeather(Start.x, Start.y);
  CheckAdjacentZOC = !(Unit.UnitType() == TUnitType::utSki && FrozenWeather(weather));
  const auto id = [](const TGovernedArea* Area) -> std::uint64_t {
    return Area != nullptr ? Area->ID : 255;
  };
  // Packs what distinguishes one tracer from another: Tracer in bits 0 to 7, Side from 8, SwedenOK
  // in 10, SubCoPower in 11 to 18, CheckAdjacentZOC in 19, MajPow from 20. A Tracer of 5, a Side
  // of 1 and a SubCoPower of 3 add 5 + 256 + 6144. Country numbers must fit in eight bits or the
  // fields overlap. If JudgeNeighbour comes to depend on anything else about the searching unit,
  // it needs a field too, or searches would share wrong verdicts.
  VerdictKey = id(Tracer) | static_cast<std::uint64_t>(Side) << 8 |
               static_cast<std::uint64_t>(SwedenOK) << 10 | id(SubCoPower) << 11 |
               static_cast<std::uint64_t>(CheckAdjacentZOC) << 19 | id(MajPow) << 20 |
               std::uint64_t{1} << 40;
  InRange.clear();
  Frontier.clear();
  TSearchHex* start = s.HSL.GetItem(0);
  // In a pass over the units the sources' hexes are read from the pass's
  // table, the source itself only when it is near.
  const std::vector<TSmallPoint>& passHexes = s.PassSourceHexes;
  // With a kept list only the candidates its cells place near the start are
  // walked, in list order: the others the bound below passes over.
  const bool nearOnly =
      KeptIndex >= 0 &&
      s.KeptUnitCandidates[static_cast<std::size_t>(KeptIndex)].Cells.Near(Start, s.MaxSupDist,
                                                                           NearCandidates);
  const std::size_t walked = nearOnly ? NearCandidates.size() : Candidates.size();
  for (std::size_t w = 0; w < walked; ++w) {
    const std::int32_t candidate =
        Candidates[nearOnly ? static_cast<std::size_t>(NearCandidates[w]) : w];
    TSupply_Source* source = nullptr;
    TSmallPoint hex{};
    const auto slot = static_cast<std::size_t>(candidate);
    if (candidate >= 0 && slot < passHexes.size() && passHexes[slot] != kNoHex) {
      hex = passHexes[slot];
    } else {
      source = tables.Sources.GetItem(candidate);
      if (source == nullptr) continue;
      hex = {static_cast<std::int16_t>(source->Column), static_cast<std::int16_t>(source->Row)};
    }
    // Fetches the source at most once, and only when its hex turned out to matter.
    const auto sourceItself = [&] {
      if (source == nullptr) source = tables.Sources.GetItem(candidate);
      return source;
    };
    // The unit stands on a source: no step is needed, and nearer or better ones need not be looked
    // for.
    if (hex.x == Start.x && hex.y == Start.y) {
      SupSource = sourceItself();
      SaveValidPathUnit({SupSource->SourceNodeType, Start.x, Start.y});
      return true;
    }
    // Most sources are far: the cheap bound puts them out of range.
    if (HexDistanceAtLeast(hex, Start) > s.MaxSupDist) continue;
    const std::int32_t d = PlainHexDistance(hex, Start);
    // The limit itself still counts: with a range of 4, a source at 4 is kept and one at 5 is not.
    // The start node remembers the nearest distance.
    if (d <= s.MaxSupDist) {
      InRange.push_back(sourceItself()->MasterIndex);
      if (d < start->DAway) start->DAway = d;
    }
  }
  if (start->DAway == kFarAway) {
    // Nothing in range: the search aims at the table's first source, one
    // step short of the range, so that it reaches every hex the overseas
    // search may depart from. An empty table gives no aim: nothing is
    // explored and the search fails.
    NoSourceInRange = true;
    InRange.clear();
    if (tables.Sources.Count() > 0) InRange.push_back(0);
    --s.MaxSupDist;
    // Listed for the overseas search alone, which departs from the unit's
    // coast or from a port within that range: with neither, it cannot
    // depart, and nothing need be listed.
    if (!s.HexCache.PortWithin(map, Start, s.MaxSupDist) &&
        !map.CoastalSeaHex(Unit.Column(), Unit.Row()))
      return false;
  }
  if (!EvaluateUnitCurrSHex()) return false;
  // An estimate of 0 beyond the best hexside means the next hex is the source's own. With
  // NoSourceInRange the aim is no source within reach, so arriving there does not count.
  const auto adjacentSource = [&] {
    const TSearchHex& node = *s.HSL.GetItem(s.CSHIndex);
    return node.AdAway[static_cast<std::size_t>(s.BestHexside)] == 0 && !NoSourceInRange;
  };
  const auto endNode = [&] {
    return TSupplyNode{SupSource->SourceNodeType, SupSource->Column, SupSource->Row};
  };
  if (adjacentSource()) {
    SaveValidPathUnit(endNode());
    return true;
  }
  // Each round steps across s.BestHexside of s.CSHIndex, evaluates the new hex and, if no source
  // is adjacent, goes on from the best open hexside anywhere in the list, not just from the newest
  // hex. The first step comes straight from the start's evaluation; its entry still in the heap is
  // dropped later, when its neighbour is found listed.
  for (;;) {
    const TSearchHex& csh = *s.HSL.GetItem(s.CSHIndex);
    const auto hs = static_cast<std::size_t>(s.BestHexside);
    const TSmallPoint next = TSmallPoint::FromPacked(csh.AdjHexes[hs]);
    const std::int32_t adAway = csh.AdAway[hs];
    const std::int32_t cshDist = csh.DistStart;
    TSearchHex node(map, next.x, next.y, s.BestHexside, s.CSHIndex, cshDist, false);
    // Keeps the total estimate of the step: a parent 2 from the start with 5 to go makes 7, so a
    // new node at distance 3 gets 4.
    node.DAway = adAway + cshDist - node.DistStart;
    s.CSHIndex = s.HSL.Add(node);
    if (EvaluateUnitCurrSHex() && adjacentSource()) {
      SaveValidPathUnit(endNode());
      return true;
    }
    if (!NextFromFrontier()) return false;
    s.CSHIndex = s.BestIndex;
  }
}

// Tries to leave by one of the sea areas next to the departure hex, which must be the current node
// in s.CSHIndex. The first area that fits the range is used; the others are not compared.
bool TUnitSearch::DeparturePathFound(TSmallPoint Departure, const TCoastalData& Coast) {
  TSubCountry* sub = SubCoLists();
  const TSeaAreaSupply* supply = nullptr;
  if (UseImpure && MajPow != nullptr) {
    supply = &MajPow->SeaAreasImpureSP;
  } else if (sub != nullptr) {
    supply = &sub->SeaAreasPureSP;
  }
  if (supply == nullptr) return false;
  SeaSupply = supply;
  const std::int32_t departureDist = s.HSL.GetItem(s.CSHIndex)->DistStart;
  for (int i = 0; i < Coast.AdjacentTotal; ++i) {
    const std::uint8_t area = Coast.Adjacent[static_cast<std::size_t>(i)];
    if (area >= kSeaAreaSupplyRows) continue;
    const TSeaAreaSupplyEntry& entry =
        (*supply)[area][static_cast<std::size_t>(TPathType::pthBasic)];
    // Only a Status of 1 to 4 is usable, and it counts against the range like hexes: from a
    // departure 3 away with a range of 4, a Status of 1 fits and 2 does not.
    if (entry.Status < 1 || entry.Status > 4 || departureDist + entry.Status > s.MaxSupDist)
      continue;
    const TSupplyPath* toPort = tables.SeaPaths.GetItem(entry.Path);
    const TSupplyConnection* portConn =
        toPort != nullptr ? tables.Connections.GetItem(toPort->Connection) : nullptr;
    // The first link of the sea area's saved path tells what kind of source lies overseas, and so
    // which type the unit's connection gets.
    const TSupplyLink* firstLink =
        portConn != nullptr && portConn->Links.Count() > 0 ? portConn->Links.GetItem(0) : nullptr;
    SupSource = portConn != nullptr ? tables.Sources.GetItem(portConn->EndSupplySource) : nullptr;
    if (firstLink == nullptr || SupSource == nullptr) return false;
    TConnectionTypes type = TConnectionTypes::ptUnitTertiary;
    if (firstLink->OSSupplySource == TSupplyTypes::sptPrimary) {
      type = TConnectionTypes::ptUnitPrimary;
    } else if (firstLink->OSSupplySource == TSupplyTypes::sptSecondary) {
      type = TConnectionTypes::ptUnitSecondary;
    }
    const TSupplyNode nodeStart{TNodeTypes::nodUnit, Unit.Column(), Unit.Row()};
    const TSupplyNode nodeEnd{TNodeTypes::nodPort, Departure.x, Departure.y};
    // The hexside is -1 because the land leg ends on the departure hex itself, not across one of
    // its sides.
    const std::int32_t laCo =
        s.SaveValidPath(TSupplyLinkTypes::sltBasic, nodeStart, true, type, s.CSHIndex, -1, true,
                        SupSource->MasterIndex, -1, nodeEnd);
    TSupplyPath* path = UnitPath();
    if (path != nullptr) {
      path->FindPath = false;
      path->Connection = laCo;
    }
    // So far the connection holds the land leg alone; this adds the sea leg and the leg beyond it.
    CompleteUnitOverseasPath(laCo, area);
    if (path != nullptr) SetUnitPathType(*path, type, SupSource->MasterIndex);
    return true;
  }
  return false;
}

// Appends to the land leg one overseas link through the chain of sea areas, then the link from the
// last area on to the source.
void TUnitSearch::CompleteUnitOverseasPath(std::int32_t LaCo, std::uint8_t SeaArea) {
  TSupplyConnection* conn = tables.Connections.GetItem(LaCo);
  const TSeaAreaTable* seas = map.SeaAreas();
  if (conn == nullptr || seas == nullptr) return;
  if (SeaSupply == nullptr) return;
  const TSeaAreaSupply& supply = *SeaSupply;
  const auto entryOf = [&](std::uint8_t Area) -> const TSeaAreaSupplyEntry& {
    return supply[Area][static_cast<std::size_t>(TPathType::pthBasic)];
  };
  const auto boxZero = [&](std::uint8_t Area) {
    const TSeaArea* sea = seas->GetItem(Area);
    if (sea == nullptr) return kNoHex;
    return Side == TSides::sdAxis ? sea->AxisBoxZero() : sea->AlliedBoxZero();
  };
  const std::int32_t seaCount = seas->Count();
  // The chain toward the source; a chain longer than the sea areas loops.
  std::vector<std::uint8_t> chain{SeaArea};
  // A link equal to the number of sea areas marks the end. If area 7 links to 4 and 4 holds the
  // end mark, the chain is 7, 4.
  for (std::uint8_t area = SeaArea;
       entryOf(area).SeaAreaLink != seaCount && chain.size() <= kSeaAreaSupplyRows;) {
    area = entryOf(area).SeaAreaLink;
    if (area >= kSeaAreaSupplyRows) break;
    chain.push_back(area);
  }
  // The sea link runs between the box-zero hexes of the first and last areas; a side other than
  // the Axis uses the Allied ones. With a single area both ends are the same.
  const TSmallPoint from = boxZero(chain.front());
  const TSmallPoint to = boxZero(chain.back());
  conn->Goes_Overseas = true;
  TSupplyTypes kind = TSupplyTypes::sptTertiary;
  // Relies on the order of TNodeTypes: the primary kinds must stand before nodCitySecondary.
  if (SupSource->SourceNodeType < TNodeTypes::nodCitySecondary) {
    kind = TSupplyTypes::sptPrimary;
  } else if (SupSource->SourceNodeType == TNodeTypes::nodCitySecondary ||
             SupSource->SourceNodeType == TNodeTypes::nodHQSecondary) {
    kind = TSupplyTypes::sptSecondary;
  }
  TSupplyLink& seaLink =
      conn->Links.Add(TSupplyLinkTypes::sltOverseas, {TNodeTypes::nodSeaArea, from.x, from.y},
                      {TNodeTypes::nodSeaArea, to.x, to.y}, kind, false);
  // The areas are stored in order from the unit toward the source.
  seaLink.SeaLink->assign(chain.begin(), chain.end());
  const TSupplyPath* last = tables.SeaPaths.GetItem(entryOf(chain.back()).Path);
  const TSupplyConnection* lastConn =
      last != nullptr ? tables.Connections.GetItem(last->Connection) : nullptr;
  if (lastConn == nullptr) return;
  // The last leg is the first link of the connection behind the final area's sea path, so it need
  // not be searched again.
  if (auto shared = lastConn->Links.Share(0)) conn->Links.AddShared(std::move(shared));
  // Replaces the end source noted when the land leg was saved by the one this leg leads to.
  conn->EndSupplySource = lastConn->EndSupplySource;
}

// Runs through the hexes in the order the overland search listed them and takes the first that
// allows a departure. It does not call s.Begin, which would start the list afresh.
bool TUnitSearch::SearchBasicLinkOverseas() {
  // The departures lead to the sea areas' sources, not to the candidates.
  ListCandidates = false;
  // Still needed though nothing is listed: this is a new object, and SubCo and Side must be set
  // for the sea tables and boxes.
  PrepareUnitSearch();
  const TSmallPoint own{static_cast<std::int16_t>(Unit.Column()),
                        static_cast<std::int16_t>(Unit.Row())};
  for (std::int32_t i = 0; i < s.HSL.Count(); ++i) {
    const TSearchHex& node = *s.HSL.GetItem(i);
    // Hexes the overland search listed as blocked are no place to depart from.
    if (node.Exploration == -2) continue;
    // A departure is the start hex on a coast or an open port: asked first,
    // the coast's sea areas only of those.
    const bool ownCoast = i == 0 && map.CoastalSeaHex(own.x, own.y);
    // A port closed by ice does not count.
    const bool port = map.GetPort(node.Column, node.Row) != TPortTypes::ptNone &&
                      !map.GetWeatherIcedIn(node.Column, node.Row);
    if (!ownCoast && !port) continue;
    const TCoastalData coast = s.HexCache.CoastOf(map, node.Column, node.Row);
    if (coast.AdjacentTotal == 0) continue;
    s.CSHIndex = i;
    if (DeparturePathFound(node.Hex(), coast)) return true;
  }
  return false;
}

bool TUnitSearch::Run() {
  Roles();
  // PrepareUnitSearch uses MajPow without asking in its major-country branch, so a unit without a
  // power stops here.
  if (MajPow == nullptr) return false;
  // Set anew for each search, which also undoes the step the overland search takes off the range
  // when no source is near. Notional units get a fixed 29.
  s.MaxSupDist = Unit.NotionalUnit() ? 29 : map.MaximumBasicPathHexes(Start.x, Start.y);
  bool found = false;
  if (Overseas) {
    found = SearchBasicLinkOverseas();
  } else {
    found = SearchBasicLinkOverland();
  }
  Candidates.clear();
  return found;
}

}  // namespace

// Null brings the heap back into use.
void SetFrontierScanForTests(TFrontierScan Scan) {
  gFrontierScanForTests = Scan;
}

// A Location with x of -1 stands for the unit's own hex. The saved path begins at the unit's hex
// in either case; Location moves only where the exploring starts.
bool SearchBasicLinkUSS(TUnit& Unit, bool Overseas, const TUnit* HQ, TSmallPoint Location) {
  Session& session = Unit.GameSession();
  if (!session.map || !session.countries) return false;
  const TSmallPoint start = Location.x == -1 ? TSmallPoint{static_cast<std::int16_t>(Unit.Column()),
                                                           static_cast<std::int16_t>(Unit.Row())}
                                             : Location;
  TUnitSearch search(session, Unit, Overseas, HQ, start);
  return search.Run();
}

// Checks the stored path without changing it. If anything it needs is missing the answer is false,
// so FindSupplyPathU searches afresh.
bool UnitPathStillValid(TUnit& Unit) {
  Session& session = Unit.GameSession();
  const TSupplyPath* path = UnitSupplyPath(Unit);
  if (path == nullptr || !session.map || !session.countries) return false;
  TGovernedArea* home =
      session.countries->AllCountries.GetItem(Unit.HomeCountrySupplyCommonwealth());
  TSubCountry* country = home != nullptr ? home->AsSubCountry() : nullptr;
  if (country == nullptr) return false;
  const TSmallPoint at{static_cast<std::int16_t>(Unit.Column()),
                       static_cast<std::int16_t>(Unit.Row())};
  return ValidateSupplyPath(session, *path, *country, Unit.UnitType() == TUnitType::utSki,
                            session.map->MaximumBasicPathHexes(at.x, at.y), at);
}

// Returns whether the unit has a path, kept or new. A unit without a major power is turned away
// before its old path is touched.
bool FindSupplyPathU(TUnit& Unit, bool CheckExisting, const TUnit* HQ, std::int32_t Column,
                     std::int32_t Row) {
  Session& session = Unit.GameSession();
  if (UnitMajorCountry(Unit) == nullptr) return false;
  TSupplyPath* path = UnitSupplyPath(Unit);
  // A restored game's paths are those its file kept: checked alike.
  if (CheckExisting && path != nullptr && path->Defined && UnitPathStillValid(Unit))
    return true;
  // Cleared before the search, so that a failure leaves no connection behind.
  if (path != nullptr) {
    path->Defined = false;
    path->Connection = -1;
  }
  const TSmallPoint at{static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)};
  SupplyTables(session).Search().SearchSources.Clear();
  return SearchBasicLinkUSS(Unit, false, HQ, at) || SearchBasicLinkUSS(Unit, true, HQ, at);
}

}  // namespace veltrana
