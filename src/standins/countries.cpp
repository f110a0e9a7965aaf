#include "standins/countries.h"

#include <string>

#include "game/session.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"
#include "world/map_types.h"

namespace veltrana {

bool MajorCountryAtWarWithMajorPower(const TMajorCountry&) {
  RefuseRuleNotBuilt("the major powers' relations", "TMajorCountry.AtWarWithMajorPower");
}
void USEntryOptionTrade(Session& session, TUSEntryOption Option) {
  PassByRuleNotBuilt(session, "USEntryOptionTrade", {std::to_string(static_cast<int>(Option))});
}
void OccupyNorthernIreland(Session& session) {
  PassByRuleNotBuilt(session, "OccupyNorthernIreland");
}

bool IndoChinaTakenInEarlierTurn(Session& session) {
  PassByRuleNotBuilt(session, "IndoChinaTakenInEarlierTurn");
  return false;
}

void PendingConquest(std::string_view Asker) {
  RefuseRuleNotBuilt("the conquest of countries during play", Asker);
}
void PendingDeclareWar(std::string_view Asker) {
  RefuseRuleNotBuilt("declaring war during play", Asker);
}
void PendingLiberation(std::string_view Asker) {
  RefuseRuleNotBuilt("liberation during play", Asker);
}
void PendingVichyFrance(std::string_view Asker) {
  RefuseRuleNotBuilt("the creation and collapse of Vichy France during play", Asker);
}
void ChooseAllUSEOptions(Session& session, std::string_view Target) {
  PassByRuleNotBuilt(session, "TUSEntry.ChooseAllUSEOptions", {std::string(Target)});
}
void PendingConquestRebase(std::string_view Asker) {
  RefuseRuleNotBuilt("the rebase of units after a conquest or peace", Asker);
}
}  // namespace veltrana
