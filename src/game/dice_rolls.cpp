// The roll procedures: one draw on the computer that rolls, the player's own
// pick when "Set die rolls" is on, and the record that carries the result.

#include <algorithm>
#include <array>
#include <cstdio>

#include "game/deciders.h"
#include "game/dice.h"
#include "game/dice_form.h"
#include "game/session.h"
#include "recordlog/grl_state.h"

namespace veltrana {

namespace {

constexpr const char* kLineBreak = "\r\n";

// The format must take exactly one int; text beyond 63 characters is cut off.
std::string Format(const char* format, std::int32_t a) {
  char text[64];
  std::snprintf(text, sizeof text, format, static_cast<int>(a));
  return text;
}

// Holds a program-wide mode for the length of a procedure, on every way out.
class ModeScope {
 public:
  explicit ModeScope(bool& mode) : mode_(mode), previous_(mode) { mode_ = true; }
  // Puts back the value found on entry rather than false, so a scope nested in another leaves the
  // outer mode on.
  ~ModeScope() { mode_ = previous_; }
  ModeScope(const ModeScope&) = delete;
  ModeScope& operator=(const ModeScope&) = delete;

 private:
  bool& mode_;
  bool previous_;
};

// Asks until the number is within Low..High: a number outside the range is
// refused, never taken as the roll. None when the player cancels.
std::optional<int> AskInRange(Session& session, std::string_view id,
                              const platform::Messages::NumberRequest& request) {
  for (;;) {
    std::optional<int> number = session.Messages().AskNumber(id, request);
    // Both bounds are accepted. The empty case is tested first, so the number is read only when
    // there is one.
    if (!number || (*number >= request.low && *number <= request.high)) return number;
    session.Trace().Line("[RollDice]: refused entry " + std::to_string(*number) + " outside " +
                         std::to_string(request.low) + ".." + std::to_string(request.high));
  }
}

// The player's pick of a roll, preset with the drawn value.
std::int32_t PickedRoll(Session& session, const std::string& Prompt, std::int32_t Low,
                        std::int32_t High, std::int32_t drawn, std::int32_t Unit1,
                        std::int32_t Unit2) {
  // Unit1 alone decides between the dice form and the plain number dialog; a Unit2 given without
  // it is not shown.
  if (Unit1 != kNoDiceUnit) {
    // The dice form, with the units the roll concerns.
    TDiceForm form(session);
    // The dice mark a missing unit with -1 but the form with 8191, so Unit2 is translated here.
    form.FillEntry(Prompt, Low, High, drawn, Unit1,
                   Unit2 == kNoDiceUnit ? TDiceForm::kNoUnit : Unit2);
    session.Messages().ShowDiceForm(form);
    return form.Roll();
  }
  platform::Messages::NumberRequest request;
  request.low = Low;
  request.high = High;
  request.value = drawn;
  request.canCancel = false;
  request.stayOnTop = true;
  request.caption = "Roll Dice";
  // A prompt that ends in a full stop gets no colon. The test for an empty prompt must come first,
  // since back() on an empty string is undefined.
  request.prompt = !Prompt.empty() && Prompt.back() == '.' ? Prompt : Prompt + ":";
  return AskInRange(session, "dice.number", request).value_or(drawn);
}

bool PickingDice(const Session& session) {
  // No pick is offered while a new game is being created, even with the option on.
  return session.view.options.PickDice && !session.control.CreatingNewGame;
}

std::uint16_t RollSomeOfDice(Session& session, const std::string& Prompt, int N, int M,
                             bool lowest) {
  // The rolls live in a fixed array: 6 for the lowest, 5 for the highest.
  const int limit = lowest ? 6 : 5;
  // M is limited before N, because N may not exceed the rolls really made: N = 8 and M = 9 for the
  // lowest become 6 and 6.
  M = std::clamp(M, 0, limit);
  N = std::clamp(N, 0, M);
  // Keeps RollDice from recording each die; the single record written at the end carries all of
  // them.
  ModeScope multi(session.Dice().MultiRollMode);
  std::array<std::int32_t, 6> rolls{};
  std::string text = "Rolls = ";
  for (int i = 0; i < M; ++i) {
    rolls[static_cast<std::size_t>(i)] = RollD10(session, Prompt);
    text += " " + std::to_string(rolls[static_cast<std::size_t>(i)]);
  }
  auto first = rolls.begin();
  auto last = rolls.begin() + M;
  // Only the first M entries are sorted, since the unused zeros would otherwise count as the
  // lowest rolls. For rolls 7, 2, 9, 4 and N = 2, the lowest sum is 2 + 4 = 6 and the highest 9 +
  // 7 = 16. The text was built before the sort and keeps the order of rolling.
  if (lowest) {
    std::sort(first, last);
  } else {
    std::sort(first, last, [](std::int32_t a, std::int32_t b) { return a > b; });
  }
  std::uint16_t sum = 0;
  for (int i = 0; i < N; ++i)
    sum = static_cast<std::uint16_t>(sum + rolls[static_cast<std::size_t>(i)]);
  char result[96];
  std::snprintf(result, sizeof result,
                lowest ? ".  Lowest %d of %d rolls: %d." : ".  Highest %d of %d rolls: %d.", N, M,
                static_cast<int>(sum));
  // Called directly, so the multi-roll mode set above does not hold this record back.
  RecordDiceResult(session, Prompt, text + kLineBreak + result + kLineBreak);
  return sum;
}

}  // namespace

std::int32_t RollDice(Session& session, const std::string& Prompt, std::int32_t Low,
                      std::int32_t High, bool NPChit, const TDiceTextFn& TextFn, std::int32_t Unit1,
                      std::int32_t Unit2) {
  // The dice are drawn even when the player then picks the result, so the generator advances
  // either way and the drawn value can serve as preset and fallback.
  TRandom& dice = session.Dice();
  std::int32_t drawn = 0;
  // In this mode Low and High do not shape the draw, only the range of a pick. Two draws of 1..10
  // are added because a single draw from 2..20 would make 2 as likely as 11.
  if (dice.TwoDiceMode) {
    drawn = dice.GetRnd1to10();
    drawn += dice.GetRnd1to10();
  } else if (Low == 1 && High == 100) {
    drawn = dice.GetRnd0to99() + 1;
  } else if (Low == 1 && High == 10) {
    drawn = dice.GetRnd1to10();
  } else {
    drawn = dice.GetRndRange(Low, High);
  }
  std::int32_t result = drawn;
  if (PickingDice(session)) result = PickedRoll(session, Prompt, Low, High, drawn, Unit1, Unit2);
  TGRLState& grl = session.GRL();
  // This record goes out before the roll's own, and also for a die inside a multi-roll procedure.
  // Sending is switched on for it and then put back as it was.
  if (grl.GameMode == 2 && result != drawn) {
    // The others see that the roll was set by hand.
    char changed[80];
    std::snprintf(changed, sizeof changed, "Dice roll changed from %d to %d.",
                  static_cast<int>(drawn), static_cast<int>(result));
    const bool sendOn = grl.SendGRLOn;
    grl.SendGRLOn = true;
    RecordChangedDiceRoll(session, changed);
    grl.SendGRLOn = sendOn;
  }
  // Within a multi-roll procedure TextFn is not called either, as the calling procedure does the
  // recording.
  if (!dice.MultiRollMode) {
    // TextFn sees the final result, after any pick. An empty function is tested for because
    // calling it would throw.
    const std::string extra = TextFn ? TextFn(result) : std::string();
    RecordDiceResult(session, Prompt, Format("Roll = %d. ", result) + kLineBreak + extra, Unit1,
                     NPChit, Unit2);
  }
  return result;
}

std::int32_t RollD10(Session& session, const std::string& Prompt, std::int32_t Unit1,
                     std::int32_t Unit2) {
  return RollDice(session, Prompt, 1, 10, false, {}, Unit1, Unit2);
}

std::int32_t RollD100(Session& session, const std::string& Prompt) {
  return RollDice(session, Prompt, 1, 100);
}

std::uint8_t Roll2D10(Session& session, const std::string& Prompt, const TDiceTextFn& TextFn) {
  // The mode lasts until RollDice has returned, so the roll is made of two dice; the sum of at
  // most 20 fits the byte returned.
  ModeScope twoDice(session.Dice().TwoDiceMode);
  return static_cast<std::uint8_t>(RollDice(session, Prompt, 2, 20, false, TextFn));
}

std::int32_t RollD1000(Session& session, const std::string& Prompt) {
  // The result runs from 0 to 999, not from 1 to 1000. This roll bypasses RollDice, so neither the
  // two-dice nor the multi-roll mode affects it and its record is written in every case.
  std::int32_t result = session.Dice().GetRnd0to999();
  if (session.view.options.PickDice && IsMasterComputer(session)) {
    platform::Messages::NumberRequest request;
    request.caption = "Roll Dice";
    request.prompt = Prompt + ":";
    request.low = 0;
    request.high = 999;
    request.value = result;
    request.canCancel = false;
    request.stayOnTop = true;
    // A dialog that returns no number leaves the drawn value standing.
    result = AskInRange(session, "dice.number", request).value_or(result);
  }
  RecordDiceResult(session, Prompt, Format("Roll = %d. ", result));
  return result;
}

std::uint16_t RollLowestOfDice(Session& session, const std::string& Prompt, int N, int M) {
  return RollSomeOfDice(session, Prompt, N, M, true);
}

std::uint16_t RollHighestOfDice(Session& session, const std::string& Prompt, int N, int M) {
  return RollSomeOfDice(session, Prompt, N, M, false);
}

TAskNumberResult AskNumber(Session& session, const std::string& Caption, const std::string& Prompt,
                           std::int32_t Low, std::uint8_t Flags, std::int32_t HelpContext,
                           std::int32_t Default, std::int32_t High) {
  platform::Messages::NumberRequest request;
  request.caption = Caption;
  request.prompt = Prompt;
  request.low = Low;
  request.high = High;
  // Flags of 3 with a Low of 1 and a Default of 5 open the dialog at 5 without a Cancel button;
  // Flags of 0 open it at 1 with one.
  request.value = (Flags & 1u) != 0 ? Default : Low;
  request.canCancel = (Flags & 2u) == 0;
  request.helpContext = HelpContext;
  std::optional<int> number = AskInRange(session, "dice.ask_number", request);
  // On a cancel Number holds the preset, not an entry, so a caller that allows Cancel must look at
  // OK to tell the two apart.
  if (!number) return {request.value, false};
  return {*number, true};
}

}  // namespace veltrana
