// Every scenario played on two computers by a scripted player: Anna's
// computer (the originator) holds the Axis, Ben's the Allies. The player sets
// up every power from the shipped set-up lists by clicks on the tray shown at
// its computer, ends each power's set-up, and the two games are compared
// whenever both computers stand still. The seed of the player's dice comes
// from VELTRANA_PLAYER_SEED when set (a run that parts is replayed from it).

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "countries/major_power_names.h"
#include "game/krov_game.h"
#include "phases/phase_types.h"
#include "setup/new_game_fixture.h"
#include "setup/scenario_data.h"
#include "setup/setup_groups.h"
#include "setup/setup_location.h"
#include "setup/setup_tray.h"
#include "ui/end_phase.h"
#include "units/unit.h"
#include "world/map.h"
#include "support/entry_pools_player.h"
#include "support/scripted_player.h"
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

// The rule that leaves a unit of a shipped list without a hex, when the
// rules say so (else empty): a city's only hex already holds as many land
// or air units as it may; the Nationalist Chinese group of Burma while Japan
// holds the whole of Burma; the convoys of the Communist Chinese list, whose
// set-up hexes are inland.
std::string NamedRefusal(Session& s, const ScriptedSetupPlayer::Unplaced& u) {
  if (u.unit == nullptr || !u.inHand || s.countries == nullptr) return {};
  const TUnit& unit = *u.unit;
  const TSetupGroups* groups = s.setupGroups.get();
  const std::uint16_t group = unit.SetupGroupIndex();
  const TSetupLocation* loc = groups != nullptr && group >= 1 && group <= groups->SetupLocationTable.size()
                                  ? &groups->SetupLocationTable[group - 1u]
                                  : nullptr;
  if (loc != nullptr && !loc->CityName.empty() && u.setup == TMoveResult::mvOK &&
      (u.move == TMoveResult::mvStackingLand || u.move == TMoveResult::mvStackingAir)) {
    return "stacking in " + loc->CityName;
  }
  if (u.setup == TMoveResult::mvSetupControl &&
      s.countries->Is(unit.CountryObject(), TNamedCountry::ncNationalistChina)) {
    const TMap& map = *s.map;
    for (std::int16_t row = 0; row < kMapRows; ++row) {
      for (std::int16_t column = 0; column < kMapColumns; ++column) {
        if (s.countries->Is(map.GetHexCountry(column, row), TNamedCountry::ncBurma) &&
            !s.countries->Is(map.GetHexControlMajorCountry(column, row), TMajorCountries::mcJapan)) {
          return {};
        }
      }
    }
    return "Burma held by Japan";
  }
  if (unit.UnitType() == TUnitType::utConvoy && u.move == TMoveResult::mvStackingNaval &&
      loc != nullptr && loc->LType == TSetupLocationType::lCommunist) {
    return "a convoy inland";
  }
  return {};
}

class EveryScenarioOnTwoComputers : public ::testing::TestWithParam<int> {};

// The set-up of every power, tray after tray, on the computer of its player:
// every unit of every list placed, the games alike after each tray, and the
// set-up ends in the initiative phase of the first turn.
TEST_P(EveryScenarioOnTwoComputers, IsSetUpFromTheShippedListsToTheInitiativeOrToUnitsTheRulesRefuse) {
  const auto scenario = static_cast<TScenarioType>(GetParam());
  const std::uint32_t seed = PlayerSeed(GetParam());
  SCOPED_TRACE(ScenarioName(scenario) + ", player seed " + std::to_string(seed));
  TwoComputerGame game;
  TwoComputers& tc = game.tc;
  if (scenario == TScenarioType::scFascistTide || scenario == TScenarioType::scDayOfInfamy) {
    game.ChooseDirectly(scenario);
  } else {
    game.ChooseOnForm(scenario);
  }
  AnswerAsAPlayer(tc.a);
  AnswerAsAPlayer(tc.b);
  PlayEntryPoolsDialogs(tc.a);
  PlayEntryPoolsDialogs(tc.b);
  game.Start();
  ScriptedSetupPlayer player(seed);
  const auto inSetup = [&] {
    return tc.a.session.Game()->Phase() == TPhase::pSetup ||
           tc.b.session.Game()->Phase() == TPhase::pSetup;
  };
  for (int turn = 0; turn < 40 && inSetup(); ++turn) {
    Computer* shown = nullptr;
    Computer* lending = nullptr;
    const bool stood = StepBothUntil(tc, [&] {
      shown = ShownTrayOf(tc.a) != nullptr ? &tc.a : ShownTrayOf(tc.b) != nullptr ? &tc.b : nullptr;
      lending = ShownLendLeaseDialogOf(tc.a) ? &tc.a : ShownLendLeaseDialogOf(tc.b) ? &tc.b : nullptr;
      return shown != nullptr || lending != nullptr || !inSetup();
    });
    ASSERT_TRUE(stood) << "no tray opened and the set-up did not end";
    if (lending != nullptr) {
      // The side lends nothing this time: OK - Done.
      SessionScope scope(lending->session);
      ShownLendLeaseDialogOf(*lending)->OkDoneButClick();
      ExpectComputersAlike(tc, "a side's lend-lease done");
      continue;
    }
    if (shown == nullptr) break;
    const TMajorCountry* local = shown->session.Game()->LocalMajorPower();
    const std::string power = local != nullptr ? MajorPowerName(local->Value) : std::string("?");
    const auto outcome = player.PlaceTray(tc, *shown, 100000, {}, {}, false);
    ExpectComputersAlike(tc, power + "'s tray placed");
    if (!outcome.unplaced.empty()) {
      // Units the rules leave without a hex keep the tray from being
      // emptied, so the set-up cannot end; each must be one the rules
      // refuse by name.
      {
        SessionScope scope(shown->session);
        for (const auto& unit : outcome.unplaced) {
          const std::string rule = NamedRefusal(shown->session, unit);
          if (rule.empty()) ADD_FAILURE() << power << ": " << unit.text;
        }
        shown->messages().ClearShown();
        ADoneCountryExecute(shown->session);
        ASSERT_FALSE(shown->messages().Shown().empty());
        EXPECT_EQ(shown->messages().Shown().back().id, end_phase_ids::kTrayNotEmpty);
      }
      for (Computer* c : {&tc.a, &tc.b}) EXPECT_EQ(c->session.Game()->Phase(), TPhase::pSetup);
      ExpectComputersAlike(tc, power + "'s tray left with units the rules refuse");
      return;
    }
    shown->messages().ClearShown();
    ScriptedSetupPlayer::EndSetUp(*shown);
    ExpectComputersAlike(tc, power + "'s set-up ended");
  }
  ASSERT_TRUE(StepBothUntil(tc, [&] {
    return tc.a.session.Game()->Phase() != TPhase::pSetup &&
           tc.b.session.Game()->Phase() != TPhase::pSetup;
  }));
  ExpectComputersAlike(tc, "the set-up over");
  for (Computer* c : {&tc.a, &tc.b}) {
    EXPECT_EQ(c->session.Game()->Phase(), TPhase::pInitiative);
  }
  EXPECT_EQ(tc.a.session.GRL().GRLEntryNum, tc.b.session.GRL().GRLEntryNum);
}

// Every scenario, one seed each (a few seconds a scenario). Barbarossa and
// Fascist Tide are set up whole; in the others the shipped lists hold units
// the rules leave without a hex (see NamedRefusal), so their set-up stops
// at that tray.
std::vector<int> ScenariosToPlay() {
  std::vector<int> all(kScenarioCount);
  for (int s = 0; s < kScenarioCount; ++s) all[static_cast<std::size_t>(s)] = s;
  return all;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, EveryScenarioOnTwoComputers, ::testing::ValuesIn(ScenariosToPlay()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name = ScenarioName(static_cast<TScenarioType>(info.param));
                           std::erase_if(name, [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); });
                           return name;
                         });

}  // namespace whole_turns_two_computers_test
}  // namespace veltrana::testing
