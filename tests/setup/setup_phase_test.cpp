// The set-up phase driven as the players drive it: each tick of the control
// step, whoever's lend-lease dialog or set-up tray opens is done at once.

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "game/lend_lease_air_form.h"
#include "game/deciders.h"
#include "game/options.h"
#include "game/setup_record_effects.h"
#include "game/state_digest.h"
#include "recordlog/records_dice_resources.h"
#include "recordlog/grl_applier.h"
#include "recordlog/records_setup.h"
#include "game/setup_groups.h"
#include "setup/setup_phase.h"
#include "game/setup_tray.h"
#include "standins/rule_not_built.h"
#include "support/entry_pools_player.h"
#include "support/game_fixture.h"
#include "support/two_computers.h"
#include "units/air_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;
using enum TScenarioType;

constexpr const char* kPowerNames[kMajorCountryCount] = {
    "Germany",      "Italy",  "Japan",         "Vichy France", "China",
    "Commonwealth", "France", "United States", "USSR"};

std::string PowerName(const TMajorCountry* power) {
  return power != nullptr ? kPowerNames[static_cast<int>(power->Value)] : "none";
}

// The turn that is open now: "Allied lend-lease", "Germany", "Communist
// China", "partisans USSR"; with the power that decides it in brackets when
// that is another one.
std::string TurnNow(Session& s) {
  const TKROVGame& game = *s.Game();
  if (game.FSetupSubPhase == 0) {
    return s.setup.AlliedLendLeaseSetupDone ? "Axis lend-lease" : "Allied lend-lease";
  }
  const TMajorCountry* current = CurrSetupCountry(s, game);
  std::string name = PowerName(current);
  if (IsSetupPartisansSubPhase(s)) {
    name = "partisans " + name;
  } else if (s.setup.SettingUpCommunistChina) {
    name = "Communist China";
  }
  if (game.LocalMajorPower() != current) name += " (" + PowerName(game.LocalMajorPower()) + ")";
  return name;
}

// The trays run the scenario's lists on an empty unit table.
void WithUnitTable(Session& s) {
  s.gameUnits = std::make_unique<TUnitTable>();
  CreateUnitStacks(s);
}

// The control step's first half: one line received is applied.
void ApplyReceived(Computer& computer) {
  MessageDispatch(computer.session);
  DecisionTransfer(computer.session);
  ProcessDecisionMade(computer.session);
}

// One tick of the set-up on a computer (the whole control step, or the
// set-up's step alone); the turn whose dialog or tray it opened, or "" when
// it opened none.
std::string Tick(Computer& computer, bool controlStep = false) {
  const auto lendLease = [&] {
    const auto& shown = computer.shell().gameDialogs;
    return std::count(shown.begin(), shown.end(), TLendLeaseAirForm::kDialogNumber);
  };
  const auto dialogs = lendLease();
  // Each power's tray is freed when its turn ends, so a tray there after
  // the step and not before it was opened by the step.
  const TSetupForm* trayBefore = SetupFormOf(computer.session);
  if (controlStep) ApplyReceived(computer);
  ProcessSetupPhase(computer.session);
  const TSetupForm* trayAfter = SetupFormOf(computer.session);
  const bool trayOpened = trayAfter != nullptr && trayAfter != trayBefore;
  if (lendLease() == dialogs && !trayOpened) {
    return "";
  }
  return TurnNow(computer.session);
}

TRL_DeDo Done(MC mc) {
  TRL_DeDo record;
  record.Phase = static_cast<std::uint8_t>(TPhase::pSetup);
  record.MajPow = static_cast<std::uint8_t>(mc);
  return record;
}

class SetupPhaseTest : public GameTest {
 protected:
  // A new game of the scenario as its creation leaves it: the set-up
  // started and the first deciders chosen.
  void Start(TScenarioType scenario, std::uint8_t mode = 1, std::int32_t localPlayer = 0) {
    BuildTwoPlayerGame(computer, mode, localPlayer, scenario);
    WithUnitTable(session());
    for (auto [rule, on] : rules) session().setup.optionalRules[static_cast<std::size_t>(rule)] = on;
    game().BypassPhase(TPhase::pSetup);
    InitializeSetupPhase(session());
    SelectDeciders(session());
  }

  // Runs the set-up to its end (or for at most maxTurns turns): each tray
  // or dialog opened is done at once by the local major power. The turns
  // taken, in order.
  std::vector<std::string> Run(std::size_t maxTurns = 30) {
    std::vector<std::string> turns;
    for (int tick = 0; tick < 200 && turns.size() < maxTurns && !game().PhaseChanging; ++tick) {
      const std::string turn = Tick(computer);
      if (turn.empty()) continue;
      turns.push_back(turn);
      // The lend-lease dialog's OK - Done ends the side's turn; a tray's
      // End Phase the power's.
      if (const auto lendLease = session().view.lendLeaseAirForm) {
        lendLease->OkDoneButClick();
      } else {
        MajorPowerDone(session());
      }
    }
    return turns;
  }

  std::vector<std::pair<TOptionalRule, bool>> rules;
};

TEST_F(SetupPhaseTest, BarbarossaSetsUpTheUSSRThenGermanyAndHandsOverToReinforcement) {
  Start(scBarbarossa);
  EXPECT_EQ(game().FSetupSubPhase, static_cast<std::uint8_t>(TSetupSubPhase::suspMajorPowers));
  EXPECT_TRUE(session().setup.AlliedLendLeaseSetupDone);
  EXPECT_TRUE(session().setup.AxisLendLeaseSetupDone);
  EXPECT_EQ(Run(), (std::vector<std::string>{"USSR", "Germany"}));
  EXPECT_TRUE(game().PhaseChanging);
  EXPECT_EQ(game().PendingPhase, TPhase::pReinforcement);
  EXPECT_EQ(game().Phase(), TPhase::pSetup);
  EXPECT_FALSE(game().LocalDeciding);
}

struct DarknessCase {
  const char* name;
  bool partisans;
  std::vector<std::string> turns;
};

const std::vector<std::string> kDarknessPowers = {
    "Allied lend-lease", "Axis lend-lease", "China",   "Communist China (USSR)",
    "Italy",             "USSR",            "Japan",   "Germany",
    "France",            "Commonwealth",    "United States"};

// The partisans' trays run the scenario's lists, which create partisans
// where there is room: the set-up goes on into their turn without a
// refusal. The computer that decides the first partisan turn.
Computer* ExpectPartisanTurnDecided(std::initializer_list<Computer*> computers, bool controlStep) {
  for (int step = 0; step < 20; ++step) {
    for (Computer* computer : computers) {
      Session& s = computer->session;
      SessionScope scope(s);
      EXPECT_NO_THROW(Tick(*computer, controlStep));
      if (IsSetupPartisansSubPhase(s) && s.Game()->LocalDeciding) {
        EXPECT_EQ(s.Game()->Phase(), TPhase::pSetup);
        return computer;
      }
    }
  }
  ADD_FAILURE() << "no partisan turn decided";
  return nullptr;
}

class DarknessSetup : public SetupPhaseTest, public ::testing::WithParamInterface<DarknessCase> {};

TEST_P(DarknessSetup, RunsBothLendLeaseHalvesChinaTwiceAndThePartisansWhenOn) {
  rules = {{TOptionalRule::Partisans, GetParam().partisans}, {TOptionalRule::ScrapUnits, true}};
  Start(scDarkness);
  if (GetParam().partisans) {
    EXPECT_EQ(Run(GetParam().turns.size()), GetParam().turns);
    EXPECT_NE(ExpectPartisanTurnDecided({&computer}, false), nullptr);
    return;
  }
  EXPECT_EQ(Run(), GetParam().turns);
  EXPECT_EQ(game().PendingPhase, TPhase::pReinforcement);
  EXPECT_TRUE(game().PhaseChanging);
  // The scrap step runs in each turn of a major power, but nothing of
  // this set-up may be scrapped: the scrap dialog never shows.
  const auto scraps = std::count(shell().gameDialogs.begin(), shell().gameDialogs.end(),
                                 kScrapDialogNumber);
  EXPECT_EQ(scraps, 0);
  EXPECT_FALSE(session().view.scrapFormOpen);
  // A set-up may be saved or restored in every turn of a major power but
  // the communists'; once the powers are done the set-up commands go.
  std::vector<bool> offers(7, true);
  offers.insert(offers.begin(), false);
  EXPECT_EQ(shell().setupFilesOffered, offers);
  EXPECT_TRUE(shell().setupCommandsHidden);
}

INSTANTIATE_TEST_SUITE_P(Table, DarknessSetup,
                         ::testing::Values(DarknessCase{"PartisansOn", true, kDarknessPowers},
                                           DarknessCase{"PartisansOff", false, kDarknessPowers}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LendLeaseCase {
  const char* name;
  TScenarioType scenario;
  bool italyInPlay;
  std::vector<std::string> firstTurns;
};

class LendLeaseHalves : public SetupPhaseTest,
                        public ::testing::WithParamInterface<LendLeaseCase> {};

TEST_P(LendLeaseHalves, TheAxisHalfNeedsAGameFrom1940WithItaly) {
  const LendLeaseCase& c = GetParam();
  BuildTwoPlayerGame(computer, 1, 0, c.scenario);
  WithUnitTable(session());
  if (!c.italyInPlay) {
    session().setup.legalMajorCountries &= static_cast<TMajorCountrySet>(~MajorSetOf(MC::mcItaly));
  }
  game().BypassPhase(TPhase::pSetup);
  InitializeSetupPhase(session());
  SelectDeciders(session());
  PlayEntryPoolsDialogs(computer);
  EXPECT_EQ(Run(c.firstTurns.size()), c.firstTurns);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LendLeaseHalves,
    ::testing::Values(
        LendLeaseCase{"GlobalWarIn1939", scGlobalWar, true,
                      {"Allied lend-lease", "United States"}},
        LendLeaseCase{"FascistTideIn1939", scFascistTide, true,
                      {"Allied lend-lease", "United States"}},
        LendLeaseCase{"MissedTheBusIn1940", scMissedTheBus, true,
                      {"Allied lend-lease", "Axis lend-lease", "United States"}},
        LendLeaseCase{"MissedTheBusWithoutItaly", scMissedTheBus, false,
                      {"Allied lend-lease", "United States"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Every power of the set-up order sets up, wherever the order puts Vichy
// France (or, in Day of Infamy, France), which set up elsewhere.
struct OrderCase {
  const char* name;
  TScenarioType scenario;
  std::uint8_t mode;
  std::vector<std::string> powers;
};

class SetupOrderTurns : public SetupPhaseTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(SetupOrderTurns, EveryPowerOfTheOrderSetsUpBeforeTheEnd) {
  const OrderCase& c = GetParam();
  // Ben, the Allied team leader, is the master computer.
  Start(c.scenario, c.mode, 1);
  SetSetupSubPhase(session(), TSetupSubPhase::suspMajorPowers);
  std::vector<std::string> powers;
  for (int turn = 0; turn < 20 && !game().PhaseChanging; ++turn) {
    const TMajorCountry* current = CurrSetupCountry(session(), game());
    const bool communists = session().setup.SettingUpCommunistChina;
    powers.push_back(communists ? "Communist China" : PowerName(current));
    ApplyDeDo(session(), Done(communists ? MC::mcUSSR : current->Value));
  }
  EXPECT_EQ(powers, c.powers);
  EXPECT_EQ(game().PendingPhase, TPhase::pReinforcement);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SetupOrderTurns,
    ::testing::Values(
        OrderCase{"MissedTheBusByEmail",
                  scMissedTheBus,
                  4,
                  {"United States", "USSR", "China", "Communist China", "France", "Italy", "Japan",
                   "Germany", "Commonwealth"}},
        OrderCase{"MissedTheBus",
                  scMissedTheBus,
                  2,
                  {"United States", "USSR", "China", "Communist China", "Italy", "France", "Japan",
                   "Germany", "Commonwealth"}},
        OrderCase{"DayOfInfamyByEmail",
                  scDayOfInfamy,
                  4,
                  {"United States", "China", "Communist China", "USSR", "Commonwealth", "Japan"}},
        OrderCase{"DayOfInfamy",
                  scDayOfInfamy,
                  2,
                  {"United States", "China", "Communist China", "USSR", "Commonwealth", "Japan"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A tray group of the power setting up with three pilots, one fighter
// placed on the map from it and one left in the tray.
struct PilotsTray {
  std::unique_ptr<TAirUnit> placed;
  std::unique_ptr<TAirUnit> left;
};

PilotsTray GiveTrayThreePilots(Session& s, MC mc) {
  const TCountryID country = s.countries->Major(mc)->ID;
  PilotsTray tray{std::make_unique<TAirUnit>("I-16", 1941, TUnitType::utFighter, country,
                                             TUnitEntry::Detached),
                  std::make_unique<TAirUnit>("SB-2", 1941, TUnitType::utFighter, country,
                                             TUnitEntry::Detached)};
  tray.placed->OnMap = true;
  auto stack = std::make_unique<TSetupStack>(TSetupLocation{}, 1);
  stack->TotalPilots = 3;
  stack->Append(tray.placed.get());
  stack->Append(tray.left.get());
  // The tray's groups as they were built, in place of those its lists made
  // on the empty unit table: the pilots the power started with.
  TSetupGroups& groups = SetupGroups(s);
  groups.StartingUnitsStacks.clear();
  groups.SetupStackTable.clear();
  groups.StartingUnitsStacks.push_back(std::move(stack));
  groups.SetupStackTable.push_back(std::make_unique<TSetupStack>(TSetupLocation{}, 1));
  return tray;
}

TEST_F(SetupPhaseTest, PilotsLeftOverGoToThePowerThatSetUpInOneRecord) {
  rules = {{TOptionalRule::Pilots, true}};
  Start(scBarbarossa);
  ASSERT_EQ(Tick(computer), "USSR");
  PilotsTray tray = GiveTrayThreePilots(session(), MC::mcUSSR);
  major(MC::mcUSSR)->AvailablePilots = 4;
  major(MC::mcGermany)->AvailablePilots = 1;
  // The Done reaches the applier while another power is local here.
  game().FLocalMajorPower = major(MC::mcGermany);
  const std::int32_t entries = session().GRL().GRLEntryNum;
  ApplyDeDo(session(), Done(MC::mcUSSR));
  EXPECT_EQ(major(MC::mcUSSR)->AvailablePilots, 6);
  EXPECT_EQ(major(MC::mcGermany)->AvailablePilots, 1);
  EXPECT_EQ(session().GRL().Record<TRL_Pil>().MajPow, static_cast<std::uint8_t>(MC::mcUSSR));
  // The credit is the first record of the Done; the next power's tray
  // follows with its own.
  EXPECT_EQ(session().GRL().Record<TRL_Pil>().EntryNum, entries + 1);
  // The tray's groups are gone with the power's turn.
  EXPECT_TRUE(session().setupGroups->SetupStackTable.empty());
  EXPECT_TRUE(session().setupGroups->StartingUnitsStacks.empty());
}

TEST_F(SetupPhaseTest, TheStartingEntryChitsAreDrawnByTheUnitedStatesOnly) {
  // The markers each pool holds after the draws: Germany/Italy entry and
  // tension, Japan entry and tension (Global War: three into either entry
  // pool, here the first, which the player draws into each time).
  struct Case {
    TScenarioType scenario;
    std::array<std::int32_t, 4> markers;
  };
  const std::vector<Case> cases = {
      {scFascistTide, {2, 0, 0, 0}},   {scDayOfInfamy, {0, 0, 8, 6}},
      {scWakingGiant, {7, 5, 8, 6}},   {scGlobalWar, {3, 0, 0, 0}},
      {scBruteForce, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scenario));
    Start(c.scenario, 0, 1);
    PlayEntryPoolsDialogs(computer);
    SetSetupSubPhase(session(), TSetupSubPhase::suspMajorPowers);
    game().FLocalMajorPower = major(MC::mcUnitedStates);
    game().SetupOrderIndex = 0;
    const auto& order = SetupOrder(session());
    while (order[game().SetupOrderIndex] != static_cast<std::uint8_t>(MC::mcUnitedStates)) {
      ++game().SetupOrderIndex;
    }
    // Another power setting up draws nothing.
    game().FLocalMajorPower = major(MC::mcUSSR);
    DrawStartingEntryChits(session());
    const TUSEntry& entry = *USEntry(session());
    const auto counts = [&] {
      return std::array<std::int32_t, 4>{entry.EntryPool[0].Count(), entry.TensionPool[0].Count(),
                                         entry.EntryPool[1].Count(), entry.TensionPool[1].Count()};
    };
    EXPECT_EQ(counts(), (std::array<std::int32_t, 4>{}));
    EXPECT_FALSE(session().setup.StartEntryChitsDrawn);
    game().FLocalMajorPower = major(MC::mcUnitedStates);
    DrawStartingEntryChits(session());
    EXPECT_EQ(counts(), c.markers);
    EXPECT_EQ(EntryPoolForm(session()), nullptr);
    EXPECT_TRUE(session().setup.StartEntryChitsDrawn);
    EXPECT_FALSE(session().setup.DrawingStartEntryChits);
  }
}

// Online: Anna sets up the Axis at one computer, Ben the Allies at the
// other, and the set-up goes on from the records each sends. The USSR's
// pilots left over are credited once, by Ben's computer, though both
// computers hold a tray with pilots.
struct OnlineCase {
  const char* name;
  TScenarioType scenario;
  std::vector<std::string> turns;
};

class SetupOnline : public ::testing::TestWithParam<OnlineCase> {};

TEST_P(SetupOnline, BothComputersSetUpAliveAndEndWithEqualDigests) {
  const OnlineCase& c = GetParam();
  TwoComputers net;
  for (auto [computer, local] : {std::pair{&net.a, 0}, std::pair{&net.b, 1}}) {
    SessionScope scope(computer->session);
    BuildTwoPlayerGame(*computer, 2, local, c.scenario);
    WithUnitTable(computer->session);
    auto& rules = computer->session.setup.optionalRules;
    rules[static_cast<std::size_t>(TOptionalRule::Pilots)] = true;
    rules[static_cast<std::size_t>(TOptionalRule::Partisans)] = true;
    computer->session.Game()->BypassPhase(TPhase::pSetup);
    InitializeSetupPhase(computer->session);
    SelectDeciders(computer->session);
  }
  net.GoOnline();
  PilotsTray trays[2];
  {
    SessionScope scope(net.a.session);
    trays[0] = GiveTrayThreePilots(net.a.session, MC::mcUSSR);
  }
  std::vector<std::string> turns;
  for (int round = 0; round < 100 && turns.size() < c.turns.size(); ++round) {
    for (Computer* computer : {&net.a, &net.b}) {
      if (turns.size() >= c.turns.size()) break;
      SessionScope scope(computer->session);
      const std::string turn = Tick(*computer, true);
      if (turn.empty()) continue;
      turns.push_back(turn);
      if (turn == "USSR") trays[1] = GiveTrayThreePilots(computer->session, MC::mcUSSR);
      if (const auto lendLease = computer->session.view.lendLeaseAirForm) {
        lendLease->OkDoneButClick();
      } else {
        MajorPowerDone(computer->session);
      }
    }
  }
  EXPECT_EQ(turns, c.turns);
  if (c.scenario == scDarkness) {
    // The USSR decides the first partisan turn, on Ben's computer.
    EXPECT_EQ(ExpectPartisanTurnDecided({&net.a, &net.b}, true), &net.b);
    return;
  }
  // The last Done reaches Ben's computer, the master, which ends the phase;
  // Anna's computer takes the new phase from it.
  for (int round = 0; round < 10; ++round) {
    for (Computer* computer : {&net.b, &net.a}) {
      SessionScope scope(computer->session);
      while (TwoComputers::Waiting(*computer) > 0) ApplyReceived(*computer);
    }
  }
  for (Computer* computer : {&net.a, &net.b}) {
    SessionScope scope(computer->session);
    EXPECT_TRUE(computer->session.Game()->PhaseChanging);
    EXPECT_EQ(computer->session.Game()->PendingPhase, TPhase::pReinforcement);
    EXPECT_EQ(computer->session.countries->Major(MC::mcUSSR)->AvailablePilots, 2);
    EXPECT_EQ(computer->session.countries->Major(MC::mcGermany)->AvailablePilots, 0);
  }
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

INSTANTIATE_TEST_SUITE_P(Table, SetupOnline,
                         ::testing::Values(OnlineCase{"Barbarossa", scBarbarossa, {"USSR", "Germany"}},
                                           OnlineCase{"Darkness", scDarkness, kDarknessPowers}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace veltrana::testing
