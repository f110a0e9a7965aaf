#include "standins/rule_not_built.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "standins/savegame.h"
#include "standins/units.h"
#include "support/session_fixture.h"

namespace veltrana {
namespace {

class StandIns : public testing::SessionTest {};

// A refusal names the rule and who asked, and is not taken for a broken
// contract by a handler of std::logic_error.
TEST_F(StandIns, ARefusalNamesTheRuleAndTheAskerAndIsNoLogicError) {
  try {
    PendingRepairCargo("TNavalUnit.MoveToRepairPool");
    ADD_FAILURE() << "the stand-in answered";
  } catch (const std::logic_error&) {
    ADD_FAILURE() << "a rule not built yet taken for a broken contract";
  } catch (const ERuleNotBuilt& e) {
    EXPECT_EQ(e.Asker(), "TNavalUnit.MoveToRepairPool");
    EXPECT_NE(e.Rule().find("damaged ship's cargo"), std::string::npos);
    EXPECT_EQ(std::string(e.what()), e.Asker() + " needs " + e.Rule() + ", not built yet");
  }
}

// A pass-by lets its caller go on, leaves its trace line and tells the
// recorder what it was asked.
TEST_F(StandIns, APassByIsHeardWithItsArgumentsAndTraced) {
  EXPECT_FALSE(RestoreGame(session(), "war.sav"));
  EnableSaveCommand(session());
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].id, "savegame.restore_failed");
  ASSERT_EQ(standIns().calls.size(), 2u);
  EXPECT_TRUE(standIns().Has("RestoreGame", {"war.sav"}));
  EXPECT_FALSE(standIns().Has("RestoreGame", {"peace.sav"}));
  EXPECT_TRUE(standIns().Has("EnableSaveCommand", {}));
  EXPECT_EQ(trace().lines.front(), "[Pending]: RestoreGame war.sav");
}

}  // namespace
}  // namespace veltrana
