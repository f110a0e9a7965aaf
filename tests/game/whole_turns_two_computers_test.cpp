// Every scenario played on two computers by a scripted player: Anna's
// computer (the originator) holds the Axis, Ben's the Allies. The player sets
// up every power from the shipped set-up lists by clicks on the tray shown at
// its computer, ends each power's set-up, and the two games are compared
// at every still point. The seed of the player's dice, and of the game's
// dice on both computers, is the scenario's own (its turns are played from
// it, saved and restored at every still point where the players may, and
// from the two after it by a player who puts back, takes back and restores
// now and then), or comes from VELTRANA_PLAYER_SEED when set
// (a run that parts is replayed from it); VELTRANA_SEEDS=N plays every
// scenario from N seeds, the first and the N-1 after it, each a test of its
// own. Each scenario is a suite of its own, and each of its played seeds an
// entry of its own in the test run, so that they run side by side.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "game/krov_game.h"
#include "game/phase_types.h"
#include "mapview/globe_pictures.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "recordlog/grl_kind.h"
#include "recordlog/records_air_combat.h"
#include "recordlog/records_try_moves.h"
#include "savegame/phase_texts.h"
#include "setup/new_game_fixture.h"
#include "game/scenario_data.h"
#include "game/setup_groups.h"
#include "game/setup_location.h"
#include "game/setup_tray.h"
#include "ui/end_phase.h"
#include "units/unit.h"
#include "world/map.h"
#include "support/end_of_turn_answers.h"
#include "support/entry_pools_player.h"
#include "support/restore_both.h"
#include "support/scripted_player.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"
#include "support/turn_actions.h"
#include "support/turn_moves_land.h"
#include "support/turn_player.h"
#include "support/two_computers.h"

namespace veltrana::testing {
namespace whole_turns_two_computers_test {

std::uint32_t PlayerSeed(int scenario) {
  if (const char* seed = std::getenv("VELTRANA_PLAYER_SEED")) {
    return static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10));
  }
  return 1000u + static_cast<std::uint32_t>(scenario);
}

std::string ScenarioName(TScenarioType scenario) {
  return std::string(ScenarioTable()[static_cast<std::size_t>(scenario)].Name);
}

// A scenario played from one seed, with the Divisions rule or without it.
// With habits the player puts back, takes back and restores now and then
// (PlayWholeTurns).
// With restores both players save and restore at every still point where
// they may (PlayWholeTurns).
struct TPlayed {
  TScenarioType scenario;
  std::uint32_t seed;
  bool divisions = false;
  bool habits = false;
  bool restores = false;
};

void PrintTo(const TPlayed& play, std::ostream* out) {
  *out << ScenarioName(play.scenario) << (play.divisions ? " with Divisions" : "")
       << (play.habits ? " with habits" : "") << (play.restores ? " restored at every still point" : "")
       << ", seed " << play.seed;
}

// A play's name in the lists of seeds (game/parting_seeds.txt,
// game/open_partings.txt): the scenario's name without spaces, then
// "+Divisions", "+Habits" and "+Restores" for the choices it plays with.
std::string ListedName(TScenarioType scenario, bool divisions, bool habits, bool restores) {
  std::string name = ScenarioName(scenario);
  std::erase_if(name, [](char ch) { return ch == ' '; });
  return name + (divisions ? "+Divisions" : "") + (habits ? "+Habits" : "") + (restores ? "+Restores" : "");
}

// Whether game/open_partings.txt lists the play: a seed that parts the two
// computers still, for a fault not mended yet. It is played there (a suite
// run on demand), not among the scenario's seeds.
bool OpenParting(const std::string& name, std::uint32_t seed) {
  std::ifstream file(std::string(VELTRANA_FIXTURES) + "/game/open_partings.txt");
  for (std::string line; std::getline(file, line);) {
    std::istringstream fields(line);
    std::string listed;
    std::uint32_t listedSeed = 0;
    if (!line.empty() && line[0] != '#' && fields >> listed >> listedSeed && listed == name && listedSeed == seed) {
      return true;
    }
  }
  return false;
}

// The plays of a scenario: Count seeds, or VELTRANA_SEEDS of them, the
// first and those after it. With Mixed the first is played restored at
// every still point and those after it with the player's habits. Of the
// turns played (Turns), a play listed as an open parting is left out (the
// first played plainly then, unless that is listed too), unless
// VELTRANA_SEEDS names the seeds.
std::vector<TPlayed> PlaysOf(TScenarioType scenario, bool divisions = false, int count = 1, bool mixed = false,
                             bool turns = false) {
  const std::uint32_t first = PlayerSeed(static_cast<int>(scenario));
  const char* seeds = std::getenv("VELTRANA_SEEDS");
  if (seeds != nullptr) count = std::max(1, std::atoi(seeds));
  const auto open = [&](const TPlayed& play) {
    return turns && seeds == nullptr &&
           OpenParting(ListedName(scenario, divisions, play.habits, play.restores), play.seed);
  };
  // A play left out is made up by the next seed, so that a scenario still
  // plays Count seeds (two more tried at most).
  std::vector<TPlayed> plays;
  for (int k = 0; static_cast<int>(plays.size()) < count && k < count + 2; ++k) {
    TPlayed play{scenario, first + static_cast<std::uint32_t>(k), divisions, mixed && k > 0, mixed && k == 0};
    if (open(play) && play.restores) play.restores = false;
    if (open(play)) continue;
    plays.push_back(play);
  }
  return plays;
}

std::string PlayName(const ::testing::TestParamInfo<TPlayed>& info) {
  return "Seed" + std::to_string(info.param.seed) + (info.param.habits ? "Habits" : "") +
         (info.param.restores ? "Restores" : "");
}

// The scenario chosen with the optional rules the start form opens with,
// and Divisions when asked (Fascist Tide and Day of Infamy, which the form
// refuses, as the records carry the choices).
void ChooseScenario(TwoComputerGame& game, TScenarioType scenario, bool divisions) {
  std::vector<TOptionalRule> rulesOn;
  if (divisions) rulesOn.push_back(TOptionalRule::Divisions);
  if (scenario == TScenarioType::scFascistTide || scenario == TScenarioType::scDayOfInfamy) {
    game.ChooseDirectly(scenario, rulesOn);
  } else {
    game.ChooseOnForm(scenario, rulesOn);
  }
}

std::string PlayTrace(TScenarioType scenario, std::uint32_t seed, bool divisions) {
  return ScenarioName(scenario) + (divisions ? " with Divisions" : "") + ", player seed " + std::to_string(seed);
}

class EveryScenarioOnTwoComputers : public ::testing::TestWithParam<TPlayed> {};

// The set-up of every power, tray after tray, on the computer of its player,
// with the optional rules the start form opens with (and Divisions in the
// plays that choose it): every unit of every list there to be placed (no
// "… not available." box on either computer) and placed, the games alike
// after each tray, and the set-up ends in the initiative phase of the first
// turn.
TEST_P(EveryScenarioOnTwoComputers, IsSetUpWholeFromTheShippedListsToTheInitiative) {
  const TScenarioType scenario = GetParam().scenario;
  const std::uint32_t seed = GetParam().seed;
  SCOPED_TRACE(PlayTrace(scenario, seed, GetParam().divisions));
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  ChooseScenario(game, scenario, GetParam().divisions);
  AnswerAsAPlayer(tc.a);
  AnswerAsAPlayer(tc.b);
  PlayEntryPoolsDialogs(tc.a);
  PlayEntryPoolsDialogs(tc.b);
  RollFromSeed(tc, seed);
  game.Start();
  ScriptedTurnPlayer player(seed);
  const std::string stopped = player.SetUp(tc);
  for (const auto& box : player.notAvailable) ADD_FAILURE() << "set-up box: " << box;
  ASSERT_EQ(stopped, "");
  for (Computer* c : {&tc.a, &tc.b}) {
    EXPECT_EQ(c->session.Game()->Phase(), TPhase::pInitiative);
  }
  EXPECT_EQ(tc.a.session.GRL().GRLEntryNum, tc.b.session.GRL().GRLEntryNum);
}

// The turns a scenario plays: two of Global War, one of each other, through
// the reinforcement phase that opens the next; VELTRANA_TURNS plays that
// many of every scenario (to the initiative of the turn that many turns on).
int TurnsToPlay(TScenarioType scenario) {
  if (const char* turns = std::getenv("VELTRANA_TURNS")) return std::max(1, std::atoi(turns));
  return scenario == TScenarioType::scGlobalWar ? 2 : 1;
}

// One line of what a played game met, for the notes of a run: the phases
// entered (in the order first entered, with how often), the record kinds
// the two computers sent each other in the turns (code, number and count),
// and each box a rule refused something with (its id and text, with how
// often), then where the play stopped if it did not reach its end.
std::string MetLine(TwoComputers& tc, const std::vector<TPhase>& entered, std::size_t sentBeforeA,
                    std::size_t sentBeforeB, const std::string& stopped) {
  std::vector<TPhase> order;
  std::map<TPhase, int> times;
  for (const TPhase phase : entered) {
    if (times[phase]++ == 0) order.push_back(phase);
  }
  std::string phases;
  for (const TPhase phase : order) {
    phases += (phases.empty() ? "" : ", ") + std::string(PhaseName(phase));
    if (times[phase] > 1) phases += " x" + std::to_string(times[phase]);
  }
  std::map<int, int> kindsSent;
  for (auto [c, from] : {std::pair{&tc.a, sentBeforeA}, std::pair{&tc.b, sentBeforeB}}) {
    const auto& sent = c->transport().sent;
    for (std::size_t i = from; i < sent.size(); ++i) ++kindsSent[std::atoi(sent[i].c_str())];
  }
  std::string kinds;
  for (const auto& [kind, count] : kindsSent) {
    const TGRLKind* known = GRLKinds().Find(static_cast<TGRLKindId>(kind));
    kinds += (kinds.empty() ? "" : ", ") + (known != nullptr ? known->Code() : std::string("?")) + " " +
             std::to_string(kind) + " x" + std::to_string(count);
  }
  std::map<std::string, int> refusals;
  for (Computer* c : {&tc.a, &tc.b}) {
    for (const auto& box : c->messages().Shown()) {
      if (box.kind == platform::MessageKind::Error || box.kind == platform::MessageKind::Warning) {
        ++refusals[box.id + " \"" + box.text + "\""];
      }
    }
  }
  std::string refused;
  for (const auto& [box, count] : refusals) {
    refused += (refused.empty() ? "" : "; ") + box + (count > 1 ? " x" + std::to_string(count) : "");
  }
  return "phases entered: " + phases + " | record kinds met: " + kinds +
         " | refusals met: " + (refused.empty() ? "none" : refused) + (stopped.empty() ? "" : " | stopped: " + stopped);
}

// Whole turns played on two computers by the scripted player, from the
// set-up to the initiative of the turn after them: the games alike at every
// still point, no rule met that is not built yet, and each reached phase
// entered on both computers alike.
// AutoSavePhases, when not empty, names the phases restored from the
// automatic saves in place of VELTRANA_RESTORE_PHASES and
// VELTRANA_RESTORE_AUTOSAVES.
// With habits the player changes its mind as an outside player does: now
// and then it puts back units it picked up, takes back a move it made, and
// both players save and restore the game at a still point chosen by the
// dice. With everyStillPoint both save and restore at every still point
// where they may, each restored game saving as the game it was saved from.
struct TPlayHabits {
  bool habits = false;
  bool everyStillPoint = false;
  // Off, the games are compared at the first still point of each phase only.
  bool comparesEveryRecord = true;
};

void PlayWholeTurns(TScenarioType scenario, std::uint32_t seed, int turns, bool divisions = false,
                    const std::set<TPhase>& autoSavePhases = {}, TPlayHabits how = {}) {
  SCOPED_TRACE(PlayTrace(scenario, seed, divisions));
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  ChooseScenario(game, scenario, divisions);
  // The automatic saves are written at every phase and never read back here.
  tc.a.files().keepBytes = false;
  tc.b.files().keepBytes = false;
  // Nor are the small maps' colours looked at.
  tc.a.scripted.views().keepsMapColors = false;
  tc.b.scripted.views().keepsMapColors = false;
  int unitsBuilt = 0;
  AnswerThroughTheTurn(tc, seed, &unitsBuilt);
  for (Computer* c : {&tc.a, &tc.b}) {
    ScriptedActionChooser::AnswerConfirmations(*c);
    ScriptedLandMover::AnswerMoveQuestions(*c);
  }
  RollFromSeed(tc, seed);
  game.Start();
  // With VELTRANA_PARTED_DIR set, each computer logs the record lines it
  // makes there (a-made.txt, b-made.txt), those it does not send among them.
  if (const char* dir = std::getenv("VELTRANA_PARTED_DIR")) {
    for (auto [c, name] : {std::pair{&tc.a, "/a-made.txt"}, std::pair{&tc.b, "/b-made.txt"}}) {
      TGRLState& grl = c->session.GRL();
      grl.RecordLogFile.open(std::string(dir) + name, std::ios::binary);
      grl.RecordLogOn = grl.RecordLogOpen = static_cast<bool>(grl.RecordLogFile);
    }
  }
  ScriptedTurnPlayer player(seed);
  ASSERT_EQ(player.SetUp(tc), "");
  player.Join(tc);
  // Each power's action from the player's dice, and its land war played.
  ScriptedActionChooser actions(seed);
  player.chooseAction = [&actions](Computer& c, const TActionForm& form) { return actions(c, form); };
  player.playsOnLand = true;
  // The powers at war on land seek each other, attack, retreat and advance
  // (turn_moves_land.h), in every scenario.
  player.landMover.landWar = true;
  actions.seeksFronts = true;
  // Ships go to sea and fight in every scenario; a power with land moves
  // now and then loads a land unit onto a transport in port, sails beside
  // an enemy coast and goes ashore there in the invasion phase.
  player.playsAtSea = true;
  player.Naval().loadPercent = 50;
  // The deciding power flies its air missions in every scenario: port
  // attack (each port's losses window answered on both computers),
  // strategic and carpet bombing, ground strike, air transport and paradrop
  // (a unit of the plane's hex loaded from its unit menu, landed where
  // asked), and ground support on both sides of the impulse's land combats
  // (their results acknowledged on both computers).
  player.fliesMissions = true;
  player.air.missions = {TPhase::pPortAttack,   TPhase::pStrategicBombardment, TPhase::pCarpetBombing,
                         TPhase::pGroundStrike, TPhase::pAirTransport,         TPhase::pParadrop,
                         TPhase::pGroundSupport};
  // The powers asked to intercept a mission intercept it or pass by, from
  // the player's dice, and the air-to-air combats that follow are fought.
  player.air.intercepts = true;
  for (Computer* c : {&tc.a, &tc.b}) {
    ScriptedAirPlayer::AcknowledgeAirAttacks(*c);
    ScriptedAirPlayer::LandAirTransportedUnits(*c);
  }
  // A power with air missions and land moves first brings a unit under one
  // of its air transports, which then carries it.
  player.air.bringsCargo = true;
  // With Divisions the deciding power breaks down a corps and reforms two
  // divisions where the rules offer it.
  player.breaksDownAndReforms = true;
  player.comparesEveryRecord = how.comparesEveryRecord;
  player.landMover.habits.on = how.habits;
  player.Naval().habits.on = how.habits;
  std::mt19937 restoreDice(seed ^ 0x2E57u);
  int restoredAtRandom = 0;
  int restoredEverywhere = 0;
  std::map<std::tuple<int, int, TPhase>, int> restoresInPhase;
  const int first = static_cast<int>(tc.a.session.Game()->Turn());
  // In the middle of each turn both players save the game and restore it,
  // and play on from the restored games: at the first still point from the
  // weather of an impulse to its action choice where both players may save
  // (the weather alone may pass with none), and at the first still point
  // from the break-down phase on where a player may save, if there is one
  // (without Divisions the break-down and reform phases end at once;
  // VELTRANA_RESTORE_PHASES, the phases' ordinals, names others in place of
  // both). Each restored game saves as the game it was saved from. With
  // VELTRANA_RESTORE_AUTOSAVES set as well, each computer restores instead
  // its last automatic save of the phase in the impulse, at the phase's
  // first still point, whether or not a player may save there: the two
  // games go back to that save and on alike from it.
  TempFolder folder;
  std::vector<std::string> restoredAt;
  std::string changedByRestore;
  std::set<std::pair<int, TPhase>> restoredPhases;
  std::set<TPhase> restorePhases;
  bool restoredEarly = false;
  bool restoredLate = false;
  if (const char* phases = std::getenv("VELTRANA_RESTORE_PHASES")) {
    std::istringstream list(phases);
    for (int phase = 0; list >> phase;) restorePhases.insert(static_cast<TPhase>(phase));
  }
  if (!autoSavePhases.empty()) restorePhases = autoSavePhases;
  const bool fromAutoSaves =
      !autoSavePhases.empty() || (std::getenv("VELTRANA_RESTORE_AUTOSAVES") != nullptr && !restorePhases.empty());
  // The automatic saves of each computer in a phase restored, by the entry
  // number of the save record they were written at (header line 5), with
  // the turn, impulse and phase they were made in: each computer writes one
  // at a record of the master's, and one of its own where its power saves.
  struct TAutoSaved {
    std::tuple<int, int, TPhase> at{-1, -1, TPhase::pNone};
    std::map<long, std::string> byEntry;
  };
  TAutoSaved autoSaved[2];
  for (int i = 0; fromAutoSaves && i < 2; ++i) {
    Computer& c = i == 0 ? tc.a : tc.b;
    c.files().keepBytes = true;
    c.files().written = [&c, &saved = autoSaved[i], &restorePhases](const std::string& path) {
      std::string& bytes = c.files().files[path];
      const TKROVGame* g = c.session.Game();
      if (path.find("/AutoSave/") != std::string::npos && g != nullptr && restorePhases.contains(g->Phase())) {
        const std::tuple<int, int, TPhase> at{static_cast<int>(g->Turn()), g->Impulse(), g->Phase()};
        if (saved.at != at) saved = {at, {}};
        std::istringstream lines(bytes);
        std::string line;
        for (int n = 0; n < 5; ++n) std::getline(lines, line);
        const std::size_t comma = line.find(',');
        if (comma != std::string::npos) saved.byEntry[std::atol(line.c_str() + comma + 1)] = bytes;
      }
      // The saved games' megabytes go once kept; the screen layouts the
      // restores read back keep theirs.
      if (platform::HasExtension(path, "GAM")) std::string().swap(bytes);
    };
  }
  // In the whole world's game the global map's five pictures follow every
  // change of a hex on both computers (made after the set-up, and again after
  // a restore that left the game they were made for).
  // The pictures are checked in Global War without divisions: with them the
  // units picture is not kept current yet (a stack's colour changes with no
  // notice to the pictures).
  const bool pictured = scenario == TScenarioType::scGlobalWar && !divisions;
  const auto picture = [&tc, pictured] {
    for (Computer* c : {&tc.a, &tc.b}) {
      if (!pictured || GlobePicturesOf(c->session) != nullptr) continue;
      SessionScope scope(c->session);
      c->scripted.views().globeSession = &c->session;
      CreateGlobePictures(c->session);
    }
  };
  picture();
  player.atStillPoint = [&](TwoComputers& both, const std::string& still) -> std::string {
    picture();
    const TKROVGame& g = *both.a.session.Game();
    const std::pair<int, TPhase> here{static_cast<int>(g.Turn()), g.Phase()};
    const bool late = here.first != first || here.second >= TPhase::pBreakDown;
    const bool early = here.second >= TPhase::pWeather && here.second <= TPhase::pChooseAction;
    const bool wanted = restorePhases.empty() ? (early || late) : restorePhases.contains(here.second);
    if (wanted && fromAutoSaves) {
      const std::tuple<int, int, TPhase> now{here.first, g.Impulse(), here.second};
      if (restoredPhases.contains(here) || autoSaved[0].at != now || autoSaved[1].at != now) return {};
      // The last save record both computers wrote a file at.
      auto entry = autoSaved[0].byEntry.rbegin();
      while (entry != autoSaved[0].byEntry.rend() && !autoSaved[1].byEntry.contains(entry->first)) ++entry;
      if (entry == autoSaved[0].byEntry.rend()) return {};
      restoredPhases.insert(here);
      restoredAt.push_back(still + " (automatic saves of entry " + std::to_string(entry->first) + ")");
      const std::string texts[2] = {entry->second, autoSaved[1].byEntry.at(entry->first)};
      return RestoreBothFromAutoSaves(both, folder, "AutoSaved" + std::to_string(restoredAt.size()), texts);
    }
    // At a still point the dice choose (three times at most), or at every
    // one, the game is saved and restored where both players may save; at
    // every one, three times at most in one phase of an impulse (a restore
    // that starts its phase again makes records, and so a new still point).
    const bool atRandom = how.habits && restoredAtRandom < 3 && restoreDice() % 30 == 0;
    const auto phaseNow = std::tuple{here.first, g.Impulse(), here.second};
    const bool everywhere = how.everyStillPoint && restoresInPhase[phaseNow] < 3;
    if ((atRandom || everywhere) && !fromAutoSaves && BothMaySave(both)) {
      restoresInPhase[phaseNow] += everywhere;
      restoredAtRandom += atRandom;
      restoredEverywhere += everywhere;
      if (atRandom) restoredAt.push_back(still + " (a still point chosen by the dice)");
      const BothRestored restore =
          SaveAndRestoreBoth(both, folder, "Still" + std::to_string(restoredAtRandom + restoredEverywhere));
      if (!restore.changed.empty() && changedByRestore.empty()) {
        changedByRestore = "the restore at " + still + ":" + restore.changed;
      }
      return restore.failure;
    }
    if (!wanted || !BothMaySave(both)) return {};
    if (restorePhases.empty()) {
      if (late ? restoredLate : restoredEarly) return {};
      restoredLate = restoredLate || late;
      restoredEarly = restoredEarly || !late;
    } else if (restoredPhases.contains(here)) {
      return {};
    }
    restoredPhases.insert(here);
    restoredAt.push_back(still);
    const BothRestored restore = SaveAndRestoreBoth(both, folder, "MidTurn" + std::to_string(restoredAt.size()));
    if (!restore.changed.empty() && changedByRestore.empty()) {
      changedByRestore = "the restore at " + still + ":" + restore.changed;
    }
    return restore.failure;
  };
  const std::size_t sentBeforeA = tc.a.transport().sent.size();
  const std::size_t sentBeforeB = tc.b.transport().sent.size();
  const auto reached = player.Play(tc, (first + turns) % 6, TPhase::pInitiative, 400000 * turns);
  if (restorePhases.empty() && !how.everyStillPoint) {
    EXPECT_TRUE(restoredEarly) << "not restored from an impulse's weather to its action choice";
  }
  if (how.everyStillPoint) {
    EXPECT_GT(restoredEverywhere, 0) << "no still point where both players may save";
    std::printf("  saved and restored at %d still points\n", restoredEverywhere);
  }
  if (how.habits) {
    std::printf("  put back %zu, taken back %zu\n",
                player.landMover.habits.putBack.size() + player.Naval().habits.putBack.size(),
                player.landMover.habits.undone.size() + player.Naval().habits.undone.size());
    for (const auto& unit : player.landMover.habits.undone) std::printf("  taken back %s\n", unit.c_str());
    for (const auto& unit : player.Naval().habits.undone) std::printf("  taken back %s\n", unit.c_str());
  }
  // Each phase named restored in some turn (the first turn's initiative
  // comes before the play, so only the next one's is).
  for (const TPhase phase : restorePhases) {
    EXPECT_TRUE(std::any_of(restoredPhases.begin(), restoredPhases.end(),
                            [phase](const auto& at) { return at.second == phase; }))
        << "not restored in phase " << static_cast<int>(phase);
  }
  std::printf("%s%s, seed %u, %d turn%s: %s\n", ScenarioName(scenario).c_str(), divisions ? " with Divisions" : "",
              seed, turns, turns > 1 ? "s" : "",
              MetLine(tc, reached.entered, sentBeforeA, sentBeforeB, reached.refusal).c_str());
  std::printf("  reached turn %d phase %d after %d still points; phases in order %s\n", reached.turn,
              static_cast<int>(reached.phase), reached.comparisons, Ordinals(reached.entered).c_str());
  // What a rerun from the same seed must print alike: the records made and
  // the game they made.
  std::printf("  %d records, game digest %016llx\n", static_cast<int>(tc.a.session.GRL().GRLEntryNum),
              static_cast<unsigned long long>(TwoComputers::Digest(tc.a)));
  for (const auto& still : restoredAt) std::printf("  restored at %s\n", still.c_str());
  // Where the phases after the impulses pass without a still point where a
  // player may save (Guadalcanal, without Divisions), there is no late one.
  if (restorePhases.empty() && !restoredLate) std::printf("  no restore after the impulses\n");
  // A restored game saves as the game it was saved from.
  EXPECT_EQ(changedByRestore, "") << "a restore changed the game";
  std::printf("  %zu reinforcements placed\n", player.placedReinforcements.size());
  for (const auto& unit : player.unplacedReinforcements) std::printf("  unplaced %s\n", unit.c_str());
  std::printf("  %zu units returned to base, %d units built in production\n", player.Mover().moved.size(),
              unitsBuilt);
  std::printf("  lending dialogs shown %d and %d, agreements made %d and %d\n", player.Lending(0)->shown,
              player.Lending(1)->shown, player.Lending(0)->agreementsMade, player.Lending(1)->agreementsMade);
  for (const auto& unit : player.Mover().stranded) std::printf("  stranded %s\n", unit.c_str());
  const ScriptedLandMover& land = player.landMover;
  std::printf("  actions taken %d, passed %d; %zu land moves, %zu rail moves, %zu attacks declared, %d combats "
              "resolved, %d losses marked, %d retreats dropped, %zu advances\n",
              actions.acted, actions.passed, land.landMoves.size(), land.railMoves.size(), land.attacks.size(),
              land.resolved, land.lossesMarked, land.retreats, land.advances.size());
  for (const auto& action : actions.taken) std::printf("  action %s\n", action.c_str());
  for (const auto& attack : land.attacks) std::printf("  attack %s\n", attack.c_str());
  for (const auto& unit : player.divisions.brokenDown) std::printf("  broken down %s\n", unit.c_str());
  for (const auto& unit : player.divisions.reformed) std::printf("  reformed %s\n", unit.c_str());
  for (const auto& advance : land.advances) std::printf("  advanced %s\n", advance.c_str());
  for (const auto& unit : player.Naval().loaded) std::printf("  loaded %s\n", unit.c_str());
  for (const auto& unit : player.Naval().sailedLoaded) std::printf("  sailed %s\n", unit.c_str());
  for (const auto& unit : player.Naval().invasions) std::printf("  invaded %s\n", unit.c_str());
  for (const auto& answer : player.Naval().NotionalAnswers()) std::printf("  notional: %s\n", answer.c_str());
  if (player.fliesMissions) {
    std::printf("  %zu planes flown out, %zu home, %zu stranded, %zu destroyed with no base left; asked to fly "
                "(phase/air subphase) %s\n",
                player.air.flown.size(), player.air.returned.size(), player.air.stranded.size(),
                player.air.destroyed.size(), player.air.Asked().c_str());
    for (const auto& plane : player.air.flown) std::printf("  flown %s\n", plane.c_str());
    std::printf("  %zu interceptors flown, %d interceptions passed, %zu planes home from an air-to-air combat; "
                "asked in order %s\n",
                player.air.intercepted.size(), player.air.interceptionsPassed, player.air.returnedFromCombat.size(),
                player.air.AskedInOrder().c_str());
    for (const auto& plane : player.air.intercepted) std::printf("  intercepted %s\n", plane.c_str());
    for (const auto& planes : player.air.unsent) std::printf("  not sent %s\n", planes.c_str());
    // A plane the rules take over a hex flies there when the player drops it.
    for (const auto& plane : player.air.putBack) ADD_FAILURE() << "put back unflown: " << plane;
    // The attacker's missions and escorts are asked before the defender's
    // interceptors, and those before the attacker's fighters against them.
    EXPECT_TRUE(player.air.AskedInSequence()) << player.air.AskedInOrder();
  }
  EXPECT_EQ(reached.refusal, "");
  if (pictured) {
    // The pictures alike on both computers, and as a fresh colouring of each
    // world shows it.
    TGlobePictures* pictures[2] = {GlobePicturesOf(tc.a.session), GlobePicturesOf(tc.b.session)};
    ASSERT_NE(pictures[0], nullptr);
    ASSERT_NE(pictures[1], nullptr);
    for (int i = 0; i < 2; ++i) {
      Computer& c = i == 0 ? tc.a : tc.b;
      SessionScope scope(c.session);
      TGlobePictures fresh;
      fresh.ConvoyCountry = pictures[i]->ConvoyCountry;
      RebuildTerrainMap(c.session, fresh);
      for (int m = 0; m < kGlobeMapCount; ++m) {
        EXPECT_TRUE(pictures[i]->Maps[m] == fresh.Maps[m]) << "computer " << i << ", picture " << m;
      }
      c.scripted.views().globeSession = nullptr;
    }
    for (int m = 0; m < kGlobeMapCount; ++m) {
      EXPECT_TRUE(pictures[0]->Maps[m] == pictures[1]->Maps[m]) << "picture " << m;
    }
  }
  // The land war was played: its phases entered, and a land move sent.
  for (const TPhase phase : {TPhase::pLandMovement, TPhase::pLandCombatDeclaration, TPhase::pLandCombatResolution}) {
    EXPECT_NE(std::find(reached.entered.begin(), reached.entered.end(), phase), reached.entered.end())
        << "phase " << PhaseName(phase) << " not entered";
  }
  int landMovesSent = 0;
  int railMovesSent = 0;
  int attacksSent = 0;
  int airCombatRoundsSent = 0;
  for (auto [c, from] : {std::pair{&tc.a, sentBeforeA}, std::pair{&tc.b, sentBeforeB}}) {
    const auto& sent = c->transport().sent;
    for (std::size_t i = from; i < sent.size(); ++i) {
      const int kind = std::atoi(sent[i].c_str());
      landMovesSent += kind == TRL_TLM::Kind;
      railMovesSent += kind == TRL_TRM::Kind;
      attacksSent += kind == TRL_TLA::Kind;
      airCombatRoundsSent += kind == TRL_ACRd::Kind;
    }
  }
  // In Lebensraum and Decline and Fall (their own seeds) the Commonwealth
  // intercepts a mission over its ports and the air-to-air combat that
  // follows is fought on both computers.
  if (player.air.intercepts && ((scenario == TScenarioType::scLebensraum && seed == 1005u) ||
                                (scenario == TScenarioType::scDeclineAndFall && seed == 1009u))) {
    EXPECT_FALSE(player.air.intercepted.empty()) << "no interceptor flew";
    EXPECT_GT(airCombatRoundsSent, 0) << "no air-to-air combat fought";
  }
  // Where Germany and the USSR face each other at war from the start, the
  // powers at the front attack.
  if (player.playsOnLand && scenario == TScenarioType::scBarbarossa) {
    EXPECT_GT(attacksSent, 0) << "no land attack declared";
  }
  if (player.playsOnLand) {
    EXPECT_GT(landMovesSent, 0) << "no land move sent";
  }
  // In Darkness Before the Dawn (its own seed) Germany and Italy bring a
  // unit under an air transport and fly it in the air transport phase.
  if (scenario == TScenarioType::scDarkness && seed == 1008u) {
    const std::string carrying = "(phase " + std::to_string(static_cast<int>(TPhase::pAirTransport)) + ")";
    EXPECT_TRUE(std::any_of(player.air.flown.begin(), player.air.flown.end(),
                            [&](const std::string& plane) { return plane.find(carrying) != std::string::npos; }))
        << "no loaded air transport flew";
  }
  // Where the powers with a land action stand in cities on the railways
  // from the start (Barbarossa, Global War), a rail move was sent too.
  if (player.playsOnLand && (scenario == TScenarioType::scBarbarossa || scenario == TScenarioType::scGlobalWar)) {
    EXPECT_GT(railMovesSent, 0) << "no rail move sent";
  }
  // With VELTRANA_PARTED_DIR set, the record lines each computer sent are
  // kept there beside the two shared texts of a game that stopped.
  if (const char* folder = std::getenv("VELTRANA_PARTED_DIR"); folder != nullptr && !reached.refusal.empty()) {
    for (auto [c, name] : {std::pair{&tc.a, "/a-sent.txt"}, std::pair{&tc.b, "/b-sent.txt"}}) {
      std::ofstream lines(std::string(folder) + name, std::ios::binary);
      for (const auto& line : c->transport().sent) lines << line << "\n";
    }
  }
  // A played turn passes by no stand-in. Each one met is named once, with
  // what it was asked (a dialog of the end of the turn not built yet by its
  // number: 36 the oil's use, 46 the production planning).
  std::set<std::string> met;
  for (Computer* c : {&tc.a, &tc.b}) {
    for (const auto& call : c->standIns().calls) {
      std::string asked = call.rule;
      for (const auto& arg : call.args) asked += " " + arg;
      if (met.insert(asked).second) ADD_FAILURE() << "a stand-in was met: " << asked;
    }
  }
}

class ScenarioTurnsOnTwoComputers : public ::testing::TestWithParam<TPlayed> {};

TEST_P(ScenarioTurnsOnTwoComputers, PlayTheirTurnsWhole) {
  PlayWholeTurns(GetParam().scenario, GetParam().seed, TurnsToPlay(GetParam().scenario), GetParam().divisions, {},
                 {.habits = GetParam().habits, .everyStillPoint = GetParam().restores});
}

// The seeds that once made the two computers part, kept in
// game/parting_seeds.txt with the fault each found (mended since), are
// played again as the whole-turn play does: each plays alike to its end.
// A kept line of parting_seeds.txt: the scenario's name without spaces
// (followed by "+Divisions" for a game with that rule, by "+Habits" for a
// game whose player puts back, takes back and restores, by "+Restores" for a
// game saved and restored at every still point, by "+PerPhase" for a game
// compared once a phase only (a seed kept before the games were compared at
// every still point, that parts there still: open_partings.txt lists it
// again without), and by
// "+AutoSaves:P:Q..." for a game restored from the automatic saves in the
// phases of ordinals P, Q, ...), the seed and the turns played; scenario is -1
// for a name no scenario has, and read is false for a choice not known.
struct TKeptSeed {
  std::string line;
  std::string name;
  std::uint32_t seed = 0;
  int turns = 0;
  int scenario = -1;
  bool divisions = false;
  bool habits = false;
  bool restores = false;
  bool perPhase = false;
  std::set<TPhase> autoSavePhases;
  bool read = false;
};

// The kept lines, each replayed as a test of its own so that the runs go
// side by side; none when the file is missing (KeptSeedsOnTwoComputers
// fails then).
std::vector<TKeptSeed> KeptSeeds(const char* list = "parting_seeds.txt") {
  std::vector<TKeptSeed> kept;
  std::ifstream file(std::string(VELTRANA_FIXTURES) + "/game/" + list);
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    TKeptSeed seed;
    seed.line = line;
    std::istringstream fields(line);
    seed.read = static_cast<bool>(fields >> seed.name >> seed.seed >> seed.turns);
    std::string scenario = seed.name;
    if (const std::size_t plus = scenario.find('+'); plus != std::string::npos) {
      std::istringstream choices(scenario.substr(plus + 1));
      scenario.erase(plus);
      for (std::string choice; std::getline(choices, choice, '+');) {
        if (choice == "Divisions") {
          seed.divisions = true;
        } else if (choice == "Habits") {
          seed.habits = true;
        } else if (choice == "Restores") {
          seed.restores = true;
        } else if (choice == "PerPhase") {
          seed.perPhase = true;
        } else if (choice.starts_with("AutoSaves:") && choice.size() > 10) {
          std::istringstream phases(choice.substr(10));
          for (std::string phase; std::getline(phases, phase, ':');) {
            const int ordinal = std::atoi(phase.c_str());
            if (ordinal <= 0 || ordinal >= static_cast<int>(TPhase::pNone)) seed.read = false;
            seed.autoSavePhases.insert(static_cast<TPhase>(ordinal));
          }
        } else {
          seed.read = false;
        }
      }
    }
    for (int s = 0; s < kScenarioCount; ++s) {
      std::string known = ScenarioName(static_cast<TScenarioType>(s));
      std::erase_if(known, [](char ch) { return ch == ' '; });
      if (known == scenario) seed.scenario = s;
    }
    kept.push_back(seed);
  }
  return kept;
}

void PrintTo(const TKeptSeed& kept, std::ostream* out) { *out << kept.line; }

std::string KeptSeedName(const ::testing::TestParamInfo<TKeptSeed>& info) {
  std::string name = std::to_string(info.index) + "_" + info.param.name + "_" +
                     std::to_string(info.param.seed);
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

TEST(KeptSeedsOnTwoComputers, AreReadFromTheirFile) {
  std::ifstream file(std::string(VELTRANA_FIXTURES) + "/game/parting_seeds.txt");
  ASSERT_TRUE(file) << "no parting_seeds.txt";
  const std::vector<TKeptSeed> kept = KeptSeeds();
  EXPECT_GT(kept.size(), 0u) << "no seed kept";
  // The open partings' lines read alike.
  for (const std::vector<TKeptSeed>& list : {kept, KeptSeeds("open_partings.txt")}) {
    for (const TKeptSeed& seed : list) {
      EXPECT_TRUE(seed.read) << seed.line;
      EXPECT_GE(seed.scenario, 0) << "no scenario " << seed.name;
    }
  }
}

class PartingSeedsOnTwoComputers : public ::testing::TestWithParam<TKeptSeed> {};

TEST_P(PartingSeedsOnTwoComputers, PlayAlikeNow) {
  const TKeptSeed& kept = GetParam();
  ASSERT_TRUE(kept.read) << kept.line;
  ASSERT_GE(kept.scenario, 0) << "no scenario " << kept.name;
  PlayWholeTurns(static_cast<TScenarioType>(kept.scenario), kept.seed, kept.turns, kept.divisions,
                 kept.autoSavePhases,
                 {.habits = kept.habits, .everyStillPoint = kept.restores, .comparesEveryRecord = !kept.perPhase});
}

INSTANTIATE_TEST_SUITE_P(Kept, PartingSeedsOnTwoComputers, ::testing::ValuesIn(KeptSeeds()),
                         KeptSeedName);

// The seeds that part the two computers still (game/open_partings.txt, the
// fault each finds, not mended yet), left out of the scenarios' seeds and
// played on demand (--gtest_also_run_disabled_tests): each plays alike to
// its end once its fault is mended, and its line then moves to
// parting_seeds.txt.
class DISABLED_OpenPartingsOnTwoComputers : public ::testing::TestWithParam<TKeptSeed> {};

TEST_P(DISABLED_OpenPartingsOnTwoComputers, PlayAlikeNow) {
  const TKeptSeed& open = GetParam();
  ASSERT_TRUE(open.read) << open.line;
  ASSERT_GE(open.scenario, 0) << "no scenario " << open.name;
  PlayWholeTurns(static_cast<TScenarioType>(open.scenario), open.seed, open.turns, open.divisions,
                 open.autoSavePhases, {.habits = open.habits, .everyStillPoint = open.restores});
}

INSTANTIATE_TEST_SUITE_P(Open, DISABLED_OpenPartingsOnTwoComputers,
                         ::testing::ValuesIn(KeptSeeds("open_partings.txt")), KeptSeedName);

// A run is replayed from its seed: Guadalcanal played twice from the same
// seed through the initiative and the weather of the first impulse, the
// rolls that decide how the turn goes, makes the same game with the same
// records.
TEST(ScenarioTurnsFromASeed, PlayAlikeFromTheSameSeed) {
  const auto playToTheFirstAction = [] {
    TwoComputerGame game;
    TwoComputers& tc = game.tc;
    game.ChooseOnForm(TScenarioType::scGuadalcanal);
    AnswerTurnQuestions(tc.a);
    AnswerTurnQuestions(tc.b);
    PlayEntryPoolsDialogs(tc.a);
    PlayEntryPoolsDialogs(tc.b);
    RollFromSeed(tc, 1001);
    game.Start();
    ScriptedTurnPlayer player(1001);
    EXPECT_EQ(player.SetUp(tc), "");
    player.Join(tc);
    const int turn = static_cast<int>(tc.a.session.Game()->Turn());
    const auto reached = player.Play(tc, turn, TPhase::pChooseAction);
    EXPECT_EQ(reached.refusal, "");
    return std::pair{TwoComputers::Digest(tc.a), tc.a.transport().sent};
  };
  const auto first = playToTheFirstAction();
  const auto second = playToTheFirstAction();
  EXPECT_EQ(first.first, second.first);
  // The first record line sent otherwise, if any.
  const auto [one, other] = std::mismatch(first.second.begin(), first.second.end(), second.second.begin(),
                                          second.second.end());
  EXPECT_TRUE(one == first.second.end() && other == second.second.end())
      << "line " << (one - first.second.begin()) << ": " << (one != first.second.end() ? *one : "(none)")
      << " | " << (other != second.second.end() ? *other : "(none)");
}

// Each scenario a suite of its own, its set-up (also with the Divisions
// rule: each city's group fits the city's stacking, as Ulan-Bator and Hanoi,
// each small country's its hexes, as Crete) and its turns, so that each is
// an entry of its own in the test run. Every scenario's shipped lists set
// up whole (Darkness and Decline and Fall hold the German-Soviet start line
// and add the Commonwealth's Polish units on one computer; Missed the Bus
// and Lebensraum set up Germany's group in Vichy France; in Waking Giant and
// Brute Force the German player covers the Soviet start line first from the
// hexes beside the most of its unguarded hexes).
#define VELTRANA_PLAY_SCENARIO(Name)                                                                    \
  INSTANTIATE_TEST_SUITE_P(Name, EveryScenarioOnTwoComputers, ::testing::ValuesIn(PlaysOf(TScenarioType::sc##Name)), \
                           PlayName);                                                                   \
  INSTANTIATE_TEST_SUITE_P(Name##WithDivisions, EveryScenarioOnTwoComputers,                            \
                           ::testing::ValuesIn(PlaysOf(TScenarioType::sc##Name, true)), PlayName);      \
  INSTANTIATE_TEST_SUITE_P(Name, ScenarioTurnsOnTwoComputers,                                         \
                           ::testing::ValuesIn(PlaysOf(TScenarioType::sc##Name, false, 3, true, true)), PlayName)

VELTRANA_PLAY_SCENARIO(Barbarossa);
VELTRANA_PLAY_SCENARIO(Guadalcanal);
VELTRANA_PLAY_SCENARIO(FascistTide);
VELTRANA_PLAY_SCENARIO(DayOfInfamy);
VELTRANA_PLAY_SCENARIO(MissedTheBus);
VELTRANA_PLAY_SCENARIO(Lebensraum);
VELTRANA_PLAY_SCENARIO(WakingGiant);
VELTRANA_PLAY_SCENARIO(BruteForce);
VELTRANA_PLAY_SCENARIO(Darkness);
VELTRANA_PLAY_SCENARIO(DeclineAndFall);
VELTRANA_PLAY_SCENARIO(GlobalWar);

// Decline and Fall, Missed the Bus, Lebensraum and Darkness Before the Dawn
// play their turns with the Divisions rule too, corps broken down and
// divisions reformed.
INSTANTIATE_TEST_SUITE_P(DeclineAndFallWithDivisions, ScenarioTurnsOnTwoComputers,
                         ::testing::ValuesIn(PlaysOf(TScenarioType::scDeclineAndFall, true, 1, false, true)), PlayName);
INSTANTIATE_TEST_SUITE_P(MissedTheBusWithDivisions, ScenarioTurnsOnTwoComputers,
                         ::testing::ValuesIn(PlaysOf(TScenarioType::scMissedTheBus, true, 1, false, true)), PlayName);
INSTANTIATE_TEST_SUITE_P(LebensraumWithDivisions, ScenarioTurnsOnTwoComputers,
                         ::testing::ValuesIn(PlaysOf(TScenarioType::scLebensraum, true, 1, false, true)), PlayName);
INSTANTIATE_TEST_SUITE_P(DarknessWithDivisions, ScenarioTurnsOnTwoComputers,
                         ::testing::ValuesIn(PlaysOf(TScenarioType::scDarkness, true, 1, false, true)), PlayName);

}  // namespace whole_turns_two_computers_test
}  // namespace veltrana::testing
