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

void ContinueDeclarationWalk(Session& session, TCountryID Minor) {
  PassByRuleNotBuilt(session, "TPhaseDOW declaration walk", {std::to_string(Minor)});
}

void PendingConquest(std::string_view Asker) {
  RefuseRuleNotBuilt("the conquest of countries during play", Asker);
}
void AddCurrentWarDeclaration(Session& session, TMajorCountries Declarer, TCountryID Target) {
  PassByRuleNotBuilt(session, "TPhaseDOW.FWarDeclarations.Add",
                     {std::to_string(static_cast<int>(Declarer)), std::to_string(Target)});
}
void PendingUSDeclarationOfWar(std::string_view Asker) {
  RefuseRuleNotBuilt("the United States' declarations of war on major powers", Asker);
}
void PendingLiberation(std::string_view Asker) {
  RefuseRuleNotBuilt("liberation during play", Asker);
}
void PendingVichyFrance(std::string_view Asker) {
  RefuseRuleNotBuilt("the creation and collapse of Vichy France during play", Asker);
}
void MoveTensionOfChosenOptions(Session& session, std::string_view Target) {
  PassByRuleNotBuilt(session, "TUSEntry.ChooseAllUSEOptions tension", {std::string(Target)});
}
void PendingConquestRebase(std::string_view Asker) {
  RefuseRuleNotBuilt("the rebase of units after a conquest or peace", Asker);
}
}  // namespace veltrana
