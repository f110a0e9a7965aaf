#pragma once
// What the Vichy phase keeps while it runs and no saved game holds: the
// waits that record 116 releases, the step-busy guard, the rolls of the
// administrative groups (for the dialog) and the installing power's answers
// to "who conquers or aligns this French country" (record 466).

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "countries/vichy_types.h"

namespace veltrana {

struct TVichyPhaseState {
  // A step runs or waits: the phase's timer steps do nothing meanwhile.
  bool StepBusy = false;
  // Set by record 116, by the sub-phase it names. The formation answers
  // and the destruction decisions come in the order the powers are asked
  // (a line may arrive before this computer asks): the n-th answer is the
  // n-th asked power's. Arrived is set by each one.
  std::vector<bool> FormationAnswers;
  std::vector<bool> DestroyAnswers;
  bool Arrived = false;
  bool DestroyEnded = false;  // a power destroyed: the step ends at it
  bool ProductionDone = false;
  bool FreeFranceDone = false;
  bool UnitControlDone = false;
  // The return-to-base digression of French units at sea has ended.
  bool AtSeaReturned = false;
  // The last group rolls (0 where no die was rolled) and their modifier.
  std::array<std::int32_t, kVichyGroupCount> GroupRolls{};
  std::int32_t RollModifier = 0;
  // Record 466: the major power (a TMajorCountries value) that conquers or
  // aligns a French country as Vichy France is installed, by country id.
  std::map<std::uint8_t, std::uint8_t> ConqueringPowers;
  // Units overrun by the installation rebase first; France's new home is
  // asked when that digression returns.
  bool OverrunAfterInstall = false;
  // The collapse's hex and unit changes have arrived (record 464).
  bool HexControlDone = true;
};

}  // namespace veltrana
