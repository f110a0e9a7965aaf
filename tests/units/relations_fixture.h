#pragma once
// The stack world with every major power in the game and at peace but for
// Germany and Italy against the Commonwealth; both land hexes German.

#include <gtest/gtest.h>

#include "countries/major_country.h"
#include "stack_fixture.h"
#include "world/map.h"

namespace veltrana::testing {

class RelationsWorldTest : public StackTest {
 protected:
  using MC = TMajorCountries;

  void SetUp() override {
    StackTest::SetUp();
    EveryPowerInPlayAtPeace();
    // Germany and Italy against the Commonwealth.
    War(MC::mcGermany, MC::mcCommonwealth);
    War(MC::mcItaly, MC::mcCommonwealth);
    for (TSmallPoint hex : {kLand, kOtherLand}) {
      session().map->SetHexControlID(hex.x, hex.y, fixture::Germany);
    }
  }
  // Germany, Italy and Japan on the Axis side, the Commonwealth, the
  // United States, France and the USSR on the Allied one.
  void TakeSides() {
    for (MC mc : {MC::mcGermany, MC::mcItaly, MC::mcJapan}) major(mc)->SetSide(TSides::sdAxis);
    for (MC mc : {MC::mcCommonwealth, MC::mcUnitedStates, MC::mcFrance, MC::mcUSSR}) {
      major(mc)->SetSide(TSides::sdAllied);
    }
  }
  void War(MC A, MC B) {
    major(A)->SetRelations(major(B)->ID, TRelations::crWar);
    major(B)->SetRelations(major(A)->ID, TRelations::crWar);
  }
  TLandUnit* Land(TCountryID country, TUnitType type = TUnitType::utInfantry) {
    return new TLandUnit("Land", false, country, type, 1941);
  }
  // The hexside of kLand towards kOtherLand.
  static THexsideRange TowardsOtherLand() {
    for (THexsideRange side = 0; side < 6; ++side) {
      if (TMap::AdjacentHex(kLand.x, kLand.y, side) == kOtherLand) return side;
    }
    ADD_FAILURE() << "the two land hexes are not neighbours";
    return 0;
  }
};

}  // namespace veltrana::testing
