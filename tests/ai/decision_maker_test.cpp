// The decision maker: Decide runs a task of the maker's role by its number,
// within the role's count; every task is empty, so nothing of the game
// changes; an index outside the role's tasks does nothing.

#include <gtest/gtest.h>

#include "ai/decision_maker.h"
#include "game/state_digest.h"
#include "support/game_fixture.h"

namespace veltrana::testing {
namespace {

class DecisionMakerTest : public GameTest {};

TEST_F(DecisionMakerTest, AMadeMakerIsAGrandStrategistWithoutTasksOrName) {
  const TDecisionMaker maker;
  EXPECT_EQ(maker.DMType, TDMTypes::dmtGS);
  EXPECT_EQ(maker.TaskCount, 0);
  EXPECT_TRUE(maker.Name.empty());
  int total = 0;
  for (const int count : kDMTaskCounts) total += count;
  EXPECT_EQ(total, 144);
  EXPECT_EQ(DMTypeCaption(TDMTypes::dmtGS), "Grand Strategist");
  EXPECT_EQ(DMTypeCaption(TDMTypes::dmtFM), "Field Marshals");
}

TEST_F(DecisionMakerTest, EveryTaskOfEveryRoleAndEveryIndexBesideThemLeaveTheGameAsItWas) {
  Build(0);
  const std::uint64_t before = StateDigest(session());
  TDecisionMaker maker;
  // Outside the roles' tasks: nothing, and nothing raised.
  const struct {
    TDMTypes role;
    int index;
  } outside[] = {{TDMTypes::dmtGS, 0},  {TDMTypes::dmtGS, -1}, {TDMTypes::dmtGS, 10},
                 {TDMTypes::dmtFM, 41}, {TDMTypes::dmtMC, 13}, {TDMTypes::dmtAD, 30}};
  for (const auto& c : outside) {
    maker.DMType = c.role;
    EXPECT_NO_THROW(maker.Decide(c.index));
  }
  for (int role = 0; role < kDMTypeCount; ++role) {
    maker.DMType = static_cast<TDMTypes>(role);
    for (int task = 1; task <= kDMTaskCounts[static_cast<std::size_t>(role)]; ++task) {
      maker.Decide(task);
    }
  }
  EXPECT_EQ(StateDigest(session()), before);
  EXPECT_EQ(maker.TaskCount, 0);
  EXPECT_TRUE(maker.Name.empty());
}

}  // namespace
}  // namespace veltrana::testing
