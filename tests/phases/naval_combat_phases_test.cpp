// The naval combat phases: who may start naval combats (the action chosen,
// Vichy France, the United States at peace), that a phase with nowhere to
// fight ends at once (and, outside Internet play, handles no damaged ship),
// and that only the master names the successor when two players of the
// acting side play online.

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "phases/impulse_fixture.h"
#include "phases/naval_combat_phases.h"
#include "phases/turn_fixture.h"
#include "support/chosen_us_entry_options.h"

namespace veltrana::testing {
namespace {

using enum TPhase;
using enum TUnitType;

class NavalCombatPhases : public ImpulseTest {
 protected:
  void SetUp() override { Build(); }
  // The set of deciders the phase starts with; nowhere to fight, the phase
  // ends at once, and the set is what its start left.
  TMajorCountrySet DecidersOf(TPhase P) {
    Enter(P);
    return game().NeedToDecideMajorPowers;
  }
};

TEST_F(NavalCombatPhases, TheActionChosenAndWarDecideWhoMayStartACombat) {
  major(MC::mcItaly)->Action_Choice = TMPAction::aLand;
  major(MC::mcJapan)->Action_Choice = TMPAction::aPass;
  // Germany and Italy are at war; Japan and Vichy France are at peace.
  const TMajorCountrySet a = DecidersOf(pNavalCombatA);
  EXPECT_EQ(a, MajorSetOf(MC::mcGermany));
  EXPECT_EQ(game().PendingPhase, pNavalCombatD);
  // In the defender's phase the action does not count: the Commonwealth
  // (at war) decides, the United States at peace do not.
  game().FPhasingSide = TSides::sdAllied;
  game().FNonPhasingSide = TSides::sdAxis;
  const TMajorCountrySet d = DecidersOf(pNavalCombatD);
  EXPECT_EQ(d, MajorSetOf(MC::mcGermany, MC::mcItaly));
  EXPECT_FALSE(InMajorSet(d, MC::mcVichyFrance));
}

TEST_F(NavalCombatPhases, TheUnitedStatesAtPeaceJoinOnlyUnderUnrestrictedWar) {
  game().FPhasingSide = TSides::sdAllied;
  game().FNonPhasingSide = TSides::sdAxis;
  EXPECT_FALSE(InMajorSet(DecidersOf(pNavalCombatA), MC::mcUnitedStates));
  ChosenUSEntryOptions& options = UseChosenUSEntryOptions(session());
  options.chosen.set(static_cast<std::size_t>(TUSEntryOption::useAirEscort));
  EXPECT_FALSE(InMajorSet(DecidersOf(pNavalCombatA), MC::mcUnitedStates));
  options.chosen.set(static_cast<std::size_t>(TUSEntryOption::useUnrestricted));
  EXPECT_TRUE(InMajorSet(DecidersOf(pNavalCombatA), MC::mcUnitedStates));
}

// Every unit starts the phase without its abort marks; with nowhere to
// fight the phase ends at once, and outside Internet play the damaged ship
// in port stays where it is.
TEST_F(NavalCombatPhases, WithNowhereToFightThePhaseEndsAndHandlesNoShipOutsideInternetPlay) {
  TNavalUnit* damaged = Ship(utCruiser, fixture::Germany, kLand);
  damaged->SetDamaged(true);
  damaged->SetAborting(true);
  Enter(pNavalCombatA);
  EXPECT_FALSE(damaged->Aborting());
  EXPECT_EQ(game().PendingPhase, pNavalCombatD);
  EXPECT_TRUE(damaged->OnMap);
  EXPECT_EQ(Count("211"), 0);
}

// Anna plays the Axis on a, Ben the Allies on b (the master). The phasing
// Axis has nowhere to fight: each computer ends the phase, and only Ben's
// record 12 names the successor; Anna's computer, on the acting side, sends
// none that could move the game back.
TEST(NavalCombatPhasesOnTwoComputers, OnlyTheMasterNamesTheSuccessor) {
  TwoComputers net;
  net.SameGame([&net](Computer& c) {
    BuildImpulseGame(c, 2, &c == &net.b ? 1 : 0);
    return 0;
  });
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  const auto phaseNamings = [](Computer& c) {
    std::vector<std::string> named;
    for (const std::string& line : c.transport().sent) {
      if (line.rfind("12,", 0) == 0) named.push_back(line);
    }
    return named;
  };
  net.OnBoth([](Computer& c) {
    TKROVGame& game = *c.session.Game();
    game.BypassPhase(pNavalMovement);
    game.SetPhase(pNavalCombatA);
  });
  EXPECT_TRUE(phaseNamings(net.a).empty()) << "Anna's computer names nothing";
  const std::vector<std::string> named = phaseNamings(net.b);
  ASSERT_EQ(named.size(), 1u);
  // Kind, entry, transaction, By, then the phase named.
  std::vector<std::string> fields;
  std::stringstream split(named[0]);
  for (std::string field; std::getline(split, field, ',');) fields.push_back(field);
  ASSERT_GT(fields.size(), 4u);
  EXPECT_EQ(fields[4], std::to_string(static_cast<int>(pNavalCombatD)));
  net.Settle();
  EXPECT_TRUE(phaseNamings(net.a).empty());
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace
}  // namespace veltrana::testing
