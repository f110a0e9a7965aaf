// After a complete conquest: record 580 gives an area (the Faeroes) to the
// Commonwealth, record 581 turns a territory into a neutral minor country.
// Each computer changes the hexes' control alike, sending nothing.

#include <gtest/gtest.h>

#include "countries/governed_area.h"
#include "countries/minor_country.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_try_moves.h"
#include "world/map.h"

namespace veltrana::testing {
namespace {

class TerritoryRecords : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    // Eritrea stands for the area: one land hex of its own, held by Italy.
    session().map->SetHexCountryID(kOtherLand.x, kOtherLand.y, fixture::Eritrea);
    session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::Italy);
  }
  TGovernedArea* area() { return session().countries->AllCountries.GetItem(fixture::Eritrea); }
  std::uint8_t controller() { return session().map->HexControlID(kOtherLand.x, kOtherLand.y); }
};

TEST_F(TerritoryRecords, TheCommonwealthTakesTheAreaAndItsHexes) {
  TRL_OccF record;
  record.CNum = fixture::Eritrea;
  record.C_er = fixture::Commonwealth;
  MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  EXPECT_EQ(area()->Parent(), major(MC::mcCommonwealth));
  EXPECT_EQ(area()->ControllingMajorPower(), major(MC::mcCommonwealth));
  EXPECT_EQ(controller(), fixture::Commonwealth);
  ASSERT_FALSE(messages().Shown().empty());
  EXPECT_EQ(messages().Shown().back().text,
            "Because Denmark was completely conquered, Faeroes has become controlled by the "
            "Commonwealth.");
  EXPECT_EQ(Count("273"), 1);
}

// The territory becomes a minor country that holds its own hexes; the
// sending switch is as it was before the record.
TEST_F(TerritoryRecords, ATerritoryBecomesANeutralMinorCountry) {
  for (const bool sending : {false, true}) {
    SCOPED_TRACE(sending);
    session().GRL().SendGRLOn = sending;
    TRL_C2Mi record;
    record.CNum = fixture::Italy;
    record.CNum2 = fixture::Eritrea;
    MakeGRLRecord(session(), record, TGRLTransaction::New, true);
    EXPECT_EQ(session().GRL().SendGRLOn, sending);
    ASSERT_NE(area()->AsMinorCountry(), nullptr);
    EXPECT_EQ(controller(), fixture::Eritrea);
    ASSERT_FALSE(messages().Shown().empty());
    EXPECT_EQ(messages().Shown().back().text,
              "Because Italy was completely conquered, Eritrea has been converted to a neutral "
              "minor country.");
  }
}

}  // namespace
}  // namespace veltrana::testing
