// The search before a port attack's air combats, rolled on the master
// computer: the attacker's value (3 for planes from land, the carrier's
// search number for carrier planes) and the port's (5 for an uncaptured
// major port, else 3) plus a die each; a surprised port does not roll. The
// totals go out by side in record 124, the winner and its points in 125 of
// the same transaction; every attacked hex is searched once, the last
// first, and on two computers the port's surprise hex ends alike.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/air_port_search.h"
#include "countries/minor_country.h"
#include "units/unit_location_text.h"
#include "phases/impulse_fixture.h"
#include "recordlog/records_air_combat.h"
#include "world/surprise_hexes.h"

namespace veltrana::testing {
namespace air_port_search_test {

using enum TUnitType;

inline TAirUnit* FlyingPlane(TUnitType Type, TCountryID Country, TSmallPoint At) {
  auto* plane = new TAirUnit("Plane", 1941, Type, Country);
  plane->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
  plane->SetActiveUnit(true);
  return plane;
}

// The port attack's surprise step with German bombers over a British port.
inline void EnterPortSearch(Session& s) {
  s.Game()->BypassPhase(TPhase::pPortAttack);
  s.Game()->FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspSurprise);
  for (TSmallPoint hex : {kLand, kOtherLand}) {
    s.map->SetHexControlID(hex.x, hex.y, fixture::UnitedKingdom);
  }
}

class PortAttackSearch : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    EnterPortSearch(session());
    session().view.options.PickDice = true;
  }
  void Attack(TSmallPoint Hex) { session().airAttackHexes->Add(TAirAttackTypes::aaDay, Hex); }
  void Dice(std::vector<int> Rolls) {
    for (int roll : Rolls) messages().ExpectNumber("dice.number", roll);
  }
  const TRL_PoSR& search() { return session().GRL().Record<TRL_PoSR>(); }
  const TRL_PoSP& points() { return session().GRL().Record<TRL_PoSP>(); }
  std::vector<std::string> prompts() {
    std::vector<std::string> result;
    for (const auto& request : messages().numberRequests) result.push_back(request.prompt);
    return result;
  }
};

struct SearchCase {
  const char* name;
  TSides phasing;
  TPortTypes port;
  bool portCaptured;
  bool factoryCaptured;
  int attackerDie;
  int defenderDie;
  int axisTotal;
  int alliedTotal;
  MC winner;
  int surprisePoints;
};

class PortAttackSearchCases : public PortAttackSearch,
                              public ::testing::WithParamInterface<SearchCase> {};

// German (or, with the Allies phasing, British) land bombers attack the port.
TEST_P(PortAttackSearchCases, TotalsByPortAndSideDecideTheWinnerAndItsPoints) {
  const SearchCase& c = GetParam();
  const bool axis = c.phasing == TSides::sdAxis;
  game().FPhasingSide = c.phasing;
  game().FNonPhasingSide = OppositeSide(c.phasing);
  session().map->SetHexControlID(kLand.x, kLand.y, axis ? fixture::UnitedKingdom : fixture::Germany);
  session().map->SetPort(kLand.x, kLand.y, c.port);
  session().map->SetCaptured(kLand.x, kLand.y, c.portCaptured);
  if (c.factoryCaptured) {
    session().map->FFactoryList.FactoryAdd(kLand.x, kLand.y, false);
    session().map->FFactoryList.SetCaptured(kLand.x, kLand.y, true);
  }
  const TCountryID attacker = axis ? fixture::Germany : fixture::UnitedKingdom;
  FlyingPlane(utLandAir, attacker, kLand);
  FlyingPlane(utLandAir, attacker, kLand);
  Attack(kLand);
  Dice({c.attackerDie, c.defenderDie});
  RollPortAttackSurprises(session());
  // The dice are rolled (and their results logged, 548) before the records.
  ASSERT_EQ(kinds(), (std::vector<std::string>{"548", "548", "124", "125"}));
  const std::string where = LocationFullText(MapLocationFull(kLand));
  EXPECT_EQ(prompts(), (std::vector<std::string>{"Phasing Side Surprise: " + where + ":",
                                                 "Non-phasing Side Surprise: " + where + ":"}))
      << "the attacker rolls first, under its own side's caption";
  EXPECT_EQ(search().Hex, kLand);
  EXPECT_EQ(search().AxisTotal, c.axisTotal);
  EXPECT_EQ(search().AlliedTotal, c.alliedTotal);
  EXPECT_EQ(search().AxisRoll, axis ? c.attackerDie : c.defenderDie);
  EXPECT_EQ(search().AlliedRoll, axis ? c.defenderDie : c.attackerDie);
  EXPECT_EQ(points().MajPow, static_cast<std::uint8_t>(c.winner));
  EXPECT_EQ(points().SurprisePoints, c.surprisePoints);
  EXPECT_EQ(points().TransNum, search().TransNum) << "one transaction";
  const TSurpriseHex& hex = *game().CurrSurpriseHex;
  EXPECT_EQ(hex.Location, kLand);
  EXPECT_EQ(hex.WinningRoll, std::max(c.axisTotal, c.alliedTotal));
  EXPECT_EQ(hex.LosingRoll, std::min(c.axisTotal, c.alliedTotal));
  EXPECT_EQ(hex.WinningMajorPower, c.winner);
  EXPECT_EQ(hex.SurprisePointsAvail, c.surprisePoints);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, PortAttackSearchCases,
    ::testing::Values(
        SearchCase{"MinorPortWins", TSides::sdAxis, TPortTypes::ptMinor, false, false, 4, 6, 7, 9,
                   MC::mcCommonwealth, 2},
        SearchCase{"TieGoesToTheAttacker", TSides::sdAxis, TPortTypes::ptMajor, false, false, 5,
                   3, 8, 8, MC::mcGermany, 0},
        SearchCase{"CapturedMajorPortCountsAsMinor", TSides::sdAxis, TPortTypes::ptMajor, true,
                   false, 5, 3, 8, 6, MC::mcGermany, 2},
        SearchCase{"CapturedFactoryHexCountsAsMinor", TSides::sdAxis, TPortTypes::ptMajor, false,
                   true, 5, 3, 8, 6, MC::mcGermany, 2},
        SearchCase{"AlliesAttackAGermanPort", TSides::sdAllied, TPortTypes::ptMajor, false, false,
                   2, 4, 9, 5, MC::mcGermany, 4}),
    [](const ::testing::TestParamInfo<SearchCase>& info) { return std::string(info.param.name); });

// The attacker's die is rolled first; a surprised port does not roll at
// all: its total is 0 and its die counts as 1.
TEST_F(PortAttackSearch, ASurprisedPortDoesNotRoll) {
  const_cast<TMinorCountry*>(session().map->GetHexControl(kLand.x, kLand.y)->HomeCountry())
      ->SurprisedBy.set(fixture::Germany);
  FlyingPlane(utLandAir, fixture::Germany, kLand);
  Attack(kLand);
  Dice({6});
  RollPortAttackSurprises(session());
  const std::string where = LocationFullText(MapLocationFull(kLand));
  EXPECT_EQ(prompts(), (std::vector<std::string>{"Phasing Side Surprise: " + where + ":"}))
      << "the attacker's die is the phasing side's";
  EXPECT_EQ(kinds(), (std::vector<std::string>{"548", "124", "125"}));
  EXPECT_EQ(search().AxisTotal, 9);
  EXPECT_EQ(search().AxisRoll, 6);
  EXPECT_EQ(search().AlliedTotal, 0);
  EXPECT_EQ(search().AlliedRoll, 1);
  EXPECT_EQ(points().MajPow, static_cast<std::uint8_t>(MC::mcGermany));
  EXPECT_EQ(points().SurprisePoints, 9);
}

// A carrier plane searches with its carrier's number (a carrier at sea in
// box 3: 4), which beats the 3 of a plane from land.
TEST_F(PortAttackSearch, ACarrierPlaneSearchesWithItsCarrier) {
  auto* carrier = new TNavalUnit("Akagi", fixture::Germany, utCarrier, 1940);
  carrier->MoveInto({TUnitPlacement::upOnMap, kSea.x, kSea.y, TTurn::tJanFeb}, false);
  carrier->AtSea = true;
  carrier->SetSection(3);
  ASSERT_EQ(carrier->Search_Number(), 4);
  FlyingPlane(utLandAir, fixture::Germany, kLand);
  TAirUnit* plane = FlyingPlane(utCarrierAir, fixture::Germany, kLand);
  plane->SetTransType(TTransType::trtyFromCarrier);
  plane->SetTransLink(1, carrier);
  EXPECT_EQ(PortAttackSearchValue(session(), kLand), 4);
  EXPECT_EQ(PortAttackSearchValue(session(), kOtherLand), 0) << "no aircraft there";
  game().FPhasingSide = TSides::sdAllied;
  EXPECT_EQ(PortAttackSearchValue(session(), kLand), 0) << "only the phasing side's count";
}

// Two attacked ports: the last is searched first, each once; a port
// searched already is not rolled again.
TEST_F(PortAttackSearch, EachAttackedPortIsSearchedOnceTheLastFirst) {
  FlyingPlane(utLandAir, fixture::Germany, kLand);
  FlyingPlane(utLandAir, fixture::Germany, kOtherLand);
  Attack(kLand);
  Attack(kOtherLand);
  Dice({1, 10, 10, 1});
  RollPortAttackSurprises(session());
  RollPortAttackSurprises(session());
  EXPECT_EQ(kinds(),
            (std::vector<std::string>{"548", "548", "124", "125", "548", "548", "124", "125"}));
  const TSurpriseHex* first = session().surpriseHexes->SearchHex(kOtherLand);
  const TSurpriseHex* second = session().surpriseHexes->SearchHex(kLand);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->WinningMajorPower, MC::mcCommonwealth);
  EXPECT_EQ(first->SurprisePointsAvail, 9);
  EXPECT_EQ(second->WinningMajorPower, MC::mcGermany);
  EXPECT_EQ(second->SurprisePointsAvail, 9);
  EXPECT_EQ(game().CurrSurpriseHex, second);
}

// Anna's computer rolls nothing; Ben's, the master, rolls and both hold the
// same surprise hexes.
TEST(PortAttackSearchOnTwoComputers, TheMasterRollsAndBothComputersAgree) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    return 0;
  });
  net.OnBoth([](Computer& c) {
    Session& s = c.session;
    EnterPortSearch(s);
    s.map->SetPort(kLand.x, kLand.y, TPortTypes::ptMajor);
    FlyingPlane(utLandAir, fixture::Germany, kLand);
    FlyingPlane(utLandAir, fixture::Germany, kOtherLand);
    s.airAttackHexes->Add(TAirAttackTypes::aaDay, kLand);
    s.airAttackHexes->Add(TAirAttackTypes::aaDay, kOtherLand);
  });
  {
    SessionScope scope(net.a.session);
    RollPortAttackSurprises(net.a.session);
  }
  EXPECT_TRUE(net.a.transport().sent.empty()) << "only the master rolls";
  {
    SessionScope scope(net.b.session);
    RollPortAttackSurprises(net.b.session);
  }
  net.Settle();
  net.OnBoth([](Computer& c) {
    EXPECT_EQ(c.session.surpriseHexes->Count(), 2);
    const TSurpriseHex* port = c.session.surpriseHexes->SearchHex(kLand);
    ASSERT_NE(port, nullptr);
    EXPECT_GT(port->WinningRoll, 0);
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace air_port_search_test
}  // namespace veltrana::testing
