// The air-to-air step on two computers: Anna's computer chooses a combat
// (129); Ben's, the master, clears the unopposed bombers (137), ends the
// combat (131) and rolls the port attack's search (124, 125). Each record is
// made on one computer and applied on the other, and both hold the same
// game after each.

#include <gtest/gtest.h>

#include "combat/air_to_air_step.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_air_combat.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace air_to_air_two_computers_test {

using enum TUnitType;

// Makes one plane on the map that can fight: active, in supply and with the given air-to-air
// factor. The two night marks take the same value, so no plane here is half day and half night.
TAirUnit* Flier(TUnitType Type, TCountryID Country, TSmallPoint At, std::uint8_t AirAir,
                bool Night = false) {
  auto* plane = new TAirUnit("Plane", 1941, Type, Country);
  plane->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
  plane->SetAirAir(AirAir);
  plane->SetActiveUnit(true);
  plane->SetOutOfSupply(false);
  plane->SetNightMission(Night);
  plane->SetNight(Night);
  return plane;
}

// Both games are set up by the same calls and change afterwards only through records or through
// work done on both, so a digest that differs points at a record applied unlike on the two
// computers.
class AirToAirOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    // Anna sits at the first computer, Ben at the second.
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      return 0;
    });
    net.OnBoth([](Computer& c) {
      Session& s = c.session;
      s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::NightMissions)] = true;
      s.Game()->BypassPhase(TPhase::pStrategicBombardment);
      s.Game()->FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAirAir);
      s.countries->SetRankedCountries();
      // Two combats come of these five planes. Over kLand fighters of 5 and 3 meet; over
      // kOtherLand a German fighter escorts a bomber against a lone British bomber, so no British
      // fighter opposes the German one.
      Flier(utFighter, fixture::Germany, kLand, 5);
      Flier(utFighter, fixture::UnitedKingdom, kLand, 3);
      Flier(utFighter, fixture::Germany, kOtherLand, 4);
      Flier(utLandAir, fixture::Germany, kOtherLand, 1);
      Flier(utLandAir, fixture::UnitedKingdom, kOtherLand, 2);
      ASSERT_TRUE(StartAirToAirStep(s));
      AirToAirControlStep(s);
    });
    ExpectSameGame("at the start");
  }
  void ExpectSameGame(const char* When) {
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << When;
  }
  // Makes the record as a new one on one computer, inside that computer's session scope. The other
  // computer is brought level by net.Settle(), so compare the two only after that call.
  template <class R>
  void MakeOn(Computer& c, R record) {
    SessionScope scope(c.session);
    MakeGRLRecord(c.session, record, TGRLTransaction::New, true);
  }
  TwoComputers net;
};

TEST_F(AirToAirOnTwoComputers, EachRecordIsMadeOnceAndBothComputersAgree) {
  net.OnBoth([this](Computer& c) { EXPECT_EQ(IsMasterComputer(c.session), &c == &net.b); });
  // Anna decides for Germany: the second combat.
  {
    SessionScope scope(net.a.session);
    // Selections count from 1 while AirCombatData counts from 0: choosing 2 here is entry [1] in
    // the checks below.
    LocationsGridMouseDown(net.a.session, 2);
    DecisionButtonClick(net.a.session);
  }
  net.Settle();
  net.OnBoth([](Computer& c) {
    const TAirToAirStep& step = *c.session.airToAir;
    EXPECT_EQ(step.CurrentSelection, 2);
    EXPECT_EQ(step.AirCombatData[1]->ABomber->Count(), 0) << "cleared through by 137";
  });
  EXPECT_EQ(net.a.transport().sent.size(), 1u) << "Anna's computer sent its 129 alone";
  ExpectSameGame("after 129, 137 and 132");

  MakeOn(net.b, TRL_ACMC{});
  net.Settle();
  net.OnBoth([](Computer& c) { EXPECT_EQ(c.session.airToAir->AirCombatData.size(), 1u); });

  TRL_PoSR search;
  search.Hex = kLand;
  // Totals and dice differ (9 and 6, 7 and 2), so the checks below show that the hex keeps the
  // totals as its winning and losing rolls.
  search.AxisTotal = 9;
  search.AxisRoll = 6;
  search.AlliedTotal = 7;
  search.AlliedRoll = 2;
  MakeOn(net.b, search);
  TRL_PoSP winner;
  winner.Hex = kLand;
  winner.MajPow = static_cast<std::uint8_t>(MC::mcGermany);
  // Matches the totals above: 9 - 7 = 2. Both records are made before one Settle, so Anna's
  // computer receives the search and its winner together.
  winner.SurprisePoints = 2;
  MakeOn(net.b, winner);
  net.Settle();
  net.OnBoth([](Computer& c) {
    const TSurpriseHex& hex = *c.session.Game()->CurrSurpriseHex;
    EXPECT_EQ(hex.Location, kLand);
    EXPECT_EQ(hex.WinningRoll, 9);
    EXPECT_EQ(hex.LosingRoll, 7);
    EXPECT_EQ(hex.WinningMajorPower, MC::mcGermany);
    EXPECT_EQ(hex.SurprisePointsAvail, 2);
  });
  ExpectSameGame("after 131, 124 and 125");
}

}  // namespace air_to_air_two_computers_test
}  // namespace veltrana::testing
