// The rules that read the map and the game's moment: land factors under
// terrain, weather and supply, hexside divisors, zones of control, air
// mission modifiers and ranges, naval movement values, legality.

#include <memory>
#include <set>

#include "game/game_subphases.h"
#include "game/state_digest.h"
#include "unit_fixture.h"
#include "units/air_unit.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"
#include "units/unit_map.h"
#include "units/unit_stacks.h"
#include "world/hex_grid.h"
#include "world/map.h"
#include "world/map_label.h"

namespace veltrana::testing {
namespace unit_rules_test {

using enum TUnitType;
using enum TTerrainTypes;
using enum THexsideTerrainTypes;

// The world map, clear land everywhere, with surprise and air distance
// given by the test.
class SmallMap : public TMap {
 public:
  // The loops cover the full kMapRows by kMapColumns, so a test changes just the hexes whose
  // terrain matters to it.
  SmallMap() {
    for (int row = 0; row < kMapRows; ++row)
      for (int column = 0; column < kMapColumns; ++column) SetTerrain(column, row, teClear);
  }
  // Holds Packed() values, not points; an empty set means that no hex is surprised.
  std::set<std::uint32_t> surprised;
  // At the default of 0 every pair of hexes counts as within any range, so range plays no part
  // until a test sets this.
  std::uint16_t distance = 0;

  // The unit asking is ignored: surprise here depends on the hex alone.
  bool SurprisedHex(TSmallPoint Hex, const TUnit*) const override {
    return surprised.contains(Hex.Packed());
  }
  // Both hexes are ignored. Past the limit the answer is Limit + 1, not the real distance: with
  // distance 7, a limit of 5 gives 6 and a limit of 10 gives 7. The addition cannot wrap to 0,
  // because at a limit of 65535 every possible distance takes the first branch.
  std::uint16_t AirDistance(TSmallPoint, TSmallPoint, std::uint16_t Limit,
                            std::uint8_t) const override {
    return distance <= Limit ? distance : static_cast<std::uint16_t>(Limit + 1);
  }
};

constexpr TSmallPoint kHex{100, 50};

// Fixture shared by all the tests below. GoogleTest builds a new one for each test, so map
// settings, options and phases do not carry over from one test to the next.
class UnitRulesTest : public UnitTest {
 protected:
  // The pointer for the tests is taken before the map is moved into the session, since owned is
  // null afterwards. The stacks are created once the session has its map.
  void SetUp() override {
    UnitTest::SetUp();
    auto owned = std::make_unique<SmallMap>();
    map = owned.get();
    session().map = std::move(owned);
    CreateUnitStacks(session());
    CreateMovingStacks(session());
  }

  // Makes a unit of 1941 without placing it; most tests follow with PutOnMap. The tests pass Small
  // as true for a division and false for a corps.
  TLandUnit* Land(TUnitType Type, bool Small, std::uint8_t Combat,
                  TCountryID C = fixture::Germany) {
    auto* u = new TLandUnit("", Small, C, Type, 1941);
    u->SetCombat(Combat);
    return u;
  }
  // Also marks the unit in supply, so a test that wants it out of supply must say so after this
  // call, not before.
  static void PutOnMap(TUnit& U, TSmallPoint Hex, bool AtSea = false) {
    U.MoveInto({TUnitPlacement::upOnMap, Hex.x, Hex.y, TTurn::tJanFeb}, false);
    U.AtSea = AtSea;
    U.SetSupplyStatus(TSupplyStatus::ussInSupply);
  }

  // The hex's weather, through a weather zone of its own.
  void SetWeather(TSmallPoint Hex, TWeatherTypes Weather) {
    // Every hex given weather here shares zone 1, so setting the weather of a second hex would
    // change that of the first as well.
    map->SetWeatherZone(Hex.x, Hex.y, TWeatherZones(1));
    session().weather[1] = Weather;
  }
  void SetTerrain(TSmallPoint Hex, TTerrainTypes Terrain) {
    map->SetTerrain(Hex.x, Hex.y, Terrain);
  }

  // The session owns the map; this pointer just lets the tests reach SmallMap's own members. It is
  // null until SetUp has run.
  SmallMap* map = nullptr;
};

// One hex is built up step by step: artillery alone, with a corps, picked up from it, then a
// mountain division. Each check relies on the units placed before it.
TEST_F(UnitRulesTest, DefenceFollowsTerrainAndLineUnits) {
  auto* art = Land(utArtillery, false, 4);
  PutOnMap(*art, kHex);
  SetTerrain(kHex, teMountain);
  // Alone, artillery defends with 1 times the terrain.
  EXPECT_TRUE(art->UnsupportedArtillery());
  // The combat factor of 4 is not used: 1 times 2 for the mountain gives 2.
  EXPECT_EQ(art->Defense(), 2);
  auto* corps = Land(utInfantry, false, 3);
  PutOnMap(*corps, kHex);
  EXPECT_FALSE(art->UnsupportedArtillery());
  // With a corps beside it the artillery uses its own factor: 4 times 2 for the mountain gives 8.
  EXPECT_EQ(art->Defense(), 8);
  // Picked up, the artillery leaves the corps behind, which counts again
  // only while a land combat is declared.
  TMovingStack& moving = *UnitStacks(session()).MovingStack;
  // The test does not go through a real pick-up, so the point where the stack was lifted is filled
  // in by hand. It is what ties the moving artillery to the corps still at kHex.
  moving.PickUpPoint.OnMap = true;
  moving.PickUpPoint.Hex = kHex;
  art->MoveIntoPool(TUnitPlacement::upMoving, TTurn::tJanFeb);
  moving.Add(art);
  EXPECT_TRUE(art->UnsupportedArtillery());
  SetPhase(TPhase::pLandCombatDeclaration);
  EXPECT_FALSE(art->UnsupportedArtillery());
  auto* mountain = Land(utMountain, true, 2);
  PutOnMap(*mountain, kHex);
  // A mountain unit gets 3 in mountains where the artillery got 2. In the swamp below it gets 2,
  // so the bonus belongs to the mountain terrain.
  EXPECT_EQ(mountain->DefenseTerrainModifier(), 3);
  SetTerrain(kHex, teSwamp);
  EXPECT_EQ(mountain->DefenseTerrainModifier(), 2);
}

TEST_F(UnitRulesTest, DisruptedOutOfSupplyDefenceDropsUnlessElite) {
  SetTerrain(kHex, teSwamp);
  auto* elite = Land(utInfantry, false, 3);
  auto* plain = Land(utInfantry, false, 3);
  elite->SetElite(true);
  // PutOnMap comes first because it resets the supply status to in supply.
  for (TLandUnit* u : {elite, plain}) {
    PutOnMap(*u, kHex);
    u->SetDisrupted(true);
    u->SetSupplyStatus(TSupplyStatus::ussOutOfSupply);
  }
  // The elite unit keeps its full factor, 3 times 2 for the swamp. The plain one drops to 2, which
  // fits a factor of 1 doubled by the same swamp, and its attack drops to 0.
  EXPECT_EQ(elite->CurrDefense(), 6);
  EXPECT_EQ(plain->CurrDefense(), 2);
  EXPECT_EQ(plain->CurrAttack(), 0);
  plain->SetSupplyStatus(TSupplyStatus::ussInSupply);
  // The unit is still disrupted here, so disruption alone does not lower the defence; being out of
  // supply must come with it.
  EXPECT_EQ(plain->CurrDefense(), 6);
}

// Each row sets the terrain of hexside 3 of kHex and checks the divisor for an attack across it
// into the neighbouring hex.
TEST_F(UnitRulesTest, HexsideDivisors) {
  struct Case {
    const char* What;
    TUnitType Type;
    THexsideTerrainSet Set;
    bool Surprised;
    // An expected result, not an input: what GetFortHexside must answer for the same hexside seen
    // from the attacker's hex.
    bool Fort;
    // 0 means that the unit cannot attack across the hexside at all. Divisors multiply: a river
    // (2) with a permanent fort (3) gives 6.
    int Divisor;
  };
  const Case cases[] = {
      {"plain", utInfantry, 0, false, false, 1},
      {"river", utInfantry, HexsideBit(hsRiver), false, false, 2},
      {"river into a surprised hex", utInfantry, HexsideBit(hsRiver), true, false, 1},
      {"alpine ski", utSki, HexsideBit(hsAlpine), false, false, 2},
      {"alpine infantry", utInfantry, HexsideBit(hsAlpine), false, false, 0},
      {"straits", utInfantry, HexsideBit(hsStraits) | HexsideBit(hsCoast), false, false, 2},
      {"straits marine", utMarine, HexsideBit(hsStraits) | HexsideBit(hsCoast), false, false, 1},
      {"coast", utInfantry, HexsideBit(hsCoast), false, false, 0},
      {"coast marine", utMarine, HexsideBit(hsCoast), false, false, 2},
      {"permanent fort", utInfantry, HexsideBit(hsFortL), false, true, 3},
      {"temporary fort", utInfantry, HexsideBit(hsTempFortL), false, true, 2},
      {"river and permanent fort", utInfantry, HexsideBit(hsRiver) | HexsideBit(hsFortL), false,
       true, 6},
      // A fort on the attacker's own half of the hexside does not defend the target.
      {"river and the attacker's fort", utInfantry, HexsideBit(hsRiver) | HexsideBit(hsFortR),
       false, false, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    map->SetHexsideTerrainSet(kHex.x, kHex.y, 3, c.Set);
    // The set outlives a case, so without clearing it the surprise of one row would cancel the
    // river in the rows after it.
    map->surprised.clear();
    if (c.Surprised) map->surprised.insert(AdjacentHex(kHex.x, kHex.y, 3).Packed());
    EXPECT_EQ(map->GetFortHexside(kHex, AdjacentHex(kHex.x, kHex.y, 3)), c.Fort);
    // Each case adds a unit and leaves the earlier ones in kHex; the divisor asked for is that of
    // the new unit.
    auto* u = Land(c.Type, false, 4);
    PutOnMap(*u, kHex);
    EXPECT_EQ(u->HexsideAttackDivisor(kHex, 3), c.Divisor);
    // The 0 divisor is taken apart to avoid dividing by it; such an attack is worth 0. Otherwise
    // the factor stays fractional: 4 over 3 for the permanent fort is not rounded.
    EXPECT_DOUBLE_EQ(u->GetCurrAttackHexside(kHex, 3), c.Divisor ? 4.0 / c.Divisor : 0);
  }
}

TEST_F(UnitRulesTest, BombardmentEffectsOfTerrainAndWeather) {
  auto* art = Land(utArtillery, false, 8);
  TUnitLocationFull target;
  target.Hex = kHex;
  SetTerrain(kHex, teJungle);
  SetWeather(kHex, TWeatherTypes::wRain);
  double v = 8;
  art->ApplyEffects(target, v);
  // Two halvings, one for jungle and one for rain: 8 to 4 to 2.
  EXPECT_DOUBLE_EQ(v, 2);
  SetWeather(kHex, TWeatherTypes::wStorm);
  // ApplyEffects changes its argument in place, so the value is set back to 8 before the storm is
  // tried.
  v = 8;
  art->ApplyEffects(target, v);
  EXPECT_DOUBLE_EQ(v, 0);
}

TEST_F(UnitRulesTest, ZonesOfControl) {
  auto* division = Land(utInfantry, true, 2);
  auto* corps = Land(utInfantry, false, 3);
  PutOnMap(*division, kHex);
  PutOnMap(*corps, kHex);
  EXPECT_TRUE(division->HasZOC());
  // A division holds a zone in its own hex but reaches into none of the six neighbours, even with
  // no hexside terrain in the way.
  EXPECT_EQ(division->HasZOCInto(), 0);
  map->SetHexsideTerrainSet(kHex.x, kHex.y, 0, HexsideBit(hsCoast));
  map->SetHexsideTerrainSet(kHex.x, kHex.y, 4, HexsideBit(hsRiver));
  // Bit n stands for hexside n. The coast on hexside 0 clears bit 0, while the river on hexside 4
  // leaves bit 4 set.
  EXPECT_EQ(corps->HasZOCInto(), 0b111110);
  auto* supply = Land(utSupply, false, 0);
  PutOnMap(*supply, kHex);
  EXPECT_FALSE(supply->HasZOC());
}

// Terrain, weather and range are tried on one bomber, with the first two put back to clear and
// fine before range is tested alone.
TEST_F(UnitRulesTest, AirTacticalFactorOnAGroundStrike) {
  auto* bomber = new TAirUnit("Ju 87", 1940, utLandAir, fixture::Germany);
  bomber->SetTactical(4);
  bomber->SetRange(5);
  PutOnMap(*bomber, kHex);
  bomber->SetActiveUnit(true);
  SetPhase(TPhase::pGroundStrike);
  SetTerrain(kHex, teJungle);
  SetWeather(kHex, TWeatherTypes::wRain);
  // 4 is halved for jungle and again for rain, leaving 1.
  EXPECT_DOUBLE_EQ(bomber->CurrTactical(), 1);
  SetWeather(kHex, TWeatherTypes::wStorm);
  EXPECT_DOUBLE_EQ(bomber->CurrTactical(), 0);
  // Beyond its range the factor halves.
  SetWeather(kHex, TWeatherTypes::wFine);
  SetTerrain(kHex, teClear);
  // 7 lies beyond the range of 5, so the factor of 4 falls to 2.
  map->distance = 7;
  EXPECT_DOUBLE_EQ(bomber->CurrTactical(), 2);
}

TEST_F(UnitRulesTest, OnTheMoveAPlaneIsJudgedAtTheMovingStacksHex) {
  auto* bomber = new TAirUnit("Ju 88", 1940, utLandAir, fixture::Germany);
  bomber->SetTactical(4);
  bomber->SetRange(5);
  // In the moving pool the plane has no hex from PutOnMap, nor the supply status that call would
  // give, so the supply is set by hand and the hex comes from MovingStack.
  bomber->MoveIntoPool(TUnitPlacement::upMoving, TTurn::tJanFeb);
  bomber->SetSupplyStatus(TSupplyStatus::ussInSupply);
  TMovingStack& moving = *UnitStacks(session()).MovingStack;
  moving.Column = kHex.x;
  moving.Row = kHex.y;
  SetPhase(TPhase::pGroundStrike);
  EXPECT_DOUBLE_EQ(bomber->CurrTactical(), 4);
  SetWeather(kHex, TWeatherTypes::wRain);
  EXPECT_DOUBLE_EQ(bomber->CurrTactical(), 2);
  // Just kHex was put in the rainy zone, so three columns further on the full factor of 4 returns.
  // The plane itself is not touched; moving the stack is enough.
  moving.Column = static_cast<std::int16_t>(kHex.x + 3);
  EXPECT_DOUBLE_EQ(bomber->CurrTactical(), 4);
}

TEST_F(UnitRulesTest, TemporaryCarrierPlanesFlyWithAQuarterOfTheirBombing) {
  auto* plane = new TAirUnit("Zero", 1941, utCarrierAir, fixture::Japan);
  plane->SetStrategic(4);
  plane->SetTactical(4);
  plane->SetAirSea(2);
  PutOnMap(*plane, kHex);
  // Strategic bombing goes from 4 to a quarter, 1, but the tactical factor just to a half, 2.
  // Anti-submarine value is 0 despite the air-to-sea factor of 2.
  EXPECT_DOUBLE_EQ(plane->CurrStrategic(), 1);
  EXPECT_DOUBLE_EQ(plane->CurrTactical(), 2);
  EXPECT_DOUBLE_EQ(plane->CurrASW(), 0);
  // With separate carrier planes it is a plane like any other.
  SetOption(TOptionalRule::CarrierPlanes, true);
  EXPECT_DOUBLE_EQ(plane->CurrStrategic(), 4);
}

TEST_F(UnitRulesTest, NavalAirSupportHalvesAPlanesRange) {
  auto* fighter = new TAirUnit("Bf 109", 1940, utFighter, fixture::Germany);
  fighter->SetRange(5);
  PutOnMap(*fighter, kHex);
  SetPhase(TPhase::pNavalCombatA);
  EXPECT_EQ(fighter->AirNormalRange(TAirSubPhase::AspNone), 5);
  // The phase by itself leaves the range at 5; this sub-phase within it brings the halving. Half
  // of 5 is rounded up to 3.
  session().Game()->FNCSubPhase =
      static_cast<std::uint8_t>(TNavalCombatSubPhase::NCspNavalAirSupportA);
  EXPECT_EQ(fighter->AirNormalRange(TAirSubPhase::AspNone), 3);
}

TEST_F(UnitRulesTest, ReturnFlightUsesTheExtendedRangeOnlyWhenFlownOut) {
  auto* fighter = new TAirUnit("Bf 109", 1940, utFighter, fixture::Germany);
  fighter->SetRange(5);
  fighter->SetExtended(true);
  PutOnMap(*fighter, kHex);
  SetPhase(TPhase::pReturnToBaseA);
  // A distance of 7 is out of reach of the normal range of 5, so the doubled range of 10 applies.
  // At 4 the plane is within normal range and gets 5 back.
  map->distance = 7;
  EXPECT_EQ(fighter->AirRange(TAirSubPhase::AspNone, false), 10);
  map->distance = 4;
  EXPECT_EQ(fighter->AirRange(TAirSubPhase::AspNone, false), 5);
  SetPhase(TPhase::pAirRebase);
  // RebaseRange reports through both arguments. Starting triple as true shows that the call clears
  // it when the optional rule is off.
  bool triple = true;
  std::int32_t twice = 0;
  // Twice the extended range of 10. With the optional rule on it becomes three times that, 30, and
  // twice then holds the 20 that the double range would have given.
  EXPECT_EQ(fighter->RebaseRange(triple, twice), 20);
  EXPECT_FALSE(triple);
  SetOption(TOptionalRule::ExtendedAircraftRebasing, true);
  EXPECT_EQ(fighter->RebaseRange(triple, twice), 30);
  EXPECT_EQ(twice, 20);
}

TEST_F(UnitRulesTest, ShipInPortPaysForSupplyAndForeignShips) {
  SetPhase(TPhase::pNavalMovement);
  auto* cruiser = new TNavalUnit("Hipper", fixture::Germany, utCruiser, 1939);
  cruiser->SetMove(5);
  cruiser->SetRange(6);
  PutOnMap(*cruiser, kHex);
  EXPECT_EQ(cruiser->CurrMove(), 5);
  cruiser->SetSupplyStatus(TSupplyStatus::ussOutOfSupply);
  auto* italian = new TNavalUnit("Zara", fixture::Italy, utCruiser, 1939);
  PutOnMap(*italian, kHex);
  // Being out of supply and sharing the port with an Italian ship together cost two points, 5 to
  // 3. The range falls from 6 to 3.
  EXPECT_EQ(cruiser->CurrMove(), 3);
  EXPECT_EQ(cruiser->MovementRange(), 3);
  cruiser->SetRangeUsed(5);
  // The 5 already used exceeds the reduced range of 3; the rest stops at 0 and does not go
  // negative.
  EXPECT_EQ(cruiser->CurrRange(), 0);

  // Picked up from that port, the ship still pays the port's penalties.
  TUnitStacks& stacks = UnitStacks(session());
  stacks.MovingStack->PickUpPoint.OnLand = true;
  stacks.MovingStack->PickUpPoint.Hex = kHex;
  cruiser->MoveIntoPool(TUnitPlacement::upMoving, TTurn::tJanFeb);
  // The used range is cleared so that the checks below start from an unspent ship.
  cruiser->SetRangeUsed(0);
  EXPECT_EQ(cruiser->CurrMove(), 3);
  // The cruiser is still out of supply and the Italian still in kHex, but a stack not picked up
  // from land pays neither penalty, so the move is 5 again.
  stacks.MovingStack->PickUpPoint.OnLand = false;
  EXPECT_EQ(cruiser->CurrMove(), 5);
  // Rebasing, or in a naval moving stack while returning to base, it moves
  // without limit over twice its range.
  stacks.RebaseStack.Add(cruiser);
  EXPECT_EQ(cruiser->CurrMove(), 254);
  // Twice the full printed range of 6; the out-of-supply reduction seen above does not apply.
  EXPECT_EQ(cruiser->MovementRange(), 12);
  // The ship must leave the rebase stack first, or its unlimited move would hide whether the
  // return to base has any effect of its own.
  stacks.RebaseStack.DeleteUnit(cruiser);
  session().Game()->DigressionInProgress = true;
  session().Game()->CurrentDigression = static_cast<std::uint8_t>(TDigression::digReturnToBase);
  // The digression alone changes nothing; the ship must also be in a stack of the moving stack
  // table, as the next step arranges.
  EXPECT_EQ(cruiser->CurrMove(), 5);
  stacks.MovingStackTable->AddMovingStack(TNavalMovementOccasions::NMOCurrentPhase, 0, nullptr)
      .Add(cruiser);
  EXPECT_EQ(cruiser->CurrMove(), 254);
}

// Three conditions are tried in turn: the transport is in no working stack, in the wrong one, then
// in the right one but in the wrong phase.
TEST_F(UnitRulesTest, ATransportAtSeaLoadsOnlyInTheStackOfTheNavalMove) {
  TUnitStacks& stacks = UnitStacks(session());
  auto* transport = new TNavalUnit("", fixture::Germany, utNavalTransport, 1939);
  transport->MoveIntoPool(TUnitPlacement::upOnMap, TTurn::tJanFeb);
  transport->AtSea = true;
  SetPhase(TPhase::pNavalMovement);
  EXPECT_FALSE(transport->CanLoad());
  // Being in working stack 0 is not enough; the transport can load once it is in stack 1.
  stacks.WorkingMovingStacks[0]->Add(transport);
  EXPECT_FALSE(transport->CanLoad());
  stacks.WorkingMovingStacks[1]->Add(transport);
  EXPECT_TRUE(transport->CanLoad());
  SetPhase(TPhase::pLandMovement);
  EXPECT_FALSE(transport->CanLoad());
}

TEST_F(UnitRulesTest, BombardmentOfAShipAtSeaByWeatherAndSeaBox) {
  auto* battleship = new TNavalUnit("Bismarck", fixture::Germany, utBattleship, 1940);
  battleship->SetBombardment(4);
  PutOnMap(*battleship, kHex);
  EXPECT_EQ(battleship->BombardmentLocation(), 4);
  SetWeather(kHex, TWeatherTypes::wRain);
  SetTerrain(kHex, teForest);
  battleship->SetSection(1);
  // One eighth of the 4 that BombardmentLocation gives in full: three halvings, with rain, forest
  // and sea-box section 1 all in play. Section 0 gives nothing, whatever the factor.
  EXPECT_DOUBLE_EQ(battleship->GetBombardmentHex(kHex.x, kHex.y), 0.5);
  battleship->SetSection(0);
  EXPECT_DOUBLE_EQ(battleship->GetBombardmentHex(kHex.x, kHex.y), 0);
}

TEST_F(UnitRulesTest, DamagedInCombatDefendsBetterWhileShipsMayMove) {
  auto* ship = new TNavalUnit("Hood", fixture::Commonwealth, utBattleship, 1939);
  ship->SetDefense(4);
  // The result stays on the ship throughout; just the phase changes below. It adds one point, 4 to
  // 5, in naval combat and port attack, and none in land movement.
  ship->SetNavalCombatResult(TNavalUnitDamage::nudDamageAbort);
  SetPhase(TPhase::pLandMovement);
  EXPECT_EQ(ship->CurrDefense(), 4);
  SetPhase(TPhase::pNavalCombatA);
  EXPECT_EQ(ship->CurrDefense(), 5);
  SetPhase(TPhase::pPortAttack);
  EXPECT_EQ(ship->CurrDefense(), 5);
}

TEST_F(UnitRulesTest, FactoryCountersAreNamedAfterTheirCity) {
  // The label and the factory entry are set up before GenerateName runs, as the name is built from
  // the label: ESSEN in capitals becomes Essen, followed by the 2 given to the constructor.
  map->SetCityPortLabel(
      kHex.x, kHex.y,
      map->AddLabel(new TMapLabel("ESSEN", kHex.x, kHex.y, 0, 0, 0, 0, 0, 0, 8, 0)));
  map->FFactoryList.Add(TSiteClass::FactoryHex, kHex.x, kHex.y, nullptr);
  map->FFactoryList.SetFactoryType(kHex.x, kHex.y, TFactoryTypes::ftBG);
  auto* factory = new TDamagedFactoryUnit(fixture::Germany, 2, 1941, false);
  factory->NewLocationHex = kHex;
  factory->GenerateName();
  EXPECT_EQ(factory->Name(), "Essen/2");
  // No home country for the hex: only a red factory is usable.
  EXPECT_FALSE(factory->Usable());
  map->FFactoryList.SetFactoryType(kHex.x, kHex.y, TFactoryTypes::ftRRR);
  EXPECT_TRUE(factory->Usable());
}

// One query is changed field by field, and each field is put back before the next is tried, so
// that every answer has a single cause.
TEST_F(UnitRulesTest, LegalUnitFollowsTheOptionalRules) {
  TLegalUnitQuery q;
  q.Co = kNoCountryID;
  q.UnitType = utInfantry;
  EXPECT_TRUE(LegalUnit(session(), q));
  q.Heavy = true;
  EXPECT_FALSE(LegalUnit(session(), q));
  q.Heavy = false;
  q.Small = true;
  // Compared with the option itself, so the check holds whether the fixture plays with divisions
  // or not.
  EXPECT_EQ(LegalUnit(session(), q), OptionOn(TOptionalRule::Divisions));
  q.Small = false;
  q.UnitType = utLeader;
  EXPECT_FALSE(LegalUnit(session(), q));
  q.UnitType = utSubmarine;
  q.Attack = 5;
  // Without this option a submarine may have an attack of at most 5: 5 is legal and 6 is not.
  SetOption(TOptionalRule::Seawrack, false);
  EXPECT_TRUE(LegalUnit(session(), q));
  q.Attack = 6;
  EXPECT_FALSE(LegalUnit(session(), q));
}

TEST_F(UnitRulesTest, GameValuesTheUnitRulesReadReachTheDigest) {
  std::uint64_t last = StateDigest(session());
  // Compares with the digest of the previous call and then remembers the new one, so each call
  // reports just what changed since the last.
  const auto changed = [&] {
    const std::uint64_t now = StateDigest(session());
    const bool differs = now != last;
    last = now;
    return differs;
  };
  session().Game()->VichyHostileTo = 1;
  EXPECT_TRUE(changed());
  session().Game()->DestroyerGiftCount = 10;
  EXPECT_TRUE(changed());
  // Only the major powers in the game are hashed.
  session().setup.legalMajorCountries = 0x1FF;
  // The answer is dropped on purpose: this call takes in the change of legalMajorCountries, so
  // that the next check can be due to the HQ alone.
  changed();
  session().countries->Major(TMajorCountries::mcGermany)->FOffensiveHQ = 5;
  EXPECT_TRUE(changed());
}

}  // namespace unit_rules_test
}  // namespace veltrana::testing

namespace veltrana::testing {
namespace unit_rules_test {

// The corps is never placed. The range is asked for a hex passed in, and measured from the HQ at
// kHex.
TEST_F(UnitRulesTest, OffensiveHQsReachAsFarAsTheirReorganisationValue) {
  TMajorCountry* germany = session().countries->Major(TMajorCountries::mcGermany);
  auto* hq = Land(TUnitType::utInfantryHQ, false, 3);
  hq->SetReorg(3);
  PutOnMap(*hq, kHex);
  auto* corps = Land(TUnitType::utInfantry, false, 3);
  // Both hexes lie in the HQ's row, so they are 3 and 4 hexes away, just inside and just outside
  // its value of 3. SmallMap's AirDistance would give 0 for both, so the range cannot come from
  // there.
  const TSmallPoint near{static_cast<std::int16_t>(kHex.x + 3), kHex.y};
  const TSmallPoint far{static_cast<std::int16_t>(kHex.x + 4), kHex.y};
  germany->Action_Choice = TMPAction::aLand;
  // A land action alone gives no range: no HQ has been named as the offensive one yet. It is named
  // below by its unit ID.
  EXPECT_FALSE(corps->InLandOffensiveHQRangeHex(near));
  germany->FOffensiveHQ = static_cast<std::uint16_t>(hq->ID);
  EXPECT_TRUE(corps->InLandOffensiveHQRangeHex(near));
  EXPECT_FALSE(corps->InLandOffensiveHQRangeHex(far));
  EXPECT_FALSE(corps->InAirOffensiveHQRangeHex(near));
  // The chosen action decides which of the two tests can succeed; the HQ and the hex are the same
  // as before.
  germany->Action_Choice = TMPAction::aAir;
  EXPECT_TRUE(corps->InAirOffensiveHQRangeHex(near));
  // The HQ is always in its own range; out of supply it gives no range.
  EXPECT_TRUE(hq->InOffensiveHQRangeHex(far));
  hq->SetSupplyStatus(TSupplyStatus::ussOutOfSupply);
  EXPECT_FALSE(corps->InOffensiveHQRangeHex(near));
  EXPECT_FALSE(hq->InOffensiveHQRangeHex(far));
}

TEST_F(UnitRulesTest, OffensiveHQDoublesBombardmentExceptOnAGroundStrike) {
  TMajorCountry* germany = session().countries->Major(TMajorCountries::mcGermany);
  auto* hq = Land(TUnitType::utInfantryHQ, false, 3);
  hq->SetReorg(2);
  PutOnMap(*hq, kHex);
  germany->FOffensiveHQ = static_cast<std::uint16_t>(hq->ID);
  germany->Action_Choice = TMPAction::aLand;
  auto* art = Land(TUnitType::utArtillery, false, 4);
  // The artillery is marked as doubled, and the target is the HQ's own hex, so it is within the
  // HQ's range. 4 then becomes 8.
  art->SetDoubled(true);
  TUnitLocationFull target;
  target.Hex = kHex;
  double v = 4;
  art->ApplyEffects(target, v);
  EXPECT_DOUBLE_EQ(v, 8);
  // Nothing but the phase changes, and the value stays at 4: the doubling is dropped for the
  // ground strike.
  SetPhase(TPhase::pGroundStrike);
  v = 4;
  art->ApplyEffects(target, v);
  EXPECT_DOUBLE_EQ(v, 4);
}

}  // namespace unit_rules_test
}  // namespace veltrana::testing

namespace veltrana::testing {
namespace unit_rules_test {

TEST_F(UnitRulesTest, ShipsLeaveAPortOnlyWhenItIsNotIcedIn) {
  auto* cruiser = new TNavalUnit("Kirov", fixture::USSR, TUnitType::utCruiser, 1939);
  PutOnMap(*cruiser, kHex);
  // The mark by itself does not close the port; the ship is held once the hex's weather is snow as
  // well.
  map->SetIcedIn(kHex.x, kHex.y, true);
  EXPECT_TRUE(cruiser->CanNavalMove());
  SetWeather(kHex, TWeatherTypes::wSnow);
  EXPECT_FALSE(cruiser->CanNavalMove());
  // Ice holds just a ship in port: at sea in the same hex and weather it may move, until it is
  // disrupted.
  cruiser->AtSea = true;
  EXPECT_TRUE(cruiser->CanNavalMove());
  cruiser->SetDisrupted(true);
  EXPECT_FALSE(cruiser->CanNavalMove());
}

TEST_F(UnitRulesTest, ACarrierUnloadsAtSetupWhileTheHexHasRoomForAircraft) {
  auto* carrier = new TNavalUnit("Akagi", fixture::Japan, TUnitType::utCarrier, 1939);
  carrier->SetAirCapacity(2);
  PutOnMap(*carrier, kHex);
  EXPECT_FALSE(carrier->CanUnload(TPhase::pSetup));
  // Before this the carrier has nothing to unload. Its own plane does not use up the room on the
  // ground, as the next check shows.
  carrier->CreateCarrierPlane();
  EXPECT_TRUE(carrier->CanUnload(TPhase::pSetup));
  EXPECT_FALSE(carrier->CanUnload(TPhase::pReinforcement));
  // A clear hex without a port takes one aircraft on the ground.
  auto* fighter = new TAirUnit("Zero", 1940, TUnitType::utFighter, fixture::Japan);
  PutOnMap(*fighter, kHex);
  EXPECT_FALSE(carrier->CanUnload(TPhase::pSetup));
  // The port makes room for a second aircraft, so the carrier may unload beside the fighter.
  map->SetPort(kHex.x, kHex.y, TPortTypes::ptMinor);
  EXPECT_TRUE(carrier->CanUnload(TPhase::pSetup));
}

// The convoys gather in one hex at sea, and each check adds or changes one thing: country,
// disruption, then the tag at set-up.
TEST_F(UnitRulesTest, ConvoysMergeWithTheirOwnKindInTheHex) {
  auto convoy = [&](TCountryID Country) {
    auto* u = new TNavalUnit("", Country, TUnitType::utConvoy, 1939);
    u->SetConvoy(2);
    PutOnMap(*u, kHex, true);
    return u;
  };
  TNavalUnit* first = convoy(fixture::Commonwealth);
  EXPECT_FALSE(first->CanMerge());
  TNavalUnit* italian = convoy(fixture::Italy);
  EXPECT_FALSE(first->CanMerge());
  TNavalUnit* second = convoy(fixture::Commonwealth);
  EXPECT_TRUE(first->CanMerge());
  // A disrupted partner is no partner, even though the first convoy itself is in order.
  second->SetDisrupted(true);
  EXPECT_FALSE(first->CanMerge());
  second->SetDisrupted(false);
  // At set-up their tags must agree too.
  second->SetWorking8Bits(4);
  SetPhase(TPhase::pNavalMovement);
  // The tags differ already, yet outside set-up that does not prevent the merge.
  EXPECT_TRUE(first->CanMerge());
  SetPhase(TPhase::pSetup);
  EXPECT_FALSE(first->CanMerge());
  EXPECT_FALSE(italian->CanMerge());
}

}  // namespace unit_rules_test
}  // namespace veltrana::testing

namespace veltrana::testing {
namespace unit_rules_test {

// A unit carried by a transport: both linked, both at the hex.
void Board(TUnit& Cargo, TUnit& Transport) {
  // Both sides are linked through slot 1. Placing the units is left to the caller, which is why a
  // test can also look at a linked pair off the map.
  Cargo.SetTransType(TTransType::trtyBy1);
  Cargo.SetTransLink(1, &Transport);
  Transport.SetTransType(TTransType::trtyIng1);
  Transport.SetTransLink(1, &Cargo);
}

// The calls name TUnit explicitly, which bypasses any override in TLandUnit and tests the rule
// common to all units.
TEST_F(UnitRulesTest, TheCommonUnloadingTest) {
  auto* transport = new TNavalUnit("TRS", fixture::Germany, TUnitType::utNavalTransport, 1939);
  auto* corps = Land(TUnitType::utInfantry, false, 3);
  // Not aboard: nothing to unload from.
  EXPECT_FALSE(corps->TUnit::CanUnloadFrom(TPhase::pNavalMovement));
  Board(*corps, *transport);
  // Off the map aboard a transport.
  EXPECT_TRUE(corps->TUnit::CanUnloadFrom(TPhase::pNavalMovement));
  corps->SetDisrupted(true);
  EXPECT_FALSE(corps->TUnit::CanUnloadFrom(TPhase::pNavalMovement));
  corps->SetDisrupted(false);
  // At sea: a transport disorganised before its move keeps its load.
  PutOnMap(*transport, kHex, true);
  PutOnMap(*corps, kHex, true);
  EXPECT_TRUE(corps->TUnit::CanUnloadFrom(TPhase::pNavalMovement));
  transport->SetDisrupted(true);
  EXPECT_FALSE(corps->TUnit::CanUnloadFrom(TPhase::pNavalMovement));
  // The undo data keep the state from before the move. With UDisrupted false the transport was
  // disrupted during the move and may still unload; with it true, or with no undo data, it was
  // disrupted beforehand and may not.
  transport->UndoData = std::make_unique<TUndoData>(static_cast<std::uint16_t>(transport->ID));
  EXPECT_TRUE(corps->TUnit::CanUnloadFrom(TPhase::pNavalMovement));
  transport->UndoData->UDisrupted = true;
  EXPECT_FALSE(corps->TUnit::CanUnloadFrom(TPhase::pNavalMovement));
  transport->SetDisrupted(false);
  // In the air rebase phase a tagged unit stays aboard.
  corps->SetWorking8Bits(1);
  EXPECT_FALSE(corps->TUnit::CanUnloadFrom(TPhase::pAirRebase));
  // The tag is still set, but it counts just in the air rebase phase.
  EXPECT_TRUE(corps->TUnit::CanUnloadFrom(TPhase::pNavalMovement));
  // In port a land unit does not unload by this test.
  transport->AtSea = false;
  corps->AtSea = false;
  EXPECT_FALSE(corps->TUnit::CanUnloadFrom(TPhase::pNavalMovement));
}

TEST_F(UnitRulesTest, ACarrierPlaneUnloadsInTheAirRebasePhase) {
  TMajorCountry* japan = session().countries->Major(TMajorCountries::mcJapan);
  auto* transport = new TNavalUnit("TRS", fixture::Japan, TUnitType::utNavalTransport, 1939);
  auto* plane = new TAirUnit("Zero", 1940, TUnitType::utCarrierAir, fixture::Japan);
  Board(*plane, *transport);
  PutOnMap(*transport, kHex);
  PutOnMap(*plane, kHex);
  EXPECT_TRUE(plane->CanUnloadFrom(TPhase::pAirRebase));
  EXPECT_FALSE(plane->CanUnloadFrom(TPhase::pNavalMovement));
  // At sea without air missions left, and not on a carrier, it cannot rebase
  // for free.
  transport->AtSea = true;
  plane->AtSea = true;
  // Empty limits leave no missions of any kind. A single one in the first field, given below, is
  // enough to let the plane off.
  japan->SetCurrLimits({});
  EXPECT_FALSE(plane->CanAirRebaseForFree());
  EXPECT_FALSE(plane->TUnit::CanUnloadFrom(TPhase::pAirRebase));
  japan->SetCurrLimits({1, 0, 0, 0, 0});
  EXPECT_TRUE(plane->TUnit::CanUnloadFrom(TPhase::pAirRebase));
}

// The section shown beside an aircraft: a carrier plane's is its parent
// carrier's, wherever it is; another's only while it is at sea.
TEST_F(UnitRulesTest, AnAircraftShowsTheSectionItFliesFrom) {
  auto* plane = new TAirUnit("Zero", 1940, TUnitType::utCarrierAir, fixture::Japan);
  plane->SetParentCarrierSection(3);
  plane->SetSection(1);
  // The plane's own section of 1 is passed over for the parent's 3.
  EXPECT_EQ(plane->SectionString(), "3");
  plane->AtSea = true;
  EXPECT_EQ(plane->SectionString(), "3");
  auto* boat = new TAirUnit("H8K", 1941, TUnitType::utNavalAir, fixture::Japan);
  boat->SetSection(2);
  EXPECT_EQ(boat->SectionString(), "");
  boat->AtSea = true;
  EXPECT_EQ(boat->SectionString(), "2");
  // Section 0 at sea is shown as 0, unlike the empty text given on land.
  boat->SetSection(0);
  EXPECT_EQ(boat->SectionString(), "0");
}

TEST_F(UnitRulesTest, APlaneOnLandRebasesForFreeOntoACarrierWithRoom) {
  auto* plane = new TAirUnit("Zero", 1940, TUnitType::utCarrierAir, fixture::Japan);
  // The class is what must fit the carrier: 2 is too much for a capacity of 1 and just fits a
  // capacity of 2.
  plane->SetClass1(2);
  PutOnMap(*plane, kHex);
  EXPECT_FALSE(plane->CanAirRebaseForFree());
  auto* carrier = new TNavalUnit("Hosho", fixture::Japan, TUnitType::utLightCarrier, 1939);
  SetOption(TOptionalRule::CarrierPlanes, true);
  carrier->SetAirCapacity(1);
  PutOnMap(*carrier, kHex);
  EXPECT_FALSE(plane->CanAirRebaseForFree());
  carrier->SetAirCapacity(2);
  EXPECT_TRUE(plane->CanAirRebaseForFree());
  // On the move it is judged where its stack was picked up.
  TMovingStack& moving = *UnitStacks(session()).MovingStack;
  moving.PickUpPoint.OnMap = true;
  // One column away there is no carrier, so the answer is no, though the carrier still waits at
  // kHex.
  moving.PickUpPoint.Hex = {static_cast<std::int16_t>(kHex.x + 1), kHex.y};
  plane->MoveIntoPool(TUnitPlacement::upMoving, TTurn::tJanFeb);
  EXPECT_FALSE(plane->CanAirRebaseForFree());
  moving.PickUpPoint.Hex = kHex;
  EXPECT_TRUE(plane->CanAirRebaseForFree());
  auto* fighter = new TAirUnit("Ki-43", 1941, TUnitType::utFighter, fixture::Japan);
  PutOnMap(*fighter, kHex);
  // The carrier has room in this very hex, but a fighter is not a carrier plane.
  EXPECT_FALSE(fighter->CanAirRebaseForFree());
}

}  // namespace unit_rules_test
}  // namespace veltrana::testing
