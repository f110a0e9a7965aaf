// Who may destroy factories and oil where they stand: a unit in supply on a
// hex worth destroying, while an enemy stands on the land of the hex's home
// country. A sweep over the map asks its index of enemy presence, a single
// unit scans the map: both answer alike.

#include <gtest/gtest.h>

#include "game/krov_game.h"
#include "relations_fixture.h"
#include "units/enemy_presence_index.h"
#include "units/unit_selection.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;

class FactoryDestructionTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    TKROVGame& game = *session().Game();
    game.FLocalMajorPower = major(MC::mcCommonwealth);
    SetPhase(TPhase::pFactoryDestruction);
    // A German factory hex that a British unit has reached.
    session().map->FFactoryList.FactoryAdd(kLand.x, kLand.y, false);
    british = Land(fixture::UnitedKingdom);
    british->SetOutOfSupply(false);
    Place(*british, kLand);
  }
  // Marked one unit at a time (a scan each) and by a sweep of the map (the
  // index): the two marks.
  std::pair<bool, bool> Marks() {
    british->CheckSelectable();
    const bool single = british->Selectable();
    grid().ComputeSelectable(false, false, TSides::sdNone);
    return {single, british->Selectable()};
  }
  TLandUnit* british = nullptr;
};

TEST_F(FactoryDestructionTest, AnEnemyOnTheHomeCountrysLandLetsTheFactoryBeDestroyed) {
  ASSERT_GT(session().map->FFactoryList.GetFactoriesBlueUndamaged(kLand.x, kLand.y), 0);
  EXPECT_EQ(Marks(), std::make_pair(false, false)) << "no German stands in Germany";
  TLandUnit* german = Land(fixture::Germany);
  Place(*german, kOtherLand);
  EXPECT_EQ(Marks(), std::make_pair(true, true));
  EXPECT_TRUE(stacks().SelectableUnits.UnitInStack(british));
  EXPECT_EQ(UnitStacks(session()).SelectionSweep, nullptr) << "the index goes with its sweep";

  // An Italian stands as the British unit's enemy as well; a Spaniard at
  // peace does not.
  german->LeaveMapHex(true);
  german->OnMap = false;
  TLandUnit* spanish = Land(fixture::Spain);
  Place(*spanish, kOtherLand);
  EXPECT_EQ(Marks(), std::make_pair(false, false));
  Place(*Land(fixture::Italy), kOtherLand);
  EXPECT_EQ(Marks(), std::make_pair(true, true));

  // Out of supply, nobody destroys anything.
  british->SetOutOfSupply(true);
  EXPECT_EQ(Marks(), std::make_pair(false, false));
}

TEST_F(FactoryDestructionTest, TheIndexKeepsOneUnitOfEachKindPerHomeCountry) {
  for (int i = 0; i < 3; ++i) Place(*Land(fixture::Germany), kOtherLand);
  Place(*Land(fixture::Germany, utTerritorial), kOtherLand);
  Place(*Land(fixture::Italy), kOtherLand);
  const TEnemyPresenceIndex index(session());
  const TGovernedArea* germany = session().map->GetHexHomeCountry(kLand.x, kLand.y);
  // German units (a German territorial is read by its controlling power,
  // Germany, like the infantry), an Italian, and the British unit.
  EXPECT_EQ(index.KindsIn(germany), 3u);
  EXPECT_TRUE(index.EnemyIn(*british, germany));
  EXPECT_FALSE(index.EnemyIn(*british, nullptr));
}

}  // namespace
}  // namespace veltrana::testing
