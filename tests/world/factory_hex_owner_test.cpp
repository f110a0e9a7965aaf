// A factory hex changing sides: the factory units standing for its factories
// follow through game records (read back here from the record log), and a
// change within one side, or during a restore, only changes the owner.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/player.h"
#include "game/options.h"
#include "recordlog/grl_state.h"
#include "recordlog/record_log_file.h"
#include "support/logged_lines.h"
#include "support/small_world.h"
#include "support/temp_folder.h"
#include "tables/undo_data.h"
#include "units/recording_procedures.h"
#include "units/special_unit.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"

namespace veltrana {
namespace {

using namespace testing::fixture;
using MC = TMajorCountries;

constexpr TSmallPoint kHex{30, 30};

class FactoryHexOwnerTest : public testing::SmallWorldTest {
 protected:
  void SetUp() override {
    SmallWorldTest::SetUp();
    session().gameUnits = std::make_unique<TUnitTable>();
    CreateUnitStacks(session());
    session().CreateGame().BypassDate(TDate(TTurn::tMayJun, 1942));
    UseScenario(TScenarioType::scGlobalWar);
    session().setup.legalCountries.set();
    session().setup.legalMajorCountries = 0x1FF;
    program().userFolder = folder.Str();
    FormRecordLogFileName(session());
    OpenRecordLog(session());
    Land(kHex.x, kHex.y, Germany);
    City(kHex.x, kHex.y, "ESSEN");
    map().SetHexControlID(kHex.x, kHex.y, Germany);
  }
  void TearDown() override { CloseRecordLog(session()); }

  TFactoryHex& Factories(TFactoryTypes type) {
    TFactoryList& list = map().FFactoryList;
    list.Add(TSiteClass::FactoryHex, kHex.x, kHex.y, major(MC::mcGermany));
    list.SetFactoryType(kHex.x, kHex.y, type);
    return *list.Search(kHex.x, kHex.y);
  }
  template <class U>
  U& Counter(TCountryID country, std::int32_t index, TUnitPlacement place, TSmallPoint hex = kHex) {
    auto* unit = new U(country, index, 1941, true);
    unit->NewLocationHex = hex;
    unit->MoveIntoPool(place, TTurn::tJanFeb);
    return *unit;
  }
  // The lines logged so far, each without its entry and transaction numbers.
  std::vector<std::string> logged() { return testing::LoggedLinesWithoutNumbers(session()); }
  static std::string Id(const TUnit& U) { return std::to_string(U.ID); }
  TUnitStacks& stacks() { return UnitStacks(session()); }

  testing::TempFolder folder;
};

TEST_F(FactoryHexOwnerTest, ACaptureGivesEveryFactoryItsCountersThroughRecords) {
  SetOption(TOptionalRule::ConstructionEngineers, true);
  TFactoryHex& fh = Factories(TFactoryTypes::ftRRB);  // 0, 1 red; 2 blue
  fh.RedDamaged = 1;  // red 0, whose counter is in repair
  auto& reserved = Counter<TFactoryUnit>(Germany, 2, TUnitPlacement::upReserve);
  auto& repairing = Counter<TDamagedFactoryUnit>(Germany, 0, TUnitPlacement::upRepair);
  auto& elsewhere = Counter<TDamagedFactoryUnit>(Germany, 0, TUnitPlacement::upRepair, {31, 30});
  auto& blueRebuilding = Counter<TDamagedFactoryUnit>(Germany, 2, TUnitPlacement::upProduction);
  reserved.UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(reserved.ID));
  const std::int32_t firstNew = session().gameUnits->Count();

  fh.SetOwner(major(MC::mcUSSR));

  EXPECT_EQ(fh.Owner(), major(MC::mcUSSR));
  EXPECT_EQ(fh.OriginalOwner(), major(MC::mcGermany));
  // The undo records of the units on the map are cleared; a counter in a
  // pool keeps its own.
  EXPECT_NE(reserved.UndoData, nullptr);
  ASSERT_EQ(session().gameUnits->Count(), firstNew + 2);
  TUnit& blueCopy = *session().gameUnits->GetItem(firstNew);
  TUnit& red1 = *session().gameUnits->GetItem(firstNew + 1);
  // Red 1 was undamaged when the hex changed hands: it is damaged now, with
  // the new owner's counter on its way to repair.
  EXPECT_EQ(fh.RedDamaged, 2);
  const std::vector<std::string> expected = {
      // The damaged red factory's counter in repair is out of the game.
      "87,0," + Id(repairing),
      "38,0,2," + Id(repairing) + ",7,0,0,0,15,0,0,0,0",
      // Highest number first: the blue factory's counter is the home
      // power's, from the new units to the reserve; the red one goes to the
      // captor, to be repaired.
      "27,0,2,0,-1,0,2",
      "38,0,2," + Id(blueCopy) + ",9,0,0,0,3,0,0,0,0",
      "27,0,17,0,-1,-1,1",
      "211,0,17," + Id(red1) + ",9,0,0,0,7,0,0,0",
      // In production the blue one is repaired.
      "211,0,2," + Id(blueRebuilding) + ",5,0,0,0,7,0,0,0",
  };
  EXPECT_EQ(logged(), expected);
  EXPECT_EQ(red1.Country(), USSR);
  EXPECT_NE(dynamic_cast<TDamagedFactoryUnit*>(&red1), nullptr);
  EXPECT_EQ(red1.Name(), "Essen/1");
  EXPECT_EQ(typeid(blueCopy), typeid(TFactoryUnit));
  EXPECT_EQ(blueCopy.UnitPlace(), TUnitPlacement::upReserve);
  EXPECT_EQ(static_cast<TFactoryUnit&>(blueCopy).NewLocationHex, kHex);
  EXPECT_EQ(reserved.UnitPlace(), TUnitPlacement::upReserve);
  EXPECT_EQ(elsewhere.UnitPlace(), TUnitPlacement::upRepair);
}

// Mend: a red factory on its way back from repair is one the hex already
// counts damaged. Its counter goes with the capture, and no factory record
// damages the hex a second time (which hit the other red factory and sent
// one more counter to repair). A counter the hex does not count still
// destroys its factory through the record.
TEST_F(FactoryHexOwnerTest, ACaptureDamagesNoFactoryAlreadyCountedDamaged) {
  struct Case {
    const char* name;
    TUnitPlacement counterIn;
    std::uint8_t redDamagedBefore;
    bool recorded;
    std::uint8_t redDamagedAfter;
    std::int32_t newCounters;
  };
  const Case cases[] = {
      {"counted, in repair", TUnitPlacement::upRepair, 1, false, 1, 0},
      {"counted, in production", TUnitPlacement::upProduction, 1, false, 1, 0},
      {"not counted", TUnitPlacement::upRepair, 0, true, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map().FFactoryList.Clear();
    map().SetHexControlID(kHex.x, kHex.y, Germany);
    TFactoryHex& fh = Factories(TFactoryTypes::ftRR);
    fh.RedDamaged = c.redDamagedBefore;
    auto& counter = Counter<TDamagedFactoryUnit>(Germany, 0, c.counterIn);
    const std::int32_t first = session().gameUnits->Count();
    const std::size_t loggedBefore = logged().size();

    fh.SetOwner(major(MC::mcUSSR));

    const std::vector<std::string> lines = logged();
    const auto destroyed =
        std::count_if(lines.begin() + static_cast<std::ptrdiff_t>(loggedBefore), lines.end(),
                      [](const std::string& line) { return line.starts_with("523,"); });
    EXPECT_EQ(destroyed, c.recorded ? 1 : 0);
    EXPECT_EQ(fh.RedDamaged, c.redDamagedAfter);
    EXPECT_EQ(session().gameUnits->Count(), first + c.newCounters);
    EXPECT_EQ(counter.UnitPlace(), TUnitPlacement::upRemoved);
  }
}

// The factory record: a green factory is gone, a red or blue one damaged
// with a counter in repair; a slot with no factory changes nothing.
TEST_F(FactoryHexOwnerTest, TheFactoryRecordDeletesGreenAndDamagesTheOthers) {
  struct Case {
    const char* name;
    TFactoryTypes type;
    std::uint8_t slot;
    std::uint8_t red, redDamaged, blueDamaged, green;
    std::int32_t newCounters;
  };
  const Case cases[] = {
      {"green", TFactoryTypes::ftRG, 1, 1, 0, 0, 0, 0},
      {"red", TFactoryTypes::ftRG, 0, 1, 1, 0, 1, 1},
      {"blue", TFactoryTypes::ftRB, 1, 1, 0, 1, 0, 1},
      {"no such factory", TFactoryTypes::ftR, 2, 1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map().FFactoryList.Clear();
    TFactoryHex& fh = Factories(c.type);
    const std::int32_t first = session().gameUnits->Count();
    RecordFactoryDestroyed(session(), kHex.x, kHex.y, c.slot);
    EXPECT_EQ(fh.RedFact, c.red);
    EXPECT_EQ(fh.RedDamaged, c.redDamaged);
    EXPECT_EQ(fh.BlueDamaged, c.blueDamaged);
    EXPECT_EQ(fh.GreenFact, c.green);
    EXPECT_EQ(session().gameUnits->Count(), first + c.newCounters);
  }
}

TEST_F(FactoryHexOwnerTest, ALiberationTakesBackTheHomePowersCopiesInTheReserve) {
  TFactoryHex& fh = Factories(TFactoryTypes::ftRB);
  // Taken by the USSR in an earlier turn (quietly, as a restore does).
  session().control.RestoringGame = true;
  fh.SetOwner(major(MC::mcUSSR));
  session().control.RestoringGame = false;
  auto& copy = Counter<TFactoryUnit>(Germany, 1, TUnitPlacement::upReserve);
  auto& otherCopy = Counter<TFactoryUnit>(Germany, 1, TUnitPlacement::upReserve, {31, 30});
  // Not exactly a factory unit: a moving factory stays.
  auto& moving = Counter<TMovingFactoryUnit>(Germany, 1, TUnitPlacement::upReserve);
  auto& blueRepairing = Counter<TDamagedFactoryUnit>(Germany, 1, TUnitPlacement::upRepair);
  EXPECT_TRUE(logged().empty());

  fh.SetOwner(major(MC::mcGermany));

  const std::vector<std::string> expected = {
      "87,0," + Id(copy),
      "38,0,2," + Id(copy) + ",3,0,0,0,15,0,0,0,0",
  };
  EXPECT_EQ(logged(), expected);
  EXPECT_EQ(fh.Owner(), major(MC::mcGermany));
  EXPECT_EQ(otherCopy.UnitPlace(), TUnitPlacement::upReserve);
  EXPECT_EQ(moving.UnitPlace(), TUnitPlacement::upReserve);
  EXPECT_EQ(blueRepairing.UnitPlace(), TUnitPlacement::upRepair);
  // Without construction engineers the undamaged red factory just works for
  // whoever holds it.
  EXPECT_EQ(fh.RedDamaged, 0);
}

TEST_F(FactoryHexOwnerTest, OtherChangesMoveNoCounters) {
  struct Case {
    const char* name;
    TFactoryTypes type;
    MC newOwner;
    TScenarioType scenario;
    bool restoring;
  };
  const Case cases[] = {
      {"within a side", TFactoryTypes::ftRBG, MC::mcItaly, TScenarioType::scGlobalWar, false},
      {"during a restore", TFactoryTypes::ftRBG, MC::mcUSSR, TScenarioType::scGlobalWar, true},
      // A hex whose factories are all gone keeps only its entry.
      {"without factories", TFactoryTypes::ftN, MC::mcUSSR, TScenarioType::scGlobalWar, false},
      // Before Fascist Tide the home power keeps no counters of its blue
      // and green factories.
      {"in an early scenario", TFactoryTypes::ftBG, MC::mcUSSR, TScenarioType::scGuadalcanal,
       false},
  };
  SetOption(TOptionalRule::ConstructionEngineers, true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map().FFactoryList.Clear();
    TFactoryHex& fh = Factories(c.type);
    UseScenario(c.scenario);
    session().control.RestoringGame = c.restoring;
    fh.SetOwner(major(c.newOwner));
    session().control.RestoringGame = false;
    EXPECT_EQ(fh.Owner(), major(c.newOwner));
    EXPECT_TRUE(logged().empty());
  }
}

// Damage: the factory is marked, and a damaged-factory counter of the right
// power waits in the repair pool for it.
TEST_F(FactoryHexOwnerTest, DamageSendsACounterOfTheFactorysPowerToRepair) {
  struct Case {
    const char* name;
    TFactoryTypes type;
    std::int32_t index;
    TCountryID controller;
    TCountryID counterCountry;  // red: the controller's; else the home country's
    std::uint8_t redDamaged, blueDamaged, green;
  };
  const Case cases[] = {
      {"one of two red", TFactoryTypes::ftRR, 0, USSR, USSR, 1, 0, 0},
      {"blue under an enemy", TFactoryTypes::ftRB, 1, USSR, Germany, 0, 1, 0},
      {"green, which is destroyed", TFactoryTypes::ftRG, 1, Germany, Germany, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    map().FFactoryList.Clear();
    map().SetHexControlID(kHex.x, kHex.y, c.controller);
    TFactoryHex& fh = Factories(c.type);
    const std::int32_t first = session().gameUnits->Count();
    map().FFactoryList.FactoryDamage(kHex.x, kHex.y, c.index);
    EXPECT_EQ(fh.RedDamaged, c.redDamaged);
    EXPECT_EQ(fh.BlueDamaged, c.blueDamaged);
    EXPECT_EQ(fh.GreenFact, c.green);
    ASSERT_EQ(session().gameUnits->Count(), first + 1);
    auto* counter = dynamic_cast<TDamagedFactoryUnit*>(session().gameUnits->GetItem(first));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->Country(), c.counterCountry);
    EXPECT_EQ(counter->FactIndex, c.index);
    EXPECT_EQ(counter->NewLocationHex, kHex);
    EXPECT_EQ(counter->Name(), "Essen/" + std::to_string(c.index));
    EXPECT_EQ(counter->UnitPlace(), TUnitPlacement::upRepair);
  }
}

// A factory unit whose move is taken back online leaves its hex through
// record 264, read back from the log; offline the counts change directly.
TEST_F(FactoryHexOwnerTest, AFactoryLeavingDuringAnOnlineUndoGoesThroughItsRecord) {
  TFactoryHex& fh = Factories(TFactoryTypes::ftBG);
  session().control.UndoInProgress = true;
  fh.RemoveFactory(true);  // not online: no record
  EXPECT_EQ(fh.BlueFact, 0);
  EXPECT_TRUE(logged().empty());

  session().Game()->FDecider = TDeciderTypes::deInternet;
  session().Game()->FLocalMajorPower = major(MC::mcGermany);
  // Only the master computer makes the record; the others receive it.
  fh.RemoveFactory(true);
  EXPECT_EQ(fh.GreenFact, 1);
  EXPECT_TRUE(logged().empty());
  TPlayer master("Master", false, false);
  major(MC::mcGermany)->Player = &master;
  fh.RemoveFactory(true);  // permanent, no blue left: the green one goes
  EXPECT_EQ(fh.GreenFact, 0);
  fh.BlueFact = 1;
  fh.RemoveFactory(false);  // not permanent and no green: nothing
  EXPECT_EQ(fh.BlueFact, 1);
  const std::vector<std::string> expected = {
      "264,0,2,0,0,-1,-1,0,0,30,30,0,0,0",
      "264,0,2,0,0,30,30,0,0,30,30,0,0,0",
  };
  EXPECT_EQ(logged(), expected);
  major(MC::mcGermany)->Player = nullptr;
  session().control.UndoInProgress = false;
}

}  // namespace
}  // namespace veltrana
