#pragma once
// The scripted player's air missions, flown as a player flies them: in the
// flight step of a mission phase the deciding power picks a plane up with a
// left press on its hex (the stack turned with Shift+left until the plane
// is on top) and sends it with a second press to one of the targets Show
// Valid Moves offers among the hexes within its range; the player's dice
// choose the planes and the target, a hex that holds an enemy unit beside
// one of the power's own land units first (a ground strike ahead of a land
// attack). In the return steps every plane of the deciding power still in
// the air flies home the same way, to the hex it took off from when the
// rules allow, else to another place they offer; a plane they send nowhere
// is put back and named, or destroyed with Backspace where the rules let
// it. The air combat windows that open on the way are answered as a player
// answers them: the air-to-air combat fought, the anti-aircraft losses
// taken, the air attack results acknowledged. With bringsCargo set, a power whose
// action gives it both air missions and land moves first moves, in its land
// movement, a land unit near one of its air transports into the transport's
// hex (once an impulse), so that the air transport phase has a unit to load;
// where it flies paradrops, a paratroop (a unit the rules let drop) goes
// under a transport that may drop it first, and that transport waits for
// the paradrop phase rather than fly it in the air transport phase.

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

#include "airmissions/air_attack_form.h"
#include "airmissions/air_mission_phase.h"
#include "combat/air_to_air_dialog.h"
#include "combat/air_to_air_step.h"
#include "combat/anti_air_combat.h"
#include "game/land_combat.h"
#include "combat/naval_combat_results.h"
#include "game/air_mission_state.h"
#include "game/game_subphases.h"
#include "countries/major_country.h"
#include "game/krov_game.h"
#include "mapview/map_key_commands.h"
#include "mapview/map_mouse.h"
#include "movement/move_control.h"
#include "units/move_results.h"
#include "units/moving_stack.h"
#include "units/unit_locations.h"
#include "game/phase_types.h"
#include "support/session_fixture.h"
#include "support/turn_moves.h"
#include "game/unit_dialog.h"
#include "ui/unit_menu.h"
#include "ui/valid_moves.h"
#include "units/stack_grid.h"
#include "units/air_unit.h"
#include "units/unit.h"
#include "units/unit_stacks.h"
#include "world/hex_list.h"

namespace veltrana::testing {

class ScriptedAirPlayer {
 public:
  explicit ScriptedAirPlayer(std::uint32_t seed) : dice_(seed ^ 0xA1Au) {}

  // The mission phases the player flies in, and how many planes it sends
  // in each flying subphase (one press each; a press may lift a plane's
  // stack-mates too). In ground support the defender flies too.
  std::set<TPhase> missions{TPhase::pGroundStrike, TPhase::pStrategicBombardment};
  int planesPerMission = 2;

  // An air transport's cargo is landed where the carrying plane asks (the
  // landing window answered "Land Transported Unit") at computer c.
  static void LandAirTransportedUnits(Computer& c) {
    auto before = c.messages().player;
    c.messages().player = [before](std::string_view id,
                                   std::string_view text) -> std::optional<platform::YesNoCancel> {
      if (id == "airtransport.land") return platform::YesNoCancel::Yes;
      return before ? before(id, text) : std::nullopt;
    };
  }

  // The air-attack results window answered with OK at computer c (it shows
  // on every computer after each attacked hex).
  static void AcknowledgeAirAttacks(Computer& c) {
    c.shell().dialogFakes[TAirAttackForm::kDialogNumber] = [&c] {
      if (const auto form = c.session.view.airAttackForm) form->OKButClick();
      return 1;
    };
  }

  // One step of the player at computer c: a plane flown out or home. False
  // when the deciding power there has nothing (more) to fly now.
  bool Act(Computer& c) {
    Session& s = c.session;
    if (AnswerAntiAir(s) || AnswerPortResults(s) || AnswerAirToAir(s) || ReturnAborted(c)) return true;
    if (bringsCargo && BringCargo(c)) return true;
    TKROVGame* game = s.Game();
    if (game == nullptr || s.unitStacks == nullptr || !IsAirMissionPhase(game->Phase()) ||
        game->DigressionInProgress || !game->LocalDeciding || game->SubPhaseChanging || game->PhaseChanging) {
      return false;
    }
    const TMajorCountry* local = game->LocalMajorPower();
    if (local == nullptr || MovingStackOf(s).Count() != 0) return false;
    const auto sub = static_cast<TAirSubPhase>(game->FAirSubPhase);
    if (sub == TAirSubPhase::AspCAP || sub == TAirSubPhase::AspFlyA || sub == TAirSubPhase::AspFlyD ||
        sub == TAirSubPhase::AspInterceptD || sub == TAirSubPhase::AspInterceptA) {
      if (asked_.insert(KeyOf(*game, *local)).second) askedInOrder_.push_back(KeyOf(*game, *local));
    }
    // The attacker's missions and escorts, and in ground support the
    // defender's support of the hexes it holds.
    if ((sub == TAirSubPhase::AspFlyA || sub == TAirSubPhase::AspFlyD) && missions.contains(game->Phase())) {
      return FlyOut(c, *local);
    }
    // The defender's combat air patrol and interceptors, then the
    // attacker's fighters against them, where the dice say the power flies.
    if ((sub == TAirSubPhase::AspCAP || sub == TAirSubPhase::AspInterceptD || sub == TAirSubPhase::AspInterceptA) &&
        intercepts && missions.contains(game->Phase())) {
      return Intercept(c, *local);
    }
    if (sub == TAirSubPhase::AspReturnA || sub == TAirSubPhase::AspReturnD) return FlyHome(c, *local);
    return false;
  }

  // Whether the powers asked to patrol or intercept fly combat air patrol
  // over the threatened hexes and interceptors (the defender) and fighters
  // against them (the attacker): each time a power is asked, the dice pass
  // one time in three, else send one plane or up to planesPerMission to
  // the hexes threatened (patrol) or where the attacker's planes fly.
  bool intercepts = false;
  // With alwaysIntercepts the dice never pass when a power is asked to
  // patrol or intercept; with fightersStayHome the missions fly without
  // fighters, which stay on the ground to counter the interceptors.
  bool alwaysIntercepts = false;
  bool fightersStayHome = false;
  // Each patrol or interceptor sent, "power: plane to place (phase
  // n/subphase m)"; the times a power asked to patrol or intercept passed.
  std::vector<std::string> intercepted;
  int interceptionsPassed = 0;
  // The times a power was asked to patrol or intercept and chose to fly,
  // but no plane it was offered could be sent: "power (phase/subphase):
  // planes".
  std::vector<std::string> unsent;
  // Planes a press on a hex the rules offered put back down unflown.
  std::vector<std::string> putBack;

  // The subphases in which powers were asked to fly, in the order asked,
  // each "phase/subphase" once per phase of an impulse, joined by " > ";
  // the phases apart by " | ".
  std::string AskedInOrder() const {
    std::string text;
    std::tuple<int, int, int> last{-1, -1, -1};
    int lastSub = -1;
    for (const auto& key : askedInOrder_) {
      const std::tuple<int, int, int> phase{std::get<0>(key), std::get<1>(key), std::get<2>(key)};
      if (phase == last && std::get<3>(key) == lastSub) continue;
      if (!text.empty()) text += phase == last ? " > " : " | ";
      text += std::to_string(std::get<2>(key)) + "/" + std::to_string(std::get<3>(key));
      last = phase;
      lastSub = std::get<3>(key);
    }
    return text;
  }
  // Whether, within each phase of an impulse, the subphases were asked in
  // the order of the mission's sequence (patrol, missions and escorts, the
  // defender's own, its interceptors, the attacker's against them).
  bool AskedInSequence() const {
    std::map<std::tuple<int, int, int>, int> reached;
    for (const auto& key : askedInOrder_) {
      const std::tuple<int, int, int> phase{std::get<0>(key), std::get<1>(key), std::get<2>(key)};
      auto [at, fresh] = reached.try_emplace(phase, std::get<3>(key));
      if (!fresh && std::get<3>(key) < at->second) return false;
      at->second = std::get<3>(key);
    }
    return true;
  }

  // Whether the player moves a land unit under an air transport first; the
  // units it moved so, "power: unit to place".
  bool bringsCargo = false;
  std::vector<std::string> broughtUnder;

  // Each plane sent out, "power: plane to place (phase n)", and each
  // brought home, "power: plane to place".
  std::vector<std::string> flown;
  std::vector<std::string> returned;
  // Planes flown home in the return-to-base digression of an air-to-air
  // combat, "power: plane to place".
  std::vector<std::string> returnedFromCombat;
  // Planes the rules sent nowhere on their way home, and those of them
  // the player destroyed with Backspace where the rules let it.
  std::vector<std::string> stranded;
  std::vector<std::string> destroyed;

  // The times a power was asked to fly (combat air patrol, a mission, the
  // defender's support, an interception), by phase and subphase, "12/1 x3".
  std::string Asked() const {
    std::map<std::pair<int, int>, int> counts;
    for (const auto& key : asked_) ++counts[{std::get<2>(key), std::get<3>(key)}];
    std::string text;
    for (const auto& [where, count] : counts) {
      text += (text.empty() ? "" : ", ") + std::to_string(where.first) + "/" + std::to_string(where.second) + " x" +
              std::to_string(count);
    }
    return text.empty() ? "none" : text;
  }

 private:
  // Turns the plane's stack until the plane is on top and picks it up;
  // true when something was lifted.
  static bool PickUp(Session& s, TUnit& plane) { return PickUpFromMap(s, plane); }

  static std::string Owner(const TUnit& unit) {
    const TMajorCountry* power = unit.ControllingMajorPower();
    return power != nullptr ? power->Name() : std::string("?");
  }

  // The mission's key: a power flies so many planes per subphase of a
  // phase of an impulse.
  using TMissionKey = std::tuple<int, int, int, int, int>;
  std::set<TMissionKey> asked_;
  std::vector<TMissionKey> askedInOrder_;
  std::map<TMissionKey, int> interceptQuota_;
  std::set<TMissionKey> sentAny_;
  static TMissionKey KeyOf(const TKROVGame& game, const TMajorCountry& power) {
    return {static_cast<int>(game.Turn()), game.Impulse(), static_cast<int>(game.Phase()),
            static_cast<int>(game.FAirSubPhase), static_cast<int>(power.Value)};
  }

  // The hexes within the plane's range, those holding an enemy unit first,
  // among them first those beside one of the power's own land units.
  std::vector<TSmallPoint> TargetCandidates(Session& s, const TUnit& plane, const TMajorCountry& power) {
    std::set<std::pair<int, int>> enemy;
    std::set<std::pair<int, int>> ownLand;
    s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
      if (!u.OnMap || u.AtSea) return;
      if (plane.EnemyUnit(u)) enemy.insert({u.Hex().x, u.Hex().y});
      if (u.IsLandUnit() && u.ControllingMajorPower() == &power) ownLand.insert({u.Hex().x, u.Hex().y});
    });
    THexList within;
    within.ComputeDistance(plane.Hex(), std::max<std::int32_t>(1, plane.AirRange(TAirSubPhase::AspNone, false)),
                           true);
    // The hexes of the impulse's land combats (ground support's targets).
    std::set<std::pair<int, int>> combats;
    for (std::int32_t i = 0; s.landCombats && i < s.landCombats->Count(); ++i) {
      if (const TLandCombatHex* combat = s.landCombats->GetItem(i)) combats.insert({combat->Hex.x, combat->Hex.y});
    }
    std::vector<TSmallPoint> fought;
    std::vector<TSmallPoint> besideOwn;
    std::vector<TSmallPoint> held;
    std::vector<TSmallPoint> other;
    for (std::int32_t i = 0; i < within.Count(); ++i) {
      const TSmallPoint hex = within.GetItem(i);
      if (combats.contains({hex.x, hex.y})) {
        fought.push_back(hex);
        continue;
      }
      if (!enemy.contains({hex.x, hex.y})) {
        other.push_back(hex);
        continue;
      }
      THexList beside;
      beside.ComputeDistance(hex, 1, false);
      bool nextToOwn = false;
      for (std::int32_t j = 0; j < beside.Count() && !nextToOwn; ++j) {
        nextToOwn = ownLand.contains({beside.GetItem(j).x, beside.GetItem(j).y});
      }
      (nextToOwn ? besideOwn : held).push_back(hex);
    }
    for (auto* list : {&fought, &besideOwn, &held, &other}) std::shuffle(list->begin(), list->end(), dice_);
    std::vector<TSmallPoint> all = fought;
    all.insert(all.end(), besideOwn.begin(), besideOwn.end());
    all.insert(all.end(), held.begin(), held.end());
    all.insert(all.end(), other.begin(), other.end());
    return all;
  }

  // The places among the candidates that a press sends the lifted stack
  // to, in the candidates' order: those Show Valid Moves offers, and the
  // hex it was lifted from (which that list leaves out) where the rules
  // take the stack there as a move.
  static std::vector<TValidMove> PlacesFrom(Session& s, const TValidMoveCandidates& candidates,
                                            TSmallPoint liftedFrom) {
    std::vector<TValidMove> places = ValidMovesFrom(s, candidates);
    const auto& hexes = candidates.Hexes;
    const auto own = std::find(hexes.begin(), hexes.end(), liftedFrom);
    if (own == hexes.end()) return places;
    bool disrupt = false;
    const TMoveResult there = MovingStackOf(s).CanMoveTo(
        MapLocationFullForSideXY(MovingStackOf(s).Side(), liftedFrom.x, liftedFrom.y), disrupt, true,
        TMoveKeys{true});
    if (there != TMoveResult::mvOK) return places;
    const auto after = std::find_if(places.begin(), places.end(), [&](const TValidMove& m) {
      return std::find(hexes.begin(), hexes.end(), m.Hex) > own;
    });
    places.insert(after, TValidMove{"its own hex", liftedFrom});
    return places;
  }

  // Presses the first of the places offered that takes the lifted stack;
  // the name of the place, empty when none did.
  static std::string SendTo(Session& s, const std::vector<TValidMove>& places) {
    for (const TValidMove& place : places) {
      PressOnMap(s, place.Hex);
      if (MovingStackOf(s).Count() == 0) return place.Text;
    }
    return {};
  }

  // The anti-aircraft window where it shows (the bombing side's computer):
  // each bomber hit is aborted where it may be, else reduced, else
  // destroyed, the first bomber listed first; then OK.
  static bool AnswerAntiAir(Session& s) {
    if (!s.antiAirCombat || !s.antiAirCombat->Dialog || !s.antiAirCombat->Dialog->Shown()) return false;
    AntiAirCombatModel& dialog = *s.antiAirCombat->Dialog;
    const TAntiAirButtons buttons = dialog.Buttons();
    if (buttons.OK) {
      dialog.OKClicked();
      return true;
    }
    if (buttons.Abort) {
      dialog.AbortClicked();
    } else if (buttons.Reduce) {
      dialog.ReduceClicked();
    } else if (buttons.Destroy) {
      dialog.DestroyClicked();
    } else if (!dialog.Units().empty() && dialog.SelectedIndex() != 0) {
      dialog.UnitClicked(0);
    } else {
      return false;
    }
    return true;
  }

  // The air-to-air window where it asks this computer's player (in a
  // mission phase or a naval combat): the combat chosen by the dice, the
  // side's line left as it stands ("Axis Ready" / "Allies Ready"), the unit
  // hit clicked among those offered (the front picture, else the bombers,
  // else a unit of a viewer), stay three times in four, else abort, and
  // the completed combat's message acknowledged. True when the press
  // changed what the window asks.
  bool AnswerAirToAir(Session& s) {
    TAirToAirStep* step = s.airToAir.get();
    if (step == nullptr || !step->Dialog || !step->Visible || step->TimerOn || s.Game() == nullptr) return false;
    // The window stays alive while its click runs, as its view holds it:
    // the step may drop its own hold on it inside the click (an abort that
    // ends the combat).
    const std::shared_ptr<AirToAirDialogModel> shown = step->Dialog;
    AirToAirDialogModel& dialog = *shown;
    // What the window asks is read from the session's step after each
    // press: a press that ends the combat frees the step.
    const auto stateOf = [](const TAirToAirStep& st) {
      return std::tuple{static_cast<int>(st.SubSubPhase), st.ArrangeUnitsSeqIndex, st.ChoosingLocation,
                        st.ChoosingUnit, st.AbortStayButtons, st.DecisionButtonVisible,
                        st.Final_Mess_Shown, st.Visible, st.CurrentSelection, st.LPrompt};
    };
    const auto asked = [&s, &stateOf]() -> std::optional<decltype(stateOf(*step))> {
      const TAirToAirStep* st = s.airToAir.get();
      if (st == nullptr) return std::nullopt;
      return stateOf(*st);
    };
    const auto choosingUnit = [&s] { return s.airToAir != nullptr && s.airToAir->ChoosingUnit; };
    const auto before = asked();
    const bool deciding = s.Game()->LocalDeciding;
    if (step->Final_Mess_Shown) {
      dialog.DecisionButtonClicked();
    } else if (step->ChoosingLocation && step->DecisionButtonVisible && deciding) {
      const auto combats = static_cast<std::int32_t>(step->AirCombatData.size());
      if (combats > 1) dialog.LocationClicked(1 + static_cast<std::int32_t>(dice_() % combats));
      dialog.DecisionButtonClicked();
    } else if (step->SubSubPhase == TA2ASubSubPhase::sspArrange && step->DecisionButtonVisible && deciding) {
      dialog.DecisionButtonClicked();
    } else if (step->ChoosingUnit) {
      const std::vector<TUnit*> offered = step->Candidates;
      const auto isOffered = [&offered](const TUnit* u) {
        return std::find(offered.begin(), offered.end(), u) != offered.end();
      };
      for (const TA2AViewer viewer : {TA2AViewer::vrAF, TA2AViewer::vrAB, TA2AViewer::vrDF, TA2AViewer::vrDB}) {
        if (!choosingUnit()) break;
        const std::vector<const TUnit*> units = dialog.ViewerUnits(viewer);
        if (std::none_of(units.begin(), units.end(), isOffered)) continue;
        dialog.FrontPictureClicked(viewer);
        if (choosingUnit() && (viewer == TA2AViewer::vrAB || viewer == TA2AViewer::vrDB)) {
          dialog.BombersClicked(viewer);
        }
        for (std::int32_t i = 0; choosingUnit() && i < static_cast<std::int32_t>(units.size()); ++i) {
          if (isOffered(units[static_cast<std::size_t>(i)])) dialog.ViewerClicked(viewer, i);
        }
      }
    } else if (step->AbortStayButtons && deciding) {
      if (dice_() % 4 == 0) {
        dialog.AbortClicked();
      } else {
        dialog.StayClicked();
      }
    } else {
      return false;
    }
    return asked() != before;
  }

  // A port attack's losses window, open on every computer: where its loss
  // buttons show, the first target and result they enable; OK once it is
  // enabled.
  static bool AnswerPortResults(Session& s) {
    if (s.Game() == nullptr || s.Game()->Phase() != TPhase::pPortAttack) return false;
    NavalCombatResultsModel* results = NavalCombatResults(s);
    if (results == nullptr || results->Closed()) return false;
    if (results->OKEnabled) {
      results->OKClick();
      return true;
    }
    if (!results->ButtonsVisible || results->TimerOn || results->WaitingForSurprise) return false;
    const auto count = static_cast<std::int32_t>(results->Targets().size());
    for (std::int32_t i = 0; i < count; ++i) {
      results->Select(i);
      for (const TNavalResultKind kind :
           {TNavalResultKind::nrDestroy, TNavalResultKind::nrDamage, TNavalResultKind::nrAbort}) {
        if (results->ButtonEnabled(kind)) {
          results->Choose(kind);
          return true;
        }
      }
    }
    return false;
  }

  bool FlyOut(Computer& c, const TMajorCountry& power) {
    Session& s = c.session;
    const TKROVGame& game = *s.Game();
    int& sent = sentIn_[KeyOf(game, power)];
    if (sent >= planesPerMission) return false;
    std::vector<TUnit*> planes;
    s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
      if (u.IsAirUnit() && u.OnMap && !u.AtSea && !u.Flying() && !u.IsCarrierPlane() && u.Selectable() &&
          u.ControllingMajorPower() == &power && !triedOut_.contains({KeyOf(game, power), u.ID}) &&
          !(fightersStayHome && u.UnitType() == TUnitType::utFighter)) {
        planes.push_back(&u);
      }
    });
    std::shuffle(planes.begin(), planes.end(), dice_);
    MapWindowScope windows(s);
    for (TUnit* plane : planes) {
      triedOut_.insert({KeyOf(game, power), plane->ID});
      // An air transport takes aboard a unit of its hex first, as the
      // unit menu's "Load ..." offers (the first unit its window lists).
      const bool carrying = game.Phase() == TPhase::pAirTransport || game.Phase() == TPhase::pParadrop;
      if (game.Phase() == TPhase::pAirTransport && plane->TransportingTotal() == 0 && KeptForParadrop(s, *plane)) {
        continue;
      }
      if (carrying && !LoadFromTheMenu(c, *plane)) continue;
      const std::string name = Owner(*plane) + ": " + plane->GetName();
      TValidMoveCandidates candidates;
      candidates.Hexes = TargetCandidates(s, *plane, power);
      if (fightersStayHome) NearFightersFirst(s, power, candidates.Hexes);
      // Its base, taken before it is lifted off the map.
      const TSmallPoint base = plane->Hex();
      if (!PickUp(s, *plane)) continue;
      std::vector<TValidMove> targets = ValidMovesFrom(s, candidates);
      // Not back onto its own base.
      std::erase_if(targets, [&](const TValidMove& m) { return m.Hex == base; });
      // Each plane lifted flies home to this base if it may.
      for (std::int32_t i = 0; i < MovingStackOf(s).Count(); ++i) {
        if (const TUnit* lifted = MovingStackOf(s).GetItem(i)) bases_[lifted->ID] = base;
      }
      const std::string place = SendTo(s, targets);
      if (place.empty()) {
        CancelStackMove(s);
        continue;
      }
      ++sent;
      flown.push_back(name + " to " + place + " (phase " + std::to_string(static_cast<int>(game.Phase())) + ")");
      return true;
    }
    // Nothing more to fly in this phase of the impulse.
    sent = planesPerMission;
    return false;
  }

  // In the patrol or an interception subphase: a fighter of the power that
  // the rules made selectable, sent to one of the threatened hexes (patrol)
  // or of those the attacker's planes fly in, where Show Valid Moves offers
  // it; once a subphase the dice choose to pass or how many to send.
  bool Intercept(Computer& c, const TMajorCountry& power) {
    Session& s = c.session;
    const TKROVGame& game = *s.Game();
    const TMissionKey key = KeyOf(game, power);
    auto [quota, fresh] = interceptQuota_.try_emplace(key, 0);
    if (fresh) {
      quota->second = dice_() % 3 == 0 && !alwaysIntercepts
                          ? 0
                          : 1 + static_cast<int>(dice_() % std::max(1, planesPerMission));
      if (quota->second == 0) ++interceptionsPassed;
    }
    if (quota->second <= 0) return false;
    const TAirMissionState& st = AirMissions(s);
    const THexList& over = game.FAirSubPhase == static_cast<std::uint8_t>(TAirSubPhase::AspCAP) ? st.TargetHexes
                                                                                                 : st.MissionHexes;
    TValidMoveCandidates candidates;
    for (std::int32_t h = 0; h < over.Count(); ++h) candidates.Hexes.push_back(over.GetItem(h));
    std::shuffle(candidates.Hexes.begin(), candidates.Hexes.end(), dice_);
    std::vector<TUnit*> planes;
    s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
      if (u.IsAirUnit() && u.OnMap && !u.Flying() && u.Selectable() && u.ControllingMajorPower() == &power &&
          !triedOut_.contains({key, u.ID})) {
        planes.push_back(&u);
      }
    });
    std::shuffle(planes.begin(), planes.end(), dice_);
    MapWindowScope windows(s);
    for (TUnit* plane : planes) {
      triedOut_.insert({key, plane->ID});
      const std::string name = Owner(*plane) + ": " + plane->GetName();
      const TSmallPoint base = plane->Hex();
      if (!PickUp(s, *plane)) continue;
      // Show Valid Moves leaves out the hex the plane was lifted from; a
      // plane may patrol or intercept over it all the same, with a press
      // on it where the rules take the plane there.
      const std::vector<TValidMove> targets = PlacesFrom(s, candidates, base);
      for (std::int32_t i = 0; i < MovingStackOf(s).Count(); ++i) {
        if (const TUnit* lifted = MovingStackOf(s).GetItem(i)) bases_[lifted->ID] = base;
      }
      const std::string place = SendTo(s, targets);
      if (place.empty()) {
        CancelStackMove(s);
        continue;
      }
      // A press that put the plane back down sent it nowhere.
      if (!plane->Flying()) {
        putBack.push_back(name + " at " + place);
        continue;
      }
      --quota->second;
      sentAny_.insert(key);
      intercepted.push_back(name + " to " + place + " (phase " + std::to_string(static_cast<int>(game.Phase())) +
                            "/subphase " + std::to_string(static_cast<int>(game.FAirSubPhase)) + ")");
      return true;
    }
    // Planes the rules asked to fly that no press could send anywhere (or
    // none of the power's on the ground to be picked up).
    if (!sentAny_.contains(key)) {
      std::string names;
      for (const TUnit* plane : planes) names += (names.empty() ? "" : ", ") + plane->GetName();
      unsent.push_back(power.Name() + " (phase " + std::to_string(static_cast<int>(game.Phase())) + "/subphase " +
                       std::to_string(static_cast<int>(game.FAirSubPhase)) +
                       "): " + (names.empty() ? "no plane of its own to pick up" : names));
    }
    quota->second = 0;
    return false;
  }

  // The targets within an interception's reach of one of the power's
  // fighters on the ground first, so that they may fly against the
  // interceptors there.
  static void NearFightersFirst(Session& s, const TMajorCountry& power, std::vector<TSmallPoint>& targets) {
    std::set<std::pair<int, int>> near;
    s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
      if (u.UnitType() != TUnitType::utFighter || !u.OnMap || u.AtSea || u.Flying() ||
          u.ControllingMajorPower() != &power) {
        return;
      }
      THexList within;
      within.ComputeDistance(u.Hex(), std::max<std::int32_t>(1, u.AirRange(TAirSubPhase::AspInterceptA, false)), true);
      for (std::int32_t i = 0; i < within.Count(); ++i) near.insert({within.GetItem(i).x, within.GetItem(i).y});
    });
    std::stable_partition(targets.begin(), targets.end(),
                          [&](TSmallPoint hex) { return near.contains({hex.x, hex.y}); });
  }

  // "Load ..." from the plane's unit menu, where it is enabled, with the
  // first unit the window offers chosen; true when a unit went aboard.
  static bool LoadFromTheMenu(Computer& c, TUnit& plane) {
    Session& s = c.session;
    if (plane.TransportingTotal() > 0) return true;
    const TUnitMenuContext context{&plane, plane.Hex(), TUnitMenuOpener::Map};
    const TUnitMenuModel menu = BuildUnitMenu(s, context);
    const TUnitMenuItem* load = menu.Find("ALoad");
    if (load == nullptr || !load->Visible || !load->Enabled) return false;
    auto& script = c.messages().unitDialogScript;
    const auto before = script;
    script = [](TUnitDlg& form) {
      if (!form.Units.empty()) form.StackViewerClick(0);
      form.OKButClick();
    };
    RunUnitMenuCommand(s, context, "ALoad");
    script = before;
    return plane.TransportingTotal() > 0;
  }

  // Backspace on the map with the plane in hand, "Destroy the Air unit?"
  // answered Yes; true when it was destroyed.
  static bool DestroyWithBackspace(Computer& c) {
    Session& s = c.session;
    auto& player = c.messages().player;
    const auto before = player;
    player = [before](std::string_view id, std::string_view text) -> std::optional<platform::YesNoCancel> {
      if (id == "move.destroy_unit" || id == "move.destroy_all_units") return platform::YesNoCancel::Yes;
      return before ? before(id, text) : std::nullopt;
    };
    MapKeyPress(s, '\b');
    player = before;
    return MovingStackOf(s).Count() == 0;
  }

  // In the land movement of a power with air missions and land moves, once
  // an impulse: a land unit of the power within three hexes of one of its
  // air transports on the ground, of a kind the transport may carry, is
  // moved into the transport's hex where the rules offer it, the nearer
  // units first. True when a unit moved.
  bool BringCargo(Computer& c) {
    Session& s = c.session;
    TKROVGame* game = s.Game();
    if (game == nullptr || s.unitStacks == nullptr || game->Phase() != TPhase::pLandMovement ||
        game->DigressionInProgress || !game->LocalDeciding || MovingStackOf(s).Count() != 0) {
      return false;
    }
    const TMajorCountry* power = game->LocalMajorPower();
    if (power == nullptr || power->CurrLimits().AirMissions == 0 || power->CurrLimits().LandMoves == 0) return false;
    if (!cargoAsked_.insert(KeyOf(*game, *power)).second) return false;
    std::vector<TUnit*> transports;
    std::vector<TUnit*> troops;
    s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
      if (!u.OnMap || u.AtSea || u.ControllingMajorPower() != power) return;
      const auto* plane = dynamic_cast<const TAirUnit*>(&u);
      if (plane != nullptr && plane->AirTransport() != TAirTransport::atrNone && !u.Flying()) transports.push_back(&u);
      if (u.IsLandUnit() && u.Selectable()) troops.push_back(&u);
    });
    std::shuffle(transports.begin(), transports.end(), dice_);
    // Where the player flies paradrops, a transport that may drop a
    // paratroop within reach of one brings it under first.
    const bool dropping = missions.contains(TPhase::pParadrop);
    const auto paratroopNear = [&](const TUnit* plane) {
      return std::any_of(troops.begin(), troops.end(), [&](const TUnit* unit) {
        const int distance = HexDistance(plane->Hex(), unit->Hex());
        return distance >= 1 && distance <= 3 && MayDrop(*plane, *unit);
      });
    };
    if (dropping) std::stable_partition(transports.begin(), transports.end(), paratroopNear);
    MapWindowScope windows(s);
    for (TUnit* plane : transports) {
      const TSmallPoint base = plane->Hex();
      std::vector<std::pair<int, TUnit*>> near;
      for (TUnit* unit : troops) {
        // A unit the plane may carry (as the air transport phase asks it).
        if (!unit->CanLoadOnto(TPhase::pAirTransport, TAirSubPhase::AspFlyA, plane)) continue;
        const int distance = HexDistance(base, unit->Hex());
        if (distance >= 1 && distance <= 3) near.push_back({distance, unit});
      }
      std::stable_sort(near.begin(), near.end(),
                       [](const auto& x, const auto& y) { return x.first < y.first; });
      if (dropping) {
        std::stable_partition(near.begin(), near.end(),
                              [&](const auto& unit) { return MayDrop(*plane, *unit.second); });
      }
      for (const auto& [distance, unit] : near) {
        if (!PickUp(s, *unit)) continue;
        TValidMoveCandidates there;
        there.Hexes.push_back(base);
        const std::string place = MovingStackOf(s).GetItem(0) == unit ? SendTo(s, ValidMovesFrom(s, there)) : "";
        if (place.empty()) {
          CancelStackMove(s);
          continue;
        }
        broughtUnder.push_back(Owner(*unit) + ": " + unit->GetName() + " to " + place +
                               (MayDrop(*plane, *unit) ? " (paratroop)" : ""));
        return true;
      }
    }
    return false;
  }

  // The plane may drop the unit by parachute: a transport that flies
  // paradrops, and a unit the rules let drop and the plane carry.
  static bool MayDrop(const TUnit& plane, const TUnit& unit) {
    const auto* transport = dynamic_cast<const TAirUnit*>(&plane);
    if (transport == nullptr || !unit.CanBeParadropped()) return false;
    const TAirTransport kind = transport->AirTransport();
    return (kind == TAirTransport::atrNormal || kind == TAirTransport::atrLarge) &&
           unit.CanLoadOnto(TPhase::pAirTransport, TAirSubPhase::AspFlyA, &plane);
  }

  // A transport standing with a unit it may drop, kept for the paradrop
  // phase when the player flies paradrops.
  bool KeptForParadrop(Session& s, const TUnit& plane) const {
    if (!missions.contains(TPhase::pParadrop)) return false;
    const TMapStack* stack = s.unitStacks->UnitStackTable->GetItem(plane.Hex().x, plane.Hex().y);
    for (std::int32_t i = 0; stack != nullptr && i < stack->Count(); ++i) {
      const TUnit* u = stack->GetItem(i);
      if (u != nullptr && u != &plane && u->IsLandUnit() && MayDrop(plane, *u)) return true;
    }
    return false;
  }

  // How far the hex lies from the other, up to three; 99 farther.
  static int HexDistance(TSmallPoint from, TSmallPoint to) {
    if (from == to) return 0;
    for (int distance = 1; distance <= 3; ++distance) {
      THexList within;
      within.ComputeDistance(from, distance, false);
      for (std::int32_t i = 0; i < within.Count(); ++i) {
        if (within.GetItem(i) == to) return distance;
      }
    }
    return 99;
  }

  // In a return-to-base digression (a plane aborted or left over by an
  // air-to-air combat): each plane of the deciding power that the
  // digression made selectable flies home as in the return steps.
  bool ReturnAborted(Computer& c) {
    Session& s = c.session;
    TKROVGame* game = s.Game();
    if (game == nullptr || s.unitStacks == nullptr || !game->DigressionInProgress || !game->LocalDeciding ||
        game->CurrentDigression != static_cast<std::uint8_t>(TDigression::digReturnToBase) ||
        MovingStackOf(s).Count() != 0) {
      return false;
    }
    const TMajorCountry* local = game->LocalMajorPower();
    std::vector<TUnit*> aborted;
    const TUnitStack& back = s.unitStacks->ReturnToBaseStack;
    for (std::int32_t i = 0; i < back.Count(); ++i) {
      TUnit* u = back.GetItem(i);
      if (u != nullptr && u->OnMap && u->Selectable() && u->ControllingMajorPower() == local &&
          !givenUp_.contains(u->ID)) {
        aborted.push_back(u);
      }
    }
    return FlyPlanesHome(c, aborted, returnedFromCombat);
  }

  bool FlyHome(Computer& c, const TMajorCountry& power) {
    Session& s = c.session;
    std::vector<TUnit*> aloft;
    s.unitStacks->UnitStackTable->ProcessEachUnit([&](TUnit& u) {
      if (u.IsAirUnit() && u.OnMap && u.Flying() && u.ControllingMajorPower() == &power &&
          !givenUp_.contains(u.ID)) {
        aloft.push_back(&u);
      }
    });
    return FlyPlanesHome(c, aloft, returned);
  }

  // The first of the planes that goes somewhere flies there (to its base
  // when the rules allow); true when one went or was destroyed.
  bool FlyPlanesHome(Computer& c, const std::vector<TUnit*>& aloft, std::vector<std::string>& home) {
    Session& s = c.session;
    if (aloft.empty()) return false;
    MapWindowScope windows(s);
    for (TUnit* plane : aloft) {
      const std::string name = Owner(*plane) + ": " + plane->GetName();
      const TSmallPoint over = plane->Hex();
      // The places within its range of where it flies now, nearer first.
      THexList within;
      within.ComputeDistance(plane->Hex(), std::max<std::int32_t>(1, plane->AirRange(TAirSubPhase::AspNone, false)),
                             true);
      if (!PickUp(s, *plane)) {
        givenUp_.insert(plane->ID);
        continue;
      }
      const std::int32_t id = plane->ID;
      // Its base first, then the nearer places within its range.
      TValidMoveCandidates candidates;
      if (const auto base = bases_.find(id); base != bases_.end()) candidates.Hexes.push_back(base->second);
      std::string place = SendTo(s, PlacesFrom(s, candidates, over));
      if (place.empty()) {
        TValidMoveCandidates near;
        for (std::int32_t i = 0; i < within.Count(); ++i) near.Hexes.push_back(within.GetItem(i));
        place = SendTo(s, PlacesFrom(s, near, over));
      }
      // Else any place the rules offer.
      if (place.empty()) place = SendTo(s, ValidMoves(s));
      // With none, Backspace destroys it, as the map's hint offers.
      if (place.empty() && DestroyWithBackspace(c)) {
        destroyed.push_back(name);
        return true;
      }
      if (place.empty()) {
        CancelStackMove(s);
        givenUp_.insert(id);
        stranded.push_back(name);
        continue;
      }
      home.push_back(name + " to " + place);
      return true;
    }
    return false;
  }

 private:
  std::mt19937 dice_;
  std::map<TMissionKey, int> sentIn_;
  std::set<TMissionKey> cargoAsked_;
  std::set<std::pair<TMissionKey, std::int32_t>> triedOut_;
  std::map<std::int32_t, TSmallPoint> bases_;
  std::set<std::int32_t> givenUp_;
};

}  // namespace veltrana::testing
