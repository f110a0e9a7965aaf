// The small rule questions of a unit: search numbers at sea, garrison and
// oil values, loading from a hex, returning to base.

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "game/krov_game.h"
#include "game/options.h"
#include "stack_fixture.h"
#include "units/air_unit.h"
#include "units/unit_rules.h"

namespace veltrana::testing {
namespace {

using enum TUnitType;

class UnitRuleQueriesTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    session().setup.legalMajorCountries = 0x1FF;
    session().setup.legalCountries.set();
  }
  TNavalUnit* ShipAtSea(TUnitType type, TSectionRange section) {
    TNavalUnit* ship = Ship(type);
    Place(*ship, kSea);
    ship->AtSea = true;
    ship->SetSection(section);
    return ship;
  }
};

TEST_F(UnitRuleQueriesTest, SearchNumberOfACarrierGoesByItsPlanesRange) {
  TNavalUnit* carrier = ShipAtSea(utCarrier, 2);
  carrier->SetAirCapacity(7);
  EXPECT_EQ(carrier->Search_Number(), 3);
  SetOption(TOptionalRule::OptionalCVSearching, true);
  EXPECT_EQ(carrier->Search_Number(), 4);
  carrier->SetAirCapacity(5);
  EXPECT_EQ(carrier->Search_Number(), 3);
  carrier->SetAirCapacity(3);
  EXPECT_EQ(carrier->Search_Number(), 2);
  carrier->SetAirCapacity(7);
  carrier->SetDamaged(true);
  EXPECT_EQ(carrier->Search_Number(), 2);
  EXPECT_EQ(ShipAtSea(utCruiser, 1)->Search_Number(), 1);
  TLandUnit* infantry = Infantry();
  Place(*infantry, kLand);
  EXPECT_EQ(infantry->Search_Number(), -1);
}

TEST_F(UnitRuleQueriesTest, GarrisonAndOilValues) {
  auto* division = new TLandUnit("", true, fixture::Germany, utInfantry, 1941);
  TLandUnit* corps = Infantry();
  auto* armor = new TLandUnit("", false, fixture::Germany, utArmor, 1941);
  auto* fighter = new TAirUnit("", 1941, utFighter, fixture::Germany);
  EXPECT_EQ(division->GarrisonValue(), 0.5);
  EXPECT_EQ(corps->GarrisonValue(), 1);
  EXPECT_EQ(armor->GarrisonValue(), 2);
  EXPECT_EQ(fighter->GarrisonValue(), 1);
  corps->SetDisrupted(true);
  EXPECT_EQ(corps->GarrisonValue(), 0);
  EXPECT_EQ(division->CorpsValue(), 0);
  EXPECT_EQ(armor->CorpsValue(), 1);

  // Oil already given counts in twentieths.
  armor->SetWorking8Bits(2);
  EXPECT_EQ(armor->CurrOilNeeded(), armor->OilNeeded() - TCurrency::FromRaw(1000));
  corps->SetWorking8Bits(10);
  EXPECT_EQ(corps->CurrOilNeeded(), TCurrency{});
}

TEST_F(UnitRuleQueriesTest, AmphibiousRulesLoadFromAPortlessCoastOnlyWithAnHQ) {
  TLandUnit* infantry = Infantry();
  Place(*infantry, kLand);
  EXPECT_TRUE(infantry->CanLoadFromHex());
  SetOption(TOptionalRule::AmphibiousRules, true);
  EXPECT_FALSE(infantry->CanLoadFromHex());
  auto* hq = new TLandUnit("", false, fixture::Germany, utInfantryHQ, 1941);
  Place(*hq, kLand);
  EXPECT_TRUE(infantry->CanLoadFromHex());
  auto* partisan = new TLandUnit("", false, fixture::Germany, utPartisan, 1941);
  Place(*partisan, kLand);
  EXPECT_FALSE(partisan->CanLoadFromHex());
}

TEST_F(UnitRuleQueriesTest, ReturningToBase) {
  TNavalUnit* cruiser = ShipAtSea(utCruiser, 0);
  EXPECT_TRUE(cruiser->CanReturnToBase());
  EXPECT_TRUE(cruiser->MustReturnToBase()) << "section 0 outside the staying phases";
  cruiser->SetSection(1);
  EXPECT_FALSE(cruiser->MustReturnToBase());
  cruiser->SetStayingAtSea(true);
  EXPECT_FALSE(cruiser->CanReturnToBase());
  EXPECT_FALSE(ShipAtSea(utConvoy, 0)->MustReturnToBase());
}

TEST_F(UnitRuleQueriesTest, AHeavyUnitIsNeverLegal) {
  TLegalUnitQuery q;
  q.Co = fixture::Germany;
  q.UnitType = utInfantry;
  EXPECT_TRUE(LegalUnit(session(), q));
  q.Heavy = true;
  EXPECT_FALSE(LegalUnit(session(), q));
}

TEST_F(UnitRuleQueriesTest, SentryForConvoyDutyAndShattering) {
  TNavalUnit* escort = ShipAtSea(utASWEscort, 1);
  TNavalUnit* cruiser = ShipAtSea(utCruiser, 1);
  escort->ApplySentryMode(TSentryMode::semoNone);
  EXPECT_FALSE(escort->Sentry());
  escort->ApplySentryMode(TSentryMode::semoConvoy);
  cruiser->ApplySentryMode(TSentryMode::semoConvoy);
  EXPECT_TRUE(escort->Sentry());
  EXPECT_FALSE(cruiser->Sentry());
  auto* supply = new TLandUnit("", false, fixture::Germany, utSupply, 1941);
  EXPECT_FALSE(supply->CanShatter());
  EXPECT_TRUE(Infantry()->CanShatter());
}

}  // namespace
}  // namespace veltrana::testing
