#pragma once
// The scripted player's action at each impulse: its dice choose among the
// actions the action dialog offers the local power (one roll in six a pass;
// else land, combined, naval or air by the roll, the first offered of the
// others when the one rolled is not; a power with land units at a front,
// within two hexes of a country it is at war with, takes a land or combined
// action five times in six when one is offered, so that it attacks), and
// the dialog's closing questions are answered Yes, as a player who means
// the choice.

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "phases/action_form.h"
#include "support/turn_moves_land.h"
#include "support/two_computers.h"

namespace veltrana::testing {

class ScriptedActionChooser {
 public:
  explicit ScriptedActionChooser(std::uint32_t seed) : dice_(seed ^ 0xAC710Du), frontDice_(seed ^ 0xF807u) {}

  // Off, a power at a front chooses as any other.
  bool seeksFronts = false;

  TMPAction operator()(Computer& c, const TActionForm& form) {
    const TMajorCountry* local = c.session.Game() != nullptr ? c.session.Game()->LocalMajorPower() : nullptr;
    const bool front = seeksFronts && local != nullptr && ScriptedLandMover::AtTheFront(c.session, *local);
    const TMPAction action = Choose(form, front);
    taken.push_back((local != nullptr ? local->Name() : std::string("?")) + (front ? " (at a front): " : ": ") +
                    kNames[static_cast<int>(action)]);
    return action;
  }

  // Each action chosen, "power: action".
  std::vector<std::string> taken;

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
  static constexpr const char* kNames[6] = {"naval", "air", "land", "combined", "pass", "none"};

  TMPAction Choose(const TActionForm& form, bool front) {
    // The front's dice are a stream of their own.
    if (front && frontDice_() % 6 != 0) {
      const TMPAction first = frontDice_() % 3 == 0 ? TMPAction::aCombined : TMPAction::aLand;
      const TMPAction second = first == TMPAction::aLand ? TMPAction::aCombined : TMPAction::aLand;
      if (Offered(form, first)) return Taken(first);
      if (Offered(form, second)) return Taken(second);
    }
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
  std::mt19937 frontDice_;
};

}  // namespace veltrana::testing
