#include "standins/countries.h"

#include <string>

namespace veltrana {

void PendingSubCountryNeutrality(std::string_view Asker) {
  RefuseRuleNotBuilt("the sub-country rules", Asker);
}
void PendingMinorCountryNeutrality(std::string_view Asker) {
  RefuseRuleNotBuilt("the minor-country rules", Asker);
}
void PendingTradeDefault(std::string_view Asker) {
  RefuseRuleNotBuilt("the major powers' trade default rule", Asker);
}
void PendingFactoryRailMoves(std::string_view Asker) {
  RefuseRuleNotBuilt("the factory rail moves", Asker);
}
void NewTurnPolitics(Session& session, std::uint8_t NewTurn) {
  PassByRuleNotBuilt(session, "NewTurnPolitics", {std::to_string(NewTurn)});
}
void TakeUSEntryOption(Session& session, TUSEntryOption Option) {
  PassByRuleNotBuilt(session, "TUSEntry.ChooseOption", {std::to_string(static_cast<int>(Option))});
}

}  // namespace veltrana
