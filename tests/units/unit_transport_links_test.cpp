// The transport links of units: who carries whom, unloading every cargo,
// and whether a carrier has room for one more plane.

#include <gtest/gtest.h>

#include "recordlog/grl_state.h"
#include "relations_fixture.h"
#include "stack_fixture.h"
#include "standins/rule_not_built.h"
#include "units/air_unit.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;
using enum TTransType;

class UnitTransportLinksTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    session().setup.legalMajorCountries = 0x1FF;
    session().setup.legalCountries.set();
  }
  // Cargo aboard the transport, as the loading record leaves them.
  static void Aboard(TUnit& Transport, TUnit& Cargo, int Link) {
    Transport.SetTransType(Link == 1 ? trtyIng1 : trtyIng2);
    Transport.SetTransLink(Link, &Cargo);
    Cargo.SetTransType(trtyBy1);
    Cargo.SetTransLink(1, &Transport);
  }
  TAirUnit* CarrierPlane(std::uint8_t AClass) {
    auto* plane = new TAirUnit("CVP", 1939, utCarrierAir, fixture::Germany);
    plane->SetClass1(AClass);
    return plane;
  }
};

TEST_F(UnitTransportLinksTest, ALinkOf8191IsNoTransport) {
  TLandUnit* infantry = Infantry();
  infantry->SetTransType(trtyBy1);
  EXPECT_TRUE(infantry->AboardTransport());
  EXPECT_EQ(infantry->GetTransLinkID(1), kNoUnitID);
  EXPECT_EQ(infantry->TransportedByWhom(), nullptr);
  EXPECT_EQ(infantry->TransportingUnit(), nullptr);
  TNavalUnit* transport = Ship(utNavalTransport);
  infantry->SetTransLink(1, transport);
  EXPECT_EQ(infantry->TransportedByWhom(), transport);
  // Having left it, the unit remembers the transport it was aboard.
  infantry->SetTransType(trtyFromUnload);
  EXPECT_FALSE(infantry->AboardTransport());
  EXPECT_TRUE(infantry->WasAboardTransport());
  EXPECT_EQ(infantry->WasAboardWhom(), transport);
  EXPECT_EQ(infantry->TransportingUnit(), transport);
  EXPECT_EQ(infantry->TransportedByWhom(), nullptr);
}

TEST_F(UnitTransportLinksTest, UnloadingEveryCargoBeginsWithTheSecondLink) {
  TNavalUnit* transport = Ship(utNavalTransport);
  Place(*transport, kSea);
  TLandUnit* first = Infantry();
  TLandUnit* second = Infantry();
  Aboard(*transport, *first, 1);
  Aboard(*transport, *second, 2);
  ASSERT_EQ(transport->TransportingTotal(), 2);
  SetPhase(TPhase::pNavalMovement);
  session().GRL().LastGRLLine.clear();
  transport->UnloadAll();
  // Record 399 names the unit unloaded first after its header: the last one
  // written is the first link's.
  const std::string& last = session().GRL().LastGRLLine;
  ASSERT_EQ(last.rfind("399,", 0), 0u) << last;
  EXPECT_NE(last.find("," + std::to_string(first->ID) + "," + std::to_string(transport->ID)),
            std::string::npos)
      << last;
  EXPECT_FALSE(first->AboardTransport());
  EXPECT_FALSE(second->AboardTransport());
  EXPECT_EQ(first->WasAboardWhom(), transport);
  EXPECT_EQ(second->WasAboardWhom(), transport);
}

TEST_F(UnitTransportLinksTest, ACarrierTakesAPlaneOnlyWhileItsCapacityLasts) {
  TNavalUnit* carrier = Ship(utCarrier);
  Place(*carrier, kSea);
  carrier->SetSection(0);
  carrier->SetAirCapacity(3);
  TAirUnit* aboard = CarrierPlane(1);
  Place(*aboard, kSea);
  Aboard(*carrier, *aboard, 1);
  SetPhase(TPhase::pNavalMovement);
  TAirUnit* class2 = CarrierPlane(2);
  TAirUnit* class3 = CarrierPlane(3);
  Place(*class2, kSea);
  Place(*class3, kSea);
  EXPECT_TRUE(class2->CanLoadOnto(TPhase::pNavalMovement, TAirSubPhase::AspNone, carrier));
  EXPECT_FALSE(class3->CanLoadOnto(TPhase::pNavalMovement, TAirSubPhase::AspNone, carrier));
  // An empty carrier takes the class 3 plane.
  aboard->SetTransType(trtyNone);
  carrier->SetTransType(trtyNone);
  EXPECT_TRUE(class3->CanLoadOnto(TPhase::pNavalMovement, TAirSubPhase::AspNone, carrier));
  // A damaged carrier has no room at all.
  carrier->SetDamaged(true);
  EXPECT_FALSE(class2->CanLoadOnto(TPhase::pNavalMovement, TAirSubPhase::AspNone, carrier));
}

// A carrier plane at its base may land on a carrier in any section of the
// sea area; on the move, at base means picked up on land.
TEST_F(UnitTransportLinksTest, APlaneOnTheMoveIsAtBaseWhenItsStackWasPickedUpOnLand) {
  TNavalUnit* carrier = Ship(utCarrier);
  Place(*carrier, kSea);
  carrier->SetSection(2);
  carrier->SetAirCapacity(3);
  TAirUnit* plane = CarrierPlane(1);
  Place(*plane, kSea);
  SetPhase(TPhase::pNavalMovement);
  EXPECT_FALSE(plane->CanLoadOnto(TPhase::pNavalMovement, TAirSubPhase::AspNone, carrier))
      << "at sea, in another section";
  plane->OnTheMove = true;
  UnitStacks(session()).MovingStack->PickUpPoint.OnLand = true;
  EXPECT_TRUE(plane->CanLoadOnto(TPhase::pNavalMovement, TAirSubPhase::AspNone, carrier));
  UnitStacks(session()).MovingStack->PickUpPoint.OnLand = false;
  EXPECT_FALSE(plane->CanLoadOnto(TPhase::pNavalMovement, TAirSubPhase::AspNone, carrier));
  plane->OnTheMove = false;
}

// An aircraft carried at sea flies off in the air rebase phase into a land
// hex beside its sea area that its side holds.
class AirUnloadingTest : public RelationsWorldTest {};

TEST_F(AirUnloadingTest, AnAircraftAtSeaUnloadsIntoAHeldHexBesideItsSeaArea) {
  session().seaAreas->GetItem(kSeaArea)->AdjacentHexes().AddHex(kLand);
  auto* transport = new TNavalUnit("TRS", fixture::Germany, utNavalTransport, 1939);
  auto* fighter = new TAirUnit("", 1941, utFighter, fixture::Germany);
  Place(*transport, kSea);
  Place(*fighter, kSea);
  transport->SetTransType(trtyIng1);
  transport->SetTransLink(1, fighter);
  fighter->SetTransType(trtyBy1);
  fighter->SetTransLink(1, transport);
  SetPhase(TPhase::pAirRebase);
  EXPECT_TRUE(fighter->CanUnloadIntoHex(kLand));
  EXPECT_FALSE(fighter->CanUnloadIntoHex(kOtherLand)) << "not beside the sea area";
  EXPECT_FALSE(fighter->CanUnloadIntoHex(kSea)) << "a sea hex";
  EXPECT_TRUE(fighter->CanUnloadFrom(TPhase::pAirRebase));
  EXPECT_FALSE(fighter->CanUnloadFrom(TPhase::pNavalMovement));
  // A British aircraft finds no hex of its side there.
  auto* british = new TAirUnit("", 1941, utFighter, fixture::UnitedKingdom);
  Place(*british, kSea);
  EXPECT_FALSE(british->CanUnloadIntoHex(kLand));
}

}  // namespace
}  // namespace veltrana::testing
