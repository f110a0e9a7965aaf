// The phases from naval air to naval reorganization: each ends at once when
// every phasing power passed (the land combat declaration after resetting
// Invading), the HQ support phases need their optional rule, the air
// rebase phase ends the impulse's emergency supply, and the notional phase
// asks for every invaded hex: left out where no defender remains, the hex
// goes to the invaders, on two computers alike.

#include <gtest/gtest.h>

#include "game/land_combat.h"
#include "phases/impulse_fixture.h"
#include "phases/phase_sequence.h"
#include "ui/end_phase.h"
#include "support/land_combats.h"
#include "world/map.h"

namespace veltrana::testing {
namespace {

using enum TPhase;
using enum TUnitType;

class ImpulseMembers : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    Option(TOptionalRule::HQSupport, true);
    Option(TOptionalRule::DefensiveShoreBombardment, true);
  }
  void EveryAxisPowerPasses() {
    for (MC mc : {MC::mcGermany, MC::mcItaly, MC::mcJapan}) {
      major(mc)->Action_Choice = TMPAction::aPass;
    }
  }
  // The phase ended at once, as having done nothing: nobody decides and
  // the master made its successor pending.
  void ExpectEndedAtOnce(TPhase P) {
    SCOPED_TRACE(static_cast<int>(P));
    EXPECT_EQ(game().NeedToDecideMajorPowers, 0);
    EXPECT_TRUE(game().PhaseChanging);
    EXPECT_EQ(game().PendingPhase, SuccessorPhase(session(), P));
    game().PhaseChanging = false;
  }
};

TEST_F(ImpulseMembers, WhenEveryPhasingPowerPassedEachMemberEndsAtOnce) {
  EveryAxisPowerPasses();
  // Units that could act in each phase.
  Infantry(fixture::Germany, kLand);
  Plane(utFighter, fixture::Germany, kLand);
  Infantry(fixture::UnitedKingdom, kOtherLand);
  for (TPhase P : {pNavalAir, pUnloadLandUnits, pInvasion, pShoreBombardmentD, pShoreBombardmentA,
                   pHQSupportD, pHQSupportA, pAirRebase, pHQReorganization, pTRSSupply}) {
    Enter(P);
    ExpectEndedAtOnce(P);
  }
  // The land combat declaration resets Invading before it ends.
  TLandUnit* landed = Infantry(fixture::Germany, kLand);
  landed->SetInvading(true);
  TLandUnit* invader = Infantry(fixture::Germany, kLand);
  invader->SetInvading(true);
  invader->SetSeaInvading(true);
  Enter(pLandCombatDeclaration);
  ExpectEndedAtOnce(pLandCombatDeclaration);
  EXPECT_FALSE(landed->Invading());
  EXPECT_TRUE(invader->Invading());
}

// Germany took a land action but no German unit can attack (none stands
// next to an enemy): the declaration passes it by at once, and the hint
// line says why for the rest of the impulse, not in the next one.
TEST_F(ImpulseMembers, ADeclarationNoUnitCanMakePassesAndTheHintLineSaysWhy) {
  EveryAxisPowerPasses();
  TMajorCountry& germany = *major(MC::mcGermany);
  germany.Action_Choice = TMPAction::aLand;
  TLimits limits = germany.TotalLimits();
  limits.LandAttacks = 1;
  germany.SetTotalLimits(limits);
  Infantry(fixture::Germany, kLand);
  session().view.passedPhaseNote.clear();
  EXPECT_EQ(WaitingNote(session()), "");
  Enter(pLandCombatDeclaration);
  ExpectEndedAtOnce(pLandCombatDeclaration);
  const std::string note = WaitingNote(session());
  EXPECT_NE(note.find("Land combat declaration passed (Germany): no unit could attack"),
            std::string::npos)
      << note;
  EXPECT_NE(note.find("disorganized"), std::string::npos) << note;
  game().FImpulse = static_cast<std::uint8_t>(game().Impulse() + 1);
  EXPECT_EQ(WaitingNote(session()), "");
}

// Without "HQ support" both HQ support phases end at once though nobody
// passed; without "Defensive shore bombardment" only the defensive one.
TEST_F(ImpulseMembers, TheOptionalRulesSkipTheirPhases) {
  Option(TOptionalRule::HQSupport, false);
  for (TPhase P : {pHQSupportD, pHQSupportA}) {
    Enter(P);
    ExpectEndedAtOnce(P);
  }
  Option(TOptionalRule::DefensiveShoreBombardment, false);
  Enter(pShoreBombardmentD);
  ExpectEndedAtOnce(pShoreBombardmentD);
  // No invasion: the notional phase goes straight on, to shore bombardment
  // without "Emergency HQ supply".
  Option(TOptionalRule::EmergencyHQSupply, false);
  Enter(pIgnoreNotional);
  ExpectEndedAtOnce(pIgnoreNotional);
  EXPECT_EQ(SuccessorPhase(session(), pIgnoreNotional), pShoreBombardmentD);
}

// The air rebase phase ends the emergency supply of the impulse: the
// supplied unit loses it, the HQ that gave it is disorganised.
TEST_F(ImpulseMembers, AirRebaseEndsTheEmergencySupply) {
  Option(TOptionalRule::EmergencyHQSupply, true);
  TLandUnit* supplied = Infantry(fixture::Germany, kLand);
  supplied->SetEmergencySupply(true);
  auto* hq = new TLandUnit("HQ", false, fixture::Germany, utInfantryHQ, 1941);
  Place(*hq, kLand);
  hq->SetEmergencySupplyHQ(true);
  Enter(pAirRebase);
  EXPECT_FALSE(supplied->EmergencySupply());
  EXPECT_FALSE(hq->EmergencySupplyHQ());
  EXPECT_TRUE(hq->Disrupted());
}

// Anna (the Axis, phasing) invaded the British-held hex; only a British
// plane that cannot get away stands there. Ben, whose Commonwealth occupies
// the hex, leaves the notional unit out on his computer (the master): the
// attack is off, the hex goes to Germany and the plane is overrun on both
// computers, and Anna's computer tells her.
TEST(NotionalPhaseOnTwoComputers, LeftOutWithNoDefenderTheHexGoesToTheInvaders) {
  TwoComputers net;
  struct Ids {
    std::int32_t invader = -1;
    std::int32_t plane = -1;
  };
  const Ids ids = net.SameGame([&net](Computer& c) {
    Session& s = c.session;
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    s.map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::UnitedKingdom);
    auto* notional = new TLandUnit("Notional", true, fixture::Italy, utGarrison, 1936);
    notional->MoveInto({TUnitPlacement::upRemoved, 0, 0, TTurn::tJanFeb}, false);
    auto* invader = new TLandUnit("Corps", false, fixture::Germany, utInfantry, 1941);
    invader->SetMove(4);
    invader->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb}, false);
    invader->SetInvading(true);
    invader->SetSeaInvading(true);
    auto* plane = new TAirUnit("Spitfire", 1941, utFighter, fixture::UnitedKingdom);
    plane->SetRange(4);
    plane->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb}, false);
    plane->SetDisrupted(true);
    DeclareLandCombat(s, kOtherLand, {invader});
    return Ids{invader->ID, plane->ID};
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  net.b.messages().ExpectYesNo("notional.include", false);
  net.OnBoth([](Computer& c) {
    TKROVGame& game = *c.session.Game();
    game.BypassPhase(pLandCombatDeclaration);
    game.SetPhase(pIgnoreNotional);
    EXPECT_EQ(game.NeedToDecideMajorPowers, MajorSetOf(MC::mcCommonwealth));
  });
  for (int step = 0; step < 10; ++step) {
    TwoComputers::Step(net.b);
    net.Settle();
    TwoComputers::Step(net.a);
    net.Settle();
  }
  ASSERT_EQ(net.b.messages().notionalForms.size(), 1u);
  EXPECT_EQ(net.b.messages().notionalForms[0].caption,
            "Include Notional Unit? (Commonwealth).");
  EXPECT_TRUE(net.a.messages().notionalForms.empty()) << "only the occupier's computer asks";
  net.OnBoth([&](Computer& c) {
    Session& s = c.session;
    EXPECT_EQ(s.landCombats->Count(), 0) << "the attack is off";
    EXPECT_EQ(s.map->HexControlID(kOtherLand.x, kOtherLand.y), fixture::Germany);
    EXPECT_TRUE(UnitStacks(s).DestroyedStack->UnitInStack(s.gameUnits->GetItem(ids.plane)));
    EXPECT_FALSE(s.gameUnits->GetItem(ids.invader)->Invading());
  });
  bool told = false;
  for (const ShownMessage& m : net.a.messages().Shown()) {
    told = told || (m.id == "notional.ignored" &&
                    m.text.find("The notional unit in ") == 0 &&
                    m.text.find(" is being ignored.") != std::string::npos);
  }
  EXPECT_TRUE(told);
  for (const ShownMessage& m : net.b.messages().Shown()) EXPECT_NE(m.id, "notional.ignored");
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
}

// Anna's German corps landed on an empty British-held hex and its landing
// gave the hex to Germany: Germany, of the moving side, occupies it and
// decides. Anna's computer asks and keeps the notional unit in, Ben's waits
// for her answer, and the phase ends alike on both with the attack standing.
TEST(NotionalPhaseOnTwoComputers, AnEmptyHexTakenOnLandingIsDecidedByTheInvadersComputer) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    Session& s = c.session;
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    s.map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::Germany);
    auto* notional = new TLandUnit("Notional", true, fixture::Italy, utGarrison, 1936);
    notional->MoveInto({TUnitPlacement::upRemoved, 0, 0, TTurn::tJanFeb}, false);
    auto* invader = new TLandUnit("Corps", false, fixture::Germany, utInfantry, 1941);
    invader->SetMove(4);
    invader->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb}, false);
    invader->SetInvading(true);
    invader->SetSeaInvading(true);
    DeclareLandCombat(s, kOtherLand, {invader});
    return 0;
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  net.a.messages().ExpectYesNo("notional.include", true);
  net.OnBoth([](Computer& c) {
    TKROVGame& game = *c.session.Game();
    game.BypassPhase(pLandCombatDeclaration);
    game.SetPhase(pIgnoreNotional);
    EXPECT_EQ(game.NeedToDecideMajorPowers, MajorSetOf(MC::mcGermany));
  });
  for (int step = 0; step < 10; ++step) {
    TwoComputers::Step(net.b);
    net.Settle();
    TwoComputers::Step(net.a);
    net.Settle();
  }
  ASSERT_EQ(net.a.messages().notionalForms.size(), 1u);
  EXPECT_TRUE(net.b.messages().notionalForms.empty()) << "only the occupier's computer asks";
  net.OnBoth([](Computer& c) {
    Session& s = c.session;
    EXPECT_NE(s.Game()->Phase(), pIgnoreNotional);
    EXPECT_EQ(s.landCombats->Count(), 1) << "the attack stands";
    for (const std::string& line : c.trace().lines) EXPECT_EQ(line.find("refused"), std::string::npos) << line;
  });
  EXPECT_EQ(net.a.session.Game()->Phase(), net.b.session.Game()->Phase());
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
}

// No combat declared: the declaration ends at once and so does the notional
// phase, which the master ends as it applies its own record. Its player, of
// the side not moving, has nothing left to decide there: no decision of the
// ended phase may follow its successor's record, which the other computer
// would refuse.
TEST(NotionalPhaseOnTwoComputers, EndedAtOnceItSendsNoDecisionAfterTheNextPhase) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    return 0;
  });
  net.OnBoth([](Computer& c) {
    TKROVGame& game = *c.session.Game();
    game.SetPhase(pLandCombatDeclaration);
  });
  for (int step = 0; step < 10; ++step) {
    TwoComputers::Step(net.b);
    net.Settle();
    TwoComputers::Step(net.a);
    net.Settle();
  }
  net.OnBoth([](Computer& c) {
    EXPECT_NE(c.session.Game()->Phase(), pIgnoreNotional);
    for (const std::string& line : c.trace().lines) EXPECT_EQ(line.find("refused"), std::string::npos) << line;
  });
  EXPECT_EQ(net.a.session.Game()->Phase(), net.b.session.Game()->Phase());
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
}

}  // namespace
}  // namespace veltrana::testing
