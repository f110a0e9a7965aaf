#pragma once
// A focused play on two computers from a scenario's set-up: Anna's computer
// (the originator) holds the Axis, Ben's the Allies. The game is chosen on
// the start form, both players answer through the turn from the player's
// seed (the action confirmations and the questions of a move included) and
// roll their dice from it; every power is set up from the shipped lists,
// and one power takes a combined action each time it is asked while at
// war. The play, its checks and its still points are the test's own.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "countries/major_power_names.h"
#include "game/options.h"
#include "game/phase_types.h"
#include "setup/new_game_fixture.h"
#include "units/unit.h"
#include "support/end_of_turn_answers.h"
#include "support/entry_pools_player.h"
#include "support/restore_both.h"
#include "support/temp_folder.h"
#include "support/turn_actions.h"
#include "support/turn_player.h"
#include "support/two_computers.h"

namespace veltrana::testing {

class FocusedPlay {
 public:
  explicit FocusedPlay(std::uint32_t seed) : player(seed), seed_(seed) {}

  // The scenario chosen on the form (with Rules on besides those it checks
  // itself), both players' answers and dice from the seed, MoreAnswers
  // given on each computer; then the game starts.
  void Start(TScenarioType scenario, std::vector<TOptionalRule> rules = {},
             const std::function<void(Computer&)>& moreAnswers = {}) {
    game.ChooseOnForm(scenario, std::move(rules));
    AnswerThroughTheTurn(tc, seed_);
    for (Computer* c : {&tc.a, &tc.b}) {
      ScriptedActionChooser::AnswerConfirmations(*c);
      ScriptedLandMover::AnswerMoveQuestions(*c);
      if (moreAnswers) moreAnswers(*c);
    }
    RollFromSeed(tc, seed_);
    game.Start();
  }

  // Every power set up (empty, else what went wrong), both players joined,
  // and Power the one that acts: a combined action whenever it is at war.
  std::string SetUpFor(TMajorCountries power) {
    std::string failure = player.SetUp(tc);
    if (!failure.empty()) return failure;
    player.Join(tc);
    player.chooseAction = CombinedWhenAtWar(power);
    return {};
  }

  // At a still point: both games saved into the play's folder as Name and
  // restored. The first restore that changed the game is kept in
  // ChangedByRestore, named by its still point; the failure, if any, is
  // returned (the play stops on it).
  std::string SaveAndRestore(TwoComputers& both, const std::string& name, const std::string& still) {
    const BothRestored restore = SaveAndRestoreBoth(both, folder_, name);
    if (!restore.changed.empty() && changedByRestore.empty()) {
      changedByRestore = "the restore at " + still + ":" + restore.changed;
    }
    return restore.failure;
  }

  // Whether a plane the air player flew was flown in Phase.
  bool FlewIn(TPhase phase) const {
    const std::string mark = "(phase " + std::to_string(static_cast<int>(phase)) + ")";
    return std::any_of(player.air.flown.begin(), player.air.flown.end(),
                       [&](const std::string& plane) { return plane.find(mark) != std::string::npos; });
  }

  // What the air player did, printed for the run's log.
  void PrintAirPlay(const ScriptedTurnPlayer::Reached& reached) {
    for (const auto& unit : player.air.broughtUnder) std::printf("  brought %s\n", unit.c_str());
    for (const auto& plane : player.air.flown) std::printf("  flown %s\n", plane.c_str());
    for (const auto& plane : player.air.returned) std::printf("  home %s\n", plane.c_str());
    std::printf("  asked to fly %s; phases %s\n", player.air.Asked().c_str(), Ordinals(reached.entered).c_str());
  }

  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  ScriptedTurnPlayer player;
  std::string changedByRestore;

 private:
  std::uint32_t seed_;
  TempFolder folder_;
};

// Each unit on the map that Which takes (every one when empty), where it
// stands and how: aboard, flying, invading, disorganized, at sea. Two
// computers holding the same game list the same places.
inline std::vector<std::string> UnitPlaces(Computer& c, const std::function<bool(const TUnit&)>& which = {}) {
  SessionScope scope(c.session);
  std::vector<std::string> places;
  for (std::int32_t id = 0; id < c.session.gameUnits->Count(); ++id) {
    const TUnit* u = c.session.gameUnits->GetItem(id);
    if (u == nullptr || !u->OnMap || (which && !which(*u))) continue;
    places.push_back(u->GetName() + " " + std::to_string(u->Hex().x) + "," + std::to_string(u->Hex().y) +
                     (u->AboardTransport() ? " aboard" : "") + (u->Flying() ? " flying" : "") +
                     (u->Invading() ? " invading" : "") + (u->Disrupted() ? " disrupted" : "") +
                     (u->AtSea ? " at sea" : ""));
  }
  return places;
}

// Planes and land units.
inline bool AirOrLandUnit(const TUnit& u) { return u.IsAirUnit() || u.IsLandUnit(); }

}  // namespace veltrana::testing
