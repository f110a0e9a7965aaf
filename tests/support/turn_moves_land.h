#pragma once
// The scripted player's land war, played as a player plays it on the map
// and in the land combat window, its choices from its own dice:
// - in each land movement phase the phasing side makes 2 to 4 land moves,
//   in each rail movement phase 1 or 2 rail moves (its powers in turn, each
//   while it has a unit left to try): a unit is picked up with a
//   left press (the stack turned with Shift+left until it is on top) and put
//   down with a second press on one of the places Show Valid Moves offers,
//   a place that holds none of the other side's units (no overrun);
//   a land move goes, one time in two, to a place beside the other side's
//   units when one is offered (so that attacks follow);
// - in the land combat declaration phase the side declares one attack when
//   one of its units stands beside the other side's units, with 1 to 3 of
//   its units: each is put down on the enemy hex the declaration rules
//   offer, the first one's hex chosen, two times in three, among those
//   that hold two or more of the other side's land units;
// - in the land combat window it selects the next combat and its table,
//   resolves on the computer that resolves, assigns each loss the window
//   asks of its side (the units tried in a shuffled order, each given one
//   of the marks the window enables for it: destroy, shatter, disorganize)
//   and is done, and drops each retreating unit on one of its retreat hexes.
// The movement questions ("move.*") are answered No, as by a player who
// keeps to the plain move.

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "combat/land_combat_dialog.h"
#include "combat/land_combat_phase.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "mapview/map_mouse.h"
#include "movement/move_control.h"
#include "movement/moving_stack.h"
#include "phases/phase_types.h"
#include "support/turn_moves.h"
#include "ui/valid_moves.h"
#include "units/map_stack.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana::testing {

class ScriptedLandMover {
 public:
  explicit ScriptedLandMover(std::uint32_t seed) : dice_(seed ^ 0x1A7D0u) {}

  // The movement questions at computer c answered No (the air stacking
  // bonus, which the set-up's answers use, stays Yes); the answers before
  // kept for every other question.
  static void AnswerMoveQuestions(Computer& c) {
    auto before = c.messages().player;
    c.messages().player = [before](std::string_view id,
                                   std::string_view text) -> std::optional<platform::YesNoCancel> {
      if (id.starts_with("move.") && id != "move.use_air_stacking_bonus") return platform::YesNoCancel::No;
      return before ? before(id, text) : std::nullopt;
    };
  }

  // One thing the player does at computer c now, if any: a move, a
  // declaration or a press in the land combat window. False when it has
  // nothing to do here (the phase's Done is then the player's).
  bool Play(Computer& c) {
    Session& s = c.session;
    TKROVGame* game = s.Game();
    if (game == nullptr || s.unitStacks == nullptr || game->DigressionInProgress) return false;
    if (game->Phase() == TPhase::pLandCombatResolution) return PlayLandCombat(c);
    const TPhase phase = game->Phase();
    if (phase != TPhase::pLandMovement && phase != TPhase::pRailMovement &&
        phase != TPhase::pLandCombatDeclaration) {
      return false;
    }
    const TMajorCountry* local = game->LocalMajorPower();
    if (!game->LocalDeciding || local == nullptr || MovingStackOf(s).Count() != 0) return false;
    const auto key = std::make_tuple(static_cast<int>(game->Turn()), static_cast<int>(game->Impulse()),
                                     static_cast<int>(phase), static_cast<int>(local->Side()));
    auto [plan, fresh] = plans_.try_emplace(key);
    if (fresh) {
      plan->second.wanted = phase == TPhase::pLandMovement   ? 2 + static_cast<int>(dice_() % 3)
                            : phase == TPhase::pRailMovement ? 1 + static_cast<int>(dice_() % 2)
                                                             : 1 + static_cast<int>(dice_() % 3);
    }
    Plan& p = plan->second;
    if (p.made >= p.wanted || p.tries >= 3 * p.wanted + 3) return false;
    TUnit* unit = PickAUnit(s, *local, phase, p);
    // A power with nothing left to try is done; its side's next power may
    // still move.
    if (unit == nullptr) return false;
    ++p.tries;
    p.tried.insert(unit->ID);
    MapWindowScope windows(s);
    if (Move(c, *unit, phase, p)) ++p.made;
    return true;
  }

  // What the player did, each "power: unit to place".
  std::vector<std::string> landMoves;
  std::vector<std::string> railMoves;
  std::vector<std::string> attacks;
  // Land combats resolved here, retreats dropped, losses marked.
  int resolved = 0;
  int retreats = 0;
  int lossesMarked = 0;

 private:
  struct Plan {
    int wanted = 0;
    int made = 0;
    int tries = 0;
    std::set<std::int32_t> tried;
    // The hex attacked by the declarations made so far; the further units
    // join its attack.
    std::optional<TSmallPoint> attacked;
  };


  static TSides Other(TSides side) { return side == TSides::sdAxis ? TSides::sdAllied : TSides::sdAxis; }

  // The hex holds a unit of the other side.
  static bool Enemy(Session& s, TSmallPoint hex, TSides side) {
    const TMapStack* stack = s.unitStacks->UnitStackTable->GetItem(hex.x, hex.y);
    if (stack == nullptr) return false;
    for (std::int32_t i = 0; i < stack->Count(); ++i) {
      const TUnit* u = stack->GetItem(i);
      if (u != nullptr && u->Side() == Other(side)) return true;
    }
    return false;
  }

  // The other side's land units in the hex.
  static int EnemyLandUnits(Session& s, TSmallPoint hex, TSides side) {
    const TMapStack* stack = s.unitStacks->UnitStackTable->GetItem(hex.x, hex.y);
    int count = 0;
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      const TUnit* u = stack->GetItem(i);
      count += u != nullptr && u->IsLandUnit() && u->Side() == Other(side);
    }
    return count;
  }

  static std::vector<TSmallPoint> EnemiesBeside(Session& s, TSmallPoint hex, TSides side) {
    std::vector<TSmallPoint> hexes;
    for (THexsideRange h = 0; h < 6; ++h) {
      TSmallPoint next;
      if (TMap::AdjacentHexLegal(hex.x, hex.y, h, next) && Enemy(s, next, side)) hexes.push_back(next);
    }
    return hexes;
  }

  // A land unit of the power that the player may pick up now and has not
  // tried in this phase, chosen by the dice; in the declaration phase one
  // beside the other side's units: beside the hex attacked already when
  // there is one, else, two times in three, beside a hex of two or more of
  // the other side's land units when one stands beside such a hex.
  TUnit* PickAUnit(Session& s, const TMajorCountry& power, TPhase phase, const Plan& plan) {
    std::vector<TUnit*> units;
    std::vector<TUnit*> besideStacks;
    s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
      if (!u.IsLandUnit() || u.AtSea || !u.Selectable() || u.ControllingMajorPower() != &power ||
          plan.tried.contains(u.ID)) {
        return;
      }
      if (phase == TPhase::pLandCombatDeclaration) {
        const std::vector<TSmallPoint> enemies = EnemiesBeside(s, u.Hex(), u.Side());
        if (enemies.empty()) return;
        if (plan.attacked && std::find(enemies.begin(), enemies.end(), *plan.attacked) == enemies.end()) return;
        if (std::any_of(enemies.begin(), enemies.end(),
                        [&](TSmallPoint e) { return EnemyLandUnits(s, e, u.Side()) >= 2; })) {
          besideStacks.push_back(&u);
        }
      }
      units.push_back(&u);
    });
    if (units.empty()) return nullptr;
    if (!besideStacks.empty() && !plan.attacked && dice_() % 3 != 0) return besideStacks[dice_() % besideStacks.size()];
    return units[dice_() % units.size()];
  }

  // Picks the unit up and puts it down on a place offered; true when it
  // went (or its attack was declared).
  bool Move(Computer& c, TUnit& unit, TPhase phase, Plan& plan) {
    Session& s = c.session;
    const TSmallPoint from = unit.Hex();
    const TSides side = unit.Side();
    const TMapStack* stack = s.unitStacks->UnitStackTable->GetItem(from.x, from.y);
    for (std::int32_t turn = 0; stack != nullptr && turn < stack->Count() && DisplayTopUnit(s, *stack) != &unit;
         ++turn) {
      PressOnMap(s, from, mouse_shift::ssShift | mouse_shift::ssLeft);
    }
    PressOnMap(s, from);
    if (MovingStackOf(s).Count() == 0) return false;
    const std::string name = Owner(unit) + ": " + unit.GetName();
    std::vector<TValidMove> places;
    if (phase == TPhase::pLandCombatDeclaration) {
      TValidMoveCandidates enemies;
      enemies.Hexes = plan.attacked ? std::vector<TSmallPoint>{*plan.attacked} : EnemiesBeside(s, from, side);
      places = ValidMovesFrom(s, enemies);
    } else {
      for (TValidMove& place : ValidMoves(s)) {
        if (!Enemy(s, place.Hex, side)) places.push_back(std::move(place));
      }
    }
    std::shuffle(places.begin(), places.end(), dice_);
    // The first attack, two times in three, on a stack; a land move, one
    // time in two, to the other side's front.
    const auto preferred = [&](const TValidMove& place) {
      return phase == TPhase::pLandCombatDeclaration ? EnemyLandUnits(s, place.Hex, side) >= 2
             : phase == TPhase::pLandMovement        ? !EnemiesBeside(s, place.Hex, side).empty()
                                                     : false;
    };
    const bool prefer = phase == TPhase::pLandCombatDeclaration ? !plan.attacked && dice_() % 3 != 0
                        : phase == TPhase::pLandMovement        ? dice_() % 2 == 0
                                                                : false;
    if (prefer) std::stable_partition(places.begin(), places.end(), preferred);
    if (places.size() > 3) places.resize(3);
    for (const TValidMove& place : places) {
      s.control.TryMoveSucceeded = false;
      PressOnMap(s, place.Hex);
      if (MovingStackOf(s).Count() != 0) continue;
      if (phase == TPhase::pLandCombatDeclaration) {
        if (!s.control.TryMoveSucceeded) return false;
        plan.attacked = place.Hex;
        attacks.push_back(name + " attacks " + place.Text);
      } else {
        (phase == TPhase::pRailMovement ? railMoves : landMoves).push_back(name + " to " + place.Text);
      }
      return true;
    }
    if (MovingStackOf(s).Count() != 0) CancelStackMove(s);
    return false;
  }

  // A press in the land combat window, or a retreating unit dropped; false
  // when the window asks nothing of this computer's player.
  bool PlayLandCombat(Computer& c) {
    Session& s = c.session;
    TPhaseLandCombatResolution* phase = LandCombatPhase(s);
    LandCombatDialogModel* dialog = phase != nullptr ? phase->Dialog() : nullptr;
    if (dialog == nullptr || dialog->Closed()) return false;
    if (TUnit* retreating = dialog->RetreatingUnit) {
      std::vector<TSmallPoint> hexes = s.unitStacks->RetreatHexes;
      if (hexes.empty()) return false;
      MapWindowScope windows(s);
      PressOnMap(s, hexes[dice_() % hexes.size()]);
      if (dialog->RetreatingUnit != retreating) ++retreats;
      return dialog->RetreatingUnit != retreating;
    }
    if (dialog->CombatChosenShown) {
      const auto rows = static_cast<std::int32_t>(dialog->Rows().size());
      if (rows > 1 && dialog->SelectedCombatIndex < 0) dialog->SelectCombat(static_cast<std::int32_t>(dice_() % rows));
      dialog->CombatChosenButClick();
      return true;
    }
    if (dialog->BlitzShown || dialog->AssaultShown) {
      dialog->CombatTypeClick(dialog->AssaultShown && (!dialog->BlitzShown || dice_() % 2 == 0));
      return true;
    }
    if (dialog->ResolveShown) {
      dialog->ResolveButClick();
      ++resolved;
      return true;
    }
    if (dialog->ConvertShown) {
      dialog->ConvertClick(false);
      return true;
    }
    if (dialog->OKDoneShown) {
      dialog->OKDoneButClick();
      return true;
    }
    return phase->SubPhase() == TLandCombatResSubPhase::LCRspAssignLosses && MarkALoss(*dialog);
  }

  // The next loss the window asks of this side: the units of its viewers
  // clicked in an order the dice shuffle until one is offered a mark (a
  // button shown and enabled for it), and one of those marks pressed.
  bool MarkALoss(LandCombatDialogModel& dialog) {
    std::vector<std::pair<TUnit*, bool>> units;
    for (TUnitStack* viewer : {&dialog.DefendingUnits, &dialog.AttackingUnits}) {
      for (std::int32_t i = 0; i < viewer->Count(); ++i) {
        TUnit* unit = viewer->GetItem(i);
        if (unit == nullptr || (unit->DestroyType() != TDestroyUnitType::duNone &&
                                unit->DestroyType() != TDestroyUnitType::duRetreat)) {
          continue;
        }
        units.emplace_back(unit, viewer == &dialog.DefendingUnits);
      }
    }
    std::shuffle(units.begin(), units.end(), dice_);
    for (const auto& [unit, defending] : units) {
      if (defending) {
        dialog.DefendUnitsClick(unit);
      } else {
        dialog.AttackUnitsClick(unit);
      }
      if (dialog.SelectedUnit != unit) continue;
      std::vector<void (LandCombatDialogModel::*)()> offered;
      if (dialog.DestroyShown && dialog.DestroyEnabled) offered.push_back(&LandCombatDialogModel::BDestroyClick);
      if (dialog.ShatterShown && dialog.ShatterEnabled) offered.push_back(&LandCombatDialogModel::BShatterClick);
      if (dialog.DisruptShown && dialog.DisruptEnabled) offered.push_back(&LandCombatDialogModel::BDisruptClick);
      if (offered.empty()) continue;
      (dialog.*offered[dice_() % offered.size()])();
      ++lossesMarked;
      return true;
    }
    return false;
  }

  static std::string Owner(const TUnit& unit) {
    const TMajorCountry* power = unit.ControllingMajorPower();
    return power != nullptr ? power->Name() : std::string("?");
  }

  std::mt19937 dice_;
  std::map<std::tuple<int, int, int, int>, Plan> plans_;
};

}  // namespace veltrana::testing
