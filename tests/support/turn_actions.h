#pragma once
// The scripted player's action at each impulse: its dice choose among the
// actions the action dialog offers the local power (one roll in six a pass;
// else land, combined, naval or air by the roll, the first offered of the
// others when the one rolled is not), and the dialog's closing questions are
// answered Yes, as a player who means the choice.

#include <cstdint>
#include <optional>
#include <random>
#include <string_view>

#include "phases/action_form.h"
#include "support/two_computers.h"

namespace veltrana::testing {

class ScriptedActionChooser {
 public:
  explicit ScriptedActionChooser(std::uint32_t seed) : dice_(seed ^ 0xAC710Du) {}

  TMPAction operator()(Computer&, const TActionForm& form) {
    const int roll = static_cast<int>(dice_() % 6);
    if (roll == 0) return Taken(TMPAction::aPass);
    static constexpr TMPAction kByRoll[6] = {TMPAction::aPass,     TMPAction::aLand,  TMPAction::aLand,
                                             TMPAction::aCombined, TMPAction::aNaval, TMPAction::aAir};
    if (Offered(form, kByRoll[roll])) return Taken(kByRoll[roll]);
    for (const TMPAction other : {TMPAction::aLand, TMPAction::aCombined, TMPAction::aNaval, TMPAction::aAir}) {
      if (Offered(form, other)) return Taken(other);
    }
    return Taken(TMPAction::aPass);
  }

  // The action dialog's questions on OK ("Are you sure…", China's
  // offensive chit without the USSR's land action) answered Yes at computer
  // c, the questions answered before kept.
  static void AnswerConfirmations(Computer& c) {
    auto before = c.messages().player;
    c.messages().player = [before](std::string_view id,
                                   std::string_view text) -> std::optional<platform::YesNoCancel> {
      if (id == "action.confirm" || id == "action.confirm_china") return platform::YesNoCancel::Yes;
      return before ? before(id, text) : std::nullopt;
    };
  }

  // Actions other than a pass taken so far, and passes.
  int acted = 0;
  int passed = 0;

 private:
  static bool Offered(const TActionForm& form, TMPAction action) {
    for (std::size_t i = 0; i < TActionForm::kActions.size(); ++i) {
      if (TActionForm::kActions[i] == action) return form.ActionEnabled[i];
    }
    return false;
  }
  TMPAction Taken(TMPAction action) {
    ++(action == TMPAction::aPass ? passed : acted);
    return action;
  }

  std::mt19937 dice_;
};

}  // namespace veltrana::testing
