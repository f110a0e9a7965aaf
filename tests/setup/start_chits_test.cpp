// The entry markers a scenario's start adds to its neutrality pacts are
// drawn once, by the master computer, when its first set-up tray is built;
// a later tray draws none, and the other computer holds the same markers
// from the master's records: both hold the same saved game.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "countries/neutrality_pacts.h"
#include "game/deciders.h"
#include "game/krov_game.h"
#include "savegame/saved_game.h"
#include "game/setup_groups.h"
#include "setup/setup_tray_build.h"
#include "support/game_fixture.h"
#include "support/text_difference.h"
#include "support/two_computers.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace start_chits_test {

using MC = TMajorCountries;

// Offensive and defensive markers of a power's side of a pact.
struct Side {
  MC power;
  MC other;
  std::int32_t offensive;
  std::int32_t defensive;
};

struct StartChits {
  const char* name;
  TScenarioType scenario;
  std::vector<Side> sides;
};

std::string SharedText(Computer& c) {
  SessionScope scope(c.session);
  return SharedSavedGameText(c.session);
}

class StartChitsOnTwoComputers : public ::testing::TestWithParam<StartChits> {};

TEST_P(StartChitsOnTwoComputers, AreDrawnOnceByTheMaster) {
  const StartChits& c = GetParam();
  TwoComputers net;
  for (int local : {0, 1}) {
    Computer& computer = local == 0 ? net.a : net.b;
    Session& s = computer.session;
    SessionScope scope(s);
    BuildTwoPlayerGame(computer, 2, local, c.scenario);
    s.gameUnits = std::make_unique<TUnitTable>();
    CreateUnitStacks(s);
    s.neutralityPacts = std::make_unique<TNeutralityPactTable>();
    for (const auto& [one, two] :
         {std::pair{MC::mcGermany, MC::mcUSSR}, {MC::mcJapan, MC::mcUSSR}}) {
      s.neutralityPacts->Add(s, s.countries->Major(one), s.countries->Major(two), 0,
                             TTurn::tJanFeb);
    }
    s.Game()->BypassPhase(TPhase::pSetup);
    s.Game()->FSetupSubPhase = 1;
    s.setup.ScrapDialogOpened.fill(true);
    // The set-up leaves the same deciding player on every computer.
    s.Game()->FDeciderP = s.players->GetItem(0);
  }
  net.GoOnline();
  // The master sets up and builds its tray twice; only the first build
  // draws.
  for (int round = 0; round < 2; ++round) {
    {
      SessionScope scope(net.b.session);
      ASSERT_TRUE(IsMasterComputer(net.b.session));
      BuildSetupTray(net.b.session);
    }
    net.Settle();
  }
  for (Computer* computer : {&net.a, &net.b}) {
    SessionScope scope(computer->session);
    Session& s = computer->session;
    for (const Side& side : c.sides) {
      SCOPED_TRACE(static_cast<int>(side.power));
      const TNeutralityPact* pact = s.neutralityPacts->FindPact(s.countries->Major(side.power),
                                                                s.countries->Major(side.other));
      ASSERT_NE(pact, nullptr);
      const TNeutralityPactCountry* mine = pact->PactCountry(s.countries->Major(side.power));
      EXPECT_EQ(mine->OEntry.Count(), side.offensive);
      EXPECT_EQ(mine->DEntry.Count(), side.defensive);
    }
  }
  // Both hold the same saved game.
  const std::string a = SharedText(net.a);
  const std::string b = SharedText(net.b);
  EXPECT_TRUE(a == b) << FirstDifference(a, b, "a", "b");
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

INSTANTIATE_TEST_SUITE_P(Table, StartChitsOnTwoComputers,
                         ::testing::Values(StartChits{"MissedTheBus",
                                                      TScenarioType::scMissedTheBus,
                                                      {{MC::mcGermany, MC::mcUSSR, 10, 0},
                                                       {MC::mcUSSR, MC::mcGermany, 1, 4}}},
                                           StartChits{"DeclineAndFall",
                                                      TScenarioType::scDeclineAndFall,
                                                      {{MC::mcJapan, MC::mcUSSR, 0, 10},
                                                       {MC::mcUSSR, MC::mcJapan, 9, 9}}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace start_chits_test
}  // namespace veltrana::testing
