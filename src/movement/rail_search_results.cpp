// What the list of a rail search tells once the search is over: the ports
// it reached by rail, the reachable ports of the source it searched from, and
// the aligned capitals it passed along the railway.

#include <utility>
#include <vector>

#include "countries/country_state.h"
#include "countries/major_country.h"
#include "countries/sub_country.h"
#include "game/session.h"
#include "movement/rail_supply_path.h"
#include "movement/supply_search.h"
#include "game/supply_tables.h"
#include "world/map.h"

namespace veltrana {

namespace {

class TRailResults {
 public:
  TRailResults(Session& InSession, TSupply_Source* InSource, TGovernedArea& InSubC,
               const TSupplyNode& InStart)
      : session(InSession),
        tables(SupplyTables(InSession)),
        s(tables.Search()),
        map(*InSession.map),
        Source(InSource),
        SubC(InSubC),
        StartNode(InStart) {}

  // The search met a city held by its own side (conquered: by the other
  // side); false with Ended set when it met a city nobody holds.
  bool CityOfItsSideMet(bool& Ended) const;
  // A connection from the start to the port at node Index of the list, its
  // path in the sea path table and a reachable port of Source for it.
  void AddPort(std::int32_t PortIndex, std::int32_t HQID, std::int32_t Cost, std::int32_t Index);
  void FlagPort(std::int32_t PortIndex);
  // The link hexes from node From (an aligned capital's) to node To (a
  // port's), by the chains of parents the list holds.
  std::vector<TLinkHex> ChainBetween(std::int32_t From, std::int32_t To) const;
  void TakeOverPorts(TSupply_Source& S, std::int32_t Node);

  Session& session;
  TSupplyTables& tables;
  TSupplySearch& s;
  TMap& map;
  TSupply_Source* Source;
  TGovernedArea& SubC;
  TSupplyNode StartNode;

 private:
  // The nodes from Index up its parents to the start; stops early at Stop.
  std::vector<std::int32_t> Parents(std::int32_t Index, std::int32_t Stop) const {
    std::vector<std::int32_t> chain;
    for (std::int32_t i = Index; i >= 0 && chain.size() <= static_cast<std::size_t>(s.HSL.Count());
         i = s.HSL.GetItem(i)->Parent()) {
      chain.push_back(i);
      if (i == Stop) break;
    }
    return chain;
  }
  TLinkHex Hex(std::int32_t Index, int HexSide) const {
    const TSearchHex& node = *s.HSL.GetItem(Index);
    return {node.Column, node.Row, 0, static_cast<std::uint8_t>(HexSide)};
  }
};

bool TRailResults::CityOfItsSideMet(bool& Ended) const {
  Ended = false;
  for (std::int32_t i = 0; i < s.HSL.Count(); ++i) {
    const TSearchHex& node = *s.HSL.GetItem(i);
    if (node.Exploration == -2 || map.GetCity(node.Column, node.Row) == TCityTypes::cyNone)
      continue;
    const TGovernedArea* country = map.GetHexCountry(node.Column, node.Row);
    const TGovernedArea* home = country != nullptr ? country->HomeCountrySupply() : nullptr;
    if (home == nullptr) continue;
    const TGovernedArea* controller = map.GetHexControl(node.Column, node.Row);
    if (controller == nullptr) {
      Ended = true;
      return false;
    }
    const bool sameSide = controller->Side() == home->Side();
    if (home->Conquered() != sameSide) return true;
  }
  return false;
}

void TRailResults::AddPort(std::int32_t PortIndex, std::int32_t HQID, std::int32_t Cost,
                           std::int32_t Index) {
  const TSearchHex& node = *s.HSL.GetItem(Index);
  const std::int32_t conn = s.SaveValidPath(
      TSupplyLinkTypes::sltRail, StartNode, true, TConnectionTypes::ptSecondaryPrimary, Index, -1,
      false, Source->MasterIndex, -1, {TNodeTypes::nodPort, node.Column, node.Row});
  TSupplyPath path;
  path.Defined = true;
  path.Connection = conn;
  const std::int32_t seaPath = tables.SeaPaths.Add(std::move(path));
  Source->ReachablePorts.push_back(
      {PortIndex, HQID, static_cast<std::uint8_t>(Cost), seaPath, Index});
}

void TRailResults::FlagPort(std::int32_t PortIndex) {
  std::vector<bool>* flags = nullptr;
  if (const TMajorCountry* major = SubC.AsMajorCountry()) {
    flags = &tables.MajorPortFlags[static_cast<std::size_t>(major->Value)];
  } else if (SubC.ID < tables.CountryPortFlags.size()) {
    flags = &tables.CountryPortFlags[SubC.ID];
  }
  if (flags == nullptr) return;
  if (flags->size() < static_cast<std::size_t>(map.PortList().Count()))
    flags->resize(static_cast<std::size_t>(map.PortList().Count()), false);
  if (static_cast<std::size_t>(PortIndex) < flags->size())
    (*flags)[static_cast<std::size_t>(PortIndex)] = true;
}

std::vector<TLinkHex> TRailResults::ChainBetween(std::int32_t From, std::int32_t To) const {
  if (From == To) return {{StartNode.Column, StartNode.Row, 0, 6}};
  std::vector<TLinkHex> hexes;
  // The port's node lies up the capital's chain: walked from the capital,
  // each hex leaving by the hexside toward its parent.
  const std::vector<std::int32_t> up = Parents(From, To);
  if (up.back() == To) {
    for (std::int32_t i : up) hexes.push_back(Hex(i, i == To ? 6 : s.HSL.GetItem(i)->FromHexside));
    return hexes;
  }
  // The capital lies up the port's chain: that chain from the capital down.
  const std::vector<std::int32_t> down = Parents(To, From);
  if (down.back() == From) {
    for (auto it = down.rbegin(); it != down.rend(); ++it)
      hexes.push_back(Hex(*it, *it == From ? 6 : (s.HSL.GetItem(*it)->FromHexside + 3) % 6));
    return hexes;
  }
  // Else up to the start from the capital and down again to the port.
  for (std::int32_t i : up) hexes.push_back(Hex(i, s.HSL.GetItem(i)->FromHexside));
  for (auto it = down.rbegin(); it != down.rend(); ++it) {
    const TSearchHex& node = *s.HSL.GetItem(*it);
    if (node.FromHexside == 6) continue;
    hexes.push_back(Hex(*it, (node.FromHexside + 3) % 6));
  }
  return hexes;
}

void TRailResults::TakeOverPorts(TSupply_Source& S, std::int32_t Node) {
  const std::vector<TReachablePort> ports = Source->ReachablePorts;
  for (const TReachablePort& port : ports) {
    if (port.Port_Index == -1) continue;
    // A port noted by another search of the source has no chain in this list.
    const TSearchHex* portNode = s.HSL.GetItem(port.HSL_Index);
    const TSiteList& list = map.PortList();
    const TSite* site =
        port.Port_Index < list.Count() ? list.GetItem(port.Port_Index) : nullptr;
    if (portNode == nullptr || site == nullptr || portNode->Hex() != site->Location) continue;
    TSupplyConnection& conn =
        tables.Connections.Add(TConnectionTypes::ptSecondaryPrimary, Source->MasterIndex, true);
    TSupplyLink& link = conn.Links.Add(TSupplyLinkTypes::sltRail, StartNode, StartNode,
                                       TSupplyTypes::sptPrimary, true);
    *link.LandLink = ChainBetween(Node, port.HSL_Index);
    TSupplyPath path;
    path.Defined = true;
    path.Connection = tables.Connections.Count() - 1;
    const std::int32_t seaPath = tables.SeaPaths.Add(std::move(path));
    S.ReachablePorts.push_back({port.Port_Index, -1, port.BPCost, seaPath, port.HSL_Index});
  }
}

}  // namespace

void RecordRailSearchResults(Session& session, TSupply_Source* Source, TGovernedArea& SubC,
                             const TSupplyNode& StartNode, bool RecordPorts, bool AllSecondaries) {
  if (!session.map || !session.countries) return;
  TRailResults r(session, Source, SubC, StartNode);
  TSupplySearch& s = r.s;
  TMap& map = r.map;
  bool cityOfItsSide = false;
  const TMajorCountry* major = SubC.AsMajorCountry();
  if (major != nullptr && !major->PriSupCoCoCities.Empty()) {
    bool ended = false;
    cityOfItsSide = r.CityOfItsSideMet(ended);
    if (ended) return;
  }
  TSubCountry* sub = SubC.AsSubCountry();
  // The aligned capitals met, with their nodes, each once.
  std::vector<std::pair<TSupply_Source*, std::int32_t>> capitals;
  const std::int32_t count = s.HSL.Count();
  for (std::int32_t i = 0; i < count; ++i) {
    const TSearchHex node = *s.HSL.GetItem(i);
    if (node.Exploration == -2) continue;
    bool ownHex = false;
    if (i == 0 && RecordPorts && Source != nullptr && Source->UnitID != -1 &&
        map.CoastalSeaHex(node.Column, node.Row)) {
      r.AddPort(-1, Source->UnitID, 0, i);
      ownHex = true;
    }
    if (node.DistStart == 0 && sub != nullptr && (AllSecondaries || !cityOfItsSide) &&
        map.GetCity(node.Column, node.Row) != TCityTypes::cyNone) {
      for (int k = 0; k < sub->SecSupCitiesAlignAll.Count(); ++k) {
        TSupplySourcesIndex* entry = sub->SecSupCitiesAlignAll.GetItem(k);
        TSupply_Source* capital = r.tables.Sources.GetItem(entry->SS_Index);
        if (capital == nullptr || capital == Source || capital->Column != node.Column ||
            capital->Row != node.Row)
          continue;
        bool listed = false;
        for (const auto& [seen, at] : capitals) listed = listed || seen == capital;
        if (listed) continue;
        entry->Index_Into_HSL = i;
        capitals.emplace_back(capital, i);
      }
    }
    if (map.GetPort(node.Column, node.Row) == TPortTypes::ptNone) continue;
    const std::int32_t port = s.PortIndexAt(node.Hex());
    if (port < 0) continue;
    if (node.DistStart < 2) r.FlagPort(port);
    if (RecordPorts && Source != nullptr && !ownHex && !Source->InReachablePorts(port))
      r.AddPort(port, -1, node.DistStart, i);
  }
  for (const auto& [capital, at] : capitals) {
    // A capital already failed ends the reading: what follows was read
    // before.
    if (capital->FailedRailLand) return;
    capital->FailedRailLand = true;
    capital->ReachablePorts.clear();
    if (Source != nullptr) r.TakeOverPorts(*capital, at);
  }
}

}  // namespace veltrana
