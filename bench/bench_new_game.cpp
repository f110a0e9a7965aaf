/*
 * Plays both ends of an Internet game's opening within one process. A temporary originator session
 * records the start of a new game while its transport collects the sent lines in a vector. That
 * session is gone before the caller's session, set up as the second player, applies the lines in
 * the order they were sent.
 */
#include "bench_new_game.h"

#include <memory>
#include <string_view>
#include <utility>

#include "bench_world.h"
#include "game/player.h"
#include "game/session.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_setup.h"
#include "setup/new_game.h"
#include "units/unit_table.h"

namespace veltrana::bench {

namespace {

// Keeps the lines the originator sends.
class KeptLines : public platform::Transport {
 public:
  explicit KeptLines(std::vector<std::string>& lines) : lines_(lines) {}
  void SendGRL(std::string_view line) override { lines_.emplace_back(line); }

 private:
  // Held by reference, so the vector must outlive the platform that owns this transport.
  std::vector<std::string>& lines_;
};

}  // namespace

void AddPlayers(Session& session, TMajorCountrySet first, TMajorCountrySet second) {
  CreatePlayerTable(session);
  auto* anna = new TPlayer("Anna", false, false);
  anna->FGameOriginator = true;
  anna->FCountrySet = first;
  auto* ben = new TPlayer("Ben", false, false);
  ben->FID = 1;
  ben->FCountrySet = second;
  session.players->Add(anna);
  session.players->Add(ben);
}

std::vector<std::string> GlobalWarOpeningLines(const std::string& folder) {
  std::vector<std::string> lines;
  platform::Platform platform = WorldSession::MakePlatform(folder);
  platform.transport = std::make_unique<KeptLines>(lines);
  Session session(std::move(platform));
  SessionScope scope(session);
  session.setup.scenario = TScenarioType::scGlobalWar;
  // The legal powers below come from this entry, so it must be chosen first.
  session.setup.currentScenario = ScenarioTable()[static_cast<std::size_t>(session.setup.scenario)];
  session.setup.legalMajorCountries = session.setup.currentScenario.StartingLegalMajorCountries;
  const TMajorCountrySet axis =
      MajorSetOf(TMajorCountries::mcGermany, TMajorCountries::mcItaly, TMajorCountries::mcJapan);
  // Ben gets the legal powers outside the Axis; the cast narrows the int that ~ yields.
  AddPlayers(session, axis,
             session.setup.legalMajorCountries & static_cast<TMajorCountrySet>(~axis));
  TGRLState& grl = session.GRL();
  grl.GameMode = 2;
  grl.RandomNum = 4711;
  grl.NetPlayActive = true;
  grl.SendGRLOn = true;
  grl.GRLEntryNum = 1;
  RecordNewGameStart(session);
  return lines;
}

void PrepareReceiver(Session& session) {
  AddPlayers(session, 0, 0);
  // Ben, whose FID is 1, is the local player here.
  session.view.localPlayerIndex = 1;
  session.GRL().LocalPlayerIsOriginator = false;
}

bool ApplyOpeningLines(Session& session, const std::vector<std::string>& lines) {
  bool created = true;
  for (const std::string& line : lines) {
    // stoi reads the leading digits, so a line starting "12," gives kind 12; a line without a
    // leading number throws.
    const auto kind = static_cast<TGRLKindId>(std::stoi(line));
    UseGRL(session, kind, line, false);
    // The game is created only once the scenario record has been applied. A failure is remembered,
    // yet the remaining lines are still applied.
    if (kind == TRL_Scen::Kind && !StartReceivedNewGame(session)) created = false;
  }
  // With no lines, created stays true and these checks decide; 999 units still count as failure.
  return created && session.Game() != nullptr && session.gameUnits &&
         session.gameUnits->Count() >= 1000;
}

bool CreateGlobalWarGame(Session& session, const std::string& folder) {
  const std::vector<std::string> lines = GlobalWarOpeningLines(folder);
  PrepareReceiver(session);
  return ApplyOpeningLines(session, lines);
}

}  // namespace veltrana::bench
