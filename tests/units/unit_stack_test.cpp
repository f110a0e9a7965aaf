// Unit stacks: the viewers they tell of changes, the order of carried units,
// and the counts and sums the rules ask of them.

#include "units/unit_stack.h"

#include <gtest/gtest.h>

#include "recordlog/grl_state.h"
#include "stack_fixture.h"
#include "units/air_unit.h"
#include "units/land_unit.h"

namespace veltrana {
namespace {

using namespace testing;

// Checks unit stacks through small hand-built examples: who is told of a change, how units are
// found and ordered, and what the counts, sums and rule questions answer. Most tests fill a local
// stack with Add and ask it directly; the bombardment test works on the map grid's own stacks,
// reached through the session. Some answers depend on more than the stack's contents, such as the
// current phase or the countries' surprise flags, so a test may change those between two identical
// calls.
class CountingViewer : public TStackObserver {
 public:
  void SVStackChanged(TUnitStack& Sender) override {
    ++changes;
    last = &Sender;
  }
  int changes = 0;
  TUnitStack* last = nullptr;
};

class UnitStackTest : public StackTest {
 protected:
  // Loads cargo onto a transport as the transport links record it.
  static void Load(TUnit& transport, TUnit& cargo, int link) {
    // The transport holds each cargo in the slot named by link, while a cargo points back through
    // its own slot 1. The transport's type is overwritten on each call, so two units are loaded as
    // link 1 and then link 2, which leaves it at trtyIng2.
    transport.SetTransType(link == 1 ? TTransType::trtyIng1 : TTransType::trtyIng2);
    transport.SetTransLink(link, &cargo);
    cargo.SetTransType(TTransType::trtyBy1);
    cargo.SetTransLink(1, &transport);
  }
};

TEST_F(UnitStackTest, AViewerHearsOfEveryChangeUntilTheLastViewerLeaves) {
  TUnitStack stack;
  CountingViewer viewer;
  AttachViewer(stack, viewer);
  AttachViewer(stack, viewer);
  TUnit* a = Infantry();
  TUnit* b = Infantry();
  stack.Add(a);
  stack.Add(b);
  stack.MoveItem(1, 0);
  stack.DeleteUnit(a);
  // Two adds, one move and one deletion make 4: the viewer was attached twice but hears of each
  // change once. After one detach the count is 1, so Clear still reaches it as the fifth.
  EXPECT_EQ(viewer.changes, 4);
  EXPECT_EQ(viewer.last, &stack);
  DetachViewer(stack);
  EXPECT_EQ(stack.ViewCount(), 1);
  stack.Clear();
  EXPECT_EQ(viewer.changes, 5);
  DetachViewer(stack);
  EXPECT_EQ(stack.OnChanged(), nullptr);
  // The empty map stack is never shown.
  AttachViewer(stacks().EmptyMapStack, viewer);
  EXPECT_EQ(stacks().EmptyMapStack.ViewCount(), 0);
  EXPECT_EQ(stacks().EmptyMapStack.OnChanged(), nullptr);
}

TEST_F(UnitStackTest, UnitsAreFoundByTheirNumber) {
  TUnitStack stack;
  TUnit* a = Infantry();
  stack.Add(a);
  // Another object of the same number stands for the unit.
  TLandUnit twin("Twin", false, fixture::Germany, TUnitType::utInfantry, 1941,
                 TUnitEntry::Detached);
  twin.ID = a->ID;
  EXPECT_TRUE(stack.UnitInStack(&twin));
  // Looks for this very object, which was never added, so the unit stays for DeleteUnit, which
  // goes by number and does remove it.
  EXPECT_FALSE(stack.DeleteUnitObject(&twin));
  EXPECT_TRUE(stack.DeleteUnit(&twin));
  EXPECT_EQ(stack.Count(), 0);
  EXPECT_EQ(stack.GetItem(0), nullptr);
  EXPECT_EQ(stack.GetItem(-1), nullptr);
}

TEST_F(UnitStackTest, AnEmptyStackAnswersItsStartingValues) {
  TUnitStack stack;
  // With no units to fail the test, even a predicate that is false for every unit holds for all.
  EXPECT_TRUE(stack.HasAllUnit([](const TUnit&) { return false; }));
  EXPECT_TRUE(stack.SubGroup());
  EXPECT_EQ(stack.NavalUnits(), 0);
  EXPECT_EQ(stack.NavalMovement(), 0);
  EXPECT_EQ(stack.LandMovement(), 0);
  EXPECT_EQ(stack.SmallestAirClass(), 0);
  EXPECT_EQ(stack.Convoy(), 0);
  EXPECT_FALSE(stack.SnowStack(true));
}

TEST_F(UnitStackTest, ConvoysCountOneUnitPerTwoPointsAndTheirSumDoesNotWrap) {
  TUnitStack stack;
  for (std::uint8_t points : {1, 2, 2}) {
    TNavalUnit* convoy = Ship(TUnitType::utConvoy);
    convoy->SetConvoy(points);
    stack.Add(convoy);
  }
  stack.Add(Ship(TUnitType::utCruiser));
  EXPECT_EQ(stack.Convoy(), 5);
  // The cruiser is 1 and the convoys' 5 points make 3, the odd point counting as a full unit.
  EXPECT_EQ(stack.NavalUnits(), 1 + 3);
  for (std::uint8_t points : {200, 100}) {
    TNavalUnit* convoy = Ship(TUnitType::utConvoy, fixture::Italy);
    convoy->SetConvoy(points);
    stack.Add(convoy);
  }
  // 5 + 200 + 100. A sum kept in a byte would wrap to 49, so the total needs a wider type than the
  // points of a single convoy.
  EXPECT_EQ(stack.Convoy(), 305);
  EXPECT_EQ(stack.ConvoyMajorCountry(TMajorCountries::mcItaly), 300);
  EXPECT_FALSE(stack.SubGroup());
  EXPECT_TRUE(stack.HasSurfaceAndConvoy());
}

TEST_F(UnitStackTest, CargoStandsJustBeforeItsTransportInAMapStack) {
  TMapStack stack(kSea.x, kSea.y);
  TNavalUnit* transport = Ship(TUnitType::utNavalTransport);
  TUnit* first = Infantry();
  TUnit* second = Infantry();
  TUnit* other = Infantry();
  Load(*transport, *first, 1);
  Load(*transport, *second, 2);
  stack.Add(first);
  stack.Add(transport);
  stack.Add(other);
  stack.Add(second);
  // Insert restored the rule: both cargo units stand right before their
  // transport.
  const std::int32_t t = stack.IndexOf(transport);
  // Guards the two reads below, which need two places before the transport.
  ASSERT_GE(t, 2);
  const TUnit* before[] = {stack.GetItem(t - 2), stack.GetItem(t - 1)};
  EXPECT_TRUE((before[0] == first && before[1] == second) ||
              (before[0] == second && before[1] == first));
  // A flyout lists each transport followed by its cargo.
  TUnitStack sorted;
  stack.SortStack(kSea, sorted);
  ASSERT_EQ(sorted.Count(), 4);
  const std::int32_t at = sorted.IndexOf(transport);
  // Here the cargo order is fixed by the links, first then second, whereas the map stack above may
  // hold the two either way round.
  EXPECT_EQ(sorted.GetItem(at + 1), first);
  EXPECT_EQ(sorted.GetItem(at + 2), second);
}

TEST_F(UnitStackTest, ASnowStackNeedsHalfItsLandUnitsWithCheckHalfOrMore) {
  struct Case {
    int snow;
    int others;
    bool half;
  };
  // 2 of 3 is over half and 1 of 3 is under; 1 of 2 is exactly half and still counts.
  for (const Case c : {Case{2, 1, true}, Case{1, 2, false}, Case{1, 1, true}, Case{0, 2, false}}) {
    SCOPED_TRACE(std::to_string(c.snow) + " of " + std::to_string(c.snow + c.others));
    TUnitStack stack;
    for (int i = 0; i < c.snow; ++i) {
      stack.Add(new TLandUnit("Ski", false, fixture::Germany, TUnitType::utSki, 1941));
    }
    for (int i = 0; i < c.others; ++i) stack.Add(Infantry());
    EXPECT_EQ(stack.SnowStack(true), c.half);
  }
}

TEST_F(UnitStackTest, TheSummaryOfAStackStartsFromNone) {
  TUnitStack stack;
  TStackValues empty = stack.Values(nullptr, TSides::sdNone, false);
  EXPECT_EQ(empty.SCountries, "None");
  EXPECT_EQ(empty.LMovMin, 0);
  EXPECT_EQ(empty.NRngMin, 0);
  // Unlike the other numbers, the search value starts at -1, not 0.
  EXPECT_EQ(empty.NSearch, -1);
  for (std::uint8_t points : {1, 2, 2}) {
    TNavalUnit* convoy = Ship(TUnitType::utConvoy);
    convoy->SetConvoy(points);
    stack.Add(convoy);
  }
  stack.Add(Ship(TUnitType::utCruiser, fixture::Italy));
  const TStackValues values = stack.Values(nullptr, TSides::sdNone, false);
  EXPECT_EQ(values.NConv, 5);
  EXPECT_EQ(values.NDef, 1 + 3);
  EXPECT_EQ(values.SCountries, "Germany, Italy");
}

TEST_F(UnitStackTest, ControlTiesGoByRankForMajorPowersAndByTableOrderOtherwise) {
  SetPhase(TPhase::pLandMovement);
  TMapStack stack(kLand.x, kLand.y);
  for (TCountryID country : {fixture::Japan, fixture::Italy, fixture::Japan, fixture::Italy}) {
    stack.Add(Infantry(country));
  }
  // Japan ranks before Italy; Italy comes first in the country table.
  EXPECT_EQ(stack.Controlling_Country(false, false, TSides::sdNone, false, false, true),
            fixture::Japan);
  // Both countries have two units. Japan was added first, yet Italy wins here, so the order of
  // adding does not settle the tie; only the last argument differs from the call above.
  EXPECT_EQ(stack.Controlling_Country(false, false, TSides::sdNone, false, false, false),
            fixture::Italy);
  // Outside the phases where land units count, nothing controls it but the
  // hex.
  SetPhase(TPhase::pProduction);
  EXPECT_EQ(stack.Controlling_Country(false, false, TSides::sdNone, false, false, false),
            session().map->HexControlID(kLand.x, kLand.y));
  // A plain stack has no hex to fall back on, so an empty one answers that no country controls it.
  TUnitStack none;
  EXPECT_EQ(none.Controlling_Country(false, false, TSides::sdNone, false, false, false),
            kNoCountryID);
}

TEST_F(UnitStackTest, BombardingUnitsGoBackDisorganisedToTheHexTheyCameFrom) {
  auto* gun = new TLandUnit("Guns", false, fixture::Germany, TUnitType::utArtillery, 1941);
  TUnit* standing = Infantry();
  Place(*standing, kOtherLand);
  Place(*gun, kLand);
  gun->SetFromColumn(kOtherLand.x);
  gun->SetFromRow(static_cast<std::uint8_t>(kOtherLand.y));
  gun->SetBombarding(true);
  gun->SetDoubled(true);
  // Switched on only after the units are placed, so that the lines compared below come from
  // ClearBombardment and not from the preparation.
  session().GRL().NetPlayActive = true;
  session().GRL().SendGRLOn = true;
  grid().GetItem(kLand.x, kLand.y)->ClearBombardment();
  std::vector<int> kinds;
  // Each line begins with its record kind, and stoi stops at the first character that is not a
  // digit. The comparison covers the order as well as the kinds.
  for (const std::string& line : computer.transport().sent) kinds.push_back(std::stoi(line));
  EXPECT_EQ(kinds, (std::vector<int>{586, 55, 38}));
  EXPECT_TRUE(gun->Disrupted());
  // The gun goes in ahead of the infantry already standing there.
  EXPECT_EQ(grid().GetItem(kOtherLand.x, kOtherLand.y)->GetItem(0), gun);
  // A hex without units answers with the one shared empty stack, compared here by address.
  EXPECT_EQ(grid().GetItem(kLand.x, kLand.y), &stacks().EmptyMapStack);
}

TEST_F(UnitStackTest, FightersMeetOnlyEnemyAircraftThatDidNotSurpriseThem) {
  session().setup.legalMajorCountries = 0x1FF;
  auto* fighter = new TAirUnit("Bf 109", 1940, TUnitType::utFighter, fixture::Germany);
  auto* bomber = new TAirUnit("Blenheim", 1940, TUnitType::utLandAir, fixture::UnitedKingdom);
  TMapStack stack(kLand.x, kLand.y);
  for (TAirUnit* plane : {fighter, bomber}) {
    Place(*plane, kLand);
    plane->SetActiveUnit(true);
    stack.Add(plane);
  }
  ASSERT_EQ(fighter->Side(), TSides::sdAxis);
  ASSERT_EQ(bomber->Side(), TSides::sdAllied);
  EXPECT_TRUE(stack.NeedsAirCombat(false));
  EXPECT_FALSE(stack.NeedsAirCombat(true));
  // The flag sits on the fighter's country, not on the planes or the stack. It rules out the only
  // enemy aircraft present, so the same call now answers false.
  minor(fixture::Germany)->SurprisedBy.set(bomber->HomeCountry());
  EXPECT_FALSE(stack.NeedsAirCombat(false));

  // A crowded stack answers alike.
  for (int i = 0; i < 40; ++i) stack.Add(Infantry());
  EXPECT_FALSE(stack.NeedsAirCombat(false));
  minor(fixture::Germany)->SurprisedBy.reset(bomber->HomeCountry());
  EXPECT_TRUE(stack.NeedsAirCombat(false));
  EXPECT_FALSE(stack.NeedsAirCombat(true));
}

}  // namespace
}  // namespace veltrana
