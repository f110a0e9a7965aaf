#include "standins/movement.h"

#include <string>

#include "countries/major_country.h"
#include "countries/supply_sources_list.h"
#include "movement/supply_tables.h"
#include "movement/supply_types.h"

namespace veltrana {

void PendingOverrunDigressions(std::string_view Asker) {
  RefuseRuleNotBuilt("the digressions an overrun starts", Asker);
}

namespace {
std::string Flag(bool Value) {
  return Value ? "true" : "false";
}
}  // namespace

void BuildSecondarySupplySources(Session& session, const TSupplySourcesList& List, int Kind,
                                 bool OverseasOK) {
  PassByRuleNotBuilt(session, "BuildSecondarySupplySources",
                     {std::to_string(List.Count()), std::to_string(Kind), Flag(OverseasOK)});
}
bool FindBasicSupplyPath3rd2nd(Session& session, TMajorCountry& MajPow, TSupply_Source& S,
                               int ListKind, const TSupplyNode& StartNode, bool Overseas,
                               bool CheckExisting) {
  PassByRuleNotBuilt(session, "FindBasicSupplyPath3rd2nd",
                     {std::to_string(static_cast<int>(MajPow.Value)), std::to_string(S.MasterIndex),
                      std::to_string(ListKind), std::to_string(static_cast<int>(StartNode.NodeType)),
                      Flag(Overseas), Flag(CheckExisting)});
  return false;
}
void InitSeaAreaSupplyStatus(Session& session) {
  PassByRuleNotBuilt(session, "InitSeaAreaSupplyStatus");
}
void IdentifySeaAreasSupply(Session& session, bool Majors, bool PrimarySources, bool BasicPath,
                            bool AllPorts) {
  PassByRuleNotBuilt(session, "IdentifySeaAreasSupply",
                     {Flag(Majors), Flag(PrimarySources), Flag(BasicPath), Flag(AllPorts)});
}
void IdentifyOverseasSupplySources(Session& session) {
  PassByRuleNotBuilt(session, "IdentifyOverseasSupplySources");
}
bool FindRailwaySupplyPath(Session& session, TGovernedArea& SubC, const TSupplyNode& StartNode,
                           std::int32_t SSIndex, bool& KeptOld, std::int32_t& ConnOut) {
  KeptOld = false;
  ConnOut = -1;
  PassByRuleNotBuilt(session, "FindRailwaySupplyPath",
                     {std::to_string(SubC.ID), std::to_string(static_cast<int>(StartNode.NodeType)),
                      std::to_string(StartNode.Column), std::to_string(StartNode.Row),
                      std::to_string(SSIndex)});
  return false;
}
void RecordRailSearchResults(Session& session, TSupply_Source* Source, TGovernedArea& SubC,
                             const TSupplyNode& StartNode, bool RecordPorts, bool AllSecondaries) {
  PassByRuleNotBuilt(session, "RecordRailSearchResults",
                     {std::to_string(Source != nullptr ? Source->MasterIndex : -1),
                      std::to_string(SubC.ID), std::to_string(StartNode.Column),
                      std::to_string(StartNode.Row), Flag(RecordPorts), Flag(AllSecondaries)});
}
void ShowSupplySourcesDisplay(Session& session) {
  PassByRuleNotBuilt(session, "ShowSupplySourcesDisplay");
}
}  // namespace veltrana
