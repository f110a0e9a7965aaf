#pragma once
// A scripted player at each computer of a two-computer game, from the set-up
// to the turns after it. The set-up: every power's tray placed by clicks
// (ScriptedSetupPlayer), each side's lend-lease closed with nothing lent.
// The turns: whatever waits for the player at a computer is answered with a
// sound default once every line that came is in (no reroll, its side moves
// first, the weather seen, every power passes its action, the units that
// arrive placed from the tray, the attacked minor country aligned, an
// overstacked hex fixed by the unit its dialog names, the entry markers
// drawn to a pact's defence, the lending dialog closed with "OK - Done",
// now and then after one agreement made, End Phase wherever Done is
// enabled), else the computer takes a control step.
// At every still point (every line applied on both computers, both in the
// same turn, impulse and phase, nothing pending) that a record or a change of
// phase made new, the two games are compared; the first difference stops
// the play. A rule met that is not built yet stops it too, named.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "countries/major_power_names.h"
#include "countries/neutrality_pact_form.h"
#include "game/air_mission_state.h"
#include "game/deciders.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "phases/overstacked_correction_form.h"
#include "phases/action_form.h"
#include "game/phase_types.h"
#include "phases/reinforcement_phase.h"
#include "standins/rule_not_built.h"
#include "support/planning_dialog_player.h"
#include "game/country_question.h"
#include "game/unit_dialog.h"
#include "support/end_of_turn_answers.h"
#include "support/entry_pools_player.h"
#include "support/lending_player.h"
#include "support/scripted_player.h"
#include "support/shared_game_text.h"
#include "support/turn_moves.h"
#include "support/turn_moves_land.h"
#include "support/turn_moves_naval.h"
#include "support/turn_moves_air.h"
#include "support/turn_divisions.h"
#include "support/two_computers.h"
#include "phases/turn_fixture.h"

namespace veltrana::testing {

// What a computer showed last, for a failure's message.
inline std::string LastShownOf(Computer& c) {
  const auto& shown = c.messages().Shown();
  return shown.empty() ? std::string(" (nothing shown)") : " (\"" + shown.back().text + "\")";
}

// The player's answers to the yes/no questions of a played turn, beside
// those of the set-up: an attacked minor country is aligned to the power
// that may take it, a declaration's consequences are accepted, a power
// attacked keeps its reserves, a country is liberated by the power that
// retook its capital.
inline void AnswerTurnQuestions(Computer& c) {
  AnswerAsAPlayer(c);
  auto setUp = c.messages().player;
  c.messages().player = [setUp](std::string_view id,
                                std::string_view text) -> std::optional<platform::YesNoCancel> {
    if (id == "politics.align_attacked_minor") return platform::YesNoCancel::Yes;
    // The reserves stay in the force pool.
    if (id == "politics.call_out_reserves") return platform::YesNoCancel::No;
    // A country whose capital was retaken is liberated, under its liberator.
    if (id == "liberation.liberate") return platform::YesNoCancel::Yes;
    if (id == "liberation.revert" || id == "liberation.to_france") return platform::YesNoCancel::No;
    // A power offered to surrender fights on.
    if (id == "surrender.ask") return platform::YesNoCancel::No;
    return setUp(id, text);
  };
  // Units with no place to arrive are only told of: OK.
  c.messages().manyChoicesPlayer = [](std::string_view id, const platform::Messages::MultiListRequest&)
      -> std::optional<std::optional<std::vector<int>>> {
    if (id == "setup.no_room") return std::optional<std::vector<int>>(std::vector<int>{});
    return std::nullopt;
  };
  // The naval repair: the first ship of the power's repair pool is repaired.
  // Of the reinforcements a power receives from a conquered home country,
  // the first arrives this turn.
  c.messages().unitDialogScript = [](TUnitDlg& form) {
    if (form.Dialog.Id == "naval_repair.choose" || form.Dialog.Id == "setup.conquered_arrival") {
      if (!form.Units.empty()) form.StackViewerClick(0);
      form.OKButClick();
      return;
    }
    ADD_FAILURE() << "unexpected unit dialog " << form.Dialog.Id << ": " << form.Dialog.Prompt;
    form.CancelButClick();
  };
  // The declaration dialogs (majors, minors): OK with nothing declared.
  for (const int dialog : {11, 12}) c.shell().dialogFakes[dialog] = [] { return 2; };
  // The neutrality pact dialog: in the entry phase each marker goes to the
  // first pact offered and to its defensive pool, no marker is moved, then
  // Close; elsewhere it is only looked at and closed.
  c.messages().listPlayer = [](std::string_view id,
                               const platform::Messages::ListRequest& request) -> std::optional<std::optional<int>> {
    if (id == country_question_ids::kChooseCountry && !request.items.empty()) return std::optional<int>(0);
    return std::nullopt;
  };
  c.shell().dialogFakes[TPactODForm::kDialogNumber] = [] { return 2; };
  ClosePlanningDialogsAtOnce(c);
  c.shell().dialogFakes[TNeutralityPactForm::kDialogNumber] = [&c] {
    const std::shared_ptr<TNeutralityPactForm> form = c.session.view.pactForm;
    if (!form) return 0;
    for (int pick = 0; pick < 4 && form->Stage() == 1 && form->PickEnabled; ++pick) form->BPickClick();
    for (int draw = 0; draw < 4 && form->Stage() == 2 && form->ChitsLeft() > 0; ++draw) form->BOffDefClick();
    if (form->CloseEnabled) form->BCloseClick();
    return 1;
  };
}

// Both players' answers through a played turn: its questions, the end of
// the turn's dialogs from the seed (Ben's from the next one; the units built
// counted where asked) and the entry phase's pools.
inline void AnswerThroughTheTurn(TwoComputers& tc, std::uint32_t seed, int* unitsBuilt = nullptr) {
  AnswerTurnQuestions(tc.a);
  AnswerTurnQuestions(tc.b);
  AnswerEndOfTurnDialogs(tc.a, seed, unitsBuilt);
  AnswerEndOfTurnDialogs(tc.b, seed + 1, unitsBuilt);
  PlayEntryPoolsDialogs(tc.a);
  PlayEntryPoolsDialogs(tc.b);
}

// The game's dice of both computers drawn from the player's seed: a
// session seeds its dice from the clock, so a played game that leaves them
// so rolls other weather, other combats and another end of each turn's
// impulses on every run. Each computer draws its own stream, as two
// machines would, and a run is replayed whole from its seed.
inline void RollFromSeed(TwoComputers& tc, std::uint32_t seed) {
  tc.a.session.Dice() = TRandom(seed);
  tc.b.session.Dice() = TRandom(static_cast<std::uint64_t>(seed) + 0x9E3779B9u);
}

class ScriptedTurnPlayer {
 public:
  explicit ScriptedTurnPlayer(std::uint32_t seed) : setup_(seed), mover_(seed), seed_(seed), landMover(seed) {}
  // The player of the set-up trays (where it presses first).
  ScriptedSetupPlayer& SetupPlayer() { return setup_; }

  // Where a played game stopped, and why.
  struct Reached {
    int turn = 0;
    TPhase phase = TPhase::pSetup;
    std::vector<TPhase> entered;  // on the first computer, in order
    std::string refusal;          // empty when the play reached its goal
    int comparisons = 0;
    std::vector<std::string> passedBy;  // stand-ins met that let the play go on
  };

  // Sets up every power of the game from the shipped lists. Empty when the
  // set-up ended; else what kept it from ending.
  std::string SetUp(TwoComputers& tc) {
    const auto inSetup = [&] {
      return tc.a.session.Game()->Phase() == TPhase::pSetup ||
             tc.b.session.Game()->Phase() == TPhase::pSetup;
    };
    for (int tray = 0; tray < 40 && inSetup(); ++tray) {
      Computer* shown = nullptr;
      Computer* lending = nullptr;
      const bool stood = StepBothUntil(tc, [&] {
        shown = ShownTrayOf(tc.a) != nullptr ? &tc.a : ShownTrayOf(tc.b) != nullptr ? &tc.b : nullptr;
        lending = ShownLendLeaseDialogOf(tc.a) ? &tc.a : ShownLendLeaseDialogOf(tc.b) ? &tc.b : nullptr;
        return shown != nullptr || lending != nullptr || !inSetup();
      });
      if (!stood) return "no tray opened and the set-up did not end" + LastShownOf(tc.a) + LastShownOf(tc.b);
      if (lending != nullptr) {
        SessionScope scope(lending->session);
        ShownLendLeaseDialogOf(*lending)->OkDoneButClick();
        ExpectComputersAlike(tc, "a side's lend-lease done");
        continue;
      }
      if (shown == nullptr) break;
      const std::string power = LocalPowerName(*shown);
      const auto outcome = setup_.PlaceTray(tc, *shown, 100000, {}, {}, false);
      ExpectComputersAlike(tc, power + "'s tray placed");
      if (!outcome.unplaced.empty()) {
        std::string text;
        for (const auto& unit : outcome.unplaced) text += "\n" + power + ": " + unit.text;
        return "units no hex takes:" + text;
      }
      for (Computer* c : {&tc.a, &tc.b}) NoteNotAvailable(*c);
      ScriptedSetupPlayer::EndSetUp(*shown);
      ExpectComputersAlike(tc, power + "'s set-up ended");
    }
    if (!StepBothUntil(tc, [&] { return !inSetup(); })) {
      return "the set-up did not end" + LastShownOf(tc.a) + LastShownOf(tc.b);
    }
    ExpectComputersAlike(tc, "the set-up over");
    for (Computer* c : {&tc.a, &tc.b}) NoteNotAvailable(*c);
    return {};
  }

  // Plays on both computers until both stand in Goal of turn GoalTurn, or
  // until nothing moves any more; the games compared at every still point.
  // A goal phase of the impulses or before them that both computers went
  // through within one step (an initiative that asks nothing) is reached
  // when both stand in a later phase of the goal turn's impulses.
  Reached Play(TwoComputers& tc, int goalTurn, TPhase goal, int limit = 400000) {
    Reached reached;
    for (Computer* c : {&tc.a, &tc.b}) c->standIns().calls.clear();
    std::vector<TPhase> enteredB;
    reached.entered.push_back(Phase(tc.a));
    enteredB.push_back(Phase(tc.b));
    // A phase that decides nothing may pass within one step (an initiative
    // without a question): the goal is reached once each computer has stood
    // in it or gone past it into the turn's impulses, and both stand still
    // in the goal's turn.
    bool passedGoal[2] = {false, false};
    const auto notePassed = [&] {
      for (int i = 0; i < 2; ++i) {
        Computer& c = i == 0 ? tc.a : tc.b;
        const TPhase now = Phase(c);
        if (static_cast<int>(c.session.Game()->Turn()) == goalTurn &&
            (now == goal || (goal < now && now < TPhase::pEndOfAction))) {
          passedGoal[i] = true;
        }
      }
    };
    const auto atGoal = [&] {
      for (Computer* c : {&tc.a, &tc.b}) {
        if (static_cast<int>(c->session.Game()->Turn()) != goalTurn) return false;
      }
      return passedGoal[0] && passedGoal[1] && TwoComputers::Waiting(tc.a) + TwoComputers::Waiting(tc.b) == 0;
    };
    std::string lastStill;
    std::string candidate;
    int idle = 0;
    std::int32_t lastEntries = -1;
    for (int i = 0; i < limit && !atGoal(); ++i) {
      for (Computer* c : {&tc.b, &tc.a}) {
        try {
          Step(*c, c == &tc.a ? reached.entered : enteredB);
        } catch (const ERuleNotBuilt& refused) {
          reached.refusal = std::string("refused on ") + (c == &tc.a ? "Anna's" : "Ben's") +
                            " computer: " + refused.what();
        }
        if (reached.refusal.empty()) reached.refusal = doneLoop_;
        if (!reached.refusal.empty()) break;
        notePassed();
      }
      if (!reached.refusal.empty()) break;
      // A still point: both computers in the same turn, phase and impulse
      // with no line waiting; the games are compared once at each.
      const std::string here = StillPoint(tc);
      const std::int32_t entries = tc.a.session.GRL().GRLEntryNum + tc.b.session.GRL().GRLEntryNum;
      idle = here == candidate && entries == lastEntries ? idle + 1 : 0;
      candidate = here;
      // Every still point is one: a new phase, impulse or turn, and each
      // record applied on both computers since the last one compared.
      const std::string still =
          here.empty() || !comparesEveryRecord
              ? here
              : here + ", entry " + std::to_string(static_cast<int>(tc.a.session.GRL().GRLEntryNum)) + "/" +
                    std::to_string(static_cast<int>(tc.b.session.GRL().GRLEntryNum));
      if (!still.empty() && still != lastStill) {
        lastStill = still;
        ++reached.comparisons;
        const auto digestA = TwoComputers::Digest(tc.a);
        const auto digestB = TwoComputers::Digest(tc.b);
        if (digestA != digestB) {
          KeepPartedTexts(tc);
          reached.refusal = "the computers parted at " + still + " (" + FirstPartingPartWithSupply(tc.a, tc.b) + ")" +
                            FirstDifference(SharedTextOf(tc.a), SharedTextOf(tc.b), "a", "b") +
                            RefusedLines(tc.a, "a") + RefusedLines(tc.b, "b");
          break;
        }
        if (tc.a.session.GRL().GRLEntryNum != tc.b.session.GRL().GRLEntryNum) {
          reached.refusal = "the record logs' entry numbers parted at " + still;
          break;
        }
        if (atStillPoint) {
          reached.refusal = atStillPoint(tc, still);
          if (!reached.refusal.empty()) break;
        }
      }
      lastEntries = entries;
      if (idle > 3000) {
        reached.refusal = "nothing moves at turn " + std::to_string(static_cast<int>(tc.a.session.Game()->Turn())) +
                          ", phases " + std::to_string(static_cast<int>(Phase(tc.a))) + " and " +
                          std::to_string(static_cast<int>(Phase(tc.b))) + LastShownOf(tc.a) +
                          LastShownOf(tc.b) + Waits(tc.a) + Waits(tc.b);
        break;
      }
    }
    if (reached.refusal.empty() && !atGoal()) reached.refusal = "the step limit was reached";
    reached.turn = static_cast<int>(tc.a.session.Game()->Turn());
    reached.phase = Phase(tc.a);
    reached.entered.erase(reached.entered.begin());
    for (Computer* c : {&tc.a, &tc.b}) {
      for (const auto& call : c->standIns().calls) reached.passedBy.push_back(call.rule);
    }
    return reached;
  }

  static TPhase Phase(Computer& c) { return c.session.Game()->Phase(); }

  // The action the local power takes at an impulse, from the actions the
  // dialog offers it; unset, every power passes.
  std::function<TMPAction(Computer&, const TActionForm&)> chooseAction;

  // Off, the games are compared once at the first still point of each
  // phase, impulse and turn only, as the kept seeds found before were.
  bool comparesEveryRecord = true;

  // Called at each still point once the games are found alike (its name
  // given); a text it returns stops the play as a refusal.
  std::function<std::string(TwoComputers&, const std::string&)> atStillPoint;

  // The units of the lists that the set-up told were not available (or
  // could not read), as the boxes said them (each once per computer that
  // showed it).
  std::vector<std::string> notAvailable;

  static std::string LocalPowerName(Computer& c) {
    const TMajorCountry* local = c.session.Game()->LocalMajorPower();
    return local != nullptr ? MajorPowerName(local->Value) : std::string("?");
  }

 private:
  // What a computer stands waiting in: its digression, Done, deciding and
  // the game dialogs opened last.
  static std::string Waits(Computer& c) {
    const TKROVGame& game = *c.session.Game();
    std::string text = "; digression " + std::to_string(static_cast<int>(game.CurrentDigression)) +
                       (c.session.view.doneEnabled ? ", Done" : "") + (game.LocalDeciding ? ", deciding" : "");
    // The powers the phase waits for, and the power this computer plays now.
    text += ", to decide " + std::to_string(static_cast<int>(game.NeedToDecideMajorPowers));
    if (game.LocalMajorPower() != nullptr) text += ", local " + LocalPowerName(c);
    const auto& dialogs = c.shell().gameDialogs;
    if (!dialogs.empty()) text += ", dialog " + std::to_string(dialogs.back());
    return text;
  }

  // Notes the boxes a computer showed and forgets them: a unit a list
  // names that the game does not give, and a designator the set-up cannot
  // read.
  void NoteNotAvailable(Computer& c) {
    for (const auto& box : c.messages().Shown()) {
      if (box.id == "SetupUnitNotAvailable" || box.id == "SetupSynthOil" || box.id == "SetupUnknownUnitType" ||
          box.id == "SetupConvoyStrength") {
        notAvailable.push_back(LocalPowerName(c) + ": " + box.text);
      }
    }
    c.messages().ClearShown();
  }

  // The lines a computer refused, as its trace told them: a parting often
  // starts at a record one computer could not apply.
  static std::string RefusedLines(Computer& c, const char* name) {
    std::string text;
    int shown = 0;
    for (const auto& line : c.trace().lines) {
      if (line.find("refused") == std::string::npos || ++shown > 5) continue;
      text += std::string("\n  ") + name + " refused: " + line;
    }
    return text;
  }

  // With VELTRANA_PARTED_DIR set, the two shared texts of a parted game are
  // written there (a.txt, b.txt) to be read side by side.
  static void KeepPartedTexts(TwoComputers& tc) {
    const char* folder = std::getenv("VELTRANA_PARTED_DIR");
    if (folder == nullptr) return;
    for (auto [c, name] : {std::pair{&tc.a, "/a.txt"}, std::pair{&tc.b, "/b.txt"}}) {
      std::ofstream(std::string(folder) + name, std::ios::binary) << SharedTextOf(*c);
    }
  }

  // Both computers have applied every line and stand in the same turn,
  // phase and impulse: its name, else empty.
  static std::string StillPoint(TwoComputers& tc) {
    if (TwoComputers::Waiting(tc.a) + TwoComputers::Waiting(tc.b) != 0) return {};
    const TKROVGame& a = *tc.a.session.Game();
    const TKROVGame& b = *tc.b.session.Game();
    if (a.Turn() != b.Turn() || a.Phase() != b.Phase() || a.Impulse() != b.Impulse()) return {};
    // A naval combat's step, the next attacked port's step, the taking up
    // of the next retreating unit, a phase or subphase changing, or a
    // results window's or an air-to-air combat's timer still to run (the
    // combat's first step names who chooses the combat) is not a still
    // point: the computer's next control step takes it.
    for (Computer* c : {&tc.a, &tc.b}) {
      const TKROVGame& g = *c->session.Game();
      const NavalCombatResultsModel* results = NavalCombatResults(c->session);
      const bool navalCombat = g.Phase() == TPhase::pNavalCombatA || g.Phase() == TPhase::pNavalCombatD;
      const bool nextPort =
          g.Phase() == TPhase::pPortAttack && AirMissions(c->session).Pending(TAirMission::amPortAttack);
      const TPhaseLandCombatResolution* land = LandCombatPhase(c->session);
      const bool nextRetreat = g.Phase() == TPhase::pLandCombatResolution && land != nullptr &&
                               land->SubPhase() == TLandCombatResSubPhase::LCRspRetreats && land->MayProcess;
      if ((navalCombat && g.NavalCombatStepReady) || nextPort || nextRetreat || g.PhaseChanging ||
          g.SubPhaseChanging ||
          (results != nullptr && !results->Closed() && results->TimerOn) ||
          (c->session.airToAir != nullptr && c->session.airToAir->TimerOn)) {
        return {};
      }
    }
    return "turn " + std::to_string(static_cast<int>(a.Turn())) + ", impulse " + std::to_string(a.Impulse()) + ", phase " +
           std::to_string(static_cast<int>(a.Phase()));
  }

  // Done pressed again and again at one place of the game (turn, phase,
  // impulse, digression) is a loop a correct play never makes: the play
  // stops at once with where it stood, not at the step limit.
  void NoteDone(Computer& c) {
    const TKROVGame& game = *c.session.Game();
    const auto here = std::tuple{static_cast<int>(game.Turn()), static_cast<int>(game.Phase()),
                                 static_cast<int>(game.Impulse()), static_cast<int>(game.CurrentDigression)};
    auto& [at, count] = dones_[&c == tcA_ ? 0 : 1];
    count = at == here ? count + 1 : 1;
    at = here;
    if (count == kDonesAtOnePlace && doneLoop_.empty()) {
      doneLoop_ = std::string(&c == tcA_ ? "Anna's" : "Ben's") + " computer pressed Done " +
                  std::to_string(count) + " times at turn " + std::to_string(std::get<0>(here)) + ", phase " +
                  std::to_string(std::get<1>(here)) + ", impulse " + std::to_string(std::get<2>(here)) +
                  Waits(c) + LastShownOf(c);
    }
  }
  static constexpr int kDonesAtOnePlace = 500;
  std::pair<std::tuple<int, int, int, int>, int> dones_[2];
  std::string doneLoop_;

  // The units that arrive at the power whose tray is shown in the
  // reinforcement phase: placed once each time the tray opens.
  bool PlaceReinforcements(Computer& c) {
    TSetupForm* tray = ShownTrayOf(c);
    if (tray == nullptr || Phase(c) != TPhase::pReinforcement) {
      trayPlaced_[&c == tcA_ ? 0 : 1] = false;
      return false;
    }
    bool& placed = trayPlaced_[&c == tcA_ ? 0 : 1];
    if (placed) return false;
    // The tray's units are placed once the other computer has taken in the
    // lines sent so far: each tray is then a still point of the phase, where
    // the games compare (and may be restored), not only the other
    // computer's saves holding this one up.
    if (tc_ != nullptr && TwoComputers::Waiting(&c == tcA_ ? tc_->b : tc_->a) > 0) return false;
    placed = true;
    const auto outcome = setup_.PlaceTray(*tc_, c, 100000, {}, {}, false);
    for (const TUnit* unit : outcome.placed) placedReinforcements.push_back(LocalPowerName(c) + ": " + unit->ViewName());
    for (const auto& unit : outcome.unplaced) {
      unplacedReinforcements.push_back(LocalPowerName(c) + ": " + unit.text);
    }
    return true;
  }

  // The action dialog open for the local power: the chosen action is
  // checked and OK pressed. False when none is open or no chooser is set.
  bool ChooseAction(Session& s) {
    if (!chooseAction || tc_ == nullptr || s.Game() == nullptr) return false;
    auto* phase = static_cast<TPhaseChooseAction*>(s.Game()->PhaseObject(TPhase::pChooseAction));
    if (phase == nullptr || !phase->Form || phase->Form->Closed()) return false;
    TActionForm& form = *phase->Form;
    Computer& c = &s == &tc_->a.session ? tc_->a : tc_->b;
    form.ButtonCheck(chooseAction(c, form));
    form.OKClick();
    return true;
  }

  void Step(Computer& c, std::vector<TPhase>& entered) {
    Session& s = c.session;
    SessionScope scope(s);
    const bool linesWaiting = TwoComputers::Waiting(c) > 0;
    if (!linesWaiting && tc_ != nullptr && PlaceReinforcements(c)) {
      // placed
    } else if (!linesWaiting && ShownLendLeaseDialogOf(c)) {
      ShownLendLeaseDialogOf(c)->OkDoneButClick();
    } else if (!linesWaiting && ChooseAction(s)) {
      // an action other than pass chosen for the local power
    } else if (!linesWaiting && AnswerTurnStartDialog(s)) {
      // answered
    } else if (!linesWaiting && s.view.overstackedCorrection) {
      // An overstacked hex: the unit the dialog names goes, hex after hex,
      // then OK - Done.
      auto& dialog = *s.view.overstackedCorrection;
      if (dialog.DestroyEnabled) {
        dialog.DestroyOverButClick();
      } else if (!dialog.OKButClick()) {
        CentralControl(s);
      }
    } else if (!linesWaiting && playsAtSea && naval_.Step(c)) {
      // a move at sea, or an answer in a naval combat
    } else if (!linesWaiting && fliesMissions && air.Act(c)) {
      // a plane flown out on a mission or home
    } else if (!linesWaiting && mover_.ReturnAUnitToBase(c)) {
      // a unit at sea brought home
    } else if (!linesWaiting && playsOnLand && landMover.Play(c)) {
      // a land or rail move, an attack declared, a land combat played on
    } else if (!linesWaiting && breaksDownAndReforms && divisions.Act(c)) {
      // a corps broken down, or two divisions reformed
    } else if (!linesWaiting && s.view.doneEnabled) {
      NoteDone(c);
      DoneCommand(s);
    } else {
      CentralControl(s);
    }
    if (s.Game() != nullptr && entered.back() != s.Game()->Phase()) entered.push_back(s.Game()->Phase());
  }

 public:
  // The game the reinforcements are placed in (set before Play); its
  // lending dialogs are played from the player's seed.
  void Join(TwoComputers& tc) {
    tc_ = &tc;
    tcA_ = &tc.a;
    lending_[0] = PlayLendingDialogs(tc.a, seed_);
    lending_[1] = PlayLendingDialogs(tc.b, seed_ + 1);
    for (Computer* c : {&tc.a, &tc.b}) naval_.AnswerNotionalQuestions(*c);
  }
  // What the player did at the lending dialogs of each computer (0 Anna's,
  // 1 Ben's); null before Join.
  const LendingPlay* Lending(int computer) const { return lending_[computer].get(); }
  // The moves the player made on the map.
  const ScriptedMover& Mover() const { return mover_; }
  // Whether the player moves ships and fights at sea; what it did there.
  bool playsAtSea = false;
  const ScriptedNavalPlayer& Naval() const { return naval_; }
  ScriptedNavalPlayer& Naval() { return naval_; }
  // Units of a reinforcement tray placed, and those that no hex took.
  std::vector<std::string> placedReinforcements;
  std::vector<std::string> unplacedReinforcements;

 private:
  ScriptedSetupPlayer setup_;
  ScriptedMover mover_;
  std::uint32_t seed_;
  ScriptedNavalPlayer naval_{seed_};
  std::shared_ptr<LendingPlay> lending_[2];

 public:
  // With playsOnLand the player makes land and rail moves, declares land
  // attacks and plays the land combats (turn_moves_land.h); else it passes
  // them by with Done.
  bool playsOnLand = false;
  ScriptedLandMover landMover;

 private:
  TwoComputers* tc_ = nullptr;
  Computer* tcA_ = nullptr;
  bool trayPlaced_[2] = {false, false};

 public:
  // Off, every air-mission phase passes with Done; on, the deciding power
  // flies its missions there (the air player's choices from the seed).
  bool fliesMissions = false;
  ScriptedAirPlayer air{seed_};
  // On, the deciding power breaks down a corps and reforms two divisions in
  // the break-down and reform phases (turn_divisions.h).
  bool breaksDownAndReforms = false;
  ScriptedDivisionsPlayer divisions{seed_};
};

// The phases as their ordinals, "3 4 5".
inline std::string PhaseList(const std::vector<TPhase>& phases) { return Ordinals(phases); }

// An action chooser for focused plays: the power takes a combined action
// each time it is asked while at war with another major power; every other
// power passes.
inline auto CombinedWhenAtWar(TMajorCountries power) {
  return [power](Computer& c, const TActionForm& form) {
    if (ScriptedTurnPlayer::LocalPowerName(c) != MajorPowerName(power)) return TMPAction::aPass;
    const TMajorCountry& mover = *c.session.countries->Major(power);
    bool atWar = false;
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      const TMajorCountry* other = c.session.countries->Major(static_cast<TMajorCountries>(mc));
      atWar = atWar || (other != nullptr && other != &mover && mover.GetRelations(other->ID) == TRelations::crWar);
    }
    return atWar && form.ActionEnabled[3] ? TMPAction::aCombined : TMPAction::aPass;
  };
}

}  // namespace veltrana::testing
