// The hex tests that narrow a forced move's destinations, and the rule that
// lets German units cross neutral Sweden between Norway and Finland.

#include "units/destination_hex_tests.h"

#include <gtest/gtest.h>

#include "countries/minor_country.h"
#include "units/moving_stack.h"
#include "relations_fixture.h"
#include "units/unit_filter_inputs.h"

namespace veltrana::testing {
namespace {

using MC = TMajorCountries;

// The neutrality of minor countries comes with the countries' own rules;
// these three answer it as the test sets it.
class TNeutralityMinor : public TMinorCountry {
 public:
  using TMinorCountry::TMinorCountry;
  bool Neutral() const override { return neutral; }
  bool neutral = false;
};

inline constexpr TSmallPoint kNorway{100, 20};
inline constexpr TSmallPoint kFinland{110, 20};

class DestinationHexTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    norway = AddCountry<TNeutralityMinor>("Norway");
    sweden = AddCountry<TNeutralityMinor>("Sweden");
    finland = AddCountry<TNeutralityMinor>("Finland");
    sweden->neutral = true;
    for (auto [hex, area] : {std::pair{kNorway, norway}, std::pair{kFinland, finland}}) {
      session().map->SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
      session().map->SetHexCountryID(hex.x, hex.y, area->ID);
    }
    PickUpAt(kLand);
  }
  void PickUpAt(TSmallPoint hex) {
    TUnitLocationFull& p = stacks().MovingStack->PickUpPoint;
    p.Column = hex.x;
    p.Row = hex.y;
  }
  TDestinationHexRefs Refs(TCountryID country) {
    TDestinationHexRefs refs;
    refs.Country = country;
    return refs;
  }
  TNeutralityMinor* norway = nullptr;
  TNeutralityMinor* sweden = nullptr;
  TNeutralityMinor* finland = nullptr;
};

TEST_F(DestinationHexTest, SwedenIsCrossedBetweenGermansInNorwayAndFinland) {
  TUnitStack S;
  S.Add(Land(fixture::Germany));
  Place(*Land(fixture::Germany), kFinland);
  EXPECT_FALSE(CanTransitSweden(session(), S)) << "Germans in Finland only";
  EXPECT_EQ(UnitFilterInputs(session()).FilterCountry, fixture::Germany);
  PickUpAt(kNorway);
  EXPECT_TRUE(CanTransitSweden(session(), S)) << "picked up in Norway";

  // One Italian unit keeps the whole stack out.
  TUnitStack mixed;
  mixed.Add(Land(fixture::Germany));
  mixed.Add(Land(fixture::Italy));
  EXPECT_FALSE(CanTransitSweden(session(), mixed));
  EXPECT_FALSE(CanTransitSweden(session(), TUnitStack())) << "no German picked up in Norway";

  // Only while Norway is at war and Sweden neutral.
  norway->neutral = true;
  EXPECT_FALSE(CanTransitSweden(session(), S));
  norway->neutral = false;
  sweden->neutral = false;
  EXPECT_FALSE(CanTransitSweden(session(), S));
  sweden->neutral = true;

  // Germans standing in both countries open the way from anywhere.
  PickUpAt(kLand);
  EXPECT_FALSE(CanTransitSweden(session(), S));
  Place(*Land(fixture::Germany), kNorway);
  EXPECT_TRUE(CanTransitSweden(session(), S));
  EXPECT_TRUE(CanTransitSweden(session(), TUnitStack())) << "an empty stack";
  EXPECT_FALSE(CanTransitSweden(session(), mixed));
}

TEST_F(DestinationHexTest, TheHexTestsByPowerAndSide) {
  const TMajorCountry* germany = major(MC::mcGermany);
  TDestinationHexRefs refs = Refs(fixture::Germany);
  refs.MajorPower = germany;
  EXPECT_TRUE(HexOfReferencePower(session(), refs, kLand));
  refs.MajorPower = major(MC::mcItaly);
  EXPECT_FALSE(HexOfReferencePower(session(), refs, kLand));
  EXPECT_FALSE(HexOfReferencePower(session(), refs, kNorway)) << "no controller";

  EXPECT_TRUE(HexOfReferenceSide(session(), Refs(fixture::Italy), kLand)) << "an Axis hex";
  EXPECT_FALSE(HexOfReferenceSide(session(), Refs(fixture::UnitedKingdom), kLand));

  // A friendly hex in the excluded home country is refused.
  refs = Refs(fixture::Italy);
  EXPECT_TRUE(HexOfReferenceSideOutsideHome(session(), refs, kLand));
  refs.ExcludedHome = fixture::Germany;
  EXPECT_FALSE(HexOfReferenceSideOutsideHome(session(), refs, kLand));

  // The side first, then the pacts (none made in this game).
  EXPECT_FALSE(HexOfReferenceSideNoPact(session(), Refs(fixture::UnitedKingdom), kLand));
  EXPECT_TRUE(HexOfReferenceSideNoPact(session(), Refs(fixture::Italy), kLand));

  EXPECT_FALSE(HexOfFrance(session(), kLand));
  session().map->SetHexControlID(kOtherLand.x, kOtherLand.y, fixture::France);
  EXPECT_TRUE(HexOfFrance(session(), kOtherLand));
}

TEST_F(DestinationHexTest, ACooperatingPowersHexWithoutAnEnemyInIt) {
  EXPECT_TRUE(HexOfCooperatingPowerWithoutEnemy(session(), Refs(fixture::Germany), kLand));
  EXPECT_FALSE(HexOfCooperatingPowerWithoutEnemy(session(), Refs(fixture::UnitedKingdom), kLand));
  Place(*Land(fixture::UnitedKingdom), kLand);
  EXPECT_FALSE(HexOfCooperatingPowerWithoutEnemy(session(), Refs(fixture::Germany), kLand))
      << "a British unit stands in it";
  EXPECT_TRUE(HexOfCooperatingPowerWithoutEnemy(session(), Refs(fixture::Germany), kOtherLand));
}

}  // namespace
}  // namespace veltrana::testing
