// The rules of the four kinds of unit that the tables in code decide:
// costs, force pools, oil, anti-submarine values, carriers and convoys.

#include "unit_fixture.h"
#include "units/air_unit.h"
#include "units/country_unit_list.h"
#include "units/land_unit.h"
#include "units/naval_unit.h"
#include "units/special_unit.h"

namespace veltrana::testing {
namespace {

// Checks values that units work out from their type, their stored fields and the state of the
// session. The year, the optional rules and the gift count are shared by the whole session and
// consulted when a getter is called, so one unit can give different answers within a test. The
// order of steps therefore matters: a check after SetYear or SetOption sees the effect of all
// earlier changes. Tests start in 1941, the year set by the fixture. Several also check what must
// stay as it was, such as the unit count or a unit's place.
TEST_F(UnitTest, LandCostsForcePoolsAndOilByTypeAndSize) {
  struct Case {
    TUnitType Type;
    bool Division;
    TCountryID Country;
    int Cost;
    TForcePool Pool;
    std::int64_t OilRaw;
  };
  using enum TUnitType;
  using enum TForcePool;
  // Size changes cost, pool and oil together: German armour costs 6 and needs 2000 raw oil at full
  // size, but 4 and 1000 as a division. Infantry drops from 3 to 2 and needs no oil in either
  // size. The D pools are those expected for divisions.
  const Case cases[] = {
      {utArmor, false, fixture::Germany, 6, fpArmor, 2000},
      {utArmor, true, fixture::Germany, 4, fpArmorD, 1000},
      {utInfantry, true, fixture::Germany, 2, fpInfantryD, 0},
      {utInfantry, false, fixture::Germany, 3, fpInfantry, 0},
      {utCavalry, false, fixture::USSR, 2, fpCavalry2, 0},
      {utCavalry, true, fixture::Germany, 2, fpCavalry3D, 0},
      {utSupply, true, fixture::Germany, 3, fpSupply, 0},
      {utArmorHQ, false, fixture::Germany, 8, fpArmorHQ, 6000},
      // Artillery is always a division.
      {utSelfPropelled, false, fixture::Germany, 6, fpFieldArtillery6, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(UnitTypeNames(c.Type)) + (c.Division ? " division" : ""));
    auto* unit = new TLandUnit("", c.Division, c.Country, c.Type, 1941);
    EXPECT_EQ(unit->Cost(), c.Cost);
    EXPECT_EQ(unit->ForcePool(), c.Pool);
    EXPECT_EQ(unit->OilNeeded(), TCurrency::FromRaw(c.OilRaw));
  }
}

TEST_F(UnitTest, LandFactorsKeepTheirBits) {
  auto* at = new TLandUnit("AT", false, fixture::Germany, TUnitType::utAntiTank, 1941);
  // Elite uses the same bits as the anti-tank value, so on this type the call must not leave
  // anything that reads as elite later.
  at->SetElite(true);
  at->SetAntiTank(TLandAntiTank::latAttDef);
  // Combat and move are written after the anti-tank value, so a write that spilled would spoil the
  // reads below.
  at->SetCombat(15);
  at->SetMove(7);
  // The unit's type decides how the shared bits are read. Without that test the stored latAttDef
  // could show up as elite.
  EXPECT_FALSE(at->Elite());
  EXPECT_EQ(at->AntiTank(), TLandAntiTank::latAttDef);
  EXPECT_EQ(at->ArmorPtsDefense(), 2);
  EXPECT_EQ(at->Combat(), 15);
  EXPECT_EQ(at->Move(), 7);
  auto* inf = new TLandUnit("Inf", false, fixture::Germany, TUnitType::utInfantry, 1941);
  // The mirror case: infantry owns the Elite and Heavy meaning of the bits, so an anti-tank value
  // given to it must read as latNone and must not stop Heavy from being set.
  inf->SetAntiTank(TLandAntiTank::latDef);
  inf->SetHeavy(true);
  EXPECT_EQ(inf->AntiTank(), TLandAntiTank::latNone);
  EXPECT_TRUE(inf->Heavy());
  inf->SetReserve(TLandReserve::lrWar);
  inf->SetReserveCountry(fixture::USSR);
  EXPECT_EQ(inf->Reserve(), TLandReserve::lrWar);
  EXPECT_EQ(inf->ReserveCountry(), fixture::USSR);
}

TEST_F(UnitTest, ConvoyAntiSubmarineValueGrowsWithTheYears) {
  auto* convoy = new TNavalUnit("", fixture::Commonwealth, TUnitType::utConvoy, 1939);
  auto* french = new TNavalUnit("", fixture::France, TUnitType::utConvoy, 1939);
  convoy->SetConvoy(5);
  french->SetConvoy(5);
  // With 5 convoy points the value rises by 2.5 a year after 1941, half a point for each convoy
  // point: 5 x 0.5 in 1942, 5 x 1 in 1943 and 5 x 1.5 in 1944. The French convoy has the same
  // points and stays at 0, so the country matters as well.
  const std::pair<std::uint16_t, double> years[] = {{1941, 0}, {1942, 2.5}, {1943, 5}, {1944, 7.5}};
  for (const auto& [year, asw] : years) {
    SetYear(year);
    EXPECT_DOUBLE_EQ(convoy->ASW(), asw) << year;
    EXPECT_DOUBLE_EQ(french->ASW(), 0) << year;
  }
  SetOption(TOptionalRule::Seawrack, true);
  // The year is still 1944, where the value was 7.5 a moment ago, so the 0 comes from the option
  // alone.
  EXPECT_DOUBLE_EQ(convoy->ASW(), 0);
  EXPECT_EQ(convoy->OilNeeded(), TCurrency::FromRaw(2500));
}

TEST_F(UnitTest, ConvoysSplitOnlyAboveOnePointAndNeverForNothing) {
  auto* convoy = new TNavalUnit("", fixture::Commonwealth, TUnitType::utConvoy, 1939);
  convoy->SetConvoy(1);
  // One point cannot be shared between two convoys.
  EXPECT_FALSE(convoy->CanSplit());
  convoy->SetConvoy(3);
  EXPECT_TRUE(convoy->CanSplit());
  // Counted after the convoy exists, so a later difference could only come from the split.
  const std::int32_t count = units().Count();
  // A request for 0 points returns null before anything changes: no empty convoy joins the table
  // and the original keeps its 3 points.
  EXPECT_EQ(convoy->SplitConvoy(0, false), nullptr);
  EXPECT_EQ(units().Count(), count);
  EXPECT_EQ(convoy->Convoy(), 3);
}

TEST_F(UnitTest, CarrierCapacityCostAndAntiSubmarineValue) {
  auto* carrier = new TNavalUnit("CV", fixture::Germany, TUnitType::utCarrier, 1939);
  carrier->SetAirCapacity(2);
  // The stored capacity of 2 gains 1 from 1942 and another 1 in 1944; 1943 brings no change.
  const std::pair<std::uint16_t, int> years[] = {{1941, 2}, {1942, 3}, {1943, 3}, {1944, 4}};
  for (const auto& [year, capacity] : years) {
    SetYear(year);
    EXPECT_EQ(carrier->AirCapacity(), capacity) << year;
  }
  // The loop has left the year at 1944, so these values belong to a carrier with a capacity of 4.
  EXPECT_EQ(carrier->Cost(), 3);
  EXPECT_DOUBLE_EQ(carrier->ASW(), 5);
  carrier->SetDamaged(true);
  // Damage brings the current value down to a tenth, from 5 to 0.5.
  EXPECT_DOUBLE_EQ(carrier->CurrASW(), 0.5);
  SetOption(TOptionalRule::CarrierPlanes, true);
  // Still 1944, but under this rule the years no longer add to the capacity, so the stored 2 is
  // read. Cost and anti-submarine value fall with it, from 3 to 2 and from 5 to 1.
  EXPECT_EQ(carrier->AirCapacity(), 2);
  EXPECT_EQ(carrier->Cost(), 2);
  EXPECT_DOUBLE_EQ(carrier->ASW(), 1);
}

TEST_F(UnitTest, GiftShipsCostOneLessWhileTheUnitedStatesGivesThem) {
  auto* battleship = new TNavalUnit("", fixture::Commonwealth, TUnitType::utBattleship, 1939);
  battleship->SetCost2(2);
  // The total of 4 includes the second cost of 2 set above.
  EXPECT_EQ(battleship->Cost1Cost2(), 4);
  // Nothing on the ship changes; the count held by the game is enough to make it a gift.
  session().Game()->DestroyerGiftCount = 10;
  EXPECT_TRUE(battleship->IsGiftSCS());
  EXPECT_EQ(battleship->Cost(), 1);
  EXPECT_EQ(battleship->Cost2(), 1);
  // The combined cost of a gift is 1, not the sum of the two costs of 1 read above.
  EXPECT_EQ(battleship->Cost1Cost2(), 1);
}

TEST_F(UnitTest, DamagedShipsDefendOneBetterUpToTen) {
  auto* ship = new TNavalUnit("BB", fixture::Germany, TUnitType::utBattleship, 1939);
  ship->SetDamaged(true);
  ship->SetDefense(4);
  // The bonus is added on reading: a stored 4 gives 5, while a stored 10 stays at 10 instead of
  // becoming 11.
  EXPECT_EQ(ship->CurrDefense(), 5);
  ship->SetDefense(10);
  EXPECT_EQ(ship->CurrDefense(), 10);
}

TEST_F(UnitTest, StayingAtSeaIsAQueryThatChangesNothing) {
  auto* convoy = new TNavalUnit("", fixture::Commonwealth, TUnitType::utConvoy, 1939);
  auto* cruiser = new TNavalUnit("CA", fixture::Germany, TUnitType::utCruiser, 1939);
  for (TUnit* u : {static_cast<TUnit*>(convoy), static_cast<TUnit*>(cruiser)}) {
    // Both units get the same place, sea state and section, so the differing answers come from the
    // units and not from where they stand.
    u->MoveIntoPool(TUnitPlacement::upOnMap, TTurn::tJanFeb);
    u->AtSea = true;
    u->SetSection(0);
  }
  EXPECT_TRUE(convoy->CanStayAtSea());
  EXPECT_FALSE(cruiser->CanStayAtSea());
  // Asked after both queries: even the cruiser, which may not stay, must not have been moved by
  // the question.
  EXPECT_EQ(convoy->UnitPlace(), TUnitPlacement::upOnMap);
  EXPECT_EQ(cruiser->UnitPlace(), TUnitPlacement::upOnMap);
}

TEST_F(UnitTest, ALocalCarrierPlaneNeverTakesAUnitNumber) {
  auto* carrier = new TNavalUnit("Akagi", fixture::Japan, TUnitType::utCarrier, 1939);
  carrier->SetAirCapacity(2);
  const std::int32_t count = units().Count();
  // The caller owns this plane through the unique_ptr. It knows its carrier, but the carrier holds
  // no link back, and neither the unit table nor the country's list contains it.
  std::unique_ptr<TAirUnit> plane = carrier->CreateLocalCarrierPlane();
  EXPECT_EQ(units().Count(), count);
  EXPECT_TRUE(plane->Detached());
  EXPECT_EQ(plane->ParentCarrier(), carrier);
  EXPECT_EQ(plane->Range(), 4);
  EXPECT_EQ(carrier->TransType(), TTransType::trtyNone);
  EXPECT_EQ(CountryUnits(*country(fixture::Japan)->AsSubCountry()).IndexOf(plane.get()), -1);

  TAirUnit* shared = carrier->CreateCarrierPlane();
  EXPECT_EQ(units().Count(), count + 1);
  // A new unit's number equals the count before it was added. The local plane is still alive here,
  // so this also shows that it used up no number.
  EXPECT_EQ(shared->ID, count);
  EXPECT_EQ(carrier->GetTransLink(1), shared);
}

TEST_F(UnitTest, AirCostsPoolsOilAndReadRules) {
  auto* fighter = new TAirUnit("Bf 109", 1939, TUnitType::utFighter, fixture::Germany);
  fighter->SetCost(2);
  // The cost read is 4, not the stored 2, whereas the pool is fpFighter2.
  EXPECT_EQ(fighter->Cost(), 4);
  EXPECT_EQ(fighter->ForcePool(), TForcePool::fpFighter2);
  EXPECT_EQ(fighter->OilNeeded(), TCurrency::FromRaw(1000));
  auto* cvp = new TAirUnit("CVP", 1939, TUnitType::utCarrierAir, fixture::Japan);
  EXPECT_EQ(cvp->Cost(), 3);
  cvp->SetClass1(1);
  cvp->SetClassChanges(2);
  cvp->SetClassYear2(1942);
  cvp->SetClassClass2(2);
  cvp->SetClassYear3(1944);
  cvp->SetClassClass3(3);
  // Two changes are stored, to class 2 in 1942 and to class 3 in 1944. So 1941 still gives the
  // first class, 1943 the second, and 1944 already the third, because a change counts from its own
  // year.
  const std::pair<std::uint16_t, int> years[] = {{1941, 1}, {1943, 2}, {1944, 3}};
  for (const auto& [year, cls] : years) {
    SetYear(year);
    EXPECT_EQ(cvp->AClass(), cls) << year;
  }
  auto* bomber = new TAirUnit("He 111", 1939, TUnitType::utLandAir, fixture::Germany);
  bomber->SetAirTransport(TAirTransport::atrNormal);
  // No optional rule is on in this test, so the transport value given above is hidden from the
  // read.
  EXPECT_EQ(bomber->AirTransport(), TAirTransport::atrNone);
  bomber->SetCost(3);
  EXPECT_EQ(bomber->OilNeeded(), TCurrency::FromRaw(2000));
}

TEST_F(UnitTest, SpecialCountersCostTheirTableOrTheirPlant) {
  auto* plant = new TSyntheticOilUnit(fixture::Germany, 40, 180, 1940);
  // A plant has no cost from a table; it reports its own BuildCost, which is 0 until set.
  EXPECT_EQ(plant->Cost(), 0);
  plant->BuildCost = 7;
  EXPECT_EQ(plant->Cost(), 7);
  EXPECT_EQ(plant->ForcePool(), TForcePool::fpSynthOil);
  auto* oil = new TOilPoints(fixture::Germany, 3);
  EXPECT_EQ(oil->Points(), 3);
  // No year is passed for oil points, and they report 1936.
  EXPECT_EQ(oil->Year(), 1936);
  EXPECT_FALSE(oil->CanScrap());
  auto* factory = new TFactoryUnit(fixture::Germany, 2, 1940, true);
  EXPECT_EQ(factory->ForcePool(), TForcePool::fpFactory);
  // The pool follows the placement: the same factory changes from fpFactory to fpFactoryRepair
  // once it is under repair.
  factory->MoveIntoPool(TUnitPlacement::upRepair, TTurn::tJanFeb);
  EXPECT_EQ(factory->ForcePool(), TForcePool::fpFactoryRepair);
  EXPECT_FALSE(factory->CanDisrupt());
}

}  // namespace
}  // namespace veltrana::testing

namespace veltrana::testing {
namespace {

TEST_F(UnitTest, SpecialCountersShowTheirPointsAndTheirPowersPicture) {
  using enum TSpecialPicture;
  using enum TMajorCountries;
  struct Case {
    const char* What;
    TSpecialUnit* Unit;
    TSpecialPicture Picture;
    TMajorCountries Major;
    const char* Caption;
  };
  // The picture's power is not simply the owner's. A Vichy pilot uses the French picture, but
  // Vichy oil points keep their own. Without a picture the power reads mcCommonwealth even for an
  // Italian counter, so it means nothing when Picture is spNone. Captions of points start with the
  // number held.
  const Case cases[] = {
      {"oil points", new TOilPoints(fixture::Germany, 3), spOilPoints, mcGermany, "3 OIL"},
      {"build points", new TBuildPoints(fixture::Japan, 12), spBuildPoints, mcJapan, "12 BPs"},
      {"a Vichy pilot is French", new TSpecialUnit(fixture::VichyFrance, 1940, TUnitType::utPilot),
       spPilot, mcFrance, "Pilot"},
      {"Vichy oil points are Vichy's", new TOilPoints(fixture::VichyFrance, 1), spOilPoints,
       mcVichyFrance, "1 OIL"},
      {"a factory has no caption", new TFactoryUnit(fixture::Italy, 1, 1940, true), spFactory,
       mcItaly, ""},
      {"a counter without a picture",
       new TSpecialUnit(fixture::Italy, 1940, TUnitType::utAvailable1), spNone, mcCommonwealth, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    const TSpecialCounterFace face = c.Unit->CounterFace();
    EXPECT_EQ(face.Picture, c.Picture);
    EXPECT_EQ(face.PictureMajor, c.Major);
    EXPECT_EQ(face.Caption, c.Caption);
  }
}

}  // namespace
}  // namespace veltrana::testing
