// Where a plane may rebase: a hex it may not fly over, neutral or closed to
// it by a neutrality pact, stops the search there.

#include <gtest/gtest.h>

#include "countries/neutrality_pacts.h"
#include "stack_fixture.h"
#include "units/air_unit.h"

namespace veltrana {
namespace {

using namespace testing;

class AirRebaseHexes : public StackTest {
 protected:
  void SetUp() override {
    StackTest::SetUp();
    EveryPowerInPlayAtPeace();
    SetPhase(TPhase::pAirRebase);
    fighter = new TAirUnit("Bf 109", 1940, TUnitType::utFighter, fixture::Germany);
    fighter->SetRange(2);
    // The plane's base, ringed by six hexes, and a German airfield two
    // hexes off beyond the ring; the rest of the world is sea far out of
    // reach.
    LandHex(kLand, fixture::Germany);
    for (THexsideRange side = 0; side < 6; ++side) {
      ring[side] = TMap::AdjacentHex(kLand.x, kLand.y, side);
    }
    beyond = TMap::AdjacentHex(ring[0].x, ring[0].y, 0);
    LandHex(beyond, fixture::Germany);
    Place(*fighter, kLand);
  }

  void LandHex(TSmallPoint hex, TCountryID controller) {
    map().SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    map().SetHexCountryID(hex.x, hex.y, controller);
    map().SetHexControlID(hex.x, hex.y, controller);
  }

  void Ring(TCountryID controller) {
    for (TSmallPoint hex : ring) LandHex(hex, controller);
  }

  bool Reaches(TSmallPoint hex) {
    fighter->ComputeAirRebaseHexes(false);
    return stacks().MovingStack->AirHexList()->Contains(hex.x, hex.y);
  }

  TMap& map() { return *session().map; }

  TAirUnit* fighter = nullptr;
  TSmallPoint ring[6]{};
  TSmallPoint beyond{};
};

TEST_F(AirRebaseHexes, AFriendlyRingIsFlownOverAndANeutralOneIsNot) {
  Ring(fixture::Germany);
  EXPECT_TRUE(Reaches(beyond));
  Ring(fixture::Spain);
  EXPECT_FALSE(Reaches(beyond));
}

TEST_F(AirRebaseHexes, AHexAPactClosesToThePlaneIsNotFlownOver) {
  // Italy holds the ring and has a pact with the USSR, which is at war with
  // Germany and holds a hex within three hexes of the ring.
  Ring(fixture::Italy);
  major(TMajorCountries::mcItaly)->SetRelations(fixture::Germany, TRelations::crAligned);
  major(TMajorCountries::mcGermany)->SetRelations(fixture::Italy, TRelations::crAligned);
  const TSmallPoint soviet = TMap::AdjacentHex(ring[3].x, ring[3].y, 3);
  LandHex(soviet, fixture::USSR);
  major(TMajorCountries::mcGermany)->SetRelations(fixture::USSR, TRelations::crWar);
  major(TMajorCountries::mcUSSR)->SetRelations(fixture::Germany, TRelations::crWar);
  EXPECT_TRUE(Reaches(beyond));
  session().neutralityPacts = std::make_unique<TNeutralityPactTable>();
  session().neutralityPacts->Add(session(), major(TMajorCountries::mcItaly),
                                 major(TMajorCountries::mcUSSR), 1941, TTurn::tJanFeb);
  EXPECT_FALSE(Reaches(beyond));
}

}  // namespace
}  // namespace veltrana
