// Applying a unit move: what each listed unit takes with it by phase
// (movement points, disorganisation, activities used, naval move numbers,
// hex control along its path, undo data), the rules that end the move
// early (internment, phases without moves), and the same record leaving two
// computers alike.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/game_subphases.h"
#include "game/options.h"
#include "units/unit_move_apply.h"
#include "recordlog/grl_builder.h"
#include "recordlog/records_turn.h"
#include "recordlog/records_unit_move.h"
#include "support/two_computers.h"
#include "tables/undo_data.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/recording_procedures.h"
#include "units/unit_stacks.h"
#include "world/hex_control_fixture.h"

namespace veltrana {
namespace {

using namespace testing;
using namespace testing::fixture;
using MC = TMajorCountries;

constexpr TSmallPoint kStart{30, 30};
constexpr TSmallPoint kStep{31, 30};
constexpr TSmallPoint kEnd{32, 30};
constexpr TSmallPoint kSeaHex{40, 40};
constexpr TSmallPoint kOtherSeaHex{41, 40};

TGRLUnitItem Item(const TUnit* U, std::uint8_t Byte1 = 0) {
  return {static_cast<std::uint16_t>(U->ID), Byte1, 0};
}

// A move of the listed units from one hex to another, as the movers build it.
TRL_UMov MoveRecord(TSmallPoint From, TSmallPoint To, std::vector<TGRLUnitItem> Units) {
  TRL_UMov record;
  record.FromColumn = From.x;
  record.FromRow = From.y;
  record.ToColumn = To.x;
  record.ToRow = To.y;
  record.UnitCount = static_cast<std::uint16_t>(Units.size());
  record.Units = std::move(Units);
  return record;
}

void SetPath(TRL_UMov& record, std::vector<TSmallPoint> Path) {
  record.PathCount = static_cast<std::uint8_t>(Path.size());
  for (std::size_t i = 0; i < Path.size(); ++i) record.PathHex(i) = Path[i];
}

class UnitMoveApplyTest : public HexControlTest {
 protected:
  void SetUp() override {
    HexControlTest::SetUp();
    for (TSmallPoint hex : {kStart, kStep, kEnd}) Hex(hex, Germany, Germany);
    TKROVGame& g = *session().Game();
    g.FLocalMajorPower = major(MC::mcGermany);
    for (MC mc : {MC::mcGermany, MC::mcUnitedStates}) {
      major(mc)->SetTotalLimits({5, 5, 5, 5, 5});
      major(mc)->SetCurrLimits({5, 5, 5, 5, 5});
    }
  }

  TLandUnit* Infantry(TSmallPoint At, std::uint8_t Move = 4, TCountryID Country = Germany) {
    auto* unit = new TLandUnit("Inf", false, Country, TUnitType::utInfantry, 1941);
    unit->SetMove(Move);
    unit->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
    return unit;
  }
  TNavalUnit* Ship(TUnitType Type, TSmallPoint At, TCountryID Country = Germany) {
    auto* ship = new TNavalUnit("Ship", Country, Type, 1940);
    ship->SetMove(4);
    ship->MoveInto({TUnitPlacement::upOnMap, At.x, At.y, TTurn::tJanFeb}, false);
    return ship;
  }
  void Apply(const TRL_UMov& record) {
    MakeGRLRecord(session(), record, TGRLTransaction::New, true);
  }
  TKROVGame& game() { return *session().Game(); }
  TLimits Limits(MC mc) { return major(mc)->CurrLimits(); }
  TUnitStack& LastLandMove(MC mc) {
    return UnitStacks(session()).LastLandMove[static_cast<std::size_t>(mc)];
  }
  std::int32_t Count(const std::string& kind) {
    const std::vector<std::string> kinds = loggedKinds();
    return static_cast<std::int32_t>(std::count(kinds.begin(), kinds.end(), kind));
  }
};

// --- Land movement ---------------------------------------------------------------------

// Each unit adds what the path cost it; one that spends more than it has
// left arrives disorganised with all its movement used. Each unit's first
// move takes one land move; the units are the power's last land move.
TEST_F(UnitMoveApplyTest, ALandUnitOverspendingArrivesDisorganisedWithAllMovementUsed) {
  struct Case {
    std::uint8_t move;
    std::uint8_t usedBefore;
    std::uint8_t cost;
    std::uint8_t usedAfter;
    bool disorganised;
  };
  const Case cases[] = {
      {4, 0, 2, 2, false},
      {4, 0, 4, 4, false},  // exactly what it had
      {4, 1, 4, 4, true},   // one more than it had
      {3, 0, 6, 3, true},
  };
  std::vector<TUnit*> units;
  std::vector<TGRLUnitItem> items;
  for (const Case& c : cases) {
    TLandUnit* unit = Infantry(kStart, c.move);
    unit->SetMPUsed(c.usedBefore);
    units.push_back(unit);
    items.push_back(Item(unit, c.cost));
  }
  TRL_UMov record = MoveRecord(kStart, kEnd, items);
  SetPath(record, {kStep, kEnd});
  record.SaveUndo = true;
  views().Clear();
  Apply(record);
  for (std::size_t i = 0; i < units.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(units[i]->Hex(), kEnd);
    EXPECT_EQ(units[i]->MPUsed(), cases[i].usedAfter);
    EXPECT_EQ(units[i]->Disrupted(), cases[i].disorganised);
    EXPECT_TRUE(LastLandMove(MC::mcGermany).UnitInStack(units[i]));
  }
  // Three units moved for the first time: three land moves; the fourth had
  // moved before.
  EXPECT_EQ(Limits(MC::mcGermany).LandMoves, 2);
  // The main window's activity panel shows each count as it goes down.
  EXPECT_EQ(views().activitiesShown, 3);
  ASSERT_NE(units[0]->UndoData, nullptr);
  EXPECT_EQ(units[0]->UndoData->ULocation(), kStart);
  ASSERT_NE(units[0]->UndoData->UPath, nullptr);
  EXPECT_EQ(units[0]->UndoData->UPath->Count(), 2);
}

TEST_F(UnitMoveApplyTest, ADisruptingMoveDisorganisesEveryUnitAndAnUnlimitedPowerUsesNoMoves) {
  major(MC::mcGermany)->SetCurrLimits({5, 5, 5, 255, 5});
  TLandUnit* unit = Infantry(kStart);
  TRL_UMov record = MoveRecord(kStart, kStep, {Item(unit, 1)});
  SetPath(record, {kStep});
  record.BecomesDisorganized = true;
  Apply(record);
  EXPECT_TRUE(unit->Disrupted());
  EXPECT_EQ(unit->MPUsed(), 1);
  EXPECT_EQ(Limits(MC::mcGermany).LandMoves, 255);
  EXPECT_EQ(Count("112"), 0);
}

// The path takes the hexes it enters for the mover's country.
TEST_F(UnitMoveApplyTest, ALandPathTakesControlOfTheHexesItEnters) {
  Hex(kStep, Poland, Poland);
  Hex(kEnd, Poland, Poland);
  TLandUnit* unit = Infantry(kStart);
  TRL_UMov record = MoveRecord(kStart, kEnd, {Item(unit, 2)});
  SetPath(record, {kStep, kEnd});
  Apply(record);
  EXPECT_EQ(map().HexControlID(kStep.x, kStep.y), Germany);
  EXPECT_EQ(map().HexControlID(kEnd.x, kEnd.y), Germany);
}

// Bessarabia returns to Rumania as the path takes its last hex: every unit's
// undo data go, and the move itself cannot be taken back.
TEST_F(UnitMoveApplyTest, ABessarabiaPathClearsEveryUndoAndIsNotUndoable) {
  TMajorCountry& ussr = *major(MC::mcUSSR);
  AddCountry<TMinorCountry>("Rumania");
  auto* bessarabia = AddCountry<TGovernedArea>("Bessarabia", &ussr);
  Hex(kStep, bessarabia->ID, ussr.ID);
  TLandUnit* elsewhere = Infantry({20, 20});
  elsewhere->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(elsewhere->ID));
  TLandUnit* first = Infantry(kStart);
  TLandUnit* second = Infantry(kStart);
  TRL_UMov record = MoveRecord(kStart, kEnd, {Item(first, 2), Item(second, 2)});
  SetPath(record, {kStep, kEnd});
  record.SaveUndo = true;
  Apply(record);
  EXPECT_TRUE(game().BessarabiaChanged);
  EXPECT_EQ(elsewhere->UndoData, nullptr);
  EXPECT_EQ(first->UndoData, nullptr);
  EXPECT_EQ(second->UndoData, nullptr);
  EXPECT_EQ(second->Hex(), kEnd);
}

// A relocated unit has used all its movement: the ten points the rules give
// it are more than its field holds, so it keeps the most the field holds
// rather than what is left of ten.
TEST_F(UnitMoveApplyTest, ARelocatedUnitHasNoMovementLeft) {
  game().DigressionInProgress = true;
  game().NotDigressing = false;
  game().CurrentDigression = static_cast<std::uint8_t>(TDigression::digRelocate);
  TLandUnit* unit = Infantry(kStart, 6);
  Apply(MoveRecord(kStart, kEnd, {Item(unit)}));
  EXPECT_EQ(unit->Hex(), kEnd);
  EXPECT_EQ(unit->CurrMove(), 0);
  EXPECT_EQ(Count("112"), 0);
}

// --- Naval movement ---------------------------------------------------------------------

class NavalMoveApplyTest : public UnitMoveApplyTest {
 protected:
  void SetUp() override {
    UnitMoveApplyTest::SetUp();
    game().BypassPhase(TPhase::pNavalMovement);
    FreeNavalMoveNumbers(session(), MC::mcGermany, 3);
    FreeNavalMoveNumbers(session(), MC::mcUnitedStates, 3);
  }
  TRL_UMov NavalMove(TSmallPoint From, TSmallPoint To, std::vector<TGRLUnitItem> Items) {
    TRL_UMov record = MoveRecord(From, To, std::move(Items));
    record.ClearAffectedUndo = true;
    record.MaxMP = 2;
    record.MaxRange = 1;
    return record;
  }
};

// A power moving as a neutral counts the whole move once: its ships share
// one number and the record's naval moves are used on the first.
TEST_F(NavalMoveApplyTest, TwoShipsOfANeutralMovingPowerShareOneNumberAndUseTheMovesOnce) {
  ASSERT_TRUE(major(MC::mcUnitedStates)->NeutralNavalMoves());
  TNavalUnit* cruiser = Ship(TUnitType::utCruiser, kSeaHex, UnitedStates);
  TNavalUnit* convoy = Ship(TUnitType::utConvoy, kSeaHex, UnitedStates);
  TRL_UMov record = NavalMove(kSeaHex, kOtherSeaHex, {Item(cruiser, 2), Item(convoy, 2)});
  record.NavalMoves = 3;
  Apply(record);
  EXPECT_EQ(cruiser->NavalMoveNumber(), 1);
  EXPECT_EQ(convoy->NavalMoveNumber(), 1);
  EXPECT_EQ(Limits(MC::mcUnitedStates).NavalMoves, 2);
  EXPECT_EQ(Count("112"), 1);
  EXPECT_EQ(cruiser->MPUsed(), 2);
  EXPECT_EQ(cruiser->RangeUsed(), 1);
  EXPECT_EQ(cruiser->Hex(), kOtherSeaHex);
}

// A submarine remembers where it started; moving from there again costs
// its power no naval move.
TEST_F(NavalMoveApplyTest, ASubmarinesOriginBecomesAStartingHexThatCostsNoMoveLater) {
  major(MC::mcGermany)->SetRelations(Commonwealth, TRelations::crWar);
  major(MC::mcCommonwealth)->SetRelations(Germany, TRelations::crWar);
  ASSERT_FALSE(major(MC::mcGermany)->NeutralNavalMoves());
  TNavalUnit* sub = Ship(TUnitType::utSubmarine, kSeaHex);
  Apply(NavalMove(kSeaHex, kOtherSeaHex, {Item(sub, 1)}));
  EXPECT_TRUE(game().SubStartingHexes[0].Find(kSeaHex.x, kSeaHex.y));
  EXPECT_EQ(sub->NavalMoveNumber(), 1);
  EXPECT_EQ(Limits(MC::mcGermany).NavalMoves, 4);

  TNavalUnit* other = Ship(TUnitType::utSubmarine, kSeaHex);
  Apply(NavalMove(kSeaHex, kOtherSeaHex, {Item(other, 1)}));
  EXPECT_EQ(other->NavalMoveNumber(), 0);
  EXPECT_EQ(Limits(MC::mcGermany).NavalMoves, 4);
  // A surface ship from the same hex pays.
  TNavalUnit* cruiser = Ship(TUnitType::utCruiser, kSeaHex);
  Apply(NavalMove(kSeaHex, kOtherSeaHex, {Item(cruiser, 1)}));
  EXPECT_EQ(cruiser->NavalMoveNumber(), 2);
  EXPECT_EQ(Limits(MC::mcGermany).NavalMoves, 3);
}

// --- Return to base ---------------------------------------------------------------------

// A unit brought home at the end of the turn is marked as moved, but a plane
// that comes down on land is not left in the air: flown home over the sea,
// or carried into port by its transport and unloaded there, it no longer
// counts as flying (and so as a bomber over its port in the next turn's air
// missions). A ship stays marked.
TEST_F(UnitMoveApplyTest, APlaneBroughtHomeOnLandIsNoLongerFlying) {
  game().BypassPhase(TPhase::pReturnToBaseA);
  for (const bool carried : {true, false}) {
    SCOPED_TRACE(carried ? "carried into port" : "flown home");
    auto* plane = new TAirUnit("Bomber", 1941, TUnitType::utLandAir, Germany);
    plane->MoveInto({TUnitPlacement::upOnMap, kSeaHex.x, kSeaHex.y, TTurn::tJanFeb}, false);
    TNavalUnit* transport = nullptr;
    std::vector<TGRLUnitItem> items;
    if (carried) {
      transport = Ship(TUnitType::utNavalTransport, kSeaHex);
      transport->LoadUnit(*plane, true);
      ASSERT_TRUE(plane->AboardTransport());
      items = {Item(transport), Item(plane)};
    } else {
      RecordUnitSelected(session(), *plane, true);
      ASSERT_TRUE(plane->Flying());
      items = {Item(plane)};
    }
    Apply(MoveRecord(kSeaHex, kEnd, items));
    EXPECT_EQ(plane->Hex(), kEnd);
    EXPECT_FALSE(plane->AboardTransport());
    EXPECT_FALSE(plane->ActiveUnit());
    EXPECT_FALSE(plane->Flying());
    if (transport != nullptr) {
      EXPECT_EQ(transport->Hex(), kEnd);
      EXPECT_TRUE(transport->ActiveUnit());
    }
  }
}

TEST(NavalMoveNumbers, ThePowersNumbersAreTakenLowestFirstAndFreedByAnUndo) {
  Computer computer;
  Session& session = computer.session;
  // A freshly started program has none free.
  EXPECT_EQ(NextNavalMoveNumber(session, MC::mcItaly), 3);
  FreeNavalMoveNumbers(session, MC::mcItaly, 2);
  EXPECT_EQ(NextNavalMoveNumber(session, MC::mcItaly), 1);
  EXPECT_EQ(NextNavalMoveNumber(session, MC::mcItaly), 2);
  // None free: 3, though 3 was never free.
  EXPECT_EQ(NextNavalMoveNumber(session, MC::mcItaly), 3);
  ReleaseNavalMoveNumber(session, MC::mcItaly, 1);
  ReleaseNavalMoveNumber(session, MC::mcItaly, 0);
  ReleaseNavalMoveNumber(session, MC::mcItaly, 4);
  EXPECT_EQ(NextNavalMoveNumber(session, MC::mcItaly), 1);
  EXPECT_EQ(NextNavalMoveNumber(session, MC::mcItaly), 3);
  // Another power's numbers are its own.
  EXPECT_EQ(NextNavalMoveNumber(session, MC::mcJapan), 3);
}

// --- Internment, Vichy and phases without moves ------------------------------------------

// An aircraft landing in a neutral minor country under the internment rule
// is lost, and its power gains a pilot.
TEST_F(UnitMoveApplyTest, InternmentDestroysTheAircraftAndAddsAPilot) {
  session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Internment)] = true;
  game().BypassPhase(TPhase::pAirRebase);
  Hex(kEnd, Spain, Spain);
  ASSERT_TRUE(minor(Spain)->Neutral());
  auto* plane = new TAirUnit("Ju 88", 1940, TUnitType::utLandAir, Germany);
  plane->MoveInto({TUnitPlacement::upOnMap, kStart.x, kStart.y, TTurn::tJanFeb}, false);
  const std::uint16_t pilots = major(MC::mcGermany)->AvailablePilots;
  Apply(MoveRecord(kStart, kEnd, {Item(plane)}));
  EXPECT_TRUE(plane->Destroyed());
  EXPECT_EQ(major(MC::mcGermany)->AvailablePilots, pilots + 1);
  EXPECT_EQ(Limits(MC::mcGermany).AirMissions, 4);
  ASSERT_EQ(messages().Shown().size(), 1u);
  EXPECT_EQ(messages().Shown()[0].text,
            plane->DisplayName() + " belonging to " + country(Germany)->Name() +
                " has been interned.  " + major(MC::mcGermany)->Name() + " has gained a pilot.");
  // Without the rule it lands like any other.
  session().setup.optionalRules[static_cast<std::size_t>(TOptionalRule::Internment)] = false;
  auto* other = new TAirUnit("Ju 88", 1940, TUnitType::utLandAir, Germany);
  other->MoveInto({TUnitPlacement::upOnMap, kStart.x, kStart.y, TTurn::tJanFeb}, false);
  Apply(MoveRecord(kStart, kEnd, {Item(other)}));
  EXPECT_EQ(other->Hex(), kEnd);
}

// A fighter sent out in a bombing mission's flying subphases arrives in the
// air, its origin kept for the flight home: the defender's patrol and
// interceptors, and the attacker's fighters against them, alike; only the
// mission's own flight uses an air mission.
TEST_F(UnitMoveApplyTest, AFighterSentInAMissionsSubphasesArrivesFlying) {
  struct TCase {
    TPhase phase;
    TAirSubPhase sub;
    std::int32_t missionsLeft;
  };
  for (const TCase c : {TCase{TPhase::pGroundStrike, TAirSubPhase::AspFlyA, 4},
                        TCase{TPhase::pGroundStrike, TAirSubPhase::AspInterceptD, 5},
                        TCase{TPhase::pGroundStrike, TAirSubPhase::AspInterceptA, 5},
                        TCase{TPhase::pPortAttack, TAirSubPhase::AspInterceptA, 5},
                        TCase{TPhase::pStrategicBombardment, TAirSubPhase::AspInterceptA, 5},
                        TCase{TPhase::pParadrop, TAirSubPhase::AspInterceptA, 5}}) {
    SCOPED_TRACE(static_cast<int>(c.phase) * 100 + static_cast<int>(c.sub));
    major(MC::mcGermany)->SetCurrLimits({5, 5, 5, 5, 5});
    game().BypassPhase(c.phase);
    game().FAirSubPhase = static_cast<std::uint8_t>(c.sub);
    auto* fighter = new TAirUnit("Bf 109", 1940, TUnitType::utFighter, Germany);
    fighter->MoveInto({TUnitPlacement::upOnMap, kStart.x, kStart.y, TTurn::tJanFeb}, false);
    ASSERT_FALSE(fighter->Flying());
    Apply(MoveRecord(kStart, kEnd, {Item(fighter)}));
    EXPECT_EQ(fighter->Hex(), kEnd);
    EXPECT_TRUE(fighter->Flying());
    EXPECT_EQ(fighter->FromColumn(), kStart.x);
    EXPECT_EQ(fighter->FromRow(), kStart.y);
    EXPECT_EQ(Limits(MC::mcGermany).AirMissions, c.missionsLeft);
  }
}

TEST_F(UnitMoveApplyTest, AnEntryIntoVichyFranceMakesItHostileOrCollapsesIt) {
  TLandUnit* german = Infantry(kStart);
  TRL_UMov axis = MoveRecord(kStart, kStep, {Item(german, 1)});
  axis.EntersVichy = true;
  Apply(axis);
  EXPECT_EQ(game().VichyCollapser, major(MC::mcGermany));
  EXPECT_EQ(game().VichyHostileTo, 0);

  TLandUnit* american = Infantry(kStart, 4, UnitedStates);
  TRL_UMov allied = MoveRecord(kStart, kStep, {Item(american, 1)});
  allied.EntersVichy = true;
  Apply(allied);
  EXPECT_TRUE(game().VichyAlliedMovedIn);
  EXPECT_EQ(game().VichyHostileTo, MajorSetOf(MC::mcUnitedStates));
}

// Where no move is expected, a record that does not place ends before the
// unit moves; a placement goes through.
TEST_F(UnitMoveApplyTest, InAPhaseWithoutMovesOnlyAPlacementMoves) {
  game().BypassPhase(TPhase::pLending);
  TLandUnit* unit = Infantry(kStart);
  Apply(MoveRecord(kStart, kEnd, {Item(unit)}));
  EXPECT_EQ(unit->Hex(), kStart);
  TRL_UMov placement = MoveRecord(kStart, kEnd, {Item(unit)});
  placement.PlacingUnit = true;
  Apply(placement);
  EXPECT_EQ(unit->Hex(), kEnd);
  EXPECT_TRUE(session().control.MoveApplied);
}

// The USSR's units entering Eastern Poland occupy it: the occupation is a
// record of its own, and the move cannot be taken back.
TEST_F(UnitMoveApplyTest, SovietUnitsEnteringEasternPolandStartItsOccupation) {
  Hex(kEnd, EasternPoland, Poland);
  major(MC::mcUSSR)->SetCurrLimits({5, 5, 5, 5, 5});
  TLandUnit* unit = Infantry(kStart, 4, USSR);
  TRL_UMov record = MoveRecord(kStart, kEnd, {Item(unit, 2)});
  SetPath(record, {kStep, kEnd});
  record.SaveUndo = true;
  Apply(record);
  EXPECT_EQ(unit->Hex(), kEnd);
  EXPECT_EQ(unit->UndoData, nullptr);
  EXPECT_EQ(Count("505"), 1);
  EXPECT_EQ(Count("510"), 0);
  // Once Poland is conquered the hex is entered like any other.
  country(Poland)->Conqueror = major(MC::mcGermany);
  TLandUnit* later = Infantry(kStart, 4, USSR);
  TRL_UMov again = MoveRecord(kStart, kEnd, {Item(later, 2)});
  again.SaveUndo = true;
  Apply(again);
  EXPECT_NE(later->UndoData, nullptr);
  EXPECT_EQ(Count("505"), 1);
}

// --- The activity limit record ------------------------------------------------------------

TEST_F(UnitMoveApplyTest, AnActivityLimitIsRaisedUpToItsTotalAndLoweredToNoneAtMost) {
  struct Case {
    bool raise;
    std::uint8_t amount;
    std::uint8_t landMoves;
  };
  const Case cases[] = {{false, 2, 3}, {false, 4, 0}, {true, 1, 1}, {true, 9, 5}};
  for (const Case& c : cases) {
    RecordActivityLimit(session(), c.raise, MC::mcGermany, 0, c.amount, 3);
    EXPECT_EQ(Limits(MC::mcGermany).LandMoves, c.landMoves);
  }
  // A Communist Chinese unit spends Communist China's own count too.
  game().CommunistChinaTotalLimits = {2, 2, 2, 2, 2};
  game().CommunistChinaCurrLimits = {2, 2, 2, 2, 2};
  RecordActivityLimit(session(), false, MC::mcUSSR, CommunistChina, 1, 2);
  EXPECT_EQ(game().CommunistChinaCurrLimits.RailMoves, 1);
  RecordActivityLimit(session(), false, MC::mcUSSR, 0, 1, 2);
  EXPECT_EQ(game().CommunistChinaCurrLimits.RailMoves, 1);
}

// --- Two computers --------------------------------------------------------------------------

// The same world and units on a computer, for the land move below.
std::vector<TUnit*> BuildLandMoveGame(Computer& c) {
  SessionScope scope(c.session);
  LoadSessionCountries(c.session, CountryFixtureFolder());
  c.session.seaAreas = std::make_unique<TSeaAreaTable>();
  auto* sea = new TSeaArea("North Sea");
  sea->ID = 0;
  c.session.seaAreas->Add(sea);
  c.session.map = std::make_unique<TMap>();
  c.session.map->Bind(c.session.countries.get(), c.session.seaAreas.get());
  c.session.countries->MapSeam = c.session.map.get();
  c.session.gameUnits = std::make_unique<TUnitTable>();
  CreateUnitStacks(c.session);
  CreateMovingStacks(c.session);
  TKROVGame& game = c.session.CreateGame();
  game.BypassDate(TDate(TTurn::tMayJun, 1942));
  game.BypassPhase(TPhase::pLandMovement);
  c.session.control.NoGameActive = false;
  c.session.setup.legalCountries.set();
  c.session.setup.legalMajorCountries = 0x1FF;
  for (TSmallPoint hex : {kStart, kStep, kEnd}) {
    c.session.map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    c.session.map->SetHexCountryID(hex.x, hex.y, hex == kStart ? Germany : Poland);
    c.session.map->SetHexControlID(hex.x, hex.y, hex == kStart ? Germany : Poland);
  }
  TMajorCountry* germany = c.session.countries->Major(MC::mcGermany);
  germany->SetTotalLimits({5, 5, 5, 5, 5});
  germany->SetCurrLimits({5, 5, 5, 5, 5});
  std::vector<TUnit*> units;
  for (std::uint8_t move : {4, 3, 2}) {
    auto* unit = new TLandUnit("Inf", false, Germany, TUnitType::utInfantry, 1941);
    unit->SetMove(move);
    unit->MoveInto({TUnitPlacement::upOnMap, kStart.x, kStart.y, TTurn::tJanFeb}, false);
    units.push_back(unit);
  }
  return units;
}

TEST(UnitMoveOnTwoComputers, AReceivedLandMoveLeavesBothComputersAlike) {
  TwoComputers net;
  net.GoOnline();
  const std::vector<TUnit*> units = BuildLandMoveGame(net.a);
  BuildLandMoveGame(net.b);
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    net.a.session.Game()->FLocalMajorPower = net.a.session.countries->Major(MC::mcGermany);
    TRL_UMov record = MoveRecord(kStart, kEnd, {Item(units[0], 2), Item(units[1], 2),
                                                Item(units[2], 3)});
    SetPath(record, {kStep, kEnd});
    record.SaveUndo = true;
    MakeGRLRecord(net.a.session, record, TGRLTransaction::New, true);
  }
  ASSERT_GT(TwoComputers::Waiting(net.b), 0);
  net.Settle();
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  SessionScope scope(net.b.session);
  const TUnit* overspent = net.b.session.gameUnits->GetItem(units[2]->ID);
  EXPECT_TRUE(overspent->Disrupted());
  EXPECT_EQ(overspent->Hex(), kEnd);
  EXPECT_EQ(net.b.session.map->HexControlID(kEnd.x, kEnd.y), Germany);
  EXPECT_EQ(net.b.session.countries->Major(MC::mcGermany)->CurrLimits().LandMoves, 2);
  EXPECT_NE(overspent->UndoData, nullptr);
}

// The naval move numbers still free are part of what the computers hold
// alike: a naval move takes its number on each of them, and a number taken
// on one computer alone tells the two apart.
TEST(UnitMoveOnTwoComputers, ANavalMoveTakesItsNumberOnBothComputers) {
  TwoComputers net;
  net.GoOnline();
  std::uint16_t id = 0;
  for (Computer* c : {&net.a, &net.b}) {
    BuildLandMoveGame(*c);
    SessionScope scope(c->session);
    c->session.Game()->BypassPhase(TPhase::pNavalMovement);
    c->session.Game()->FLocalMajorPower = c->session.countries->Major(MC::mcGermany);
    FreeNavalMoveNumbers(c->session, MC::mcGermany, 3);
    auto* ship = new TNavalUnit("Ship", Germany, TUnitType::utCruiser, 1940);
    ship->SetMove(4);
    ship->MoveInto({TUnitPlacement::upOnMap, kSeaHex.x, kSeaHex.y, TTurn::tJanFeb}, false);
    id = static_cast<std::uint16_t>(ship->ID);
  }
  ASSERT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    TRL_UMov record = MoveRecord(kSeaHex, kOtherSeaHex, {{id, 1, 0}});
    record.ClearAffectedUndo = true;
    record.MaxMP = 1;
    MakeGRLRecord(net.a.session, record, TGRLTransaction::New, true);
  }
  net.Settle();
  for (Computer* c : {&net.a, &net.b}) {
    const auto* ship = dynamic_cast<const TNavalUnit*>(c->session.gameUnits->GetItem(id));
    EXPECT_EQ(ship->NavalMoveNumber(), 1);
  }
  EXPECT_EQ(net.a.session.GRL().GRLEntryNum, net.b.session.GRL().GRLEntryNum);
  EXPECT_EQ(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
  {
    SessionScope scope(net.a.session);
    NextNavalMoveNumber(net.a.session, MC::mcGermany);
  }
  EXPECT_NE(TwoComputers::Digest(net.a), TwoComputers::Digest(net.b));
}

}  // namespace
}  // namespace veltrana
