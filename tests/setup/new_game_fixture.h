#pragma once
// A program folder holding the shipped data (as "Data", linked) and a user
// folder, both removed when the test ends; and the opening of a new game
// on one computer or two.

#include <filesystem>
#include <string>
#include <vector>

#include "game/central_control.h"
#include "game/player.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/records_setup.h"
#include "game/setup_record_effects.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

namespace veltrana::testing {

class ShippedProgramFolder {
 public:
  ShippedProgramFolder() {
    std::filesystem::create_directory_symlink(std::filesystem::path(VELTRANA_DATA),
                                              folder.Path() / "Data");
    folder.AddFolder("User");
  }
  std::string Program() const { return folder.Str(); }
  std::string User() const { return folder.Str() + "/User"; }
  void Use(Computer& computer) const {
    computer.scripted.program().programFolder = Program();
    computer.scripted.program().userFolder = User();
  }
  TempFolder folder;
};

// The opening choices of a game as the records carry them: the mode, the
// scenario, the optional rules and the players (each with its powers).
struct TOpening {
  std::uint8_t mode = 0;
  TScenarioType scenario = TScenarioType::scBarbarossa;
  std::vector<TOptionalRule> rules;
  std::vector<std::pair<std::string, TMajorCountrySet>> players;
};

// Sets the originator's choices as the start form leaves them.
inline void ChooseOpening(Session& s, const TOpening& opening) {
  s.GRL().GameMode = opening.mode;
  s.GRL().RandomNum = 4711;
  s.setup.scenario = opening.scenario;
  SetScenarioDirectories(s);
  s.setup.optionalRules.fill(false);
  for (TOptionalRule rule : opening.rules) s.setup.optionalRules[static_cast<std::size_t>(rule)] = true;
  FreePlayerTable(s);
  CreatePlayerTable(s);
  for (std::size_t i = 0; i < opening.players.size(); ++i) {
    auto* player = new TPlayer(opening.players[i].first, false, false);
    player->FID = static_cast<std::int32_t>(i);
    player->FGameOriginator = player->FMyself = i == 0;
    player->FCountrySet = opening.players[i].second;
    s.players->Add(player);
  }
}

// Record 9 on the originator: every computer creates the game.
inline void StartOnOriginator(Session& s) {
  SessionScope scope(s);
  MakeGRLRecord(s, TRL_InGa{}, TGRLTransaction::Zero, true);
}

}  // namespace veltrana::testing
