#include "standins/setup.h"

#include <string>

#include "game/session.h"

namespace veltrana {

void FreeSetupTray(Session& session) {
  PassByRuleNotBuilt(session, "FreeSetupTray");
}
void PendingSetupGroups(std::string_view Asker) {
  RefuseRuleNotBuilt("the set-up groups flag", Asker);
}
void RefreshSetupTrayTexts(Session& session) {
  PassByRuleNotBuilt(session, "RefreshSetupTrayTexts");
}
void ShowSetupTray(Session& session) {
  PassByRuleNotBuilt(session, "ShowSetupTray");
}
void ShowLendLeaseAirDialog(Session& session, TSides Side) {
  PassByRuleNotBuilt(session, "ShowLendLeaseAirDialog",
                     {Side == TSides::sdAxis ? "Axis" : "Allied"});
}
void DeleteAllUnits(Session& session) {
  PassByRuleNotBuilt(session, "DeleteAllUnits");
}

TCountryID CurrentPartisanCountry(const Session&) {
  RefuseRuleNotBuilt("the partisans' placement (CurrPartisanCountry)", "SetupLocationText");
}
int PendingCreatePartisans(std::string_view Asker) {
  RefuseRuleNotBuilt("the creation of partisans (CreatePartisans)", Asker);
}
void ApplyPolishUnitsToForcePool(Session& session) {
  PassByRuleNotBuilt(session, "ApplyPolishUnitsToForcePool");
}
void CreateGameFilterData(Session& session) {
  PassByRuleNotBuilt(session, "CreateGameFilterData");
}
void SetDefaultStandingOrders(Session& session) {
  PassByRuleNotBuilt(session, "SetDefaultStandingOrders");
}

}  // namespace veltrana
