// A two-round air-to-air combat on two computers: Anna's German fighter
// attacks Ben's British fighter over kLand; Ben's computer is the master.
// Round 1: both rolls miss, Anna stays, Ben stays (129, round 2). Round 2:
// Ben's AX destroys the German fighter, the Germans still fire, nothing is
// left to fight and the combat ends on both computers. A second combat of
// two fighters a side is arranged on each side's own computer, and the
// rolls start once both orders arrived. Each record is made
// on one computer and applied on the other; whenever both have applied the
// same records their games are alike, and only the master drew dice.

#include <gtest/gtest.h>

#include <algorithm>

#include "airmissions/carrier_landing.h"
#include "combat/air_to_air_decisions.h"
#include "combat/air_to_air_rolls.h"
#include "combat/air_to_air_step.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/game_subphases.h"
#include "air_fliers.h"
#include "phases/impulse_fixture.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_air_combat.h"
#include "support/shared_game_text.h"

namespace veltrana::testing {
namespace air_to_air_rounds_two_computers_test {

using enum TUnitType;

TAirUnit* Flier(TUnitType Type, TCountryID Country, TSmallPoint At, std::uint8_t AirAir) {
  return AirFlier(Type, Country, At, AirAir);
}

// A German carrier at sea in the given box.
TNavalUnit* GermanCarrierAtSea(TSmallPoint Box) {
  auto* ship = new TNavalUnit("Ship", fixture::Germany, utCarrier, 1940);
  ship->MoveInto({TUnitPlacement::upOnMap, Box.x, Box.y, TTurn::tJanFeb}, false);
  ship->AtSea = true;
  return ship;
}

int TotalFor(std::uint8_t Code) {
  const std::uint8_t column = AirToAirColumn(0, 0);
  for (int total = 2; total <= 20; ++total) {
    if (AirToAirResultsTable(column, total).Result == Code) return total;
  }
  return 0;
}

class AirToAirRoundsOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      return 0;
    });
    // Ben sits at the second computer.
    {
      SessionScope scope(net.b.session);
      Session& s = net.b.session;
      s.Game()->FLocalMajorPower = s.countries->Major(MC::mcCommonwealth);
      s.view.options.PickDice = true;
    }
    net.OnBoth([](Computer& c) {
      Session& s = c.session;
      s.Game()->BypassPhase(TPhase::pStrategicBombardment);
      s.Game()->FAirSubPhase = static_cast<std::uint8_t>(TAirSubPhase::AspAirAir);
      s.countries->SetRankedCountries();
      s.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Pilots)] = true;
    });
    aDice = net.a.session.Dice().SaveState();
  }
  // The same aircraft on both computers; the first German is kept.
  void Fighters(std::initializer_list<int> Germans, std::initializer_list<int> British) {
    net.OnBoth([&](Computer& c) {
      for (int value : Germans) {
        TAirUnit* plane = Flier(utFighter, fixture::Germany, kLand, static_cast<std::uint8_t>(value));
        if (german[&c == &net.b] == nullptr) german[&c == &net.b] = plane;
      }
      for (int value : British) {
        british[&c == &net.b].push_back(
            Flier(utFighter, fixture::UnitedKingdom, kLand, static_cast<std::uint8_t>(value)));
      }
    });
    aDice = net.a.session.Dice().SaveState();
  }
  static std::int32_t Entry(Computer& c) { return c.session.GRL().GRLEntryNum; }
  // Both computers run, received lines first; whenever both have applied
  // the same records their games must be alike.
  void Run(const char* When) {
    SCOPED_TRACE(When);
    for (int i = 0; i < 80; ++i) {
      if (TwoComputers::Waiting(net.b) > 0) {
        TwoComputers::Step(net.b);
      } else if (TwoComputers::Waiting(net.a) > 0) {
        TwoComputers::Step(net.a);
      } else {
        TwoComputers::Step(net.b);
        TwoComputers::Step(net.a);
      }
      if (TwoComputers::Waiting(net.a) == 0 && TwoComputers::Waiting(net.b) == 0 &&
          Entry(net.a) == Entry(net.b) && (!stopAtStepEnd || net.b.session.airToAir)) {
        ++compared;
        ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b))
            << "after entry " << Entry(net.a) << ", parting at " << FirstPartingPart(net.a, net.b);
      }
    }
  }
  template <class Work>
  void On(Computer& c, Work&& work) {
    SessionScope scope(c.session);
    work(c.session);
  }
  TwoComputers net;
  TAirUnit* german[2] = {nullptr, nullptr};
  std::vector<TAirUnit*> british[2];
  std::string aDice;
  int compared = 0;
  // Compare only while the master's step lasts: the master's change to
  // the next air step waits for its control step, the other computer
  // takes it as it applies the record.
  bool stopAtStepEnd = false;
};

TEST_F(AirToAirRoundsOnTwoComputers, TwoRoundsStayAlikeAndOnlyTheMasterRolls) {
  Fighters({4}, {4});
  net.b.messages().ExpectNumber("dice.number", TotalFor(4));
  net.b.messages().ExpectNumber("dice.number", TotalFor(4));
  On(net.a, [](Session& s) { ASSERT_TRUE(StartAirToAirStep(s)); });
  On(net.b, [](Session& s) { ASSERT_TRUE(StartAirToAirStep(s)); });
  Run("round 1");
  net.OnBoth([](Computer& c) {
    const TAirToAirStep& step = *c.session.airToAir;
    EXPECT_EQ(step.SubSubPhase, TA2ASubSubPhase::sspAttAbortStay);
    EXPECT_EQ(step.A2ACombatRound, 1);
  });
  EXPECT_TRUE(net.a.session.airToAir->AbortStayButtons) << "Anna decides for the attacker";
  EXPECT_FALSE(net.b.session.airToAir->AbortStayButtons);
  EXPECT_EQ(net.b.session.airToAir->LPrompt,
            "Waiting for Germany to decide to abort or stay and fight.");
  On(net.a, [](Session& s) { A2AStayButtonClick(s); });
  Run("the attacker stays");
  ASSERT_TRUE(net.b.session.airToAir->AbortStayButtons) << "Ben decides for the defender";
  net.b.messages().ExpectNumber("dice.number", TotalFor(0));  // AX, whatever its pilot code
  net.b.messages().ExpectNumber("dice.number", TotalFor(4));
  On(net.b, [](Session& s) { A2AStayButtonClick(s); });
  Run("round 2");
  EXPECT_TRUE(german[0]->Destroyed());
  EXPECT_TRUE(german[1]->Destroyed());
  net.OnBoth([](Computer& c) {
    const TAirToAirStep* step = c.session.airToAir.get();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->A2ACombatRound, 2);
    EXPECT_TRUE(step->Final_Mess_Shown) << "nothing is left to fight";
  });
  EXPECT_EQ(net.a.session.Dice().SaveState(), aDice) << "Anna's computer drew no dice";
  // The rolls, the unit named and the pilot's fate are the master's records.
  for (const std::string& kind : SentKinds(net.a, 0)) {
    EXPECT_TRUE(kind == "154" || kind == "130") << kind << " sent by Anna's computer";
  }
  const std::vector<std::string> ben = SentKinds(net.b, 0);
  EXPECT_EQ(std::count(ben.begin(), ben.end(), "149") + std::count(ben.begin(), ben.end(), "150"), 1);
  EXPECT_EQ(net.b.messages().PendingAnswers(), 0u);
  EXPECT_GT(compared, 0);
}

// Each side arranges on its own computer: Anna readies the German order
// first, Ben moves his second fighter to the front and readies his; each
// order leaves its own computer, and the rolls start when both arrived.
TEST_F(AirToAirRoundsOnTwoComputers, EachSideArrangesOnItsOwnComputer) {
  Fighters({5, 3}, {4, 2});
  On(net.a, [](Session& s) { ASSERT_TRUE(StartAirToAirStep(s)); });
  On(net.b, [](Session& s) { ASSERT_TRUE(StartAirToAirStep(s)); });
  Run("the arrangement opens");
  EXPECT_EQ(net.a.session.airToAir->ArrangeUnitsSeqIndex, 1);
  EXPECT_EQ(net.b.session.airToAir->ArrangeUnitsSeqIndex, 2);
  On(net.a, [](Session& s) { DecisionButtonClick(s); });
  Run("Anna is ready");
  EXPECT_EQ(net.a.session.airToAir->SubSubPhase, TA2ASubSubPhase::sspArrange) << "Ben is not ready";
  net.b.messages().ExpectNumber("dice.number", 13);
  net.b.messages().ExpectNumber("dice.number", 13);
  On(net.b, [](Session& s) {
    ViewerClick(s, TA2AViewer::vrDF, 1);
    ASSERT_TRUE(MoveSelectedUnit(s, true));
    DecisionButtonClick(s);
  });
  Run("Ben is ready");
  const std::vector<std::string> anna = SentKinds(net.a, 0);
  const std::vector<std::string> ben = SentKinds(net.b, 0);
  EXPECT_EQ(std::count(anna.begin(), anna.end(), "134"), 2);
  EXPECT_EQ(std::count(ben.begin(), ben.end(), "134"), 2);
  EXPECT_EQ(std::count(anna.begin(), anna.end(), "136") + std::count(ben.begin(), ben.end(), "136"), 2);
  // Ben's second fighter leads his order.
  const std::string first = "134,5,5,0," + std::to_string(static_cast<int>(TSides::sdAllied)) + "," +
                            std::to_string(british[1][1]->ID) + ",1";
  EXPECT_NE(std::find(net.b.transport().sent.begin(), net.b.transport().sent.end(), first),
            net.b.transport().sent.end())
      << first;
  net.OnBoth([](Computer& c) {
    EXPECT_GT(c.session.airToAir->SubSubPhase, TA2ASubSubPhase::sspArrange) << "the rolls started";
  });
}

// Anna's German carrier plane aborts with its side after round 1 while Ben
// stays: Anna's computer lands it on its only carrier (42) and reports the
// landing (44); Ben's computer, the master, ends the combat only then.
TEST_F(AirToAirRoundsOnTwoComputers, AnAbortingSidesCarrierPlaneLandsOnItsOwnersComputer) {
  constexpr TSmallPoint kAxisBox0{38, 61};
  TUnit* plane[2] = {nullptr, nullptr};
  TUnit* carrier[2] = {nullptr, nullptr};
  net.OnBoth([&](Computer& c) {
    c.session.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::CarrierPlanes)] = true;
    auto* ship = new TNavalUnit("Ship", fixture::Germany, utCarrier, 1940);
    ship->MoveInto({TUnitPlacement::upOnMap, kAxisBox0.x, kAxisBox0.y, TTurn::tJanFeb}, false);
    ship->AtSea = true;
    ship->SetAirCapacity(2);
    TAirUnit* flier = Flier(utCarrierAir, fixture::Germany, kLand, 4);
    flier->SetClass1(1);
    flier->SetTransType(TTransType::trtyFromCarrier);
    flier->SetTransLink(1, ship);
    plane[&c == &net.b] = flier;
    carrier[&c == &net.b] = ship;
  });
  Fighters({}, {4});
  net.b.messages().ExpectNumber("dice.number", TotalFor(4));
  net.b.messages().ExpectNumber("dice.number", TotalFor(4));
  On(net.a, [](Session& s) { ASSERT_TRUE(StartAirToAirStep(s)); });
  On(net.b, [](Session& s) { ASSERT_TRUE(StartAirToAirStep(s)); });
  Run("round 1");
  On(net.a, [](Session& s) { A2AAbortButtonClick(s); });
  Run("the attacker aborts");
  stopAtStepEnd = true;
  On(net.b, [](Session& s) { A2AStayButtonClick(s); });
  Run("the defender stays");
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(plane[i]->AboardTransport() && plane[i]->GetTransLink(1) == carrier[i]) << i;
  }
  const std::vector<std::string> anna = SentKinds(net.a, 0);
  const std::vector<std::string> ben = SentKinds(net.b, 0);
  EXPECT_EQ(FirstPartingPart(net.a, net.b), "") << "once both have gone on to the next air step";
  EXPECT_EQ(std::count(anna.begin(), anna.end(), "42"), 1);
  EXPECT_EQ(std::count(anna.begin(), anna.end(), "44"), 1);
  EXPECT_EQ(std::count(ben.begin(), ben.end(), "42") + std::count(ben.begin(), ben.end(), "44"), 0);
  EXPECT_EQ(std::count(ben.begin(), ben.end(), "131"), 1) << "the combat ends once";
  EXPECT_GT(compared, 0);
}

// Anna's German carrier plane, with two carriers it may land on, aborts with
// its side beside a German bomber while Ben stays: Ben's computer, the
// master, sends the bomber back to base (212) and starts the return-to-base
// digression; Anna's computer lands the plane through the choose-carrier
// window (42) and reports (44). Both computers count alike what the combat
// waits for (the return and the report), though the bomber's 212 reaches
// Anna's computer only after it decided; Anna's Done ends the return, and
// only after both the master ends the combat, once.
TEST_F(AirToAirRoundsOnTwoComputers, ACarrierPlaneLandsThroughTheWindowWhileABomberReturnsToBase) {
  constexpr TSmallPoint kAxisBox0{38, 61};
  TUnit* plane[2] = {nullptr, nullptr};
  TUnit* carrier[2] = {nullptr, nullptr};
  net.OnBoth([&](Computer& c) {
    const int i = &c == &net.b;
    c.session.setup.optionalRules[static_cast<std::size_t>(TOptionalRule::CarrierPlanes)] = true;
    for (int n = 0; n < 2; ++n) {
      TNavalUnit* ship = GermanCarrierAtSea(kAxisBox0);
      ship->SetAirCapacity(2);
      if (n == 0) carrier[i] = ship;
    }
    TAirUnit* flier = Flier(utCarrierAir, fixture::Germany, kLand, 4);
    flier->SetClass1(1);
    flier->SetTransType(TTransType::trtyFromCarrier);
    flier->SetTransLink(1, carrier[i]);
    plane[i] = flier;
    Flier(utLandAir, fixture::Germany, kLand, 1);
  });
  Fighters({}, {4});
  int windows = 0;
  net.a.shell().dialogFakes[TChooseCarrierForm::kDialogNumber] = [this, &windows] {
    ++windows;
    TChooseCarrierForm& form = *net.a.session.view.chooseCarrierForm;
    EXPECT_EQ(form.CarrierAir.size(), 1u);
    form.BLandClick();
    EXPECT_TRUE(form.Closed());
    return 1;
  };
  net.b.shell().dialogFakes[TChooseCarrierForm::kDialogNumber] = [] {
    ADD_FAILURE() << "the plane is Anna's";
    return 1;
  };
  net.b.messages().ExpectNumber("dice.number", TotalFor(4));
  net.b.messages().ExpectNumber("dice.number", TotalFor(4));
  On(net.a, [](Session& s) { ASSERT_TRUE(StartAirToAirStep(s)); });
  On(net.b, [](Session& s) { ASSERT_TRUE(StartAirToAirStep(s)); });
  Run("the combat opens");
  if (net.a.session.airToAir->ArrangeUnitsSeqIndex == 1) {
    On(net.a, [](Session& s) { DecisionButtonClick(s); });
    Run("Anna's order");
  }
  ASSERT_TRUE(net.a.session.airToAir->AbortStayButtons);
  On(net.a, [](Session& s) { A2AAbortButtonClick(s); });
  Run("the attacker aborts");
  On(net.b, [](Session& s) { A2AStayButtonClick(s); });
  Run("the defender stays");
  EXPECT_EQ(windows, 1);
  net.OnBoth([](Computer& c) {
    EXPECT_TRUE(c.session.Game()->DigressionInProgress);
    EXPECT_EQ(c.session.Game()->CurrentDigression,
              static_cast<std::uint8_t>(TDigression::digReturnToBase));
    ASSERT_NE(c.session.airToAir, nullptr) << "the combat waits for the return";
    EXPECT_EQ(c.session.airToAir->ReturnsOutstanding, 1) << "the landing is reported";
  });
  std::vector<std::string> ben = SentKinds(net.b, 0);
  EXPECT_EQ(std::count(ben.begin(), ben.end(), "131"), 0);
  stopAtStepEnd = true;
  On(net.a, [](Session& s) { MajorPowerDone(s); });
  Run("Anna's Done");
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(plane[i]->AboardTransport() && plane[i]->GetTransLink(1) == carrier[i]) << i;
  }
  const std::vector<std::string> anna = SentKinds(net.a, 0);
  ben = SentKinds(net.b, 0);
  EXPECT_EQ(std::count(anna.begin(), anna.end(), "42"), 1);
  EXPECT_EQ(std::count(anna.begin(), anna.end(), "44"), 1);
  EXPECT_EQ(std::count(ben.begin(), ben.end(), "42") + std::count(ben.begin(), ben.end(), "44"), 0);
  EXPECT_EQ(std::count(ben.begin(), ben.end(), "212"), 1) << "the bomber flies back to base";
  EXPECT_EQ(std::count(ben.begin(), ben.end(), "131"), 1) << "the combat ends once";
  net.OnBoth([](Computer& c) { EXPECT_FALSE(c.session.Game()->DigressionInProgress); });
  EXPECT_GT(compared, 0);
}

// Anna's German carrier's temporary plane aborts with its side after round 1
// while Ben stays: it is deleted and removed alike on both computers, inside
// Anna's abort, though the master taking the abort is Ben's computer, which
// sends nothing of what it does inside a received record.
TEST_F(AirToAirRoundsOnTwoComputers, AnAbortingTemporaryCarrierPlaneIsRemovedAlikeOnBothComputers) {
  constexpr TSmallPoint kAxisBox0{38, 61};
  TUnit* plane[2] = {nullptr, nullptr};
  TUnit* carrier[2] = {nullptr, nullptr};
  net.OnBoth([&](Computer& c) {
    const int i = &c == &net.b;
    TNavalUnit* ship = GermanCarrierAtSea(kAxisBox0);
    TAirUnit* flier = Flier(utCarrierAir, fixture::Germany, kLand, 4);
    flier->SetTransType(TTransType::trtyBy1);
    flier->SetTransLink(1, ship);
    ship->SetTransType(TTransType::trtyIng1);
    ship->SetTransLink(1, flier);
    ASSERT_TRUE(flier->IsTempCarrierPlane());
    plane[i] = flier;
    carrier[i] = ship;
  });
  Fighters({}, {4});
  net.b.messages().ExpectNumber("dice.number", TotalFor(4));
  net.b.messages().ExpectNumber("dice.number", TotalFor(4));
  On(net.a, [](Session& s) { ASSERT_TRUE(StartAirToAirStep(s)); });
  On(net.b, [](Session& s) { ASSERT_TRUE(StartAirToAirStep(s)); });
  Run("round 1");
  ASSERT_TRUE(net.a.session.airToAir->AbortStayButtons);
  On(net.a, [](Session& s) { A2AAbortButtonClick(s); });
  Run("the attacker aborts");
  ASSERT_TRUE(net.b.session.airToAir->AbortStayButtons);
  stopAtStepEnd = true;
  On(net.b, [](Session& s) { A2AStayButtonClick(s); });
  Run("the defender stays");
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(plane[i]->UnitPlace(), TUnitPlacement::upRemoved) << i;
    EXPECT_EQ(carrier[i]->TransType(), TTransType::trtyNone) << i;
  }
  EXPECT_EQ(FirstPartingPart(net.a, net.b), "");
  for (const std::vector<std::string>& sent : {SentKinds(net.a, 0), SentKinds(net.b, 0)}) {
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "87"), 0) << "no deletion is sent";
  }
  EXPECT_GT(compared, 0);
}

}  // namespace air_to_air_rounds_two_computers_test
}  // namespace veltrana::testing
