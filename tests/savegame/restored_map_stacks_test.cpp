// A restored game's map stacks are put in one order on every computer,
// whichever units each computer's own player may select.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../units/stack_fixture.h"
#include "savegame/game_restore.h"
#include "support/game_fixture.h"
#include "units/stack_grid.h"
#include "units/unit_table.h"

namespace veltrana {
namespace restored_map_stacks_test {

using testing::BuildStackWorld;
using testing::kLand;
namespace fixture = testing::fixture;

class RestoredMapStacks : public testing::GameTest {
 protected:
  void SetUp() override {
    Build(0);
    session().gameUnits = std::make_unique<TUnitTable>();
    BuildStackWorld(session());
  }
  TUnit* Corps(const char* name) {
    auto* unit = new TLandUnit(name, false, fixture::Germany, TUnitType::utInfantry, 1940);
    unit->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
    return unit;
  }
  std::vector<std::string> Order() {
    std::vector<std::string> names;
    const TMapStack* stack = session().unitStacks->UnitStackTable->GetItem(kLand.x, kLand.y);
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      names.push_back(stack->GetItem(i)->GetName());
    }
    return names;
  }
};

// The Axis player's computer may select the first corps, the Allied
// player's none or the other: each sorts the hex alike and keeps its flags.
TEST_F(RestoredMapStacks, EveryComputerSortsAStackAlikeAndKeepsItsSelection) {
  TUnit* first = Corps("First");
  TUnit* second = Corps("Second");
  struct TCase {
    const char* Name;
    bool FirstSelectable;
    bool SecondSelectable;
  };
  const TCase cases[] = {
      {"none selectable", false, false},
      {"the second selectable", false, true},
      {"the first selectable", true, false},
  };
  std::vector<std::string> order;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    first->SetSelectable(c.FirstSelectable);
    second->SetSelectable(c.SecondSelectable);
    SortRestoredMapStacks(session());
    if (order.empty()) order = Order();
    EXPECT_EQ(Order(), order);
    EXPECT_EQ(first->Selectable(), c.FirstSelectable);
    EXPECT_EQ(second->Selectable(), c.SecondSelectable);
  }
}

}  // namespace restored_map_stacks_test
}  // namespace veltrana
