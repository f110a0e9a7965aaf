#pragma once
// The tables of the supply network: sources, paths, connections and their
// links, and the per-hex tables of the searches. Sources and paths are only
// ever appended, so every index kept anywhere (a city's SSIndex, a unit's
// SupplyPathIndex) stays valid for the whole game. Connections are appended
// by the searches, and a recompute that found a path again leaves the old
// connection behind: at its end the connections no path names are dropped
// and the others close up in their order, the paths following them
// (DropUnnamedConnections), so a path's Connection holds from one recompute
// to the next. The sea path table alone is emptied by every network build;
// its indices hold within that build, and readers check them against its
// count.
//
// Every accessor checks its index: a bad one is a fault of the caller,
// written to the trace, and answers null. The data layer never asks the
// player anything.

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "countries/country_types.h"
#include "countries/supply_sources_list.h"
#include "game/supply_flags.h"
#include "game/supply_types.h"

namespace veltrana {

class Session;
class TGovernedArea;
class TSubCountry;
class TMinorCountry;
class TUnit;
class TUnitStack;
struct TSupplyTables;
class TSupplySearch;
class TSupplyStepRecorder;

// A unit stack made when first used: most paths and links never supply a
// unit, and a path table holds thousands of them.
class TLazyUnitStack {
 public:
  TLazyUnitStack();
  ~TLazyUnitStack();
  TLazyUnitStack(TLazyUnitStack&&) noexcept;
  TLazyUnitStack& operator=(TLazyUnitStack&&) noexcept;

  TUnitStack& Get();
  // Null while nothing was ever added.
  TUnitStack* Peek() const { return FStack.get(); }

 private:
  std::unique_ptr<TUnitStack> FStack;
};

// What supplies a unit or a source.
struct TSupplyPath {
  bool Defined = false;
  // Work mark of the unit searches.
  bool FindPath = false;
  bool NeedsToFindPath = false;
  // A path a restored game's file kept: the first pass over the units takes
  // a unit's as the saved game left it, without a search (once); a source's
  // is checked by its railway as the build that found it left it, whatever
  // its kind.
  bool KeptFromFile = false;
  std::int32_t Connection = -1;
  TLazyUnitStack SuppliedUnits;
  TSupplyPathTypes SPType = TSupplyPathTypes::sptPure;
  // A power of the other side stands for none: mcChina in the paths of Axis
  // sources, mcGermany in those of Allied sources.
  TMajorCountries CoopMP1 = TMajorCountries::mcGermany;
  TMajorCountries CoopMP2 = TMajorCountries::mcGermany;
  TMajorCountries CoopMP3 = TMajorCountries::mcGermany;
  std::uint8_t AlignC = 0;

  // Not defined, to be looked for.
  void Mark() {
    Defined = false;
    NeedsToFindPath = true;
  }
  // Marked and without a connection.
  void Reset() {
    Mark();
    Connection = -1;
  }
  // The rank of the source the path ends at.
  TSupplyTypes SupplySourceType(const TSupplyTables& Tables) const;
};

class TSupplyPathTable {
 public:
  explicit TSupplyPathTable(const char* Name) : FName(Name) {}
  // Appends a path and answers its index.
  std::int32_t Add(TSupplyPath&& Path = {});
  std::int32_t Count() const { return static_cast<std::int32_t>(FCount); }
  // Null, with a trace line, for an index outside the table.
  TSupplyPath* GetItem(std::int32_t Index) {
    return const_cast<TSupplyPath*>(std::as_const(*this).GetItem(Index));
  }
  const TSupplyPath* GetItem(std::int32_t Index) const {
    if (Index < 0 || Index >= Count()) [[unlikely]]
      return BadIndex(Index);
    const auto at = static_cast<std::size_t>(Index);
    return &FBlocks[at >> kBlockBits][at & (kBlock - 1)];
  }
  // The sea path table is emptied at the start of every network build.
  void Clear();

 private:
  // Traces the index; null.
  const TSupplyPath* BadIndex(std::int32_t Index) const;

  const char* FName;
  // Blocks of kBlock paths, each made once and never moved: a path stays
  // where it is as the table grows, and its index finds it with a shift and
  // a mask (the searches look paths up all the time).
  static constexpr std::size_t kBlockBits = 8;
  static constexpr std::size_t kBlock = std::size_t{1} << kBlockBits;
  std::vector<std::unique_ptr<TSupplyPath[]>> FBlocks;
  std::size_t FCount = 0;
};

class TSupplyLink {
 public:
  TSupplyLinkTypes LinkType = TSupplyLinkTypes::sltBasic;
  TSupplyNode StartNode;
  TSupplyNode EndNode;
  bool Valid = true;
  bool ValidatedLink = true;
  // The hexes of a basic or rail link; none on an overseas link.
  std::optional<std::vector<TLinkHex>> LandLink;
  // The sea areas of an overseas link; none on a land link.
  std::optional<std::vector<std::uint8_t>> SeaLink;
  TSupplyTypes OSSupplySource = TSupplyTypes::sptPrimary;
  TLazyUnitStack SuppliedUnits;
};

// The links of a connection, from the supplied end. An overseas connection
// shares, as its last link, the land link of the far port's connection.
class TSupplyLinkTable {
 public:
  TSupplyLink& Add(TSupplyLinkTypes LnkType, const TSupplyNode& SNode, const TSupplyNode& ENode,
                   TSupplyTypes SSType, bool LandLnk);
  void AddShared(std::shared_ptr<TSupplyLink> Link) { FLinks.push_back(std::move(Link)); }
  std::int32_t Count() const { return static_cast<std::int32_t>(FLinks.size()); }
  // Null, with a trace line, for an index outside the table.
  TSupplyLink* GetItem(std::int32_t Index) const;
  std::shared_ptr<TSupplyLink> Share(std::int32_t Index) const;

 private:
  std::vector<std::shared_ptr<TSupplyLink>> FLinks;
};

struct TSupplyConnection {
  TConnectionTypes ConnectionType = TConnectionTypes::ptUnitPrimary;
  std::int32_t EndSupplySource = -1;
  std::int32_t PriSupplySource = -1;
  bool Goes_Overseas = false;
  bool Valid = true;
  bool ValidatedConnect = true;
  TSupplyLinkTable Links;
  TLazyUnitStack SuppliedUnits;
};

class TConnections {
 public:
  TSupplyConnection& Add(TConnectionTypes ConnType, std::int32_t SS, bool OverseasConn);
  std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
  TSupplyConnection* GetItem(std::int32_t Index) {
    return const_cast<TSupplyConnection*>(std::as_const(*this).GetItem(Index));
  }
  const TSupplyConnection* GetItem(std::int32_t Index) const {
    if (Index < 0 || Index >= Count()) [[unlikely]]
      return BadIndex(Index);
    return &FItems[static_cast<std::size_t>(Index)];
  }
  // Drops the connections appended after the first Count: only a supply
  // trial does this, taking back what its searches appended.
  void TakeBackTo(std::int32_t Count);
  // Keeps the connections Used marks (one mark per connection), in their
  // order; answers each old index's new one, -1 for a connection dropped.
  std::vector<std::int32_t> KeepOnly(const std::vector<bool>& Used);

 private:
  // Traces the index; null.
  static const TSupplyConnection* BadIndex(std::int32_t Index);

  std::deque<TSupplyConnection> FItems;
};

class TSupply_Source {
 public:
  static constexpr int kCoopSlots = 4;
  static constexpr int kAlignedSlots = 20;

  std::string FName;
  std::int32_t Column = 0;
  std::int32_t Row = 0;
  // -1 for a city or capital, else the number of the HQ unit.
  std::int32_t UnitID = -1;
  TSubCountry* BelongsTo = nullptr;
  std::int32_t MasterIndex = -1;
  TNodeTypes SourceNodeType = TNodeTypes::nodCityPrimary;
  bool PrimarySupply = true;
  bool FailedRailLand = false;
  // The last railway search from this source found nothing: whatever paths
  // it holds were saved from that search's list, never found by rail, so the
  // next build searches again instead of keeping them.
  bool RailSearchFailed = false;
  // The paths of a source that is not primary, indices into the path table.
  std::int32_t PurePathIndex = -1;
  std::int32_t MixedPathIndex = -1;
  std::array<std::int32_t, kCoopSlots> CoopPath{-1, -1, -1, -1};
  std::array<std::uint8_t, kCoopSlots> Coops{};
  std::array<std::int32_t, kAlignedSlots> AlignedPath{};
  std::array<std::int32_t, kAlignedSlots> AlignedMinC{};
  std::vector<TReachablePort> ReachablePorts;
  // Units supplied by this source as their primary, respectively secondary
  // or tertiary, source. Fill them through TSupplyTables::AddSuppliedUnit,
  // which keeps the index of the sources holding each unit.
  TLazyUnitStack SuppliedUnitsPrime;
  TLazyUnitStack SuppliedUnitsSecond;
  TSupplySourcesList SuppliedSupplySources1;
  TSupplySourcesList SuppliedSupplySources2;

  // Every path the source owns, in the order pure, mixed, coop 1 to 4,
  // aligned 1 to 20; empty for a primary source. Held in place (the
  // recompute asks it of every source, again and again).
  class TAllPaths {
   public:
    const std::int32_t* begin() const { return paths_.data(); }
    const std::int32_t* end() const { return paths_.data() + count_; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    std::int32_t operator[](std::size_t slot) const { return paths_[slot]; }
    void push_back(std::int32_t path) { paths_[count_++] = path; }

   private:
    std::array<std::int32_t, 2 + kCoopSlots + kAlignedSlots> paths_{};
    std::size_t count_ = 0;
  };
  TAllPaths AllPaths() const;
  // The first defined path: pure (PathType 1), coop (2), and unless
  // OnlyMajorPowerSource aligned (3) and mixed (4). None: -1 and 0.
  std::int32_t BestPathIndex(const TSupplyTables& Tables, bool OnlyMajorPowerSource,
                             std::uint8_t& PathType) const;
  // The connection by which the source supplies country MinC; -1 for none.
  std::int32_t FindCountryConnection(const TSupplyTables& Tables, const TMinorCountry& MinC) const;
  bool InReachablePorts(std::int32_t PortIndex) const;
};

class TSupplySources {
 public:
  // A source at the hex for the unit (UnitID -1 for a city) and the country
  // it serves, appended to the table. A source that is not primary owns 26
  // paths, appended to the path table in the order pure, mixed, four coop,
  // twenty aligned, each still to be found. Callers set SourceNodeType.
  TSupply_Source& Create(TSupplyPathTable& Paths, std::string Name, std::int32_t Column,
                         std::int32_t Row, std::int32_t UnitID, TSubCountry* Owner, bool Primary);
  std::int32_t Count() const { return static_cast<std::int32_t>(FSources.size()); }
  // Null, with a trace line, for an index outside the table.
  TSupply_Source* GetItem(std::int32_t Index) const {
    if (Index < 0 || Index >= Count()) [[unlikely]]
      return BadIndex(Index);
    return FSources[static_cast<std::size_t>(Index)].get();
  }
  // The first city source at the hex: a capital's primary source, which
  // precedes its secondary one.
  TSupply_Source* FindCapitalSupplySource(TSmallPoint Cap) const;

 private:
  // Traces the index; null.
  static TSupply_Source* BadIndex(std::int32_t Index);

  std::vector<std::unique_ptr<TSupply_Source>> FSources;
};

// The per-hex table of the searches over the whole map, in a primary and a
// secondary layer. Made on first use: most games never reach it.
class TSupplyHexList {
 public:
  TSupplyHex* GetItem(std::int32_t Column, std::int32_t Row, bool Secondary);
  void SetItem(std::int32_t Column, std::int32_t Row, bool Secondary, const TSupplyHex& Hex);
  bool GetUsed(std::int32_t Column, std::int32_t Row, bool Secondary) const;
  void SetUsed(std::int32_t Column, std::int32_t Row, bool Secondary, bool Value);
  void Clear();
  std::vector<std::int32_t> SupplyUnitList;

 private:
  static std::int32_t Slot(std::int32_t Column, std::int32_t Row, bool Secondary);
  std::vector<TSupplyHex> FHexes;
  std::vector<bool> FUsed;
};

class TSupplyTraceHexList {
 public:
  void Add(const TSupplyHex& Hex) { FItems.push_back(Hex); }
  std::int32_t Count() const { return static_cast<std::int32_t>(FItems.size()); }
  void Clear() { FItems.clear(); }
  bool Search(TSmallPoint Location, std::int32_t& Index, TSupplyHex& Entry) const;

 private:
  std::vector<TSupplyHex> FItems;
};

// One set of supply tables per game, with the change flags and the state
// of the one search that runs at a time.
struct TSupplyTables {
  explicit TSupplyTables(Session& InSession);
  ~TSupplyTables();
  TSupplyTables(const TSupplyTables&) = delete;
  TSupplyTables& operator=(const TSupplyTables&) = delete;

  Session& session;
  TSupplyPathTable Paths{"TSupplyPathTable"};
  TSupplyPathTable SeaPaths{"TSupplyPathTable"};
  TSupplySources Sources;
  TConnections Connections;
  TSupplyHexList HexList;
  TSupplyTraceHexList TraceHexList;
  TSupplyFlags Flags;
  // Per country id: the country takes part in the present recompute.
  std::array<bool, 256> SupplyCountries{};
  // The countries above are a restored game's, as the game saved them: its
  // first recompute takes them instead of choosing them again, since the
  // choice depends on the phase in which it was last made.
  bool SupplyCountriesKept = false;
  // Per country id: the country never takes part in supply.
  std::array<bool, 256> SupplyExcluded{};
  // Per major power and per other country id: which ports of the map's port
  // list the rail search reached; sized to that list when cleared.
  std::array<std::vector<bool>, kMajorCountryCount> MajorPortFlags;
  std::array<std::vector<bool>, 256> CountryPortFlags;
  // Per country id, the sea areas it may trace through, as asked when the
  // sea-area tables were set up for the present build.
  std::array<std::bitset<kSeaAreaSupplyRows>, 256> SeaTraceable{};
  // The timing text of the last recompute ("Supply: ..."), for the debug
  // panel.
  std::string DebugText;
  // Sees the steps of each recompute (tests); null for none.
  TSupplyStepRecorder* StepRecorder = nullptr;
  // On while the naval digressions rebuild a moving stack: the passes over
  // the map then leave every unit that needs supply as it is.
  bool NavalStackRebuild = false;

  TSupplySearch& Search();
  // A trial's searches run in a search state of their own (a spare, kept
  // for the next trial), so the game's is left as it was. Begin puts it in
  // place and answers the game's; End puts the game's back.
  std::unique_ptr<TSupplySearch> BeginTrialSearch();
  void EndTrialSearch(std::unique_ptr<TSupplySearch> Outer);
  // A trial is open: it takes back what its searches append by the count of
  // connections it began with, so none may be dropped meanwhile.
  bool TrialOpen() const { return FTrials > 0; }

  // Adds U to a source's stack (Prime: SuppliedUnitsPrime, else
  // SuppliedUnitsSecond) and remembers that the source holds it.
  void AddSuppliedUnit(TSupply_Source& Source, TUnit& U, bool Prime);
  // The sources whose stacks may hold unit UnitID, in the order they got it.
  const std::vector<std::int32_t>* SourcesHolding(std::int32_t UnitID) const;
  // False only when the source surely holds the unit in neither of its
  // stacks (every source that holds a unit is noted as holding it).
  bool MayHoldUnit(std::int32_t UnitID, std::int32_t Source) const;
  void ForgetSourcesHolding(std::int32_t UnitID);
  void KeepSourceHolding(std::int32_t UnitID, std::int32_t Source);
  // The sources a list names, in its order; entries naming no source are
  // left out.
  std::vector<TSupply_Source*> SourcesOf(const TSupplySourcesList& List);

  // A bad index of one of the tables: a caller's fault, written to the trace.
  void IndexFault(const char* Table, std::int32_t Index) const;

 private:
  std::unique_ptr<TSupplySearch> FSearch;
  std::unique_ptr<TSupplySearch> FSpareSearch;
  std::vector<std::vector<std::int32_t>> FHolding;
  std::int32_t FTrials = 0;
};

// The end of a recompute: the connections that no path of the path or sea
// path tables names are dropped, the others keep their order, and every path
// names its connection's new index. Nothing while a trial is open.
void DropUnnamedConnections(TSupplyTables& Tables);
// The session's supply tables, made when first asked for.
TSupplyTables& SupplyTables(Session& session);
// The unit's own path; null for a unit that has none.
TSupplyPath* UnitSupplyPath(const TUnit& U);
// The source of an HQ; null for other units.
TSupply_Source* HQSource(const TUnit& U);

// A city source for every city of the map, in the order of the map's city
// list, with a capital's secondary source right after its primary one; the
// city keeps its primary source's index, the capital's country its
// secondary one's.
// A capital the game made (Vichy) gets its secondary source later, through
// AddCapitalSupplySource once the HQs have theirs: LaterCapital, when given,
// is left out here, so that a restore numbers the sources as the game that
// made the capital did.
void CreateCitySupplySources(Session& session, TSmallPoint LaterCapital = kNoHex);
// The secondary source of a city that has just become a capital, appended to
// the table; nothing while the city sources are not made yet or the capital
// has its source already.
void AddCapitalSupplySource(Session& session, TSmallPoint Capital);
// Every path still to be found takes the "no power" mark of its source's
// side as the side stands now: a source made before its country was aligned
// must read like one made after.
void MarkUnfoundPathsNoPower(TSupplyTables& Tables);
// A country made a minor country or a territory is a new object: its sources
// serve the new one, or no country at all once it is a territory, as sources
// made after the change do.
void ReplaceSupplySourceOwner(Session& session, const TGovernedArea* Old, TGovernedArea* New);

}  // namespace veltrana
