// The record of a roll: every roll travels to the other computers as record
// 548, so that they show and apply the result without rolling.

#include "game/dice.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_bombing.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/records_turn.h"

namespace veltrana {

namespace {
constexpr std::uint16_t kNoUnitID = 8191;

std::uint16_t UnitID(std::int32_t unit) {
  return unit < 0 || unit >= kNoUnitID ? kNoUnitID : static_cast<std::uint16_t>(unit);
}
}  // namespace

void RecordDiceResult(Session& session, const std::string& Prompt, const std::string& Text,
                      std::int32_t Unit1, bool NPChit, std::int32_t Unit2) {
  TRL_DcRl record;
  record.Description = Prompt;
  record.Unit1ID = UnitID(Unit1);
  record.Unit2ID = UnitID(Unit2);
  record.NPChit = NPChit;
  record.Value = Text;
  MakeGRLRecord(session, record, TGRLTransaction::New, true);
}

void RollDiceRecorded(Session& session, const std::string& Prompt, int Count,
                      const TRecordedRollTarget& Target, std::int32_t Unit1, std::int32_t Unit2) {
  TRandom& dice = session.Dice();
  const bool multi = dice.MultiRollMode;
  dice.MultiRollMode = true;
  try {
    for (int i = 0; i < Count; ++i) {
      const std::int32_t roll = RollD10(session, Prompt, Unit1, Unit2);
      TRL_riRo record;
      record.By = session.GRL().GRLBy;
      record.AttackerUNum = Target.AttackerUNum;
      record.TargetNumber = Target.TargetNumber;
      record.TargetUNum = Target.TargetUNum;
      record.Roll = static_cast<std::uint8_t>(roll);
      record.Success = Target.TargetNumber >= roll;
      MakeGRLRecord(session, record, TGRLTransaction::Same, false);
    }
  } catch (...) {
    dice.MultiRollMode = multi;
    throw;
  }
  dice.MultiRollMode = multi;
}

void SetWeatherRoll(Session& session) {
  const TAskNumberResult roll =
      AskNumber(session, "Set Weather Roll", "Weather Roll:", 1, 3, 0, 5, 12);
  const TAskNumberResult modifier =
      AskNumber(session, "Set Weather Roll Modifier", "Modifier:", 1, 3, 0, 1, 3);
  // The weather-table bytes keep the values of the last weather record.
  TRL_Weat record = session.GRL().Record<TRL_Weat>();
  record.By = 0;
  record.DieRoll = static_cast<std::uint8_t>(roll.Number);
  record.Roll = static_cast<std::uint8_t>(roll.Number);
  record.NewModifier = static_cast<std::uint8_t>(modifier.Number);
  MakeGRLRecord(session, record, TGRLTransaction::New, false);
}

void RecordChangedDiceRoll(Session& session, const std::string& Value) {
  // The fields but the text keep their last values; the counters stay.
  TRL_DcRl record = session.GRL().Record<TRL_DcRl>();
  record.By = 0;
  record.Value = Value;
  MakeGRLRecord(session, record, TGRLTransaction::Again, true);
}

}  // namespace veltrana
