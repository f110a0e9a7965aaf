// The small world the resource route and trade tests share: the powers on
// their sides, every country in the game's area, each power's hexes and
// convoys its own, and land hexes linked by hand.

#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "../units/relations_fixture.h"
#include "game/session.h"
#include "world/map.h"
#include "world/sea_area.h"

namespace veltrana::testing {

class RouteWorldTest : public RelationsWorldTest {
 protected:
  void SetUp() override {
    RelationsWorldTest::SetUp();
    TakeSides();
    session().setup.gameAreaCountries.set();
    for (int mc = 0; mc < kMajorCountryCount; ++mc) {
      TMajorCountry* power = major(static_cast<MC>(mc));
      power->AllowHexUse = MajorSetOf(power->Value);
      power->AllowConvoyUse = MajorSetOf(power->Value);
    }
    session().seaAreaIDs = std::make_unique<TSeaAreaIDs>();
  }

  // A clear land hex of Owner, which controls it.
  void LandHex(TSmallPoint hex, TCountryID owner = fixture::Germany) {
    TMap& map = *session().map;
    map.SetTerrain(hex.x, hex.y, TTerrainTypes::teClear);
    map.SetHexCountryID(hex.x, hex.y, owner);
    map.SetHexControlID(hex.x, hex.y, owner);
  }
  // The hexside from A to its neighbour B holds Sides.
  void Link(TSmallPoint A, TSmallPoint B, THexsideTerrainSet Sides) {
    for (THexsideRange side = 0; side < 6; ++side) {
      if (TMap::AdjacentHex(A.x, A.y, side) == B) {
        session().map->SetHexsideTerrainSet(A.x, A.y, side, Sides);
        return;
      }
    }
    ADD_FAILURE() << "not neighbours";
  }
};

}  // namespace veltrana::testing
