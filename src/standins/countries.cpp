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

void PendingSubCountryNeutrality(std::string_view Asker) {
  RefuseRuleNotBuilt("the sub-country rules", Asker);
}
void PendingMinorCountryNeutrality(std::string_view Asker) {
  RefuseRuleNotBuilt("the minor-country rules", Asker);
}
void PendingTradeDefault(std::string_view Asker) {
  RefuseRuleNotBuilt("the major powers' trade default rule", Asker);
}
bool SubCountryEnemyCountryZOC(Session& session, const TSubCountry&, std::int32_t Column,
                               std::int32_t Row, bool CheckAdjacent) {
  if (Column < 0 || Row < 0 || !session.map || !session.unitStacks ||
      !session.unitStacks->UnitStackTable)
    return false;
  const TUnitStackTable& grid = *session.unitStacks->UnitStackTable;
  const auto exerts = [&grid](TSmallPoint Hex, bool Adjacent) {
    const TMapStack* stack = grid.GetItem(Hex.x, Hex.y);
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      const TUnit* u = stack->GetItem(i);
      if (u != nullptr && (Adjacent ? u->HasZOCAdjacent() : u->HasZOC())) return true;
    }
    return false;
  };
  bool any = exerts({static_cast<std::int16_t>(Column), static_cast<std::int16_t>(Row)}, false);
  for (THexsideRange h = 0; CheckAdjacent && !any && h < 6; ++h) {
    using enum THexsideTerrainTypes;
    const THexsideTerrainSet set = session.map->GetWeatherHexsideTerrainSet(Column, Row, h);
    if (InSet(set, hsCoast) || InSet(set, hsStraits) || InSet(set, hsAlpine) || InSet(set, hsLake))
      continue;
    TSmallPoint nb{};
    if (TMap::AdjacentHexLegal(Column, Row, h, nb)) any = exerts(nb, true);
  }
  if (!any) return false;
  RefuseRuleNotBuilt("the sub-country hostility rules", "TSubCountry.EnemyCountryZOC");
}
bool SubCountryIsEnemyUnit(const TSubCountry&, const TUnit&) {
  RefuseRuleNotBuilt("the sub-country hostility rules", "TSubCountry.IsEnemyUnit");
}
bool MajorCountryAtWarWithMajorPower(const TMajorCountry&) {
  RefuseRuleNotBuilt("the major powers' relations", "TMajorCountry.AtWarWithMajorPower");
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

void PendingCommunistChinaLimits(std::string_view Asker) {
  RefuseRuleNotBuilt("Communist China's own activity limits", Asker);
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
void RedoFTC(Session& session, TCountryID Country, bool Value) {
  PassByRuleNotBuilt(session, "RedoFTC", {std::to_string(Country), Value ? "true" : "false"});
}
}  // namespace veltrana
