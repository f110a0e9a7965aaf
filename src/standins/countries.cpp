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
void NewTurnPolitics(Session& session, std::uint8_t NewTurn) {
  PassByRuleNotBuilt(session, "NewTurnPolitics", {std::to_string(NewTurn)});
}
void CreateUSEntry(Session& session) {
  PassByRuleNotBuilt(session, "CreateUSEntry");
}
void TakeUSEntryOption(Session& session, TUSEntryOption Option) {
  PassByRuleNotBuilt(session, "TUSEntry.ChooseOption", {std::to_string(static_cast<int>(Option))});
}

void PendingNeutralityPacts(std::string_view Asker) {
  RefuseRuleNotBuilt("the neutrality pacts", Asker);
}

bool USEntryActionTaken(Session& session, std::string_view Action) {
  PassByRuleNotBuilt(session, "USEntryActionTaken", {std::string(Action)});
  return false;
}
void USEntryActionWithValue(Session& session, std::string_view Action, TSmallPoint Hex) {
  PassByRuleNotBuilt(session, "USEntryActionWithValue",
                     {std::string(Action), std::to_string(Hex.x), std::to_string(Hex.y)});
}
void USEntryActionAlt(Session& session, std::string_view Action) {
  PassByRuleNotBuilt(session, "USEntryActionAlt", {std::string(Action)});
}
void TakeUSEntryAction(Session& session, std::string_view Action, TCountryID Country) {
  PassByRuleNotBuilt(session, "TakeUSEntryAction", {std::string(Action), std::to_string(Country)});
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
void DrawGermanyItalyEntryChits(Session& session, int n) {
  PassByRuleNotBuilt(session, "DrawGermanyItalyEntryChits", {std::to_string(n)});
}
void DrawGermanyItalyChitsToTension(Session& session, int n) {
  PassByRuleNotBuilt(session, "DrawGermanyItalyChitsToTension", {std::to_string(n)});
}
void DrawJapanEntryChits(Session& session, int n) {
  PassByRuleNotBuilt(session, "DrawJapanEntryChits", {std::to_string(n)});
}
void DrawJapanChitsToTension(Session& session, int n) {
  PassByRuleNotBuilt(session, "DrawJapanChitsToTension", {std::to_string(n)});
}
void DrawEntryChits(Session& session, int Total, int GermanyItaly, int Japan, bool Modal,
                    int Year) {
  PassByRuleNotBuilt(session, "DrawEntryChits",
                     {std::to_string(Total), std::to_string(GermanyItaly), std::to_string(Japan),
                      Modal ? "modal" : "modeless", std::to_string(Year)});
}

void PendingUSEntryShortage(std::string_view Asker) {
  RefuseRuleNotBuilt("the shortage of the US entry pools", Asker);
}

}  // namespace veltrana
