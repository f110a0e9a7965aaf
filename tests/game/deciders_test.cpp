// Who decides, by mode of play: SetDeciders of every kind in the five modes,
// the hand-over of the keyboard in hot seat, and where the decision goes when
// a major power is done.

#include "game/deciders.h"

#include <gtest/gtest.h>

#include "countries/major_power_sets.h"
#include "game/options.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_setup.h"
#include "recordlog/records_turn.h"
#include "recordlog/records_units.h"
#include "game/setup_groups.h"
#include "game/setup_tray.h"
#include "support/game_fixture.h"
#include "units/land_unit.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {
namespace {

using MC = TMajorCountries;
using testing::kAnnasPowers;
using testing::kBensPowers;

// These are the numbers stored as GameMode in the game record state. The tests pass them to Build
// or write them there directly.
constexpr std::uint8_t kSolitaire = 0, kHotSeat = 1, kInternet = 2, kAI = 3, kPBEM = 4;
constexpr TMajorCountrySet kAlliedInPlay = kBensPowers;
// This value lies outside the powers, so a row of the table can say "no country" without holding a
// pointer. The test body turns it into nullptr before the call.
constexpr TMajorCountries kNone = static_cast<TMajorCountries>(255);

// One row is one call of SetDeciders and the state it must leave behind. The rows are filled in by
// position, so a new field has to go into every row at the same place.
struct DecidersCase {
  const char* name;
  std::uint8_t mode;
  // Kind 0 names nobody, 1 every power in play, 2 a group, 3 a side and 4 a single power. The
  // table covers 2 to 4; 0 and 1 have a test of their own because the mode makes no difference to
  // them.
  std::uint8_t kind;
  TMajorCountries country;  // kNone for none
  TMajorCountrySet group;
  TSides side;
  // Expected.
  TMajorCountrySet deciderGroup;
  // The part of the deciding group that may be played at this computer. In GroupInternet the group
  // is Italy and the USSR, but only Italy is local; in GroupHotSeat both are, since the players
  // share one computer.
  TMajorCountrySet localGroup;
  bool localDeciding;
  // The local power stays Germany when nothing in the group is local, as in OtherGroupInternet, so
  // this field is never empty even where localDeciding is false.
  TMajorCountries localMP;
  // This may differ from localMP. In GroupHotSeat the local power moves to Italy while the
  // deciding power stays Germany, whereas in GroupSolitaire both become Italy.
  TMajorCountries deciderMP;
  // The index of the player, 0 for Anna and 1 for Ben. It does not simply follow the group:
  // OtherGroupInternet leaves it at 0 for a group of Ben's, while CountryOnlyInternet, which names
  // the country, gives 1.
  int deciderP;
  bool done;
  // Expected only in hot seat, and there only when the keyboard passes from Anna to Ben.
  // GroupHotSeat holds a power of Anna's, so she stays and no button appears.
  bool switchShown;
};

// Italy is Anna's and the USSR is Ben's, so this set shows how a mixed group is divided between
// the computers.
const TMajorCountrySet kItalyUSSR = MajorSetOf(MC::mcItaly, MC::mcUSSR);
const TMajorCountrySet kUSSR = MajorSetOf(MC::mcUSSR);
const TMajorCountrySet kItaly = MajorSetOf(MC::mcItaly);

// At the start Germany is the local major power and deciding major power,
// and Anna (player 0) decides.
const DecidersCase kCases[] = {
    // Kind 2, a group holding one power of each player.
    {"GroupSolitaire", kSolitaire, 2, kNone, kItalyUSSR, TSides::sdNone, kItalyUSSR, kItalyUSSR,
     true, MC::mcItaly, MC::mcItaly, 0, true, false},
    {"GroupHotSeat", kHotSeat, 2, kNone, kItalyUSSR, TSides::sdNone, kItalyUSSR, kItalyUSSR, true,
     MC::mcItaly, MC::mcGermany, 0, true, false},
    {"GroupAI", kAI, 2, kNone, kItalyUSSR, TSides::sdNone, kItalyUSSR, kItaly, true, MC::mcItaly,
     MC::mcItaly, 0, true, false},
    {"GroupInternet", kInternet, 2, kNone, kItalyUSSR, TSides::sdNone, kItalyUSSR, kItaly, true,
     MC::mcItaly, MC::mcItaly, 0, true, false},
    {"GroupPBEM", kPBEM, 2, kNone, kItalyUSSR, TSides::sdNone, kItalyUSSR, kItaly, true,
     MC::mcItaly, MC::mcItaly, 0, true, false},
    // Kind 2, a group of the other player's only.
    {"OtherGroupSolitaire", kSolitaire, 2, kNone, kUSSR, TSides::sdNone, kUSSR, kUSSR, true,
     MC::mcUSSR, MC::mcUSSR, 0, true, false},
    {"OtherGroupHotSeat", kHotSeat, 2, kNone, kUSSR, TSides::sdNone, kUSSR, kUSSR, true, MC::mcUSSR,
     MC::mcGermany, 1, true, true},
    {"OtherGroupAI", kAI, 2, kNone, kUSSR, TSides::sdNone, kUSSR, 0, false, MC::mcGermany,
     MC::mcUSSR, 1, false, false},
    {"OtherGroupInternet", kInternet, 2, kNone, kUSSR, TSides::sdNone, kUSSR, 0, false,
     MC::mcGermany, MC::mcUSSR, 0, false, false},
    {"OtherGroupPBEM", kPBEM, 2, kNone, kUSSR, TSides::sdNone, kUSSR, 0, false, MC::mcGermany,
     MC::mcUSSR, 0, false, false},
    // Kind 2 with an empty group and a country: that country's power alone.
    {"CountryOnlyInternet", kInternet, 2, MC::mcUSSR, 0, TSides::sdNone, kUSSR, 0, false,
     MC::mcGermany, MC::mcUSSR, 1, false, false},
    {"CountryInGroupSolitaire", kSolitaire, 2, MC::mcUSSR, kItalyUSSR, TSides::sdNone, kItalyUSSR,
     kItalyUSSR, true, MC::mcUSSR, MC::mcUSSR, 0, true, false},
    // Kind 3, the Allied side.
    {"AlliedSolitaire", kSolitaire, 3, kNone, 0, TSides::sdAllied, kAlliedInPlay, kAlliedInPlay,
     true, MC::mcChina, MC::mcChina, 0, true, false},
    {"AlliedHotSeat", kHotSeat, 3, kNone, 0, TSides::sdAllied, kAlliedInPlay, kAlliedInPlay, true,
     MC::mcChina, MC::mcChina, 1, true, true},
    {"AlliedAI", kAI, 3, kNone, 0, TSides::sdAllied, kAlliedInPlay, 0, false, MC::mcGermany,
     MC::mcChina, 0, false, false},
    {"AlliedInternet", kInternet, 3, kNone, 0, TSides::sdAllied, kAlliedInPlay, 0, false,
     MC::mcGermany, MC::mcChina, 0, false, false},
    {"AlliedPBEM", kPBEM, 3, kNone, 0, TSides::sdAllied, kAlliedInPlay, 0, false, MC::mcGermany,
     MC::mcChina, 0, false, false},
    {"AxisInternet", kInternet, 3, kNone, 0, TSides::sdAxis, kAnnasPowers, kAnnasPowers, true,
     MC::mcGermany, MC::mcGermany, 0, true, false},
    {"AxisAI", kAI, 3, kNone, 0, TSides::sdAxis, kAnnasPowers, kAnnasPowers, true, MC::mcGermany,
     MC::mcGermany, 0, true, false},
    // Kind 4, one major power of the other player.
    {"PowerSolitaire", kSolitaire, 4, MC::mcUSSR, kUSSR, TSides::sdNone, kUSSR, kUSSR, true,
     MC::mcUSSR, MC::mcUSSR, 0, true, false},
    {"PowerHotSeat", kHotSeat, 4, MC::mcUSSR, kUSSR, TSides::sdNone, kUSSR, kUSSR, true, MC::mcUSSR,
     MC::mcUSSR, 1, true, true},
    {"PowerAI", kAI, 4, MC::mcUSSR, kUSSR, TSides::sdNone, kUSSR, 0, false, MC::mcGermany,
     MC::mcUSSR, 0, false, false},
    {"PowerInternet", kInternet, 4, MC::mcUSSR, kUSSR, TSides::sdNone, kUSSR, 0, false,
     MC::mcGermany, MC::mcUSSR, 1, false, false},
    {"PowerPBEM", kPBEM, 4, MC::mcUSSR, kUSSR, TSides::sdNone, kUSSR, 0, false, MC::mcGermany,
     MC::mcUSSR, 1, false, false},
    {"OwnPowerAI", kAI, 4, MC::mcJapan, MajorSetOf(MC::mcJapan), TSides::sdNone,
     MajorSetOf(MC::mcJapan), MajorSetOf(MC::mcJapan), true, MC::mcJapan, MC::mcJapan, 0, true,
     false},
};

// The fixture adds nothing of its own. It joins the game set-up to the parameter, so each row runs
// on a newly built game.
class SetDecidersTable : public testing::GameTest,
                         public ::testing::WithParamInterface<DecidersCase> {};

TEST_P(SetDecidersTable, GivesTheDecisionAsTheModeOfPlaySays) {
  const DecidersCase& c = GetParam();
  // The mode has to be known when the game is built, because the expectations start from Germany
  // as local and deciding power with Anna deciding.
  Build(c.mode);
  // A phase whose Done follows the deciders alone.
  game().BypassPhase(TPhase::pLandMovement);
  // Only the sentinel becomes nullptr. Rows with both a country and a group test which of them
  // counts: CountryInGroupSolitaire keeps the whole group but makes the USSR the deciding power.
  TMajorCountry* country = c.country == kNone ? nullptr : major(c.country);
  SetDeciders(session(), c.kind, country, c.group, c.side);
  EXPECT_EQ(game().DeciderMPGroup(), c.deciderGroup);
  EXPECT_EQ(game().LocalDeciderMPGroup(), c.localGroup);
  EXPECT_EQ(game().LocalDeciding, c.localDeciding);
  // The check is fatal because the next line reads through the pointer.
  ASSERT_NE(game().LocalMajorPower(), nullptr);
  EXPECT_EQ(game().LocalMajorPower()->Value, c.localMP);
  EXPECT_EQ(game().DeciderMP(), c.deciderMP);
  EXPECT_EQ(playerIndex(game().DeciderP()), c.deciderP);
  // Done is checked in the session and in the shell, since the command and the visible button each
  // have a copy that must agree.
  EXPECT_EQ(session().view.doneEnabled, c.done);
  EXPECT_EQ(shell().doneEnabled, c.done);
  if (c.switchShown) {
    // The whole list is compared, so a second button, or one naming the wrong player, fails as
    // well.
    EXPECT_EQ(shell().switchPlayerButtons, std::vector<std::string>{"Switch To Ben"});
  } else {
    EXPECT_TRUE(shell().switchPlayerButtons.empty());
  }
  EXPECT_GT(shell().flagsFixed, 0);
}

// The row's name becomes part of the test's name. GoogleTest wants these names unique and made of
// letters and digits, so a new row must follow that.
INSTANTIATE_TEST_SUITE_P(Kinds, SetDecidersTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class Deciders : public testing::GameTest {};

// Online, while no player is named to decide (a restored phase restarting),
// a group or side named without a power names its first power's player, as
// every computer names it alike; naming nobody leaves nobody named, and once
// a player is named a group names nobody anew.
TEST_F(Deciders, OnlineWithNobodyNamedAGroupNamesItsFirstPowersPlayer) {
  Build(kInternet);
  game().BypassPhase(TPhase::pInitiative);
  // The player is cleared by hand to reach the state of a restarting phase. With Anna still named,
  // the group below would not name anyone.
  game().SetDeciderP(nullptr);
  SetDeciders(session(), 0, nullptr, 0, TSides::sdNone);
  EXPECT_EQ(game().DeciderP(), nullptr);
  SetDeciderGroup(session(), kUSSR, nullptr);
  EXPECT_EQ(playerIndex(game().DeciderP()), 1);
  // Italy is Anna's power, yet the index stays 1: the player named by the call before is kept.
  SetDeciderGroup(session(), kItaly, nullptr);
  EXPECT_EQ(playerIndex(game().DeciderP()), 1);
  // Cleared again, because a player already named would hide what the side does. The Axis side
  // then names Anna.
  game().SetDeciderP(nullptr);
  SetDecidersSide(session(), TSides::sdAxis);
  EXPECT_EQ(playerIndex(game().DeciderP()), 0);
}

TEST_F(Deciders, NobodyAndEveryPowerInPlayDoNotDependOnTheMode) {
  for (std::uint8_t mode : {kSolitaire, kHotSeat, kInternet, kAI, kPBEM}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // The mode is changed on the running game. Only the first pass builds one, and the later
    // passes find it there, so each starts from what the pass before left behind.
    session().GRL().GameMode = mode;
    if (session().Game() == nullptr) Build(mode);
    game().BypassPhase(TPhase::pLandMovement);
    SetDeciders(session(), 1, nullptr, 0, TSides::sdNone);
    EXPECT_EQ(game().DeciderMPGroup(), session().setup.legalMajorCountries);
    // Even in solitaire and hot seat the local share is only Anna's powers here. That differs from
    // a group or a side, where the one computer takes the whole set as local.
    EXPECT_EQ(game().LocalDeciderMPGroup(), kAnnasPowers);
    EXPECT_TRUE(game().LocalDeciding);
    EXPECT_TRUE(shell().doneEnabled);
    // Following directly on the call that let every power decide, this must take back the group,
    // the local share, the local flag and the Done button.
    SetDeciders(session(), 0, nullptr, 0, TSides::sdNone);
    EXPECT_EQ(game().DeciderMPGroup(), 0);
    EXPECT_EQ(game().LocalDeciderMPGroup(), 0);
    EXPECT_FALSE(game().LocalDeciding);
    EXPECT_FALSE(shell().doneEnabled);
  }
}

TEST_F(Deciders, AnEmptyGroupWithoutCountrySelectsTheLocalDeciderAndLeavesTheFlags) {
  Build(kSolitaire);
  // A group that is not empty goes first, so that the zero below shows a change, and the flag
  // count is taken only after it.
  SetDeciderGroup(session(), MajorSetOf(MC::mcItaly));
  const int flags = shell().flagsFixed;
  SetDeciderGroup(session(), 0);
  EXPECT_EQ(game().DeciderMPGroup(), 0);
  EXPECT_FALSE(game().LocalDeciding);
  // The empty group returns without redrawing the flags, unlike kind 0 in SetDeciders, whose
  // effect on the group is the same.
  EXPECT_EQ(shell().flagsFixed, flags);
}

TEST_F(Deciders, GuadalcanalsAxisSideIsJapanAlone) {
  // The scenario has to be given to Build. In the other games of this file the Axis side has more
  // powers than Japan.
  Build(kSolitaire, TScenarioType::scGuadalcanal);
  SetDecidersSide(session(), TSides::sdAxis);
  EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcJapan));
}

TEST_F(Deciders, AKindOrModeOutOfRangeOnlyRefreshesTheFlags) {
  Build(kSolitaire);
  const TMajorCountrySet before = game().DeciderMPGroup();
  // Kind 5 is one past the last kind. The power and the group are valid, so only the kind can be
  // the reason that nothing is decided.
  SetDeciders(session(), 5, major(MC::mcUSSR), kUSSR, TSides::sdNone);
  // Mode 9 lies past the last mode, 4. This time the call itself is valid and the mode alone stops
  // it.
  session().GRL().GameMode = 9;
  SetDeciderMajorPower(session(), major(MC::mcUSSR));
  EXPECT_EQ(game().DeciderMPGroup(), before);
  // One refresh for each of the two calls: the flags are redrawn even when the decision does not
  // change.
  EXPECT_EQ(shell().flagsFixed, 2);
}

TEST_F(Deciders, HotSeatHandsTheKeyboardOverOnlyBetweenSides) {
  Build(kHotSeat);
  // Germany and Italy are both Anna's, so the local power changes without a change of player and
  // without a button.
  ChangeLocalMajorPower(session(), major(MC::mcItaly));
  EXPECT_EQ(game().LocalMajorPower(), major(MC::mcItaly));
  EXPECT_EQ(game().DeciderP(), player(0));
  EXPECT_TRUE(shell().switchPlayerButtons.empty());
  ChangeLocalMajorPower(session(), major(MC::mcUSSR));
  EXPECT_EQ(game().DeciderP(), player(1));
  EXPECT_EQ(shell().switchPlayerButtons, std::vector<std::string>{"Switch To Ben"});
  ChangeLocalMajorPower(session(), major(MC::mcJapan));
  EXPECT_EQ(game().DeciderP(), player(0));
  // Only the newest button is compared here, since the hand-over to Ben has already left its own
  // in the list.
  EXPECT_EQ(shell().switchPlayerButtons.back(), "Switch To Anna");
}

TEST_F(Deciders, AllMajorPowersDecideOnlineGivesTheLowestPowerOfEachPlayer) {
  Build(kInternet);
  // The new player is handed to the session's list below, and the test does not delete it.
  auto* cara = new TPlayer("Cara", false, false);
  cara->FCountrySet = MajorSetOf(MC::mcUnitedStates, MC::mcFrance);
  // Ben's set is replaced, so that France and the United States belong to Cara alone. A power held
  // by two players would blur whose lowest power is meant.
  player(1)->FCountrySet = MajorSetOf(MC::mcCommonwealth, MC::mcUSSR, MC::mcChina);
  session().players->Add(cara);
  AllMajorPowersDecide(session());
  // One power for each player: Germany for Anna, China as the lowest of Ben's three and France as
  // the lower of Cara's two.
  const TMajorCountrySet expected = MajorSetOf(MC::mcGermany, MC::mcChina, MC::mcFrance);
  EXPECT_EQ(game().NeedToDecideMajorPowers, expected);
  EXPECT_EQ(game().DeciderMPGroup(), expected);
  // The group names a power of each player, but this computer is Anna's and keeps only Germany.
  EXPECT_EQ(game().LocalDeciderMPGroup(), MajorSetOf(MC::mcGermany));
}

TEST_F(Deciders, AllMajorPowersDecideOnOneComputerIsTheLocalPower) {
  Build(kSolitaire);
  AllMajorPowersDecide(session());
  // On one computer the powers do not all decide together. Only the local power is put on the
  // list, although Anna has Italy and Japan too.
  EXPECT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcGermany));
  EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcGermany));
}

TEST_F(Deciders, LocalDeciderMPWithoutPowerFallsBackToTheCommonwealth) {
  Build(kInternet);
  game().FLocalMajorPower = nullptr;
  game().FLocalDeciderMPGroup = 0;
  // The Commonwealth is only a fallback value. LocalMajorPower still gives nullptr, so a caller
  // must not take this answer as proof that a local power exists.
  EXPECT_EQ(game().LocalDeciderMP(), MC::mcCommonwealth);
  EXPECT_EQ(game().LocalMajorPower(), nullptr);
  game().FLocalDeciderMPGroup = MajorSetOf(MC::mcItaly, MC::mcJapan);
  game().SkippedMajorPowers = MajorSetOf(MC::mcItaly);
  // Italy comes first in the group but is skipped, so Japan is the first one left. LocalMajorPower
  // then follows it although its own field is still null.
  EXPECT_EQ(game().LocalDeciderMP(), MC::mcJapan);
  EXPECT_EQ(game().LocalMajorPower(), major(MC::mcJapan));
}

// Where the decision goes after a major power's Done.
class NextDecider : public testing::GameTest {
 protected:
  // Turns on the sending of records as well, so that the tests can read from the transport what
  // the other computers would get.
  void Online() {
    Build(kInternet);
    session().GRL().NetPlayActive = true;
    session().GRL().SendGRLOn = true;
  }
  std::vector<std::string> SentOfKind(int kind) {
    std::vector<std::string> lines;
    for (const auto& line : computer.transport().sent) {
      // The comma belongs to the match: without it, kind 14 would also catch lines starting with
      // 140 or 148. Searching backwards from position 0 finds the text at the start of the line
      // only.
      if (line.rfind(std::to_string(kind) + ",", 0) == 0) lines.push_back(line);
    }
    return lines;
  }
};

TEST_F(NextDecider, TheLastPowerDoneEndsThePhase) {
  Build(kSolitaire);
  game().NeedToDecideMajorPowers = MajorSetOf(MC::mcGermany);
  // The group is written directly, without the rules of SetDeciderMPGroup, so that the zero at the
  // end shows that ending the phase clears it.
  game().BypassDeciderMPGroup(MajorSetOf(MC::mcGermany));
  const TNextDecider next = FindNextDecidingMajorPower(session(), MC::mcGermany);
  EXPECT_TRUE(next.AllDone);
  EXPECT_FALSE(next.WaitForOthers || next.NoLocalLeft);
  EXPECT_EQ(game().DeciderMPGroup(), 0);
}

TEST_F(NextDecider, ThePowerOfAnotherComputerMeansWaiting) {
  Online();
  game().NeedToDecideMajorPowers = MajorSetOf(MC::mcGermany, MC::mcUSSR);
  // The USSR is Ben's, so its Done arrives from the other computer. It is taken off the list, but
  // Germany is still to decide, so the phase goes on.
  const TNextDecider next = FindNextDecidingMajorPower(session(), MC::mcUSSR);
  EXPECT_TRUE(next.WaitForOthers);
  EXPECT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcGermany));
}

TEST_F(NextDecider, TheNextPowerOfTheLocalPlayerDecides) {
  Build(kSolitaire);
  game().NeedToDecideMajorPowers = MajorSetOf(MC::mcGermany, MC::mcJapan, MC::mcUSSR);
  // Germany comes off the list and leaves Japan and the USSR. Japan is Anna's and becomes the next
  // to decide, so none of the three end flags is set.
  const TNextDecider next = FindNextDecidingMajorPower(session(), MC::mcGermany);
  EXPECT_FALSE(next.AllDone || next.WaitForOthers || next.NoLocalLeft);
  EXPECT_EQ(next.NextMP, MC::mcJapan);
  EXPECT_EQ(game().DeciderMP(), MC::mcJapan);
}

TEST_F(NextDecider, HotSeatHandsOverWhenTheLocalPlayerHasNothingLeft) {
  Build(kHotSeat);
  // Of the powers still to decide Anna has only Germany, so after it the decision must pass to
  // Ben, who has France and the USSR here.
  game().NeedToDecideMajorPowers = MajorSetOf(MC::mcGermany, MC::mcFrance, MC::mcUSSR);
  game().SkippedMajorPowers = MajorSetOf(MC::mcChina);
  TPhaseObj& phase = *game().PhaseObject(TPhase::pLending);
  phase.TerminateMajorPower(MC::mcGermany);
  // China was skipped and is Ben's. The hand-over empties the skipped set, but China does not join
  // the local group checked next.
  EXPECT_EQ(game().SkippedMajorPowers, 0);
  EXPECT_EQ(game().LocalDeciderMPGroup(), MajorSetOf(MC::mcFrance, MC::mcUSSR));
  EXPECT_EQ(game().LocalMajorPower(), major(MC::mcFrance));
  EXPECT_EQ(game().DeciderP(), player(1));
  EXPECT_EQ(shell().switchPlayerButtons, std::vector<std::string>{"Switch To Ben"});
  // Done stays off after the hand-over, with the button for switching to Ben waiting.
  EXPECT_FALSE(shell().doneEnabled);
}

TEST_F(NextDecider, OnlineNoLocalPowerLeftStopsDecidingHere) {
  Online();
  game().NeedToDecideMajorPowers = MajorSetOf(MC::mcGermany, MC::mcUSSR);
  // Set by hand, so that the false below must come from the power's Done and not from the state at
  // the start.
  game().LocalDeciding = true;
  game().PhaseObject(TPhase::pLending)->TerminateMajorPower(MC::mcGermany);
  EXPECT_FALSE(game().LocalDeciding);
  // The local power stays Germany for display, although nothing is decided here any more.
  // LocalDeciding is the one to ask.
  EXPECT_EQ(game().LocalMajorPower(), major(MC::mcGermany));
}

TEST_F(NextDecider, SkippedPowersComeBackWithOneRecord16Each) {
  Online();
  game().NeedToDecideMajorPowers = MajorSetOf(MC::mcGermany, MC::mcUSSR);
  // Italy and Japan are Anna's, China is Ben's. Once Germany is done Anna has nothing left but
  // skipped powers, so her two return to the list and China stays skipped.
  game().SkippedMajorPowers = MajorSetOf(MC::mcItaly, MC::mcJapan, MC::mcChina);
  // The counter is read before the call, because each returning power takes the next number after
  // it.
  const std::int32_t entry = session().GRL().GRLEntryNum;
  const TNextDecider next = FindNextDecidingMajorPower(session(), MC::mcGermany);
  EXPECT_EQ(next.NextMP, MC::mcItaly);
  EXPECT_FALSE(next.NoLocalLeft);
  EXPECT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcItaly, MC::mcJapan, MC::mcUSSR));
  EXPECT_EQ(game().SkippedMajorPowers, MajorSetOf(MC::mcChina));
  // Italy, then Japan, each with an entry number of its own.
  const std::vector<std::string> expected{"16," + std::to_string(entry + 1) + ",0,0,1",
                                          "16," + std::to_string(entry + 2) + ",0,0,2"};
  EXPECT_EQ(SentOfKind(16), expected);
}

TEST_F(NextDecider, MajorPowerDoneWritesRecord14AndPassesTheDecisionOn) {
  Online();
  game().NeedToDecideMajorPowers = MajorSetOf(MC::mcGermany, MC::mcItaly);
  MajorPowerDone(session());
  ASSERT_EQ(SentOfKind(14).size(), 1u);
  // Power 0 is Germany. The record names the power that is done, although the local power has
  // already moved on to Italy by now.
  EXPECT_EQ(session().GRL().Record<TRL_DeDo>().MajPow, 0);
  EXPECT_EQ(session().GRL().Record<TRL_DeDo>().Phase, static_cast<int>(TPhase::pLending));
  EXPECT_EQ(game().LocalMajorPower(), major(MC::mcItaly));
  EXPECT_EQ(game().NeedToDecideMajorPowers, MajorSetOf(MC::mcItaly));
  // Handing on to the next power saves automatically (record 119, sent to
  // the others), as no phase change.
  ASSERT_EQ(SentOfKind(119).size(), 1u);
  EXPECT_EQ(session().GRL().Record<TRL_SGAM>().SaveGameName, "");
  EXPECT_FALSE(session().GRL().Record<TRL_SGAM>().PhaseChanging);
}

TEST_F(NextDecider, MajorPowerDoneWithoutLocalPowerRecordsNothing) {
  Online();
  // Only the field is cleared. Without a local power there is nobody whose Done could be recorded,
  // so no record 14 may go out.
  game().FLocalMajorPower = nullptr;
  MajorPowerDone(session());
  EXPECT_TRUE(SentOfKind(14).empty());
}

TEST_F(NextDecider, Record15WithOneOtherPowerSwitchesWithoutAsking) {
  Build(kSolitaire);
  game().FLocalDeciderMPGroup = MajorSetOf(MC::mcGermany, MC::mcJapan);
  TRL_SkpA skip;
  // The record names the power that gives up its turn. Taking Germany out of the two leaves Japan
  // alone, and with no answer queued a question would have nothing to answer it.
  skip.MajPow = 0;
  ApplySkpA(session(), skip);
  EXPECT_EQ(game().LocalMajorPower(), major(MC::mcJapan));
  // With two others the player chooses from them, sorted by name.
  game().FLocalDeciderMPGroup = MajorSetOf(MC::mcGermany, MC::mcJapan, MC::mcItaly);
  messages().ExpectChoice("game.choose_deciding_major_power", 0);
  skip.MajPow = 2;
  ApplySkpA(session(), skip);
  ASSERT_EQ(messages().lists.size(), 1u);
  // Japan, the power that skips, is missing from the list. Position 0 is therefore Germany, which
  // becomes the local power.
  EXPECT_EQ(messages().lists[0],
            (std::vector<std::string>{major(MC::mcGermany)->Name(), major(MC::mcItaly)->Name()}));
  EXPECT_EQ(game().LocalMajorPower(), major(MC::mcGermany));
}

// The End Phase command: the prepared move is cancelled, the forts set up on
// the map come off again, the oil points of the side are merged, the set-up
// tray closes in the phases that use it; then the power's Done is recorded.
TEST_F(NextDecider, TheDoneCommandTidiesUpBeforeItRecordsTheDone) {
  Build(kSolitaire);
  session().gameUnits = std::make_unique<TUnitTable>();
  auto* fort = new TFortUnit(2, TUnitType::utFort);
  // Of the three units only this one is both a fort and on the map. The second fort is off the map
  // and the infantry is no fort, so each shows one reason to be left alone.
  fort->OnMap = true;
  auto* pooledFort = new TFortUnit(2, TUnitType::utFort);
  auto* rifles = new TLandUnit("Rifles", false, 2, TUnitType::utInfantry, 1940);
  rifles->OnMap = true;
  game().BypassPhase(TPhase::pSetup);
  TGRLState& grl = session().GRL();
  const std::int32_t entry = grl.GRLEntryNum;
  DoneCommand(session());
  // The fort on the map alone: deleted, placed among the removed in the
  // same transaction, and then the Done.
  const TRL_UDel& deleted = grl.Record<TRL_UDel>();
  const TRL_UPlc& placed = grl.Record<TRL_UPlc>();
  EXPECT_EQ(deleted.EntryNum, entry + 1);
  EXPECT_EQ(deleted.UNum, fort->ID);
  EXPECT_EQ(placed.EntryNum, entry + 2);
  // The deletion and the placing carry the same transaction number, which ties the two records
  // together as one action.
  EXPECT_EQ(placed.TransNum, deleted.TransNum);
  EXPECT_EQ(placed.UNum, fort->ID);
  EXPECT_EQ(placed.NewLoc.UnitPlace, TUnitPlacement::upRemoved);
  // The Done takes the third number, after both records of the fort. Nothing else may be written
  // between them.
  EXPECT_EQ(grl.Record<TRL_DeDo>().EntryNum, entry + 3);
  EXPECT_TRUE(rifles->OnMap);
  EXPECT_FALSE(pooledFort->OnMap);
  EXPECT_EQ(session().GRL().Record<TRL_DeDo>().Phase, static_cast<int>(TPhase::pSetup));

  // Outside the set-up forts stay; with saved oil the local side's oil
  // points are merged, and in the reinforcement the tray closes.
  standIns().calls.clear();
  session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::SavingResources)] = true;
  game().BypassPhase(TPhase::pReinforcement);
  // Copied as a plain number, since deleted is a reference and could follow a later record.
  // Comparing through it might then compare a value with itself.
  const std::int32_t lastDeleted = deleted.EntryNum;
  // The set-up groups own the form. DoneCommand has to release it there, which is why the check
  // afterwards expects a null pointer.
  SetupGroups(session()).SetupForm = std::make_unique<TSetupForm>(session());
  DoneCommand(session());
  EXPECT_EQ(grl.Record<TRL_UDel>().EntryNum, lastDeleted);
  EXPECT_EQ(SetupFormOf(session()), nullptr);
}

TEST_F(NextDecider, TheDoneCommandWaitsForAMovingStackAndAsksWhenToldTo) {
  Build(kSolitaire);
  // While a stack is moving the command ends before it writes a record, so the entry counter must
  // not move.
  session().control.StackMoving = true;
  const std::int32_t entry = session().GRL().GRLEntryNum;
  DoneCommand(session());
  EXPECT_EQ(session().GRL().GRLEntryNum, entry);
  session().control.StackMoving = false;
  session().view.options.ConfirmEndOfPhase = true;
  // Done is switched on first, so the last check means something: answering No must leave the
  // button ready to be pressed again.
  EnableDone(session(), true);
  messages().ExpectYesNo("game.confirm_end_of_phase", false);
  DoneCommand(session());
  EXPECT_EQ(session().GRL().GRLEntryNum, entry);
  EXPECT_TRUE(session().view.doneEnabled);
}

TEST_F(Deciders, InTheLendLeaseSetupEachComputerDecidesForItsOwnSide) {
  Build(kInternet);
  game().BypassPhase(TPhase::pSetup);
  game().FSetupSubPhase = 0;
  // In this part of the set-up the setter works out the group from the local player's side. Japan
  // goes in, and Germany and Italy come out.
  game().SetDeciderMPGroup(MajorSetOf(MC::mcJapan));  // the value given does not count
  EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcGermany, MC::mcItaly));
  // From here the computer counts as Ben's, and the same setter gives the Allied powers, even when
  // 0 is passed.
  session().view.localPlayerIndex = 1;
  game().SetDeciderMPGroup(0);
  EXPECT_EQ(game().DeciderMPGroup(), AlliedMajorPowersInGame());
  // A side that is done keeps the group as it was.
  session().setup.AlliedLendLeaseSetupDone = true;
  // Bypass writes the value as given, where the setter would work one out. The USSR alone is not
  // the whole side, so it can be told apart afterwards.
  game().BypassDeciderMPGroup(MajorSetOf(MC::mcUSSR));
  game().SetDeciderMPGroup(0);
  EXPECT_EQ(game().DeciderMPGroup(), MajorSetOf(MC::mcUSSR));
}

TEST_F(Deciders, AnotherPowerOfTheSameSideForgetsTheUnitsMovedByTheFirst) {
  Build(kSolitaire);
  session().gameUnits = std::make_unique<TUnitTable>();
  auto* rifles = new TLandUnit("Rifles", false, 2, TUnitType::utInfantry, 1940);
  TUnitStacks& stacks = UnitStacks(session());
  // The return type is spelled out because a lambda with plain auto would return a copy, and the
  // units added below would be lost.
  const auto moved = [&](MC power) -> TUnitStack& {
    return stacks.LastLandMove[static_cast<std::size_t>(power)];
  };
  // The same unit goes into both stacks. After the change to Italy, Germany's count must be 0,
  // while Italy's own stack is left for the second check.
  moved(MC::mcGermany).Add(rifles);
  moved(MC::mcItaly).Add(rifles);
  game().SetLocalMajorPower(major(MC::mcItaly));
  EXPECT_EQ(moved(MC::mcGermany).Count(), 0);
  // A power of the other side leaves the last mover's units as they are.
  game().SetLocalMajorPower(major(MC::mcUSSR));
  EXPECT_EQ(moved(MC::mcItaly).Count(), 1);
}

}  // namespace
}  // namespace veltrana
