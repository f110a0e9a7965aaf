// What moving the game forward does to the units: a new impulse clears the
// flags kept for one, leaving a movement phase clears the undo of moves and
// gives map units the starting country their hex commits them to, and a new
// year ends the neutrality of the countries that went to war.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "countries/governed_area.h"
#include "game/krov_game.h"
#include "game/unit_resets.h"
#include "units/moving_stack.h"
#include "movement/straits_undo_table.h"
#include "game/supply_recompute.h"
#include "game/supply_tables.h"
#include "recordlog/records_turn.h"
#include "support/game_fixture.h"
#include "tables/undo_data.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/stack_grid.h"
#include "units/unit_stacks.h"
#include "units/unit_table.h"
#include "world/map.h"

namespace veltrana {
namespace phase_entry_units_test {

using enum TPhase;

// Country ids of the game's country fixture.
constexpr TCountryID kPoland = 0, kGermany = 2, kEasternPoland = 7, kUSSR = 17;

// Each test sets up a session with a map, countries, units and stacks, makes one change through
// SetImpulse or SetPhase, and reads what that did to the units, supply flags, minor countries or
// saved files. BypassPhase and BypassDate only choose the point the game leaves from; the SetPhase
// after them makes the change being tested. The units come from a plain new and some are put on no
// stack, yet an impulse change still reaches them, so the unit table has to exist before the first
// unit is made.
class UnitsOnTheMove : public testing::GameTest {
 protected:
  void SetUp() override {
    Build(0);
    session().gameUnits = std::make_unique<TUnitTable>();
    // Every hex of the row the units stand on lies in the country of its column.
    session().map = std::make_unique<TMap>();
    session().map->Bind(session().countries.get(), nullptr);
    // Column and country id are the same number on row 10, so a unit placed at column 7 stands in
    // Eastern Poland. No other row is filled in.
    for (std::int32_t id = 0; id < session().countries->AllCountries.Count(); ++id) {
      session().map->SetTerrain(id, 10, TTerrainTypes::teClear);
      session().map->SetHexCountryID(id, 10, static_cast<std::uint8_t>(id));
    }
    CreateUnitStacks(session());
    CreateMovingStacks(session());
  }

  // The on-map mark, the placement and the hex are set together so that they agree before the unit
  // joins the stack table. The column doubles as the id of the country the unit stands in.
  void PlaceOnMap(TUnit& unit, std::uint16_t column) {
    unit.OnMap = true;
    unit.SetUnitPlace(TUnitPlacement::upOnMap);
    unit.SetColumn(column);
    unit.SetRow(10);
    UnitStacks(session()).UnitStackTable->Add(&unit);
  }
};

// Impulse 2 stands for a change within a turn and impulse 0 for the start of one. The same ship
// and plane go through both, so the flags that outlive an impulse are seen to go only at the
// second call.
TEST_F(UnitsOnTheMove, ANewImpulseClearsTheFlagsOfOneImpulse) {
  SupplyTables(session()).Flags.SupplyInitialized = true;
  // Which steps of the recompute run.
  struct : TSupplyStepRecorder {
    std::vector<int> steps;
    void StepRan(int Step) override { steps.push_back(Step); }
  } recorder;
  SupplyTables(session()).StepRecorder = &recorder;
  auto* ship = new TNavalUnit("Bismarck", kGermany, TUnitType::utBattleship, 1940);
  auto* plane = new TAirUnit("Stuka", 1940, TUnitType::utLandAir, kGermany);
  auto* landing = new TLandUnit("Marines", false, kGermany, TUnitType::utMarine, 1940);
  auto* standing = new TLandUnit("Guards", false, kGermany, TUnitType::utInfantry, 1940);
  PlaceOnMap(*ship, 5);
  ship->SetFirstCycle(true);
  // The list needs one element type, so the ship and the plane are both cast to the base class.
  for (TUnit* unit : {static_cast<TUnit*>(ship), static_cast<TUnit*>(plane)}) {
    unit->SetInterception(true);
    unit->SetMovedInImpulse(true);
    unit->SetMovedInTurn(true);
    unit->SetStayingAtSea(true);
  }
  // The two land units differ in the invading flags but share NoAdjacentZOC. Only the invader may
  // lose it, which shows that the flag is cleared as part of ending an invasion and not for every
  // land unit.
  landing->SetSeaInvading(true);
  landing->SetInvading(true);
  landing->SetNoAdjacentZOC(true);
  standing->SetNoAdjacentZOC(true);  // not invading: stays

  game().SetImpulse(2);
  for (TUnit* unit : {static_cast<TUnit*>(ship), static_cast<TUnit*>(plane)}) {
    SCOPED_TRACE(unit->GetName());
    EXPECT_FALSE(unit->Interception());
    EXPECT_FALSE(unit->MovedThisImpulse());
    // Only the impulse flags go within a turn.
    EXPECT_TRUE(unit->GetData(TUnit::kMovedInTurn.Word) & TUnit::kMovedInTurn.Mask());
  }
  EXPECT_FALSE(ship->FirstCycle());
  EXPECT_FALSE(landing->SeaInvading() || landing->Invading() || landing->NoAdjacentZOC());
  EXPECT_TRUE(standing->NoAdjacentZOC());
  // The landing changed both sides' land networks, and supply was traced again.
  EXPECT_TRUE(SupplyTables(session()).Flags.SupplyDone);
  EXPECT_NE(std::find(recorder.steps.begin(), recorder.steps.end(), 7), recorder.steps.end());
  // The recorder is a local of this test, so the session must let go of its pointer before the
  // test ends. The change to impulse 0 below runs unrecorded.
  SupplyTables(session()).StepRecorder = nullptr;

  game().SetImpulse(0);
  for (TUnit* unit : {static_cast<TUnit*>(ship), static_cast<TUnit*>(plane)}) {
    SCOPED_TRACE(unit->GetName());
    EXPECT_FALSE(unit->GetData(TUnit::kMovedInTurn.Word) & TUnit::kMovedInTurn.Mask());
    EXPECT_FALSE(unit->GetData(TUnit::kStayingAtSea.Word) & TUnit::kStayingAtSea.Mask());
  }
}

// The first half has a land unit with no flag to clear, so nothing counts as changed. In the
// second half ending a paradrop is a change, but CreatingNewGame holds back the tracing, and the
// change flags stay set for the test to read.
TEST_F(UnitsOnTheMove, SupplyIsTracedAgainOnlyWhenALandUnitChanged) {
  TSupplyFlags& flags = SupplyTables(session()).Flags;
  flags.SupplyInitialized = true;
  flags.SupplyDetermined = true;
  flags.ClearSupplyChanged();
  new TLandUnit("Guards", false, kGermany, TUnitType::utInfantry, 1940);
  game().SetImpulse(2);
  EXPECT_FALSE(flags.SupplyDone);
  EXPECT_FALSE(flags.LandNetChanged.Either());
  auto* paras = new TLandUnit("Paras", false, kGermany, TUnitType::utParatroop, 1940);
  paras->SetParadropping(true);
  session().control.CreatingNewGame = true;
  game().SetImpulse(3);
  EXPECT_FALSE(paras->Paradropping());
  EXPECT_FALSE(flags.SupplyDone);
  // One German unit marks the land networks of both sides, with paths both lost and gained.
  for (TSides side : {TSides::sdAxis, TSides::sdAllied}) {
    EXPECT_TRUE(flags.LandPathsLost[side]);
    EXPECT_TRUE(flags.LandPathsGained[side]);
    EXPECT_TRUE(flags.LandNetChanged[side]);
  }
}

// The two results are independent of each other: the table holds all four combinations of them.
struct LeavingCase {
  const char* name;
  TPhase from;
  TPhase to;
  bool undoCleared;
  bool startingCountriesSet;
};

// Both ends of a change matter. Land combat clears the undo on the way to the air rebase but not
// to the partisans, and naval movement sets starting countries when entered from naval air or the
// choice of action but not from the set-up.
const LeavingCase kLeaving[] = {
    {"RailToLandMovement", pRailMovement, pLandMovement, true, true},
    {"NavalAirToNavalMovement", pNavalAir, pNavalMovement, true, true},
    {"ChooseActionToNavalMovement", pChooseAction, pNavalMovement, false, true},
    {"LandMovementToAirTransport", pLandMovement, pAirTransport, false, false},
    {"LandCombatToAirRebase", pLandCombatResolution, pAirRebase, true, false},
    {"LandCombatToPartisan", pLandCombatResolution, pPartisan, false, false},
    {"SetupToNavalMovement", pSetup, pNavalMovement, false, false},
    {"NoneToGroundSupport", pNone, pGroundSupport, true, false},
};

class LeavingAPhase : public UnitsOnTheMove, public ::testing::WithParamInterface<LeavingCase> {};

TEST_P(LeavingAPhase, ClearsUndoAndSetsStartingCountriesAsTheTableSays) {
  const LeavingCase& c = GetParam();
  session().countries->EasternPolandTaken = true;
  auto* onMap = new TLandUnit("Rifles", false, kUSSR, TUnitType::utInfantry, 1940);
  auto* inPool = new TLandUnit("Reserve", false, kUSSR, TUnitType::utInfantry, 1940);
  PlaceOnMap(*onMap, kEasternPoland);
  onMap->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(onMap->ID));
  // Poland is neither the empty value nor the USSR that the hex would give, so clearing or
  // overwriting the pool unit's country would both show.
  inPool->SetStartingCountry(kPoland);
  game().BypassPhase(c.from);
  game().SetPhase(c.to);
  EXPECT_EQ(onMap->UndoData == nullptr, c.undoCleared);
  // Eastern Poland, once taken, commits troops to the USSR.
  EXPECT_EQ(onMap->StartingCountry(), c.startingCountriesSet ? kUSSR : kNoCountryID);
  EXPECT_EQ(inPool->StartingCountry(), kPoland);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, LeavingAPhase, ::testing::ValuesIn(kLeaving),
                         [](const auto& info) { return std::string(info.param.name); });

// This is the change of the table's first row, which clears the undo in normal play. Here
// RestoringGame is set before SetPhase, and the unit keeps its undo data and gets no starting
// country.
TEST_F(UnitsOnTheMove, WhileRestoringNothingIsCleared) {
  auto* unit = new TLandUnit("Rifles", false, kUSSR, TUnitType::utInfantry, 1940);
  PlaceOnMap(*unit, kEasternPoland);
  unit->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(unit->ID));
  game().BypassPhase(pRailMovement);
  session().control.RestoringGame = true;
  game().SetPhase(pLandMovement);
  EXPECT_NE(unit->UndoData, nullptr);
  EXPECT_EQ(unit->StartingCountry(), kNoCountryID);
}

// Three entries are made and the units use 0 and 2. Entry 0 shows that zero is a real index, entry
// 2 is the last of the table, and entry 1, used by neither unit, must stay. UndoClearAll has to
// look in the stack on the move as well as on the map, or the second unit would keep its undo.
TEST_F(UnitsOnTheMove, ClearingUndoReleasesItsStraitsEntryTheLastToo) {
  CreateStraitsUndoTable(session());
  for (int i = 0; i < 3; ++i) session().straitsUndo->Add(new TStraitsUndo);
  auto* first = new TLandUnit("First", false, kGermany, TUnitType::utInfantry, 1940);
  auto* last = new TLandUnit("Last", false, kGermany, TUnitType::utInfantry, 1940);
  first->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(first->ID));
  first->UndoData->UStraitsUsed = 0;
  last->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(last->ID));
  last->UndoData->UStraitsUsed = 2;
  // One on the map, one in the stack on the move.
  PlaceOnMap(*first, kGermany);
  UnitStacks(session()).MovingStack->Add(last);
  UndoClearAll(session());
  EXPECT_EQ(first->UndoData, nullptr);
  EXPECT_EQ(last->UndoData, nullptr);
  EXPECT_TRUE(session().straitsUndo->GetDeleted(0));
  EXPECT_FALSE(session().straitsUndo->GetDeleted(1));
  EXPECT_TRUE(session().straitsUndo->GetDeleted(2));
  FreeStraitsUndoTable(session());
}

// The lookup must give the no-country value when the session has no map, instead of reading a hex.
TEST_F(UnitsOnTheMove, WithoutAMapNoHexCommitsTroops) {
  session().map.reset();
  EXPECT_EQ(GetHexFTCCountryID(session(), kEasternPoland, 10), kNoCountryID);
}

TEST_F(UnitsOnTheMove, ANewYearEndsTheNeutralityOfCountriesThatWentToWar) {
  game().BypassDate(TDate(TTurn::tNovDec, 1940));
  game().BypassPhase(pVictory);
  TMinorCountry* poland = session().countries->AllCountries.GetItem(kPoland)->AsMinorCountry();
  TMinorCountry* spain = session().countries->AllCountries.GetItem(5)->AsMinorCountry();
  ASSERT_NE(poland, nullptr);
  ASSERT_NE(spain, nullptr);
  // All powers start neutral towards everyone, so Germany's war with Poland, set below, is the
  // only one. Spain is then the control that must keep its flag. A power may be missing, hence the
  // null check.
  for (int mc = 0; mc < kMajorCountryCount; ++mc) {
    if (TMajorCountry* power = major(static_cast<TMajorCountries>(mc))) {
      power->SetAllRelations(TRelations::crNeutral);
    }
  }
  poland->SetNeutralThisYear(true);
  spain->SetNeutralThisYear(true);
  major(TMajorCountries::mcGermany)->SetRelations(kPoland, TRelations::crWar);
  // Leaving the victory check for reinforcement starts the next turn. From November-December 1940
  // that turn falls in 1941, which is what ends Poland's neutrality.
  game().SetPhase(pReinforcement);
  EXPECT_EQ(game().Year(), 1941);
  EXPECT_FALSE(poland->NeutralThisYear());
  EXPECT_TRUE(spain->NeutralThisYear());
}

// The war is the same, but the turn after September-October 1940 is still in 1940, so being at war
// does not end the neutrality by itself.
TEST_F(UnitsOnTheMove, AWithinYearTurnKeepsNeutrality) {
  game().BypassDate(TDate(TTurn::tSepOct, 1940));
  game().BypassPhase(pVictory);
  TMinorCountry* poland = session().countries->AllCountries.GetItem(kPoland)->AsMinorCountry();
  poland->SetNeutralThisYear(true);
  major(TMajorCountries::mcGermany)->SetRelations(kPoland, TRelations::crWar);
  game().SetPhase(pReinforcement);
  EXPECT_TRUE(poland->NeutralThisYear());
}

TEST_F(UnitsOnTheMove, TheAutomaticSaveComesBeforeInitializeWithItsOverride) {
  game().BypassPhase(pChooseAction);
  // The end of an action cannot be saved but for the override.
  game().SetPhase(pEndOfAction);
  EXPECT_TRUE(session().GRL().Record<TRL_SGAM>().PhaseChanging);
  // Only the end of each path is compared, so the test does not depend on the folder the saves lie
  // under. The length is checked first because the subtraction is unsigned and would wrap for a
  // shorter path.
  const auto saved = [this](std::string_view tail) {
    for (const auto& [path, text] : files().files) {
      if (path.size() >= tail.size() &&
          path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
        return true;
    }
    return false;
  };
  EXPECT_TRUE(saved("/AutoSave/End Of Action.GAM"));
  game().SetPhase(pWeather);
  EXPECT_TRUE(saved("/AutoSave/Weather.GAM"));
}

}  // namespace phase_entry_units_test
}  // namespace veltrana
