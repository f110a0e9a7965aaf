// Fixing overstacked hexes: the digression started by the master's record
// 588, the overstacked-correction dialog walking this computer's hexes and
// destroying the units picked, and the phase going on once no hex is left,
// on one computer and on two.

#include "phases/overstacked_correction_form.h"

#include <gtest/gtest.h>

#include "game/deciders.h"
#include "game/digressions.h"
#include "phases/impulse_fixture.h"
#include "phases/phase_steps.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"

namespace veltrana::testing {
namespace overstacked_correction_test {

using enum TDigression;
using enum TDigressionReturns;
using enum TPhase;

class OverstackedCorrection : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().BypassPhase(pLandMovement);
    SetDeciderGroup(session(), MajorSetOf(MC::mcGermany), major(MC::mcGermany));
  }
  void Corps(std::int32_t Count, TSmallPoint At) {
    for (std::int32_t i = 0; i < Count; ++i) Infantry(fixture::Germany, At);
  }
  std::shared_ptr<TOverstackedCorrectionForm> Start() {
    StartDigression(session(), digFixOverstacking, drOccupy);
    return session().view.overstackedCorrection;
  }
  bool Logged(const std::string& Text) {
    for (const std::string& line : LoggedLinesWithoutNumbers(session())) {
      if (line.find(Text) != std::string::npos) return true;
    }
    return false;
  }
  bool Said(const std::string& Text) {
    for (const ShownMessage& m : messages().Shown()) {
      if (m.text == Text) return true;
    }
    return false;
  }
};

// Two overstacked hexes of this computer's player: the dialog refuses to
// close while a unit must go, walks on to the second hex once the first is
// fixed, and its close ends the digression and lets the phase end.
TEST_F(OverstackedCorrection, TheDialogWalksTheLocalHexesAndItsCloseEndsThePhase) {
  Corps(3, kLand);
  Corps(3, kOtherLand);
  const auto dialog = Start();
  EXPECT_EQ(Count("588"), 1);
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(game().DigressionInProgress);
  EXPECT_EQ(game().CurrentDigression, static_cast<std::uint8_t>(digFixOverstacking));
  EXPECT_EQ(game().DigOverstackedMajorPowersToDecide, MajorSetOf(MC::mcGermany));
  EXPECT_EQ(shell().gameDialogs.back(), TOverstackedCorrectionForm::kDialogNumber);
  EXPECT_EQ(dialog->CurrentHex(), kLand);
  EXPECT_EQ(dialog->WhyOverstacked, "Land units are overstacked.");
  EXPECT_EQ(dialog->Units.size(), 3U);
  EXPECT_TRUE(dialog->DestroyEnabled);
  EXPECT_FALSE(dialog->OKButClick()) << "a unit must go first";

  TUnit* first = dialog->VUnit;
  dialog->DestroyOverButClick();
  EXPECT_FALSE(first->OnMap);
  EXPECT_EQ(Count("56"), 1);
  EXPECT_TRUE(Said("Inf destroyed."));
  EXPECT_TRUE(Logged("  Inf, belonging to Germany, was destroyed due to overstacking."));
  EXPECT_EQ(dialog->CurrentHex(), kOtherLand) << "the next hex once this one is fixed";
  EXPECT_FALSE(dialog->OKEnabled);
  EXPECT_FALSE(session().view.doneEnabled);

  dialog->DestroyOverButClick();
  EXPECT_EQ(dialog->Over_Index, -1);
  EXPECT_FALSE(dialog->DestroyEnabled);
  EXPECT_TRUE(dialog->OKEnabled);
  EXPECT_TRUE(game().DigressionInProgress) << "until the dialog closes";
  EXPECT_FALSE(game().PhaseChanging);

  EXPECT_TRUE(dialog->OKButClick());
  EXPECT_TRUE(dialog->Closed());
  EXPECT_FALSE(session().view.overstackedCorrection);
  EXPECT_FALSE(game().DigressionInProgress);
  EXPECT_TRUE(game().PhaseChanging) << "no hex is overstacked: the phase ends";
}

// The reason the dialog gives and the units it lists, by the limit broken.
TEST_F(OverstackedCorrection, TheReasonAndTheUnitsListedFollowTheLimitBroken) {
  struct Case {
    const char* name;
    std::int32_t corps;
    std::int32_t fighters;
    const char* why;
    std::size_t listed;
  };
  const Case cases[] = {
      {"corps", 3, 0, "Land units are overstacked.", 3},
      {"fighters", 0, 4, "Air units are overstacked.", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Corps(c.corps, kLand);
    for (std::int32_t i = 0; i < c.fighters; ++i) {
      Plane(TUnitType::utFighter, fixture::Germany, kLand);
    }
    TOverstackedCorrectionForm dialog(session());
    dialog.FormShow();
    EXPECT_EQ(dialog.WhyOverstacked, c.why);
    EXPECT_EQ(dialog.Units.size(), c.listed);
    ASSERT_NE(OverstackedUnitToRemove(session(), dialog.Hexes(), 0), nullptr);
    for (TUnit* U : dialog.Units) U->MoveToDestroyStack("", false, false);
  }
}

// Under the Pilots rule an air unit destroyed for overstacking loses its
// pilot first (record 150, then 56).
TEST_F(OverstackedCorrection, AnAirUnitLosesItsPilotBeforeItIsDestroyed) {
  Option(TOptionalRule::Pilots, true);
  for (int i = 0; i < 4; ++i) Plane(TUnitType::utFighter, fixture::Germany, kLand);
  const auto dialog = Start();
  ASSERT_TRUE(dialog);
  dialog->DestroyOverButClick();
  const std::vector<std::string> all = kinds();
  const auto pilot = std::find(all.begin(), all.end(), "150");
  const auto unit = std::find(all.begin(), all.end(), "56");
  ASSERT_NE(pilot, all.end());
  EXPECT_LT(pilot, unit);
}

// A start with no hex overstacked ends at once and the phase goes on; a
// start while another digression runs is ignored.
TEST_F(OverstackedCorrection, NothingOverstackedOrADigressionInProgressOpensNoDialog) {
  Start();
  EXPECT_FALSE(session().view.overstackedCorrection);
  EXPECT_FALSE(game().DigressionInProgress);
  EXPECT_TRUE(game().PhaseChanging);

  game().BypassPhase(pLandMovement);
  Corps(3, kLand);
  SetDigressionInProgress(session(), true);
  game().CurrentDigression = static_cast<std::uint8_t>(digOverrun);
  Start();
  EXPECT_FALSE(session().view.overstackedCorrection);
  EXPECT_EQ(game().CurrentDigression, static_cast<std::uint8_t>(digOverrun));
}

// A corps in the Qattara Depression breaks a limit that no unit's removal
// answers: nobody could fix the hex, so the phase does not wait for it and
// ends at once, and the trace names the hex.
TEST_F(OverstackedCorrection, AHexNoRemovalCanFixLeavesThePhaseFreeToEnd) {
  session().map->SetTerrain(kLand.x, kLand.y, TTerrainTypes::teQattaraDepression);
  Corps(1, kLand);
  ASSERT_EQ(session().unitStacks->UnitStackTable->GetItem(kLand.x, kLand.y)->OverStackedResult(
                nullptr),
            TMoveResult::mvQattara);
  EXPECT_FALSE(AnyOverStackedHexes(session()));
  Start();
  EXPECT_FALSE(session().view.overstackedCorrection);
  EXPECT_FALSE(game().DigressionInProgress);
  EXPECT_TRUE(game().PhaseChanging);
  EXPECT_TRUE(trace().Has("no unit may be removed from the overstacked hex"));
}

// --- Two computers ------------------------------------------------------------------------

// Anna's German corps and Ben's British corps are each one too many. Ben's
// computer (the master) fixes its hex and closes first: its phase end finds
// Anna's hex still overstacked, and Ben's computer stays in the digression.
// Anna's close, last, finds nothing left and ends the phase on both.
class OverstackingOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    net.SameGame([this](Computer& c) {
      BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
      Session& s = c.session;
      s.Game()->BypassPhase(pLandMovement);
      s.map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::UnitedKingdom);
      for (int i = 0; i < 3; ++i) {
        auto* german = new TLandUnit("Inf", false, fixture::Germany, TUnitType::utInfantry, 1941);
        german->MoveInto({TUnitPlacement::upOnMap, kLand.x, kLand.y, TTurn::tJanFeb}, false);
        auto* british =
            new TLandUnit("Inf", false, fixture::UnitedKingdom, TUnitType::utInfantry, 1941);
        british->MoveInto({TUnitPlacement::upOnMap, kOtherLand.x, kOtherLand.y, TTurn::tJanFeb},
                          false);
      }
      return 0;
    });
  }
  void ExpectSameGame(const char* When) {
    EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b)) << When;
  }
  static void Destroy(Computer& c) {
    SessionScope scope(c.session);
    c.session.view.overstackedCorrection->DestroyOverButClick();
  }
  static bool Close(Computer& c) {
    SessionScope scope(c.session);
    return c.session.view.overstackedCorrection->OKButClick();
  }
  TwoComputers net;
};

TEST_F(OverstackingOnTwoComputers, TheComputerThatClosesLastEndsThePhaseOnBoth) {
  {
    SessionScope scope(net.a.session);
    StartDigression(net.a.session, digFixOverstacking, drOccupy);
  }
  EXPECT_FALSE(net.a.session.Game()->DigressionInProgress) << "Anna's computer starts nothing";
  {
    SessionScope scope(net.b.session);
    StartDigression(net.b.session, digFixOverstacking, drOccupy);
  }
  net.Settle();
  net.OnBoth([](Computer& c) {
    EXPECT_TRUE(c.session.Game()->DigressionInProgress);
    EXPECT_EQ(c.session.Game()->DigOverstackedMajorPowersToDecide,
              MajorSetOf(MC::mcGermany, MC::mcCommonwealth));
    ASSERT_TRUE(c.session.view.overstackedCorrection) << "each player fixes a hex";
  });
  EXPECT_EQ(net.a.session.view.overstackedCorrection->CurrentHex(), kLand);
  EXPECT_EQ(net.b.session.view.overstackedCorrection->CurrentHex(), kOtherLand);
  ExpectSameGame("after 588");

  Destroy(net.b);
  net.Settle();
  ExpectSameGame("after Ben's corps went");
  ASSERT_TRUE(Close(net.b));
  net.Settle();
  EXPECT_TRUE(net.b.session.Game()->DigressionInProgress) << "Anna's hex is still overstacked";
  EXPECT_FALSE(net.b.session.Game()->PhaseChanging);
  EXPECT_EQ(net.b.session.Game()->Phase(), pLandMovement);

  Destroy(net.a);
  net.Settle();
  ASSERT_TRUE(Close(net.a));
  net.Settle();
  // The phases that follow with nothing to do pass on both computers at
  // their control steps, each change named by the master.
  for (int i = 0; i < 10; ++i) {
    TwoComputers::Step(net.b);
    net.Settle();
  }
  net.OnBoth([](Computer& c) {
    EXPECT_FALSE(c.session.Game()->DigressionInProgress);
    EXPECT_NE(c.session.Game()->Phase(), pLandMovement) << "the phase has ended";
  });
  ExpectSameGame("after the phase ended");
}

}  // namespace overstacked_correction_test
}  // namespace veltrana::testing
