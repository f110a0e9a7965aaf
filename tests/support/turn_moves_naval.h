#pragma once
// The scripted player at sea, at one computer of a two-computer game. In
// the naval movement phase the deciding power sends a few of its ships and
// convoys, one at a time, to places Show Valid Moves offers (from a port to
// a sea area, from sea to anywhere offered), as a player makes a move: a
// left press on the unit's hex picks it up, a second on the place sends
// it. The questions the moves and the naval combats ask are answered as a
// player would, from the player's dice: the section box, the interception
// (mostly taken), fighting through, the combat's selection (initiated),
// the included sections, type, submarines and surprise, stay or abort,
// and the losses of each fire (a target and a result the window enables,
// then OK - Done). Units in hand in a digression (an abort, a return to
// base after an interception) are sent to a place offered, or destroyed
// (Backspace) when no place is offered.
// With loadPercent set, a power whose action gives it land moves (combined)
// now and then loads a land unit onto a transport in port first, from the
// transport's unit menu ("Load ...", the unit the window offers chosen by
// the dice), and sends the transport to a sea area beside a coast a power at
// war with it holds; in the
// invasion phase each land unit it has aboard at sea is picked up and put
// down on a hex of that coast that the rules offer (an invasion).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "combat/commit_subs_form.h"
#include "combat/naval_combat_form.h"
#include "game/naval_combat_hex.h"
#include "combat/naval_combat_results.h"
#include "combat/naval_type_choice.h"
#include "combat/spend_surprise_form.h"
#include "combat/us_naval_combat_form.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "mapview/map_key_commands.h"
#include "mapview/map_mouse.h"
#include "movement/move_control.h"
#include "units/moving_stack.h"
#include "phases/naval_interception_form.h"
#include "game/phase_types.h"
#include "support/session_fixture.h"
#include "support/turn_moves.h"
#include "ui/drop_off_form.h"
#include "game/unit_dialog.h"
#include "ui/unit_menu.h"
#include "ui/valid_moves.h"
#include "units/stack_grid.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_list.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana::testing {

class ScriptedNavalPlayer {
 public:
  explicit ScriptedNavalPlayer(std::uint32_t seed)
      : habits(seed + 1),
        dice_(seed ^ 0x5EA5EAu),
        troopDice_(seed ^ 0x1A4Du),
        notionalDice_(std::make_shared<std::mt19937>(seed ^ 0x407Eu)) {}

  // The most units a power moves at sea in one impulse.
  int movesPerImpulse = 3;
  // How often (in percent) a power with land moves loads a transport in
  // port before its other moves at sea; 0 never.
  int loadPercent = 0;
  // Whether the player now and then puts back a ship picked up or takes
  // back a move just made (turn_moves.h).
  ScriptedHabits habits;
  // Whether a plane in port may be loaded too (as the transport's menu
  // offers), and whether only planes are loaded.
  bool loadsPlanes = true;
  bool planesOnly = false;

  // One act of the player at computer c (its session current, no line
  // waiting): true when it did something.
  bool Step(Computer& c) {
    Session& s = c.session;
    TKROVGame* game = s.Game();
    if (game == nullptr || s.unitStacks == nullptr) return false;
    Answer(c);
    if (TakeLosses(c)) return true;
    if (s.unitStacks->MovingStack != nullptr && MovingStackOf(s).Count() > 0 && game->LocalDeciding &&
        (game->DigressionInProgress || game->Phase() != TPhase::pNavalMovement)) {
      return SendUnitsInHand(c);
    }
    if (game->Phase() == TPhase::pNavalMovement && !game->DigressionInProgress && game->LocalDeciding) {
      return LoadATransport(c) || MoveAShip(c);
    }
    if (game->Phase() == TPhase::pInvasion && !game->DigressionInProgress && game->LocalDeciding) {
      return Invade(c);
    }
    return false;
  }

  // Land units loaded in port, "power: unit aboard transport"; transports
  // sent to sea with them, "power: transport to place"; invasions made,
  // "power: unit from sea area n to place".
  std::vector<std::string> loaded;
  std::vector<std::string> sailedLoaded;
  std::vector<std::string> invasions;

  // At computer c, the question of an invaded hex's occupier whether its
  // notional unit counts is answered by the dice; each answer is kept,
  // "prompt yes" or "prompt no".
  void AnswerNotionalQuestions(Computer& c) {
    auto before = c.messages().player;
    c.messages().player = [before, dice = notionalDice_, answers = notionalAnswers_](
                              std::string_view id, std::string_view text) -> std::optional<platform::YesNoCancel> {
      if (id != "notional.include") return before ? before(id, text) : std::nullopt;
      const bool include = std::uniform_int_distribution<int>(0, 1)(*dice) == 0;
      answers->push_back(std::string(text) + (include ? " yes" : " no"));
      return include ? platform::YesNoCancel::Yes : platform::YesNoCancel::No;
    };
  }
  const std::vector<std::string>& NotionalAnswers() const { return *notionalAnswers_; }

  // Units moved at sea, each "power: unit to place".
  std::vector<std::string> moved;
  // Units in hand that no place took, each "power: unit"; those of them
  // destroyed, with no port to go to.
  std::vector<std::string> stranded;
  std::vector<std::string> destroyed;
  int combatsInitiated = 0;
  int combatsDeclined = 0;
  int interceptionsTaken = 0;
  int interceptionsDeclined = 0;
  int resultsTaken = 0;

 private:
  static bool AtSeaHex(Session& s, TSmallPoint hex) {
    return s.map != nullptr && s.map->GetTerrain(hex.x, hex.y) == TTerrainTypes::teSea;
  }

  static std::string Owner(const TUnit& unit) {
    const TMajorCountry* power = unit.ControllingMajorPower();
    return power != nullptr ? power->Name() : std::string("?");
  }

  bool Chance(int percent) { return std::uniform_int_distribution<int>(0, 99)(dice_) < percent; }

  // The answers of this computer's player at sea, set once beside those of
  // the turn: each wraps the answer it finds.
  void Answer(Computer& c) {
    if (!answered_.insert(&c).second) return;
    auto& m = c.messages();
    auto yesNo = m.player;
    m.player = [yesNo](std::string_view id, std::string_view text) -> std::optional<platform::YesNoCancel> {
      if (id == "naval_combat.only_initiator" || id == "interception.fight_through" ||
          id == "interception.commit_subs") {
        return platform::YesNoCancel::Yes;
      }
      return yesNo ? yesNo(id, text) : std::nullopt;
    };
    auto number = m.numberPlayer;
    m.numberPlayer = [this, number](std::string_view id, const platform::Messages::NumberRequest& request)
        -> std::optional<std::optional<int>> {
      if (id == "interception.choose_section_box" || id == "move.choose_section_box" ||
          id == "move.choose_naval_section_box") {
        return std::optional<int>(std::uniform_int_distribution<int>(request.low, request.high)(dice_));
      }
      return number ? number(id, request) : std::nullopt;
    };
    auto list = m.listPlayer;
    m.listPlayer = [list](std::string_view id, const platform::Messages::ListRequest& request)
        -> std::optional<std::optional<int>> {
      // An intercepted task force stops in the sea area.
      if (id == "interception.continue_moving") return std::optional<int>(2);
      return list ? list(id, request) : std::nullopt;
    };
    auto unitDialog = m.unitDialogScript;
    m.unitDialogScript = [unitDialog](TUnitDlg& form) {
      if (form.Dialog.Id == "naval_combat.initiator") {
        if (!form.Units.empty()) form.StackViewerClick(0);
        form.OKButClick();
        return;
      }
      if (unitDialog) {
        unitDialog(form);
      } else {
        form.CancelButClick();
      }
    };
    // The drop-off window: those that must stop stop, the rest go on.
    m.dropOffScript = [](TDropOffForm& form) {
      if (form.OKButClick()) return;
      form.SelectNoneClick();
      if (form.OKButClick()) return;
      form.SelectAllClick();
      if (form.OKButClick()) return;
      form.CancelButClick();
    };
    auto& fakes = c.shell().dialogFakes;
    Session* s = &c.session;
    fakes[TNavalInterceptionForm::kDialogNumber] = [this, s] {
      const std::shared_ptr<TNavalInterceptionForm> form = s->view.navalInterception;
      if (!form) return 0;
      if (Chance(80)) {
        ++interceptionsTaken;
        if (form->CommitVisible) form->CommitClick(Chance(50));
        form->YesClick();
        if (!form->Closed()) form->NoClick();
      } else {
        ++interceptionsDeclined;
        form->NoClick();
      }
      return form->ModResult;
    };
    fakes[TNavalCombatForm::kDialogNumber] = [this, s] {
      const std::shared_ptr<TNavalCombatForm> form = s->view.navalCombatForm;
      if (!form) return 0;
      // Each combat the window lists is initiated (now and then one is
      // declined); a combat another power leads is left to it.
      for (int guard = 0; guard < 40 && !form->Closed() && !form->Rows.empty(); ++guard) {
        const std::size_t rows = form->Rows.size();
        bool acted = false;
        for (std::int32_t row = 1; row <= static_cast<std::int32_t>(rows) && !acted && !form->Closed(); ++row) {
          form->GridClick(row);
          if (Chance(90)) {
            form->YesButClick();
            if (form->Closed()) {
              ++combatsInitiated;
              return 0;
            }
          }
          form->NoButClick();
          acted = form->Closed() || form->Rows.size() != rows;
          if (acted) ++combatsDeclined;
        }
        if (!acted) break;
      }
      return 0;
    };
    fakes[TCommitSubsForm::kDialogNumber] = [this, s] {
      const std::shared_ptr<TCommitSubsForm> form = s->view.commitSubsForm;
      if (!form) return 0;
      if (Chance(50)) {
        form->YesClick();
      } else {
        form->NoClick();
      }
      return 0;
    };
    fakes[TSpendSurpriseForm::kDialogNumber] = [s] {
      if (s->view.spendSurpriseForm) s->view.spendSurpriseForm->OKClick();
      return 1;
    };
    fakes[TUSNavalCombatForm::kDialogNumber] = [s] {
      if (s->view.usNavalCombatForm) s->view.usNavalCombatForm->OKClick();
      return 1;
    };
    fakes[TNavalCombatIncludeTypeForm::kDialogNumber] = [this, s] {
      const std::shared_ptr<TNavalCombatIncludeTypeForm> form = s->view.navalCombatChoice;
      if (!form) return 0;
      if (form->NavCombatTypeVisible) {
        std::vector<TNavalCombatType> types;
        if (form->RNavalAirEnabled) types.push_back(TNavalCombatType::ncAir);
        if (form->RSubmarineEnabled) types.push_back(TNavalCombatType::ncSub);
        if (form->RSurfaceEnabled) types.push_back(TNavalCombatType::ncSurface);
        if (!types.empty()) {
          form->CombatTypeClick(types[std::uniform_int_distribution<std::size_t>(0, types.size() - 1)(dice_)]);
        }
      }
      if (form->OKVisible) {
        form->OKButClick();
        return form->ModResult;
      }
      // Stay and fight, mostly; air and submarines join when asked.
      if (form->YesNoVisible) {
        if (Chance(form->NavalCombatChoice() == TNavalCombatChoice::nccAbort ? 75 : 60)) {
          form->YesButClick();
        } else {
          form->NoButClick();
        }
      }
      return form->ModResult;
    };
  }

  // The losses of a fire, at the computer whose power takes them: a
  // target and a result the window enables; OK - Done once enabled.
  bool TakeLosses(Computer& c) {
    NavalCombatResultsModel* results = NavalCombatResults(c.session);
    if (results == nullptr || results->Closed()) return false;
    if (results->OKEnabled) {
      results->OKClick();
      return true;
    }
    if (!results->ButtonsVisible || results->TimerOn || results->WaitingForSurprise) return false;
    const std::int32_t count = static_cast<std::int32_t>(results->Targets().size());
    std::vector<TNavalResultKind> kinds{TNavalResultKind::nrDestroy, TNavalResultKind::nrDamage,
                                        TNavalResultKind::nrAbort};
    for (std::int32_t i = 0; i < count; ++i) {
      results->Select(i);
      for (const TNavalResultKind kind : kinds) {
        if (results->ButtonEnabled(kind)) {
          results->Choose(kind);
          ++resultsTaken;
          return true;
        }
      }
    }
    return false;
  }

  // The units in this computer's hand (an abort, a task force going on):
  // sent to a place offered; false when none took them (they stay).
  bool SendUnitsInHand(Computer& c) {
    Session& s = c.session;
    const TUnit* first = MovingStackOf(s).GetItem(0);
    const std::int32_t key = first != nullptr ? static_cast<std::int32_t>(first->ID) : -1;
    const auto stuck = std::tuple{static_cast<int>(s.Game()->Turn()), static_cast<int>(s.Game()->Impulse()), key};
    if (strandedAt_[&c] == stuck) return false;
    const std::string name = first != nullptr ? Owner(*first) + ": " + first->ViewName() : std::string("?");
    MapWindowScope windows(s);
    std::vector<TValidMove> places = ValidMoves(s);
    std::shuffle(places.begin(), places.end(), dice_);
    for (const TValidMove& place : places) {
      PressOnMap(s, place.Hex);
      if (MovingStackOf(s).Count() == 0 || MovingStackOf(s).GetItem(0) != first) {
        moved.push_back(name + " to " + place.Text);
        return true;
      }
    }
    // With no port to go to, the player destroys them (Backspace, Yes), as
    // the rules offer; a Done with them in hand would put them back.
    if (places.empty() && DestroyUnitsInHand(c)) {
      destroyed.push_back(name);
      return true;
    }
    strandedAt_[&c] = stuck;
    stranded.push_back(name + (places.empty() ? " (no valid move)" : " (every valid move refused)"));
    return false;
  }

  // Backspace pressed on the map with the units in hand, the question it
  // asks answered Yes: true when they left the hand.
  static bool DestroyUnitsInHand(Computer& c) {
    auto& m = c.messages();
    const auto before = m.player;
    m.player = [before](std::string_view id, std::string_view text) -> std::optional<platform::YesNoCancel> {
      if (id == "move.destroy_unit" || id == "move.destroy_all_units") return platform::YesNoCancel::Yes;
      return before ? before(id, text) : std::nullopt;
    };
    MapKeyPress(c.session, '\b');
    m.player = before;
    return MovingStackOf(c.session).Count() == 0;
  }

  // One unit of the deciding power picked up and sent to a place the
  // rules offer; false when the power has moved enough this impulse or
  // has nothing that would move.
  bool MoveAShip(Computer& c) {
    Session& s = c.session;
    TKROVGame& game = *s.Game();
    const TMajorCountry* local = game.LocalMajorPower();
    if (local == nullptr || (s.unitStacks->MovingStack != nullptr && MovingStackOf(s).Count() > 0)) return false;
    const auto key = std::tuple{static_cast<int>(game.Turn()), static_cast<int>(game.Impulse()), static_cast<int>(local->Value)};
    int& made = movesMade_[key];
    std::set<std::int32_t>& tried = tried_[key];
    if (made >= movesPerImpulse) return false;
    std::vector<TUnit*> ships;
    s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
      if (u.IsNavalUnit() && u.Selectable() && !u.AboardTransport() && u.ControllingMajorPower() == local &&
          !tried.contains(u.ID)) {
        ships.push_back(&u);
      }
    });
    if (ships.empty()) return false;
    std::sort(ships.begin(), ships.end(), [](const TUnit* x, const TUnit* y) { return x->ID < y->ID; });
    TUnit& unit = *ships[std::uniform_int_distribution<std::size_t>(0, ships.size() - 1)(dice_)];
    tried.insert(unit.ID);
    MapWindowScope windows(s);
    const TSmallPoint from = unit.Hex();
    const bool inPort = !unit.AtSea;
    const TMapStack* stack = s.unitStacks->UnitStackTable->GetItem(from.x, from.y);
    for (std::int32_t turn = 0; stack != nullptr && turn < stack->Count() && DisplayTopUnit(s, *stack) != &unit;
         ++turn) {
      PressOnMap(s, from, mouse_shift::ssShift | mouse_shift::ssLeft);
    }
    PressOnMap(s, from);
    if (MovingStackOf(s).Count() == 0) return true;
    const std::string name = Owner(unit) + ": " + unit.ViewName();
    if (habits.PutsBack(s, name)) return true;
    std::vector<TValidMove> places = ValidMoves(s);
    std::erase_if(places, [&](const TValidMove& place) {
      return place.Hex == from || (inPort && !AtSeaHex(s, place.Hex));
    });
    std::shuffle(places.begin(), places.end(), dice_);
    // Most ships seek the enemy: the sea areas where its ships are come
    // first.
    if (Chance(70)) {
      std::set<int> enemyAreas;
      s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
        if (u.IsNavalUnit() && u.AtSea && u.Side() != local->Side()) enemyAreas.insert(u.SeaArea());
      });
      std::stable_partition(places.begin(), places.end(), [&](const TValidMove& place) {
        return AtSeaHex(s, place.Hex) && enemyAreas.contains(s.map->GetHexSeaArea(place.Hex.x, place.Hex.y));
      });
    }
    if (places.size() > 6) places.resize(6);
    for (const TValidMove& place : places) {
      PressOnMap(s, place.Hex);
      if (MovingStackOf(s).Count() == 0) {
        moved.push_back(name + " to " + place.Text);
        // Taken back, the move does not count.
        if (!habits.Undoes(s, unit, name)) ++made;
        return true;
      }
    }
    CancelStackMove(s);
    return true;
  }

  // The impulse's key for a power: turn, impulse and power.
  static std::tuple<int, int, int> ImpulseKey(const TKROVGame& game, const TMajorCountry& power) {
    return {static_cast<int>(game.Turn()), static_cast<int>(game.Impulse()), static_cast<int>(power.Value)};
  }

  // Turns the unit's stack until the unit is on top and picks it up; true
  // when something was lifted.
  static bool PickUp(Session& s, const TUnit& unit) { return PickUpFromMap(s, unit); }

  // The sea area borders a hex that a major power at war with the power
  // holds and that may be invaded from it.
  static bool BesideEnemyCoast(Session& s, int area, const TMajorCountry& power) {
    if (s.seaAreas == nullptr || area < 0 || area >= s.seaAreas->Count()) return false;
    THexList& coast = s.seaAreas->GetItem(area)->AdjacentHexes();
    for (std::int32_t i = 0; i < coast.Count(); ++i) {
      const TSmallPoint hex = coast.GetItem(i);
      const TMajorCountry* holder = s.map->GetHexCountryMajorCountry(hex.x, hex.y);
      if (holder != nullptr && holder != &power && power.GetRelations(holder->ID) == TRelations::crWar &&
          s.map->InvasionHex(hex.x, hex.y) &&
          !s.map->GetNotInvadable(hex.x, hex.y, static_cast<std::uint8_t>(area))) {
        return true;
      }
    }
    return false;
  }

  // In the naval movement of a power with land moves, now and then: a
  // transport in port whose unit menu offers "Load ..." takes a unit
  // aboard (the dice choose among those the window lists) and sails, the
  // sea areas beside a coast the other side holds first. False when no
  // transport was loaded.
  bool LoadATransport(Computer& c) {
    Session& s = c.session;
    TKROVGame& game = *s.Game();
    const TMajorCountry* local = game.LocalMajorPower();
    if (loadPercent <= 0 || local == nullptr || local->CurrLimits().LandMoves == 0 ||
        (s.unitStacks->MovingStack != nullptr && MovingStackOf(s).Count() > 0)) {
      return false;
    }
    const auto key = ImpulseKey(game, *local);
    if (!loadAsked_.insert(key).second || movesMade_[key] >= movesPerImpulse) return false;
    if (std::uniform_int_distribution<int>(0, 99)(troopDice_) >= loadPercent) return false;
    std::vector<TUnit*> transports;
    s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
      if (u.IsNavalUnit() && u.OnMap && !u.AtSea && u.Selectable() && u.ControllingMajorPower() == local &&
          u.TransportingTotal() == 0 && u.CanLoad()) {
        transports.push_back(&u);
      }
    });
    std::sort(transports.begin(), transports.end(), [](const TUnit* x, const TUnit* y) { return x->ID < y->ID; });
    std::shuffle(transports.begin(), transports.end(), troopDice_);
    const auto sub = static_cast<TAirSubPhase>(game.FAirSubPhase);
    if (planesOnly) {
      // Only the transports in a port with a plane that may board them.
      std::erase_if(transports, [&](const TUnit* transport) {
        const TMapStack* port = s.unitStacks->UnitStackTable->GetItem(transport->Hex().x, transport->Hex().y);
        for (std::int32_t i = 0; port != nullptr && i < port->Count(); ++i) {
          const TUnit* u = port->GetItem(i);
          if (u != nullptr && u->IsAirUnit() && u->CanLoadOnto(game.Phase(), sub, transport)) return false;
        }
        return true;
      });
    }
    for (TUnit* transport : transports) {
      // Its port holds a land unit or a plane that may board it.
      const TMapStack* port = s.unitStacks->UnitStackTable->GetItem(transport->Hex().x, transport->Hex().y);
      bool troops = false;
      for (std::int32_t i = 0; port != nullptr && i < port->Count() && !troops; ++i) {
        const TUnit* u = port->GetItem(i);
        troops = u != nullptr && (u->IsLandUnit() || (loadsPlanes && u->IsAirUnit())) &&
                 u->CanLoadOnto(game.Phase(), sub, transport);
      }
      if (!troops) continue;
      const TUnitMenuContext context{transport, transport->Hex(), TUnitMenuOpener::Map};
      const TUnitMenuModel menu = BuildUnitMenu(s, context);
      const TUnitMenuItem* load = menu.Find("ALoad");
      if (load == nullptr || !load->Visible || !load->Enabled) continue;
      auto& script = c.messages().unitDialogScript;
      const auto before = script;
      std::string boarded;
      // A unit of those offered: a land unit, or a plane where planes are
      // loaded (only planes where only they are).
      script = [this, &boarded](TUnitDlg& form) {
        std::vector<std::size_t> offered;
        std::vector<std::size_t> planes;
        for (std::size_t i = 0; i < form.Units.size(); ++i) {
          const TUnit* u = form.Units[i];
          if (u == nullptr || !(u->IsLandUnit() || (loadsPlanes && u->IsAirUnit()))) continue;
          offered.push_back(i);
          if (u->IsAirUnit()) planes.push_back(i);
        }
        if (planesOnly) offered = planes;
        if (offered.empty()) {
          form.CancelButClick();
          return;
        }
        const std::size_t pick =
            offered[std::uniform_int_distribution<std::size_t>(0, offered.size() - 1)(troopDice_)];
        form.StackViewerClick(static_cast<std::int32_t>(pick));
        boarded = form.Units[pick]->GetName() + (form.Units[pick]->IsAirUnit() ? " (plane)" : "");
        form.OKButClick();
      };
      RunUnitMenuCommand(s, context, "ALoad");
      script = before;
      if (transport->TransportingTotal() == 0) continue;
      tried_[key].insert(transport->ID);
      const std::string name = Owner(*transport) + ": " + transport->GetName();
      loaded.push_back(Owner(*transport) + ": " + boarded + " aboard " + transport->GetName());
      MapWindowScope windows(s);
      if (!PickUp(s, *transport)) return true;
      const TSmallPoint from = transport->Hex();
      std::vector<TValidMove> places = ValidMoves(s);
      std::erase_if(places, [&](const TValidMove& place) { return place.Hex == from || !AtSeaHex(s, place.Hex); });
      std::shuffle(places.begin(), places.end(), troopDice_);
      std::stable_partition(places.begin(), places.end(), [&](const TValidMove& place) {
        return BesideEnemyCoast(s, s.map->GetHexSeaArea(place.Hex.x, place.Hex.y), *local);
      });
      if (places.size() > 6) places.resize(6);
      for (const TValidMove& place : places) {
        PressOnMap(s, place.Hex);
        if (MovingStackOf(s).Count() == 0) {
          ++movesMade_[key];
          moved.push_back(name + " to " + place.Text);
          sailedLoaded.push_back(name + " to " + place.Text);
          return true;
        }
      }
      // It stays in port, loaded.
      CancelStackMove(s);
      return true;
    }
    return false;
  }

  // In the invasion phase, a land unit of the power aboard a transport at
  // sea is put down on a coastal hex of its sea area that the rules offer;
  // false when none is left to try.
  bool Invade(Computer& c) {
    Session& s = c.session;
    TKROVGame& game = *s.Game();
    const TMajorCountry* local = game.LocalMajorPower();
    if (local == nullptr || (s.unitStacks->MovingStack != nullptr && MovingStackOf(s).Count() > 0)) return false;
    std::set<std::int32_t>& tried = invadersTried_[ImpulseKey(game, *local)];
    std::vector<TUnit*> aboard;
    s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
      if (u.IsLandUnit() && u.OnMap && u.AtSea && u.AboardTransport() && u.Selectable() &&
          u.ControllingMajorPower() == local && !tried.contains(u.ID)) {
        aboard.push_back(&u);
      }
    });
    if (aboard.empty()) return false;
    std::sort(aboard.begin(), aboard.end(), [](const TUnit* x, const TUnit* y) { return x->ID < y->ID; });
    TUnit& unit = *aboard.front();
    tried.insert(unit.ID);
    const int area = unit.SeaArea();
    if (s.seaAreas == nullptr || area >= s.seaAreas->Count()) return true;
    TValidMoveCandidates coast;
    THexList& beside = s.seaAreas->GetItem(area)->AdjacentHexes();
    for (std::int32_t i = 0; i < beside.Count(); ++i) coast.Hexes.push_back(beside.GetItem(i));
    MapWindowScope windows(s);
    if (!PickUp(s, unit)) return true;
    if (MovingStackOf(s).GetItem(0) != &unit) {
      CancelStackMove(s);
      return true;
    }
    std::vector<TValidMove> places = ValidMovesFrom(s, coast);
    std::shuffle(places.begin(), places.end(), troopDice_);
    for (const TValidMove& place : places) {
      PressOnMap(s, place.Hex);
      if (MovingStackOf(s).Count() == 0) {
        invasions.push_back(Owner(unit) + ": " + unit.GetName() + " from sea area " + std::to_string(area) + " to " +
                            place.Text);
        return true;
      }
    }
    CancelStackMove(s);
    return true;
  }

  std::mt19937 dice_;
  // The dice of the troops carried at sea, a stream of their own.
  std::mt19937 troopDice_;
  std::shared_ptr<std::mt19937> notionalDice_;
  std::shared_ptr<std::vector<std::string>> notionalAnswers_ = std::make_shared<std::vector<std::string>>();
  std::set<std::tuple<int, int, int>> loadAsked_;
  std::map<std::tuple<int, int, int>, std::set<std::int32_t>> invadersTried_;
  std::set<const Computer*> answered_;
  std::map<std::tuple<int, int, int>, int> movesMade_;
  std::map<std::tuple<int, int, int>, std::set<std::int32_t>> tried_;
  std::map<const Computer*, std::tuple<int, int, std::int32_t>> strandedAt_;
};

}  // namespace veltrana::testing
