/*
 * Decides which units are in supply and writes the answer to their status, supply paths,
 * connections, links, sources and out-of-supply lists. FindSupplyForAllUnits walks the stack grid,
 * settles exempt units itself and, in the first pass, decides which of the others need a search.
 * TUnitPass::Hex then searches once per group of like units in a stack and applies the result to
 * the group through Found or NotFound. The second pass works from the FindPath flags the first
 * pass left set, so the two must run in that order. DetermineUnitSupply marks what has to be
 * searched again and starts the recompute.
 */
#include "game/unit_supply_passes.h"

#include <array>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/session.h"
#include "movement/supply_invalidation.h"
#include "game/supply_recompute.h"
#include "movement/supply_search.h"
#include "game/supply_tables.h"
#include "units/unit_locations.h"
#include "game/unit_supply_search.h"
#include "platform/view_notifications.h"
#include "units/map_stack.h"
#include "units/recording_procedures.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/map_types.h"

namespace veltrana {

namespace {

// A null Peek counts as an empty stack, so asking does not need Get.
bool InStack(TLazyUnitStack& Stack, const TUnit& U) {
  const TUnitStack* stack = Stack.Peek();
  return stack != nullptr && stack->UnitInStack(&U);
}

// Joining twice leaves one entry; units reach the same stack by several routes, so duplicates are
// stopped here.
void JoinOnce(TLazyUnitStack& Stack, TUnit& U) {
  if (!InStack(Stack, U)) Stack.Get().Add(&U);
}

// Decides in Found whether the chain ends at the connection's source (false) or goes on from it
// toward further sources (true).
bool ConnectionToSecondary(TConnectionTypes Type) {
  using enum TConnectionTypes;
  return Type == ptUnitSecondary || Type == ptUnitTertiary || Type == ptTertiarySecondary ||
         Type == ptTertiaryTertiary;
}

// One pass over the units. The object outlives a single hex so that the out-of-supply marks and
// the scratch lists are reused; it holds references into the session and must not outlive it.
class TUnitPass {
 public:
  TUnitPass(Session& InSession, bool InFirstPass)
      : session(InSession),
        tables(SupplyTables(InSession)),
        countries(*InSession.countries),
        FirstPass(InFirstPass) {}

  void Hex(TSmallPoint Hex);
  // Whether the unit's path is to be searched in this recompute.
  bool FindPathFor(const TUnit& U, const TSupplyPath& Path) const;

 private:
  // True for a territorial whose home country is conquered. Such units draw on the conqueror, so
  // they are grouped apart and stay open to the second pass even when their own country is a major
  // one.
  bool IsConqTerr(const TUnit& U) const {
    // (The unit's type first: most units are no territorials.)
    if (U.UnitType() != TUnitType::utTerritorial) return false;
    const TGovernedArea* country = U.CountryObject();
    const TGovernedArea* home = country != nullptr ? country->HomeCountryOrTerritory() : nullptr;
    return home != nullptr && home->Conquered();
  }
  // Units of these countries get one search, in the first pass: NotFound closes their FindPath at
  // once and Hex skips them in the second pass. Conquered territorials are the exception in both
  // places.
  bool MajorOrNationalist(const TGovernedArea* Country) const {
    return Country != nullptr && (Country->AsMajorCountry() != nullptr ||
                                  countries.Is(Country, TNamedCountry::ncNationalistChina));
  }
  bool SameGroup(const TUnit& U, const TUnit& U2) const;
  TSubCountry* OOSListOf(const TUnit& U, TGovernedArea* Area, const TUnit& V) const;
  void Found(const TUnit& U, TUnit& V, bool WasIn);
  void NotFound(const TUnit& U, TUnit& V, bool WasIn);
  void StaysOutOfSupply(TUnit& U);
  void JoinSource(TSupply_Source& Source, TUnit& V, bool Prime) {
    TLazyUnitStack& stack = Prime ? Source.SuppliedUnitsPrime : Source.SuppliedUnitsSecond;
    // A source not noted as holding the unit holds it in neither stack.
    if (!tables.MayHoldUnit(V.ID, Source.MasterIndex) || !InStack(stack, V))
      tables.AddSuppliedUnit(Source, V, Prime);
  }
  // The out-of-supply lists, asked and changed through marks per country by
  // unit number: a list is read once, when first asked, and the pass alone
  // changes the lists while it runs.
  std::vector<char>* OOSMarks(const TSubCountry& C, const TUnit& V);
  // A number past the end of the marks means the unit was not marked, so it counts as absent.
  bool InOOS(TSubCountry& C, const TUnit& V) {
    std::vector<char>* marks = OOSMarks(C, V);
    if (marks == nullptr) return C.OOSUnits.UnitInStack(&V);
    return static_cast<std::size_t>(V.ID) < marks->size() &&
           (*marks)[static_cast<std::size_t>(V.ID)] != 0;
  }
  // Does not look for a duplicate itself: callers ask InOOS first. The list and its mark must
  // change together, or later answers of InOOS go wrong.
  void AddOOS(TSubCountry& C, TUnit& V) {
    C.OOSUnits.Add(&V);
    if (std::vector<char>* marks = OOSMarks(C, V)) Mark(*marks, V, 1);
  }
  bool RemoveOOS(TSubCountry& C, TUnit& V) {
    if (!InOOS(C, V)) return false;
    if (std::vector<char>* marks = OOSMarks(C, V)) Mark(*marks, V, 0);
    return C.OOSUnits.DeleteUnitObject(&V);
  }
  // Grows the marks to fit: number 7 on an empty vector gives eight entries, the last one set. The
  // number must not be negative.
  static void Mark(std::vector<char>& Marks, const TUnit& V, char Value) {
    const auto id = static_cast<std::size_t>(V.ID);
    if (Marks.size() <= id) Marks.resize(id + 1, 0);
    Marks[id] = Value;
  }
  // The unit is noted on the connection and on each of its links.
  void JoinConnection(TSupplyConnection& Conn, TUnit& V) {
    JoinOnce(Conn.SuppliedUnits, V);
    for (std::int32_t i = 0; i < Conn.Links.Count(); ++i)
      if (TSupplyLink* link = Conn.Links.GetItem(i)) JoinOnce(link->SuppliedUnits, V);
  }

  Session& session;
  TSupplyTables& tables;
  const CountryState& countries;
  bool FirstPass;
  // Reset for each hex and set when a unit's status flips; it decides whether the hex is redrawn.
  bool Changed = false;
  // Per country number, the marks of its out-of-supply list once read.
  std::vector<std::vector<char>> oosMarks;
  // 0: list not read yet. 1: the marks are complete. 2: the list holds a unit without a number, so
  // the marks are not used.
  std::vector<char> oosRead;
  // The lists of one hex, kept from hex to hex.
  std::vector<TUnit*> units;
  // Units of the hex already settled, so that a member of an earlier group is not searched again
  // as a leader.
  std::vector<const TUnit*> handled;
  std::vector<TUnit*> group;
};

// Returns null when the marks cannot answer, and the caller then asks the list. The pointer leads
// into oosMarks, which may move when a country with a higher number is first asked, so use it at
// once and do not keep it.
std::vector<char>* TUnitPass::OOSMarks(const TSubCountry& C, const TUnit& V) {
  if (V.ID < 0) return nullptr;
  const auto id = static_cast<std::size_t>(C.ID);
  if (oosRead.size() <= id) {
    oosRead.resize(id + 1, 0);
    oosMarks.resize(id + 1);
  }
  std::vector<char>& marks = oosMarks[id];
  if (oosRead[id] == 0) {
    // Set before the loop, because a unit without a number raises it to 2; setting it afterwards
    // would lose that.
    oosRead[id] = 1;
    for (std::int32_t i = 0; i < C.OOSUnits.Count(); ++i) {
      const TUnit* u = C.OOSUnits.GetItem(i);
      // A unit without a number cannot be marked: the list is asked itself.
      if (u != nullptr && u->ID < 0) {
        oosRead[id] = 2;
        continue;
      }
      if (u != nullptr) Mark(marks, *u, 1);
    }
  }
  return oosRead[id] == 1 ? &marks : nullptr;
}

// Germany and the German SS share one search, whichever leads. Two units without a country object
// also compare equal.
bool TUnitPass::SameGroup(const TUnit& U, const TUnit& U2) const {
  const TGovernedArea* a = U.CountryObject();
  const TGovernedArea* b = U2.CountryObject();
  if (a == b) return true;
  const bool ss =
      countries.Is(a, TNamedCountry::ncGermanSS) && countries.Is(b, TMajorCountries::mcGermany);
  const bool germany =
      countries.Is(a, TMajorCountries::mcGermany) && countries.Is(b, TNamedCountry::ncGermanSS);
  return ss || germany;
}

// The out-of-supply list that holds a unit of the group led by U.
TSubCountry* TUnitPass::OOSListOf(const TUnit& U, TGovernedArea* Area, const TUnit&) const {
  const auto power = [&]() -> TSubCountry* { return UnitMajorCountry(U); };
  // Asked first: a conquered territorial is listed with its major power, whatever its own country
  // is. The choices below must agree with the lists Found searches, or a unit that regains supply
  // stays listed.
  if (IsConqTerr(U)) return power();
  if (Area == nullptr) return power();
  if (countries.Is(Area, TNamedCountry::ncCommunistChina)) return Area->AsSubCountry();
  if (Area->AsMinorCountry() != nullptr) {
    if (countries.Is(Area, TNamedCountry::ncGermanSS))
      return countries.Major(TMajorCountries::mcGermany);
    if (countries.CommonwealthMembers.test(Area->ID))
      return countries.Major(TMajorCountries::mcCommonwealth);
    return Area->AsSubCountry();
  }
  return power();
}

// Applies a successful search of U to V, which may be U itself. V takes over U's connection
// instead of being searched.
void TUnitPass::Found(const TUnit& U, TUnit& V, bool WasIn) {
  if (!WasIn) Changed = true;
  RecordSupplyStatus(session, V, false, false, false);
  TSupplyPath* own = UnitSupplyPath(U);
  TSupplyPath* path = UnitSupplyPath(V);
  if (own == nullptr || path == nullptr) return;
  path->Defined = true;
  // Closes the unit for the second pass.
  path->FindPath = false;
  path->Connection = own->Connection;
  JoinOnce(path->SuppliedUnits, V);
  TSupplyConnection* conn = tables.Connections.GetItem(path->Connection);
  if (conn == nullptr) return;
  TSupply_Source* src = tables.Sources.GetItem(conn->EndSupplySource);
  JoinConnection(*conn, V);
  // Out of the first out-of-supply list that holds it.
  TGovernedArea* area = U.CountryObject();
  // Three slots are enough: one for a conquered territorial, one for Communist China, and one from
  // the minor-country choice or its else branch. A list entered twice does no harm, since
  // RemoveOOS returns false where V is not held.
  std::array<TSubCountry*, 3> lists{};
  std::size_t tried = 0;
  if (IsConqTerr(U)) lists[tried++] = UnitMajorCountry(U);
  if (countries.Is(area, TNamedCountry::ncCommunistChina)) lists[tried++] = area->AsSubCountry();
  if (area != nullptr && area->AsMinorCountry() != nullptr) {
    if (countries.Is(area, TNamedCountry::ncGermanSS)) {
      lists[tried++] = countries.Major(TMajorCountries::mcGermany);
    } else if (countries.CommonwealthMembers.test(area->ID)) {
      lists[tried++] = countries.Major(TMajorCountries::mcCommonwealth);
    } else {
      lists[tried++] = area->AsSubCountry();
    }
  } else {
    lists[tried++] = UnitMajorCountry(U);
  }
  for (std::size_t i = 0; i < tried; ++i)
    if (lists[i] != nullptr && RemoveOOS(*lists[i], V)) break;
  // The lists are put right before this check, so a connection without a source still takes V out
  // of them.
  if (src == nullptr) return;
  if (!ConnectionToSecondary(conn->ConnectionType)) {
    JoinSource(*src, V, true);
    return;
  }
  JoinSource(*src, V, false);
  TGovernedArea* homeArea = countries.AllCountries.GetItem(V.HomeCountryCommonwealth());
  const TMinorCountry* minC = homeArea != nullptr ? homeArea->AsMinorCountry() : nullptr;
  if (minC == nullptr) return;
  // The chain from here, by example: the unit's secondary source has connection 5, of a secondary
  // type, to source B. V joins B's second stack and 5 is remembered. B's connection 9 is primary
  // and leads to C: V joins C's prime stack and the walk ends.
  std::int32_t lastConnIndex = -1;
  // A chain of connections is never longer than the table; more is a loop.
  for (std::int32_t guard = 0; guard <= tables.Connections.Count(); ++guard) {
    const std::int32_t next = src->FindCountryConnection(tables, *minC);
    TSupplyConnection* nextConn = next >= 0 ? tables.Connections.GetItem(next) : nullptr;
    if (nextConn == nullptr) return;
    // V is already noted on this connection, so the walk stops here; the source it stands at still
    // gets V in its prime stack.
    if (InStack(nextConn->SuppliedUnits, V)) {
      JoinSource(*src, V, true);
      if (next == lastConnIndex) JoinSource(*src, V, false);
      return;
    }
    JoinConnection(*nextConn, V);
    TSupply_Source* far = tables.Sources.GetItem(nextConn->EndSupplySource);
    if (far == nullptr) return;
    src = far;
    if (next != lastConnIndex && ConnectionToSecondary(nextConn->ConnectionType)) {
      lastConnIndex = next;
      JoinSource(*src, V, false);
      continue;
    }
    JoinSource(*src, V, true);
    if (next == lastConnIndex) JoinSource(*src, V, false);
    return;
  }
}

void TUnitPass::NotFound(const TUnit& U, TUnit& V, bool WasIn) {
  if (WasIn) Changed = true;
  RecordSupplyStatus(session, V, true, false, false);
  if (TSupplyPath* path = UnitSupplyPath(V)) {
    path->Defined = false;
    path->Connection = -1;
    // In the first pass FindPath stays set for units outside MajorOrNationalist and for conquered
    // territorials, which is what sends them to the second pass. The second pass closes every unit
    // it fails on.
    if (!FirstPass || (!IsConqTerr(U) && MajorOrNationalist(U.CountryObject())))
      path->FindPath = false;
  }
  // Units are listed in the first pass alone; the second changes the lists only through Found,
  // when a unit gains supply.
  if (!FirstPass) return;
  TSubCountry* list = OOSListOf(U, U.CountryObject(), V);
  if (list != nullptr && !InOOS(*list, V)) AddOOS(*list, V);
}

// Unlike NotFound, records no status and notes no change, and closes FindPath in either pass.
void TUnitPass::StaysOutOfSupply(TUnit& U) {
  if (TSupplyPath* path = UnitSupplyPath(U)) {
    path->Defined = false;
    path->Connection = -1;
    path->FindPath = false;
  }
  if (!FirstPass) return;
  TSubCountry* list = OOSListOf(U, U.CountryObject(), U);
  if (list != nullptr && !InOOS(*list, U)) AddOOS(*list, U);
}

bool TUnitPass::FindPathFor(const TUnit& U, const TSupplyPath& Path) const {
  const TSupplyFlags& flags = tables.Flags;
  if (!flags.SupplyDetermined || flags.LandNetworkChanged() || Path.NeedsToFindPath) return true;
  // sdNone is turned away before the side is used to look up the flags.
  const TSides side = U.Side();
  if (side == TSides::sdNone) return false;
  // A supplied unit is searched again only after a loss or a path change, an unsupplied one only
  // after a gain. If a side has just lost a city source, its units already out of supply are left
  // alone.
  if (U.SupplyStatus() == TSupplyStatus::ussInSupply)
    return flags.CitySourceLost[side] || flags.CapitalLost[side] || flags.HQPathLost[side] ||
           flags.SupplyPathsChangedFor(side);
  return flags.CitySourceGained[side] || flags.CapitalRegained[side] || flags.HQEntered[side] ||
         flags.SeaSupplyLinksChangedFor(side);
}

// A stack of German, German SS and Italian units, all open and none conquered territorials, takes
// two searches: one for the first two together and one for the Italians.
void TUnitPass::Hex(TSmallPoint Hex) {
  Changed = false;
  const TMapStack* stack = session.unitStacks->UnitStackTable->GetItem(Hex.x, Hex.y);
  if (stack == nullptr) return;
  // The units of the stack, taken first: the records do not move them, but
  // the stack is not ours to hold while they are written.
  units.clear();
  handled.clear();
  for (std::int32_t i = 0; i < stack->Count(); ++i)
    if (TUnit* u = stack->GetItem(i)) units.push_back(u);
  const auto isHandled = [&](const TUnit* U) {
    for (const TUnit* h : handled)
      if (h == U) return true;
    return false;
  };
  for (std::size_t indx = 0; indx < units.size(); ++indx) {
    TUnit& u = *units[indx];
    if (SupplyExemptUnit(session, u) || isHandled(&u)) continue;
    const bool conqTerr = IsConqTerr(u);
    if (!FirstPass && !conqTerr && MajorOrNationalist(u.CountryObject())) continue;
    TSupplyPath* unitPat = UnitSupplyPath(u);
    if (unitPat == nullptr || !unitPat->FindPath) continue;
    // The saved game had this unit in supply by the path its file kept, and
    // had not searched it since: it stands so, on its own connection. One it
    // had out of supply stands so too, in its out-of-supply list, and is not
    // searched again in the second pass.
    if (unitPat->KeptFromFile) {
      // Cleared so that the file's answer is used once and later recomputes treat the unit like
      // any other.
      unitPat->KeptFromFile = false;
      handled.push_back(&u);
      if (u.SupplyStatus() == TSupplyStatus::ussInSupply) {
        Found(u, u, true);
      } else {
        StaysOutOfSupply(u);
      }
      continue;
    }
    const bool good = FindSupplyPathU(u, true, nullptr, u.Column(), u.Row());
    group.assign(1, &u);
    handled.push_back(&u);
    for (std::size_t j = indx + 1; j < units.size(); ++j) {
      TUnit& u2 = *units[j];
      if (SupplyExemptUnit(session, u2) || isHandled(&u2)) continue;
      const TSupplyPath* p2 = UnitSupplyPath(u2);
      // A unit kept from the file is left for its own turn in the outer loop. Conquered status
      // must match too, since it changes which sources the search may use.
      if (p2 == nullptr || !p2->FindPath || p2->KeptFromFile || IsConqTerr(u2) != conqTerr ||
          !SameGroup(u, u2))
        continue;
      group.push_back(&u2);
      handled.push_back(&u2);
    }
    for (TUnit* v : group) {
      // Read before Found or NotFound writes the new status; afterwards a change could not be
      // seen.
      const bool wasIn = v->SupplyStatus() == TSupplyStatus::ussInSupply;
      if (good) {
        Found(u, *v, wasIn);
      } else {
        NotFound(u, *v, wasIn);
      }
    }
  }
  if (Changed) session.Views().RedrawHex(Hex.x, Hex.y);
}

}  // namespace

bool SupplyExemptUnit(const Session& session, const TUnit& U) {
  if (CarriesNoSupplyPathType(U.UnitType()) || U.Flying() || U.Invading() || U.EmergencySupply())
    return true;
  // Without a map the sea test counts as false.
  return session.map && session.map->GetTerrain(U.Column(), U.Row()) == TTerrainTypes::teSea;
}

void FindSupplyForAllUnits(Session& session, bool FirstPass) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable || !session.countries) return;
  const TUnitStackTable& grid = *session.unitStacks->UnitStackTable;
  const TSupplyTables& tables = SupplyTables(session);
  TUnitPass pass(session, FirstPass);
  // The searches of the pass share their candidate lists.
  TSupplySearch& search = SupplyTables(session).Search();
  // Emptied before sharing is switched on, so that no list from an earlier pass can match.
  search.KeptUnitCandidates.clear();
  search.KeepUnitCandidates = true;
  // The kept paths of the units walk the same connections of their sources.
  search.HexCache.KeepWalks(true);
  search.PassSourceHexes.clear();
  for (std::int32_t i = 0; i < tables.Sources.Count(); ++i) {
    const TSupply_Source* source = tables.Sources.GetItem(i);
    // The slot number is the source's table index, so a missing source still takes a slot;
    // skipping it would shift the hexes of those after it.
    search.PassSourceHexes.push_back(source != nullptr
                                         ? TSmallPoint{static_cast<std::int16_t>(source->Column),
                                                       static_cast<std::int16_t>(source->Row)}
                                         : kNoHex);
  }
  // The destructor ends the sharing however the function is left; later searches would otherwise
  // take lists that no longer fit the sources.
  struct TForget {
    TSupplySearch& search;
    ~TForget() {
      search.KeepUnitCandidates = false;
      search.KeptUnitCandidates.clear();
      search.HexCache.KeepWalks(false);
      search.PassSourceHexes.clear();
    }
  } forget{search};
  for (std::int32_t row = 0; row < TUnitStackTable::kRows; ++row) {
    for (std::int32_t column = 0; column < TUnitStackTable::kColumns; ++column) {
      const TMapStack* stack = grid.OwnStack(column, row);
      if (stack == nullptr || stack->Count() == 0) continue;
      bool needsSupply = false;
      for (std::int32_t i = 0; i < stack->Count(); ++i) {
        TUnit* u = stack->GetItem(i);
        if (u == nullptr) continue;
        if (SupplyExemptUnit(session, *u)) {
          RecordSupplyStatus(session, *u, false, false, false);
          continue;
        }
        // While the naval digressions rebuild a moving stack no unit is
        // searched: the stacks are not what they will be.
        if (tables.NavalStackRebuild) continue;
        needsSupply = true;
        // The second pass keeps the flags as the first left them; setting them anew would search
        // closed units again.
        if (!FirstPass) continue;
        if (TSupplyPath* path = UnitSupplyPath(*u)) {
          path->FindPath = pass.FindPathFor(*u, *path);
          // FindPathFor reads this request, so it is cleared only afterwards.
          path->NeedsToFindPath = false;
        }
      }
      // Called once the whole stack is flagged, since grouping reads FindPath of the units further
      // down.
      if (needsSupply)
        pass.Hex({static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)});
    }
  }
}

// Sets no FindPath flags: units whose flag is not already set are passed over.
void FindSupplyForUnitsInHex(Session& session, bool FirstPass, TSmallPoint Hex) {
  if (!session.unitStacks || !session.unitStacks->UnitStackTable || !session.countries) return;
  TUnitPass(session, FirstPass).Hex(Hex);
}

void DetermineUnitSupply(TUnit& U, bool NewPath) {
  Session& session = U.GameSession();
  if (NewPath && !CarriesNoSupplyPath(U)) {
    TSupplyTables& tables = SupplyTables(session);
    if (TSupplyPath* path = UnitSupplyPath(U)) path->Mark();
    if (IsHQUnit(U) && U.Side() != TSides::sdNone) {
      // Both flags are noted because FindPathFor asks HQEntered for unsupplied units and
      // HQPathLost for supplied ones; together they reopen the whole side.
      tables.Flags.Note(&TSupplyFlags::HQEntered, U.Side());
      tables.Flags.Note(&TSupplyFlags::HQPathLost, U.Side());
    }
  }
  DetermineSupply(session);
}

}  // namespace veltrana
