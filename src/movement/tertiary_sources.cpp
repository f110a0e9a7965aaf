/*
 * Searches supply sources for tertiary links, power by power, and repeats the whole pass until
 * neither side finds anything new. For each power it rebuilds the shared list of targets, walks
 * the power's candidate lists, skips candidates whose best path is already good enough and runs
 * the search function on the rest. The search reports success through the NewTertiaryLink flag,
 * which is turned into a mark for the power's side. Only marked sides take part in the next pass,
 * where tertiary sources listed in the meantime can serve as targets themselves.
 */
#include "movement/tertiary_sources.h"

#include <array>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/session.h"
#include "movement/supply_search.h"
#include "movement/supply_sources.h"
#include "game/supply_tables.h"
#include "movement/tertiary_link.h"
#include "tables/sides.h"
#include "units/unit.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {

namespace {

using TListMember = TSupplySourcesList TSubCountry::*;

// Shared by all sessions; SetTertiarySearchForTests can put another function here, and it stays
// until the next call.
TTertiarySearch gTertiarySearch = &FindBasicSupplyPath3rd2nd;

// Per side (Axis, Allied): a new path was found in the pass.
using TSideMarks = std::array<bool, 2>;

// Returns -1 for a side that is neither Axis nor Allied, so callers must test the result before
// using it as an index.
int SideSlot(TSides Side) {
  if (Side == TSides::sdAxis) return 0;
  if (Side == TSides::sdAllied) return 1;
  return -1;
}

bool AlignedWith(const TMajorCountry& P, const TGovernedArea* Country) {
  if (Country == nullptr) return false;
  const TRelations r = P.GetRelations(Country->ID);
  return r == TRelations::crAligned || r == TRelations::crForcePool;
}

class TTertiaryPass {
 public:
  // Dereferences the session's countries and map, so both must exist; IdentifyAllValidTertiary
  // returns early when either is missing. The session must outlive the pass, which keeps
  // references into it.
  TTertiaryPass(Session& InSession, bool InLand, bool InOverseasOK, bool InOwnOnly)
      : session(InSession),
        tables(SupplyTables(InSession)),
        countries(*InSession.countries),
        map(*InSession.map),
        LookingForLandPath(InLand),
        OverseasOK(InOverseasOK),
        OwnSourcesOnly(InOwnOnly) {}

  // One pass over the powers of the sides in Process; Found marks the sides
  // that found a new path.
  void Run(const TSideMarks& Process, TSideMarks& Found);

 private:
  void CollectTargets(TMajorCountry& P);
  // Whether the candidate searches, by the best path it has.
  bool Searches(const TSupply_Source& S, bool AlignedList) const;
  void Search(TMajorCountry& P, TSupply_Source& S, int ListKind, TSideMarks& Found);
  bool SideHolds(const TMajorCountry& P, const TSupply_Source& S) const {
    const TGovernedArea* holder = map.GetHexControl(S.Column, S.Row);
    return holder != nullptr && holder->Side() == P.Side();
  }
  TUnit* HQOf(const TSupply_Source& S) const { return SourceHQ(session, S); }
  std::vector<TSupply_Source*> SourcesOf(const TSupplySourcesList& List) const {
    return tables.SourcesOf(List);
  }

  Session& session;
  TSupplyTables& tables;
  const CountryState& countries;
  TMap& map;
  bool LookingForLandPath;
  bool OverseasOK;
  bool OwnSourcesOnly;
};

// SearchSources is shared by all powers, so it is emptied first, or the targets of the power
// before would remain. The kind passed on is 0 for the power's own lists, 1 for cooperation and 2
// for aligned, the same numbers Run uses for its candidates.
void TTertiaryPass::CollectTargets(TMajorCountry& P) {
  tables.Search().SearchSources.Clear();
  const auto build = [&](TListMember List, int Kind) {
    BuildSecondarySupplySources(session, P.*List, Kind, OverseasOK);
  };
  for (TListMember list : {&TSubCountry::SecSupCities, &TSubCountry::SecSupHQs,
                           &TSubCountry::TerSupCities, &TSubCountry::TerSupHQs})
    build(list, 0);
  if (OwnSourcesOnly) return;
  build(&TSubCountry::SecSupCitiesAlign, 2);
  build(&TSubCountry::SecSupHQsAlign, 2);
  build(&TSubCountry::SecSupCitiesCoCo, 1);
  build(&TSubCountry::SecSupHQsCoCo, 1);
  build(&TSubCountry::TerSupCitiesCoCo, 1);
  build(&TSubCountry::TerSupHQsCoCo, 1);
  build(&TSubCountry::TerSupCitiesAlign, 2);
  build(&TSubCountry::TerSupHQsAlign, 2);
}

// A candidate with no path searches, one with a pure path does not. A mixed path is worth
// improving only while the targets are the power's own, and a coop path only if the candidate also
// comes from an aligned list. An aligned path is searched again only in the land search, unless
// its connection already goes overseas.
bool TTertiaryPass::Searches(const TSupply_Source& S, bool AlignedList) const {
  std::uint8_t type = 0;
  const std::int32_t best = S.BestPathIndex(tables, AlignedList, type);
  if (best < 0) return true;
  switch (type) {
    case 1:  // pure
      return false;
    case 2:  // coop
      return AlignedList && OwnSourcesOnly;
    case 4:  // mixed
      return OwnSourcesOnly;
    case 3: {  // aligned
      if (!LookingForLandPath) return false;
      const TSupplyPath* path = tables.Paths.GetItem(best);
      const TSupplyConnection* conn = path != nullptr && path->Connection >= 0
                                          ? tables.Connections.GetItem(path->Connection)
                                          : nullptr;
      return conn == nullptr || !conn->Goes_Overseas;
    }
    default:
      return true;
  }
}

void TTertiaryPass::Search(TMajorCountry& P, TSupply_Source& S, int ListKind, TSideMarks& Found) {
  TSupplyNode start{TNodeTypes::nodCityTertiary, S.Column, S.Row};
  if (S.UnitID >= 0) {
    start.NodeType = TNodeTypes::nodHQTertiary;
    // An HQ starts from where its unit stands now; if the unit is not found, the position stored
    // in the source is used.
    if (const TUnit* hq = HQOf(S)) {
      start.Column = hq->Column();
      start.Row = hq->Row();
    }
  }
  TSupplySearch& search = tables.Search();
  // Cleared before the call, so that a flag left from an earlier search is not credited to this
  // candidate.
  search.NewTertiaryLink = false;
  gTertiarySearch(session, P, S, ListKind, start, !LookingForLandPath, true);
  if (search.NewTertiaryLink) {
    search.NewTertiaryLink = false;
    const int slot = SideSlot(P.Side());
    if (slot >= 0) Found[static_cast<std::size_t>(slot)] = true;
  }
}

void TTertiaryPass::Run(const TSideMarks& Process, TSideMarks& Found) {
  for (int i = 0; i < kMajorCountryCount; ++i) {
    TMajorCountry* p = countries.Major(static_cast<TMajorCountries>(i));
    if (p == nullptr || p->ID >= tables.SupplyCountries.size() || !tables.SupplyCountries[p->ID])
      continue;
    const int slot = SideSlot(p->Side());
    // Process stays fixed during the pass while finds go into Found, so a find by one power does
    // not bring in a side that was left out of this pass.
    if (slot < 0 || !Process[static_cast<std::size_t>(slot)]) continue;
    CollectTargets(*p);
    const auto each = [&](TListMember List, bool SideHeld, int ListKind) {
      for (TSupply_Source* s : SourcesOf(p->*List)) {
        // Cities need their hex to be held by the power's side; the HQ lists are searched without
        // that test.
        if (SideHeld && !SideHolds(*p, *s)) continue;
        if (Searches(*s, false)) Search(*p, *s, ListKind, Found);
      }
    };
    each(&TSubCountry::SecSupCitiesAll, true, 0);
    each(&TSubCountry::SecSupHQsAll, false, 0);
    each(&TSubCountry::SecSupCitiesCoCoAll, true, 1);
    each(&TSubCountry::SecSupHQsCoCoAll, false, 1);
    // AlignedWith capitals, from the last: one whose country is no longer
    // aligned leaves the list.
    TSupplySourcesList& alignedCities = p->SecSupCitiesAlignAll;
    // Goes backwards because Delete shifts the entries behind k. The alignment test precedes
    // SideHolds, so a lapsed country leaves the list whoever holds its hex.
    for (int k = alignedCities.Count() - 1; k >= 0; --k) {
      TSupply_Source* s = tables.Sources.GetItem(alignedCities.GetItem(k)->SS_Index);
      if (s == nullptr) continue;
      if (!AlignedWith(*p, map.GetHexHomeCountry(s->Column, s->Row))) {
        alignedCities.Delete(k);
        continue;
      }
      if (SideHolds(*p, *s) && Searches(*s, true)) Search(*p, *s, 2, Found);
    }
    for (TSupply_Source* s : SourcesOf(p->SecSupHQsAlignAll))
      if (Searches(*s, true)) Search(*p, *s, 2, Found);
  }
}

}  // namespace

void IdentifyAllValidTertiary(Session& session, bool LookingForLandPath, bool OverseasOK,
                              bool OwnSourcesOnly) {
  if (!session.countries || !session.map) return;
  TSupplySourcesList& targets = SupplyTables(session).Search().SearchSources;
  targets.Clear();
  TTertiaryPass pass(session, LookingForLandPath, OverseasOK, OwnSourcesOnly);
  TSideMarks marks{true, true};
  // If only the Axis finds a path in the first pass, the second runs for the Axis alone, and the
  // loop ends when that finds nothing. It can only end because a search raises the flag for new
  // links and not for known ones.
  while (marks[0] || marks[1]) {
    const TSideMarks process = marks;
    marks = {false, false};
    pass.Run(process, marks);
  }
  targets.Clear();
}

void SetTertiarySearchForTests(TTertiarySearch Search) {
  // Null brings back the standard search.
  gTertiarySearch = Search != nullptr ? Search : &FindBasicSupplyPath3rd2nd;
}

}  // namespace veltrana
