#pragma once
// The scripted player's moves on the map, made as a player makes them: a
// left press on the unit's hex picks it up (the stack turned with
// Shift+left until the unit is on top), and a second left press on one of
// the places Show Valid Moves offers sends it there; the player's dice
// choose the place. The computer has a map window open while it moves.
// In the return-to-base phases every unit of the deciding power that must
// come home is moved so, and in an overrun digression every one of its
// units the enemy overran (an aircraft or a ship where an enemy land unit
// came in); a unit the rules send nowhere is put back and named (the
// phase then waits, as it would for a player).

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "game/game_subphases.h"
#include "game/krov_game.h"
#include "mapview/map_mouse.h"
#include "mapview/map_windows.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "game/phase_types.h"
#include "support/fake_map_windows.h"
#include "support/session_fixture.h"
#include "ui/undo_commands.h"
#include "ui/valid_moves.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"

namespace veltrana::testing {

// A map window open on a computer while the player moves (no screen).
class MapWindowScope {
 public:
  explicit MapWindowScope(Session& s) : s_(s) {
    AttachMapWindowHost(s_, &host_);
    if (auto* window = static_cast<FakeMapWindow*>(ANewMapWindowExecute(s_))) window->visible = true;
  }
  ~MapWindowScope() {
    TruncateDetailedMaps(s_, 0);
    AttachMapWindowHost(s_, nullptr);
  }
  MapWindowScope(const MapWindowScope&) = delete;
  MapWindowScope& operator=(const MapWindowScope&) = delete;

 private:
  Session& s_;
  FakeMapWindowHost host_;
};

// The stack in the player's hand on a computer.
inline TMovingStack& MovingStackOf(Session& s) { return *s.unitStacks->MovingStack; }

// A press of the mouse on a hex of the map window, as the player makes it.
inline void PressOnMap(Session& s, TSmallPoint hex, std::uint16_t shift = mouse_shift::ssLeft) {
  TMapMouseArgs args;
  args.Hex = hex;
  args.Shift = shift;
  MapMouseDown(s, args);
}

// Turns the unit's stack with Shift-clicks until the unit is on top, then
// picks it up with a press on its hex, as the player does; true when
// something was lifted.
inline bool PickUpFromMap(Session& s, const TUnit& unit) {
  const TSmallPoint from = unit.Hex();
  const TMapStack* stack = s.unitStacks->UnitStackTable->GetItem(from.x, from.y);
  for (std::int32_t turn = 0; stack != nullptr && turn < stack->Count() && DisplayTopUnit(s, *stack) != &unit;
       ++turn) {
    PressOnMap(s, from, mouse_shift::ssShift | mouse_shift::ssLeft);
  }
  PressOnMap(s, from);
  return MovingStackOf(s).Count() > 0;
}

// The habits of a player who changes its mind, from dice of their own (the
// play's other choices stay those of its seed until the first one): now and
// then the units picked up are put back with Esc, and a unit just moved is
// taken back with the unit menu's Undo. Off, none.
struct ScriptedHabits {
  explicit ScriptedHabits(std::uint32_t seed) : dice(seed ^ 0x5EEDB0u) {}
  bool on = false;
  std::mt19937 dice;
  std::vector<std::string> putBack;
  std::vector<std::string> undone;

  // The units in hand put back (Esc), one time in eight; true when they were.
  bool PutsBack(Session& s, const std::string& name) {
    if (!on || dice() % 8 != 0 || MovingStackOf(s).Count() == 0) return false;
    EscMovingStack(s);
    if (MovingStackOf(s).Count() != 0) return false;
    putBack.push_back(name);
    return true;
  }
  // The unit's move just made taken back (Undo on its menu), one time in
  // six, where the rules let it; true when it was.
  bool Undoes(Session& s, TUnit& unit, const std::string& name) {
    if (!on || dice() % 6 != 0 || !unit.CanUndo(false)) return false;
    AUndoExecute(s, unit);
    undone.push_back(name);
    return true;
  }
};

class ScriptedMover {
 public:
  explicit ScriptedMover(std::uint32_t seed) : dice_(seed) {}

  // In a return-to-base phase, the deciding power at computer c moves one
  // of its units that must come home; in an overrun digression, one of its
  // overrun units. False when it had none to move.
  bool ReturnAUnitToBase(Computer& c) {
    Session& s = c.session;
    TKROVGame* game = s.Game();
    if (game == nullptr || s.unitStacks == nullptr || !game->LocalDeciding || s.view.doneEnabled) return false;
    const bool overrun =
        game->DigressionInProgress && game->CurrentDigression == static_cast<std::uint8_t>(TDigression::digOverrun);
    if (game->DigressionInProgress && !overrun) return false;
    if (!overrun && game->Phase() != TPhase::pReturnToBaseA && game->Phase() != TPhase::pReturnToBaseD) return false;
    const TMajorCountry* local = game->LocalMajorPower();
    std::vector<TUnit*> home;
    const auto mine = [&](const TUnit& u) {
      return u.Selectable() && u.ControllingMajorPower() == local && !givenUp_.contains(u.ID);
    };
    if (overrun) {
      const TUnitStack& overrunUnits = s.unitStacks->RebaseStack;
      for (std::int32_t i = 0; i < overrunUnits.Count(); ++i) {
        TUnit* u = overrunUnits.GetItem(i);
        if (u != nullptr && u->OnMap && mine(*u)) home.push_back(u);
      }
    } else {
      s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
        if (u.AtSea && mine(u)) home.push_back(&u);
      });
    }
    // A task force handed back after an interception on its way goes on
    // from where it stands, still in hand.
    if (MovingStackOf(s).Count() > 0 && MovingStackOf(s).GetItem(0) != nullptr) {
      MapWindowScope windows(s);
      TUnit& first = *MovingStackOf(s).GetItem(0);
      SendOn(c, first, Owner(first) + ": " + first.GetName());
      return true;
    }
    if (home.empty()) return false;
    MapWindowScope windows(s);
    for (TUnit* unit : home) {
      if (MoveSomewhere(c, *unit)) return true;
    }
    return false;
  }

  // The units the rules sent nowhere, each "power: unit".
  std::vector<std::string> stranded;
  // Units moved, each "power: unit to place".
  std::vector<std::string> moved;

 private:
  // Picks the unit up and sends it to a place the rules offer; true when
  // it went, or when it was found to have none (put back, named).
  bool MoveSomewhere(Computer& c, TUnit& unit) {
    Session& s = c.session;
    if (!PickUpFromMap(s, unit)) {
      givenUp_.insert(unit.ID);
      return false;
    }
    SendOn(c, unit, Owner(unit) + ": " + unit.GetName());
    return true;
  }

  // Sends the stack in hand, led by unit, to a place the rules offer; put
  // back and named when none takes it.
  void SendOn(Computer& c, const TUnit& unit, const std::string& name) {
    Session& s = c.session;
    std::vector<TValidMove> places = ValidMoves(s);
    std::shuffle(places.begin(), places.end(), dice_);
    // The ports the stack would overstack, asked and declined: entered only
    // when no other place takes it, as a ship that must come home may not
    // stay out (the overstacking is fixed afterwards).
    std::vector<const TValidMove*> overstackedPorts;
    const auto press = [&](const TValidMove& place) {
      const std::int32_t entries = s.GRL().GRLEntryNum;
      PressOnMap(s, place.Hex);
      // Gone, or gone and handed back to go on after an interception there.
      const TMovingStack& hand = MovingStackOf(s);
      return hand.Count() == 0 || (s.GRL().GRLEntryNum != entries && hand.UnitsStillMoving);
    };
    for (const TValidMove& place : places) {
      const std::size_t asked = c.messages().Asked().size();
      if (press(place)) {
        moved.push_back(name + " to " + place.Text);
        return;
      }
      const auto& questions = c.messages().Asked();
      if (questions.size() == asked + 1 && questions.back() == "move.port_overstacked") {
        overstackedPorts.push_back(&place);
      }
    }
    for (const TValidMove* place : overstackedPorts) {
      c.messages().ExpectYesNo("move.port_overstacked", true);
      if (press(*place)) {
        moved.push_back(name + " to " + place->Text + " (overstacked)");
        return;
      }
    }
    CancelStackMove(s);
    givenUp_.insert(unit.ID);
    stranded.push_back(name + (places.empty() ? " (no valid move)" : " (every valid move refused)"));
  }

  static std::string Owner(const TUnit& unit) {
    const TMajorCountry* power = unit.ControllingMajorPower();
    return power != nullptr ? power->Name() : std::string("?");
  }

  std::mt19937 dice_;
  std::set<std::int32_t> givenUp_;
};

}  // namespace veltrana::testing
