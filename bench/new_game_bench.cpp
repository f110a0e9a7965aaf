// Creating a game of "Global War" from its opening records, as a computer
// that receives them does: the records applied one by one, then the whole
// creation on the shipped map and unit data. Against reading the same data
// files and splitting them into lines and comma fields.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench_floor.h"
#include "bench_world.h"
#include "game/player.h"
#include "game/session.h"
#include "platform/files.h"
#include "recordlog/grl_applier.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_setup.h"
#include "setup/new_game.h"
#include "units/unit_data_files.h"
#include "units/unit_table.h"
#include "world/map_loader.h"

namespace veltrana {
namespace {

// Keeps the lines the originator sends.
class KeptLines : public platform::Transport {
 public:
  explicit KeptLines(std::vector<std::string>& lines) : lines_(lines) {}
  void SendGRL(std::string_view line) override { lines_.emplace_back(line); }

 private:
  std::vector<std::string>& lines_;
};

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

// The opening records of an Internet game of Global War, Anna the Axis.
std::vector<std::string> OpeningLines(const std::string& folder) {
  std::vector<std::string> lines;
  platform::Platform platform = bench::WorldSession::MakePlatform(folder);
  platform.transport = std::make_unique<KeptLines>(lines);
  Session session(std::move(platform));
  SessionScope scope(session);
  session.setup.scenario = TScenarioType::scGlobalWar;
  session.setup.currentScenario = ScenarioTable()[static_cast<std::size_t>(session.setup.scenario)];
  session.setup.legalMajorCountries = session.setup.currentScenario.StartingLegalMajorCountries;
  const TMajorCountrySet axis =
      MajorSetOf(TMajorCountries::mcGermany, TMajorCountries::mcItaly, TMajorCountries::mcJapan);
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

void BM_CreateGlobalWarFromItsRecords(benchmark::State& state) {
  const std::string folder = bench::ShippedFolder();
  const std::vector<std::string> lines = OpeningLines(folder);
  std::unique_ptr<bench::WorldSession> computer;
  std::vector<std::string> files;
  {
    bench::WorldSession names(folder);
    SessionScope scope(names.session);
    files = bench::NativeFileNames(names.session, StandardMapPath(names.session));
    const std::string units = folder + "/Data/Unit Data/";
    for (const char* suffix : {"LND.CSV", "AIR.CSV", "NAV.CSV", "SPC.CSV"}) {
      files.push_back(units + UnitDataFileName(kStandardUnitsFile, suffix));
    }
  }
  bool failed = false;
  // The creation must stay under a second; the floor reads some 2.3 MB of
  // files in about 5 ms, so a ratio of 100 keeps well inside it.
  bench::RunAgainstFloor(
      state, 100.0,
      [&] {
        // The computer before the game: it knows the players and waits.
        computer.reset();
        computer = std::make_unique<bench::WorldSession>(folder);
        Session& s = computer->session;
        SessionScope scope(s);
        AddPlayers(s, 0, 0);
        s.view.localPlayerIndex = 1;
        s.GRL().LocalPlayerIsOriginator = false;
      },
      [&] {
        Session& s = computer->session;
        SessionScope scope(s);
        for (const std::string& line : lines) {
          const auto kind = static_cast<TGRLKindId>(std::stoi(line));
          UseGRL(s, kind, line, false);
          if (kind == TRL_Scen::Kind && !StartReceivedNewGame(s)) failed = true;
        }
        if (s.Game() == nullptr || !s.gameUnits || s.gameUnits->Count() < 1000) failed = true;
        benchmark::DoNotOptimize(s.Game());
      },
      [&] { benchmark::DoNotOptimize(bench::ReadAndSplit(files)); });
  if (failed) state.SkipWithError(computer ? computer->Shown().c_str() : "no computer");
  {
    // The last game goes with its session.
    if (computer) {
      SessionScope scope(computer->session);
      computer.reset();
    }
  }
}
BENCHMARK(BM_CreateGlobalWarFromItsRecords)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace veltrana
