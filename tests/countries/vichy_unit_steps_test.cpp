// The Vichy phase's unit steps on one computer (every power played here):
// points change hands without moving, the destruction question, the
// choice for the Free France force pool, half of each French force pool
// kind leaving the game, and the Free French leader; on two computers,
// French ships at sea sent back to base and the destruction step.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "countries/vichy_unit_steps.h"
#include "game/deciders.h"
#include "game/digressions.h"
#include "phases/impulse_fixture.h"
#include "platform/event_loop.h"
#include "support/logged_lines.h"
#include "support/shared_game_text.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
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

// On a computer that is not the controller's the production step waits
// for the controller's 116; when nothing can ever send it, the wait fails
// naming what it waited for.
TEST_F(VichyUnitSteps, AWaitNobodyCanEndNamesWhatItWaitsFor) {
  game().FLocalMajorPower = major(MC::mcGermany);
  try {
    VichyProductionStep(session());
    FAIL() << "the wait ended";
  } catch (const platform::DeadlockError& e) {
    EXPECT_NE(std::string(e.what()).find("the French production step"), std::string::npos) << e.what();
  }
}

// French ships at sea must go back to base: on both computers alike the
// French cruiser in the Allied box loses its sentry mark and joins the
// return-to-base stack; the master (Ben's computer) alone starts the
// digression, in which Vichy France's controller, Germany (Anna's),
// brings them back. Anna's Done ends it on both computers, each back in
// the Vichy phase's step.
TEST(VichyUnitStepsOnTwoComputers, FrenchShipsAtSeaReturnToBaseInADigressionTheMasterStarts) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    InstallVichyWorld(c.session, MC::mcGermany);
    TKROVGame& game = *c.session.Game();
    game.BypassPhase(TPhase::pVichy);
    game.VichySubPhase = vspMoveFrenchAtSea;
    ShipAt(TUnitType::utCruiser, kFrance, kAlliedBox2)->SetSentry(true);
    ShipAt(TUnitType::utCruiser, fixture::UnitedKingdom, kAlliedBox2)->SetSentry(true);
    return 0;
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  for (Computer* c : {&net.b, &net.a}) {
    SessionScope scope(c->session);
    EXPECT_TRUE(MoveVichyUnits(c->session));
  }
  net.Settle();
  net.OnBoth([](Computer& c) {
    const TUnitStacks& stacks = UnitStacks(c.session);
    ASSERT_EQ(stacks.ReturnToBaseStack.Count(), 1);
    const TUnit* french = stacks.ReturnToBaseStack.GetItem(0);
    EXPECT_EQ(french->Country(), kFrance);
    EXPECT_FALSE(french->Sentry());
    const TKROVGame& game = *c.session.Game();
    EXPECT_TRUE(game.DigressionInProgress);
    EXPECT_EQ(game.CurrentDigression, static_cast<std::uint8_t>(TDigression::digReturnToBase));
    EXPECT_EQ(game.DigRTBMajorPowersToDecide, MajorSetOf(MC::mcGermany));
  });
  EXPECT_FALSE(SentKinds(net.b, 0).empty()) << "the master's start travels";
  EXPECT_TRUE(SentKinds(net.a, 0).empty()) << "the other computer starts nothing";
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << FirstPartingPart(net.a, net.b);
  {
    SessionScope scope(net.a.session);
    ASSERT_EQ(net.a.session.Game()->LocalMajorPower(), net.a.session.countries->Major(MC::mcGermany));
    MajorPowerDone(net.a.session);
  }
  net.Settle();
  net.OnBoth([](Computer& c) {
    EXPECT_FALSE(c.session.Game()->DigressionInProgress);
    EXPECT_EQ(UnitStacks(c.session).ReturnToBaseStack.Count(), 0);
    EXPECT_TRUE(c.session.control.vichy.AtSeaReturned);
  });
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << FirstPartingPart(net.a, net.b);
}

// The destruction step on two computers, every asked power Ben's: the
// Commonwealth cancels, the USSR destroys the French unit in its hex.
// Ben's computer writes a 116 for each power, also after the destruction,
// so Anna's, which only waits for them, ends the step at the USSR too.
TEST(VichyUnitStepsOnTwoComputers, ADestructionEndsTheStepOnEveryComputer) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    InstallVichyWorld(c.session, MC::mcItaly);
    TKROVGame& game = *c.session.Game();
    game.BypassPhase(TPhase::pVichy);
    game.VichySubPhase = vspDestroyFrench;
    game.VichyCountry = MC::mcChina;
    for (TSmallPoint hex : {kBritishHex, kSovietHex}) {
      auto* unit = new TLandUnit("Chasseurs", false, kFrance, TUnitType::utInfantry, 1939);
      unit->MoveInto({TUnitPlacement::upOnMap, hex.x, hex.y, TTurn::tJanFeb}, false);
    }
    return 0;
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  net.b.messages().ExpectChoice("vichy.destroy_french", std::nullopt);
  net.b.messages().ExpectChoice("vichy.destroy_french", 0);
  for (Computer* c : {&net.b, &net.a}) {
    SessionScope scope(c->session);
    DestroyFrenchUnits(c->session);
  }
  net.Settle();
  EXPECT_EQ(net.b.messages().PendingAnswers(), 0u);
  EXPECT_TRUE(net.a.messages().listRequests.empty()) << "Anna is asked nothing";
  net.OnBoth([](Computer& c) {
    const TKROVGame& game = *c.session.Game();
    EXPECT_EQ(game.VichyHostileTo, MajorSetOf(MC::mcUSSR));
    EXPECT_EQ(game.VichyCountry, MC::mcUSSR);
    EXPECT_TRUE(c.session.control.vichy.DestroyEnded);
    const TUnitStackTable& grid = *UnitStacks(c.session).UnitStackTable;
    EXPECT_EQ(grid.GetItem(kBritishHex.x, kBritishHex.y)->Count(), 1);
    EXPECT_EQ(grid.GetItem(kSovietHex.x, kSovietHex.y)->Count(), 0);
  });
  const std::vector<std::string>& sent = net.b.transport().sent;
  EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const std::string& line) {
    return line.rfind("56,", 0) == 0 &&
           line.find("  The French unit (Chasseurs) was destroyed by USSR.") != std::string::npos;
  }));
  EXPECT_TRUE(SentKinds(net.a, 0).empty());
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << FirstPartingPart(net.a, net.b)
      << FirstDifference(SharedTextOf(net.a), SharedTextOf(net.b), "a", "b");
}

}  // namespace vichy_unit_steps_test
}  // namespace veltrana::testing
