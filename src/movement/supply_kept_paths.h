#pragma once
// The supply paths a game keeps from one recompute to the next, as plain
// values: each unit's own path and each source's paths, with the
// connections they name, and the sources' marks of their last railway
// search. A kept path that still validates is used again without a search,
// and a search may not find it again (a railway search is greedy; a unit's
// search does not take a source through its aligned minors' paths, which a
// kept path's check does), so a saved game holds them: a restored game then
// checks them as the game in hand would, instead of searching afresh.
//
// Sources are named by what they are, not by their place in the table: an
// HQ's by its unit, a city's by its hex and whether it is the capital's
// secondary source (the one that owns paths).

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "countries/country_types.h"
#include "game/supply_types.h"

namespace veltrana {

class Session;
struct TSupplyPath;
struct TSupplyTables;
class TUnit;

struct TKeptSourceRef {
  // The HQ unit's number; -1 for a city source.
  std::int32_t UnitID = -1;
  std::int32_t Column = -1;
  std::int32_t Row = -1;
  // A city's source that owns paths (a capital's secondary one).
  bool OwnsPaths = false;
  // No source at all (a connection's end left unset).
  bool None() const { return UnitID < 0 && Column < 0; }
};

struct TKeptLink {
  // The link is the same object as link SharedLink of kept connection
  // SharedFrom (an overseas connection shares the far port's land link);
  // -1: a link of its own, given by the fields below.
  std::int32_t SharedFrom = -1;
  std::int32_t SharedLink = -1;
  TSupplyLinkTypes LinkType = TSupplyLinkTypes::sltBasic;
  TSupplyNode StartNode;
  TSupplyNode EndNode;
  bool Valid = true;
  bool ValidatedLink = true;
  TSupplyTypes OSSupplySource = TSupplyTypes::sptPrimary;
  bool Land = true;
  std::vector<TLinkHex> Hexes;
  std::vector<std::uint8_t> SeaAreas;
};

struct TKeptConnection {
  TConnectionTypes ConnectionType = TConnectionTypes::ptUnitPrimary;
  TKeptSourceRef EndSupplySource;
  TKeptSourceRef PriSupplySource;
  bool Goes_Overseas = false;
  bool Valid = true;
  bool ValidatedConnect = true;
  std::vector<TKeptLink> Links;
};

// A defined path: the kept connection it names and its own fields.
struct TKeptPath {
  std::int32_t Connection = -1;
  TSupplyPathTypes SPType = TSupplyPathTypes::sptPure;
  TMajorCountries CoopMP1 = TMajorCountries::mcGermany;
  TMajorCountries CoopMP2 = TMajorCountries::mcGermany;
  TMajorCountries CoopMP3 = TMajorCountries::mcGermany;
  std::uint8_t AlignC = 0;
  // The work marks of the searches, as the last recompute left them.
  bool FindPath = false;
  bool NeedsToFindPath = false;
};

inline constexpr int kKeptSourcePathSlots = 26;

struct TKeptSource {
  TKeptSourceRef Ref;
  bool RailSearchFailed = false;
  bool FailedRailLand = false;
  std::array<std::uint8_t, 4> Coops{};
  std::array<std::int32_t, 20> AlignedMinC{};
  // The defined paths by slot, in the order of TSupply_Source::AllPaths
  // (0 pure, 1 mixed, 2 to 5 coop, 6 to 25 aligned).
  std::vector<std::pair<std::int32_t, TKeptPath>> Paths;
};

struct TKeptUnitPath {
  std::int32_t UnitID = -1;
  TKeptPath Path;
};

struct TKeptSupply {
  std::vector<TKeptConnection> Connections;
  std::vector<TKeptSource> Sources;
  std::vector<TKeptUnitPath> Units;
  // The ids of the countries that took part in supply when it was last
  // chosen which do; none kept: chosen again.
  std::optional<std::vector<std::int32_t>> SupplyCountries;
};

// What the session's supply tables keep: every defined unit path (units in
// table order), every source with a defined path or a mark of its railway
// search (in table order), and the connections they name, each once.
TKeptSupply KeptSupplyOf(const Session& session);

// The same choice as KeptSupplyOf makes, named in the tables themselves and
// copying nothing: a writer walks it and reads the values from the tables.
struct TKeptSupplyOrder {
  const TSupplyTables* Tables = nullptr;
  // The kept connections' table indices, in their kept order.
  std::vector<std::int32_t> Connections;
  // By table index of a connection, its kept ordinal; -1 when not kept.
  std::vector<std::int32_t> Ordinals;
  // Where each kept connection's links start in LinkShares (one entry more
  // than Connections, for the end).
  std::vector<std::int32_t> LinkStarts;
  // By kept connection and link: -1,-1 for a link written there, else the
  // kept connection and link where the same link was written first.
  std::vector<std::pair<std::int32_t, std::int32_t>> LinkShares;
  // The kept sources' table indices, in table order.
  std::vector<std::int32_t> Sources;
  // The units whose paths are kept, in table order.
  std::vector<const TUnit*> Units;

  // The path at the index if it is defined; null otherwise.
  const TSupplyPath* DefinedPath(std::int32_t Index) const;
  // The kept ordinal of a defined path's connection; -1 for none.
  std::int32_t OrdinalOf(const TSupplyPath& Path) const;
  // The source at the table index, as kept.
  TKeptSourceRef SourceRef(std::int32_t Index) const;
};

TKeptSupplyOrder KeptSupplyOrderOf(const Session& session);

// A kept path's fields, with its connection's kept ordinal.
TKeptPath KeptPathOf(const TSupplyPath& Path, std::int32_t Connection);

// Puts kept paths back into the session's tables, before the first
// recompute of a restored game: the connections are appended, the paths
// named defined with them and the sources' marks set. A path whose
// connection names a source the game does not hold is left to be searched
// (a trace line says so). Unit numbers are the session's.
void RestoreKeptSupply(Session& session, const TKeptSupply& Kept);

// After the restored game's first recompute: no path is taken as kept
// without a search any more (a unit the recompute passed by, as one at sea,
// is searched as the game in hand would search it), nor a source's path
// checked as the file kept it.
void ForgetKeptFromFile(Session& session);

}  // namespace veltrana
