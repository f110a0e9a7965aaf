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

bool USEntryActionTaken(Session& session, std::string_view Action) {
  PassByRuleNotBuilt(session, "USEntryActionTaken", {std::string(Action)});
  return false;
}
void USEntryActionWithValue(Session& session, std::string_view Action, TSmallPoint Hex) {
  PassByRuleNotBuilt(session, "USEntryActionWithValue",
                     {std::string(Action), std::to_string(Hex.x), std::to_string(Hex.y)});
}
void RedoFTC(Session& session, TCountryID Country, bool Value) {
  PassByRuleNotBuilt(session, "RedoFTC", {std::to_string(Country), Value ? "true" : "false"});
}
}  // namespace veltrana
