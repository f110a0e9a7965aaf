// A naval combat in sea area 3: German ships in the Axis boxes (row 61),
// British ships in the Allied boxes (row 60). The tests are the vocabulary
// the steps share: who takes part, which side has ships, submarines,
// bombers and fighters, which types may be chosen, the factors and the
// surprise.

#include <gtest/gtest.h>

#include <memory>

#include "game/naval_combat_hex.h"
#include "combat/naval_combat_step.h"
#include "units/moving_stack.h"
#include "units/moving_stack_table.h"
#include "phases/impulse_fixture.h"
#include "units/air_role.h"
#include "world/sea_area.h"

namespace veltrana::testing {
namespace naval_combat_hex_test {

using enum TUnitType;
using enum TNavalCombatType;
constexpr TSides kAxis = TSides::sdAxis;
constexpr TSides kAllied = TSides::sdAllied;

// The column is 38 plus the section, so AxisBox(3) is {41, 61}. The cast is needed because braces
// refuse to narrow an int parameter to a 16-bit field.
constexpr TSmallPoint AxisBox(int Section) { return {static_cast<std::int16_t>(38 + Section), 61}; }
constexpr TSmallPoint AlliedBox(int Section) {
  return {static_cast<std::int16_t>(38 + Section), 60};
}

// Each test places its own ships and puts its questions to one combat that starts with everything
// admitted, then narrows a single condition, so a changed answer can be traced to that condition.
class NavalCombatHexTest : public ImpulseTest {
 protected:
  void SetUp() override {
    Build();
    game().BypassPhase(TPhase::pNavalCombatA);
    // The combat is held here and not added to the session's list of combats; the tests call it
    // directly. It needs the session and sea area that Build sets up, so Build comes first.
    combat = std::make_unique<TNavalCombatHex>(session(), &area(), false, 0);
    // In these pairs index 0 is the Axis and index 1 the Allies. Bit n of a mask admits section n,
    // so 0x1F opens sections 0 to 4.
    combat->IncludedSections = {0x1F, 0x1F};
    combat->SubsCommitted = {true, true};
  }
  TSeaArea& area() { return *session().seaAreas->GetItem(kSeaArea); }
  // The attack of 4 is fixed here so that the factor sums below can be worked out by hand; a test
  // that needs another value overwrites it afterwards.
  TNavalUnit* German(TUnitType Type, int Section = 0) {
    TNavalUnit* ship = Ship(Type, fixture::Germany, AxisBox(Section));
    ship->SetAttack(4);
    return ship;
  }
  TNavalUnit* British(TUnitType Type, int Section = 0) {
    TNavalUnit* ship = Ship(Type, fixture::UnitedKingdom, AlliedBox(Section));
    ship->SetAttack(4);
    return ship;
  }
  // Asks with the unit's own side, so a false answer comes from the section, the commitment or the
  // unit's state and not from a mismatch of sides.
  bool Included(const TUnit& U, bool CheckSection = true, bool CheckCommit = true) {
    return combat->UnitIncluded(session(), U.Side(), U, CheckSection, CheckCommit);
  }
  // Changes the weather only for the zone the sea area lies in, and it stays a storm for the rest
  // of the test.
  void Storm() { session().weather[static_cast<std::size_t>(area().WeatherZone)] = TWeatherTypes::wStorm; }

  std::unique_ptr<TNavalCombatHex> combat;
};

TEST_F(NavalCombatHexTest, UnitsInEnemyPresenceTakePartByTheirSectionAndCommitment) {
  TNavalUnit* cruiser = German(utCruiser);
  TNavalUnit* british = British(utCruiser);
  ASSERT_TRUE(cruiser->AtSea);
  ASSERT_TRUE(area().SeaStack()->UnitInStack(cruiser));
  EXPECT_TRUE(Included(*cruiser));
  EXPECT_FALSE(combat->UnitIncluded(session(), kAllied, *cruiser, true, true)) << "not its side";
  EXPECT_TRUE(combat->AnyShips(session(), kAxis));
  EXPECT_TRUE(combat->AnyShips(session(), kAllied));

  // Out of the included sections, a ship takes part only when the section
  // is not asked about.
  combat->IncludedSections[0] = 0x02;
  // Mask 0x02 leaves only section 1 open, while the cruiser is in section 0.
  EXPECT_FALSE(Included(*cruiser));
  EXPECT_TRUE(Included(*cruiser, false));
  // The full mask must be back before the last check, or the cruiser would be out because of its
  // section and the return to base would prove nothing.
  combat->IncludedSections[0] = 0x1F;

  // An aborting ship, or one returning to base, is out.
  british->SetAborting(true);
  EXPECT_FALSE(Included(*british));
  cruiser->SetReturningToBase(true);
  EXPECT_FALSE(Included(*cruiser));
}

TEST_F(NavalCombatHexTest, AClosedCombatIncludesNothingAndHasNoCommittedUnits) {
  TNavalUnit* cruiser = German(utCruiser);
  British(utCruiser);
  // The flag belongs to the session's combat steps, not to this combat, yet it overrides what the
  // combat would answer from the ships present.
  NavalCombatSteps(session()).NavalCombatClosed = true;
  EXPECT_FALSE(Included(*cruiser));
  EXPECT_FALSE(combat->AnyShips(session(), kAxis));
  EXPECT_FALSE(combat->AnySubs(session(), kAxis, true, true));
  EXPECT_TRUE(combat->NoCommittedUnits(session(), kAxis));
  EXPECT_TRUE(combat->NoCommittedUnits(session(), kAllied));
  NavalCombatSteps(session()).NavalCombatClosed = false;
  // Reopening alone brings the committed units back; no ship was moved or changed in between.
  EXPECT_FALSE(combat->NoCommittedUnits(session(), kAxis));
}

TEST_F(NavalCombatHexTest, AnUncommittedSubmarineIsOutButCountsForTheQuestion) {
  TNavalUnit* sub = German(utSubmarine);
  British(utConvoy);
  combat->SubsCommitted[0] = false;
  EXPECT_FALSE(Included(*sub));
  // The last argument drops the commitment test, while the section is still checked.
  EXPECT_TRUE(Included(*sub, true, false));
  EXPECT_FALSE(combat->AnySubs(session(), kAxis, true, true));
  EXPECT_TRUE(combat->AnySubs(session(), kAxis, false, false));
  // The submarine is the only German unit, so holding it back leaves the Axis with nothing
  // committed.
  EXPECT_TRUE(combat->NoCommittedUnits(session(), kAxis));
}

TEST_F(NavalCombatHexTest, InAStormAircraftAtSeaAreOutAndCarrierPlanesAboardAreIn) {
  British(utCruiser);
  TNavalUnit* carrier = German(utCarrier);
  TAirUnit* aboard = Plane(utCarrierAir, fixture::Germany, AxisBox(0));
  // Being aboard takes links in both directions as well as matching transport types on both units.
  // The assertion on AboardTransport below confirms that this setup works before the weather
  // matters.
  carrier->SetTransLink(1, aboard);
  aboard->SetTransLink(1, carrier);
  aboard->SetTransType(TTransType::trtyBy1);
  carrier->SetTransType(TTransType::trtyIng1);
  TAirUnit* flying = Plane(utNavalAir, fixture::Germany, AxisBox(0));
  ASSERT_TRUE(aboard->AboardTransport());
  ASSERT_FALSE(flying->AboardTransport());
  // Checked before the storm, so that the weather is the only difference when the same aircraft is
  // refused afterwards.
  EXPECT_TRUE(Included(*flying));
  Storm();
  EXPECT_FALSE(Included(*flying));
  EXPECT_TRUE(Included(*aboard));
  EXPECT_FALSE(combat->LegalCombatType(session(), kAxis, ncAir)) << "no air combat in a storm";
}

// A combat after an interception: in its first round the moving task force
// takes part whatever its section.
TEST_F(NavalCombatHexTest, TheMovingStackPassesTheSectionTestInTheFirstRoundOnly) {
  British(utCruiser);
  TNavalUnit* moving = German(utCruiser, 3);
  combat->IncludedSections[0] = 0x01;
  // Section 3 needs bit 3, which mask 0x01 lacks. This must hold before the ship joins the task
  // force, or the later acceptance would show nothing.
  ASSERT_FALSE(Included(*moving));
  TMovingStack& task =
      stacks().MovingStackTable->AddMovingStack(TNavalMovementOccasions::NMOCurrentPhase, 0, nullptr);
  task.Add(moving);
  // The exemption is tested through the current moving stack, so the new stack has to be that one.
  ASSERT_EQ(stacks().CurrentMovingStack(), &task);
  EXPECT_TRUE(Included(*moving));
  combat->CombatRound = 2;
  EXPECT_FALSE(Included(*moving));
}

TEST_F(NavalCombatHexTest, FactorsCountHalfConvoysAndWeakerSubmarinesOnTheSurface) {
  German(utCruiser);
  German(utSubmarine);
  TNavalUnit* convoy = British(utConvoy);
  convoy->SetConvoy(3);
  // With no attack of their own, the convoy and the escort add to the ship count but not to the
  // factor sum, which leaves 1 + 4 = 5 from the two cruisers.
  convoy->SetAttack(0);
  British(utASWEscort)->SetAttack(0);
  British(utCruiser)->SetAttack(1);
  British(utCruiser);

  // The type is set before the factors are computed because it decides which ships count and how.
  combat->CombatType = ncSurface;
  combat->ComputeFactors(session());
  EXPECT_EQ(combat->Ships[0], 2);
  // 1 + 2 + 3/2 = 4.5, which becomes 5.
  EXPECT_EQ(combat->Ships[1], 5) << "escort, two cruisers and a 3-point convoy as 1.5, rounded up";
  EXPECT_EQ(combat->SurfaceFactors[0], 4 + 3) << "the submarine fires at one less";
  EXPECT_EQ(combat->SurfaceFactors[1], 5);
  EXPECT_TRUE(combat->FactorsComputed);

  combat->CombatType = ncSub;
  // A second computation replaces the first one's results: added together, the Allied ships would
  // be 5 + 3 = 8 and not 3.
  combat->ComputeFactors(session());
  EXPECT_EQ(combat->Ships[1], 3) << "only escorts and convoys are targets: 1 + 1.5, rounded up";
  // The submarine now fires at its full 4, without the surface reduction to 3, and the cruiser's 4
  // is left out.
  EXPECT_EQ(combat->SurfaceFactors[0], 4) << "only submarines attack";
  EXPECT_EQ(combat->ASWShips[0], 1);
}

TEST_F(NavalCombatHexTest, SubmarinesMakeASubmarineCombatLegalOnlyAgainstAConvoy) {
  German(utSubmarine);
  TNavalUnit* target = British(utCruiser);
  EXPECT_FALSE(combat->LegalCombatType(session(), kAxis, ncSub)) << "no enemy convoy";
  EXPECT_FALSE(combat->LegalCombatType(session(), kAllied, ncSub)) << "no submarine";
  British(utConvoy)->SetConvoy(2);
  // The cruiser is still there; adding the convoy is what makes the difference.
  EXPECT_TRUE(combat->LegalCombatType(session(), kAxis, ncSub));
  EXPECT_FALSE(combat->LegalCombatType(session(), kAxis, ncSurface)) << "never offered";
  (void)target;
}

TEST_F(NavalCombatHexTest, EqualSurpriseNumbersGiveTheAlliesNoPoints) {
  German(utCruiser);
  British(utCruiser);
  // Called once both ships are in place, so that the countries gathered are those of the units
  // present.
  combat->BuildCombatCountries(session());
  combat->SearchRoll = {4, 4};
  TMajorCountry* winner = nullptr;
  std::int32_t ax = -1;
  std::int32_t al = -1;
  const std::uint8_t points = combat->SurprisePointsCalc(session(), winner, ax, al);
  EXPECT_EQ(ax, al);
  // The points are the margin between the two numbers, so a tie yields 0, though a winner is still
  // named.
  EXPECT_EQ(points, 0);
  ASSERT_NE(winner, nullptr);
  EXPECT_EQ(winner->Side(), kAllied);
  // One more on the Axis roll gives the Allies one more, and the win.
  combat->SearchRoll = {5, 4};
  // A higher roll helps the opponent: 5 against 4 leaves the Allies one ahead.
  EXPECT_EQ(combat->SurprisePointsCalc(session(), winner, ax, al), 1);
  EXPECT_EQ(winner->Side(), kAllied);
}

// Without a major power controlling the winner's units the side's leader
// wins; with none of those either nobody wins any points.
TEST_F(NavalCombatHexTest, SurpriseWithNobodyToNameWinsNoPoints) {
  // Rolls this far apart would give a clear margin if there were units, so the zeros below come
  // from the empty sea area.
  combat->SearchRoll = {9, 1};
  TMajorCountry* winner = nullptr;
  std::int32_t ax = 0;
  std::int32_t al = 0;
  EXPECT_EQ(combat->SurprisePointsCalc(session(), winner, ax, al), 0);
  EXPECT_EQ(winner, nullptr);
  EXPECT_EQ(ax, 0) << "no unit of either side: nothing to surprise";
  EXPECT_EQ(al, 0);
}

TEST_F(NavalCombatHexTest, TheLeaderIsThePowerWhoseUnitsAreThere) {
  German(utCruiser);
  British(utCruiser);
  combat->BuildCombatCountries(session());
  EXPECT_TRUE(combat->CombatCountries.test(fixture::Germany));
  EXPECT_EQ(combat->SideLeader(session(), kAxis, false), major(MC::mcGermany));
  // The ship's country is the United Kingdom, but the leader is the major power it belongs to,
  // here the Commonwealth.
  EXPECT_EQ(combat->SideLeader(session(), kAllied, false), major(MC::mcCommonwealth));
}

TEST_F(NavalCombatHexTest, TheListKeepsOneCombatPerSeaAreaInSeaAreaOrder) {
  TNavalCombatHexList list;
  TSeaArea* one = session().seaAreas->GetItem(1);
  EXPECT_EQ(list.Add(std::make_unique<TNavalCombatHex>(&area())), 0);
  // Sea area 1 sorts before area 3, so it takes index 0 and moves the earlier entry to index 1.
  EXPECT_EQ(list.Add(std::make_unique<TNavalCombatHex>(one)), 0);
  // Adding an area already listed returns the index of its existing place, and the count stays at
  // 2.
  EXPECT_EQ(list.Add(std::make_unique<TNavalCombatHex>(&area())), 1) << "the area's own";
  EXPECT_EQ(list.Count(), 2);
  std::int32_t index = -1;
  TNavalCombatHex* found = nullptr;
  // A failed search must stop the test here, because the pointer it fills is dereferenced below.
  ASSERT_TRUE(list.Search(&area(), index, found));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(found->NCHSeaArea, &area());
}

TEST(NavalCombatFire, AFactorAboveAByteStaysInTheTopRow) {
  EXPECT_EQ(FireFactorByte(12), 12);
  EXPECT_EQ(FireFactorByte(255), 255);
  // Plain conversion to a byte would keep 300 - 256 = 44 and turn -1 into 255; values are held to
  // the range 0 to 255 instead.
  EXPECT_EQ(FireFactorByte(300), 255) << "not 44";
  EXPECT_EQ(FireFactorByte(-1), 0);
}

}  // namespace naval_combat_hex_test
}  // namespace veltrana::testing
