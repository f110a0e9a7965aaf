// The Vichy phase's unit steps on one computer (every power played here):
// points change hands without moving, the destruction question, the
// choice for the Free France force pool, half of each French force pool
// kind leaving the game, and the Free French leader.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "countries/vichy_unit_steps.h"
#include "units/map_stack.h"
#include "units/reserved_unit_names.h"
#include "units/special_unit.h"
#include "vichy_world.h"

namespace veltrana::testing {
namespace vichy_unit_steps_test {

using MC = TMajorCountries;
using enum TVichySubPhase;
using namespace vichy_world;

class VichyUnitSteps : public VichyWorldTest {
 protected:
  void SetUp() override { BuildVichyWorld(MC::mcItaly, TPhase::pVichy); }
};

// Vichy French oil points in a German hex get Germany as their source
// country, without moving, as French units leave the Axis hexes.
TEST_F(VichyUnitSteps, VichyOilPointsInAGermanHexPassToGermany) {
  auto* oil = At<TSpecialUnit>(kGermanHex, kVichyFrance, 1939, TUnitType::utOilPoints);
  game().VichySubPhase = vspMoveFrenchLandAirAxis;
  MarkVichyMovers(session());
  EXPECT_EQ(oil->SourceCountry(), kGermany);
  EXPECT_TRUE(oil->OnMap);
}

// The Commonwealth cancels: its French units stay and Vichy France is not
// hostile to it; the USSR, asked next, says OK: its French units are
// destroyed with their message and Vichy France turns hostile to it.
TEST_F(VichyUnitSteps, CancelAsksTheNextPowerAndOKDestroys) {
  auto* british = At<TLandUnit>(kBritishHex, "Inf", false, kFrance, TUnitType::utInfantry, 1939);
  auto* soviet = At<TLandUnit>(kSovietHex, "Chasseurs", false, kFrance, TUnitType::utInfantry, 1939);
  messages().ExpectChoice("vichy.destroy_french", std::nullopt);
  messages().ExpectChoice("vichy.destroy_french", 0);
  game().VichySubPhase = vspDestroyFrench;
  game().VichyCountry = MC::mcChina;
  DestroyFrenchUnits(session());
  EXPECT_EQ(messages().PendingAnswers(), 0u);
  EXPECT_TRUE(british->OnMap);
  EXPECT_FALSE(soviet->OnMap && !UnitStacks(session()).DestroyedStack->UnitInStack(soviet));
  EXPECT_EQ(game().VichyHostileTo, MajorSetOf(MC::mcUSSR));
  EXPECT_EQ(game().VichyCountry, MC::mcUSSR);
  EXPECT_TRUE(session().control.vichy.DestroyEnded);
  ASSERT_FALSE(messages().listRequests.empty());
  EXPECT_EQ(messages().listRequests.back().prompt.rfind("Destroy French Units; If you click on OK", 0), 0u);
}

// Of five French units in a Vichy group, exactly three are chosen for the
// Free France force pool; the others stay on the map.
TEST_F(VichyUnitSteps, FiveUnitsInAGroupSendThreeToTheForcePool) {
  game().VichyControl[static_cast<std::size_t>(TVichyGroup::vgVichyFrance)] = true;
  std::vector<TLandUnit*> units;
  for (int i = 0; i < 5; ++i) {
    units.push_back(At<TLandUnit>(kVichyHex, "Inf" + std::to_string(i), false, kFrance,
                                  TUnitType::utInfantry, 1939));
  }
  messages().ExpectChoices("vichy.move_french_units", std::vector<int>{0, 2, 4});
  MoveFrenchUnitsToFreeFrance(session());
  ASSERT_EQ(messages().multiListRequests.size(), 1u);
  EXPECT_EQ(messages().multiListRequests[0].maxChosen, 3);
  EXPECT_EQ(std::count_if(units.begin(), units.end(), [](const TUnit* u) { return u->InForcePool; }), 3);
  EXPECT_EQ(std::count_if(units.begin(), units.end(), [](const TUnit* u) { return u->OnMap; }), 2);
}

// Half of each French force pool kind, rounded up, leaves the game: of one
// infantry the one, of four armour two. The Free French leader, already in
// the force pool, stays there.
TEST_F(VichyUnitSteps, HalfOfEachForcePoolKindIsRemovedAndTheLeaderStays) {
  TLandUnit* infantry = Pooled(TUnitType::utInfantry);
  std::vector<TLandUnit*> armour;
  for (int i = 0; i < 4; ++i) armour.push_back(Pooled(TUnitType::utArmor, "Arm" + std::to_string(i)));
  TLandUnit* leader = Pooled(TUnitType::utArmorHQ, kFreeFrenchLeaderHQ);
  messages().ExpectChoice("vichy.remove_french_units", 0);
  VichyUnitControl(session());
  EXPECT_TRUE(infantry->BeenRemoved);
  EXPECT_EQ(std::count_if(armour.begin(), armour.end(), [](const TUnit* u) { return u->BeenRemoved; }), 2);
  EXPECT_TRUE(leader->InForcePool);
  EXPECT_FALSE(leader->BeenRemoved) << "a leader is an HQ of its own force pool kind";
  EXPECT_EQ(leader->SourceCountry(), kFrance);
  EXPECT_FALSE(trace().Has("no Free French leader"));
}

// Without a Free French leader the step says so in the log and goes on.
TEST_F(VichyUnitSteps, AMissingLeaderIsSkippedWithALogLine) {
  VichyUnitControl(session());
  EXPECT_TRUE(trace().Has("no Free French leader"));
}

}  // namespace vichy_unit_steps_test
}  // namespace veltrana::testing
