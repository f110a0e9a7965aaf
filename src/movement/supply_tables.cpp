/*
 * Keeps one game's supply network in tables whose entries name each other by number: a source owns
 * paths, a path names a connection, and a connection names the source it ends at and the links it
 * runs over. City and capital sources are made from the map's city list, and a source that is not
 * primary gets its whole block of paths with it. A source's number is its position in the table,
 * but connections can be renumbered, and then the paths naming them are rewritten in the same
 * step. A lookup with a number outside its table answers null and leaves a trace line. The tables
 * also own the current search object, which a trial swaps for another and later gives back.
 */
#include "game/supply_tables.h"

#include <algorithm>
#include <string>
#include <utility>

#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "game/session.h"
#include "movement/supply_search.h"
#include "units/unit.h"
#include "units/unit_stack.h"
#include "units/unit_table.h"
#include "world/map.h"
#include "world/site.h"

namespace veltrana {

namespace {

// A power of the other side stands for "no power" in a source's paths.
TMajorCountries NonePower(const TSubCountry* Owner) {
  // A source without an owner, or with one of any side but the Axis, gets mcGermany.
  return Owner != nullptr && Owner->Side() == TSides::sdAxis ? TMajorCountries::mcChina
                                                             : TMajorCountries::mcGermany;
}

// Defined is left as constructed, so DefinedPath passes over the path until a search fills it in,
// while NeedsToFindPath tells the search that there is work to do.
TSupplyPath UnfoundPath(TSupplyPathTypes Type, TMajorCountries None) {
  TSupplyPath path;
  path.NeedsToFindPath = true;
  path.SPType = Type;
  path.CoopMP1 = path.CoopMP2 = path.CoopMP3 = None;
  return path;
}

// The path at Index when it is defined; a source without paths (-1) has none.
const TSupplyPath* DefinedPath(const TSupplyTables& Tables, std::int32_t Index) {
  // The negative test comes first because -1 is an ordinary value here, and an index out of range
  // would write a trace line.
  if (Index < 0) return nullptr;
  const TSupplyPath* path = Tables.Paths.GetItem(Index);
  return path != nullptr && path->Defined ? path : nullptr;
}

}  // namespace

// The special members are defined here, where TUnitStack is a complete type, because the
// unique_ptr has to be able to delete it.
TLazyUnitStack::TLazyUnitStack() = default;
TLazyUnitStack::~TLazyUnitStack() = default;
TLazyUnitStack::TLazyUnitStack(TLazyUnitStack&&) noexcept = default;
TLazyUnitStack& TLazyUnitStack::operator=(TLazyUnitStack&&) noexcept = default;

// The stack is made on first use, so a source that supplies nothing holds only a null pointer.
TUnitStack& TLazyUnitStack::Get() {
  if (!FStack) FStack = std::make_unique<TUnitStack>();
  return *FStack;
}

// The answer comes from the kind of connection the path uses. A path without a connection, a
// connection number outside the table and every kind not listed all answer sptPrimary, so that
// value alone does not prove that a connection exists.
TSupplyTypes TSupplyPath::SupplySourceType(const TSupplyTables& Tables) const {
  if (Connection < 0) return TSupplyTypes::sptPrimary;
  const TSupplyConnection* connection = Tables.Connections.GetItem(Connection);
  if (connection == nullptr) return TSupplyTypes::sptPrimary;
  switch (connection->ConnectionType) {
    case TConnectionTypes::ptSecondaryPrimary:
      return TSupplyTypes::sptSecondary;
    case TConnectionTypes::ptTertiarySecondary:
    case TConnectionTypes::ptTertiaryTertiary:
      return TSupplyTypes::sptTertiary;
    default:
      return TSupplyTypes::sptPrimary;
  }
}

std::int32_t TSupplyPathTable::Add(TSupplyPath&& Path) {
  // After a Clear the old blocks are still there while FCount is 0, so a new block is added only
  // when the kept ones are full.
  if (FCount == FBlocks.size() * kBlock) FBlocks.push_back(std::make_unique<TSupplyPath[]>(kBlock));
  // The high bits of the number pick the block and the low bits the place in it. With blocks of
  // 256, for example, path 300 would be block 1, place 44. Blocks never move as the table grows,
  // so a pointer to a path stays good.
  FBlocks[FCount >> kBlockBits][FCount & (kBlock - 1)] = std::move(Path);
  ++FCount;
  return Count() - 1;
}

// Every path number handed out before is out of range after this, or soon names another path, so
// whoever holds one must drop it too.
void TSupplyPathTable::Clear() {
  // The blocks stay for the next build; the paths in them are emptied.
  for (std::size_t i = 0; i < FCount; ++i) FBlocks[i >> kBlockBits][i & (kBlock - 1)] = {};
  FCount = 0;
}

// FName tells the tables of this class apart in the trace. The session is tested first because the
// table can be asked while none is current, and then the fault passes without a line.
const TSupplyPath* TSupplyPathTable::BadIndex(std::int32_t Index) const {
  if (HasCurrentSession()) {
    CurrentSession().Trace().Line(std::string("[") + FName +
                                  ".GetItem]: Index out of range = " + std::to_string(Index));
  }
  return nullptr;
}

// Just one of LandLink and SeaLink is set, and it starts empty for the caller to fill. The
// reference stays good while the table grows, because each link has its own allocation.
TSupplyLink& TSupplyLinkTable::Add(TSupplyLinkTypes LnkType, const TSupplyNode& SNode,
                                   const TSupplyNode& ENode, TSupplyTypes SSType, bool LandLnk) {
  auto link = std::make_shared<TSupplyLink>();
  link->LinkType = LnkType;
  link->StartNode = SNode;
  link->EndNode = ENode;
  link->OSSupplySource = SSType;
  if (LandLnk) {
    link->LandLink.emplace();
  } else {
    link->SeaLink.emplace();
  }
  FLinks.push_back(std::move(link));
  return *FLinks.back();
}

TSupplyLink* TSupplyLinkTable::GetItem(std::int32_t Index) const {
  if (Index < 0 || Index >= Count()) {
    if (HasCurrentSession()) {
      CurrentSession().Trace().Line("[TSupplyLinkTable.GetItem]: Index out of range = " +
                                    std::to_string(Index));
    }
    return nullptr;
  }
  return FLinks[static_cast<std::size_t>(Index)].get();
}

// Gives the caller a share in the link, which then lives on even if the table lets go of it.
// GetItem is asked first for its range check and trace line.
std::shared_ptr<TSupplyLink> TSupplyLinkTable::Share(std::int32_t Index) const {
  if (GetItem(Index) == nullptr) return nullptr;
  return FLinks[static_cast<std::size_t>(Index)];
}

TSupplyConnection& TConnections::Add(TConnectionTypes ConnType, std::int32_t SS,
                                     bool OverseasConn) {
  TSupplyConnection& connection = FItems.emplace_back();
  connection.ConnectionType = ConnType;
  // End and primary source start out the same. ConnectionServesSource reads PriSupplySource to
  // find whose primary is behind a connection, so for an end source that is not primary the caller
  // has to set it.
  connection.EndSupplySource = SS;
  connection.PriSupplySource = SS;
  connection.Goes_Overseas = OverseasConn;
  return connection;
}

// Drops the connections appended since Count was noted: with 120 noted and 123 present, numbers
// 122, 121 and 120 go. A negative Count empties the table and one above the present count changes
// nothing. Paths must no longer name the dropped numbers.
void TConnections::TakeBackTo(std::int32_t Count) {
  while (this->Count() > std::max(Count, 0)) FItems.pop_back();
}

// Closes the gaps in place, keeps the order and answers the new number of each old one, -1 for
// those dropped. Used {true, false, true} gives {0, -1, 1} and leaves two connections. An entry
// beyond the end of Used counts as unused.
std::vector<std::int32_t> TConnections::KeepOnly(const std::vector<bool>& Used) {
  std::vector<std::int32_t> moved(FItems.size(), -1);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (i >= Used.size() || !Used[i]) continue;
    // The target is never above the entry being read, so nothing unread is overwritten. An entry
    // already in its place is left alone, since moving it onto itself could empty it.
    if (kept != i) FItems[kept] = std::move(FItems[i]);
    moved[i] = static_cast<std::int32_t>(kept++);
  }
  while (FItems.size() > kept) FItems.pop_back();
  return moved;
}

// Works in three passes: mark the connections that a path names, close the gaps, then give the
// paths the new numbers.
void DropUnnamedConnections(TSupplyTables& Tables) {
  // An open trial has noted the connection count and the numbers its kept paths held. Renumbering
  // now would make it put back numbers that mean something else.
  if (Tables.TrialOpen()) return;
  const std::int32_t count = Tables.Connections.Count();
  std::vector<bool> used(static_cast<std::size_t>(count), false);
  bool unnamed = false;
  // Land and sea paths share the one connection table, so both have to be visited when marking and
  // again when renumbering.
  const auto eachPath = [&Tables](auto&& Visit) {
    for (TSupplyPathTable* table : {&Tables.Paths, &Tables.SeaPaths}) {
      for (std::int32_t i = 0; i < table->Count(); ++i) Visit(*table->GetItem(i));
    }
  };
  // A path kept to be looked for again keeps its connection as well: the
  // search may still read it.
  eachPath([&](const TSupplyPath& Path) {
    if (Path.Connection >= 0 && Path.Connection < count)
      used[static_cast<std::size_t>(Path.Connection)] = true;
  });
  for (const bool named : used) unnamed = unnamed || !named;
  if (!unnamed) return;
  // Only the numbers in the two path tables are brought up to date below. One remembered
  // elsewhere, as in a walk key of the hex cache, is not.
  const std::vector<std::int32_t> moved = Tables.Connections.KeepOnly(used);
  // A connection named by a path was marked above, so its new number is never -1. Numbers outside
  // the old table stay as they are.
  eachPath([&](TSupplyPath& Path) {
    if (Path.Connection >= 0 && Path.Connection < count)
      Path.Connection = moved[static_cast<std::size_t>(Path.Connection)];
  });
}

const TSupplyConnection* TConnections::BadIndex(std::int32_t Index) {
  if (HasCurrentSession()) {
    CurrentSession().Trace().Line("[TConnections.GetItem]: Index out of range = " +
                                  std::to_string(Index));
  }
  return nullptr;
}

TSupply_Source::TAllPaths TSupply_Source::AllPaths() const {
  TAllPaths paths;
  // Create gives a source either all its paths or none, so the pure path's number stands for the
  // whole block.
  if (PurePathIndex < 0) return paths;
  paths.push_back(PurePathIndex);
  paths.push_back(MixedPathIndex);
  for (const std::int32_t path : CoopPath) paths.push_back(path);
  for (const std::int32_t path : AlignedPath) paths.push_back(path);
  return paths;
}

// Takes the first defined path in a fixed order of preference, without comparing costs. PathType
// tells which kind it was: 1 pure, 2 coop, 3 aligned, 4 mixed, 0 none. It is set before each group
// is tried, so it is right at whichever return is taken. With OnlyMajorPowerSource the aligned and
// mixed paths are not looked at.
std::int32_t TSupply_Source::BestPathIndex(const TSupplyTables& Tables, bool OnlyMajorPowerSource,
                                           std::uint8_t& PathType) const {
  PathType = 1;
  if (DefinedPath(Tables, PurePathIndex)) return PurePathIndex;
  PathType = 2;
  for (std::int32_t path : CoopPath)
    if (DefinedPath(Tables, path)) return path;
  if (!OnlyMajorPowerSource) {
    PathType = 3;
    for (std::int32_t path : AlignedPath)
      if (DefinedPath(Tables, path)) return path;
    PathType = 4;
    if (DefinedPath(Tables, MixedPathIndex)) return MixedPathIndex;
  }
  PathType = 0;
  return -1;
}

// Finds the connection by which this source is supplied on behalf of MinC, or -1. The kinds of
// path are tried from the most general to the most shared, and a path that is not defined never
// counts.
std::int32_t TSupply_Source::FindCountryConnection(const TSupplyTables& Tables,
                                                   const TMinorCountry& MinC) const {
  const TSupplyPath* pure = DefinedPath(Tables, PurePathIndex);
  // The pure path of a source owned by a major power serves whichever country asks; side and
  // relations are not tested here.
  if (pure != nullptr && BelongsTo != nullptr && BelongsTo->AsMajorCountry() != nullptr)
    return pure->Connection;
  const TMajorCountry* major = MinC.AsMajorCountry();
  if (major == nullptr) {
    if (pure != nullptr && BelongsTo == &MinC) return pure->Connection;
    // AlignedMinC runs parallel to AlignedPath and names the country each slot is for. Empty slots
    // are skipped, not taken as the end.
    for (int slot = 0; slot < kAlignedSlots; ++slot) {
      const TSupplyPath* path = DefinedPath(Tables, AlignedPath[static_cast<std::size_t>(slot)]);
      if (path != nullptr && AlignedMinC[static_cast<std::size_t>(slot)] == MinC.ID)
        return path->Connection;
    }
    return -1;
  }
  // A major power is matched against the powers noted on each path: two for a coop path, one for
  // an aligned path, three for the mixed one. A pure path owned by a minor country does not serve
  // it.
  const TMajorCountries mc = major->Value;
  for (std::int32_t index : CoopPath) {
    const TSupplyPath* path = DefinedPath(Tables, index);
    if (path != nullptr && (path->CoopMP1 == mc || path->CoopMP2 == mc)) return path->Connection;
  }
  for (std::int32_t index : AlignedPath) {
    const TSupplyPath* path = DefinedPath(Tables, index);
    if (path != nullptr && path->CoopMP1 == mc) return path->Connection;
  }
  const TSupplyPath* mixed = DefinedPath(Tables, MixedPathIndex);
  if (mixed != nullptr && (mixed->CoopMP1 == mc || mixed->CoopMP2 == mc || mixed->CoopMP3 == mc))
    return mixed->Connection;
  return -1;
}

bool TSupply_Source::InReachablePorts(std::int32_t PortIndex) const {
  for (const TReachablePort& port : ReachablePorts)
    if (port.Port_Index == PortIndex) return true;
  return false;
}

TSupply_Source& TSupplySources::Create(TSupplyPathTable& Paths, std::string Name,
                                       std::int32_t Column, std::int32_t Row, std::int32_t UnitID,
                                       TSubCountry* Owner, bool Primary) {
  auto source = std::make_unique<TSupply_Source>();
  source->FName = std::move(Name);
  source->Column = Column;
  source->Row = Row;
  source->UnitID = UnitID;
  source->BelongsTo = Owner;
  // The node type is set to a city primary even for a source that is not primary, so the caller
  // must correct it, as CreateCapitalSource does.
  source->SourceNodeType = TNodeTypes::nodCityPrimary;
  source->PrimarySupply = true;
  // Taken before the source is appended, so the number equals its position, which GetItem relies
  // on.
  source->MasterIndex = Count();
  if (!Primary) {
    using enum TSupplyPathTypes;
    const TMajorCountries none = NonePower(Owner);
    source->PrimarySupply = false;
    // The paths are appended in one run. If the pure path is 260, the mixed one is 261, the four
    // coop paths 262 to 265 and the twenty aligned ones 266 to 285.
    source->PurePathIndex = Paths.Add(UnfoundPath(sptPure, none));
    source->MixedPathIndex = Paths.Add(UnfoundPath(sptMixed, none));
    for (std::int32_t& path : source->CoopPath) path = Paths.Add(UnfoundPath(sptCoop, none));
    for (std::int32_t& path : source->AlignedPath) path = Paths.Add(UnfoundPath(sptAligned, none));
  }
  FSources.push_back(std::move(source));
  return *FSources.back();
}

TSupply_Source* TSupplySources::BadIndex(std::int32_t Index) {
  if (HasCurrentSession()) {
    CurrentSession().Trace().Line("[TSupplySources.GetItem]: Index out of range = " +
                                  std::to_string(Index));
  }
  return nullptr;
}

// Answers the first city source at the hex, which is the primary one, since a capital's secondary
// source is created after it. Sources of HQ units on the same hex are passed over by their UnitID.
TSupply_Source* TSupplySources::FindCapitalSupplySource(TSmallPoint Cap) const {
  for (const auto& source : FSources) {
    if (source->UnitID == -1 && source->Column == Cap.x && source->Row == Cap.y)
      return source.get();
  }
  return nullptr;
}

std::int32_t TSupplyHexList::Slot(std::int32_t Column, std::int32_t Row, bool Secondary) {
  if (!TMap::LegalHex(Column, Row)) return -1;
  // The secondary half follows the whole primary half. On a map of 10 columns and 5 rows, column 3
  // of row 2 would be slot 23, and its secondary entry slot 73.
  return ((Secondary ? kMapRows : 0) + Row) * kMapColumns + Column;
}

TSupplyHex* TSupplyHexList::GetItem(std::int32_t Column, std::int32_t Row, bool Secondary) {
  const std::int32_t slot = Slot(Column, Row, Secondary);
  if (slot < 0) return nullptr;
  // Both halves are allocated at the first access, even if that only reads, so for a legal hex the
  // answer is never null.
  if (FHexes.empty()) FHexes.resize(static_cast<std::size_t>(2 * kMapRows * kMapColumns));
  return &FHexes[static_cast<std::size_t>(slot)];
}

void TSupplyHexList::SetItem(std::int32_t Column, std::int32_t Row, bool Secondary,
                             const TSupplyHex& Hex) {
  if (TSupplyHex* entry = GetItem(Column, Row, Secondary)) *entry = Hex;
}

// Unlike GetItem this allocates nothing: an empty list means that no hex is used.
bool TSupplyHexList::GetUsed(std::int32_t Column, std::int32_t Row, bool Secondary) const {
  const std::int32_t slot = Slot(Column, Row, Secondary);
  return slot >= 0 && !FUsed.empty() && FUsed[static_cast<std::size_t>(slot)];
}

void TSupplyHexList::SetUsed(std::int32_t Column, std::int32_t Row, bool Secondary, bool Value) {
  const std::int32_t slot = Slot(Column, Row, Secondary);
  if (slot < 0) return;
  if (FUsed.empty()) FUsed.resize(static_cast<std::size_t>(2 * kMapRows * kMapColumns));
  FUsed[static_cast<std::size_t>(slot)] = Value;
}

// The hex entries themselves stay as they were, which saves clearing two maps' worth of them. What
// is left in an entry is old until its used mark is set again, so ask GetUsed before reading one.
void TSupplyHexList::Clear() {
  SupplyUnitList.clear();
  FUsed.clear();
}

// On a miss Index is -1 and Entry keeps what the caller had in it.
bool TSupplyTraceHexList::Search(TSmallPoint Location, std::int32_t& Index,
                                 TSupplyHex& Entry) const {
  for (std::size_t i = 0; i < FItems.size(); ++i) {
    if (FItems[i].Location == Location) {
      Index = static_cast<std::int32_t>(i);
      Entry = FItems[i];
      return true;
    }
  }
  Index = -1;
  return false;
}

TSupplyTables::TSupplyTables(Session& InSession) : session(InSession) {}

void TSupplyTables::IndexFault(const char* Table, std::int32_t Index) const {
  session.Trace().Line(std::string("[") + Table +
                       ".GetItem]: Index out of range = " + std::to_string(Index));
}
// Defined here because the search object is complete only where its header is included.
TSupplyTables::~TSupplyTables() = default;

// Answers the search in force now. Do not hold the reference across the start or end of a trial,
// which puts another object in its place.
TSupplySearch& TSupplyTables::Search() {
  if (!FSearch) FSearch = std::make_unique<TSupplySearch>(session);
  return *FSearch;
}

// Puts a separate search in force and hands the outer one to the caller, who must give it back to
// EndTrialSearch. The spare comes back as the last trial left it; a trial inside another finds no
// spare and makes its own.
std::unique_ptr<TSupplySearch> TSupplyTables::BeginTrialSearch() {
  std::unique_ptr<TSupplySearch> trial = std::move(FSpareSearch);
  if (!trial) trial = std::make_unique<TSupplySearch>(session);
  // After the swap 'trial' holds the outer search, which is null if none had been asked for yet.
  std::swap(trial, FSearch);
  ++FTrials;
  return trial;
}

// Trials must end in the reverse order of their start. A null Outer is fine, as Search makes a new
// one when asked.
void TSupplyTables::EndTrialSearch(std::unique_ptr<TSupplySearch> Outer) {
  --FTrials;
  FSpareSearch = std::move(FSearch);
  FSearch = std::move(Outer);
}

// The unit goes into the source's stack and the source into the unit's list, so that MayHoldUnit
// can rule a source out without searching stacks.
void TSupplyTables::AddSuppliedUnit(TSupply_Source& Source, TUnit& U, bool Prime) {
  (Prime ? Source.SuppliedUnitsPrime : Source.SuppliedUnitsSecond).Get().Add(&U);
  KeepSourceHolding(U.ID, Source.MasterIndex);
}

std::vector<TSupply_Source*> TSupplyTables::SourcesOf(const TSupplySourcesList& List) {
  std::vector<TSupply_Source*> sources;
  // A negative count is raised to 0, since as a size it would become huge.
  sources.reserve(static_cast<std::size_t>(std::max(List.Count(), 0)));
  for (int k = 0; k < List.Count(); ++k)
    if (TSupply_Source* s = Sources.GetItem(List.GetItem(k)->SS_Index)) sources.push_back(s);
  return sources;
}

// FHolding is indexed by unit number and grows to fit: unit 12 needs 13 entries. A source is
// listed once however often the unit is added.
void TSupplyTables::KeepSourceHolding(std::int32_t UnitID, std::int32_t Source) {
  if (UnitID < 0) return;
  const auto id = static_cast<std::size_t>(UnitID);
  if (FHolding.size() <= id) FHolding.resize(id + 1);
  std::vector<std::int32_t>& holding = FHolding[id];
  for (std::int32_t index : holding)
    if (index == Source) return;
  holding.push_back(Source);
}

// Null means the unit number lies outside the table; a unit inside it can still have an empty
// list. The pointer is good only until the table grows.
const std::vector<std::int32_t>* TSupplyTables::SourcesHolding(std::int32_t UnitID) const {
  if (UnitID < 0 || static_cast<std::size_t>(UnitID) >= FHolding.size()) return nullptr;
  return &FHolding[static_cast<std::size_t>(UnitID)];
}

bool TSupplyTables::MayHoldUnit(std::int32_t UnitID, std::int32_t Source) const {
  // Units with a negative number are never recorded, so the answer has to be that the source may
  // hold them.
  if (UnitID < 0) return true;
  const std::vector<std::int32_t>* holding = SourcesHolding(UnitID);
  if (holding == nullptr) return false;
  for (const std::int32_t index : *holding)
    if (index == Source) return true;
  return false;
}

void TSupplyTables::ForgetSourcesHolding(std::int32_t UnitID) {
  if (UnitID >= 0 && static_cast<std::size_t>(UnitID) < FHolding.size())
    FHolding[static_cast<std::size_t>(UnitID)].clear();
}

// Asking creates the tables. Code that must not do so tests session.supplyTables itself.
TSupplyTables& SupplyTables(Session& session) {
  if (!session.supplyTables) session.supplyTables = std::make_unique<TSupplyTables>(session);
  return *session.supplyTables;
}

// The index is tested before the tables are asked for, so a unit without a path neither creates
// them nor writes a trace line.
TSupplyPath* UnitSupplyPath(const TUnit& U) {
  if (U.SupplyPathIndex < 0) return nullptr;
  return SupplyTables(U.GameSession()).Paths.GetItem(U.SupplyPathIndex);
}

TSupply_Source* HQSource(const TUnit& U) {
  if (U.HQSupplySource < 0) return nullptr;
  return SupplyTables(U.GameSession()).Sources.GetItem(U.HQSupplySource);
}

namespace {

// A capital's secondary source, after its city's primary one.
void CreateCapitalSource(TSupplyTables& Tables, TSmallPoint Capital, TGovernedArea* Area,
                         TSubCountry* Owner, const std::string& Name) {
  TSupply_Source& secondary =
      Tables.Sources.Create(Tables.Paths, Name, Capital.x, Capital.y, -1, Owner, false);
  secondary.SourceNodeType = TNodeTypes::nodCitySecondary;
  // The capital's own country keeps it: a capital of a sub-country (Vienna
  // in Germany's home) must not take over its home country's.
  if (TMinorCountry* country = Area != nullptr ? Area->AsMinorCountry() : nullptr)
    country->CapitalSupplyIndex = secondary.MasterIndex;
}

bool IsCapitalCity(TCityTypes Kind) {
  return Kind == TCityTypes::cyMinorCapital || Kind == TCityTypes::cyMajorCapital;
}

}  // namespace

// Gives every city a primary source and a capital a secondary one right after it, say 40 and 41.
// Nothing checks for sources already there, so a second call would double them. LaterCapital gets
// only its primary source here; AddCapitalSupplySource can add the other when its time comes.
void CreateCitySupplySources(Session& session, TSmallPoint LaterCapital) {
  if (!session.map) return;
  TMap& map = *session.map;
  TSupplyTables& tables = SupplyTables(session);
  for (std::int32_t i = 0; i < map.FCityList.Count(); ++i) {
    auto* city = dynamic_cast<TCity*>(map.FCityList.GetItem(i));
    if (city == nullptr) continue;
    const std::int32_t column = city->Location.x;
    const std::int32_t row = city->Location.y;
    TGovernedArea* area = map.GetHexCountry(column, row);
    TSubCountry* owner = area != nullptr ? area->AsSubCountry() : nullptr;
    const std::string name = map.GetCityPortName(column, row);
    TSupply_Source& primary =
        tables.Sources.Create(tables.Paths, name, column, row, -1, owner, true);
    city->SSIndex = primary.MasterIndex;
    if (!IsCapitalCity(map.GetCity(column, row)) || city->Location == LaterCapital) continue;
    CreateCapitalSource(tables, city->Location, area, owner, name);
  }
}

// May be called again for the same capital: it adds nothing once the secondary source exists. The
// owner is read from the map as it is now, so it can differ from that of the primary source.
void AddCapitalSupplySource(Session& session, TSmallPoint Capital) {
  if (!session.map || !session.supplyTables) return;
  TMap& map = *session.map;
  if (!TMap::LegalHex(Capital.x, Capital.y) || !IsCapitalCity(map.GetCity(Capital.x, Capital.y)))
    return;
  TSupplyTables& tables = *session.supplyTables;
  // The city sources are made once, with the map: before that there is
  // nothing to add to.
  const TSupply_Source* primary = tables.Sources.FindCapitalSupplySource(Capital);
  if (primary == nullptr) return;
  // The secondary source is always appended after the primary one, so the search can start just
  // behind it.
  for (std::int32_t i = primary->MasterIndex + 1; i < tables.Sources.Count(); ++i) {
    const TSupply_Source* s = tables.Sources.GetItem(i);
    if (s->UnitID == -1 && !s->PrimarySupply && s->Column == Capital.x && s->Row == Capital.y)
      return;
  }
  TGovernedArea* area = map.GetHexCountry(Capital.x, Capital.y);
  CreateCapitalSource(tables, Capital, area, area != nullptr ? area->AsSubCountry() : nullptr,
                      primary->FName);
}

// Old must still exist, as it is asked for its sub-country. With New null the sources are left
// without an owner. The paths are not touched here.
void ReplaceSupplySourceOwner(Session& session, const TGovernedArea* Old, TGovernedArea* New) {
  if (!session.supplyTables || Old == nullptr) return;
  const TSubCountry* old = Old->AsSubCountry();
  if (old == nullptr) return;
  TSupplySources& sources = session.supplyTables->Sources;
  for (std::int32_t i = 0; i < sources.Count(); ++i) {
    TSupply_Source* source = sources.GetItem(i);
    if (source->BelongsTo == old)
      source->BelongsTo = New != nullptr ? New->AsSubCountry() : nullptr;
  }
}

void MarkUnfoundPathsNoPower(TSupplyTables& Tables) {
  for (std::int32_t i = 0; i < Tables.Sources.Count(); ++i) {
    const TSupply_Source& source = *Tables.Sources.GetItem(i);
    if (source.PrimarySupply) continue;
    const TMajorCountries none = NonePower(source.BelongsTo);
    for (const std::int32_t index : source.AllPaths()) {
      TSupplyPath* path = Tables.Paths.GetItem(index);
      if (path != nullptr && !path->Defined) path->CoopMP1 = path->CoopMP2 = path->CoopMP3 = none;
    }
  }
}

}  // namespace veltrana
