// Section 74: the supply paths the game keeps between recomputes (each
// unit's own path, the sources' paths and the marks of their last railway
// search, with the connections they name). Files of releases before this
// one have no such section, nor have this release's files written before
// it was added (the file ends after section 73): a restore of either
// searches every path afresh.
//
//   <connections>,<sources>,<units>,SupplyPaths
//   per connection: type, end source, first source, overseas, valid,
//     validated, link count; then a line per link: the connection and link
//     it is shared with (-1,-1 for its own), and for its own link: type,
//     start and end nodes, valid, validated, source rank, land, the count
//     and its hexes (column, row, basic count, hexside) or sea areas
//   per source: the source, its railway marks, coops, aligned countries,
//     then its defined paths (slot, connection, type, powers, aligned,
//     the searches' two marks)
//   per unit: its number, then its path as a source's
//   <count>,<country ids>,SupplyCountries: the countries taking part in
//     supply as last chosen (by the phase then), which the restored game's
//     first recompute keeps; a file without the line chooses them again
// A source is written as its HQ's unit number (-1 for a city), its hex and
// whether it owns paths.

#include <memory>

#include "game/session.h"
#include "movement/supply_kept_paths.h"
#include "game/supply_tables.h"
#include "savegame/restore_context.h"
#include "savegame/saved_game_reader.h"
#include "savegame/saved_game_sections.h"
#include "savegame/saved_game_writer.h"
#include "units/unit.h"
#include "world/map.h"

namespace veltrana {

// (Named: the build joins this file with others.)
namespace supply_paths_section {

constexpr std::string_view kTag = "SupplyPaths";
constexpr std::string_view kCountriesTag = "SupplyCountries";
constexpr std::int64_t kMostEntries = 10'000'000;

void WriteRef(TSavedGameWriter& w, const TKeptSourceRef& Ref) {
  w.Int(Ref.UnitID);
  w.Int(Ref.Column);
  w.Int(Ref.Row);
  w.Bool(Ref.OwnsPaths);
}

void WriteNode(TSavedGameWriter& w, const TSupplyNode& Node) {
  w.Int(static_cast<int>(Node.NodeType));
  w.Int(Node.Column);
  w.Int(Node.Row);
}

void WritePath(TSavedGameWriter& w, const TSupplyPath& Path, std::int32_t Connection) {
  w.Int(Connection);
  w.Int(static_cast<int>(Path.SPType));
  w.Int(static_cast<int>(Path.CoopMP1));
  w.Int(static_cast<int>(Path.CoopMP2));
  w.Int(static_cast<int>(Path.CoopMP3));
  w.Int(Path.AlignC);
  w.Bool(Path.FindPath);
  w.Bool(Path.NeedsToFindPath);
}

// Written straight from the supply tables, in the order KeptSupplyOf keeps
// them (a game holds thousands of link hexes, and a copy of them all at
// every save costs more than the writing).
void WriteSupplyPaths(TSaveContext& c) {
  if (!c.olderRelease.empty() && SavedBeforeThisRelease(c.olderRelease)) return;
  const TKeptSupplyOrder kept = KeptSupplyOrderOf(c.session);
  TSavedGameWriter& w = c.w;
  w.Int(static_cast<std::int64_t>(kept.Connections.size()));
  w.Int(static_cast<std::int64_t>(kept.Sources.size()));
  w.Int(static_cast<std::int64_t>(kept.Units.size()));
  w.EndTag(kTag);
  for (std::size_t ordinal = 0; ordinal < kept.Connections.size(); ++ordinal) {
    const TSupplyConnection& conn = *kept.Tables->Connections.GetItem(kept.Connections[ordinal]);
    w.Int(static_cast<int>(conn.ConnectionType));
    WriteRef(w, kept.SourceRef(conn.EndSupplySource));
    WriteRef(w, kept.SourceRef(conn.PriSupplySource));
    w.Bool(conn.Goes_Overseas);
    w.Bool(conn.Valid);
    w.Bool(conn.ValidatedConnect);
    w.Int(conn.Links.Count());
    w.End();
    const auto first = static_cast<std::size_t>(kept.LinkStarts[ordinal]);
    for (std::int32_t i = 0; i < conn.Links.Count(); ++i) {
      const auto [sharedFrom, sharedLink] = kept.LinkShares[first + static_cast<std::size_t>(i)];
      w.Int(sharedFrom);
      w.Int(sharedLink);
      if (sharedFrom < 0) {
        const TSupplyLink& link = *conn.Links.GetItem(i);
        w.Int(static_cast<int>(link.LinkType));
        WriteNode(w, link.StartNode);
        WriteNode(w, link.EndNode);
        w.Bool(link.Valid);
        w.Bool(link.ValidatedLink);
        w.Int(static_cast<int>(link.OSSupplySource));
        const bool land = link.LandLink.has_value();
        w.Bool(land);
        if (land) {
          w.Int(static_cast<std::int64_t>(link.LandLink->size()));
          for (const TLinkHex& hex : *link.LandLink) {
            w.Int(hex.Column);
            w.Int(hex.Row);
            w.Int(hex.BasicPathHexCount);
            w.Int(hex.HexSide);
          }
        } else if (link.SeaLink) {
          w.Int(static_cast<std::int64_t>(link.SeaLink->size()));
          for (std::uint8_t area : *link.SeaLink) w.Int(area);
        } else {
          w.Int(0);
        }
      }
      w.End();
    }
  }
  for (const std::int32_t index : kept.Sources) {
    const TSupply_Source& source = *kept.Tables->Sources.GetItem(index);
    WriteRef(w, kept.SourceRef(index));
    w.Bool(source.RailSearchFailed);
    w.Bool(source.FailedRailLand);
    for (std::uint8_t coops : source.Coops) w.Int(coops);
    for (std::int32_t aligned : source.AlignedMinC) w.Int(aligned);
    // The defined paths with a kept connection, by slot: counted, then
    // written.
    const TSupply_Source::TAllPaths paths = source.AllPaths();
    std::int32_t count = 0;
    for (const std::int32_t path : paths) {
      const TSupplyPath* defined = kept.DefinedPath(path);
      if (defined != nullptr && kept.OrdinalOf(*defined) >= 0) ++count;
    }
    w.Int(count);
    for (std::size_t slot = 0; slot < paths.size(); ++slot) {
      const TSupplyPath* path = kept.DefinedPath(paths[slot]);
      const std::int32_t connection = path == nullptr ? -1 : kept.OrdinalOf(*path);
      if (connection < 0) continue;
      w.Int(static_cast<std::int64_t>(slot));
      WritePath(w, *path, connection);
    }
    w.End();
  }
  for (const TUnit* unit : kept.Units) {
    const TSupplyPath& path = *kept.DefinedPath(unit->SupplyPathIndex);
    w.Int(unit->ID);
    WritePath(w, path, kept.OrdinalOf(path));
    w.End();
  }
  std::int32_t countries = 0;
  if (kept.Tables != nullptr) {
    for (const bool taking : kept.Tables->SupplyCountries) countries += taking ? 1 : 0;
  }
  w.Int(countries);
  if (kept.Tables != nullptr) {
    for (std::size_t id = 0; id < kept.Tables->SupplyCountries.size(); ++id) {
      if (kept.Tables->SupplyCountries[id]) w.Int(static_cast<std::int64_t>(id));
    }
  }
  w.EndTag(kCountriesTag);
}

class TSupplyPathsReader {
 public:
  explicit TSupplyPathsReader(TRestoreContext& InC) : c(InC), r(InC.r) {}

  std::shared_ptr<TKeptSupply> Read() {
    auto kept = std::make_shared<TKeptSupply>();
    r.NextLine();
    const std::int64_t connections = r.IntIn("supply connection count", 0, kMostEntries);
    const std::int64_t sources = r.IntIn("supply source count", 0, kMostEntries);
    const std::int64_t units = r.IntIn("unit supply path count", 0, kMostEntries);
    r.Tag(kTag);
    r.EndOfLine("supply path counts");
    connectionCount = connections;
    for (std::int64_t i = 0; i < connections; ++i) kept->Connections.push_back(Connection(i));
    for (std::int64_t i = 0; i < sources; ++i) kept->Sources.push_back(Source());
    for (std::int64_t i = 0; i < units; ++i) {
      r.NextLine();
      TKeptUnitPath unit;
      unit.UnitID = RestoredUnit(c, r.IntIn("unit of a supply path", 0, kMostEntries),
                                 "unit of a supply path")
                        ->ID;
      unit.Path = Path();
      r.EndOfLine("unit supply path");
      kept->Units.push_back(unit);
    }
    // The countries that take part in supply; a file written before they
    // were kept ends here, and they are chosen again.
    if (r.AtEnd()) return kept;
    r.NextLine();
    const std::int64_t countries = r.IntIn("supply country count", 0, 256);
    kept->SupplyCountries.emplace();
    for (std::int64_t i = 0; i < countries; ++i)
      kept->SupplyCountries->push_back(static_cast<std::int32_t>(r.IntIn("supply country", 0, 255)));
    r.Tag(kCountriesTag);
    r.EndOfLine("supply countries");
    return kept;
  }

 private:
  TKeptSourceRef Ref() {
    TKeptSourceRef ref;
    const std::int64_t unit = r.IntIn("supply source's HQ", -1, kMostEntries);
    ref.Column = static_cast<std::int32_t>(r.IntIn("supply source's column", -1, 0xFFFF));
    ref.Row = static_cast<std::int32_t>(r.IntIn("supply source's row", -1, 0xFFFF));
    ref.OwnsPaths = r.Bool("supply source owning paths");
    if (unit >= 0) {
      TUnit* hq = RestoredUnit(c, unit, "supply source's HQ");
      ref.UnitID = hq->ID;
    } else if ((ref.Column >= 0 || ref.Row >= 0) && !TMap::LegalHex(ref.Column, ref.Row)) {
      r.Refuse("supply source's hex");
    }
    return ref;
  }

  TSupplyNode Node() {
    TSupplyNode node;
    node.NodeType = static_cast<TNodeTypes>(r.IntIn("supply node type", 0, 9));
    node.Column = static_cast<std::int32_t>(r.IntIn("supply node column", -1, 0xFFFF));
    node.Row = static_cast<std::int32_t>(r.IntIn("supply node row", -1, 0xFFFF));
    return node;
  }

  TKeptPath Path() {
    TKeptPath path;
    path.Connection =
        static_cast<std::int32_t>(r.IntIn("supply path connection", 0, connectionCount - 1));
    path.SPType = static_cast<TSupplyPathTypes>(r.IntIn("supply path type", 0, 4));
    const auto power = [&] {
      return static_cast<TMajorCountries>(r.IntIn("supply path power", 0, kMajorCountryCount - 1));
    };
    path.CoopMP1 = power();
    path.CoopMP2 = power();
    path.CoopMP3 = power();
    path.AlignC = static_cast<std::uint8_t>(r.IntIn("supply path aligned country", 0, 255));
    path.FindPath = r.Bool("supply path search mark");
    path.NeedsToFindPath = r.Bool("supply path to be searched");
    return path;
  }

  TKeptConnection Connection(std::int64_t Ordinal) {
    TKeptConnection conn;
    r.NextLine();
    conn.ConnectionType = static_cast<TConnectionTypes>(r.IntIn("supply connection type", 0, 5));
    conn.EndSupplySource = Ref();
    conn.PriSupplySource = Ref();
    conn.Goes_Overseas = r.Bool("supply connection overseas");
    conn.Valid = r.Bool("supply connection valid");
    conn.ValidatedConnect = r.Bool("supply connection validated");
    const std::int64_t links = r.IntIn("supply link count", 0, kMostEntries);
    r.EndOfLine("supply connection");
    for (std::int64_t k = 0; k < links; ++k) {
      TKeptLink& link = conn.Links.emplace_back();
      r.NextLine();
      link.SharedFrom = static_cast<std::int32_t>(r.IntIn("shared supply link", -1, Ordinal - 1));
      link.SharedLink = static_cast<std::int32_t>(
          r.IntIn("shared supply link", link.SharedFrom < 0 ? -1 : 0, link.SharedFrom < 0 ? -1 : kMostEntries));
      if (link.SharedFrom < 0) {
        link.LinkType = static_cast<TSupplyLinkTypes>(r.IntIn("supply link type", 0, 2));
        link.StartNode = Node();
        link.EndNode = Node();
        link.Valid = r.Bool("supply link valid");
        link.ValidatedLink = r.Bool("supply link validated");
        link.OSSupplySource = static_cast<TSupplyTypes>(r.IntIn("supply link source rank", 0, 2));
        link.Land = r.Bool("supply link over land");
        const std::int64_t count = r.IntIn("supply link length", 0, kMostEntries);
        for (std::int64_t i = 0; i < count; ++i) {
          if (link.Land) {
            TLinkHex hex;
            hex.Column = static_cast<std::int32_t>(r.IntIn("supply link hex", 0, 0xFFFF));
            hex.Row = static_cast<std::int32_t>(r.IntIn("supply link hex", 0, 0xFFFF));
            if (!TMap::LegalHex(hex.Column, hex.Row)) r.Refuse("supply link hex");
            hex.BasicPathHexCount = static_cast<std::int32_t>(r.IntIn("supply link hex count", 0, kMostEntries));
            hex.HexSide = static_cast<std::uint8_t>(r.IntIn("supply link hexside", 0, 6));
            link.Hexes.push_back(hex);
          } else {
            link.SeaAreas.push_back(static_cast<std::uint8_t>(r.IntIn("supply link sea area", 0, 255)));
          }
        }
      }
      r.EndOfLine("supply link");
    }
    return conn;
  }

  TKeptSource Source() {
    TKeptSource source;
    r.NextLine();
    source.Ref = Ref();
    if (source.Ref.None()) r.Refuse("supply source");
    source.RailSearchFailed = r.Bool("supply source's failed railway search");
    source.FailedRailLand = r.Bool("supply source's failed railway over land");
    for (std::uint8_t& coops : source.Coops)
      coops = static_cast<std::uint8_t>(r.IntIn("supply source's coop", 0, 255));
    for (std::int32_t& aligned : source.AlignedMinC)
      aligned = static_cast<std::int32_t>(r.IntIn("supply source's aligned country", -1, 255));
    const std::int64_t paths = r.IntIn("supply source's path count", 0, kKeptSourcePathSlots);
    for (std::int64_t i = 0; i < paths; ++i) {
      const auto slot = static_cast<std::int32_t>(r.IntIn("supply source's path slot", 0, kKeptSourcePathSlots - 1));
      source.Paths.emplace_back(slot, Path());
    }
    r.EndOfLine("supply source");
    return source;
  }

  TRestoreContext& c;
  TSavedGameReader& r;
  std::int64_t connectionCount = 0;
};

void ReadSupplyPaths(TRestoreContext& c) {
  c.state.KeptSupply.reset();
  if (SavedBeforeThisRelease(c.session.saving.SavedVersion) || c.r.AtEnd()) return;
  c.state.KeptSupply = TSupplyPathsReader(c).Read();
}

constexpr std::array<TSavedGameSection, 1> kSections{{
    {74, "supply paths", WriteSupplyPaths, ReadSupplyPaths},
}};

}  // namespace supply_paths_section

std::span<const TSavedGameSection> SupplySections() {
  return supply_paths_section::kSections;
}

}  // namespace veltrana
