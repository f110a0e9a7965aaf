// The End Phase command clears what may still act: in each map stack the
// units up to the first one that may act lose their selectable marks, and
// a stack that had such a unit is drawn again at once.

#include <gtest/gtest.h>

#include <algorithm>

#include "../units/stack_fixture.h"
#include "game/deciders.h"
#include "support/game_fixture.h"
#include "units/land_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {
namespace {

using namespace testing;

TEST(DoneCommandSelectable, TheUnitsUpToTheFirstSelectableOneAreCleared) {
  Computer computer;
  SessionScope scope(computer.session);
  Session& s = computer.session;
  BuildTwoPlayerGame(computer, 0);
  s.gameUnits = std::make_unique<TUnitTable>();
  BuildStackWorld(s);
  auto corps = [&](TSmallPoint hex) {
    auto* u = new TLandUnit("Corps", false, fixture::Germany, TUnitType::utInfantry, 1941);
    u->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    return u;
  };
  TLandUnit* cleared = corps(kLand);
  TLandUnit* first = corps(kLand);
  TLandUnit* later = corps(kLand);
  TLandUnit* alone = corps(kOtherLand);
  cleared->SetSelectableCleared(true);
  first->SetSelectable(true);
  later->SetSelectable(true);
  alone->SetSelectableCleared(true);
  computer.scripted.views().Clear();

  DoneCommand(s);
  EXPECT_FALSE(cleared->SelectableCleared());
  EXPECT_FALSE(first->Selectable());
  EXPECT_TRUE(later->Selectable());
  EXPECT_FALSE(alone->SelectableCleared());
  const std::vector<std::string>& notices = computer.scripted.views().notices;
  const auto redraws = std::count_if(notices.begin(), notices.end(), [](const std::string& n) {
    return n.rfind("RedrawStack ", 0) == 0;
  });
  EXPECT_EQ(redraws, 1);
  EXPECT_NE(std::find(notices.begin(), notices.end(),
                      "RedrawStack " + std::to_string(kLand.x) + "," + std::to_string(kLand.y)),
            notices.end());
}

}  // namespace
}  // namespace veltrana
