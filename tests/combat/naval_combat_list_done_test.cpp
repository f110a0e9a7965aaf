// The naval combat phase's list of combats and a major power's Done in a
// naval combat: German ships against British ones in sea area 3, the Axis
// phasing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "game/deciders.h"
#include "game/game_subphases.h"
#include "phases/naval_combat_phases.h"
#include "phases/impulse_fixture.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace naval_combat_list_done_test {

using enum TUnitType;
using enum TNavalCombatSubPhase;

constexpr TSmallPoint kAxisBox{38, 61};
constexpr TSmallPoint kAlliedBox{39, 60};

class NavalCombatList : public ImpulseTest {
 protected:
  void SetUp() override { Build(); }
  void In(TPhase P) {
    game().BypassPhase(P);
    if (TPhaseObj* object = game().PhaseObject(P)) object->Initialized = true;
  }
};

// Which sea areas the phase lists: one where the starting side's ships
// meet an enemy's, in the defender's phase only where a combat was
// declared, and never where this impulse's combat was already fought.
TEST_F(NavalCombatList, ListsTheSeaAreasWhereTheStartingSideMeetsAnEnemy) {
  struct Case {
    const char* name;
    TPhase phase;
    bool british;
    int flaggedBit;  // -1: none
    bool listed;
  };
  const Case cases[] = {
      {"attacker's phase, both sides", TPhase::pNavalCombatA, true, -1, true},
      {"attacker's phase, no enemy", TPhase::pNavalCombatA, false, -1, false},
      {"defender's phase, not declared", TPhase::pNavalCombatD, true, -1, false},
      {"defender's phase, declared", TPhase::pNavalCombatD, true, kSeaArea, true},
      {"already fought this impulse", TPhase::pNavalCombatA, true, kSeaArea + 100, false},
  };
  Ship(utCruiser, fixture::Germany, kAxisBox);
  TNavalUnit* british = Ship(utCruiser, fixture::UnitedKingdom, kAlliedBox);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    In(c.phase);
    game().SeaAreaNavalCombats.reset();
    if (c.flaggedBit >= 0) game().SeaAreaNavalCombats.set(static_cast<std::size_t>(c.flaggedBit));
    if (c.british != british->OnMap) {
      if (c.british) {
        Place(*british, kAlliedBox);
      } else {
        british->MoveIntoForcePool();
      }
    }
    // A stale combat from before is never kept.
    NavalCombats(session()).Add(std::make_unique<TNavalCombatHex>(
        session(), session().seaAreas->GetItem(1), false, 0));

    EXPECT_EQ(StartNavalCombatList(session()), c.listed);
    ASSERT_EQ(NavalCombats(session()).Count(), c.listed ? 1 : 0);
    if (c.listed) {
      EXPECT_EQ(NavalCombats(session()).GetItem(0)->NCHSeaArea,
                session().seaAreas->GetItem(kSeaArea));
    }
  }
}

class NavalCombatDone : public NavalCombatList {
 protected:
  void SetUp() override {
    Build();
    In(TPhase::pNavalCombatA);
  }
  void At(TNavalCombatSubPhase Sub) {
    game().FNCSubPhase = static_cast<std::uint8_t>(Sub);
    game().PendingNCSubPhase = static_cast<std::uint8_t>(Sub);
  }
  void Deciding(TMajorCountrySet Powers, MC Local) {
    game().NeedToDecideMajorPowers = Powers;
    game().SetDeciderMPGroup(Powers);
    ChangeLocalMajorPower(session(), major(Local));
  }
};

// When the last decider is done, the step moves to the next subphase; the
// choice of a sea area instead hands the phase on.
TEST_F(NavalCombatDone, TheLastDeciderMovesTheCombatOn) {
  struct Case {
    TNavalCombatSubPhase at;
    std::uint8_t pending;  // the pending subphase afterwards
  };
  const Case cases[] = {
      {NCspNavalAirSupportA, static_cast<std::uint8_t>(NCspNavalAirSupportD)},
      {NCspCommitSubs, static_cast<std::uint8_t>(NCspSearch)},
      {NCspChooseType, static_cast<std::uint8_t>(NCspAirAir)},
      {NCspAbortD, static_cast<std::uint8_t>(NCspNextRound)},
      // Past the abort decisions a Done moves nothing.
      {NCspNextRound, static_cast<std::uint8_t>(NCspNextRound)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.at));
    At(c.at);
    game().DecidedMajorPowersNSCAirSupp = 0;
    Deciding(MajorSetOf(MC::mcGermany), MC::mcGermany);
    NavalCombatMajorPowerDone(session(), MC::mcGermany);
    EXPECT_EQ(game().PendingNCSubPhase, c.pending);
    EXPECT_EQ(game().DecidedMajorPowersNSCAirSupp, MajorSetOf(MC::mcGermany));
    EXPECT_EQ(game().NeedToDecideMajorPowers, 0);
  }
}

// When the last decider is done choosing sea areas the phase ends as it
// ends with no combat left, whichever power this computer plays: a damaged
// ship at sea starts to abort, the attacker's phase makes the defender's
// start afresh, nobody decides any more, and the master names the next
// phase once (the step that then finds no combat left ends nothing again).
TEST_F(NavalCombatDone, ChoosingNoMoreSeaAreasEndsThePhaseThroughItsEnd) {
  struct Case {
    const char* name;
    TPhase phase;
    MC local;
    TPhase next;
  };
  const Case cases[] = {
      {"attacker's phase, Axis", TPhase::pNavalCombatA, MC::mcGermany, TPhase::pNavalCombatD},
      {"attacker's phase, the Allies at this computer", TPhase::pNavalCombatA, MC::mcCommonwealth,
       TPhase::pNavalCombatD},
      {"defender's phase, Allies", TPhase::pNavalCombatD, MC::mcCommonwealth,
       TPhase::pStrategicBombardment},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game().ReplacePhaseObject(TPhase::pNavalCombatA, std::make_unique<TPhaseNavalCombatA>());
    game().ReplacePhaseObject(TPhase::pNavalCombatD, std::make_unique<TPhaseNavalCombatD>());
    In(c.phase);
    TPhaseObj& defenders = *game().PhaseObject(TPhase::pNavalCombatD);
    defenders.Initialized = true;
    TNavalUnit* damaged = Ship(utCruiser, fixture::Germany, kAxisBox);
    damaged->SetDamaged(true);
    game().PendingPhase = TPhase::pSetup;
    game().PhaseChanging = false;
    game().SubPhaseChanging = false;
    At(NCspChooseSeaArea);
    Deciding(MajorSetOf(c.local), c.local);
    const std::int32_t before = Count("12");

    NavalCombatMajorPowerDone(session(), c.local);
    EXPECT_EQ(game().PendingPhase, c.next);
    EXPECT_TRUE(game().PhaseChanging);
    EXPECT_FALSE(game().LocalDeciding);
    EXPECT_TRUE(damaged->Aborting());
    EXPECT_EQ(defenders.Initialized, c.phase == TPhase::pNavalCombatD);
    game().NavalCombatStepReady = true;
    NavalCombatStep(session());
    EXPECT_EQ(Count("12"), before + 1);
    damaged->MoveIntoForcePool();
  }
}

// With another power still to decide, the decision passes to it: this
// computer's next power becomes the local one and the subphase stays.
TEST_F(NavalCombatDone, ADeciderLeftTakesTheDecisionAndTheSubphaseStays) {
  At(NCspNavalAirSupportA);
  Deciding(MajorSetOf(MC::mcGermany, MC::mcItaly), MC::mcGermany);
  const std::int32_t before = Count("12");
  NavalCombatMajorPowerDone(session(), MC::mcGermany);
  EXPECT_EQ(game().LocalMajorPower(), major(MC::mcItaly));
  EXPECT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcItaly));
  EXPECT_EQ(game().DecidedMajorPowersNSCAirSupp, MajorSetOf(MC::mcGermany));
  EXPECT_EQ(game().PendingNCSubPhase, static_cast<std::uint8_t>(NCspNavalAirSupportA));
  EXPECT_EQ(Count("12"), before);
  // Italy's Done, through the record, finishes the step.
  MajorPowerDone(session());
  EXPECT_EQ(game().NeedToDecideMajorPowers, 0);
  EXPECT_EQ(game().DecidedMajorPowersNSCAirSupp, MajorSetOf(MC::mcGermany, MC::mcItaly));
  EXPECT_EQ(game().PendingNCSubPhase, static_cast<std::uint8_t>(NCspNavalAirSupportD));
  EXPECT_EQ(Count("14"), 1);
  EXPECT_EQ(Count("12"), before + 1);
}

}  // namespace naval_combat_list_done_test
}  // namespace veltrana::testing
