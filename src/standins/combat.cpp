#include "standins/combat.h"

#include <string>

namespace veltrana {

namespace {
std::string Power(TMajorCountries MajPow) {
  return std::to_string(static_cast<int>(MajPow));
}
}  // namespace

TMajorCountrySet NavalCombatSideLeaders(Session& session, TSides Side) {
  PassByRuleNotBuilt(session, "NavalCombatSideLeaders", {std::to_string(static_cast<int>(Side))});
  return 0;
}
std::int32_t CurrNavalCombatSeaArea(Session& session) {
  PassByRuleNotBuilt(session, "CurrNavalCombatSeaArea");
  return -1;
}
TNavalCombatInclusion UnitInCurrentNavalCombat(Session& session, const TUnit&) {
  PassByRuleNotBuilt(session, "UnitInCurrentNavalCombat");
  return TNavalCombatInclusion::nciNoCombat;
}
void NavalCombatMajorPowerDone(Session& session, TMajorCountries MajPow) {
  PassByRuleNotBuilt(session, "NavalCombatMajorPowerDone", {Power(MajPow)});
}
void FightThroughNavalCombat(Session& session, std::int32_t SeaArea, std::uint8_t SearchRoll,
                             bool CommitSubs) {
  PassByRuleNotBuilt(session, "FightThroughNavalCombat",
                     {std::to_string(SeaArea), std::to_string(SearchRoll), CommitSubs ? "1" : "0"});
}
void PendingNavalCombatInitiator(std::string_view Asker) {
  RefuseRuleNotBuilt("the choice of the unit that initiates a naval combat", Asker);
}

void PendingCurrentNavalCombat(std::string_view Asker) {
  RefuseRuleNotBuilt("the current naval combat", Asker);
}
void PendingCurrentSurprise(std::string_view Asker) {
  RefuseRuleNotBuilt("the current surprise", Asker);
}

void PendingNavalCombats(std::string_view Asker) {
  RefuseRuleNotBuilt("the naval combats", Asker);
}
void PendingNavalCombatStack(std::string_view Asker) {
  RefuseRuleNotBuilt("the naval combats", Asker);
}
void OpenNavalReplacementsDialog(Session& session) {
  PassByRuleNotBuilt(session, "OpenNavalReplacementsDialog");
}

void PendingSurpriseDecision(std::string_view Asker) {
  RefuseRuleNotBuilt("the surprise points and the choice of combat type", Asker);
}
void PendingTempCarrierPlaneRemoval(std::string_view Asker) {
  RefuseRuleNotBuilt("the air-mission phases' removal of temporary carrier planes", Asker);
}

}  // namespace veltrana
