#pragma once
// A program folder holding the shipped data (as "Data", linked) and a user
// folder, both removed when the test ends; and the opening of a new game
// on one computer or two.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "countries/country_types.h"
#include "game/central_control.h"
#include "game/player.h"
#include "game/session.h"
#include "recordlog/grl_builder.h"
#include "recordlog/grl_state.h"
#include "recordlog/record_log_file.h"
#include "recordlog/records_setup.h"
#include "setup/new_game.h"
#include "setup/start_form_model.h"
#include "game/setup_record_effects.h"
#include "support/session_fixture.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"
#include "support/two_computers.h"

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

// A new solitaire game of the scenario on the shipped data, one player
// holding every power, made on the computer (its session current).
inline void NewSoloGame(Computer& computer, const ShippedProgramFolder& shipped,
                        TScenarioType scenario) {
  shipped.Use(computer);
  Session& session = computer.session;
  computer.scripted.program().version = {};
  ChooseOpening(session, {0, scenario, {}, {{"Solo", 0}}});
  session.players->GetItem(0)->FCountrySet = session.setup.legalMajorCountries;
  session.view.localPlayerIndex = 0;
  FormRecordLogFileName(session);
  CreateNewGame(session);
}

// Record 9 on the originator: every computer creates the game.
inline void StartOnOriginator(Session& s) {
  SessionScope scope(s);
  MakeGRLRecord(s, TRL_InGa{}, TGRLTransaction::Zero, true);
}


// Two computers, Anna's (the originator) on a and Ben's on b, each with the
// shipped data, about to open an Internet game.
struct TwoComputerGame {
  TwoComputerGame() {
    shippedA.Use(tc.a);
    shippedB.Use(tc.b);
    shippedA.folder.AddFile("NetPlayReg.txt", "Anna\n");
    tc.a.session.view.localPlayerIndex = 0;
    // The other computer has joined the game: it knows the players and
    // waits for the records.
    Session& b = tc.b.session;
    CreatePlayerTable(b);
    for (const char* name : {"Anna", "Ben"}) b.players->Add(new TPlayer(name, false, false));
    b.players->GetItem(0)->FGameOriginator = true;
    b.players->GetItem(1)->FID = 1;
    b.players->GetItem(1)->FMyself = true;
    b.view.localPlayerIndex = 1;
    b.control.NoGameActive = false;
  }
  // Through the start form, in an Internet game; the optional rules named
  // are checked on the form besides those it checks itself.
  void ChooseOnForm(TScenarioType scenario, std::vector<TOptionalRule> rulesOn = {}) {
    SessionScope scope(tc.a.session);
    TStartFormModel form(tc.a.session);
    form.GameNumberSource = [] { return 4711; };
    form.ChooseMode(2);
    form.ModeOK();
    form.ShowScenario(static_cast<int>(scenario) + 1);
    form.ScenarioOK();
    for (const TOptionalRule rule : rulesOn) form.ClickBox(rule, true);
    form.OptionalRulesOK();
    ASSERT_TRUE(form.NamesOK({"Anna", "Ben"}));
    form.MajorPowersOK();
  }
  // The scenarios the form refuses: the same choices, as the records carry
  // them.
  void ChooseDirectly(TScenarioType scenario, std::vector<TOptionalRule> rulesOn = {}) {
    SessionScope scope(tc.a.session);
    ChooseOpening(tc.a.session, {2, scenario, std::move(rulesOn), {{"Anna", 0}, {"Ben", 0}}});
    const TMajorCountrySet legal = tc.a.session.setup.legalMajorCountries;
    using MC = TMajorCountries;
    const TMajorCountrySet axis = legal & (MajorSetOf(MC::mcGermany, MC::mcItaly, MC::mcJapan));
    tc.a.session.players->GetItem(0)->FCountrySet = axis;
    tc.a.session.players->GetItem(1)->FCountrySet = legal & static_cast<TMajorCountrySet>(~axis);
    FormRecordLogFileName(tc.a.session);
    tc.a.session.GRL().GRLEntryNum = 1;
  }
  // The opening records and record 9 on the originator; the other computer
  // applies what it received.
  void Start() {
    tc.GoOnline();
    {
      // The online forum writes the opening records when the players meet.
      SessionScope scope(tc.a.session);
      TSendGRLScope send(tc.a.session, true);
      RecordNewGameStart(tc.a.session);
    }
    sentBeforeStart = tc.a.transport().sent.size();
    StartOnOriginator(tc.a.session);
    for (int guard = 0; TwoComputers::Waiting(tc.b) > 0 && guard < 200; ++guard) {
      TwoComputers::Step(tc.b);
    }
  }
  ShippedProgramFolder shippedA;
  ShippedProgramFolder shippedB;
  TwoComputers tc;
  std::size_t sentBeforeStart = 0;
};

}  // namespace veltrana::testing
