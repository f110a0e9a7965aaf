// Overrun: a ship's fate on the die (1 captured, 2-4 sunk, 5+ escapes), ships
// iced in that cannot escape, aircraft that rebase unless surprised, and a
// captured carrier's new owner.

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "countries/minor_country.h"
#include "recordlog/grl_state.h"
#include "game/krov_game.h"
#include "stack_fixture.h"
#include "support/land_combats.h"
#include "units/air_unit.h"
#include "world/weather_types.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;

class OverrunTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    session().setup.legalMajorCountries = 0x1FF;
    SetPhase(TPhase::pLandMovement);
  }
  void Roll(int value) {
    session().view.options.PickDice = true;
    messages().ExpectNumber("dice.number", value);
  }
  bool Destroyed(const TUnit* U) { return stacks().DestroyedStack->UnitInStack(U); }
  bool Rebasing(const TUnit* U) { return stacks().RebaseStack.UnitInStack(U); }
  TCountrySet Overrunners() {
    TCountrySet set;
    set.set(fixture::USSR);
    return set;
  }
};

TEST_F(OverrunTest, ADisorganisedShipsFateIsRolled) {
  struct Case {
    int roll;
    bool partisans;
    bool sunk;
    bool escapes;
  };
  // A roll of 1 by partisans counts as 2.
  for (const Case c :
       {Case{1, true, true, false}, Case{3, false, true, false}, Case{6, false, false, true}}) {
    TNavalUnit* ship = Ship(utCruiser);
    Place(*ship, kSea);
    ship->SetDisrupted(true);
    Roll(c.roll);
    ship->Overrun(Overrunners(), c.partisans);
    EXPECT_EQ(Destroyed(ship), c.sunk) << c.roll;
    EXPECT_EQ(Rebasing(ship), c.escapes) << c.roll;
  }
}

TEST_F(OverrunTest, AnOrganisedShipIcedInUnderSnowIsLostWithItsCargo) {
  TNavalUnit* ship = Ship(utNavalTransport);
  Place(*ship, kSea);
  auto* corps = Infantry();
  ship->SetTransType(TTransType::trtyIng1);
  ship->SetTransLink(1, corps);
  corps->SetTransType(TTransType::trtyBy1);
  corps->SetTransLink(1, ship);
  Place(*corps, kSea);
  // The carried corps shares the ship's fate.
  corps->Overrun(Overrunners(), false);
  EXPECT_FALSE(Destroyed(corps));
  session().map->SetIcedIn(kSea.x, kSea.y, true);
  session().weather[static_cast<std::size_t>(session().map->GetWeatherZone(kSea.x, kSea.y))] =
      TWeatherTypes::wSnow;
  ship->Overrun(Overrunners(), false);
  EXPECT_TRUE(Destroyed(ship));
  EXPECT_TRUE(Destroyed(corps));
  EXPECT_FALSE(Rebasing(ship));
}

TEST_F(OverrunTest, AFighterEscapesUnlessItsCountryWasSurprised) {
  const auto fighter = [&] {
    auto* plane = new TAirUnit("Fw", 1941, utFighter, fixture::Germany);
    plane->SetRange(4);
    Place(*plane, kLand);
    return plane;
  };
  TAirUnit* escapes = fighter();
  escapes->Overrun(Overrunners(), false);
  EXPECT_TRUE(Rebasing(escapes));
  minor(fixture::Germany)->SurprisedBy.set(fixture::USSR);
  TAirUnit* lost = fighter();
  lost->Overrun(Overrunners(), false);
  EXPECT_TRUE(Destroyed(lost));
  EXPECT_FALSE(Rebasing(lost));
  ASSERT_FALSE(messages().Shown().empty());
}

TEST_F(OverrunTest, ALandUnitOverrunInLandMovementIsLostWithItsVideo) {
  auto* corps = Infantry();
  Place(*corps, kLand);
  views().Clear();
  corps->Overrun(Overrunners(), false);
  EXPECT_TRUE(Destroyed(corps));
  EXPECT_TRUE(messages().Shown().empty());
  ASSERT_FALSE(views().notices.empty());
  EXPECT_EQ(views().notices.front(), "PlayHistoricalVideo 16");
  // In the conquest phase it is relocated instead.
  SetPhase(TPhase::pConquest);
  auto* other = Infantry();
  Place(*other, kLand);
  other->Overrun(Overrunners(), false);
  EXPECT_TRUE(stacks().RelocateStack.UnitInStack(other));
}

class CarrierCapture : public OverrunTest {
 protected:
  void SetUp() override {
    OverrunTest::SetUp();
    canada = AddCountry<TMinorCountry>("Canada", major(TMajorCountries::mcCommonwealth));
    SetPhase(TPhase::pConquest);
    session().map->SetHexControlID(kLand.x, kLand.y, fixture::Commonwealth);
    carrier = Ship(utCarrier);
    Place(*carrier, kLand);
    carrier->SetDisrupted(true);
    carrier->SetTransType(TTransType::trtyIng2);
    for (int link : {1, 2}) {
      auto* plane = new TAirUnit("CV air", 1941, utCarrierAir, fixture::Germany);
      carrier->SetTransLink(link, plane);
      plane->SetTransType(link == 1 ? TTransType::trtyBy1 : TTransType::trtyBy2);
      plane->SetTransLink(1, carrier);
      Place(*plane, kLand);
      planes.push_back(plane);
    }
  }
  TMinorCountry* canada = nullptr;
  TNavalUnit* carrier = nullptr;
  std::vector<TAirUnit*> planes;
};

TEST_F(CarrierCapture, TheCarrierLosesItsPlanesAndGoesToTheUnitedKingdomForRepair) {
  Roll(1);
  carrier->Overrun(Overrunners(), false);
  EXPECT_TRUE(Destroyed(planes[0]));
  EXPECT_TRUE(Destroyed(planes[1]));
  EXPECT_EQ(carrier->Country(), fixture::UnitedKingdom);
  // Off to repair as damaged in naval combat (record 211), its last record.
  EXPECT_EQ(session().GRL().LastGRLLine.rfind("211,", 0), 0u);
}

TEST_F(CarrierCapture, WithTheUnitedKingdomConqueredItGoesToCanada) {
  country(fixture::UnitedKingdom)->Conqueror = major(TMajorCountries::mcGermany);
  Roll(1);
  carrier->Overrun(Overrunners(), false);
  EXPECT_EQ(carrier->Country(), canada->ID);
}

// Outside the phases whose capturer is the hex's controller or the mover,
// the units of the combat being resolved decide who captures.
TEST_F(CarrierCapture, ElsewhereTheCombatBeingResolvedCaptures) {
  SetPhase(TPhase::pInvasion);
  session().map->SetHexControlID(kLand.x, kLand.y, fixture::Germany);
  DeclareLandCombat(session(), {50, 50}, {Infantry(fixture::Germany)});
  DeclareLandCombat(session(), kLand, {Infantry(fixture::UnitedKingdom)});
  session().Game()->CurrCombatID = 1;
  Roll(1);
  carrier->Overrun(Overrunners(), false);
  EXPECT_EQ(carrier->Country(), fixture::UnitedKingdom);
}

}  // namespace
}  // namespace veltrana::testing
