// The United States' attempt to declare war on an Axis power: record 95
// carries the attempt's flags to every computer (one attempt on Germany
// and Italy, then both when the second names the other), and the attempt
// bars a second one until the next impulse.

#include <gtest/gtest.h>

#include "countries/political_state.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_turn.h"

namespace veltrana::testing {
namespace us_declaration_attempt_test {

using MC = TMajorCountries;

class USDeclarationAttempt : public ImpulseTest {
 protected:
  void SetUp() override { Build(0); }
  void Attempt(MC on) {
    TRL_DOWA record;
    record.CNum = static_cast<std::uint8_t>(major(MC::mcUnitedStates)->ID);
    record.CNum2 = static_cast<std::uint8_t>(major(on)->ID);
    MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  }
  TPoliticalState& politics() { return game().Political; }
};

TEST_F(USDeclarationAttempt, OnGermanyThenItalyMarksBothAndBarsASecondTry) {
  Attempt(MC::mcGermany);
  EXPECT_TRUE(politics().USDOWTriedGermanyItaly);
  EXPECT_FALSE(politics().USDOWBothGermanyItaly);
  EXPECT_EQ(politics().USDOWSecondTarget, major(MC::mcItaly));
  Attempt(MC::mcItaly);
  EXPECT_TRUE(politics().USDOWBothGermanyItaly);
  EXPECT_FALSE(politics().USDOWTriedJapan);
  // Tried this impulse: no declaration on any Axis power now.
  EXPECT_FALSE(major(MC::mcUnitedStates)->CanDeclareWarOn(*major(MC::mcJapan)));
  // A new impulse frees the United States to try again.
  game().SetImpulse(3);
  EXPECT_FALSE(politics().USDOWTriedGermanyItaly);
  EXPECT_FALSE(politics().USDOWTriedJapan);
}

TEST_F(USDeclarationAttempt, OnJapanMarksJapanOnly) {
  Attempt(MC::mcJapan);
  EXPECT_TRUE(politics().USDOWTriedJapan);
  EXPECT_FALSE(politics().USDOWTriedGermanyItaly);
}

TEST_F(USDeclarationAttempt, ALineNamingAnotherPowerChangesNothing) {
  TRL_DOWA record;
  record.CNum = static_cast<std::uint8_t>(major(MC::mcCommonwealth)->ID);
  record.CNum2 = static_cast<std::uint8_t>(major(MC::mcGermany)->ID);
  MakeGRLRecord(session(), record, TGRLTransaction::New, false);
  EXPECT_FALSE(politics().USDOWTriedGermanyItaly);
}

}  // namespace us_declaration_attempt_test
}  // namespace veltrana::testing
