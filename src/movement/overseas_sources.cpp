// The secondary sources that reach a primary source only across the sea:
// from a port the source reaches by rail, through a supplied chain of sea
// areas, to the land leg of the chain's far port.

#include <string>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/session.h"
#include "movement/sea_area_supply.h"
#include "movement/supply_sources.h"
#include "game/supply_tables.h"
#include "tables/sides.h"
#include "units/unit.h"
#include "world/map.h"
#include "world/sea_area.h"
#include "world/site.h"

namespace veltrana {

namespace {

using TListMember = TSupplySourcesList TSubCountry::*;

// Extends the supply tables in place. For a source without a path of its own, it carries the
// connection of one of its ports across the sea, then attaches that connection to the source's
// pure path or a coop slot and enters the source in the lists of the countries that may use it.
// Defining a pure path also takes the source out of Candidate, so the order of the passes decides
// which power's sea areas serve it first.
class TOverseasBuild {
 public:
  explicit TOverseasBuild(Session& InSession)
      : session(InSession),
        tables(SupplyTables(InSession)),
        countries(*InSession.countries),
        map(*InSession.map) {}

  void Majors();
  void Minors();

 private:
  // A country whose id lies beyond the table counts as not supplying.
  bool Supplying(const TGovernedArea& Area) const {
    return Area.ID < tables.SupplyCountries.size() && tables.SupplyCountries[Area.ID];
  }
  const TSupplyPath* Pure(const TSupply_Source& S) const {
    return tables.Paths.GetItem(S.PurePathIndex);
  }
  // An index without a path counts as undefined, the same as a path not yet found.
  bool PureDefined(const TSupply_Source& S) const {
    const TSupplyPath* pure = Pure(S);
    return pure != nullptr && pure->Defined;
  }
  // A source with ports and no path of its own: what the sea may serve.
  bool Candidate(const TSupply_Source& S) const {
    return !S.ReachablePorts.empty() && !PureDefined(S);
  }
  // Marks the path as settled and ties it to the connection. FindPath is cleared with it, so the
  // path is no longer marked as one to be found.
  void DefinePure(TSupply_Source& S, std::int32_t Connection) {
    if (TSupplyPath* pure = tables.Paths.GetItem(S.PurePathIndex)) {
      pure->Defined = true;
      pure->FindPath = false;
      pure->Connection = Connection;
    }
  }
  // The source at the far end of the connection, told that S draws on it.
  TSupply_Source* FarEnd(TSupply_Source& S, std::int32_t Connection) {
    // Besides looking up the far source this records the dependence on it, without duplicates. The
    // result is null if the connection or its end is not in the tables.
    const TSupplyConnection* conn = tables.Connections.GetItem(Connection);
    TSupply_Source* far = conn != nullptr ? tables.Sources.GetItem(conn->EndSupplySource) : nullptr;
    if (far != nullptr) far->SuppliedSupplySources1.AddNonDup(S.MasterIndex);
    return far;
  }
  // Goes through FarEnd, so asking for the power also records that S draws on the far source.
  TMajorCountry* FarPower(TSupply_Source& S, std::int32_t Connection) {
    TSupply_Source* far = FarEnd(S, Connection);
    return far != nullptr ? SupplySourcePower(session, *far) : nullptr;
  }
  TMajorCountry* ConquerorOf(const TSupply_Source& S) const {
    return S.BelongsTo != nullptr ? S.BelongsTo->Conqueror : nullptr;
  }

  // S reaches, from one of its ports, a sea area of Table whose land leg
  // and the port's cost fit within its basic range; Connection: the port's
  // connection, carried on across the sea.
  bool SourceReachesOverseas(TSupply_Source& S, const TSeaAreaSupply& Table,
                             std::int32_t& Connection);
  bool BuildOverseasLink(TSupply_Source& S, const TReachablePort& Port, const TSeaAreaSupply& Table,
                         std::uint8_t Sea, std::int32_t& Connection);
  void FillOverseasCoopSlot(TSupply_Source& S, std::int32_t Connection, TMajorCountry& Far,
                            TMajorCountry& Second);
  // Bad table entries are traced rather than raised; the callers then pass over the port or sea
  // area concerned and go on.
  void Bad(const std::string& What) const {
    session.Trace().Line("[IdentifyOverseasSupplySources]: " + What);
  }

  Session& session;
  TSupplyTables& tables;
  const CountryState& countries;
  TMap& map;
};

// Takes the first port and sea area, in table order, that fit the range and give a complete link;
// it does not look for the cheapest. Connection has meaning only when the result is true.
bool TOverseasBuild::SourceReachesOverseas(TSupply_Source& S, const TSeaAreaSupply& Table,
                                           std::int32_t& Connection) {
  const std::int32_t range = map.MaximumBasicPathHexes(S.Column, S.Row);
  const auto rail = static_cast<std::size_t>(TPathType::pthRail);
  for (const TReachablePort& port : S.ReachablePorts) {
    // Port index -1 stands for the source's own hex; other indices are looked up in the port list.
    TSmallPoint hex{static_cast<std::int16_t>(S.Column), static_cast<std::int16_t>(S.Row)};
    if (port.Port_Index != -1) {
      const TSiteList& ports = map.PortList();
      const TSite* site = port.Port_Index >= 0 && port.Port_Index < ports.Count()
                              ? ports.GetItem(port.Port_Index)
                              : nullptr;
      if (site == nullptr) {
        Bad("no port " + std::to_string(port.Port_Index));
        continue;
      }
      hex = site->Location;
    }
    const TSupplyPath* path = tables.SeaPaths.GetItem(port.PortPathIndex);
    // BuildOverseasLink follows this path and its connection without testing them, so both must be
    // known to exist here.
    if (path == nullptr || tables.Connections.GetItem(path->Connection) == nullptr) {
      Bad("no sea path " + std::to_string(port.PortPathIndex));
      continue;
    }
    const TCoastalData coast = map.GetAdjacentSeaAreaData(hex.x, hex.y);
    for (int i = 0; i < coast.AdjacentTotal; ++i) {
      const std::uint8_t sea = coast.Adjacent[static_cast<std::size_t>(i)];
      if (sea >= kSeaAreaSupplyRows) {
        Bad("no sea area " + std::to_string(sea));
        continue;
      }
      const std::uint8_t status = Table[sea][rail].Status;
      // Status 0 means the sea area gives no supply; otherwise it is the cost of the land leg.
      // With a range of 5, status 3 and a port cost of 2 fit, while 3 and 3 do not.
      if (status == 0 || status + port.BPCost > range) continue;
      // If the link cannot be built, the next sea area or port is tried.
      if (BuildOverseasLink(S, port, Table, sea, Connection)) return true;
    }
  }
  return false;
}

// Turns the port's connection into the whole route: its own links, one overseas link, then the
// land leg beyond. Everything is checked before the connection is changed, so a failure leaves it
// as it was.
bool TOverseasBuild::BuildOverseasLink(TSupply_Source& S, const TReachablePort& Port,
                                       const TSeaAreaSupply& Table, std::uint8_t Sea,
                                       std::int32_t& Connection) {
  const auto rail = static_cast<std::size_t>(TPathType::pthRail);
  const TSeaAreaTable& seas = *map.SeaAreas();
  const std::int32_t seaCount = seas.Count();
  Connection = tables.SeaPaths.GetItem(Port.PortPathIndex)->Connection;
  TSupplyConnection& conn = *tables.Connections.GetItem(Connection);
  // Carried across once: a later step that finds the port again uses it.
  for (std::int32_t k = 0; k < conn.Links.Count(); ++k)
    if (conn.Links.GetItem(k)->LinkType == TSupplyLinkTypes::sltOverseas) return true;
  std::vector<std::uint8_t> chain{Sea};
  // Follows SeaAreaLink from row to row; the number of sea areas serves as the end mark. With 90
  // areas, links 12 to 15 and 15 to 90 give the chain 12, 15, and a first row that already links
  // to 90 gives a chain of one.
  for (std::uint8_t at = Sea; Table[at][rail].SeaAreaLink != seaCount;) {
    at = Table[at][rail].SeaAreaLink;
    // The length test ends a chain that runs in a circle, and the range tests keep a bad link from
    // indexing past the tables.
    if (at >= kSeaAreaSupplyRows || at >= seaCount || chain.size() > kSeaAreaSupplyRows) {
      Bad("broken chain of sea areas from " + std::to_string(Sea));
      return false;
    }
    chain.push_back(at);
  }
  // The last sea area of the chain names the path of the land leg on the far shore.
  const TSupplyPath* farPath = tables.SeaPaths.GetItem(Table[chain.back()][rail].Path);
  const TSupplyConnection* farConn =
      farPath != nullptr ? tables.Connections.GetItem(farPath->Connection) : nullptr;
  if (farConn == nullptr || farConn->Links.Count() == 0) {
    Bad("no land leg beyond sea area " + std::to_string(chain.back()));
    return false;
  }
  // Sides other than the Axis, a source without an owner included, use the Allied boxes.
  const TSides side = S.BelongsTo != nullptr ? S.BelongsTo->Side() : TSides::sdNone;
  const auto boxZero = [&](std::uint8_t Area) {
    const TSeaArea* area = seas.GetItem(Area);
    return side == TSides::sdAxis ? area->AxisBoxZero() : area->AlliedBoxZero();
  };
  const TSmallPoint from = boxZero(chain.front());
  const TSmallPoint to = boxZero(chain.back());
  conn.Goes_Overseas = true;
  TSupplyLink& link =
      conn.Links.Add(TSupplyLinkTypes::sltOverseas, {TNodeTypes::nodSeaArea, from.x, from.y},
                     {TNodeTypes::nodSeaArea, to.x, to.y}, TSupplyTypes::sptPrimary, false);
  // The overseas link has just two ends; the sea areas in between are kept in SeaLink, from the
  // near one to the far one.
  link.SeaLink->assign(chain.begin(), chain.end());
  // The first link of the far connection is the land leg. It is shared with that connection
  // instead of being built a second time.
  conn.Links.AddShared(farConn->Links.Share(0));
  // The route now ends where the land leg ends, so both source fields take the far connection's
  // end.
  conn.EndSupplySource = farConn->EndSupplySource;
  conn.PriSupplySource = farConn->EndSupplySource;
  return true;
}

// Puts the connection into the first free coop slot of the source. If all slots are in use,
// nothing is recorded.
void TOverseasBuild::FillOverseasCoopSlot(TSupply_Source& S, std::int32_t Connection,
                                          TMajorCountry& Far, TMajorCountry& Second) {
  for (std::size_t slot = 0; slot < S.CoopPath.size(); ++slot) {
    TSupplyPath* path = tables.Paths.GetItem(S.CoopPath[slot]);
    if (path == nullptr) continue;
    if (path->Defined) {
      const auto coops = static_cast<TMajorCountries>(S.Coops[slot]);
      // A slot already filled for either power is enough, so a second one is not spent on the same
      // partners.
      if (coops == Far.Value || coops == Second.Value) return;
      continue;
    }
    path->Defined = true;
    path->FindPath = false;
    path->Connection = Connection;
    path->CoopMP1 = Far.Value;
    path->CoopMP2 = Second.Value;
    // The slot is labelled with the far power alone, while the path itself names both.
    S.Coops[slot] = static_cast<std::uint8_t>(Far.Value);
    CopyRailToAlignedCoop(session, Far, Second, S, Connection, false);
    return;
  }
}

// Goes through the powers twice: first with their own sea areas, then with their partners'. A
// source that gets a pure path in the first round is no longer a candidate in the second, so a
// power's own sea areas take precedence.
void TOverseasBuild::Majors() {
  // The powers in need are settled before any list is changed, so sources added for one power do
  // not alter whether another is served.
  std::vector<TMajorCountry*> needing;
  for (int i = 0; i < kMajorCountryCount; ++i) {
    TMajorCountry* p = countries.Major(static_cast<TMajorCountries>(i));
    if (p != nullptr && Supplying(*p) && MajorNeedsOverseasSources(session, *p))
      needing.push_back(p);
  }
  for (TMajorCountry* p : needing) {
    std::int32_t conn = -1;
    // Own sea areas: the power's own paths.
    for (TSupply_Source* s : tables.SourcesOf(p->SecSupCitiesAll)) {
      if (!Candidate(*s) || !SourceReachesOverseas(*s, p->SeaAreasPureSP, conn)) continue;
      // A city already in the list is not entered or given a path again.
      if (p->SecSupCities.Holds(s->MasterIndex)) continue;
      p->SecSupCities.AddNonDup(s->MasterIndex);
      TMajorCountry* far = FarPower(*s, conn);
      TMajorCountry* conqueror = ConquerorOf(*s);
      // If the city's conqueror also holds the far source, the path is a pure one. Otherwise the
      // far power and the conqueror, or this power where there is none, share a coop slot.
      if (far == conqueror) {
        DefinePure(*s, conn);
        CopyRailToAlignedCoop(session, *p, *p, *s, conn, false);
      } else if (far != nullptr) {
        FillOverseasCoopSlot(*s, conn, *far, conqueror != nullptr ? *conqueror : *p);
      }
    }
    for (TSupply_Source* s : tables.SourcesOf(p->SecSupCitiesAlignAll)) {
      if (!Candidate(*s) || !SourceReachesOverseas(*s, p->SeaAreasPureSP, conn)) continue;
      DefinePure(*s, conn);
      // Called for its side effect: the far source learns that this one draws on it.
      FarEnd(*s, conn);
      p->SecSupCitiesAlign.AddNonDup(s->MasterIndex);
    }
    for (TSupply_Source* s : tables.SourcesOf(p->SecSupHQsAll)) {
      if (!Candidate(*s) || !SourceReachesOverseas(*s, p->SeaAreasPureSP, conn)) continue;
      if (!p->SecSupHQs.Holds(s->MasterIndex)) {
        DefinePure(*s, conn);
        p->SecSupHQs.AddNonDup(s->MasterIndex);
        ShareAmericanHQInChina(session, SourceHQ(session, *s), *s, true);
        CopyRailToAlignedCoop(session, *p, *p, *s, conn, true);
      }
      // A headquarters served through the power's own sea areas does not stay in the list of those
      // that depend on cooperation.
      int at = -1;
      if (p->SecSupHQsCoCo.FindSS(s->MasterIndex, at)) p->SecSupHQsCoCo.Delete(at);
    }
    for (TSupply_Source* s : tables.SourcesOf(p->SecSupHQsAlignAll)) {
      if (s->ReachablePorts.empty()) continue;
      // Candidate is not used here because a defined path need not be enough. One that ends at a
      // source of this power is kept; one that ends elsewhere gives way to a route over this
      // power's sea areas, if there is one.
      if (PureDefined(*s)) {
        const TSupplyConnection* pure = tables.Connections.GetItem(Pure(*s)->Connection);
        const TSupply_Source* end =
            pure != nullptr ? tables.Sources.GetItem(pure->EndSupplySource) : nullptr;
        if (end != nullptr && end->BelongsTo == p) continue;
      }
      if (!SourceReachesOverseas(*s, p->SeaAreasPureSP, conn)) continue;
      DefinePure(*s, conn);
      p->SecSupHQsAlign.AddNonDup(s->MasterIndex);
    }
  }
  // The partners' sea areas: coop slots.
  for (TMajorCountry* p : needing) {
    std::int32_t conn = -1;
    // Shared by cities and headquarters. List is the member to scan and Joins the one that
    // receives the sources; OnlyNew skips sources that this power already has in Joins.
    const auto viaPartners = [&](TListMember List, TListMember Joins, bool OnlyNew, bool IsHQ) {
      for (TSupply_Source* s : tables.SourcesOf(p->*List)) {
        if (!Candidate(*s) || (OnlyNew && (p->*Joins).Holds(s->MasterIndex))) continue;
        if (!SourceReachesOverseas(*s, p->SeaAreasImpureSP, conn)) continue;
        TMajorCountry* far = FarPower(*s, conn);
        // For a headquarters the second power is its own major power, or the one controlling its
        // minor country; for a city it is the conqueror. Without either, the power being served
        // takes the place.
        TMajorCountry* second =
            IsHQ ? (s->BelongsTo != nullptr ? (s->BelongsTo->AsMajorCountry() != nullptr
                                                   ? s->BelongsTo->AsMajorCountry()
                                                   : s->BelongsTo->ControllingMajorPower())
                                            : nullptr)
                 : ConquerorOf(*s);
        if (second == nullptr) second = p;
        // A capital taken by another power joins its conqueror's lists; any
        // other source the power's own.
        TMajorCountry* joins = List == &TSubCountry::SecSupCitiesAll ? second : p;
        (joins->*Joins).AddNonDup(s->MasterIndex);
        // The power at the far end gets the source too, as its supply is what the route draws on.
        if (far != nullptr) (far->*Joins).AddNonDup(s->MasterIndex);
        if (far != nullptr) FillOverseasCoopSlot(*s, conn, *far, *second);
      }
    };
    // The narrower lists go first. The calls on the CoCoAll lists then pass over what was just
    // added for this power, so it is not searched for again.
    viaPartners(&TSubCountry::SecSupCitiesAll, &TSubCountry::SecSupCitiesCoCo, false, false);
    viaPartners(&TSubCountry::SecSupCitiesCoCoAll, &TSubCountry::SecSupCitiesCoCo, true, false);
    viaPartners(&TSubCountry::SecSupHQsAll, &TSubCountry::SecSupHQsCoCo, false, true);
    viaPartners(&TSubCountry::SecSupHQsCoCoAll, &TSubCountry::SecSupHQsCoCo, true, true);
  }
}

// Serves the remaining countries from their own sea areas only; there is no round through partners
// and no coop slot is filled directly.
void TOverseasBuild::Minors() {
  for (int id = 0; id < countries.AllCountries.Count(); ++id) {
    TGovernedArea* area = countries.AllCountries.GetItem(id);
    TSubCountry* m = area != nullptr ? area->AsSubCountry() : nullptr;
    // Major powers have been dealt with in Majors, and Nationalist China is left out here as well.
    if (m == nullptr || !Supplying(*m) || m->AsMajorCountry() != nullptr ||
        countries.Is(m, TNamedCountry::ncNationalistChina))
      continue;
    // Communist China is tied to the major power China rather than to its controlling power.
    TMajorCountry* power = countries.Is(m, TNamedCountry::ncCommunistChina)
                               ? countries.Major(TMajorCountries::mcChina)
                               : m->ControllingMajorPower();
    std::int32_t conn = -1;
    for (TSupply_Source* s : tables.SourcesOf(m->SecSupCitiesAll)) {
      if (!Candidate(*s) || !SourceReachesOverseas(*s, m->SeaAreasPureSP, conn)) continue;
      DefinePure(*s, conn);
      m->SecSupCities.AddNonDup(s->MasterIndex);
    }
    // No sea route is sought for these: they join if a pure path exists by now, whether it was
    // found earlier or by the passes before this one.
    for (TSupply_Source* s : tables.SourcesOf(m->SecSupCitiesCoCoAll))
      if (PureDefined(*s)) m->SecSupCitiesCoCo.AddNonDup(s->MasterIndex);
    for (TSupply_Source* s : tables.SourcesOf(m->SecSupHQsAll)) {
      const TUnit* hq = SourceHQ(session, *s);
      // The headquarters must belong to this very country; others in the list are passed over.
      if (!Candidate(*s) || hq == nullptr || hq->CountryObject() != m) continue;
      if (!SourceReachesOverseas(*s, m->SeaAreasPureSP, conn)) continue;
      DefinePure(*s, conn);
      m->SecSupHQs.AddNonDup(s->MasterIndex);
      // Without a major power behind the country there is nobody to copy the path for, but the
      // headquarters stays in the list.
      if (power != nullptr) CopyRailToAlignedCoop(session, *power, *power, *s, conn, true);
    }
    for (TSupply_Source* s : tables.SourcesOf(m->SecSupHQsCoCoAll))
      if (PureDefined(*s)) m->SecSupHQsCoCo.AddNonDup(s->MasterIndex);
  }
}

}  // namespace

// Does nothing until countries, map and sea areas are all loaded, as the build uses them without
// further tests.
void IdentifyOverseasSupplySources(Session& session) {
  if (!session.countries || !session.map || session.map->SeaAreas() == nullptr) return;
  TOverseasBuild build(session);
  // Majors has to come first: Minors leaves alone the sources that already have a pure path, and
  // its cooperating lists take in those that Majors has just given one.
  build.Majors();
  build.Minors();
}

}  // namespace veltrana
