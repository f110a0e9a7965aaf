// What the status boxes of a unit show: the activity of box 1 through a
// move and its undo, the activity texts of the air-mission phases, the
// supply box of headquarters and connected units, and a land unit in the
// ground-support phase that does nothing.

#include <gtest/gtest.h>

#include "game/supply_tables.h"
#include "stack_fixture.h"
#include "units/air_unit.h"
#include "units/naval_unit.h"
#include "game/options.h"

namespace veltrana::testing {
namespace {

struct Status {
  int value = 0;
  TColor circle = 0;
  TColor text = 0;
  std::string caption;
};

Status StatusOf(const TUnit& U, int Box) {
  Status s;
  s.value = U.GetStatus(Box, s.circle, s.text, s.caption);
  return s;
}

class UnitStatusTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    SetPhase(TPhase::pLandMovement);
    corps = Infantry();
    corps->SetMove(4);
    Place(*corps, kLand);
  }
  TLandUnit* corps = nullptr;
};

TEST_F(UnitStatusTest, AMoveReadsByItsPointsLeftAndWhetherItCanBeUndone) {
  EXPECT_EQ(StatusOf(*corps, 1).value, 0);
  corps->SetMPUsed(2);
  corps->UndoSave(-1, 0, 0, false);
  Status s = StatusOf(*corps, 1);
  EXPECT_EQ(s.value, 2);
  EXPECT_EQ(s.caption, "Movement points remain");
  EXPECT_EQ(s.circle, 0xFFFFFF);
  EXPECT_EQ(s.text, 0x800080);
  corps->SetMPUsed(4);
  s = StatusOf(*corps, 1);
  EXPECT_EQ(s.value, 1);
  EXPECT_EQ(s.caption, "Moved (can be undone)");
  EXPECT_EQ(s.circle, 0xC0C0C0);
  corps->UndoClear();
  s = StatusOf(*corps, 1);
  EXPECT_EQ(s.value, 3);
  EXPECT_EQ(s.caption, "Done moving.");
  // What the unit may do now comes before what it did.
  corps->SetSelectable(true);
  s = StatusOf(*corps, 1);
  EXPECT_EQ(s.value, 4);
  EXPECT_EQ(s.caption, "Available this phase");
  EXPECT_EQ(s.text, 0x008000);
  corps->SetSentry(true);
  EXPECT_EQ(StatusOf(*corps, 1).caption, "Sentry");
}

TEST_F(UnitStatusTest, TheActiveUnitReadsByPhaseAndKind) {
  auto* fighter = new TAirUnit("Me 109", 1939, TUnitType::utFighter, fixture::Germany);
  auto* bomber = new TAirUnit("He 111", 1939, TUnitType::utLandAir, fixture::Germany);
  for (TUnit* u : {static_cast<TUnit*>(fighter), static_cast<TUnit*>(bomber),
                   static_cast<TUnit*>(corps)}) {
    Place(*u, kLand);
    u->SetActiveUnit(true);
  }
  struct Case {
    TPhase phase;
    const TUnit* unit;
    const char* text;
  };
  const Case cases[] = {
      {TPhase::pStrategicBombardment, fighter, "Fighter"},
      {TPhase::pStrategicBombardment, bomber, "Bombing"},
      {TPhase::pGroundStrike, corps, "Bombarding"},
      {TPhase::pAirTransport, corps, "Transported"},
      {TPhase::pAirTransport, bomber, "Transporting"},
      {TPhase::pAirReorganization, bomber, "Reorganizing"},
      {TPhase::pLandCombatDeclaration, corps, "Attacking"},
      {TPhase::pLandMovement, corps, "Moving"},
  };
  for (const Case& c : cases) {
    SetPhase(c.phase);
    const Status s = StatusOf(*c.unit, 1);
    EXPECT_EQ(s.value, 7) << c.text;
    EXPECT_EQ(s.caption, c.text);
    EXPECT_EQ(s.circle, 0x739E00);
  }
  // In ground support a land unit is shown only for what it does there.
  SetPhase(TPhase::pGroundSupport);
  Status s = StatusOf(*corps, 1);
  EXPECT_EQ(s.value, 0);
  EXPECT_EQ(s.caption, "");
  auto* artillery = new TLandUnit("Art", false, fixture::Germany, TUnitType::utArtillery, 1939);
  Place(*artillery, kLand);
  artillery->SetActiveUnit(true);
  artillery->SetBombarding(true);
  EXPECT_EQ(StatusOf(*artillery, 1).caption, "Bombarding");
  EXPECT_EQ(StatusOf(*bomber, 1).caption, "Bombing");
}

TEST_F(UnitStatusTest, SupplyShowsTheHeadquartersLinkAndTheSourceOfAConnectedUnit) {
  // A new unit is out of supply; in supply but without a path traced, a
  // unit on land still reads so.
  Status s = StatusOf(*corps, 3);
  EXPECT_EQ(s.value, 2);
  EXPECT_EQ(s.caption, "Out Of Supply");
  corps->SetSupplyStatus(TSupplyStatus::ussInSupply);
  EXPECT_EQ(StatusOf(*corps, 3).caption, "Out Of Supply");
  TSupplyTables& tables = SupplyTables(session());
  const std::int32_t source = tables.Sources.Count();
  tables.Sources.Create(tables.Paths, "Berlin", kLand.x, kLand.y, -1, nullptr, true);
  tables.Connections.Add(TConnectionTypes::ptUnitPrimary, source, false);
  TSupplyPath path;
  path.Defined = true;
  path.Connection = tables.Connections.Count() - 1;
  corps->SupplyPathIndex = tables.Paths.Add(std::move(path));
  s = StatusOf(*corps, 3);
  EXPECT_EQ(s.value, 0);
  EXPECT_EQ(s.caption, "[Berlin]");
  auto* hq = new TLandUnit("Rundstedt", false, fixture::Germany, TUnitType::utInfantryHQ, 1939);
  Place(*hq, kLand);
  hq->SupplyPathIndex = corps->SupplyPathIndex;
  hq->SetSupplyStatus(TSupplyStatus::ussInSupply);
  s = StatusOf(*hq, 3);
  EXPECT_EQ(s.value, 1);
  EXPECT_EQ(s.caption, "HQ Supply Link");
  hq->SetSupplyStatus(TSupplyStatus::ussIsolated);
  EXPECT_EQ(StatusOf(*hq, 3).caption, "Isolated");
}

TEST_F(UnitStatusTest, TheOtherBoxesByTheirFirstMatchingRow) {
  corps->SetDisrupted(true);
  EXPECT_EQ(StatusOf(*corps, 2).caption, "Disorganized");
  SetOption(TOptionalRule::CombatEngineers, true);
  corps->SetCombatEngineer(true);
  EXPECT_EQ(StatusOf(*corps, 4).caption, "Eng");
  // Only a headquarters can be an active offensive; an engineer one says so.
  auto* offensive = new TLandUnit("Guderian", false, fixture::Germany, TUnitType::utArmorHQ, 1939);
  Place(*offensive, kLand);
  offensive->SetOffensiveHQActive(true);
  EXPECT_EQ(StatusOf(*offensive, 4).caption, "O-Chit HQ");
  EXPECT_EQ(StatusOf(*offensive, 4).value, 7);
  offensive->SetCombatEngineer(true);
  EXPECT_EQ(StatusOf(*offensive, 4).caption, "Off HQ Eng");
  // A flying aircraft tells its role; the closed air combat window and the
  // missing naval combat are asked of their stand-ins.
  auto* fighter = new TAirUnit("Me 109", 1939, TUnitType::utFighter, fixture::Germany);
  Place(*fighter, kLand);
  fighter->SetRole(TAirRole::rFighter);
  fighter->SetNightMission(true);
  EXPECT_EQ(StatusOf(*fighter, 4).value, 3);
  EXPECT_EQ(StatusOf(*fighter, 4).caption, "Night");
  TNavalUnit* ship = Ship(TUnitType::utCruiser);
  Place(*ship, kSea);
  ship->SetDamaged(true);
  EXPECT_EQ(StatusOf(*ship, 8).caption, "Damaged");
  ship->SetInterception(true);
  EXPECT_EQ(StatusOf(*ship, 6).caption, "Intercepting");
  SetPhase(TPhase::pNavalCombatA);
  EXPECT_EQ(StatusOf(*ship, 6).caption, "Initiating combat");
  EXPECT_EQ(StatusOf(*ship, 4).value, 0);
  EXPECT_EQ(StatusOf(*ship, 9).value, 0);
}

}  // namespace
}  // namespace veltrana::testing
