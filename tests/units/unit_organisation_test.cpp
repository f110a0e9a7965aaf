// Reorganisation: the points an HQ gives a unit and what reorganising it
// costs; the offensive HQ's doubling; organisation changes through record 55.

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "game/options.h"
#include "recordlog/grl_state.h"
#include "stack_fixture.h"
#include "units/naval_unit.h"

namespace veltrana::testing {
namespace {

class ReorganisationTest : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    germany = major(TMajorCountries::mcGermany);
    germany->Action_Choice = TMPAction::aLand;
    corps = Infantry();
    ownHQ = HQ(fixture::Germany);
    italianHQ = HQ(fixture::Italy);
  }
  TLandUnit* HQ(TCountryID country) {
    auto* hq = new TLandUnit("HQ", false, country, TUnitType::utInfantryHQ, 1941);
    hq->SetReorg(2);
    return hq;
  }

  TMajorCountry* germany = nullptr;
  TLandUnit* corps = nullptr;
  TLandUnit* ownHQ = nullptr;
  TLandUnit* italianHQ = nullptr;
};

TEST_F(ReorganisationTest, PointsGoByActionOwnCountryAndTheOffensiveHQ) {
  EXPECT_EQ(corps->ReorgEffect(ownHQ), 8);
  EXPECT_EQ(corps->ReorgEffect(italianHQ), 4);
  EXPECT_EQ(corps->ReorgEffect(nullptr), 8);
  // Points from a cooperating HQ already used: no doubling for the own one.
  corps->SetUsedCooperatingReorgPts(true);
  EXPECT_EQ(corps->ReorgEffect(ownHQ), 4);
  corps->SetUsedCooperatingReorgPts(false);
  // Another action than land halves the base.
  germany->Action_Choice = TMPAction::aNaval;
  EXPECT_EQ(corps->ReorgEffect(ownHQ), 4);
  germany->Action_Choice = TMPAction::aLand;
  // In the phasing side's action the power's offensive HQ doubles again,
  // but only in the action phases.
  germany->FOffensiveHQ = static_cast<std::uint16_t>(ownHQ->ID);
  session().Game()->FPhasingSide = corps->Side();
  EXPECT_EQ(corps->ReorgEffect(ownHQ), 8);
  SetPhase(TPhase::pLandMovement);
  EXPECT_EQ(corps->ReorgEffect(ownHQ), 16);
  EXPECT_EQ(corps->ReorgEffect(italianHQ), 4);
}

TEST_F(ReorganisationTest, CostIsTheNeedLeftOverTheEffect) {
  corps->SetWorking8Bits(3);
  EXPECT_DOUBLE_EQ(corps->ReorgCost(*ownHQ), (8.0 - 3) / 8);
  corps->SetWorking8Bits(9);
  EXPECT_DOUBLE_EQ(corps->ReorgCost(*ownHQ), 0);
  // Armour needs 16 under variable costs, but only 8 from an armour HQ,
  // with at least a whole HQ's worth spent.
  session()
      .setup.optionalRules[static_cast<std::size_t>(TOptionalRule::VariableReorganizationCosts)] =
      true;
  auto* armour = new TLandUnit("Pz", false, fixture::Germany, TUnitType::utArmor, 1941);
  EXPECT_DOUBLE_EQ(armour->ReorgCost(*ownHQ), 16.0 / 8);
  auto* armourHQ = new TLandUnit("PzHQ", false, fixture::Germany, TUnitType::utArmorHQ, 1941);
  EXPECT_DOUBLE_EQ(armour->ReorgCost(*armourHQ), 1);
  // A convoy needs 4 a point.
  TNavalUnit* convoy = Ship(TUnitType::utConvoy);
  convoy->SetConvoy(3);
  germany->Action_Choice = TMPAction::aNaval;
  EXPECT_DOUBLE_EQ(convoy->ReorgCost(*ownHQ), 12.0 / 8);
}

TEST_F(ReorganisationTest, OrganisationChangesGoThroughRecord55AndOnlyWhenTheyChange) {
  const std::int32_t entries = session().GRL().GRLEntryNum;
  corps->ChangeDisOrgStatus(false, false);
  EXPECT_EQ(session().GRL().GRLEntryNum, entries);
  corps->ChangeDisOrgStatus(true, false);
  EXPECT_EQ(session().GRL().GRLEntryNum, entries + 1);
  EXPECT_TRUE(corps->Disrupted());
  corps->SetMPUsed(3);
  corps->ChangeDisOrgStatus(false, true);
  EXPECT_EQ(corps->MPUsed(), 0);
}

TEST_F(ReorganisationTest, ADoubledUnitOutOfTheOffensiveHQsRangeGivesItsPointBack) {
  Place(*ownHQ, kLand);
  germany->FOffensiveHQ = static_cast<std::uint16_t>(ownHQ->ID);
  ownHQ->SetOffensiveHQActive(true);
  auto* near = Infantry();
  Place(*near, kOtherLand);
  near->SetDoubled(true);
  auto* far = Infantry();
  session().map->SetTerrain(80, 21, TTerrainTypes::teClear);
  Place(*far, {80, 21});
  far->SetDoubled(true);
  ownHQ->SetSupplyStatus(TSupplyStatus::ussInSupply);
  ownHQ->FixDoubled();
  EXPECT_TRUE(near->Doubled());
  EXPECT_FALSE(far->Doubled());
  EXPECT_EQ(ownHQ->OffensivePts(), 1);
}

}  // namespace
}  // namespace veltrana::testing
