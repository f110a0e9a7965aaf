// The land and air overrides that read the hexes around a unit: break-down
// and reform of corps, the missions an aircraft may fly, rebasing, pilots
// leaving play, swaps with the reserve pool and the return to a transport.

#include <memory>
#include <stdexcept>
#include <vector>

#include "countries/major_country.h"
#include "recordlog/records_air_missions.h"
#include "game/dice.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "recordlog/grl_state.h"
#include "standins/rule_not_built.h"
#include "unit_fixture.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/unit_stacks.h"
#include "world/map.h"

namespace veltrana::testing {
namespace unit_overrides_test {

using enum TUnitType;
using MC = TMajorCountries;

constexpr TSmallPoint kHex{100, 50};

// Every flight within reach.
class NearMap : public TMap {
 public:
  std::uint16_t AirDistance(TSmallPoint, TSmallPoint, std::uint16_t, std::uint8_t) const override {
    return 0;
  }
};

class UnitOverridesTest : public UnitTest {
 protected:
  void SetUp() override {
    UnitTest::SetUp();
    session().setup.legalMajorCountries = 0x1FF;
    auto map = std::make_unique<NearMap>();
    map->Bind(session().countries.get(), nullptr);
    for (int row = 45; row < 55; ++row)
      for (int column = 95; column < 105; ++column)
        map->SetTerrain(column, row, TTerrainTypes::teClear);
    session().map = std::move(map);
    CreateUnitStacks(session());
    CreateMovingStacks(session());
  }
  TMap& map() { return *session().map; }
  // Through the placement, so that the hex's map stack holds the unit.
  static void PutOnMap(TUnit& U, TSmallPoint Hex = kHex) {
    U.MoveInto({TUnitPlacement::upOnMap, Hex.x, Hex.y, TTurn::tJanFeb}, false);
    U.SetSupplyStatus(TSupplyStatus::ussInSupply);
  }
  TLandUnit* Land(TUnitType Type, bool Small, std::uint8_t Combat, std::uint8_t Move,
                  TCountryID Country = fixture::Germany) {
    auto* u = new TLandUnit("", Small, Country, Type, 1941);
    u->SetCombat(Combat);
    u->SetMove(Move);
    return u;
  }
  TGRLState& grl() { return session().GRL(); }
};

TEST_F(UnitOverridesTest, DivisionFactorsOfACorps) {
  struct Case {
    TUnitType Type;
    std::uint8_t Combat, Move;
    std::int32_t C1, C2, M2, MM;
  };
  const Case cases[] = {
      {utInfantry, 4, 3, 1, 1, 3, 4}, {utInfantry, 7, 3, 2, 2, 3, 4},
      {utCavalry, 5, 4, 2, 1, 3, 4},  {utArmor, 6, 6, 2, 1, 3, 4},
      {utArmor, 6, 5, 2, 1, 3, 4},    {utMechanized, 5, 4, 2, 1, 2, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(UnitTypeNames(c.Type)) + " " + std::to_string(c.Combat) + "-" +
                 std::to_string(c.Move));
    std::int32_t c1 = -1, c2 = -1, m2 = -1, mm = -1;
    Land(c.Type, false, c.Combat, c.Move)->CalculateDivisionFactors(c1, c2, m2, mm);
    EXPECT_EQ((std::vector<std::int32_t>{c1, c2, m2, mm}),
              (std::vector<std::int32_t>{c.C1, c.C2, c.M2, c.MM}));
  }
}

TEST_F(UnitOverridesTest, ACorpsBreaksDownWhenTheForcePoolHoldsItsDivisions) {
  SetOption(TOptionalRule::Divisions, true);
  TLandUnit* corps = Land(utInfantry, false, 4, 3);
  PutOnMap(*corps);
  std::vector<TLandUnit*> same, infMot;
  EXPECT_FALSE(corps->CanBreakDown());  // no divisions yet
  TLandUnit* infantry = Land(utInfantry, true, 1, 3);
  infantry->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  // One division cannot be both halves.
  EXPECT_FALSE(corps->DivisionsAvailable(same, infMot));
  TLandUnit* motorized = Land(utMotorized, true, 2, 4);
  motorized->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  // A division of half the corps' strength does not serve.
  EXPECT_FALSE(corps->DivisionsAvailable(same, infMot));
  motorized->SetCombat(1);
  EXPECT_TRUE(corps->DivisionsAvailable(same, infMot));
  EXPECT_EQ(same, std::vector<TLandUnit*>{infantry});
  EXPECT_EQ(infMot, std::vector<TLandUnit*>{motorized});
  EXPECT_TRUE(corps->CanBreakDown());

  // Not a division, not weak, not crowded, and only in its phases.
  SetPhase(TPhase::pLandMovement);
  EXPECT_FALSE(corps->CanBreakDown());
  SetPhase(TPhase::pSetup);
  for (int i = 0; i < 2; ++i) PutOnMap(*Land(utInfantry, false, 4, 3));
  EXPECT_FALSE(corps->CanBreakDown());
  // In its own phase only outside an enemy zone of control; none here.
  PutOnMap(*corps, {101, 50});
  SetPhase(TPhase::pBreakDown);
  EXPECT_TRUE(corps->CanBreakDown());
  SetOption(TOptionalRule::Divisions, false);
  EXPECT_FALSE(corps->CanBreakDown());
}

TEST_F(UnitOverridesTest, TwoDivisionsReformTheCorpsTheyCameFrom) {
  SetOption(TOptionalRule::Divisions, true);
  SetOption(TOptionalRule::UnlimitedBreakdown, true);
  TLandUnit* infantry = Land(utInfantry, true, 1, 3);
  TLandUnit* motorized = Land(utMotorized, true, 1, 4);
  PutOnMap(*infantry);
  PutOnMap(*motorized);
  EXPECT_FALSE(infantry->CanReform());  // no corps broke down
  TLandUnit* corps = Land(utInfantry, false, 4, 3);
  corps->MoveIntoPool(TUnitPlacement::upBrokenDown, TTurn::tJanFeb);
  EXPECT_TRUE(infantry->CanReform());
  EXPECT_TRUE(motorized->CanReform());
  // A division from the data files is not one made by breaking down.
  motorized->SetUnitIDRead(17);
  EXPECT_FALSE(infantry->CanReform());
  motorized->SetUnitIDRead(0);
  SetPhase(TPhase::pReform);
  EXPECT_TRUE(infantry->CanReform());  // no enemy zone of control here
  // Without unlimited break-down only a motorised division reforms, into a
  // corps of its partner's type from the force pool that is not too strong;
  // asking draws no die.
  SetPhase(TPhase::pSetup);
  SetOption(TOptionalRule::UnlimitedBreakdown, false);
  EXPECT_FALSE(infantry->CanReform());
  EXPECT_FALSE(motorized->CanReform());  // the corps is broken down, not in the force pool
  TLandUnit* strong = Land(utInfantry, false, 4, 3);
  strong->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  EXPECT_FALSE(motorized->CanReform());  // combat above 2 x (1 + 1) - 1
  TLandUnit* fit = Land(utInfantry, false, 3, 3);
  fit->MoveIntoPool(TUnitPlacement::upForcePool, TTurn::tJanFeb);
  const std::string dice = session().Dice().SaveState();
  EXPECT_TRUE(motorized->CanReform());
  EXPECT_EQ(session().Dice().SaveState(), dice);
}

TEST_F(UnitOverridesTest, ALandUnitReturnsToItsTransportOnlyWhenUnloadingOrInvading) {
  auto* transport = new TNavalUnit("", fixture::Germany, utNavalTransport, 1941);
  TLandUnit* division = Land(utInfantry, true, 1, 3);
  division->SetTransType(TTransType::trtyFromUnload);
  division->SetTransLink(1, transport);
  EXPECT_EQ(division->WasAboardWhom(), transport);
  const std::int32_t entries = grl().GRLEntryNum;
  SetPhase(TPhase::pLandMovement);
  division->ReturnToTransport();
  EXPECT_EQ(grl().GRLEntryNum, entries);
  SetPhase(TPhase::pUnloadLandUnits);
  division->ReturnToTransport();
  EXPECT_GT(grl().GRLEntryNum, entries);
  EXPECT_EQ(grl().Record<TRL_AEmb>().UNum, division->ID);
  EXPECT_EQ(grl().Record<TRL_AEmb>().Transport, transport->ID);
  EXPECT_TRUE(grl().Record<TRL_AEmb>().InSupply);
  EXPECT_EQ(division->TransportedByWhom(), transport) << "the record's effect loads it";
}

TEST_F(UnitOverridesTest, TheMissionsAnAircraftMayFlyByPhase) {
  auto* fighter = new TAirUnit("Bf 109", 1941, utFighter, fixture::Germany);
  auto* bomber = new TAirUnit("He 111", 1941, utLandAir, fixture::Germany);
  auto* transport = new TAirUnit("Ju 52", 1941, utAirTransport, fixture::Germany);
  bomber->SetStrategic(2);
  bomber->SetAirSea(1);
  transport->SetAirTransport(TAirTransport::atrNormal);
  for (TUnit* u : {static_cast<TUnit*>(fighter), static_cast<TUnit*>(bomber),
                   static_cast<TUnit*>(transport)}) {
    PutOnMap(*u);
  }
  struct Case {
    const TAirUnit* Unit;
    TPhase Phase;
    bool Can;
  };
  const Case cases[] = {
      {bomber, TPhase::pPortAttack, true},
      {fighter, TPhase::pPortAttack, false},
      {bomber, TPhase::pStrategicBombardment, true},
      {bomber, TPhase::pGroundStrike, false},
      {transport, TPhase::pAirTransport, true},
      {bomber, TPhase::pAirTransport, false},
      // Paradropping needs paratroops, aboard or in the hex.
      {transport, TPhase::pParadrop, false},
      {fighter, TPhase::pLandMovement, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Unit->GetName() + " in phase " + std::to_string(static_cast<int>(c.Phase)));
    EXPECT_EQ(c.Unit->CanBombInPhase(c.Phase), c.Can);
  }
  // Naval air in its phase: fighters and aircraft with a naval factor.
  SetPhase(TPhase::pNavalAir);
  EXPECT_TRUE(fighter->CanBombInPhase(TPhase::pNavalAir));
  EXPECT_TRUE(bomber->CanBombInPhase(TPhase::pNavalCombatA));
  EXPECT_FALSE(transport->CanBombInPhase(TPhase::pNavalAir));
  SetPhase(TPhase::pSetup);
  TLandUnit* paratroop = Land(utParatroop, true, 1, 3);
  PutOnMap(*paratroop);
  TLimits limits;
  limits.LandMoves = 1;
  major(MC::mcGermany)->SetCurrLimits(limits);
  EXPECT_TRUE(transport->CanBombInPhase(TPhase::pParadrop));
  // A carrier plane flies its missions from its carrier only.
  auto* carrierPlane = new TAirUnit("A6M", 1941, utCarrierAir, fixture::Germany);
  carrierPlane->SetTactical(2);
  PutOnMap(*carrierPlane);
  EXPECT_FALSE(carrierPlane->CanBombInPhase(TPhase::pGroundStrike));
}

TEST_F(UnitOverridesTest, RebasingNeedsAFitPlaneAndInItsPhaseAnAirMission) {
  auto* fighter = new TAirUnit("Bf 109", 1941, utFighter, fixture::Germany);
  fighter->SetRange(4);
  PutOnMap(*fighter);
  EXPECT_TRUE(fighter->CanRebase());
  fighter->SetDisrupted(true);
  EXPECT_FALSE(fighter->CanRebase());
  fighter->SetDisrupted(false);
  SetPhase(TPhase::pAirRebase);
  EXPECT_FALSE(fighter->CanRebase());  // no air missions left
  TLimits limits;
  limits.AirMissions = 1;
  major(MC::mcGermany)->SetCurrLimits(limits);
  EXPECT_TRUE(fighter->CanRebase());
  fighter->SetWorking8Bits(1);
  EXPECT_FALSE(fighter->CanRebase());
  auto* vweapon = new TAirUnit("V-1", 1944, utVWeapon, fixture::Germany);
  vweapon->SetRange(4);
  PutOnMap(*vweapon);
  EXPECT_FALSE(vweapon->CanRebase());

  // A flying bomb rebases with its mother aircraft.
  auto* ohka = new TAirUnit("Ohka", 1945, utLandAir, fixture::Germany);
  SetOption(TOptionalRule::FlyingBombs, true);
  ohka->SetOhka(true);
  ohka->SetFlyingBomb(TFlyingBomb::afbombBlack);
  PutOnMap(*ohka);
  EXPECT_FALSE(ohka->CanRebase());
  auto* mother = new TAirUnit("G4M", 1945, utLandAir, fixture::Germany);
  mother->SetOhka(true);
  PutOnMap(*mother);
  EXPECT_TRUE(ohka->CanRebase());
}

TEST_F(UnitOverridesTest, APlaneLeavesPlayForItsPilotInACityOfItsOwnCountry) {
  map().SetHexCountryID(kHex.x, kHex.y, fixture::Germany);
  map().SetCity(kHex.x, kHex.y, TCityTypes::cyCity);
  auto* fighter = new TAirUnit("Bf 109", 1941, utFighter, fixture::Germany);
  PutOnMap(*fighter);
  EXPECT_FALSE(fighter->CanRemoveAir());  // without the pilot rule
  SetOption(TOptionalRule::Pilots, true);
  EXPECT_TRUE(fighter->CanRemoveAir());
  auto* italian = new TAirUnit("MC 200", 1941, utFighter, fixture::Italy);
  PutOnMap(*italian);
  EXPECT_FALSE(italian->CanRemoveAir());
  map().SetCity(kHex.x, kHex.y, TCityTypes::cyNone);
  EXPECT_FALSE(fighter->CanRemoveAir());
}

TEST_F(UnitOverridesTest, APlaneSwapsWithOneOfItsKindAndGroupInTheReservePool) {
  SetOption(TOptionalRule::Pilots, true);
  auto* fighter = new TAirUnit("Bf 109", 1941, utFighter, fixture::Germany);
  auto* waiting = new TAirUnit("Bf 109F", 1941, utFighter, fixture::Germany);
  fighter->SetCost(2);
  waiting->SetCost(2);
  fighter->SetPilot(true);
  PutOnMap(*fighter);
  waiting->MoveIntoPool(TUnitPlacement::upReserve, TTurn::tJanFeb);
  EXPECT_TRUE(fighter->CanSwapReservePool());
  waiting->SetSetupGroupIndex(3);
  EXPECT_FALSE(fighter->CanSwapReservePool());
  waiting->SetSetupGroupIndex(0);
  waiting->SetCost(3);  // another set-up kind of fighter
  EXPECT_FALSE(fighter->CanSwapReservePool());
  waiting->SetCost(2);
  fighter->SetPilot(false);
  EXPECT_FALSE(fighter->CanSwapReservePool());
}

TEST_F(UnitOverridesTest, ACarrierPlaneReturnsToItsCarrierThroughTheRecords) {
  auto* carrier = new TNavalUnit("Akagi", fixture::Germany, utCarrier, 1941);
  auto* plane = new TAirUnit("A6M", 1941, utCarrierAir, fixture::Germany);
  plane->SetTransType(TTransType::trtyFromCarrier);
  plane->SetTransLink(1, carrier);
  plane->SetRole(TAirRole::rBomber);
  PutOnMap(*plane);
  plane->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(plane->ID));
  const std::int32_t entries = grl().GRLEntryNum;
  SetPhase(TPhase::pGroundStrike);
  plane->ReturnToTransport();
  // Its role undecided again (197) and its undo gone; the record that puts
  // it back on its carrier is made where its player sits, not here.
  EXPECT_EQ(grl().GRLEntryNum, entries + 1);
  EXPECT_TRUE(grl().LastGRLLine.starts_with("197,"));
  EXPECT_EQ(plane->Role(), TAirRole::rUndecided);
  EXPECT_EQ(plane->UndoData, nullptr);

  // In the air rebase phase a plane goes back aboard a naval transport.
  auto* transport = new TNavalUnit("", fixture::Germany, utNavalTransport, 1941);
  auto* fighter = new TAirUnit("Bf 109", 1941, utFighter, fixture::Germany);
  fighter->SetTransType(TTransType::trtyFromAirRebase);
  fighter->SetTransLink(1, transport);
  SetPhase(TPhase::pAirRebase);
  fighter->ReturnToTransport();
  EXPECT_EQ(grl().Record<TRL_AEmb>().UNum, fighter->ID);
  EXPECT_EQ(grl().Record<TRL_AEmb>().Transport, transport->ID);
}

TEST_F(UnitOverridesTest, ATemporaryCarrierPlaneIsNeitherScrappedNorPooled) {
  auto* plane = new TAirUnit("A6M", 1941, utCarrierAir, fixture::Germany);
  EXPECT_TRUE(plane->IsTempCarrierPlane());
  EXPECT_FALSE(plane->CanScrap());
  EXPECT_FALSE(plane->CanMoveBackToForcePool());
  SetOption(TOptionalRule::CarrierPlanes, true);
  EXPECT_TRUE(plane->CanScrap());
  EXPECT_TRUE(plane->CanMoveBackToForcePool());
}

}  // namespace unit_overrides_test
}  // namespace veltrana::testing
