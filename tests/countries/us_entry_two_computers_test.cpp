// The United States' entry on two computers of an Internet game: Ben's
// computer (the Allies with the United States, the master) writes an entry
// action with its roll and places the markers of its pools task; Ben
// chooses an option with its tension. Anna's computer (the Axis) ends alike.

#include <gtest/gtest.h>

#include "countries/entry_pool_form.h"
#include "countries/political_state.h"
#include "countries/country_state.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "countries/us_entry.h"
#include "countries/us_entry_actions.h"
#include "countries/us_entry_option_rules.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_turn.h"
#include "recordlog/records_us_entry.h"
#include "support/entry_pools_player.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"

namespace veltrana {
namespace us_entry_two_computers_test {

using namespace testing;
using enum TEntryMoves;

class USEntryOnTwoComputers : public ::testing::Test {
 protected:
  void SetUp() override {
    net.SameGame([](Computer& c) {
      BuildTwoPlayerGame(c, 2);
      if (!c.session.GRL().LocalPlayerIsOriginator) {
        // Ben's computer: the Allies' player sits here.
        c.session.view.localPlayerIndex = 1;
        c.session.Game()->FLocalMajorPower = c.session.countries->Major(TMajorCountries::mcUSSR);
      }
      c.session.view.options.PickDice = true;
      return 0;
    });
    ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  }
  static TUSEntry& Entry(Computer& c) { return *USEntry(c.session); }
  TwoComputers net;
};

TEST_F(USEntryOnTwoComputers, AnActionWithItsRollAndItsPoolsTaskEndAlike) {
  {
    // Anna's computer decides nothing: the master, Ben's, writes.
    SessionScope scope(net.a.session);
    USEntryAction(net.a.session, TUSEntryAction::eaIndoChina);
    EXPECT_EQ(TwoComputers::Waiting(net.b), 0);
  }
  {
    SessionScope scope(net.b.session);
    net.b.messages().ExpectNumber("dice.number", 1);  // 12: a second marker on 1
    USEntryAction(net.b.session, TUSEntryAction::eaIndoChina);
  }
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_TRUE(Entry(*c).ActionTask.Open);
    EXPECT_EQ(Entry(*c).ActionTask.Pools.TotalMovesJ, 2);
    EXPECT_EQ(c->messages().Shown().back().text,
              "US Entry Action: Japan occupies French Indo-China.  2 US Entry chits added (die "
              "roll = 1).");
  }
  EXPECT_EQ(EntryPoolForm(net.a.session), nullptr);
  ASSERT_NE(EntryPoolForm(net.b.session), nullptr);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.b.session);
    net.b.messages().ExpectNumber("dice.number", 3);
    net.b.messages().ExpectNumber("dice.number", 8);
    EntryPoolForm(net.b.session)->ButtonClick(leDrawJE);
  }
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_FALSE(Entry(*c).ActionTask.Open);
    EXPECT_EQ(Entry(*c).EntryPool[1].Count(), 2);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// The United States' computer pays the option's tension through the pools
// dialog (records 37) and writes record 370; both computers choose it.
TEST_F(USEntryOnTwoComputers, AnOptionChosenWithItsTensionEndsAlike) {
  for (Computer* c : {&net.a, &net.b}) {
    for (std::uint8_t v : {4, 5, 6}) Entry(*c).EntryPool[1].Add(v);
  }
  {
    SessionScope scope(net.b.session);
    Session& s = net.b.session;
    s.Game()->FLocalMajorPower = s.countries->Major(TMajorCountries::mcUnitedStates);
    PlayEntryPoolsDialogs(net.b);
    const auto option = TUSEntryOption::useChineseBuildAC;  // tension 3: one marker on 1 to 3
    ASSERT_EQ(CanChooseOption(s, option), 0);
    net.b.messages().ExpectNumber("dice.number", 2);
    net.b.messages().ExpectNumber("dice.number", 0);
    SendEntryOptionChoice(s, option, 0);
  }
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(Entry(*c).TensionPool[1].Count(), 1);
    EXPECT_NE(
        Politics(c->session).OptionsChosen & USEntryOptionBit(TUSEntryOption::useChineseBuildAC),
        0u);
    EXPECT_EQ(c->session.Game()->EntryChitsJ, 2);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  EXPECT_EQ(net.a.messages().Shown().back().text,
            "The US entry option \"Chinese build aircraft\" was chosen.");
}

// A declaration of war by the United States on Japan costs the declaration's
// tension, then lets the United States move the tension of the Japan options
// it chose at once, or decline. Both rolls are made by the United States'
// computer at its control step and travel in records 371; every computer
// holds the same waiting tasks and deciders meanwhile.
TEST_F(USEntryOnTwoComputers, ADeclarationOnJapanMovesItsTensionAlike) {
  TMajorCountrySet before = 0;
  for (Computer* c : {&net.a, &net.b}) {
    for (std::uint8_t v : {4, 5, 6, 7}) Entry(*c).EntryPool[1].Add(v);
    before = c->session.Game()->DeciderMPGroup();
  }
  {
    SessionScope scope(net.b.session);
    Session& s = net.b.session;
    s.Game()->FLocalMajorPower = s.countries->Major(TMajorCountries::mcUnitedStates);
    TRL_DOWP record;
    record.CNum = static_cast<std::uint8_t>(s.countries->Major(TMajorCountries::mcUnitedStates)->ID);
    record.CNum2 = static_cast<std::uint8_t>(s.countries->Major(TMajorCountries::mcJapan)->ID);
    record.Drawing_A_Chit = true;
    MakeGRLRecord(s, record, TGRLTransaction::New, true);
  }
  net.Settle();
  const TMajorCountrySet usOnly = MajorSetOf(TMajorCountries::mcUnitedStates);
  for (Computer* c : {&net.a, &net.b}) {
    ASSERT_EQ(Entry(*c).WaitingTasks.size(), 2u);
    EXPECT_TRUE(Entry(*c).WaitingTasks[0].NeedsRoll);
    EXPECT_FALSE(Entry(*c).WaitingTasks[0].Pools.Optional);
    EXPECT_TRUE(Entry(*c).WaitingTasks[1].Pools.Optional);
    EXPECT_FALSE(Entry(*c).ActionTask.Open);
    EXPECT_EQ(c->session.Game()->DeciderMPGroup(), usOnly);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  // Anna's computer rolls nothing.
  TwoComputers::Step(net.a);
  EXPECT_EQ(TwoComputers::Waiting(net.b), 0);

  // Tension 25: two markers and a third on a roll of 5 or less.
  net.b.messages().ExpectNumber("dice.number", 5);
  TwoComputers::Step(net.b);
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_TRUE(Entry(*c).ActionTask.Open);
    EXPECT_EQ(Entry(*c).ActionTask.Pools.TotalMovesJ, 3);
    EXPECT_EQ(Entry(*c).WaitingTasks.size(), 1u);
  }
  ASSERT_NE(EntryPoolForm(net.b.session), nullptr);
  EXPECT_EQ(EntryPoolForm(net.a.session), nullptr);
  {
    SessionScope scope(net.b.session);
    for (int i = 0; i < 3; ++i) {
      net.b.messages().ExpectNumber("dice.number", 0);
      EntryPoolForm(net.b.session)->ButtonClick(TEntryMoves::leMoveJEJT);
    }
  }
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(Entry(*c).TensionPool[1].Count(), 3);
    EXPECT_FALSE(Entry(*c).ActionTask.Open);
    ASSERT_EQ(Entry(*c).WaitingTasks.size(), 1u);
    EXPECT_EQ(c->session.Game()->DeciderMPGroup(), usOnly);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));

  // The options' tension: a roll of 6 asks for two; Ben declines them.
  net.b.messages().ExpectNumber("dice.number", 6);
  TwoComputers::Step(net.b);
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_TRUE(Entry(*c).ActionTask.Open);
    EXPECT_EQ(Entry(*c).ActionTask.Pools.TotalMovesJ, 2);
  }
  {
    SessionScope scope(net.b.session);
    TEntryPoolForm* form = EntryPoolForm(net.b.session);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->DontMoveVisible);
    form->ButtonClick(TEntryMoves::leNone);
  }
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    EXPECT_EQ(Entry(*c).EntryPool[1].Count(), 1);
    EXPECT_EQ(Entry(*c).TensionPool[1].Count(), 3);
    EXPECT_FALSE(Entry(*c).ActionTask.Open);
    EXPECT_TRUE(Entry(*c).WaitingTasks.empty());
    EXPECT_EQ(c->session.Game()->DeciderMPGroup(), before);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

// A roll that no waiting move asked for is refused and changes nothing.
TEST_F(USEntryOnTwoComputers, ATensionRollNobodyWaitsForIsRefused) {
  SessionScope scope(net.a.session);
  const std::uint64_t digest = TwoComputers::Digest(net.a);
  TRL_EORo record;
  record.Byte1 = static_cast<std::uint8_t>(TUSEntryOption::useUSDeclareWar);
  record.Byte2 = 4;
  record.Byte3 = kTensionMoveRoll;
  record.Byte4 = static_cast<std::uint8_t>(TUSEntryTarget::usetJapan);
  ApplyEntryOptionTension(net.a.session, record);
  EXPECT_EQ(TwoComputers::Digest(net.a), digest);
  EXPECT_TRUE(net.a.trace().Has("EORo rolls for no tension move that waits"));
}

}  // namespace us_entry_two_computers_test
}  // namespace veltrana
