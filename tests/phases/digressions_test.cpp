// Digressions: one start (record 588, by the master), the deciders taken
// over and given back, the powers of one player deciding in turn, the ends
// by records 65 to 67, the returns, and the same game on two computers.

#include <gtest/gtest.h>

#include "game/deciders.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "game/state_digest.h"
#include "movement/supply_digest.h"
#include "game/supply_flags.h"
#include "game/supply_recompute.h"
#include "game/supply_tables.h"
#include "game/digressions.h"
#include "phases/impulse_fixture.h"
#include "platform/event_loop.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_try_moves.h"
#include "recordlog/records_units.h"
#include "savegame/saved_game.h"
#include "standins/rule_not_built.h"

namespace veltrana::testing {
namespace {

using enum TDigression;
using enum TDigressionReturns;
using enum TPhase;

class Digressions : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().BypassPhase(pLandMovement);
    SetDeciderGroup(session(), MajorSetOf(MC::mcGermany), major(MC::mcGermany));
  }
  // Who decided before the digression: Germany alone.
  void KeepDeciders() {
    game().PriorToRelocateMP = game().PriorToRebaseMP = major(MC::mcGermany);
    game().PriorToRelocateMPG = game().PriorToRebaseMPG = MajorSetOf(MC::mcGermany);
  }
  bool Centred(TSmallPoint Hex) {
    const std::string notice = "CenterOnHex " + std::to_string(Hex.x) + "," + std::to_string(Hex.y);
    const auto& notices = views().notices;
    return std::find(notices.begin(), notices.end(), notice) != notices.end();
  }
};

// Two powers of one player relocate: after Germany's Done Italy decides and
// the map goes to the first unit to relocate; after Italy's the end record
// is made once and the deciders come back.
TEST_F(Digressions, TwoPowersOfOnePlayerRelocateInTurnAndTheEndIsRecordedOnce) {
  TLandUnit* german = Infantry(fixture::Germany, kLand);
  TLandUnit* italian = Infantry(fixture::Italy, kOtherLand);
  german->SetMPUsed(2);
  german->MoveToRelocateStack(false);
  italian->MoveToRelocateStack(false);
  KeepDeciders();
  session().control.DigressionReturned = false;
  StartDigression(session(), digRelocate, drPactBorder);
  EXPECT_EQ(Count("588"), 1);
  ASSERT_TRUE(game().DigressionInProgress);
  EXPECT_FALSE(game().NotDigressing);
  EXPECT_EQ(game().DigressionMajorPowersToDecide, MajorSetOf(MC::mcGermany, MC::mcItaly));
  EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcGermany, MC::mcItaly));
  ASSERT_EQ(game().LocalMajorPower(), major(MC::mcGermany));

  views().notices.clear();
  MajorPowerDone(session());
  EXPECT_EQ(german->MPUsed(), 0) << "Germany's units move afresh";
  EXPECT_EQ(game().LocalMajorPower(), major(MC::mcItaly));
  EXPECT_TRUE(Centred(kLand)) << "the first unit of the relocate stack";
  EXPECT_EQ(Count("65"), 0);
  EXPECT_TRUE(game().DigressionInProgress);

  MajorPowerDone(session());
  EXPECT_EQ(Count("65"), 1);
  EXPECT_FALSE(game().DigressionInProgress);
  EXPECT_TRUE(game().NotDigressing);
  EXPECT_TRUE(session().control.DigressionReturned);
  EXPECT_EQ(stacks().RelocateStack.Count(), 0);
  EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcGermany));
  EXPECT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcGermany));
}

// A relocation whose units all left the map ends at once, on every
// computer and without a record, and still returns.
TEST_F(Digressions, ARelocationOfUnitsNoLongerOnTheMapReturnsAtOnce) {
  TLandUnit* gone = Infantry(fixture::Germany, kLand);
  gone->MoveToRelocateStack(false);
  gone->OnMap = false;
  KeepDeciders();
  session().control.DigressionReturned = false;
  StartDigression(session(), digRelocate, drPactBorder);
  EXPECT_EQ(Count("588"), 1);
  EXPECT_EQ(Count("65"), 0);
  EXPECT_FALSE(game().DigressionInProgress);
  EXPECT_TRUE(session().control.DigressionReturned);
  EXPECT_EQ(stacks().RelocateStack.Count(), 0);
  EXPECT_EQ(game().DigRelocateReturn, static_cast<std::uint8_t>(drPactBorder));
}

// An overrun digression whose rebase stack holds only land units has
// nobody to decide: the master records its end at once.
TEST_F(Digressions, AnOverrunOfOnlyLandUnitsEndsAtOnceWithTheMastersRecord) {
  Infantry(fixture::Germany, kLand)->MoveToRebaseStack(false);
  KeepDeciders();
  StartDigression(session(), digOverrun, drOverrun);
  EXPECT_EQ(Count("66"), 1);
  EXPECT_FALSE(game().DigressionInProgress);
  EXPECT_TRUE(session().control.HexControlDigressionReturned);
  EXPECT_EQ(stacks().RebaseStack.Count(), 0);
}

// In Internet play a return to base out of the anti-aircraft window with
// nobody to decide ends at once, rather than waiting for a Done nobody can
// press.
TEST_F(Digressions, AReturnToBaseAfterAntiAircraftFireWithNobodyToDecideEndsAtOnce) {
  session().GRL().GameMode = 2;
  StartDigression(session(), digReturnToBase, drAirReturnToBaseAA);
  EXPECT_EQ(Count("588"), 1);
  EXPECT_FALSE(game().DigressionInProgress);
  EXPECT_EQ(game().DigRTBReturn, static_cast<std::uint8_t>(drAirReturnToBaseAA));
}

// Back in land movement after an overrun, the map goes to the first unit of
// the local power's last land move: Germany's corps, after the British
// fighter it overran has rebased.
TEST_F(Digressions, AnOverrunReturnsToTheLastLandMove) {
  Plane(TUnitType::utFighter, fixture::UnitedKingdom, kLand)->MoveToRebaseStack(false);
  stacks().LastLandMove[static_cast<std::size_t>(MC::mcGermany)].Add(
      Infantry(fixture::Germany, kOtherLand));
  KeepDeciders();
  StartDigression(session(), digOverrun, drOverrun);
  ASSERT_EQ(game().LocalMajorPower(), major(MC::mcCommonwealth));
  MajorPowerDone(session());
  ASSERT_FALSE(game().DigressionInProgress);
  ASSERT_EQ(game().LocalMajorPower(), major(MC::mcGermany));
  EXPECT_TRUE(Centred(kOtherLand));
  const auto& notices = views().notices;

  const std::string selected =
      "SelectHex " + std::to_string(kOtherLand.x) + "," + std::to_string(kOtherLand.y);
  EXPECT_NE(std::find(notices.begin(), notices.end(), selected), notices.end());
}

// A relocation after a peace whose end finds units to rebase goes on into
// the overrun digression, started by the master with the same return point.
TEST_F(Digressions, ARelocationWithUnitsToRebaseGoesOnIntoAnOverrun) {
  Infantry(fixture::Germany, kLand)->MoveToRelocateStack(false);
  Plane(TUnitType::utFighter, fixture::UnitedKingdom, kOtherLand)->MoveToRebaseStack(false);
  KeepDeciders();
  StartDigression(session(), digRelocate, drPeace);
  ASSERT_EQ(game().LocalMajorPower(), major(MC::mcGermany));
  MajorPowerDone(session());
  EXPECT_EQ(Count("65"), 1);
  EXPECT_EQ(Count("588"), 2);
  ASSERT_TRUE(game().DigressionInProgress);
  EXPECT_EQ(game().CurrentDigression, static_cast<std::uint8_t>(digOverrun));
  EXPECT_EQ(game().DigOverrunReturn, static_cast<std::uint8_t>(drPeace));
  EXPECT_EQ(game().DigOverrunMajorPowersToDecide, MajorSetOf(MC::mcCommonwealth));
}

// A power that pressed Done while put off stays a local decider; when only
// put-off powers are left they decide again.
TEST_F(Digressions, PowersPutOffDecideOnceTheOthersHaveDone) {
  Plane(TUnitType::utFighter, fixture::Germany, kLand)->MoveToRebaseStack(false);
  Plane(TUnitType::utFighter, fixture::Italy, kOtherLand)->MoveToRebaseStack(false);
  KeepDeciders();
  StartDigression(session(), digOverrun, drOverrun);
  ASSERT_EQ(game().DigOverrunMajorPowersToDecide, MajorSetOf(MC::mcGermany, MC::mcItaly));
  game().DigOverrunMajorPowersSkipped = MajorSetOf(MC::mcItaly);
  MajorPowerDone(session());  // Germany
  EXPECT_EQ(game().DigOverrunMajorPowersToDecide, MajorSetOf(MC::mcItaly));
  EXPECT_EQ(game().DigOverrunMajorPowersSkipped, 0);
  EXPECT_EQ(game().LocalMajorPower(), major(MC::mcItaly));
  EXPECT_EQ(Count("66"), 0);
  MajorPowerDone(session());  // Italy
  EXPECT_EQ(Count("66"), 1);
  EXPECT_FALSE(game().DigressionInProgress);
}

// The slots each kind keeps are saved with the game: the overrun's own
// (no longer written empty), the return to base's, every return point.
TEST_F(Digressions, EachKindsSlotIsSavedWithItsReturnPoint) {
  game().DigRelocateReturn = static_cast<std::uint8_t>(drPeace);
  game().DigRelocateSavedMP = major(MC::mcItaly);
  game().DigOverrunReturn = static_cast<std::uint8_t>(drOverrun);
  game().DigOverrunSavedMP = major(MC::mcGermany);
  game().DigOverrunSavedMPG = MajorSetOf(MC::mcGermany);
  game().DigRTBReturn = static_cast<std::uint8_t>(drAirReturnToBaseAA);
  game().DigNIReturn = static_cast<std::uint8_t>(drNavalMovePhase);
  game().PriorToRebaseMP = major(MC::mcJapan);
  const std::string text = SharedSavedGameText(session());
  const std::string before = text;
  game().DigOverrunReturn = static_cast<std::uint8_t>(drConquer);
  game().DigRTBSavedMP = major(MC::mcUSSR);
  game().DigCollapseVichySavedMP = major(MC::mcUSSR);
  const std::string after = SharedSavedGameText(session());
  EXPECT_NE(before, after);
  for (const std::string& slot :
       {std::string("4,"), std::string("7,"), std::string("15,"), std::string("20,")}) {
    EXPECT_NE(text.find("\n" + slot), std::string::npos) << slot;
  }
}

// A record 12 that ends a phase leaves no digression in progress.
TEST_F(Digressions, APhaseChangeClearsADigression) {
  Plane(TUnitType::utFighter, fixture::Germany, kLand)->MoveToRebaseStack(false);
  KeepDeciders();
  StartDigression(session(), digOverrun, drOverrun);
  ASSERT_TRUE(game().DigressionInProgress);
  game().SetPendingPhase(pLandCombatDeclaration);
  EXPECT_FALSE(game().DigressionInProgress);
  EXPECT_TRUE(game().NotDigressing);
}

// A wait the other computer can never end names the flag it waited for.
TEST_F(Digressions, AWaitThatCanNeverEndNamesItsFlag) {
  const bool never = false;
  try {
    WaitForDigressionFlag(session(), never, "DigressionReturned");
    FAIL() << "the wait ended";
  } catch (const platform::DeadlockError& e) {
    EXPECT_NE(std::string(e.what()).find("DigressionReturned"), std::string::npos);
  }
}

// The owner's ships picked to abort are picked up at sea for their move;
// the owner's Done after they reached a port ends the abort, and with no
// interception going on the master reports it (68).
TEST_F(Digressions, AnAbortMovesTheOwnersShipsAndItsDoneEndsIt) {
  constexpr TSmallPoint kSeaBox{38, 61};
  TNavalUnit* cruiser = Ship(TUnitType::utCruiser, fixture::Germany, kSeaBox);
  ASSERT_TRUE(cruiser->AtSea);
  stacks().NavalAbortList.Add(cruiser);
  stacks().NavalAbortMovingStack.Add(cruiser);
  cruiser->MoveToRebaseStack(false);
  StartDigression(session(), digNavalCombatAbort, drOccupy);
  EXPECT_EQ(Count("588"), 1);
  ASSERT_TRUE(game().DigressionInProgress);
  EXPECT_EQ(game().CurrentDigression, static_cast<std::uint8_t>(digNavalCombatAbort));
  TMovingStack& moving = *stacks().MovingStack;
  EXPECT_TRUE(moving.UnitInStack(cruiser)) << "picked up for its move";
  EXPECT_TRUE(moving.StartedAtSea);
  EXPECT_EQ(moving.PickUpPoint.Column, kSeaBox.x);
  EXPECT_TRUE(stacks().NavalAbortMoveUnits.UnitInStack(cruiser));
  EXPECT_EQ(stacks().NavalAbortMovingStack.Count(), 0);
  EXPECT_EQ(game().DigNAMajorPowersToDecide, MajorSetOf(MC::mcGermany));
  EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcGermany));

  // The cruiser sails into port.
  moving.Clear();
  Place(*cruiser, kLand);
  cruiser->SetMPUsed(2);
  MajorPowerDone(session());
  EXPECT_FALSE(game().DigressionInProgress);
  EXPECT_EQ(stacks().NavalAbortList.Count(), 0);
  EXPECT_EQ(stacks().RebaseStack.Count(), 0) << "a ship in port needs no rebase";
  EXPECT_EQ(stacks().NavalAbortMoveUnits.Count(), 0);
  EXPECT_EQ(Count("68"), 1);
}

// An abort after the combat of an interception in the naval movement phase:
// its end hands back to the interception, whose end (68) is applied and
// gives the phase its deciders back, rather than leaving none to decide.
TEST_F(Digressions, AnAbortInNavalMovementGivesThePhaseItsDecidersBack) {
  game().BypassPhase(pNavalMovement);
  game().DigNISavedMPG = MajorSetOf(MC::mcGermany);
  game().DigNISavedMP = major(MC::mcGermany);
  game().DigNIReturn = static_cast<std::uint8_t>(drNavalMovePhase);
  constexpr TSmallPoint kSeaBox{38, 61};
  TNavalUnit* cruiser = Ship(TUnitType::utCruiser, fixture::Germany, kSeaBox);
  stacks().NavalAbortList.Add(cruiser);
  stacks().NavalAbortMovingStack.Add(cruiser);
  cruiser->MoveToRebaseStack(false);
  StartDigression(session(), digNavalCombatAbort, drNavalMovePhase);
  // The combat's deciders are done.
  game().NeedToDecideMajorPowers = 0;
  stacks().MovingStack->Clear();
  Place(*cruiser, kLand);
  cruiser->SetMPUsed(2);
  MajorPowerDone(session());
  EXPECT_EQ(Count("68"), 1);
  EXPECT_FALSE(game().DigressionInProgress);
  EXPECT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcGermany));
  EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcGermany));
}

// A queued ship still at sea after the Done: the abort queue goes on and
// offers it again.
TEST_F(Digressions, AnAbortWithShipsStillAtSeaGoesBackToTheQueue) {
  TNavalUnit* cruiser = Ship(TUnitType::utCruiser, fixture::Germany, {38, 61});
  cruiser->FQueueNumber = 1;
  game().AbortingUnits.NavalAbortQueue.push_back(static_cast<std::uint16_t>(cruiser->ID));
  stacks().NavalAbortList.Add(cruiser);
  stacks().NavalAbortMovingStack.Add(cruiser);
  StartDigression(session(), digNavalCombatAbort, drOccupy);
  // It moves on to another box, still at sea.
  stacks().MovingStack->Clear();
  Place(*cruiser, {39, 61});
  NavalCombatAbortDecisionDone(session(), MC::mcGermany);
  EXPECT_EQ(messages().navalAbortQueueShown, 1);
  EXPECT_EQ(Count("106"), 1);
  EXPECT_EQ(Count("68"), 0);
  EXPECT_TRUE(game().DigressionInProgress);
}

// An aborting ship picked up for its move: with a port to go to it must
// go there; when no port takes it (here with a submarine picked with it),
// the ships have nowhere to go, the owner is told so and may destroy them
// (Backspace).
TEST_F(Digressions, AbortingShipsThatNoPortTakesAreToldSoAndMayBeDestroyed) {
  constexpr TSmallPoint kSeaBox{38, 61};
  GermanPortOnSeaArea(session(), kSeaArea);
  for (const bool portsHeld : {true, false}) {
    SCOPED_TRACE(portsHeld ? "every port refused" : "a port to go to");
    TNavalUnit* cruiser = Ship(TUnitType::utCruiser, fixture::Germany, kSeaBox);
    stacks().NavalAbortList.Add(cruiser);
    stacks().NavalAbortMovingStack.Add(cruiser);
    // A submarine sailing with the cruiser: no port takes them together.
    TNavalUnit* submarine = nullptr;
    if (portsHeld) {
      submarine = Ship(TUnitType::utSubmarine, fixture::Germany, kSeaBox);
      stacks().NavalAbortList.Add(submarine);
      stacks().NavalAbortMovingStack.Add(submarine);
    }
    messages().ClearShown();
    StartDigression(session(), digNavalCombatAbort, drOccupy);
    TMovingStack& moving = *stacks().MovingStack;
    ASSERT_TRUE(moving.UnitInStack(cruiser));
    ASSERT_NE(moving.NavalHexList(), nullptr);
    if (!portsHeld) {
      ASSERT_GT(moving.NavalHexList()->Count(), 0) << "the port is within reach";
    }
    EXPECT_EQ(moving.NoValidAbortPort, portsHeld);
    EXPECT_EQ(moving.CanUseBackspace(session(), TMoveResult::mvHexControl), portsHeld);
    bool told = false;
    for (const auto& box : messages().Shown()) {
      told = told || (box.id == "naval_abort.no_port" &&
                      box.text.rfind("There is no valid port to which the unit(s) can abort. "
                                     "(Backspace destroys unit(s)",
                                     0) == 0);
    }
    EXPECT_EQ(told, portsHeld);
    if (portsHeld) {
      messages().player = [](std::string_view id, std::string_view) -> std::optional<platform::YesNoCancel> {
        if (id == "move.destroy_all_units") return platform::YesNoCancel::Yes;
        return std::nullopt;
      };
      EXPECT_TRUE(BackspaceMovingStack(session(), TMoveResult::mvHexControl));
      messages().player = nullptr;
      EXPECT_EQ(moving.Count(), 0);
      EXPECT_FALSE(cruiser->OnMap || submarine->OnMap) << "destroyed";
    } else {
      moving.Clear();
      cruiser->MoveIntoForcePool();
    }
    SetDigressionInProgress(session(), false);
    stacks().NavalAbortList.TUnitStack::Clear();
  }
}

// --- Two computers -----------------------------------------------------------------------

class DigressionsOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      c.session.Game()->BypassPhase(pLandMovement);
      // Anna (the Axis) and Ben: a German and a British fighter
      // were overrun and must rebase.
      auto* german = new TAirUnit("Bf 109", 1941, TUnitType::utFighter, fixture::Germany);
      german->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
      german->MoveToRebaseStack(false);
      auto* british = new TAirUnit("Spitfire", 1941, TUnitType::utFighter, fixture::UnitedKingdom);
      british->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb},
                        false);
      british->MoveToRebaseStack(false);
      TKROVGame& game = *c.session.Game();
      game.PriorToRebaseMP = c.session.countries->Major(MC::mcGermany);
      game.PriorToRebaseMPG = MajorSetOf(MC::mcGermany);
      return 0;
    });
  }
  void ExpectSameGame(const char* When) {
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << When;
  }
  TwoComputers net;
};

// Each kind with a decision frame on two computers: Anna's start builds
// nothing, Ben's (the master's) 588 starts it on both, each player's Done
// (14) goes to the other computer, and the last one's end record (65, 66 or
// 67) ends it on both; the games stay alike after every record. The
// relocation and the return to base come back to a return point that only
// notes the return.
struct DigressionKindCase {
  const char* name;
  TDigression kind;
  TDigressionReturns back;
  TMajorCountrySet TKROVGame::*toDecide;
  const char* done;
};

TEST(DigressionKindsOnTwoComputers, EveryKindStartsAndEndsAlikeOnBoth) {
  const DigressionKindCase cases[] = {
      {"relocation", digRelocate, drPactBorder, &TKROVGame::DigressionMajorPowersToDecide, "65"},
      {"overrun", digOverrun, drOverrun, &TKROVGame::DigOverrunMajorPowersToDecide, "66"},
      {"return to base", digReturnToBase, drPactBorder, &TKROVGame::DigRTBMajorPowersToDecide,
       "67"},
  };
  for (const DigressionKindCase& kase : cases) {
    SCOPED_TRACE(kase.name);
    TwoComputers net;
    net.SameGame([&net, &kase](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      c.session.Game()->BypassPhase(pLandMovement);
      // Anna's German fighter and Ben's British one must move.
      auto* german = new TAirUnit("Bf 109", 1941, TUnitType::utFighter, fixture::Germany);
      german->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
      auto* british = new TAirUnit("Spitfire", 1941, TUnitType::utFighter, fixture::UnitedKingdom);
      british->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb},
                        false);
      for (TUnit* unit : std::initializer_list<TUnit*>{german, british}) {
        if (kase.kind == digRelocate) unit->MoveToRelocateStack(false);
        if (kase.kind == digOverrun) unit->MoveToRebaseStack(false);
        if (kase.kind == digReturnToBase) unit->MoveToReturnToBaseStack(false);
      }
      TKROVGame& game = *c.session.Game();
      game.PriorToRebaseMP = game.PriorToRelocateMP = c.session.countries->Major(MC::mcGermany);
      game.PriorToRebaseMPG = game.PriorToRelocateMPG = MajorSetOf(MC::mcGermany);
      SetDeciderGroup(c.session, MajorSetOf(MC::mcGermany),
                      c.session.countries->Major(MC::mcGermany));
      return 0;
    });
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << "before";
    const std::size_t sent = net.a.transport().sent.size();
    {
      SessionScope scope(net.a.session);
      StartDigression(net.a.session, kase.kind, kase.back);
    }
    EXPECT_EQ(net.a.transport().sent.size(), sent) << "Anna's computer starts nothing";
    EXPECT_FALSE(net.a.session.Game()->DigressionInProgress);
    {
      SessionScope scope(net.b.session);
      StartDigression(net.b.session, kase.kind, kase.back);
    }
    net.Settle();
    net.OnBoth([&kase](Computer& c) {
      const TKROVGame& game = *c.session.Game();
      EXPECT_TRUE(game.DigressionInProgress);
      EXPECT_EQ(game.CurrentDigression, static_cast<std::uint8_t>(kase.kind));
      EXPECT_EQ(game.*kase.toDecide, MajorSetOf(MC::mcGermany, MC::mcCommonwealth));
    });
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << "after 588";
    std::size_t ends = 0;
    for (Computer* c : {&net.a, &net.b}) {
      const std::size_t before = c->transport().sent.size();
      {
        SessionScope scope(c->session);
        MajorPowerDone(c->session);
      }
      net.Settle();
      EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << "after 14";
      const auto& lines = c->transport().sent;
      for (std::size_t i = before; i < lines.size(); ++i) {
        if (lines[i].rfind(std::string(kase.done) + ",", 0) == 0) ++ends;
      }
    }
    EXPECT_EQ(ends, 1u) << "one end record " << kase.done;
    net.OnBoth([](Computer& c) {
      EXPECT_FALSE(c.session.Game()->DigressionInProgress);
      const TUnitStacks& stacks = UnitStacks(c.session);
      EXPECT_EQ(stacks.RelocateStack.Count() + stacks.RebaseStack.Count() +
                    stacks.ReturnToBaseStack.Count(),
                0);
    });
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << "after the end";
  }
}

// Online the owner's computer alone takes an aborting ship up into its hand
// (inside the start's effect): no supply recompute runs there that the
// other computer does not run, so a change noted before stays pending on
// both, and the games stay alike.
TEST(DigressionKindsOnTwoComputers, AnAbortTakesTheShipsUpWithoutASupplyRecomputeOfOneComputer) {
  struct TSteps : TSupplyStepRecorder {
    std::vector<int> ran;
    void StepRan(int Step) override { ran.push_back(Step); }
  };
  TSteps steps[2];
  TwoComputers net;
  net.SameGame([&net, &steps](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    c.session.Game()->BypassPhase(pNavalMovement);
    // Anna's German cruiser aborts from a sea box.
    auto* cruiser = new TNavalUnit("Ship", fixture::Germany, TUnitType::utCruiser, 1940);
    cruiser->MoveInto({TUnitPlacement::upOnMap, 38, 61, TTurn::tJanFeb}, false);
    UnitStacks(c.session).NavalAbortList.Add(cruiser);
    UnitStacks(c.session).NavalAbortMovingStack.Add(cruiser);
    SetDeciderGroup(c.session, MajorSetOf(MC::mcGermany), c.session.countries->Major(MC::mcGermany));
    TSupplyTables& tables = SupplyTables(c.session);
    tables.Flags.SupplyInitialized = true;
    tables.Flags.SupplyDetermined = true;
    // A change both computers noted, for the next recompute they run alike.
    tables.Flags.Note(&TSupplyFlags::HQEntered, TSides::sdAxis);
    tables.StepRecorder = &steps[&c == &net.b ? 1 : 0];
    return 0;
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << "before";
  {
    SessionScope scope(net.b.session);
    StartDigression(net.b.session, digNavalCombatAbort, drNavalMovePhase);
  }
  net.Settle();
  ASSERT_EQ(UnitStacks(net.a.session).MovingStack->Count(), 1) << "taken up on Anna's computer";
  EXPECT_EQ(UnitStacks(net.b.session).MovingStack->Count(), 0);
  // The picked ships are left on neither computer: the queue, served next
  // on both, ends alike only when both hold the same list.
  net.OnBoth([](Computer& c) { EXPECT_EQ(UnitStacks(c.session).NavalAbortMovingStack.Count(), 0); });
  net.OnBoth([](Computer& c) {
    EXPECT_FALSE(SupplyTables(c.session).Flags.SupplyUpToDate()) << "the noted change still pending";
  });
  EXPECT_EQ(steps[0].ran, steps[1].ran);
  // The supply state alike (the ship in Anna's hand is not the digest's).
  const auto supply = [](Computer& c) {
    SessionScope scope(c.session);
    TStateDigest d;
    DigestSupply(d, c.session);
    return d.Value();
  };
  EXPECT_EQ(supply(net.a), supply(net.b)) << "after 588";
  for (Computer* c : {&net.a, &net.b}) SupplyTables(c->session).StepRecorder = nullptr;
}

// A start of a kind only the master makes, sent by another computer, is
// refused by the master and changes nothing.
TEST_F(DigressionsOnTwoComputers, TheMasterRefusesADigressionStartedElsewhere) {
  {
    SessionScope scope(net.a.session);
    TRL_SDig record;
    record.Digression = static_cast<std::uint8_t>(digOverrun);
    record.DigReturn = static_cast<std::uint8_t>(drOverrun);
    MakeGRLRecordUnapplied(net.a.session, record, TGRLTransaction::New, true);
  }
  net.Settle();
  EXPECT_FALSE(net.b.session.Game()->DigressionInProgress);
  EXPECT_EQ(net.b.session.Game()->DigOverrunMajorPowersToDecide, 0);
  EXPECT_EQ(UnitStacks(net.b.session).RebaseStack.Count(), 2);
  EXPECT_TRUE(net.b.trace().Has("[ExecuteStartDigression]: refused"));
}

}  // namespace
}  // namespace veltrana::testing
