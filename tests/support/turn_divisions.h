#pragma once
// The scripted player in the break-down and reform phases (Divisions rule):
// the deciding power at a computer breaks down one of its corps or armies
// in the break-down phase, and reforms one pair of divisions in the reform
// phase, once each time the phase gives it the decision, when the rules
// offer one. The unit is chosen by the player's dice among the units the
// phase makes selectable, and taken by a press on its hex as a player takes
// it; the dialog that opens is played as a player plays it: in the
// break-down dialog the dice choose the pair among those the dialog offers
// (a motorized second division, which can reform, three times in four when
// one is offered), in the reform dialog the partner and the corps shown,
// then OK.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "economy/break_down_form.h"
#include "economy/reform_form.h"
#include "game/krov_game.h"
#include "game/phase_types.h"
#include "support/turn_moves.h"
#include "support/two_computers.h"
#include "units/land_unit.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"

namespace veltrana::testing {

class ScriptedDivisionsPlayer {
 public:
  explicit ScriptedDivisionsPlayer(std::uint32_t seed) : dice_(seed ^ 0xD1B15u) {}

  // In the break-down or reform phase, the deciding power at computer c
  // breaks down or reforms one unit, once for each time it decides there.
  // False when it had nothing to do (then the phase ends as before).
  bool Act(Computer& c) {
    Session& s = c.session;
    TKROVGame* game = s.Game();
    if (game == nullptr || s.unitStacks == nullptr || !game->LocalDeciding) return false;
    const TPhase phase = game->Phase();
    if (phase != TPhase::pBreakDown && phase != TPhase::pReform) return false;
    const TMajorCountry* local = game->LocalMajorPower();
    if (local == nullptr) return false;
    const auto here = std::tuple{static_cast<int>(game->Turn()), static_cast<int>(phase),
                                 static_cast<int>(local->Value), &c};
    if (!tried_.insert(here).second) return false;
    std::vector<TLandUnit*> offered;
    s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
      auto* land = dynamic_cast<TLandUnit*>(&u);
      if (land == nullptr || !u.OnMap || !u.Selectable() || u.ControllingMajorPower() != local) return;
      if (phase == TPhase::pBreakDown ? u.CanBreakDown() : u.CanReform()) offered.push_back(land);
    });
    if (offered.empty()) return false;
    TLandUnit& unit = *offered[std::uniform_int_distribution<std::size_t>(0, offered.size() - 1)(dice_)];
    const std::string name = local->Name() + ": " + unit.GetName();
    const std::int32_t before = s.GRL().GRLEntryNum;
    PlayDialogs(c);
    {
      MapWindowScope windows(s);
      PickUpFromMap(s, unit);
      if (MovingStackOf(s).Count() > 0) CancelStackMove(s);
    }
    const bool done = s.GRL().GRLEntryNum != before;
    (phase == TPhase::pBreakDown ? brokenDown : reformed).push_back(name + (done ? "" : " (nothing made)"));
    return true;
  }

  // Each unit taken, "power: unit", marked when nothing came of it.
  std::vector<std::string> brokenDown;
  std::vector<std::string> reformed;

 private:
  // The two dialogs at computer c, played from the dice.
  void PlayDialogs(Computer& c) {
    c.shell().dialogFakes[TBreakDownForm::kDialogNumber] = [this, &c] {
      const std::shared_ptr<TBreakDownForm> form = c.session.view.breakDownForm;
      if (!form) return 0;
      ChoosePair(*form);
      form->OKClick();
      return form->ModResult;
    };
    c.shell().dialogFakes[TReformForm::kDialogNumber] = [this, &c] {
      const std::shared_ptr<TReformForm> form = c.session.view.reformForm;
      if (!form) return 0;
      if (form->ThirdVisible && form->ThirdDiv != nullptr && Roll(2) == 1) form->OriginalPic3Click();
      if (!form->PossibleUnits.empty()) {
        form->PossibleUnitsClick(*form->PossibleUnits[Roll(form->PossibleUnits.size())]);
      }
      if (form->OKVisible) {
        form->OKClick();
      } else {
        form->CancelClick();
      }
      return form->ModResult;
    };
  }

  // The pair clicked in the break-down dialog: one the dialog accepts.
  void ChoosePair(TBreakDownForm& form) {
    std::vector<std::pair<TLandUnit*, TLandUnit*>> pairs;
    std::vector<std::pair<TLandUnit*, TLandUnit*>> motorized;
    for (TLandUnit* first : form.SameTypeD()) {
      for (TLandUnit* second : form.InfMotD()) {
        if (first == second || !form.IsPair(*first, *second)) continue;
        pairs.emplace_back(first, second);
        if (second->UnitType() == TUnitType::utMotorized) motorized.emplace_back(first, second);
      }
    }
    const auto& from = !motorized.empty() && Roll(4) != 0 ? motorized : pairs;
    if (from.empty()) return;
    const auto [first, second] = from[Roll(from.size())];
    form.SecondDivChoicesClick(*second);
    form.FirstDivChoicesClick(*first);
    form.SecondDivChoicesClick(*second);
  }

  std::size_t Roll(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(dice_); }

  std::mt19937 dice_;
  std::set<std::tuple<int, int, int, Computer*>> tried_;
};

}  // namespace veltrana::testing
