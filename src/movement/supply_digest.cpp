// The supply state a recompute works from and leaves: the change flags, every
// path with the connection it names and that connection's links, the sources
// with their slots and reachable ports (each port's sea path likewise), and
// per country its source lists and sea-area tables. Two computers that applied the same
// records hold the same, and so does a game and its restore.

#include "movement/supply_digest.h"

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/session.h"
#include "game/state_digest.h"
#include "game/supply_tables.h"

namespace veltrana {

namespace {

void Add32(TStateDigest& d, std::int32_t Value) {
  d.Add(static_cast<std::uint32_t>(Value), 4);
}

void DigestNode(TStateDigest& d, const TSupplyNode& Node) {
  d.AddEnum(Node.NodeType);
  Add32(d, Node.Column);
  Add32(d, Node.Row);
}

void DigestList(TStateDigest& d, const TSupplySourcesList& List) {
  Add32(d, List.Count());
  for (int i = 0; i < List.Count(); ++i) Add32(d, List.GetItem(i)->SS_Index);
}

void DigestConnection(TStateDigest& d, const TSupplyConnection& Conn) {
  d.AddEnum(Conn.ConnectionType);
  Add32(d, Conn.EndSupplySource);
  Add32(d, Conn.PriSupplySource);
  d.AddBool(Conn.Goes_Overseas);
  Add32(d, Conn.Links.Count());
  for (std::int32_t k = 0; k < Conn.Links.Count(); ++k) {
    const TSupplyLink& link = *Conn.Links.GetItem(k);
    d.AddEnum(link.LinkType);
    DigestNode(d, link.StartNode);
    DigestNode(d, link.EndNode);
    d.AddEnum(link.OSSupplySource);
    if (link.LandLink) {
      Add32(d, static_cast<std::int32_t>(link.LandLink->size()));
      for (const TLinkHex& hex : *link.LandLink) {
        Add32(d, hex.Column);
        Add32(d, hex.Row);
        Add32(d, hex.BasicPathHexCount);
        d.Add(hex.HexSide, 1);
      }
    }
    if (link.SeaLink) {
      Add32(d, static_cast<std::int32_t>(link.SeaLink->size()));
      for (std::uint8_t sea : *link.SeaLink) d.Add(sea, 1);
    }
  }
}

// A path with the connection it names, by what the connection holds: a build
// appends connections and leaves those it replaced behind, so where a
// connection stands in the table tells the game's history, not its supply.
void DigestPath(TStateDigest& d, const TSupplyPath& Path, const TSupplyTables& Tables) {
  d.AddBool(Path.Defined);
  d.AddBool(Path.FindPath);
  d.AddBool(Path.NeedsToFindPath);
  const TSupplyConnection* connection =
      Path.Connection >= 0 && Path.Connection < Tables.Connections.Count()
          ? Tables.Connections.GetItem(Path.Connection)
          : nullptr;
  d.AddBool(connection != nullptr);
  if (connection != nullptr) {
    DigestConnection(d, *connection);
  } else {
    Add32(d, Path.Connection);
  }
  d.AddEnum(Path.SPType);
  d.AddEnum(Path.CoopMP1);
  d.AddEnum(Path.CoopMP2);
  d.AddEnum(Path.CoopMP3);
  d.Add(Path.AlignC, 1);
}

void DigestPaths(TStateDigest& d, const TSupplyPathTable& Paths, const TSupplyTables& Tables) {
  Add32(d, Paths.Count());
  for (std::int32_t i = 0; i < Paths.Count(); ++i) DigestPath(d, *Paths.GetItem(i), Tables);
}

void DigestSource(TStateDigest& d, const TSupply_Source& S, const TSupplyTables& Tables) {
  Add32(d, S.Column);
  Add32(d, S.Row);
  d.AddEnum(S.SourceNodeType);
  d.AddBool(S.PrimarySupply);
  d.AddBool(S.FailedRailLand);
  d.AddBool(S.RailSearchFailed);
  for (std::uint8_t coops : S.Coops) d.Add(coops, 1);
  for (std::int32_t aligned : S.AlignedMinC) Add32(d, aligned);
  Add32(d, static_cast<std::int32_t>(S.ReachablePorts.size()));
  for (const TReachablePort& port : S.ReachablePorts) {
    Add32(d, port.Port_Index);
    Add32(d, port.HQID);
    d.Add(port.BPCost, 1);
    // The port's sea path by what it holds; the sea path table and the
    // search's hex list it was found in are a build's working tables.
    const bool held = port.PortPathIndex >= 0 && port.PortPathIndex < Tables.SeaPaths.Count();
    const TSupplyPath* path = held ? Tables.SeaPaths.GetItem(port.PortPathIndex) : nullptr;
    d.AddBool(path != nullptr);
    if (path != nullptr) DigestPath(d, *path, Tables);
  }
  DigestList(d, S.SuppliedSupplySources1);
  DigestList(d, S.SuppliedSupplySources2);
}

void DigestSeaTable(TStateDigest& d, const TSeaAreaSupply& Table) {
  for (const auto& row : Table) {
    for (const TSeaAreaSupplyEntry& entry : row) {
      d.Add(entry.Status, 1);
      d.Add(entry.SeaAreaLink, 1);
      Add32(d, entry.Path);
    }
  }
}

// The lists of a country, in the order the country holds them.
void DigestCountry(TStateDigest& d, const TSubCountry& C) {
  for (const TSupplySourcesList* list :
       {&C.PriSupCities,      &C.PriSupHomeCities,    &C.PriSupHQsTurn,
        &C.PriSupHQsImpulse,  &C.PriSupAlignHQsTurn,  &C.PriSupAlignHQsImpulse,
        &C.PriSupCoCoCities,  &C.PriSupCoCoHQsTurn,   &C.PriSupCoCoHQsImpulse,
        &C.SecSupCitiesAll,   &C.SecSupHQsAll,        &C.SecSupCitiesAlignAll,
        &C.SecSupHQsAlignAll, &C.SecSupCitiesCoCoAll, &C.SecSupHQsCoCoAll,
        &C.SecSupCities,      &C.SecSupHQs,           &C.SecSupHomeCities,
        &C.SecSupHomeHQs,     &C.SecSupCitiesAlign,   &C.SecSupHQsAlign,
        &C.SecSupCitiesCoCo,  &C.SecSupHQsCoCo,       &C.TerSupCities,
        &C.TerSupHQs,         &C.TerSupCitiesAlign,   &C.TerSupHQsAlign,
        &C.TerSupCitiesCoCo,  &C.TerSupHQsCoCo})
    DigestList(d, *list);
  DigestSeaTable(d, C.SeaAreasPureSP);
  if (const TMajorCountry* major = C.AsMajorCountry()) DigestSeaTable(d, major->SeaAreasImpureSP);
}

}  // namespace

void DigestSupply(TStateDigest& d, const Session& session) {
  const TSupplyTables* tables = session.supplyTables.get();
  d.AddBool(tables != nullptr);
  if (tables == nullptr) return;
  const TSupplyFlags& f = tables->Flags;
  for (bool flag : {f.SupplyInitialized, f.SupplyDetermined, f.UnitPathsValid, f.SupplyAllChanged,
                    f.SupplyWeatherChanged, f.SupplyDone})
    d.AddBool(flag);
  for (const TSideFlags* side :
       {&f.SideSupplyValid, &f.LandNetChanged, &f.SeaNetChanged, &f.LandPathsLost, &f.SeaAreasLost,
        &f.LandPathsGained, &f.SeaAreasGained, &f.CitySourceGained, &f.CitySourceLost,
        &f.CapitalRegained, &f.CapitalLost, &f.UnitSourceGranted, &f.UnitSourceWithdrawn,
        &f.HQEntered, &f.HQPathLost}) {
    d.AddBool(side->v[0]);
    d.AddBool(side->v[1]);
  }
  // The countries taking part in supply, as last chosen.
  for (bool supplying : tables->SupplyCountries) d.AddBool(supplying);
  // SupplyUndoUnit only names the unit of the last recompute asked for, which
  // this computer's own views may ask for too (the set-up tray gathering a
  // hand): no rule reads it and no saved game holds it.
  d.Mark("supply flags");
  DigestPaths(d, tables->Paths, *tables);
  d.Mark("supply paths");
  Add32(d, tables->Sources.Count());
  for (std::int32_t i = 0; i < tables->Sources.Count(); ++i)
    DigestSource(d, *tables->Sources.GetItem(i), *tables);
  d.Mark("supply sources");
  // The ports each power and country reached by rail, by the ports marked:
  // a build clears the flags of the owners it searches for to the port
  // list's length, so an owner searched for once holds a row of unmarked
  // flags where a restored game, never searching for it, holds none.
  const auto digestFlags = [&](const auto& PerOwner) {
    for (const std::vector<bool>& flags : PerOwner) {
      for (std::size_t port = 0; port < flags.size(); ++port) {
        if (flags[port]) Add32(d, static_cast<std::int32_t>(port));
      }
      Add32(d, -1);
    }
  };
  digestFlags(tables->MajorPortFlags);
  digestFlags(tables->CountryPortFlags);
  d.Mark("supply port flags");
  if (!session.countries) return;
  const TCountryTable& all = session.countries->AllCountries;
  for (int id = 0; id < all.Count(); ++id) {
    const TGovernedArea* area = all.GetItem(id);
    const TSubCountry* sub = area != nullptr ? area->AsSubCountry() : nullptr;
    d.AddBool(sub != nullptr);
    if (sub != nullptr) DigestCountry(d, *sub);
  }
}

}  // namespace veltrana
