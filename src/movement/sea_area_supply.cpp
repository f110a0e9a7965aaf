// The sea-area tables: which sea areas each country may trace through, and
// for each the shortest land leg from a port of its chain to a source.

#include "movement/sea_area_supply.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "countries/trace_passages.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "game/session.h"
#include "movement/rail_search_run.h"
#include "movement/rail_supply_path.h"
#include "movement/supply_search.h"
#include "game/supply_tables.h"
#include "movement/supply_validation.h"
#include "tables/sides.h"
#include "units/country_unit_list.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/map_queries.h"
#include "world/named_places.h"
#include "world/sea_area.h"
#include "world/site.h"

namespace veltrana {

namespace {

using TListMember = TSupplySourcesList TSubCountry::*;

// An entry's status is both a distance and a state. 0 is a sea area open to the country but not
// yet reached, 1 to 4 the length of the land leg from a port to its source, 5 a sea area the
// country may not trace through, and 6 one that is out of play. The comparisons below rely on this
// numbering: a lower number from 1 up is better, and anything from kSeaBlocked up is no distance.
constexpr std::uint8_t kSeaBlocked = 5;
constexpr std::uint8_t kSeaUnusable = 6;

// Leaves out 0 as well as 5 and 6, so an open sea area that no port has served yet never passes
// its entry on.
bool Reached(std::uint8_t Status) {
  return Status >= 1 && Status <= 4;
}

// A country in the power's force pool counts as aligned too, both for the Soviet port rule and for
// handing a power's sea areas to its minors.
bool Aligned(const TMajorCountry& P, const TGovernedArea& Country) {
  const TRelations r = P.GetRelations(Country.ID);
  return r == TRelations::crAligned || r == TRelations::crForcePool;
}

// The kinds of sources a port's search aims at.
enum TPortSourceKind : int {
  // The order of the values matters: Table sends a power's kinds from ossPortCoopPrimary upwards
  // to the impure table, so a new kind has to go on the right side of that value.
  ossPortOwnPrimary = 0,
  ossPortOwnAny = 1,
  ossPortCoopPrimary = 2,
  ossPortCoopAny = 3,
};

// One pass over the sea-area tables. Identify picks each country and its power, and
// FindPathFromPorts gathers the sources and walks the ports. For each usable port ValidatePortNode
// searches the land leg and writes its length into the adjoining sea areas, and
// PropagateSeaAreaSupply then spreads it from sea to sea. The methods share C, P, Column and the
// mode flags, so Identify must set these before any search. Init resets the tables; Identify does
// not, but improves on what earlier calls left in them.
class TSeaAreaBuild {
 public:
  explicit TSeaAreaBuild(Session& InSession)
      : session(InSession),
        tables(SupplyTables(InSession)),
        s(tables.Search()),
        countries(*InSession.countries),
        map(*InSession.map),
        places(SeaPassagePlaces(InSession)),
        blackSea(SeaAreaNamed("Black Sea")),
        caspian(SeaAreaNamed("Caspian Sea")) {}

  void Init();
  void Identify(bool Majors, bool PrimarySources, bool BasicPath, bool AllPorts);

 private:
  bool Supplying(const TGovernedArea& Area) const {
    return Area.ID < tables.SupplyCountries.size() && tables.SupplyCountries[Area.ID];
  }
  bool Chinese(const TGovernedArea& Area) const {
    return countries.Is(&Area, TNamedCountry::ncNationalistChina) ||
           countries.Is(&Area, TNamedCountry::ncCommunistChina);
  }
  std::int32_t SeaCount() const { return map.SeaAreas() != nullptr ? map.SeaAreas()->Count() : 0; }
  // The table a search of the kind writes for C: C's own for its own
  // sources and for any other country, its impure one for a power's
  // partners' sources.
  TSeaAreaSupply& Table(int Kind) const {
    // Only a major country has an impure table. For a minor each kind of search lands in its pure
    // one.
    TMajorCountry* major = C->AsMajorCountry();
    if (major != nullptr && Kind >= ossPortCoopPrimary) return major->SeaAreasImpureSP;
    return C->SeaAreasPureSP;
  }
  bool CanSailBetween(std::uint8_t A, std::uint8_t B);
  std::vector<TSupply_Source*> CollectPortSources(int Kind) const;
  void FindPathFromPorts(int Kind);
  // The ports a search may start from, in their order.
  std::vector<std::int32_t> CandidatePorts() const;
  bool PortSkipped(std::int32_t Port, TSmallPoint Hex) const;
  bool ValidatePortNode(int Kind, TSmallPoint Port, const std::vector<TSupply_Source*>& Sources);
  bool PortClosedTo(TSmallPoint Port) const;
  void PropagateSeaAreaSupply(int Kind);
  // The entries of From with status 1 to 4 copied into To where To has 0 or
  // a higher status.
  void CopyReached(const TSeaAreaSupply& From, TSeaAreaSupply& To) const;

  Session& session;
  TSupplyTables& tables;
  TSupplySearch& s;
  const CountryState& countries;
  TMap& map;
  // Gives 255 for a name the sea-area table lacks. The constructor calls this for blackSea and
  // caspian, and it reads map, so map must stay declared before those two members.
  std::uint8_t SeaAreaNamed(const char* Name) const {
    const std::int32_t id = map.SeaAreas() != nullptr ? map.SeaAreas()->FindSAID(Name) : -1;
    return id < 0 ? 255 : static_cast<std::uint8_t>(id);
  }

  TSeaPassagePlaces places;
  std::uint8_t blackSea;
  std::uint8_t caspian;

  // The search under way: the country, its power, and how it searches.
  TSubCountry* C = nullptr;
  // The power whose ports, rail scope and port flags the search uses: C itself for a major, the
  // controlling power for a minor, and China for Communist China. When null, FindPathFromPorts
  // does nothing.
  TMajorCountry* P = nullptr;
  bool SwedenOK = false;
  bool Majors = false;
  bool Primary = false;
  bool Basic = false;
  bool AllPorts = false;
  // Which half of every entry pair the pass reads and writes, basic or rail. The two never mix, so
  // a basic path cannot shorten a rail one.
  std::size_t Column = 0;
  // C's passages between sea areas, asked once a pair: -1 not asked.
  std::vector<std::int8_t> Sailable;
  // The country the Sailable answers belong to; a different C throws them away.
  const TSubCountry* SailableFor = nullptr;
  // No relation changes while supply is found: whether a port's holder is
  // neutral (by the holder's id) and whether the Soviet peace holds are
  // asked once per build (-1 not asked).
  mutable std::vector<std::int8_t> HolderNeutral;
  // Mutable, like HolderNeutral, because the const port tests fill it on first use. Both live as
  // long as this object, which is one call of IdentifySeaAreasSupply.
  mutable std::int8_t SovietPeace = -1;
  bool HolderIsNeutral(const TGovernedArea& Holder) const;
  bool SovietPeaceHolds() const {
    if (SovietPeace < 0) SovietPeace = SovietPeaceHoldsForSupply(countries) ? 1 : 0;
    return SovietPeace == 1;
  }
};

bool TSeaAreaBuild::HolderIsNeutral(const TGovernedArea& Holder) const {
  // A holder that is itself a sub-country answers for itself; any other area takes the neutrality
  // of its home country, and counts as not neutral when it has none.
  const auto ask = [&Holder] {
    const TSubCountry* sub = Holder.AsSubCountry();
    const TMinorCountry* home = Holder.HomeCountry();
    return sub != nullptr ? sub->Neutral() : home != nullptr && home->Neutral();
  };
  const std::size_t id = Holder.ID;
  // The cache is keyed by id, so it serves only the object that the country table holds under that
  // id. Any other object is asked directly, or it would read or store an answer that belongs to
  // another.
  if (countries.AllCountries.GetItem(Holder.ID) != &Holder) return ask();
  if (id >= HolderNeutral.size()) HolderNeutral.resize(id + 1, -1);
  if (HolderNeutral[id] < 0) HolderNeutral[id] = ask() ? 1 : 0;
  return HolderNeutral[id] == 1;
}

void TSeaAreaBuild::Init() {
  // Entries keep indexes into SeaPaths, so the paths may be emptied only together with the reset
  // of every entry to path -1 below.
  tables.SeaPaths.Clear();
  // The reachable ports name paths of the table just emptied.
  for (std::int32_t i = 0; i < tables.Sources.Count(); ++i)
    tables.Sources.GetItem(i)->ReachablePorts.clear();
  const TSeaAreaTable* seas = map.SeaAreas();
  const std::int32_t count = SeaCount();
  // In this scenario the legality flag is not consulted, and even rows beyond the sea-area table
  // are put to the country's own test.
  const bool allLegal = session.setup.scenario == TScenarioType::scGuadalcanal;
  for (int id = 0; id < countries.AllCountries.Count() && id < 256; ++id) {
    TGovernedArea* area = countries.AllCountries.GetItem(id);
    TSubCountry* country = area != nullptr ? area->AsSubCountry() : nullptr;
    if (country == nullptr || !Supplying(*country)) continue;
    TMajorCountry* major = country->AsMajorCountry();
    auto& traceable = tables.SeaTraceable[static_cast<std::size_t>(id)];
    // Cleared first, so that a sea area skipped below as unusable also reads as not traceable.
    traceable.reset();
    for (int sea = 0; sea < kSeaAreaSupplyRows; ++sea) {
      const TSeaArea* area = sea < count ? seas->GetItem(sea) : nullptr;
      std::uint8_t status = kSeaUnusable;
      if (sea != 9 && sea != 10 && (allLegal || (area != nullptr && area->LegalSeaArea))) {
        const bool can = country->CanTraceThroughSeaArea(static_cast<std::uint8_t>(sea));
        traceable.set(static_cast<std::size_t>(sea), can);
        status = can ? 0 : kSeaBlocked;
      }
      // The second field tells where an entry came from: a sea-area id for a neighbour, the count
      // itself for a port, and count + 1 for nowhere yet. With 80 sea areas, 80 would mark a port
      // and 81 an untouched entry. The fill covers both the basic and the rail column.
      const TSeaAreaSupplyEntry entry{status, static_cast<std::uint8_t>(count + 1), -1};
      country->SeaAreasPureSP[static_cast<std::size_t>(sea)].fill(entry);
      if (major != nullptr) major->SeaAreasImpureSP[static_cast<std::size_t>(sea)].fill(entry);
    }
  }
}

// The cache index is A times the row count plus B, so the pair is ordered: A to B and B to A are
// asked and remembered separately. Both must be below kSeaAreaSupplyRows, which the callers check
// first.
bool TSeaAreaBuild::CanSailBetween(std::uint8_t A, std::uint8_t B) {
  if (SailableFor != C) {
    Sailable.assign(static_cast<std::size_t>(kSeaAreaSupplyRows * kSeaAreaSupplyRows), -1);
    SailableFor = C;
  }
  std::int8_t& known = Sailable[static_cast<std::size_t>(A) * kSeaAreaSupplyRows + B];
  if (known < 0) known = CanMoveBetweenSeaAreas(session, places, *C, A, B, false) ? 1 : 0;
  return known == 1;
}

// Returns the goals of the land search by kind. Primary sources are taken as listed, while
// secondary ones must already be joined over land, except the home sources of a conquered country.
// The lists are simply appended, and an empty result makes FindPathFromPorts stop before it looks
// at a port.
std::vector<TSupply_Source*> TSeaAreaBuild::CollectPortSources(int Kind) const {
  std::vector<TSupply_Source*> found;
  const auto add = [&](const TSupplySourcesList& List) {
    for (TSupply_Source* source : tables.SourcesOf(List)) found.push_back(source);
  };
  // A source joined over land by a path of its own.
  const auto addJoined = [&](const TSupplySourcesList& List) {
    for (TSupply_Source* source : tables.SourcesOf(List)) {
      // A source with no defined path, no connection or one that goes overseas is left out, so
      // that a chain found here does not end at a source which itself hangs on a sea link.
      const TSupplyPath* pure = tables.Paths.GetItem(source->PurePathIndex);
      const TSupplyConnection* conn = pure != nullptr && pure->Defined && pure->Connection >= 0
                                          ? tables.Connections.GetItem(pure->Connection)
                                          : nullptr;
      if (conn != nullptr && !conn->Goes_Overseas) found.push_back(source);
    }
  };
  switch (Kind) {
    case ossPortOwnPrimary:
      add(C->PriSupCities);
      if (C->Conquered()) add(C->PriSupHomeCities);
      add(C->PriSupHQsTurn);
      add(C->PriSupAlignHQsTurn);
      break;
    case ossPortOwnAny:
      if (C->Conquered()) {
        add(C->SecSupHomeCities);
        add(C->SecSupHomeHQs);
      } else {
        addJoined(C->SecSupCitiesAll);
        addJoined(C->SecSupHQsAll);
      }
      break;
    case ossPortCoopPrimary:
      add(C->PriSupCoCoCities);
      add(C->PriSupCoCoHQsTurn);
      break;
    default:
      addJoined(C->SecSupCitiesAlignAll);
      addJoined(C->SecSupHQsAlignAll);
      addJoined(C->SecSupCitiesCoCoAll);
      addJoined(C->SecSupHQsCoCoAll);
      break;
  }
  return found;
}

// The results are indexes into the map's port list, which is also how the port flags are indexed.
// Without AllPorts only the supply ports of P are given, in their set order, and none once P is
// conquered. The order counts because ValidatePortNode keeps the earlier of two equally long legs.
std::vector<std::int32_t> TSeaAreaBuild::CandidatePorts() const {
  std::vector<std::int32_t> ports;
  const TSiteList& all = map.PortList();
  if (AllPorts) {
    for (std::int32_t i = 0; i < all.Count(); ++i) ports.push_back(i);
    return ports;
  }
  if (P == nullptr || P->Conquered() || !map.NamedPlaces) return ports;
  const TSiteList* own =
      map.NamedPlaces->MajorPowerSupplyPortsInOrder[static_cast<std::size_t>(P->Value)].get();
  for (std::int32_t i = 0; own != nullptr && i < own->Count(); ++i) {
    const TSmallPoint at = own->GetItem(i)->Location;
    const std::int32_t index = s.PortIndexAt(at);
    // A supply port that is missing from the port list is traced and passed over; the rest of the
    // list still counts.
    if (index >= 0) {
      ports.push_back(index);
    } else {
      session.Trace().Line("[FindPathFromPorts]: no port at " + std::to_string(at.x) + ", " +
                           std::to_string(at.y));
    }
  }
  return ports;
}

// Holds the tests that do not depend on who holds the port now; PortClosedTo has those. The flags
// and the own-port rule apply to the rail pass only, so a basic pass looks at each port again.
bool TSeaAreaBuild::PortSkipped(std::int32_t Port, TSmallPoint Hex) const {
  if (map.GetPort(Hex.x, Hex.y) == TPortTypes::ptNone) return true;
  if (!Basic) {
    const TMajorCountry* major = C->AsMajorCountry();
    const std::vector<bool>& flags = major != nullptr
                                         ? tables.MajorPortFlags[static_cast<std::size_t>(P->Value)]
                                         : tables.CountryPortFlags[C->ID];
    // The size test comes first because the flag list may be shorter than the port list; a port
    // beyond its end counts as not flagged.
    if (static_cast<std::size_t>(Port) < flags.size() && flags[static_cast<std::size_t>(Port)])
      return true;
    // A power's own supply ports were searched before all the others.
    if (major != nullptr && AllPorts && map.NamedPlaces) {
      const TSiteList* own =
          map.NamedPlaces->MajorPowerSupplyPorts[static_cast<std::size_t>(P->Value)].get();
      if (own != nullptr && own->Search(Hex.x, Hex.y) != nullptr) return true;
    }
  }
  // Only the powers about them sail the Black Sea and the Caspian.
  const TCoastalData coast = s.HexCache.CoastOf(map, Hex.x, Hex.y);
  // One adjoining inland sea is enough to put the port under the rule, even if it also touches
  // another sea area.
  bool inland = false;
  for (int i = 0; i < coast.AdjacentTotal; ++i) {
    const std::uint8_t sea = coast.Adjacent[static_cast<std::size_t>(i)];
    inland = inland || sea == blackSea || sea == caspian;
  }
  if (!inland) return false;
  const auto is = [&](TNamedCountry nc) { return countries.Is(C, nc); };
  return !(countries.Is(C, TMajorCountries::mcUSSR) ||
           countries.Is(C, TMajorCountries::mcGermany) ||
           countries.Is(C, TMajorCountries::mcItaly) || is(TNamedCountry::ncRumania) ||
           is(TNamedCountry::ncSiberia) || is(TNamedCountry::ncBulgaria) ||
           is(TNamedCountry::ncHungary));
}

// The tests run from ice over ownership to the units present, and the first that applies closes
// the port. A port that nobody controls is judged by its home country, and one without either
// skips the ownership tests.
bool TSeaAreaBuild::PortClosedTo(TSmallPoint Port) const {
  if (map.GetWeatherIcedIn(Port.x, Port.y)) return true;
  TGovernedArea* holder = map.GetHexControl(Port.x, Port.y);
  if (holder == nullptr) holder = map.GetHexHomeCountryCommonwealth(Port.x, Port.y);
  const TSides side = C->Side();
  if (holder != nullptr) {
    // A country of no side has no opposite side, so it is not turned away here and goes on to the
    // neutrality test.
    if (side != TSides::sdNone && holder->Side() == OppositeSide(side)) return true;
    const bool neutral = HolderIsNeutral(*holder);
    const TMajorCountry* ownPower =
        C->AsMajorCountry() != nullptr ? C->AsMajorCountry() : C->ControllingMajorPower();
    const TMajorCountry* holderPower = holder->AsMajorCountry() != nullptr
                                           ? holder->AsMajorCountry()
                                           : holder->ControllingMajorPower();
    const TKROVGame* game = session.Game();
    const bool sweden = SwedenOK && countries.Is(holder, TNamedCountry::ncSweden);
    const bool vichy = countries.Is(holder, TMajorCountries::mcVichyFrance) &&
                       holder->Side() == TSides::sdAxis && game != nullptr &&
                       game->VichyCollapseInProgress;
    // A neutral's port is closed unless its holder answers to the same power as C, or one of two
    // exceptions holds: Sweden when the power may use it, and Axis Vichy France while its collapse
    // is being carried out.
    if (neutral && !sweden && holderPower != ownPower && !vichy) return true;
    if (SovietPeaceHolds()) {
      const TMajorCountry* ussr = countries.Major(TMajorCountries::mcUSSR);
      // While the Soviet peace holds, the separation works both ways: the USSR may use only its
      // own and its aligned countries' ports, and an Allied country not aligned with it may not
      // use Soviet ports.
      if (C == ussr && holder != ussr && !Aligned(*ussr, *holder)) return true;
      if (holder == ussr && C != ussr && side == TSides::sdAllied && !Aligned(*ussr, *C))
        return true;
    }
  }
  const TMapStack* stack = TMap::MapStack(Port.x, Port.y);
  // An enemy zone of control is asked about last, and only for a country at war. One land combat
  // unit of C's side in the stack keeps the port open.
  return stack != nullptr && stack->Count() > 0 && !stack->HasLandCombatUnitSide(side) &&
         !C->NotAtWar() && s.HexCache.EnemyUnitZOC(*C, Port.x, Port.y, true);
}

// Searches the land leg from one port and enters it for the sea areas beside it. True means that a
// path was saved, not that an entry became better: a leg of 5 or more is saved but enters no sea
// area.
bool TSeaAreaBuild::ValidatePortNode(int Kind, TSmallPoint Port,
                                     const std::vector<TSupply_Source*>& Sources) {
  if (PortClosedTo(Port)) return false;
  TSeaAreaSupply& table = Table(Kind);
  const TCoastalData coast = s.HexCache.CoastOf(map, Port.x, Port.y);
  // A port touches three sea areas at most.
  std::array<std::uint8_t, std::tuple_size_v<TCoastalAdjacentArray>> candidates{};
  std::size_t candidateCount = 0;
  // Starts at the longest leg allowed and falls to the shortest one already known among the
  // candidates.
  std::uint8_t least = 4;
  for (int i = 0; i < coast.AdjacentTotal; ++i) {
    const std::uint8_t sea = coast.Adjacent[static_cast<std::size_t>(i)];
    if (sea >= kSeaAreaSupplyRows) {
      session.Trace().Line("[ValidatePortNode]: no sea area " + std::to_string(sea));
      continue;
    }
    const std::uint8_t status = table[sea][Column].Status;
    // Only sea areas that can still gain are kept: open ones, and those with a leg of 2 to 4. A
    // leg of 1 cannot be beaten, so a port whose sea areas all stand at 1, 5 or 6 ends here
    // without a search.
    if (status != 0 && !(status >= 2 && status <= 4)) continue;
    if (candidateCount < candidates.size()) candidates[candidateCount++] = sea;
    if (status != 0 && status < least) least = status;
  }
  if (candidateCount == 0) return false;
  // A cheap test before the costly search. With only open sea areas least is 4, so a source 3
  // hexes away passes and one 4 away does not. Straight distance is enough, since a path cannot be
  // shorter than it. The rail pass skips this test because its legs are not bound to hex distance.
  if (Basic) {
    bool near = false;
    for (const TSupply_Source* source : Sources)
      near = near || PlainHexDistance(Port, {static_cast<std::int16_t>(source->Column),
                                             static_cast<std::int16_t>(source->Row)}) < least;
    if (!near) return false;
  }
  TRailSearchRun run(session, tables);
  run.MajPow = P;
  run.Owner = C;
  run.SwedenOK = SwedenOK;
  run.Candidates = Sources;
  run.PortNode = true;
  run.BasicMode = Basic;
  s.MaxSupDist = 4;
  const TSupplyNode start{TNodeTypes::nodPort, Port.x, Port.y};
  bool saved = false;
  // run.Found and the end fields are read only after a successful run.
  if (run.Run(Port)) {
    using enum TConnectionTypes;
    const TConnectionTypes type = !Basic    ? ptSecondaryPrimary
                                  : Primary ? ptUnitPrimary
                                            : ptUnitSecondary;
    TSupplyPath path;
    path.Defined = true;
    path.Connection = s.SaveValidPath(
        Basic ? TSupplyLinkTypes::sltBasic : TSupplyLinkTypes::sltRail, start, false, type,
        run.EndIndex, run.EndHexside, run.CountTerrain, run.Found->MasterIndex, -1, run.EndNode);
    // Every sea area beside the port gets the same path index, so the path is stored once, however
    // many entries name it.
    const std::int32_t seaPath = tables.SeaPaths.Add(std::move(path));
    saved = true;
    if (run.Length < kSeaBlocked) {
      const auto length = static_cast<std::uint8_t>(run.Length);
      for (std::size_t i = 0; i < candidateCount; ++i) {
        const std::uint8_t sea = candidates[i];
        TSeaAreaSupplyEntry& entry = table[sea][Column];
        // Only a strictly shorter leg replaces an entry. With a length of 3, an open sea area and
        // one at 4 both become 3, while one at 3 or 2 keeps its path.
        if (entry.Status != 0 && entry.Status <= length) continue;
        entry = {length, static_cast<std::uint8_t>(SeaCount()), seaPath};
      }
    }
  }
  // The rail results are taken from the search's hex list, so they must be recorded before the
  // list is cleared. The clearing is needed in every mode, as the next port would otherwise start
  // with this port's hexes.
  if (!Basic && s.HSL.Count() > 1)
    RecordRailSearchResults(session, nullptr, *C, start, true, false);
  s.HSL.Clear();
  return saved;
}

void TSeaAreaBuild::CopyReached(const TSeaAreaSupply& From, TSeaAreaSupply& To) const {
  for (std::size_t sea = 0; sea < From.size(); ++sea) {
    const TSeaAreaSupplyEntry& from = From[sea][Column];
    // The whole entry is copied, path index included. That index holds good in any country's table
    // because all of them refer to the one SeaPaths table.
    TSeaAreaSupplyEntry& to = To[sea][Column];
    if (Reached(from.Status) && (to.Status == 0 || to.Status > from.Status)) to = from;
  }
}

// Spreads land legs through the adjoining sea areas until a full round changes nothing. Crossing a
// sea area adds nothing to the status, since only the land leg counts: if A has 2, B beside it 4
// and D beside B 0, then B and D both end at 2 with A's path. The loop ends because each write
// either fills an open entry or lowers one.
void TSeaAreaBuild::PropagateSeaAreaSupply(int Kind) {
  TMajorCountry* q = C->AsMajorCountry();
  if (q == nullptr)
    q = countries.Is(C, TNamedCountry::ncCommunistChina) ? countries.Major(TMajorCountries::mcChina)
                                                         : C->ControllingMajorPower();
  TSeaAreaSupply& table = Table(Kind);
  const TSeaAreaTable& seas = *map.SeaAreas();
  // The tables have a fixed number of rows, so sea areas beyond them take no part.
  const std::int32_t count = std::min<std::int32_t>(SeaCount(), kSeaAreaSupplyRows);
  for (bool changed = true; changed;) {
    changed = false;
    for (std::int32_t id = 0; id < count; ++id) {
      const TAdjacentSeaAreaTable& next = seas.GetItem(id)->AdjacentSeaAreas();
      if (next.Count() == 0) continue;
      const auto here = static_cast<std::uint8_t>(id);
      TSeaAreaSupplyEntry& entry = table[here][Column];
      for (std::int32_t k = 0; k < next.Count(); ++k) {
        const std::uint8_t other = next.GetItem(k);
        if (other >= kSeaAreaSupplyRows) continue;
        TSeaAreaSupplyEntry& near = table[other][Column];
        // First the area takes a shorter leg from a neighbour, so that what it passes on further
        // down in the same round is already the better value.
        if (entry.Status >= 2 && entry.Status <= 4 && Reached(near.Status) &&
            near.Status < entry.Status && CanSailBetween(here, other)) {
          entry = {near.Status, other, near.Path};
          changed = true;
        }
      }
      if (!Reached(entry.Status)) continue;
      for (std::int32_t k = 0; k < next.Count(); ++k) {
        const std::uint8_t other = next.GetItem(k);
        if (other >= kSeaAreaSupplyRows) continue;
        TSeaAreaSupplyEntry& near = table[other][Column];
        // Blocked and unusable neighbours are never written, so a chain cannot run through a sea
        // area closed to C.
        if ((near.Status == 0 || (near.Status > entry.Status && near.Status < kSeaBlocked)) &&
            CanSailBetween(here, other)) {
          near = {entry.Status, here, entry.Path};
          changed = true;
        }
      }
    }
  }
  // Only supply from a country's own sources is shared. What a power drew from its partners stays
  // in its impure table and is not handed on as if it were its own.
  if (q == nullptr || &table != &C->SeaAreasPureSP) return;
  // This also prepares the search for partners' sources, which works on the impure table: it finds
  // the power's own legs there and has to beat them.
  CopyReached(q->SeaAreasPureSP, q->SeaAreasImpureSP);
  for (int i = 0; i < kMajorCountryCount; ++i) {
    TMajorCountry* r = countries.Major(static_cast<TMajorCountries>(i));
    if (r == nullptr || r == q || !Supplying(*r)) continue;
    // Partners receive the power's sea areas here only under this optional rule, and in their
    // impure tables, so their own supply stays apart.
    if (OptionOn(session, TOptionalRule::LimitedOverseasSupply) && r->CooperatesWith(q->ID))
      CopyReached(q->SeaAreasPureSP, r->SeaAreasImpureSP);
  }
  for (int id = 0; id < countries.AllCountries.Count(); ++id) {
    TGovernedArea* area = countries.AllCountries.GetItem(id);
    TSubCountry* m = area != nullptr ? area->AsSubCountry() : nullptr;
    if (m == nullptr || !Supplying(*m) || m->AsMajorCountry() != nullptr || Chinese(*m)) continue;
    if (Aligned(*q, *m)) CopyReached(q->SeaAreasPureSP, m->SeaAreasPureSP);
  }
}

// The spreading follows each successful port at once instead of waiting for the last, so that
// later ports meet the lowered statuses and are often dismissed without a search.
void TSeaAreaBuild::FindPathFromPorts(int Kind) {
  const std::vector<TSupply_Source*> sources = CollectPortSources(Kind);
  s.MaxSupDist = 4;
  if (sources.empty() || P == nullptr) return;
  const bool minor = C->AsMajorCountry() == nullptr;
  // Majors are limited port by port through RailSearchScope below; a minor has this one range for
  // its search for primary sources.
  if (!Basic && minor && Kind != ossPortOwnAny) s.RailSearchRange = 20;
  for (const std::int32_t port : CandidatePorts()) {
    const TSite* site = map.PortList().GetItem(port);
    if (site == nullptr) {
      session.Trace().Line("[FindPathFromPorts]: no port " + std::to_string(port));
      continue;
    }
    const TSmallPoint hex = site->Location;
    if (PortSkipped(port, hex)) continue;
    if (!Basic && !minor && !RailSearchScope(session, P->Value, hex, true)) continue;
    if (ValidatePortNode(Kind, hex, sources)) PropagateSeaAreaSupply(Kind);
  }
}

// Runs one of the passes for either the majors or the minors. The majors' branch returns before
// the minors' part, so a full build needs separate calls for the two.
void TSeaAreaBuild::Identify(bool InMajors, bool PrimarySources, bool BasicPath, bool InAllPorts) {
  Majors = InMajors;
  Primary = PrimarySources;
  Basic = BasicPath;
  AllPorts = InAllPorts;
  Column = static_cast<std::size_t>(BasicPath ? TPathType::pthBasic : TPathType::pthRail);
  const TSupplyFlags& flags = tables.Flags;
  if (Majors) {
    for (int i = 0; i < kMajorCountryCount; ++i) {
      TMajorCountry* p = countries.Major(static_cast<TMajorCountries>(i));
      if (p == nullptr || !Supplying(*p)) continue;
      // A basic pass runs for every supplying power; a rail pass only where some secondary source
      // still lacks what it needs.
      if (!BasicPath && !MajorNeedsOverseasSources(session, *p)) continue;
      C = p;
      P = p;
      SwedenOK = SupplySwedenOK(session, *p);
      // Own sources come before partners', because the first search fills the impure table with
      // the legs that the second one must beat.
      FindPathFromPorts(PrimarySources ? ossPortOwnPrimary : ossPortOwnAny);
      FindPathFromPorts(PrimarySources ? ossPortCoopPrimary : ossPortCoopAny);
    }
    // A partner's own sea areas serve a power where they are nearer.
    for (int i = 0; i < kMajorCountryCount; ++i) {
      TMajorCountry* p = countries.Major(static_cast<TMajorCountries>(i));
      if (p == nullptr || !Supplying(*p)) continue;
      for (int k = 0; k < kMajorCountryCount; ++k) {
        TMajorCountry* r = countries.Major(static_cast<TMajorCountries>(k));
        // This waits until every power has been searched, since it reads the partners' finished
        // pure tables. It writes only impure ones, so supply from a partner's partner is not
        // passed along and the order of the powers does not affect the distances.
        if (r == nullptr || r == p || !Supplying(*r) || !r->CooperatesWith(p->ID)) continue;
        for (std::size_t sea = 0; sea < static_cast<std::size_t>(kSeaAreaSupplyRows); ++sea) {
          if (!tables.SeaTraceable[p->ID].test(sea)) continue;
          const TSeaAreaSupplyEntry& theirs = r->SeaAreasPureSP[sea][Column];
          TSeaAreaSupplyEntry& mine = p->SeaAreasImpureSP[sea][Column];
          if (Reached(theirs.Status) && mine.Status < kSeaBlocked && theirs.Status < mine.Status)
            mine = theirs;
        }
      }
    }
    return;
  }
  const bool sourcesChanged =
      flags.CitySourcesChanged() || flags.SupplyWeatherChanged || flags.SupplyAllChanged;
  for (int id = 0; id < countries.AllCountries.Count(); ++id) {
    TGovernedArea* area = countries.AllCountries.GetItem(id);
    TSubCountry* m = area != nullptr ? area->AsSubCountry() : nullptr;
    if (m == nullptr || !Supplying(*m) || m->AsMajorCountry() != nullptr ||
        countries.Is(m, TNamedCountry::ncNationalistChina))
      continue;
    // A minor without a unit on the map has nothing to supply and is passed over; the loop stops
    // at the first unit found.
    bool onMap = false;
    for (std::int32_t u = 0; m->FCUnits && u < m->CUnits().Count() && !onMap; ++u) {
      const TUnit* unit = m->CUnits().GetItem(u);
      onMap = unit != nullptr && unit->OnMap;
    }
    if (!onMap) continue;
    C = m;
    P = Chinese(*m) ? countries.Major(TMajorCountries::mcChina) : m->ControllingMajorPower();
    SwedenOK = false;
    if (!PrimarySources || P == nullptr) {
      FindPathFromPorts(ossPortOwnAny);
      continue;
    }
    // Unless the sources changed, only where the side's land network did.
    const TSides side = P->Side();
    // Skipping leaves the minor's entries as they are. A change of cities, weather or everything
    // forces the search for all minors, whichever side's land network moved.
    if (!sourcesChanged && side != TSides::sdNone && !flags.LandNetChanged[side]) continue;
    if (BasicPath || MinorNeedsOverseasSources(session, *m)) FindPathFromPorts(ossPortOwnPrimary);
  }
}

}  // namespace

// Tells whether a rail pass over sea is worth running for the power. Sources without a reachable
// port are ignored, as no sea chain could help them; of the others, one without a defined path of
// its own is enough.
bool MajorNeedsOverseasSources(Session& session, const TMajorCountry& Power) {
  TSupplyTables& tables = SupplyTables(session);
  const auto needs = [&](const TSupplySourcesList& List, bool OrOthers) {
    for (const TSupply_Source* source : tables.SourcesOf(List)) {
      if (source->ReachablePorts.empty()) continue;
      const TSupplyPath* pure = tables.Paths.GetItem(source->PurePathIndex);
      if (pure == nullptr || !pure->Defined) return true;
      if (!OrOthers) continue;
      const TSupplyConnection* conn =
          pure->Connection >= 0 ? tables.Connections.GetItem(pure->Connection) : nullptr;
      const TSupply_Source* end =
          conn != nullptr ? tables.Sources.GetItem(conn->EndSupplySource) : nullptr;
      // Asked for aligned HQs only: even a joined one still needs the pass when its path ends at
      // another country's source, or at none.
      if (end == nullptr || end->BelongsTo != &Power) return true;
    }
    return false;
  };
  return needs(Power.SecSupCitiesAll, false) || needs(Power.SecSupCitiesAlignAll, false) ||
         needs(Power.SecSupHQsAll, false) || needs(Power.SecSupHQsCoCoAll, false) ||
         needs(Power.SecSupHQsAlignAll, true);
}

// The counterpart for minors, with the last test turned round: the country's own HQs also count as
// needing the pass when their path ends at a source of the country itself.
bool MinorNeedsOverseasSources(Session& session, const TSubCountry& Country) {
  TSupplyTables& tables = SupplyTables(session);
  const auto needs = [&](const TSupplySourcesList& List, bool OrOwn) {
    for (const TSupply_Source* source : tables.SourcesOf(List)) {
      if (source->ReachablePorts.empty()) continue;
      const TSupplyPath* pure = tables.Paths.GetItem(source->PurePathIndex);
      if (pure == nullptr || !pure->Defined) return true;
      if (!OrOwn) continue;
      const TSupplyConnection* conn =
          pure->Connection >= 0 ? tables.Connections.GetItem(pure->Connection) : nullptr;
      const TSupply_Source* end =
          conn != nullptr ? tables.Sources.GetItem(conn->EndSupplySource) : nullptr;
      if (end != nullptr && end->BelongsTo == &Country) return true;
    }
    return false;
  };
  return needs(Country.SecSupCitiesCoCoAll, false) || needs(Country.SecSupHQsCoCoAll, false) ||
         needs(Country.SecSupHQsAll, true);
}

void InitSeaAreaSupplyStatus(Session& session) {
  // The class dereferences the countries, the map and the sea-area table without further tests, so
  // a session that lacks one of them must be turned away here.
  if (!session.countries || !session.map || session.map->SeaAreas() == nullptr) return;
  TSeaAreaBuild(session).Init();
}

// Each call builds a fresh TSeaAreaBuild, so remembered answers on neutrality, peace and passages
// do not outlive it. Results do: they stay in the countries' tables, and InitSeaAreaSupplyStatus
// must have reset those before the first pass.
void IdentifySeaAreasSupply(Session& session, bool Majors, bool PrimarySources, bool BasicPath,
                            bool AllPorts) {
  if (!session.countries || !session.map || session.map->SeaAreas() == nullptr) return;
  TSeaAreaBuild(session).Identify(Majors, PrimarySources, BasicPath, AllPorts);
}

}  // namespace veltrana
