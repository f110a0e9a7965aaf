/*
 * Copies the defined supply paths of a session into a form that does not depend on table indices,
 * and puts them back into a session whose sources and units already exist. KeptSupplyOrderOf
 * settles what is kept and in which order, and KeptSupplyOf writes it down, naming connections by
 * their place in that order and sources by unit or hex. RestoreKeptSupply rebuilds the connections
 * first, because the paths of sources and units refer to them. Restored results carry KeptFromFile
 * marks until ForgetKeptFromFile clears them.
 */
#include "movement/supply_kept_paths.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include "game/session.h"
#include "game/supply_tables.h"
#include "units/unit.h"
#include "units/unit_table.h"

namespace veltrana {

// (Named: the build joins this file with others.)
namespace kept_paths {

// An HQ is named by its unit, anything else by its hex and whether it has a pure path of its own.
// Unit 17 gives 17, -1, -1, false; a city source at column 12, row 8 with PurePathIndex 5 gives
// -1, 12, 8, true. An index outside the table gives the default reference.
TKeptSourceRef RefOf(const TSupplyTables& Tables, std::int32_t Index) {
  if (Index < 0 || Index >= Tables.Sources.Count()) return {};
  const TSupply_Source& s = *Tables.Sources.GetItem(Index);
  if (s.UnitID >= 0) return {s.UnitID, -1, -1, false};
  return {-1, s.Column, s.Row, s.PurePathIndex >= 0};
}

// The connection comes in separately because the kept number is its place in the kept order, not
// the table index in Path.Connection.
TKeptPath PathOf(const TSupplyPath& Path, std::int32_t Connection) {
  return {Connection,   Path.SPType, Path.CoopMP1,       Path.CoopMP2,
          Path.CoopMP3, Path.AlignC, Path.FindPath, Path.NeedsToFindPath};
}

// The sources of the tables by what names them.
class TSourceFinder {
 public:
  TSourceFinder(Session& InSession, const TSupplyTables& Tables) : session(InSession) {
    for (std::int32_t i = 0; i < Tables.Sources.Count(); ++i) {
      const TSupply_Source& s = *Tables.Sources.GetItem(i);
      // emplace leaves an existing key alone, so the lowest index wins where two sources share hex
      // and kind. Sources added after the finder is built are not found.
      if (s.UnitID < 0) cities.emplace(std::tuple{s.Column, s.Row, s.PurePathIndex >= 0}, i);
    }
  }
  // The source's index; -1 for none.
  std::int32_t Find(const TKeptSourceRef& Ref) const {
    if (Ref.UnitID >= 0) {
      const TUnit* unit = session.gameUnits ? session.gameUnits->GetItem(Ref.UnitID) : nullptr;
      // HQs are looked up through the unit itself, so units must have their HQSupplySource before
      // a restore.
      return unit != nullptr ? unit->HQSupplySource : -1;
    }
    const auto found = cities.find(std::tuple{Ref.Column, Ref.Row, Ref.OwnsPaths});
    return found != cities.end() ? found->second : -1;
  }

 private:
  Session& session;
  // The first source of each kind at a hex, as the city sources are made.
  std::map<std::tuple<std::int32_t, std::int32_t, bool>, std::int32_t> cities;
};

// Connection is the index in the live table; the number inside Kept is not used here. The
// KeptFromFile mark is left to the caller.
void DefineKept(TSupplyPath& Path, const TKeptPath& Kept, std::int32_t Connection) {
  Path.Defined = true;
  Path.FindPath = Kept.FindPath;
  Path.NeedsToFindPath = Kept.NeedsToFindPath;
  Path.Connection = Connection;
  Path.SPType = Kept.SPType;
  Path.CoopMP1 = Kept.CoopMP1;
  Path.CoopMP2 = Kept.CoopMP2;
  Path.CoopMP3 = Kept.CoopMP3;
  Path.AlignC = Kept.AlignC;
}

}  // namespace kept_paths

// Out of range and not defined both give null, so callers need only one test to pass over a path.
const TSupplyPath* TKeptSupplyOrder::DefinedPath(std::int32_t Index) const {
  if (Tables == nullptr || Index < 0 || Index >= Tables->Paths.Count()) return nullptr;
  const TSupplyPath* path = Tables->Paths.GetItem(Index);
  return path->Defined ? path : nullptr;
}

// Turns the path's table index into its kept place; -1 when the path names no connection or one
// that was not kept.
std::int32_t TKeptSupplyOrder::OrdinalOf(const TSupplyPath& Path) const {
  const std::int32_t index = Path.Connection;
  return index >= 0 && static_cast<std::size_t>(index) < Ordinals.size()
             ? Ordinals[static_cast<std::size_t>(index)]
             : -1;
}

// Reads Tables without a test, so it may be called only on an order made from a session that has
// supply tables.
TKeptSourceRef TKeptSupplyOrder::SourceRef(std::int32_t Index) const {
  return kept_paths::RefOf(*Tables, Index);
}

TKeptPath KeptPathOf(const TSupplyPath& Path, std::int32_t Connection) {
  return kept_paths::PathOf(Path, Connection);
}

// The result points into the session's tables and units, so it holds only while these stay
// unchanged. Without supply tables it comes back empty, with Tables null.
TKeptSupplyOrder KeptSupplyOrderOf(const Session& session) {
  TKeptSupplyOrder order;
  const TSupplyTables* tables = session.supplyTables.get();
  if (tables == nullptr) return order;
  order.Tables = tables;
  order.Ordinals.assign(static_cast<std::size_t>(tables->Connections.Count()), -1);
  // A defined path's connection kept, in the order first named; false for
  // a path naming no connection of the table.
  const auto keep = [&](const TSupplyPath& Path) {
    const std::int32_t index = Path.Connection;
    if (index < 0 || index >= tables->Connections.Count()) return false;
    // A reference, so numbering the connection also records it. Paths naming 7, 2 and 7 give
    // Connections 7, 2, with Ordinals 0 at index 7 and 1 at index 2.
    std::int32_t& ordinal = order.Ordinals[static_cast<std::size_t>(index)];
    if (ordinal < 0) {
      ordinal = static_cast<std::int32_t>(order.Connections.size());
      order.Connections.push_back(index);
    }
    return true;
  };
  for (std::int32_t i = 0; i < tables->Sources.Count(); ++i) {
    const TSupply_Source& s = *tables->Sources.GetItem(i);
    // A source whose search results differ from the defaults is kept even when none of its paths
    // is defined.
    bool kept = s.RailSearchFailed || s.FailedRailLand || s.Coops != decltype(s.Coops){} ||
                s.AlignedMinC != decltype(s.AlignedMinC){};
    // No early exit once kept is true: keep also numbers the connection, and one passed over here
    // could be missing when the paths are written.
    for (const std::int32_t index : s.AllPaths()) {
      if (const TSupplyPath* path = order.DefinedPath(index); path != nullptr && keep(*path))
        kept = true;
    }
    if (kept) order.Sources.push_back(i);
  }
  if (session.gameUnits) {
    const TUnitTable& units = *session.gameUnits;
    // Units come after the sources, so a connection they alone use gets a later number.
    for (std::int32_t i = 0; i < units.Count(); ++i) {
      const TUnit* unit = units.GetItem(i);
      if (unit == nullptr) continue;
      const TSupplyPath* path = order.DefinedPath(unit->SupplyPathIndex);
      if (path != nullptr && keep(*path)) order.Units.push_back(unit);
    }
  }
  // The links: each written where first met, in the kept order, and named
  // by that place wherever met again (an overseas connection shares the
  // far port's land link).
  struct TMet {
    const TSupplyLink* link;
    // Its place in LinkShares, and its kept connection and link there.
    std::int32_t at;
    std::int32_t connection;
    std::int32_t index;
  };
  std::vector<TMet> met;
  order.LinkStarts.reserve(order.Connections.size() + 1);
  for (std::size_t ordinal = 0; ordinal < order.Connections.size(); ++ordinal) {
    // Where this connection's links begin in the flat list. Two connections with 3 and 2 links
    // give starts 0, 3 and a closing 5, so link 1 of the second is at place 4.
    order.LinkStarts.push_back(static_cast<std::int32_t>(met.size()));
    const TSupplyLinkTable& links = tables->Connections.GetItem(order.Connections[ordinal])->Links;
    for (std::int32_t k = 0; k < links.Count(); ++k) {
      met.push_back({links.GetItem(k), static_cast<std::int32_t>(met.size()),
                     static_cast<std::int32_t>(ordinal), k});
    }
  }
  order.LinkStarts.push_back(static_cast<std::int32_t>(met.size()));
  // The pair -1, -1 means that the link is written out at its own place.
  order.LinkShares.assign(met.size(), {-1, -1});
  std::sort(met.begin(), met.end(), [](const TMet& a, const TMet& b) {
    // Brings equal links together, the earliest place first. std::less is used because plain
    // comparison of unrelated pointers has no guaranteed order.
    return a.link != b.link ? std::less<const TSupplyLink*>()(a.link, b.link) : a.at < b.at;
  });
  // Each run of the same link begins where it was met first.
  std::size_t first = 0;
  // With links A, B, C in connection 0 and D, B in connection 1, B is met at places 1 and 4, and
  // place 4 receives the pair 0, 1. Starting at 1 leaves an empty or single list untouched.
  for (std::size_t k = 1; k < met.size(); ++k) {
    if (met[k].link != met[first].link) {
      first = k;
      continue;
    }
    order.LinkShares[static_cast<std::size_t>(met[k].at)] = {met[first].connection,
                                                             met[first].index};
  }
  return order;
}

TKeptSupply KeptSupplyOf(const Session& session) {
  TKeptSupply kept;
  const TKeptSupplyOrder order = KeptSupplyOrderOf(session);
  const TSupplyTables* tables = order.Tables;
  // SupplyCountries stays unset here, which a restore reads as leaving the countries alone.
  if (tables == nullptr) return kept;
  kept.Connections.reserve(order.Connections.size());
  for (std::size_t ordinal = 0; ordinal < order.Connections.size(); ++ordinal) {
    const TSupplyConnection& conn = *tables->Connections.GetItem(order.Connections[ordinal]);
    TKeptConnection& k = kept.Connections.emplace_back();
    k.ConnectionType = conn.ConnectionType;
    k.EndSupplySource = order.SourceRef(conn.EndSupplySource);
    k.PriSupplySource = order.SourceRef(conn.PriSupplySource);
    k.Goes_Overseas = conn.Goes_Overseas;
    k.Valid = conn.Valid;
    k.ValidatedConnect = conn.ValidatedConnect;
    k.Links.reserve(static_cast<std::size_t>(conn.Links.Count()));
    const auto first = static_cast<std::size_t>(order.LinkStarts[ordinal]);
    for (std::int32_t i = 0; i < conn.Links.Count(); ++i) {
      TKeptLink& l = k.Links.emplace_back();
      const auto [from, at] = order.LinkShares[first + static_cast<std::size_t>(i)];
      // A shared link stores only where it was first met; its other fields keep their defaults.
      if (from >= 0) {
        l.SharedFrom = from;
        l.SharedLink = at;
        continue;
      }
      const TSupplyLink* link = conn.Links.GetItem(i);
      l.LinkType = link->LinkType;
      l.StartNode = link->StartNode;
      l.EndNode = link->EndNode;
      l.Valid = link->Valid;
      l.ValidatedLink = link->ValidatedLink;
      l.OSSupplySource = link->OSSupplySource;
      // Land tells the restore which of the two lists, hexes or sea areas, belongs to the link.
      l.Land = link->LandLink.has_value();
      if (link->LandLink) l.Hexes = *link->LandLink;
      if (link->SeaLink) l.SeaAreas = *link->SeaLink;
    }
  }
  kept.Sources.reserve(order.Sources.size());
  for (const std::int32_t index : order.Sources) {
    const TSupply_Source& s = *tables->Sources.GetItem(index);
    TKeptSource& k = kept.Sources.emplace_back();
    k.Ref = order.SourceRef(index);
    k.RailSearchFailed = s.RailSearchFailed;
    k.FailedRailLand = s.FailedRailLand;
    k.Coops = s.Coops;
    k.AlignedMinC = s.AlignedMinC;
    const TSupply_Source::TAllPaths paths = s.AllPaths();
    for (std::size_t slot = 0; slot < paths.size(); ++slot) {
      const TSupplyPath* path = order.DefinedPath(paths[slot]);
      const std::int32_t conn = path == nullptr ? -1 : order.OrdinalOf(*path);
      // The slot within AllPaths is stored, not the path's table index, so the path can be found
      // again through its source. A path without a kept connection is left out.
      if (conn >= 0) k.Paths.emplace_back(static_cast<std::int32_t>(slot), KeptPathOf(*path, conn));
    }
  }
  kept.Units.reserve(order.Units.size());
  for (const TUnit* unit : order.Units) {
    // Needs no null test: the order lists only units whose path is defined and names a kept
    // connection.
    const TSupplyPath& path = *order.DefinedPath(unit->SupplyPathIndex);
    kept.Units.push_back({unit->ID, KeptPathOf(path, order.OrdinalOf(path))});
  }
  // Set even when no country qualifies, so that an empty list is restored as such.
  kept.SupplyCountries.emplace();
  for (std::size_t id = 0; id < tables->SupplyCountries.size(); ++id)
    if (tables->SupplyCountries[id]) kept.SupplyCountries->push_back(static_cast<std::int32_t>(id));
  return kept;
}

// Adds connections but no sources, units or paths. An entry that cannot be matched is passed over,
// and the rest is still restored.
void RestoreKeptSupply(Session& session, const TKeptSupply& Kept) {
  using kept_paths::DefineKept, kept_paths::TSourceFinder;
  TSupplyTables& tables = SupplyTables(session);
  const TSourceFinder finder(session, tables);
  const auto lost = [&](const std::string& what) {
    session.Trace().Line("[RestoreKeptSupply]: " + what + " names no source; searched again");
  };
  if (Kept.SupplyCountries) {
    // Cleared first, so the kept list replaces the present one and is not merged with it. Numbers
    // outside the table are ignored.
    tables.SupplyCountries.fill(false);
    for (std::int32_t id : *Kept.SupplyCountries) {
      if (id >= 0 && static_cast<std::size_t>(id) < tables.SupplyCountries.size())
        tables.SupplyCountries[static_cast<std::size_t>(id)] = true;
    }
    tables.SupplyCountriesKept = true;
  }
  // Per kept connection, the one made for it; -1 where none could be.
  std::vector<std::int32_t> made(Kept.Connections.size(), -1);
  // Must run in the kept order, since a shared link points back to a connection already made. If
  // that one was lost, those sharing its links are lost too.
  for (std::size_t k = 0; k < Kept.Connections.size(); ++k) {
    const TKeptConnection& kc = Kept.Connections[k];
    const std::int32_t end = finder.Find(kc.EndSupplySource);
    const std::int32_t pri = finder.Find(kc.PriSupplySource);
    // A reference that names nothing also finds -1, and that is a valid state; only a named source
    // that cannot be found costs the connection.
    if ((end < 0 && !kc.EndSupplySource.None()) || (pri < 0 && !kc.PriSupplySource.None())) {
      lost("connection " + std::to_string(k));
      continue;
    }
    // All shares are checked before anything is added, so a failure does not leave a half-filled
    // connection in the table.
    bool sharesMade = true;
    for (const TKeptLink& l : kc.Links) {
      if (l.SharedFrom < 0) continue;
      const auto from = static_cast<std::size_t>(l.SharedFrom);
      const TSupplyConnection* shared =
          from < k && made[from] >= 0 ? tables.Connections.GetItem(made[from]) : nullptr;
      if (shared == nullptr || l.SharedLink < 0 || l.SharedLink >= shared->Links.Count())
        sharesMade = false;
    }
    if (!sharesMade) {
      lost("a link of connection " + std::to_string(k));
      continue;
    }
    TSupplyConnection& conn = tables.Connections.Add(kc.ConnectionType, end, kc.Goes_Overseas);
    conn.PriSupplySource = pri;
    conn.Valid = kc.Valid;
    conn.ValidatedConnect = kc.ValidatedConnect;
    for (const TKeptLink& l : kc.Links) {
      if (l.SharedFrom >= 0) {
        const TSupplyConnection* shared =
            tables.Connections.GetItem(made[static_cast<std::size_t>(l.SharedFrom)]);
        // The link itself is shared, not copied, which restores the sharing the kept order
        // recorded.
        conn.Links.AddShared(shared->Links.Share(l.SharedLink));
        continue;
      }
      TSupplyLink& link = conn.Links.Add(l.LinkType, l.StartNode, l.EndNode, l.OSSupplySource, l.Land);
      link.Valid = l.Valid;
      link.ValidatedLink = l.ValidatedLink;
      if (l.Land) {
        *link.LandLink = l.Hexes;
      } else {
        *link.SeaLink = l.SeaAreas;
      }
    }
    // The new connection is the last in the table, so its index is the count less one.
    made[k] = tables.Connections.Count() - 1;
  }
  const auto connectionOf = [&](const TKeptPath& Path) {
    const auto at = static_cast<std::size_t>(Path.Connection);
    // With made holding 10, -1, 11, kept connection 2 gives 11, while 1 and anything out of range
    // give -1.
    return Path.Connection >= 0 && at < made.size() ? made[at] : -1;
  };
  for (const TKeptSource& ks : Kept.Sources) {
    const std::int32_t index = finder.Find(ks.Ref);
    TSupply_Source* s = index >= 0 ? tables.Sources.GetItem(index) : nullptr;
    if (s == nullptr) {
      lost("a kept source");
      continue;
    }
    // Search results are put back even if none of the source's paths can be.
    s->RailSearchFailed = ks.RailSearchFailed;
    s->FailedRailLand = ks.FailedRailLand;
    s->Coops = ks.Coops;
    s->AlignedMinC = ks.AlignedMinC;
    const TSupply_Source::TAllPaths paths = s->AllPaths();
    for (const auto& [slot, kp] : ks.Paths) {
      const std::int32_t conn = connectionOf(kp);
      // A path whose connection was lost is not defined here and gets no mark.
      if (slot < 0 || static_cast<std::size_t>(slot) >= paths.size() || conn < 0) continue;
      if (TSupplyPath* path = tables.Paths.GetItem(paths[static_cast<std::size_t>(slot)])) {
        DefineKept(*path, kp, conn);
        path->KeptFromFile = true;
      }
    }
  }
  for (const TKeptUnitPath& ku : Kept.Units) {
    TUnit* unit = session.gameUnits ? session.gameUnits->GetItem(ku.UnitID) : nullptr;
    TSupplyPath* path = unit != nullptr ? UnitSupplyPath(*unit) : nullptr;
    const std::int32_t conn = connectionOf(ku.Path);
    if (path != nullptr && conn >= 0) {
      DefineKept(*path, ku.Path, conn);
      // Written either way, so a path restored for a unit that is not in supply ends without the
      // mark.
      path->KeptFromFile = unit->SupplyStatus() == TSupplyStatus::ussInSupply;
    }
  }
  // A unit the saved game had out of supply (or isolated) stands so as well:
  // the game that saved it searches such a unit again only when its side
  // gains a source, which a restore is not.
  if (!session.gameUnits) return;
  const TUnitTable& units = *session.gameUnits;
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    const TUnit* unit = units.GetItem(i);
    if (unit == nullptr || unit->SupplyStatus() == TSupplyStatus::ussInSupply) continue;
    // Has to follow the loop over the kept units: Defined then shows which paths were restored,
    // and only those still undefined are marked.
    if (TSupplyPath* path = UnitSupplyPath(*unit); path != nullptr && !path->Defined) path->KeptFromFile = true;
  }
}

void ForgetKeptFromFile(Session& session) {
  // Uses the pointer directly, so a session without supply tables is left as it is.
  if (!session.supplyTables) return;
  TSupplyTables& tables = *session.supplyTables;
  tables.SupplyCountriesKept = false;
  for (std::int32_t i = 0; i < tables.Paths.Count(); ++i)
    if (TSupplyPath* path = tables.Paths.GetItem(i)) path->KeptFromFile = false;
  if (!session.gameUnits) return;
  const TUnitTable& units = *session.gameUnits;
  // Goes through the units as well, as the restore set its marks through UnitSupplyPath.
  for (std::int32_t i = 0; i < units.Count(); ++i) {
    const TUnit* unit = units.GetItem(i);
    if (TSupplyPath* path = unit != nullptr ? UnitSupplyPath(*unit) : nullptr) path->KeptFromFile = false;
  }
}

}  // namespace veltrana
