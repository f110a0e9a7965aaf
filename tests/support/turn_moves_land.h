#pragma once
// The scripted player's land war, played as a player plays it on the map
// and in the land combat window, its choices from its own dice:
// - in each land movement phase the phasing side makes 2 to 4 land moves,
//   in each rail movement phase 1 or 2 rail moves (its powers in turn, each
//   while it has a unit left to try): a unit is picked up with a
//   left press (the stack turned with Shift+left until it is on top) and put
//   down with a second press on one of the places Show Valid Moves offers,
//   a place that holds none of the other side's units (no overrun);
//   a unit beside the units of a country its power is at war with stays
//   there to attack, one a few hexes from them is moved three times in four,
//   and a land move goes, three times in four, to the offered place nearest
//   them (so that attacks follow), else, one time in two, beside the other
//   side's units;
// - in the land combat declaration phase the side declares attacks while
//   its units stand beside the units of a country at war with their power,
//   2 to 6 units in all, 1 to 3 in each attack: each is put down on the
//   enemy hex the declaration rules offer, an attack's first hex chosen,
//   two times in three, among those that hold two or more of the other
//   side's land units;
// - in the land combat window it selects the next combat and its table,
//   resolves on the computer that resolves, assigns each loss the window
//   asks of its side (the units tried in a shuffled order, each given one
//   of the marks the window enables for it: destroy, shatter, disorganize)
//   and is done, and drops each retreating unit on one of its retreat hexes;
//   after a combat that took the hex, each unit that may advance goes into
//   it two times in three (a press on the unit, a press on the hex).
// The movement questions ("move.*") are answered No, as by a player who
// keeps to the plain move. The last land move of a power is kept while a
// unit of it waits aboard a transport at sea (for its invasion).

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/land_combat.h"
#include "combat/land_combat_dialog.h"
#include "game/land_combat_phase.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "mapview/map_mouse.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "game/phase_types.h"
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
  explicit ScriptedLandMover(std::uint32_t seed) : habits(seed), dice_(seed ^ 0x1A7D0u) {}

  // Off, the player plays the land war of before: units moved anywhere
  // (one time in two beside the other side), one attack of 1 to 3 units
  // beside any unit of the other side, no advance after combat. On, it
  // seeks the countries at war with its powers as told above.
  bool landWar = false;
  // Whether the player now and then puts back a unit picked up or takes
  // back a move or declaration just made (turn_moves.h).
  ScriptedHabits habits;

  // The movement questions at computer c answered No (the air stacking
  // bonus, which the set-up's answers use, stays Yes), and so is whether
  // winterized units lead an attack or a defence in snow; the answers
  // before kept for every other question.
  static void AnswerMoveQuestions(Computer& c) {
    auto before = c.messages().player;
    c.messages().player = [before](std::string_view id,
                                   std::string_view text) -> std::optional<platform::YesNoCancel> {
      if (id.starts_with("move.") && id != "move.use_air_stacking_bonus") return platform::YesNoCancel::No;
      if (id == "landcombat.attack.winterized" || id == "landcombat.defence.winterized") {
        return platform::YesNoCancel::No;
      }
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
                            : landWar                        ? 2 + static_cast<int>(dice_() % 5)
                                                             : 1 + static_cast<int>(dice_() % 3);
    }
    Plan& p = plan->second;
    if (p.made >= p.wanted || p.tries >= 3 * p.wanted + 3) return false;
    // The last land move is kept for an invasion while a unit waits aboard
    // at sea.
    if (phase == TPhase::pLandMovement && local->CurrLimits().LandMoves <= 1 && AnyAboardAtSea(s, *local)) {
      return false;
    }
    fronts_.clear();
    if (landWar && phase == TPhase::pLandMovement) fronts_ = Fronts(s, *local);
    TUnit* unit = PickAUnit(s, *local, phase, p);
    if (landWar && unit == nullptr && p.attacked) {
      // No further unit may join this attack: the next one is declared.
      p.attacked.reset();
      unit = PickAUnit(s, *local, phase, p);
    }
    // A power with nothing left to try is done; its side's next power may
    // still move.
    if (unit == nullptr) return false;
    ++p.tries;
    p.tried.insert(unit->ID);
    MapWindowScope windows(s);
    if (Move(c, *unit, phase, p)) ++p.made;
    return true;
  }

  // The power has a land unit on the map within two hexes of a land unit
  // of a country it is at war with: a front where its land action may
  // attack.
  static bool AtTheFront(Session& s, const TMajorCountry& power) {
    if (s.unitStacks == nullptr) return false;
    bool front = false;
    s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
      if (front || !u.IsLandUnit() || u.AtSea || !u.OnMap || u.ControllingMajorPower() != &power) return;
      const TSmallPoint at = u.Hex();
      for (THexsideRange h = 0; h < 6 && !front; ++h) {
        TSmallPoint next;
        if (!TMap::AdjacentHexLegal(at.x, at.y, h, next)) continue;
        front = AtWarBeside(s, next, power) || AtWarNextTo(s, next, power);
      }
    });
    return front;
  }

  // The power has a land unit aboard a transport at sea.
  static bool AnyAboardAtSea(Session& s, const TMajorCountry& power) {
    bool aboard = false;
    s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
      aboard = aboard || (u.IsLandUnit() && u.OnMap && u.AtSea && u.AboardTransport() &&
                          u.ControllingMajorPower() == &power);
    });
    return aboard;
  }

  // What the player did, each "power: unit to place".
  std::vector<std::string> landMoves;
  std::vector<std::string> railMoves;
  std::vector<std::string> attacks;
  std::vector<std::string> advances;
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
    // join its attack until it has the units the dice wanted for it.
    std::optional<TSmallPoint> attacked;
    int joined = 0;
    int joining = 0;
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

  // The hex holds a land unit of a country the power is at war with.
  static bool AtWarBeside(Session& s, TSmallPoint hex, const TMajorCountry& power) {
    const TMapStack* stack = s.unitStacks->UnitStackTable->GetItem(hex.x, hex.y);
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      const TUnit* u = stack->GetItem(i);
      if (u != nullptr && u->IsLandUnit() && !u->AtSea && power.IsEnemyUnit(*u)) return true;
    }
    return false;
  }
  static bool AtWarNextTo(Session& s, TSmallPoint hex, const TMajorCountry& power) {
    for (THexsideRange h = 0; h < 6; ++h) {
      TSmallPoint next;
      if (TMap::AdjacentHexLegal(hex.x, hex.y, h, next) && AtWarBeside(s, next, power)) return true;
    }
    return false;
  }

  // The hexes that hold land units of a country the power is at war with.
  static std::vector<TSmallPoint> Fronts(Session& s, const TMajorCountry& power) {
    std::vector<TSmallPoint> hexes;
    s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
      if (u.IsLandUnit() && !u.AtSea && u.OnMap && power.IsEnemyUnit(u)) hexes.push_back(u.Hex());
    });
    return hexes;
  }
  // About how many hexes lie between hex and the nearest of the fronts
  // (the larger of the column and row steps); 10000 with none.
  static int Near(TSmallPoint hex, const std::vector<TSmallPoint>& fronts) {
    int nearest = 10000;
    for (const TSmallPoint f : fronts) nearest = std::min(nearest, std::max(std::abs(f.x - hex.x), std::abs(f.y - hex.y)));
    return nearest;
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

  // The hexes beside hex that hold land units of a country the power is at
  // war with: those it may attack.
  static std::vector<TSmallPoint> TargetsBeside(Session& s, TSmallPoint hex, const TMajorCountry& power) {
    std::vector<TSmallPoint> hexes;
    for (THexsideRange h = 0; h < 6; ++h) {
      TSmallPoint next;
      if (TMap::AdjacentHexLegal(hex.x, hex.y, h, next) && AtWarBeside(s, next, power)) hexes.push_back(next);
    }
    return hexes;
  }

  // A land unit of the power that the player may pick up now and has not
  // tried in this phase, chosen by the dice; in a land movement phase none
  // that stands beside a country at war with its power, and, three times in
  // four, one within six hexes of such a country's units when there is
  // one; in the declaration phase one beside the units of a country at war
  // with it: beside the hex attacked
  // already when there is one, else, two times in three, beside a hex of two
  // or more of the other side's land units when one stands beside such a hex.
  TUnit* PickAUnit(Session& s, const TMajorCountry& power, TPhase phase, const Plan& plan) {
    std::vector<TUnit*> units;
    std::vector<TUnit*> besideStacks;
    std::vector<TUnit*> nearFront;
    s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
      if (!u.IsLandUnit() || u.AtSea || !u.Selectable() || u.ControllingMajorPower() != &power ||
          plan.tried.contains(u.ID)) {
        return;
      }
      if (phase == TPhase::pLandCombatDeclaration) {
        const std::vector<TSmallPoint> enemies =
            landWar ? TargetsBeside(s, u.Hex(), power) : EnemiesBeside(s, u.Hex(), u.Side());
        if (enemies.empty()) return;
        if (plan.attacked && std::find(enemies.begin(), enemies.end(), *plan.attacked) == enemies.end()) return;
        if (std::any_of(enemies.begin(), enemies.end(),
                        [&](TSmallPoint e) { return EnemyLandUnits(s, e, u.Side()) >= 2; })) {
          besideStacks.push_back(&u);
        }
      }
      if (landWar && phase == TPhase::pLandMovement) {
        // A unit at the front stays there to attack; one a few hexes behind
        // it moves up first.
        if (AtWarNextTo(s, u.Hex(), power)) return;
        if (Near(u.Hex(), fronts_) <= 6) nearFront.push_back(&u);
      }
      units.push_back(&u);
    });
    if (units.empty()) return nullptr;
    if (!nearFront.empty() && dice_() % 4 != 0) return nearFront[dice_() % nearFront.size()];
    if (!besideStacks.empty() && !plan.attacked && dice_() % 3 != 0) return besideStacks[dice_() % besideStacks.size()];
    return units[dice_() % units.size()];
  }

  // Picks the unit up and puts it down on a place offered; true when it
  // went (or its attack was declared).
  bool Move(Computer& c, TUnit& unit, TPhase phase, Plan& plan) {
    Session& s = c.session;
    const TSmallPoint from = unit.Hex();
    const TSides side = unit.Side();
    if (!PickUpFromMap(s, unit)) return false;
    const std::string name = Owner(unit) + ": " + unit.GetName();
    if (habits.PutsBack(s, name)) return false;
    std::vector<TValidMove> places;
    if (phase == TPhase::pLandCombatDeclaration) {
      TValidMoveCandidates enemies;
      const TMajorCountry* power = unit.ControllingMajorPower();
      enemies.Hexes = plan.attacked                 ? std::vector<TSmallPoint>{*plan.attacked}
                      : !landWar                    ? EnemiesBeside(s, from, side)
                      : power != nullptr            ? TargetsBeside(s, from, *power)
                                                    : std::vector<TSmallPoint>{};
      places = ValidMovesFrom(s, enemies);
    } else {
      for (TValidMove& place : ValidMoves(s)) {
        if (!Enemy(s, place.Hex, side)) places.push_back(std::move(place));
      }
    }
    std::shuffle(places.begin(), places.end(), dice_);
    // The first attack, two times in three, on a stack; a land move, three
    // times in four, as near as it goes to a country at war with the unit's
    // power, else one time in two to the other side's front.
    const auto preferred = [&](const TValidMove& place) {
      return phase == TPhase::pLandCombatDeclaration ? EnemyLandUnits(s, place.Hex, side) >= 2
             : phase == TPhase::pLandMovement        ? !EnemiesBeside(s, place.Hex, side).empty()
                                                     : false;
    };
    const bool prefer = phase == TPhase::pLandCombatDeclaration ? !plan.attacked && dice_() % 3 != 0
                        : phase == TPhase::pLandMovement        ? dice_() % 2 == 0
                                                                : false;
    if (prefer) std::stable_partition(places.begin(), places.end(), preferred);
    const TMajorCountry* mover = unit.ControllingMajorPower();
    if (phase == TPhase::pLandMovement && mover != nullptr && !fronts_.empty() && dice_() % 4 != 0) {
      std::stable_sort(places.begin(), places.end(), [&](const TValidMove& x, const TValidMove& y) {
        return Near(x.Hex, fronts_) < Near(y.Hex, fronts_);
      });
    }
    if (places.size() > 3) places.resize(3);
    for (const TValidMove& place : places) {
      s.control.TryMoveSucceeded = false;
      PressOnMap(s, place.Hex);
      if (MovingStackOf(s).Count() != 0) continue;
      if (phase == TPhase::pLandCombatDeclaration) {
        if (!s.control.TryMoveSucceeded) return false;
        if (landWar && !plan.attacked) {
          plan.joined = 0;
          plan.joining = 1 + static_cast<int>(dice_() % 3);
        }
        plan.attacked = place.Hex;
        if (landWar && ++plan.joined >= plan.joining) plan.attacked.reset();
        attacks.push_back(name + " attacks " + place.Text);
      } else {
        (phase == TPhase::pRailMovement ? railMoves : landMoves).push_back(name + " to " + place.Text);
      }
      // Taken back, the move does not count.
      return !habits.Undoes(s, unit, name);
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
    if (landWar && phase->SubPhase() == TLandCombatResSubPhase::LCRspAdvanceAfterCombat) return Advance(c);
    return phase->SubPhase() == TLandCombatResSubPhase::LCRspAssignLosses && MarkALoss(*dialog);
  }

  // After a combat that took the hex, the next unit of this computer's
  // player that may advance and has not been weighed: two times in three it
  // is picked up and put down in the combat's hex, when the rules offer it.
  bool Advance(Computer& c) {
    Session& s = c.session;
    TKROVGame& game = *s.Game();
    const TLandCombatHex* combat = CurrLandCombat(s);
    const TMajorCountry* local = game.LocalMajorPower();
    if (!game.LocalDeciding || combat == nullptr || local == nullptr || MovingStackOf(s).Count() != 0) return false;
    const TUnitStack& may = s.unitStacks->AdvanceStack;
    TUnit* unit = nullptr;
    for (std::int32_t i = 0; i < may.Count() && unit == nullptr; ++i) {
      TUnit* u = may.GetItem(i);
      const std::tuple<int, int, int, int, std::int32_t> key{static_cast<int>(game.Turn()),
                                                             static_cast<int>(game.Impulse()), combat->Hex.x,
                                                             combat->Hex.y, u != nullptr ? u->ID : -1};
      if (u != nullptr && u->Selectable() && u->Side() == local->Side() && weighed_.insert(key).second) unit = u;
    }
    if (unit == nullptr) return false;
    if (dice_() % 3 == 0) return true;
    const std::string name = Owner(*unit) + ": " + unit->GetName();
    MapWindowScope windows(s);
    if (!PickUpFromMap(s, *unit)) return true;
    const TSmallPoint into = combat->Hex;
    const std::vector<TValidMove> places = ValidMoves(s);
    const auto offered =
        std::find_if(places.begin(), places.end(), [&](const TValidMove& place) { return place.Hex == into; });
    if (offered != places.end()) {
      PressOnMap(s, into);
      if (MovingStackOf(s).Count() == 0) {
        advances.push_back(name + " to " + offered->Text);
        return true;
      }
    }
    CancelStackMove(s);
    return true;
  }

  // The next loss the window asks of this side: the units of its viewers
  // clicked in an order the dice shuffle until one is offered a mark (a
  // button shown and enabled for it), and one of those marks pressed.
  bool MarkALoss(LandCombatDialogModel& dialog) {
    std::vector<std::pair<TUnit*, bool>> units;
    for (TUnitStack* viewer : {&dialog.DefendingUnits, &dialog.AttackingUnits}) {
      for (std::int32_t i = 0; i < viewer->Count(); ++i) {
        TUnit* unit = viewer->GetItem(i);
        if (unit == nullptr || (dialog.MarkOf(*unit) != TDestroyUnitType::duNone &&
                                dialog.MarkOf(*unit) != TDestroyUnitType::duRetreat)) {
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
  // The hexes of the countries at war with the power moving now.
  std::vector<TSmallPoint> fronts_;
  // The units weighed for an advance: turn, impulse, the combat's hex, unit.
  std::set<std::tuple<int, int, int, int, std::int32_t>> weighed_;
};

}  // namespace veltrana::testing
