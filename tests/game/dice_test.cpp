// The dice: the shuffle table and its replacement values, uniform ranges,
// manual rolls within their range, and the dice's state as part of the game.

#include "game/dice.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/krov_game.h"
#include "game/state_digest.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_turn.h"
#include "support/session_fixture.h"

namespace veltrana {
namespace {

TEST(TRandom, ARangeOfThreeDrawsAgainPastItsLastWholeBand) {
  TRandom dice(7);
  dice.ShuffleTable.fill(9999);
  // Each drawn value is replaced from Reps, so every refused 9999 leaves a 0 in the table that a
  // later draw can hit.
  dice.Reps.fill(0);
  // b = 3333, top = 9998: every 9999 is drawn again until a 0 comes up.
  EXPECT_EQ(dice.GetRndRange(1, 3), 1);
  const auto replaced = std::count(dice.ShuffleTable.begin(), dice.ShuffleTable.end(), 0);
  // A refused draw turns one 9999 into 0, while drawing a 0 puts a 0 back. Until the replacements
  // refill, the count is thus the number of refused draws.
  EXPECT_GE(replaced, 2);
}

TEST(TRandom, ARangeOfTenNeverDrawsAgain) {
  TRandom dice(7);
  dice.ShuffleTable.fill(9999);
  dice.Reps.fill(0);
  // Ten bands of 1000 cover 0 to 9999 without a rest, so no value is refused. 9999 / 1000 is 9,
  // and 1 + 9 gives 10.
  EXPECT_EQ(dice.GetRndRange(1, 10), 10);
  // A single 0 in the table shows that exactly one draw was made.
  EXPECT_EQ(std::count(dice.ShuffleTable.begin(), dice.ShuffleTable.end(), 0), 1);
}

TEST(TRandom, EveryDrawIsReplacedAndTheReplacementsRefillAfterAHundred) {
  TRandom dice(11);
  const auto firstReps = dice.Reps;
  // The index runs down from 99. After 99 draws it stands at 0, with one replacement unused, so
  // nothing may have been refilled yet.
  for (int i = 0; i < 99; ++i) dice.GetRndShuffled();
  EXPECT_EQ(dice.CurRepIdx, 0);
  EXPECT_EQ(dice.Reps, firstReps);
  dice.GetRndShuffled();  // the 100th uses entry 0 and refills
  EXPECT_EQ(dice.CurRepIdx, 99);
  EXPECT_NE(dice.Reps, firstReps);
  // Entry 99 is the next to be used, so it must turn up in the slot that the following draw
  // empties.
  const auto freshEntry = dice.Reps[99];
  const auto before = dice.ShuffleTable;
  // The table is copied before this draw and compared slot by slot after it. The slot that differs
  // must have held the drawn value.
  const std::int32_t drawn = dice.GetRndShuffled();
  int changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] == dice.ShuffleTable[i]) continue;
    ++changed;
    EXPECT_EQ(before[i], drawn);
    EXPECT_EQ(dice.ShuffleTable[i], freshEntry);
  }
  EXPECT_LE(changed, 1);  // none when the fresh value equals the drawn one
  EXPECT_EQ(dice.CurRepIdx, 98);
}

TEST(TRandom, DrawsStayInTheirRanges) {
  TRandom dice(3);
  for (int i = 0; i < 2000; ++i) {
    const std::int32_t raw = dice.GetRndRaw();
    ASSERT_GE(raw, 0);
    ASSERT_LE(raw, 9999);
    const std::int32_t d10 = dice.GetRnd1to10();
    ASSERT_GE(d10, 1);
    ASSERT_LE(d10, 10);
    const std::int32_t range = dice.GetRndRange(2, 12);
    ASSERT_GE(range, 2);
    ASSERT_LE(range, 12);
  }
}

TEST(TRandom, TheSavedStateGoesOnWithTheSameDraws) {
  TRandom dice(5);
  // 150 draws go past one refill and stop in the middle of the next hundred, so the saved state
  // includes a partly used set of replacements.
  for (int i = 0; i < 150; ++i) dice.GetRndShuffled();
  const std::string saved = dice.SaveState();
  TRandom restored(99);
  ASSERT_TRUE(restored.RestoreState(saved));
  // 300 more draws cross three refills. The two stay equal only if the source of new values was
  // saved too, not just the tables.
  for (int i = 0; i < 300; ++i) ASSERT_EQ(restored.GetRndShuffled(), dice.GetRndShuffled());
}

TEST(TRandom, AStateThatIsNotOneIsRefusedWhole) {
  TRandom dice(5);
  const std::string saved = dice.SaveState();
  TRandom other(6);
  const std::string before = other.SaveState();
  EXPECT_FALSE(other.RestoreState(""));
  EXPECT_FALSE(other.RestoreState(saved.substr(0, saved.size() / 2)));
  std::string outOfRange = saved;
  // Only the last number is replaced, by 10000, one above the highest legal value 9999. The rest
  // of the state is good.
  outOfRange.replace(outOfRange.rfind(','), std::string::npos, ",10000");
  EXPECT_FALSE(other.RestoreState(outOfRange));
  // Nothing may be taken over from a refused state, not even the parts read before the error, so
  // the dice compare equal to what they were.
  EXPECT_EQ(other.SaveState(), before);
}

TEST(TRandom, TheSelfTestCountsEveryDraw) {
  TRandom dice(1);
  dice.Test(true, 999);
  std::int64_t total = 0;
  for (std::int32_t count : dice.Results) total += count;
  // The argument 999 gives 1000 draws, so it is not the count itself.
  EXPECT_EQ(total, 1000);
}

class Rolls : public testing::SessionTest {
 protected:
  void PickDice() { session().view.options.PickDice = true; }
};

TEST_F(Rolls, AManualEntryOutsideItsRangeIsRefusedAndAskedAgain) {
  PickDice();
  // The answers are used up in this order: 15 is above the range, 0 below it, and 7 ends the
  // asking.
  messages().ExpectNumber("dice.number", 15);
  messages().ExpectNumber("dice.number", 0);
  messages().ExpectNumber("dice.number", 7);
  EXPECT_EQ(RollD10(session(), "Weather"), 7);
  ASSERT_EQ(messages().numberRequests.size(), 3u);
  const auto& request = messages().numberRequests[0];
  EXPECT_EQ(request.caption, "Roll Dice");
  EXPECT_EQ(request.prompt, "Weather:");
  EXPECT_EQ(request.low, 1);
  EXPECT_EQ(request.high, 10);
  EXPECT_FALSE(request.canCancel);
  EXPECT_TRUE(trace().Has("refused entry 15"));
}

TEST_F(Rolls, AWeatherRollSetByHandIsRecordedAsTheTurnsWeather) {
  // Three answers serve two questions. 13 is refused and 9 taken for the roll, so the modifier's
  // question is the third request, at index 2.
  messages().ExpectNumber("dice.ask_number", 13);  // out of range: asked again
  messages().ExpectNumber("dice.ask_number", 9);
  messages().ExpectNumber("dice.ask_number", 2);
  // A known counter lets the test expect entry 41 for the weather record.
  session().GRL().GRLEntryNum = 40;
  SetWeatherRoll(session());
  ASSERT_EQ(messages().numberRequests.size(), 3u);
  const auto& roll = messages().numberRequests[0];
  EXPECT_EQ(roll.caption, "Set Weather Roll");
  EXPECT_EQ(roll.prompt, "Weather Roll:");
  EXPECT_EQ(roll.value, 5);
  EXPECT_EQ(roll.high, 12);
  EXPECT_FALSE(roll.canCancel);
  const auto& modifier = messages().numberRequests[2];
  EXPECT_EQ(modifier.caption, "Set Weather Roll Modifier");
  EXPECT_EQ(modifier.prompt, "Modifier:");
  EXPECT_EQ(modifier.value, 1);
  EXPECT_EQ(modifier.high, 3);
  const TRL_Weat& weather = session().GRL().Record<TRL_Weat>();
  EXPECT_EQ(weather.EntryNum, 41);
  EXPECT_EQ(weather.DieRoll, 9);
  EXPECT_EQ(weather.Roll, 9);
  EXPECT_EQ(weather.NewModifier, 2);
}

TEST_F(Rolls, TheManualEntryIsPresetWithTheDrawnValue) {
  PickDice();
  // A roll that names a unit is asked for in the dice form. Closing it without a number gives back
  // the value drawn beforehand.
  messages().ExpectNumber("dice.form", std::nullopt);  // closed without a number
  const std::int32_t roll = RollDice(session(), "Attack.", 1, 6, false, {}, 12, 40);
  ASSERT_EQ(messages().diceForms.size(), 1u);
  const auto& form = messages().diceForms[0];
  EXPECT_TRUE(form.entry);
  EXPECT_EQ(form.rollText, std::to_string(roll));
  EXPECT_EQ(form.prompt, "Attack.:");
  EXPECT_EQ(form.high, 6);
  EXPECT_EQ(form.unit1, 12);
  EXPECT_EQ(form.unit2, 40);
  // A number out of range through the close box: the drawn roll stands.
  messages().ExpectNumber("dice.form", 9);
  // 9 is above the high end 6, so the result must be the number the form was filled with, read
  // here from its text.
  const std::int32_t closed = RollDice(session(), "Attack", 1, 6, false, {}, 12);
  EXPECT_EQ(std::to_string(closed), messages().diceForms.back().rollText);
  messages().ExpectNumber("dice.form", 6);
  EXPECT_EQ(RollDice(session(), "Attack", 1, 6, false, {}, 12), 6);
}

TEST_F(Rolls, ARecordedRollIsReportedInTheDiceForm) {
  session().view.options.ShowDice = true;
  // The report depends on the ShowDice option set above, and the game is put into a phase before
  // the result is recorded.
  session().CreateGame().BypassPhase(TPhase::pNavalCombatA);
  RecordDiceResult(session(), "Land combat, Paris", "Roll = 6. ", 30);
  ASSERT_EQ(messages().diceForms.size(), 1u);
  const auto& form = messages().diceForms[0];
  EXPECT_FALSE(form.entry);
  EXPECT_TRUE(form.okEnabled);
  EXPECT_EQ(form.prompt, "Land combat, Paris:");
  EXPECT_EQ(form.rollText, "Roll = 6. ");
  EXPECT_EQ(form.unit1, 30);
}

TEST_F(Rolls, AManualRollOnlineIsToldBeforeTheRollItself) {
  PickDice();
  TGRLState& grl = session().GRL();
  grl.GameMode = 2;
  grl.NetPlayActive = true;
  grl.SendGRLOn = true;
  // Drawing from a copy shows the next roll without using it up in the session, so the real roll
  // draws the same number.
  TRandom copy = session().Dice();
  const std::int32_t drawn = copy.GetRnd1to10();
  // Always another number within 1 to 10: 3 becomes 4, and 10 becomes 1. An equal number would not
  // be a change to report.
  const std::int32_t picked = drawn % 10 + 1;
  messages().ExpectNumber("dice.number", picked);
  const std::int32_t entry = grl.GRLEntryNum;
  EXPECT_EQ(RollD10(session(), "Attack"), picked);
  const std::vector<std::string>& sent = computer.transport().sent;
  ASSERT_EQ(sent.size(), 2u);
  // The notice of the change takes the current entry number and the roll itself the next one, so
  // the other computers read them in that order.
  EXPECT_EQ(sent[0], "548," + std::to_string(entry) + ",0,0,||,0,0,0,|Dice roll changed from " +
                         std::to_string(drawn) + " to " + std::to_string(picked) + ".|");
  EXPECT_EQ(sent[1], "548," + std::to_string(entry + 1) +
                         ",1,0,|Attack|,8191,8191,0,|Roll = " + std::to_string(picked) + ".   |");
}

TEST_F(Rolls, NoManualEntryWhileANewGameIsCreated) {
  PickDice();
  // Manual dice are switched on, but this flag wins: the roll is drawn and no number is asked for.
  session().control.CreatingNewGame = true;
  const std::int32_t roll = RollD100(session(), "Set-up");
  EXPECT_GE(roll, 1);
  EXPECT_LE(roll, 100);
  EXPECT_TRUE(messages().numberRequests.empty());
}

TEST_F(Rolls, LowestAndHighestOfDiceSumTheirShare) {
  PickDice();
  for (int roll : {5, 2, 9}) messages().ExpectNumber("dice.number", roll);
  // The two lowest of 5, 2 and 9 are 2 and 5, which make 7.
  EXPECT_EQ(RollLowestOfDice(session(), "Lowest", 2, 3), 7);
  for (int roll : {5, 2, 9}) messages().ExpectNumber("dice.number", roll);
  // The same three numbers are queued again, since the first call used them up. The two highest, 9
  // and 5, make 14.
  EXPECT_EQ(RollHighestOfDice(session(), "Highest", 2, 3), 14);
  // The mode for several rolls must be off again afterwards, or it would still be on for the next
  // single roll.
  EXPECT_FALSE(session().Dice().MultiRollMode);
}

TEST_F(Rolls, TwoDiceRollFromTwoToTwenty) {
  for (int i = 0; i < 200; ++i) {
    const int roll = Roll2D10(session(), "2D10");
    ASSERT_GE(roll, 2);
    ASSERT_LE(roll, 20);
  }
  EXPECT_FALSE(session().Dice().TwoDiceMode);
}

TEST_F(Rolls, TheDiceArePartOfTheGamesDigest) {
  const std::uint64_t whole = StateDigest(session());
  const std::uint64_t shared = StateDigest(session(), TDigestScope::SharedByComputers);
  session().Dice().GetRnd1to10();
  EXPECT_NE(StateDigest(session()), whole);
  // A draw changes the full digest but not the shared one, so the dice may differ between
  // computers without their games seeming to differ.
  EXPECT_EQ(StateDigest(session(), TDigestScope::SharedByComputers), shared);
}

}  // namespace
}  // namespace veltrana
