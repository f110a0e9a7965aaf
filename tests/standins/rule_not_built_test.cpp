#include "standins/rule_not_built.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "standins/online.h"
#include "standins/savegame.h"
#include "support/session_fixture.h"

namespace veltrana {
namespace {

class StandIns : public testing::SessionTest {};

// A refusal names the rule and who asked, and is not taken for a broken
// contract by a handler of std::logic_error.
TEST_F(StandIns, ARefusalNamesTheRuleAndTheAskerAndIsNoLogicError) {
  try {
    RefuseRuleNotBuilt("the split of overstacked points", "TNavalUnit.MoveToRepairPool");
    ADD_FAILURE() << "the stand-in answered";
  } catch (const std::logic_error&) {
    ADD_FAILURE() << "a rule not built yet taken for a broken contract";
  } catch (const ERuleNotBuilt& e) {
    EXPECT_EQ(e.Asker(), "TNavalUnit.MoveToRepairPool");
    EXPECT_EQ(e.Rule(), "the split of overstacked points");
    EXPECT_EQ(std::string(e.what()), e.Asker() + " needs " + e.Rule() + ", not built yet");
  }
}

// A pass-by lets its caller go on, leaves its trace line and tells the
// recorder what it was asked.
TEST_F(StandIns, APassByIsHeardWithItsArgumentsAndTraced) {
  PrepareOnlineRestore(session(), "war.GAM");
  ShowSavedOptionalRulesWindow(session());
  ASSERT_EQ(standIns().calls.size(), 2u);
  EXPECT_TRUE(standIns().Has("PrepareOnlineRestore", {"war.GAM"}));
  EXPECT_FALSE(standIns().Has("PrepareOnlineRestore", {"peace.GAM"}));
  EXPECT_TRUE(standIns().Has("ShowSavedOptionalRulesWindow", {}));
  EXPECT_EQ(trace().lines.front(), "[Pending]: PrepareOnlineRestore war.GAM");
}

}  // namespace
}  // namespace veltrana
